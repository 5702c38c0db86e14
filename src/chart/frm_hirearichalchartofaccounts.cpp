/*
 * Shows the Accounts table as a tree of three levels beside an entry form in which accounts are
 * added, edited, deleted and printed. A click on a node goes through showKey to ShowFields, which
 * fills the fields, looks up ShownLevel and selects the matching node. New builds on those shown
 * values: BeforeNew derives a Proposal from the number, parent and level on screen, and NewStarted
 * writes it into the fields. On save the Validate methods check the entry, and accountColumns
 * turns it into columns for the ledger functions. Roots are refused for edit and delete, and rows
 * marked ThroughSystemOnly count as not writable.
 */
#include "chart/frm_hirearichalchartofaccounts.h"

#include "chart/controls.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "ledger/chart.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"
#include "shell/accountguard.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/reportlibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace chart {

using db::gConnection;

namespace {

// Holds the node's text key, a level prefix plus the number, such as D:301005. The role below
// holds the bare number, so clicks and highlighting need not parse the text.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

// Evaluated for the base constructor, before the form's own widgets exist, so it only fills in
// values.
shell::MasterSetup chartSetup()
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Accounts");
    s.keyColumn = QStringLiteral("AccountNo");
    s.caption = QStringLiteral(" CHART OF ACCOUNTS");
    s.heading = QStringLiteral("CHART OF ACCOUNTS");
    s.twipsSize = QSize(12930, 8850);
    s.rightsKey = QStringLiteral("mnuGeneralCOA");
    s.printButton = true;
    // The base form's grid is turned off because the constructor supplies the account tree as the
    // list through setListWidget.
    s.listGrid = false;
    s.listOnLeft = true;
    s.missingRecordTitle = QStringLiteral("Out of Bound");
    // The chart keeps its move to the active account with the highest
    // number after a save.
    s.afterSave = shell::MasterSetup::Then::Newest;
    s.afterCancel = shell::MasterSetup::Then::Restore;
    return s;
}

// Stored text may differ in case or carry blanks, so both are ignored: " general " counts as
// General. Empty text does not.
bool isGeneral(const QString &nature)
{
    return nature.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

// A root of the chart: General, no parent, level 1.
bool isRoot(qint64 account)
{
    // Reads the stored row and not the fields on screen, so the answer does not depend on what the
    // form displays. An account that no longer exists is not a root.
    const db::Recordset r = gConnection.query(
        QStringLiteral("SELECT AccountNature, ParentAccount, AccountLevel FROM Accounts WHERE AccountNo = :a"),
        {{"a", account}});
    // Null is tested apart from 0: an account without a recorded parent is not taken for a root,
    // even if the null would read as 0.
    return !r.isEmpty() && isGeneral(r.text(QStringLiteral("AccountNature")))
           && !r.isNull(QStringLiteral("ParentAccount")) && r.integer(QStringLiteral("ParentAccount")) == 0
           && r.integer(QStringLiteral("AccountLevel")) == 1;
}

} // namespace

