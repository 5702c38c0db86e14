/*
 * Edits the Accounts rows that sit under one parent head, on top of the base form's browse, new,
 * edit and delete cycle. The head chosen in dbc_MainHead is the state everything shares: it
 * narrows the navigation query and the list, yields the proposed number and is written as
 * ParentAccount. BeforeNew stores a number that NewStarted puts in the box. The Validate methods
 * check the fields, and insertStatements and updateStatements pass one common column list to the
 * ledger functions. While browsing, the number box serves as input for the search button.
 */
#include "chart/frm_expledger.h"

#include "chart/controls.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "ledger/chart.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"
#include "shell/accountguard.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace chart {

using db::gConnection;

namespace {

// Runs while the base class is being constructed, before any widget of this form exists, so it is
// a free function that returns plain values.
shell::MasterSetup ledgerSetup()
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Accounts");
    s.keyColumn = QStringLiteral("AccountNo");
    s.caption = QStringLiteral(" Account Ledgers Information");
    s.heading = QStringLiteral("Account Ledgers Information");
    s.twipsSize = QSize(12600, 7950);
    s.prerequisites = {{"Accounts", "No Account is Defined. Please First Make At least One Account`."}};
    s.missingRecordTitle = QStringLiteral("Out of Bound");
    // The window keeps its move to the head's highest number after a save
    // and an update.
    s.afterSave = shell::MasterSetup::Then::Newest;
    s.afterUpdate = shell::MasterSetup::Then::Newest;
    // The entries go in threes, one group per column, in the select order of listSql. A column
    // added to that query needs its own three entries here.
    s.listColumns = {QStringLiteral("ID "),          0,    1, QStringLiteral("A/c # "), 1000, 4,
                     QStringLiteral("AccountsName"), 4100, 1};
    s.headerFactor = 1.5;
    s.visibleRows = 0;
    s.scrollDistance = 0;
    s.initNavigates = false;
    return s;
}

} // namespace