// The tree is placed in the base form's list area and the entry fields in its field area. The
// tree's signal is connected last, when the widgets it leads to exist.
frm_HirearichalChartofAccounts::frm_HirearichalChartofAccounts(QWidget *parent) : MasterRecordForm(chartSetup(), parent)
{
    setObjectName(QStringLiteral("frm_HirearichalChartofAccounts"));

    TV = new QTreeWidget(listArea());
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    TV->setUniformRowHeights(true);
    TV->setMinimumWidth(widgets::twips(7215));
    listArea()->layout()->addWidget(TV);
    setListWidget(TV);

    QFrame *area = fieldsArea();
    txt_AccountNo = boldBox("txt_AccountNo", 6, area);
    txt_AccountNo->setFixedWidth(widgets::twips(1500));
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::Number);
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    txt_Title = boldBox("txt_Title", 100, area);
    Cbo_Type = new QComboBox(area);
    Cbo_Type->setObjectName(QStringLiteral("Cbo_Type"));
    // ShowFields looks these names up by exact text, so they must match the stored AccountType
    // values, including case. A stored value not in the list leaves the box empty, and
    // ValidateRecord then refuses to save.
    Cbo_Type->addItems({QStringLiteral("ASSETS"), QStringLiteral("LIABILITIES"), QStringLiteral("EQUITY"),
                        QStringLiteral("REVENUES"), QStringLiteral("EXPENSES")});
    // A combo box selects its first item as soon as items are added. Index -1 takes that back, so
    // no type appears before an account is shown.
    Cbo_Type->setCurrentIndex(-1);
    Cbo_Nature = new QComboBox(area);
    Cbo_Nature->setObjectName(QStringLiteral("Cbo_Nature"));
    // BeforeNew and EditStarted compare the box's text with the literal Detail, so renaming an
    // entry here means changing them as well.
    Cbo_Nature->addItems({QStringLiteral("General"), QStringLiteral("Detail")});
    Cbo_Nature->setCurrentIndex(-1);
    dbc_Parent = new widgets::DataCombo(area);
    dbc_Parent->setObjectName(QStringLiteral("dbc_Parent"));
    txt_NameUrdu = new widgets::UrduBox(area);
    txt_NameUrdu->setObjectName(QStringLiteral("txt_NameUrdu"));
    txt_NameUrdu->setMaxLength(100);
    txt_NameUrdu->setFont(widgets::UrduBox::urduFont(18));
    txt_NameUrdu->setMinimumHeight(widgets::twips(900));
    // Type, nature, parent and the flag only show what the window puts in.
    for (QWidget *w : std::initializer_list<QWidget *>{Cbo_Type, Cbo_Nature, dbc_Parent, chk_Discontinoue})
        w->setEnabled(false);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(200), widgets::twips(300), widgets::twips(200), widgets::twips(200));
    grid->setVerticalSpacing(widgets::twips(200));
    grid->addWidget(rightLabel(QStringLiteral("Account No :"), area), 0, 0);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(txt_AccountNo);
    numberRow->addStretch(1);
    numberRow->addWidget(chk_Discontinoue);
    grid->addLayout(numberRow, 0, 1);
    grid->addWidget(rightLabel(QStringLiteral("Account Title :"), area), 1, 0);
    grid->addWidget(txt_Title, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("Account Type :"), area), 2, 0);
    grid->addWidget(Cbo_Type, 2, 1);
    grid->addWidget(rightLabel(QStringLiteral("Account Nature :"), area), 3, 0);
    grid->addWidget(Cbo_Nature, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("Parent Account :"), area), 4, 0);
    grid->addWidget(dbc_Parent, 4, 1);
    grid->addWidget(rightLabel(QStringLiteral("Remakrs :"), area), 5, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(txt_NameUrdu, 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(TV, txt_AccountNo);
    setTabOrder(txt_AccountNo, txt_Title);
    setTabOrder(txt_Title, txt_NameUrdu);
    setTabOrder(txt_NameUrdu, cmd_New);
    setFirstField(txt_Title);
    setActivationFocus(TV);
    for (QLineEdit *b : {txt_AccountNo, txt_Title, static_cast<QLineEdit *>(txt_NameUrdu)})
        selectAllOnFocus(b);

    // The click signal is used because highlightShown changes the current item from code. A signal
    // for the current item would answer that change too and lead back into showKey.
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });
}

// Leaves out discontinued accounts, although the tree queries do not. Clicking such a node finds
// no row here and ends in ShowNoRow.
QString frm_HirearichalChartofAccounts::BuildNavigationSql(db::Params &)
{
    return QStringLiteral(" SELECT * FROM Accounts WHERE (Accounts.Discontinue=0) ");
}

// Roots are in this list too, since the heads of the second level have them as parent.
// Discontinued heads are left out.
void frm_HirearichalChartofAccounts::FillParentList()
{
    shell::fillCombo(dbc_Parent,
                     gConnection.query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE "
                                                      "AccountNature = 'General' AND Discontinue = 0 ORDER BY ")
                                       + db::dialect::ci(QStringLiteral("AccountTitle"))),
                     QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

// Builds the tree from the top down in three passes, because each pass looks up its parents among
// the nodes made so far. The prefix in the key ties a child to the right level: detail 301005 with
// parent 301000 looks for G:301000. If that number belongs to a root, its key is 1:301000, the
// lookup fails and the account goes to the unplaced ones.
void frm_HirearichalChartofAccounts::BuildAccountTree()
{
    // Repainting is held back while the tree is emptied and filled, and must be turned on again
    // below or the tree would stay frozen.
    TV->setUpdatesEnabled(false);
    TV->clear();
    QHash<QString, QTreeWidgetItem *> nodes;
    QList<QTreeWidgetItem *> topLevel;
    // Accounts the three levels cannot place stand at the top, after the
    // roots, where a click still reaches them.
    QList<QTreeWidgetItem *> unplaced;
    auto add = [&](const char *prefix, const char *parentPrefix, const db::Recordset &rows, bool ledger) {
        // Stepping through the rows moves the recordset's cursor, which the const parameter does
        // not allow, so a copy is used.
        db::Recordset r = rows;
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            const qint64 no = r.integer(QStringLiteral("AccountNo"));
            auto *item = new QTreeWidgetItem(
                QStringList(QString::number(no) + QStringLiteral(" - ") + r.text(QStringLiteral("AccountTitle"))));
            const QString key = QLatin1String(prefix) + QString::number(no);
            item->setData(0, kKeyRole, key);
            item->setData(0, kNumberRole, no);
            if (ledger)
                item->setForeground(0, QBrush(Qt::blue));
            // Each node is entered before its parent is looked up, so even an unplaced head can
            // take its own details in the next pass.
            nodes.insert(key, item);
            // No parent prefix marks the pass for the roots, which need no lookup.
            if (!parentPrefix) {
                topLevel.append(item);
                continue;
            }
            // The hash gives a null pointer for an unknown key, which sends the account to the
            // unplaced list.
            QTreeWidgetItem *parent = nodes.value(QLatin1String(parentPrefix)
                                                  + QString::number(r.integer(QStringLiteral("Parent"))));
            if (parent)
                parent->addChild(item);
            else
                unplaced.append(item);
        }
    };
    add("1:", nullptr,
        gConnection.query(QStringLiteral("SELECT 0 AS Parent, AccountNo, AccountTitle, AccountNature FROM Accounts "
                                         "WHERE AccountNature = 'General' AND ParentAccount = 0 ORDER BY AccountNo")),
        false);
    // A head whose parent is another head and not a root finds no 1: key and ends up among the
    // unplaced nodes.
    add("G:", "1:",
        gConnection.query(
            QStringLiteral("SELECT ParentAccount AS Parent, AccountNo, AccountTitle, AccountNature FROM "
                           "Accounts WHERE AccountNature = 'General' AND ParentAccount <> 0 ORDER BY AccountNo")),
        false);
    add("D:", "G:",
        gConnection.query(QStringLiteral("SELECT ParentAccount AS Parent, AccountNo, AccountTitle, AccountNature FROM "
                                         "Accounts WHERE AccountNature = 'Detail' ORDER BY AccountNo")),
        true);
    // The finished branches go into the tree in one call, which also makes the tree their owner.
    // Until then the two lists are what keeps track of the top nodes.
    TV->addTopLevelItems(topLevel + unplaced);
    TV->setUpdatesEnabled(true);
    // Clearing the tree also dropped its selection, so the node of the account on screen has to be
    // found again.
    highlightShown();
}