// The fields have to exist before SetEntryState(1) is called near the end, because it dereferences
// them. The head's signal is connected after that, once the form is ready to react to a choice.
frm_ExpLedger::frm_ExpLedger(QWidget *parent) : MasterRecordForm(ledgerSetup(), parent)
{
    setObjectName(QStringLiteral("frm_ExpLedger"));
    QFrame *fields = fieldsArea();
    dbc_MainHead = new widgets::DataCombo(fields);
    dbc_MainHead->setObjectName(QStringLiteral("dbc_MainHead"));
    dbc_Area = new widgets::DataCombo(fields);
    dbc_Area->setObjectName(QStringLiteral("dbc_Area"));
    txt_AccountNo = boldBox("txt_AccountNo", 6, fields);
    txt_AccountNo->setFixedWidth(widgets::twips(1500));
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::Number);
    cmd_GO = commandButton(fields, "cmd_GO", QStringLiteral("Searc&h"));
    txt_Title = boldBox("txt_Title", 100, fields);
    txt_TitleUrdu = new widgets::UrduBox(fields);
    txt_TitleUrdu->setObjectName(QStringLiteral("txt_TitleUrdu"));
    txt_TitleUrdu->setMaxLength(100);
    txt_TitleUrdu->setFont(widgets::UrduBox::urduFont(18));
    txt_TitleUrdu->setMinimumHeight(widgets::twips(750));
    txt_CellNo = boldBox("txt_CellNo", 25, fields);
    txt_Phone = boldBox("txt_Phone", 25, fields);
    Chk_Discontinue = new QCheckBox(QStringLiteral("Discontinue"), fields);
    Chk_Discontinue->setObjectName(QStringLiteral("Chk_Discontinue"));
    // The box is hidden but still in use: ShowFields loads the flag into it and accountColumns
    // writes it back. Editing a discontinued account therefore leaves it discontinued, and a new
    // account starts with the flag cleared by SetEntryState(2).
    Chk_Discontinue->setVisible(false);

    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(widgets::twips(200), widgets::twips(240), widgets::twips(200), widgets::twips(200));
    grid->setVerticalSpacing(widgets::twips(150));
    grid->addWidget(rightLabel(QStringLiteral("Main Account Head :"), fields), 0, 0);
    grid->addWidget(dbc_MainHead, 0, 1);
    grid->addWidget(rightLabel(QStringLiteral("Area Name :"), fields), 1, 0);
    grid->addWidget(dbc_Area, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("Account # :"), fields), 2, 0);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(txt_AccountNo);
    numberRow->addWidget(cmd_GO);
    numberRow->addStretch(1);
    grid->addLayout(numberRow, 2, 1);
    grid->addWidget(rightLabel(QStringLiteral("Account Title :"), fields), 3, 0);
    grid->addWidget(txt_Title, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("Title In Urdu :"), fields), 4, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(txt_TitleUrdu, 4, 1);
    grid->addWidget(rightLabel(QStringLiteral("Cell No :"), fields), 5, 0);
    grid->addWidget(txt_CellNo, 5, 1);
    grid->addWidget(rightLabel(QStringLiteral("Phone No :"), fields), 6, 0);
    grid->addWidget(txt_Phone, 6, 1);
    // Row 7 lies below the last field and takes the spare height, so the fields stay packed at the
    // top when the window grows.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    // Each call puts its second widget after its first, so the pairs must be listed in visiting
    // order. The chain ends at the base form's New button.
    setTabOrder(dbc_MainHead, dbc_Area);
    setTabOrder(dbc_Area, txt_AccountNo);
    setTabOrder(txt_AccountNo, cmd_GO);
    setTabOrder(cmd_GO, txt_Title);
    setTabOrder(txt_Title, txt_TitleUrdu);
    setTabOrder(txt_TitleUrdu, txt_CellNo);
    setTabOrder(txt_CellNo, txt_Phone);
    setTabOrder(txt_Phone, cmd_New);
    setFirstField(txt_Title);
    setActivationFocus(dbc_MainHead);
    setCancelFocus(dbc_MainHead);
    // The cast gives the braced list a single element type; without it the mixed pointer types
    // would not compile.
    for (QLineEdit *b : {txt_AccountNo, txt_Title, static_cast<QLineEdit *>(txt_TitleUrdu)})
        selectAllOnFocus(b);
    // The head list and the number box start enabled: they browse.
    SetEntryState(1);

    // Only a real choice changes the scope. With none, BuildNavigationSql would drop its head
    // condition and browse the whole table.
    connect(dbc_MainHead, &widgets::DataCombo::choiceChanged, this, [this] {
        if (dbc_MainHead->hasChoice())
            scopeChanged();
    });
    connect(cmd_GO, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    // F1 in the number box is handled in eventFilter, which sees the box's keys through this
    // registration.
    txt_AccountNo->installEventFilter(this);
}

// Returns 0 when no head is chosen. Since 0 is also the ParentAccount of the chart's roots, the
// two query builders test hasChoice() themselves and leave the condition out instead of binding 0.
qint64 frm_ExpLedger::head() const { return dbc_MainHead->hasChoice() ? dbc_MainHead->boundValue().toLongLong() : 0; }

// Gives 0 for an empty or unreadable box, which search() relies on to reject it. Surrounding
// blanks are dropped first.
qint64 frm_ExpLedger::typedNumber() const { return txt_AccountNo->text().trimmed().toLongLong(); }

// No choice gives an invalid QVariant, not 0, so a missing area stays distinct from an area's
// number. ShowFields does the reverse and clears the list for a null AreaID.
QVariant frm_ExpLedger::area() const { return dbc_Area->hasChoice() ? dbc_Area->boundValue() : QVariant(); }

// The condition 0 = 0 is always true and lets further conditions be appended with AND. The :head
// parameter is added together with its placeholder, so the text and the parameters stay in step.
QString frm_ExpLedger::BuildNavigationSql(db::Params &params)
{
    QString sql = QStringLiteral("SELECT * FROM Accounts WHERE 0 = 0");
    if (dbc_MainHead->hasChoice()) {
        sql += QStringLiteral(" AND ParentAccount = :head");
        params.insert(QStringLiteral("head"), head());
    }
    return sql;
}

// Applies the same head condition as BuildNavigationSql, so the list and the navigation cover the
// same accounts. It stops at 25 rows, highest number first: with 40 accounts under a head, the 15
// lowest numbers are not listed but can still be reached through search().
QString frm_ExpLedger::listSql(db::Params &params)
{
    QString sql = QStringLiteral("SELECT AccountNo AS ID, AccountNo, AccountTitle FROM Accounts WHERE 0 = 0");
    if (dbc_MainHead->hasChoice()) {
        sql += QStringLiteral(" AND ParentAccount = :head");
        params.insert(QStringLiteral("head"), head());
    }
    return sql + QStringLiteral(" ORDER BY AccountNo DESC") + db::dialect::limit(25);
}

// The area list is filled and preset before the heads on purpose. Choosing a head shows an
// account, and ShowFields then sets that account's area; filling the areas afterwards would
// replace it with the first entry.
void frm_ExpLedger::fillLists()
{
    shell::fillCombo(
        dbc_Area,
        gConnection.query(QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE Discontinue = 0 ORDER BY ")
                          + db::dialect::ci(QStringLiteral("AreaName"))),
        QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    if (dbc_Area->rowCount() > 0)
        dbc_Area->setCurrentIndex(0);
    // Roots, whose ParentAccount is 0, are not offered. insertStatements writes level 3, which
    // fits under a head that itself lies below a root.
    shell::fillCombo(
        dbc_MainHead,
        gConnection.query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE ParentAccount <> 0 "
                                         "AND AccountNature = 'General' ORDER BY ")
                          + db::dialect::ci(QStringLiteral("AccountTitle"))),
        QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    // Choosing the first head shows its newest account.
    if (dbc_MainHead->rowCount() > 0)
        dbc_MainHead->setCurrentIndex(0);
}