// Makes the tree follow the form and never the other way round: it walks all nodes until one
// carries the shown account's number. Setting the current item from code raises no click, so
// nodeClicked is not called again.
void frm_HirearichalChartofAccounts::highlightShown()
{
    QTreeWidgetItem *shown = nullptr;
    // Without a shown row, CurrentID() is not compared at all, so no node is marked for an account
    // that is not on screen.
    if (hasShownRow())
        for (QTreeWidgetItemIterator it(TV); *it && !shown; ++it)
            if ((*it)->data(0, kNumberRole).toLongLong() == CurrentID())
                shown = *it;
    // Both the current item and the selection are dropped, since either one alone could still
    // point at an account that is not shown. BeforeNew also tests the current item, so New is
    // refused until an account is shown.
    if (!shown) {
        TV->setCurrentItem(nullptr);
        TV->clearSelection();
        return;
    }
    // Each ancestor is opened so that the node can be seen. A top node has no parent, and the loop
    // does nothing.
    for (QTreeWidgetItem *p = shown->parent(); p; p = p->parent())
        p->setExpanded(true);
    TV->setCurrentItem(shown);
    TV->scrollToItem(shown);
}

// Finds a node by its full key, prefix included, so 301000 without a prefix finds nothing. Returns
// null when no node has the key.
QTreeWidgetItem *frm_HirearichalChartofAccounts::node(const QString &key) const
{
    QTreeWidgetItemIterator it(TV);
    for (; *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

// Clicks count only while browsing; during an entry they must not replace the record being edited.
void frm_HirearichalChartofAccounts::nodeClicked(QTreeWidgetItem *item)
{
    if (!item || EditMode() != ModeBrowse)
        return;
    // The chart's numbers have six digits; a node with another number shows
    // nothing rather than some other account.
    const qint64 no = item->data(0, kNumberRole).toLongLong();
    // The bounds themselves are allowed: 100000 and 999999 pass, while 99999 and 1000000 are
    // ignored.
    if (no < 100000 || no > 999999)
        return;
    showKey(no);
}

void frm_HirearichalChartofAccounts::ShowFields(const db::Recordset &row)
{
    txt_AccountNo->setText(row.text(QStringLiteral("AccountNo")));
    txt_Title->setText(row.text(QStringLiteral("AccountTitle")));
    Cbo_Type->setCurrentIndex(Cbo_Type->findText(row.text(QStringLiteral("AccountType")).trimmed()));
    // This match ignores case, in line with isGeneral. A stored GENERAL selects the entry General,
    // so later comparisons with the box's text see the list's own spelling.
    Cbo_Nature->setCurrentIndex(
        Cbo_Nature->findText(row.text(QStringLiteral("AccountNature")).trimmed(), Qt::MatchFixedString));
    // BeforeNew reads a missing choice as the sign of a root, so an older parent must not remain
    // in the list.
    if (row.isNull(QStringLiteral("ParentAccount")))
        dbc_Parent->clearChoice();
    else
        dbc_Parent->setBoundValue(row.integer(QStringLiteral("ParentAccount")));
    txt_NameUrdu->setText(row.text(QStringLiteral("NameUrdu")));
    chk_Discontinoue->setChecked(row.integer(QStringLiteral("Discontinue")) == 1);
    // BeforeNew depends on this level to decide what may be created below the account, so it has
    // to be renewed with each row. An invalid result counts as 0.
    ShownLevel = ledger::GetAccountLevel(row.integer(QStringLiteral("AccountNo"))).toInt();
    highlightShown();
}

void frm_HirearichalChartofAccounts::ShowNoRow()
{
    // A node whose account is discontinued or gone: nothing is shown, so
    // nothing else can be edited or deleted in its place.
    txt_AccountNo->clear();
    Cbo_Type->setCurrentIndex(-1);
    Cbo_Nature->setCurrentIndex(-1);
    dbc_Parent->clearChoice();
    ShownLevel = 2;
    // With no row shown this clears the tree's current item, and that alone is enough for
    // BeforeNew to refuse.
    highlightShown();
}

// State 0 opens the number, title and Urdu box, and state 1 locks them. State 2 empties the fields
// that belong to one account alone. The type, parent and discontinue flag stay locked in both of
// the first two states.
void frm_HirearichalChartofAccounts::SetEntryState(int state)
{
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : std::initializer_list<QWidget *>{txt_AccountNo, txt_Title, txt_NameUrdu})
            w->setEnabled(state == 0);
        for (QWidget *w : std::initializer_list<QWidget *>{Cbo_Type, dbc_Parent, chk_Discontinoue})
            w->setEnabled(false);
        if (state == 1)
            Cbo_Nature->setEnabled(false);
        // The tree is locked during an entry, so the node on which New or Edit started stays
        // selected.
        TV->setEnabled(state == 1);
        break;
    // The type is left as it is on purpose: a new account takes over the type of the account it is
    // created under, and nothing else in New sets it.
    case 2:
        txt_Title->clear();
        txt_NameUrdu->clear();
        chk_Discontinoue->setChecked(false);
        break;
    default: break;
    }
}