void frm_ExpLedger::ShowFields(const db::Recordset &row)
{
    txt_AccountNo->setText(row.text(QStringLiteral("AccountNo")));
    // A null area must clear the choice. Otherwise the area of the account shown before would stay
    // in the list and be saved with this one on the next edit.
    if (row.isNull(QStringLiteral("AreaID")))
        dbc_Area->clearChoice();
    else
        dbc_Area->setBoundValue(row.value(QStringLiteral("AreaID")));
    txt_Title->setText(row.text(QStringLiteral("AccountTitle")));
    txt_TitleUrdu->setText(row.text(QStringLiteral("NameUrdu")));
    txt_CellNo->setText(row.text(QStringLiteral("CellNo")));
    txt_Phone->setText(row.text(QStringLiteral("Phone")));
    Chk_Discontinue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

// State 0 opens the fields for entry and state 1 locks them for browsing. State 2 sets the
// starting values of a new record and enables or disables nothing. Other values are ignored.
void frm_ExpLedger::SetEntryState(int state)
{
    switch (state) {
    case 0:
    case 1: {
        const bool editing = state == 0;
        // The head is locked during entry because the proposed number came from it and the checks
        // and accountColumns read it again at save time. Changing it in between would pair a
        // number with the wrong parent.
        dbc_MainHead->setEnabled(!editing);
        // The number box stays open in both states: it takes the number to search for while
        // browsing and the account's own number while editing.
        txt_AccountNo->setEnabled(true);
        cmd_GO->setEnabled(!editing);
        for (QWidget *w : std::initializer_list<QWidget *>{dbc_Area, txt_Title, txt_TitleUrdu, txt_CellNo, txt_Phone,
                                                           Chk_Discontinue})
            w->setEnabled(editing);
        Grid->setEnabled(!editing);
        break;
    }
    // Both lists keep their choice, so several accounts can be entered in a row under the same
    // head and area.
    case 2:
        txt_AccountNo->clear();
        txt_Title->clear();
        txt_TitleUrdu->clear();
        txt_CellNo->setText(core::gDefaultCellPrefix);
        txt_Phone->setText(core::gDefaultPhonePrefix);
        Chk_Discontinue->setChecked(false);
        break;
    default: break;
    }
}

// The number goes into m_proposed and not straight into the box, since SetEntryState(2) clears
// that box. NewStarted has to come after the clearing for the number to remain.
bool frm_ExpLedger::BeforeNew()
{
    m_proposed = ledger::NextChildAccountNo(head());
    return true;
}

// This is a starting value the user may overwrite, so ValidateNewRecord checks whatever the box
// holds at save time.
void frm_ExpLedger::NewStarted() { txt_AccountNo->setText(QString::number(m_proposed)); }

// Holds the checks common to new and edited records. The first failure ends the method, and
// refuse() is given the field concerned.
bool frm_ExpLedger::ValidateRecord()
{
    if (txt_AccountNo->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Valid Account Code "), QStringLiteral("Save Validation"),
                      txt_AccountNo);
    if (txt_Title->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Title "), QStringLiteral("Save Validation"), txt_Title);
    if (!dbc_MainHead->hasChoice())
        return refuse(QStringLiteral("Please Select a Valid Parent Account"), QStringLiteral("Repetation Discouraged"),
                      dbc_MainHead);
    return true;
}

// Looks for the title among the other accounts of the same head, so one title may appear under two
// different heads. The argument is the account to leave out: 0 for a new record, the record's own
// number for an edit, which would otherwise match itself. When it returns true the message has
// already been shown, and callers only return false.
bool frm_ExpLedger::titleTaken(qint64 other)
{
    // Only the dialect's wrapping is pasted into the SQL, on both sides of the comparison. The
    // title itself is bound as :t, so a quote in it stays plain data.
    if (gConnection
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM Accounts WHERE AccountNo <> :id AND ParentAccount = :head AND %1 = %2")
                        .arg(db::dialect::ci(QStringLiteral("AccountTitle")), db::dialect::ci(QStringLiteral(":t"))),
                    {{"id", other}, {"head", head()}, {"t", txt_Title->text().trimmed()}})
            .toLongLong()
        == 0)
        return false;
    refuse(QStringLiteral("AccountsName or Title Already Exists"), QStringLiteral("Repetation Discouraged"), txt_Title);
    return true;
}

bool frm_ExpLedger::ValidateNewRecord()
{
    if (titleTaken(0))
        return false;
    const qint64 number = typedNumber();
    // The count covers the whole table and not just this head, because AccountNo is the key of
    // every account.
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :n"), {{"n", number}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Account No Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_AccountNo);
    // An empty optional means the number is acceptable under this head; otherwise it holds the
    // message to show.
    if (const auto refusal = ledger::childNumberRefusal(head(), number))
        return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
    return true;
}

bool frm_ExpLedger::ValidateUpdatedRecord()
{
    if (titleTaken(CurrentID()))
        return false;
    const qint64 number = typedNumber();
    // An unchanged number ends the checks here. Going on would count the record itself and report
    // its own number as taken.
    if (number == CurrentID())
        return true;
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :n"), {{"n", number}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Account No Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_AccountNo);
    // A new number has to pass two tests: the old number must be free to be given up, and the new
    // one must fit under the head.
    if (const auto refusal = ledger::renumberRefusal(CurrentID()))
        return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
    if (const auto refusal = ledger::childNumberRefusal(head(), number))
        return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
    return true;
}

// Builds the columns that insert and update have in common. AccountNo is missing because it is
// passed separately, and the account type is taken from the head, not entered by the user.
QList<ledger::AccountColumn> frm_ExpLedger::accountColumns() const
{
    return {{"AccountTitle", txt_Title->text().trimmed()},
            {"AccountType", ledger::GetAccountType(head())},
            {"ParentAccount", head()},
            {"AreaID", area()},
            {"NameUrdu", txt_TitleUrdu->text().trimmed()},
            {"CellNo", txt_CellNo->text().trimmed()},
            {"Phone", txt_Phone->text().trimmed()},
            {"Discontinue", Chk_Discontinue->isChecked() ? 1 : 0}};
}

// The four columns appended here are written at creation only, since updateStatements passes the
// common list without them. The ThroughSystemOnly value of 1 is what makes rowWritable in the
// chart window turn these accounts down.
qint64 frm_ExpLedger::insertStatements()
{
    // A ledger account is a detail account the program alone posts to.
    return ledger::insertAccount(typedNumber(),
                                 accountColumns()
                                     + QList<ledger::AccountColumn>{{"AccountNature", QStringLiteral("Detail")},
                                                                    {"AccountLevel", 3},
                                                                    {"ReadOnly", 1},
                                                                    {"ThroughSystemOnly", 1}},
                                 core::gCurrentSessionID);
}

// The key is the number the record had before the edit, while the box holds the number it should
// have afterwards. When 301005 becomes 301009, the first finds the row and the second is its new
// number.
qint64 frm_ExpLedger::updateStatements(qint64 key)
{
    return ledger::updateAccount(key, typedNumber(), accountColumns(), core::gCurrentSessionID);
}

void frm_ExpLedger::deleteStatements(qint64 key) { ledger::deleteAccount(key); }

// True lets the delete go on. A refusal text from the ledger is shown and blocks it.
bool frm_ExpLedger::CanDeleteRecord()
{
    if (const auto refusal = ledger::accountInUseRefusal(CurrentID(), txt_Title->text(), true)) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Critical, QStringLiteral("Delete Confirmation"));
        return false;
    }
    return true;
}

// The sense is the reverse of CanDeleteRecord: true here stops the delete.
bool frm_ExpLedger::ReferencesRefuseDelete(qint64 key) { return shell::accountDeleteRefused(key); }

void frm_ExpLedger::search()
{
    const qint64 number = typedNumber();
    if (number <= 0) {
        widgets::msgBox(QStringLiteral("Invalid Account No..."), widgets::Buttons::Ok, widgets::Icon::Information);
        txt_AccountNo->setFocus();
        return;
    }
    // The search stays inside the chosen head, like the navigation. A number that exists under
    // another head is reported as not found, and the record on screen stays as it is.
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :n AND ParentAccount = :head"),
                    {{"n", number}, {"head", head()}})
            .toLongLong()
        == 0) {
        widgets::msgBox(QStringLiteral("Sorry.. Account No Not Found..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        txt_AccountNo->setFocus();
        return;
    }
    showKey(number);
    // A disabled Edit button cannot take the focus, so the focus is left where it is in that case.
    if (cmd_Edit->isEnabled())
        cmd_Edit->setFocus();
}

bool frm_ExpLedger::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // F1 only fills the box with the picked account, and an invalid result leaves the typed
        // text alone. The user still presses the search button to show the account.
        if (o == txt_AccountNo && k->key() == Qt::Key_F1 && txt_AccountNo->isEnabled()) {
            guarded([this] {
                const QVariant picked = shell::SearchAccountsByTitle();
                if (picked.isValid())
                    txt_AccountNo->setText(picked.toString());
            });
            return true;
        }
        // Enter in the head list goes straight to New.
        if (enter && (o == dbc_MainHead || dbc_MainHead->isAncestorOf(qobject_cast<QWidget *>(o)))) {
            // The key is consumed even when New is disabled, so Enter has no other effect in the
            // head list or in a widget inside it.
            if (cmd_New->isEnabled())
                cmd_New->setFocus();
            return true;
        }
    }
    // Everything not handled above, including events other than key presses, has to reach the base
    // class, or its own filtering would stop working.
    return MasterRecordForm::eventFilter(o, e);
}

} // namespace chart