// Works out what New will create while the fields still describe the shown account. With root
// 100000 shown, the proposal is a General head under 100000 numbered by NextHeadAccountNo. With a
// head of level 2 shown, it is a Detail account under that head numbered by NextChildAccountNo. A
// Detail account cannot have children and is refused.
bool frm_HirearichalChartofAccounts::BeforeNew()
{
    // The new account lies under the account shown, whichever node the user
    // has moved to since; the window selects the shown account's node itself.
    if (!TV->currentItem() || !hasShownRow() || Cbo_Nature->currentText() == QLatin1String("Detail")) {
        widgets::msgBox(
            QStringLiteral("Please Select On A Valid General Account No From Given Account Tree View on Left Side..."),
            widgets::Buttons::Ok, widgets::Icon::Critical);
        return false;
    }
    // dbc_Parent still holds the shown account's own parent: none for a root.
    const qint64 shown = txt_AccountNo->text().trimmed().toLongLong();
    // Resetting first keeps the parent and number of an earlier New out of this one when neither
    // branch below applies.
    m_proposal = Proposal();
    if (!dbc_Parent->hasChoice()) {
        m_proposal = {true, shown, ledger::NextHeadAccountNo(shown), QString()};
    } else if (ShownLevel == 2) {
        m_proposal = {true, shown, ledger::NextChildAccountNo(shown), QString()};
    }
    // Only accounts below level 2 are ledgers, so level 2 leads to Detail and any other level to
    // General.
    m_proposal.nature = ShownLevel == 2 ? QStringLiteral("Detail") : QStringLiteral("General");
    return true;
}

// Writes the stored proposal after the fields have been prepared. Without a proposed parent, the
// number and parent boxes keep what they hold.
void frm_HirearichalChartofAccounts::NewStarted()
{
    if (m_proposal.setParent) {
        dbc_Parent->setBoundValue(m_proposal.parent);
        txt_AccountNo->setText(QString::number(m_proposal.number));
    }
    Cbo_Nature->setCurrentIndex(Cbo_Nature->findText(m_proposal.nature));
}

// Empty or unreadable text gives 0; ValidateRecord refuses an empty box by looking at the text
// itself.
qint64 frm_HirearichalChartofAccounts::typedNumber() const { return txt_AccountNo->text().trimmed().toLongLong(); }

// Stops at the first failing field. Type, nature and parent are not typed by the user, so those
// checks catch records whose stored values did not match an entry in the lists.
bool frm_HirearichalChartofAccounts::ValidateRecord()
{
    const QString save = QStringLiteral("Save Validation");
    if (txt_AccountNo->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account No. "), save, txt_AccountNo);
    if (txt_Title->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Name or Title... "), save, txt_Title);
    if (Cbo_Type->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Select The Account Type... "), save, Cbo_Type);
    if (Cbo_Nature->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Nature... "), save, Cbo_Nature);
    // Since a parent is required, no root can be saved through this window, which agrees with
    // CanEditRecord turning roots away.
    if (!dbc_Parent->hasChoice())
        return refuse(QStringLiteral("Please Select a Valid Parent Account"), QStringLiteral("Repetation Discouraged"),
                      dbc_Parent);
    if (txt_AccountNo->text().trimmed().size() < 6)
        return refuse(QStringLiteral("Account No. Length Can't Be Less Than 6 Digits. "), save, txt_AccountNo);
    return true;
}

bool frm_HirearichalChartofAccounts::ValidateNewRecord()
{
    const qint64 number = typedNumber();
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :n"), {{"n", number}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Account No Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_AccountNo);
    // The title has to be unique in the whole chart, while the ledger-account window compares it
    // only within one head.
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE %1 = %2")
                        .arg(db::dialect::ci(QStringLiteral("AccountTitle")), db::dialect::ci(QStringLiteral(":t"))),
                    {{"t", txt_Title->text().trimmed()}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Account Name or Title Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_Title);
    // Needs a chosen parent, which ValidateRecord demands. An empty optional means the number fits
    // under it.
    if (const auto refusal = ledger::childNumberRefusal(dbc_Parent->boundValue().toLongLong(), number))
        return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
    return true;
}

// The title check leaves out the record itself, or saving without a change of title would always
// fail. The number is checked only when it differs from the current one, for the same reason.
bool frm_HirearichalChartofAccounts::ValidateUpdatedRecord()
{
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo <> :id AND %1 = %2")
                        .arg(db::dialect::ci(QStringLiteral("AccountTitle")), db::dialect::ci(QStringLiteral(":t"))),
                    {{"id", CurrentID()}, {"t", txt_Title->text().trimmed()}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Accouunt Name or Title Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_Title);
    const qint64 number = typedNumber();
    if (number != CurrentID()) {
        if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :n"), {{"n", number}})
                .toLongLong()
            > 0)
            return refuse(QStringLiteral("Account No Already Exists"), QStringLiteral("Repetation Discouraged"),
                          txt_AccountNo);
        // The old number is tested before the new one: first whether the account may give it up,
        // then whether the new number suits the parent.
        if (const auto refusal = ledger::renumberRefusal(CurrentID()))
            return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
        if (const auto refusal = ledger::childNumberRefusal(dbc_Parent->boundValue().toLongLong(), number))
            return refuse(*refusal, QStringLiteral("Save Validation"), txt_AccountNo);
    }
    return true;
}

// A Detail account is always level 3, whatever its parent. A General one lies one level below its
// parent: under a root of level 1 it becomes 2. If the parent has no row or no level, the count
// starts from 0 and gives 1.
int frm_HirearichalChartofAccounts::levelOfNew() const
{
    if (!isGeneral(Cbo_Nature->currentText()))
        return 3;
    const QVariant parentLevel = gConnection.scalar(
        QStringLiteral("SELECT AccountLevel FROM Accounts WHERE AccountNo = :p"), {{"p", dbc_Parent->boundValue()}});
    return (parentLevel.isValid() && !parentLevel.isNull() ? parentLevel.toInt() : 0) + 1;
}

// Serves both insert and update, so an edit also rewrites the level and ReadOnly, which are worked
// out anew from the nature and parent on screen.
QList<ledger::AccountColumn> frm_HirearichalChartofAccounts::accountColumns() const
{
    return {{"AccountTitle", txt_Title->text().trimmed()},
            {"AccountType", Cbo_Type->currentText().trimmed()},
            {"AccountNature", Cbo_Nature->currentText().trimmed()},
            {"ParentAccount", dbc_Parent->boundValue()},
            {"AccountLevel", levelOfNew()},
            {"ReadOnly", isGeneral(Cbo_Nature->currentText()) ? 1 : 0},
            {"Discontinue", chk_Discontinoue->isChecked() ? 1 : 0},
            {"NameUrdu", txt_NameUrdu->text().trimmed()}};
}

qint64 frm_HirearichalChartofAccounts::insertStatements()
{
    return ledger::insertAccount(typedNumber(), accountColumns(), core::gCurrentSessionID);
}

// The key finds the row under its old number, and the typed number is the one it gets; they differ
// only when the account is renumbered.
qint64 frm_HirearichalChartofAccounts::updateStatements(qint64 key)
{
    return ledger::updateAccount(key, typedNumber(), accountColumns(), core::gCurrentSessionID);
}

void frm_HirearichalChartofAccounts::deleteStatements(qint64 key) { ledger::deleteAccount(key); }

bool frm_HirearichalChartofAccounts::CanEditRecord()
{
    if (isRoot(CurrentID())) {
        widgets::msgBox(QStringLiteral("This Account is Read Only. You Can't Edit this Record..."),
                        widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Edit Confirmation"));
        return false;
    }
    return true;
}

// Narrows what SetEntryState(0) has just opened for all accounts, so it has to run after that call
// to have an effect.
void frm_HirearichalChartofAccounts::EditStarted()
{
    // A ledger can be renumbered, a head cannot.
    txt_AccountNo->setEnabled(Cbo_Nature->currentText() == QLatin1String("Detail"));
}

bool frm_HirearichalChartofAccounts::CanDeleteRecord()
{
    const QString deleteTitle = QStringLiteral("Delete Confirmation");
    // The roots carry the chart and its account types: they stay.
    if (isRoot(CurrentID())) {
        widgets::msgBox(QStringLiteral("Sorry... This Account No is Read Only.  And Cannot Be Deleted..."),
                        widgets::Buttons::Ok, widgets::Icon::Critical, deleteTitle);
        return false;
    }
    // The roots are dealt with first; other accounts are refused only when the ledger returns a
    // message, which is shown as it comes.
    if (const auto refusal = ledger::accountInUseRefusal(CurrentID(), txt_Title->text(),
                                                         isGeneral(Cbo_Nature->currentText()))) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Critical, deleteTitle);
        return false;
    }
    return true;
}

// True stops the delete, the opposite of the sense used by CanDeleteRecord.
bool frm_HirearichalChartofAccounts::ReferencesRefuseDelete(qint64 key) { return shell::accountDeleteRefused(key); }

// The ledger-account window writes 1 here for the accounts it creates. They appear in the tree and
// can be shown, but are changed through that window.
bool frm_HirearichalChartofAccounts::rowWritable(const db::Recordset &row) const
{
    return row.integer(QStringLiteral("ThroughSystemOnly")) != 1;
}

// Prints the whole table in number order, discontinued accounts included, whatever is selected in
// the tree.
void frm_HirearichalChartofAccounts::PrintVoucherCOA()
{
    const db::Recordset rows = gConnection.query(QStringLiteral(
        "SELECT Accounts.AccountNo, Accounts.AccountTitle, Accounts.AccountType, Accounts.AccountNature, "
        "Accounts.ParentAccount, Accounts.AccountLevel, Accounts.NameUrdu, Accounts.Discontinue, Accounts.ReadOnly "
        "FROM Accounts ORDER BY Accounts.AccountNo"));
    std::shared_ptr<reportengine::Report> report = shell::makePrintout(&_Cls_Tavo::rpt_COA_Report, rows.rows(),
                                                                       QStringLiteral("Chart Of Accounts"),
                                                                       {core::gCompanyName, core::gLetterHeadFooter});
    // Without a report there is nothing to preview, so the viewer is not opened with a null
    // pointer.
    if (!report)
        return;
    frm_ReportViewer::preview(report, 100);
}

} // namespace chart
