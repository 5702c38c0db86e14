/*
 * Changes the area stored for accounts, chosen by old area, by account or by both. load() fills
 * the two area lists from one query, and the AccountPicker reports each change of account so that
 * showOldArea() can display the area that account has now. update() checks the choices, runs
 * ledger::reassignArea in a transaction and uses the returned count to tell a real change from a
 * search that matched nothing.
 */
#include "chart/frm_areachange.h"

#include "chart/controls.h"
#include "chart/utilityform.h"
#include "ledger/utilities.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/recordrules.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart {

using db::gConnection;

frm_AreaChange::frm_AreaChange(QWidget *parent)
    : UtilityForm("frm_AreaChange", QStringLiteral(" Account Wise Area Updation Utitlity"), "formGraphicsLarge",
                  Loads::Once, parent)
{
    lbl_Caption = shell::windowHeading(this, QStringLiteral("Account Wise Area Updation Utitlity"));
    dbc_Area = dataList(this, "dbc_Area", 4500);
    dbc_AreaO = dataList(this, "dbc_AreaO", 4500);
    txt_AccountNo = boldBox("txt_AccountNo", 6, this);
    txt_AccountNo->setAlignment(Qt::AlignCenter);
    txt_AccountNo->setFixedWidth(widgets::twips(1500));
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::SignedNumber);
    lbl_Area = widgets::label(this, QStringLiteral("lbl_Area"), QStringLiteral("OLD AREA INFORMATION..."));
    lbl_Area->setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    lbl_Area->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));
    dbc_AccountTitle = dataList(this, "dbc_AccountTitle", 4500);
    Cmd_Update = commandButton(this, "Cmd_Update", QStringLiteral("&Area Information Update"));
    cmd_Close = commandButton(this, "cmd_Close", QStringLiteral("&Close"));
    StatusBar1 = statusBar(this, "StatusBar1");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(widgets::twips(150));
    grid->setVerticalSpacing(widgets::twips(200));
    grid->addWidget(rightLabel(QStringLiteral("New Area :"), this), 0, 0);
    grid->addWidget(dbc_Area, 0, 1, 1, 2);
    grid->addWidget(rightLabel(QStringLiteral("Old Area :"), this), 1, 0);
    grid->addWidget(dbc_AreaO, 1, 1, 1, 2);
    grid->addWidget(rightLabel(QStringLiteral("Account No"), this), 2, 0);
    grid->addWidget(txt_AccountNo, 2, 1);
    grid->addWidget(lbl_Area, 2, 2);
    grid->addWidget(rightLabel(QStringLiteral("Account Title"), this), 3, 0);
    grid->addWidget(dbc_AccountTitle, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    layOutUtility(this, lbl_Caption, {grid}, buttonRow({Cmd_Update, cmd_Close}), StatusBar1);
    setFixedSize(widgets::twips(9600), widgets::twips(4500));

    setTabOrder(dbc_Area, dbc_AreaO);
    setTabOrder(dbc_AreaO, txt_AccountNo);
    setTabOrder(txt_AccountNo, dbc_AccountTitle);
    setTabOrder(dbc_AccountTitle, Cmd_Update);
    setTabOrder(Cmd_Update, cmd_Close);

    m_account = new AccountPicker(txt_AccountNo, dbc_AccountTitle, true, this);
    // The lookup runs a query in answer to a signal, so it goes through guardedCall to keep a
    // database error from escaping into Qt's event handling.
    connect(m_account, &AccountPicker::changed, this, [this] { shell::guardedCall([this] { showOldArea(); }); });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] {
        shell::guardedCall([this] { update(); });
        if (txt_AccountNo->isEnabled())
            txt_AccountNo->setFocus();
    });
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
}

// The panel width is set after the base class has handled the resize, so this value is the one
// that stays. StatusBar1 is used without a check and must exist before the first resize event; the
// constructor makes it well before it calls setFixedSize().
void frm_AreaChange::resizeEvent(QResizeEvent *e)
{
    UtilityForm::resizeEvent(e);
    StatusBar1->setPanelWidth(1, 0);
}

bool frm_AreaChange::load()
{
    m_account->fill();
    // One result fills both lists, so old and new area offer the same names. Discontinued areas
    // are in neither; an account that still has one can be reached by its account number.
    const db::Recordset areas = gConnection.query(
        QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE Discontinue = 0 "
                       "ORDER BY ")
        + db::dialect::ci(QStringLiteral("AreaName")));
    shell::fillCombo(dbc_Area, areas, QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    shell::fillCombo(dbc_AreaO, areas, QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    // Removes the placeholder text given in the constructor; the label stays blank until an
    // account is chosen.
    lbl_Area->clear();
    StatusBar1->setPanelText(1, QStringLiteral("Accounts Purchase Sales Rates Updation Information..."));
    return true;
}

void frm_AreaChange::focusOnActivation()
{
    if (dbc_Area->isEnabled())
        dbc_Area->setFocus();
}

// Shows the area the chosen account has at present, read from the database each time. Without an
// account the label is emptied, so it never keeps the area of an earlier choice.
void frm_AreaChange::showOldArea()
{
    if (!m_account->hasAccount()) {
        lbl_Area->clear();
        return;
    }
    // The LEFT JOIN keeps the account's row even when its AreaID matches no area. The name is then
    // null, which toString() turns into an empty label.
    lbl_Area->setText(gConnection
                          .scalar(QStringLiteral("SELECT Area.AreaName FROM Accounts LEFT JOIN Area ON Area.AreaID = "
                                                 "Accounts.AreaID WHERE Accounts.AccountNo = :a"),
                                  {{"a", m_account->account()}})
                          .toString());
}

// Inside this class a plain update() means this method, which hides QWidget::update(). A repaint
// has to be asked for with the qualified name.
void frm_AreaChange::update()
{
    // At least one of old area and account must be given. With neither, reassignArea() would get
    // two empty criteria and nothing to limit which accounts it changes.
    if (!dbc_AreaO->hasChoice() && !m_account->hasAccount()) {
        widgets::msgBox(QStringLiteral("Sorry, No Data Found to update..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        return;
    }
    // Without a new area the accounts would be given an area that does not
    // exist.
    if (!dbc_Area->hasChoice()) {
        widgets::msgBox(QStringLiteral("Please Select The New Area To Update..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        dbc_Area->setFocus();
        return;
    }
    // Declared outside the lambda and captured by reference, so the count is still there once the
    // transaction has ended.
    int changed = 0;
    db::runInTransaction(db::gConnection, [&] {
        // A missing criterion is passed as nullopt, not as 0. New area 5 with old area 3 and
        // account 1201 gives (5, 3, 1201); with the account alone it gives (5, nullopt, 1201).
        changed = ledger::reassignArea(
            dbc_Area->boundValue().toLongLong(),
            dbc_AreaO->hasChoice() ? std::optional<qint64>(dbc_AreaO->boundValue().toLongLong()) : std::nullopt,
            m_account->hasAccount() ? std::optional<qint64>(m_account->account()) : std::nullopt);
    });
    // Zero is a normal outcome, for example when account 1201 is not in old area 3. The choices
    // are left as they were, so the user can correct them.
    if (changed == 0) {
        widgets::msgBox(QStringLiteral("Sorry, No Account Found in the Given Criteria. Nothing is updated..."),
                        widgets::Buttons::Ok, widgets::Icon::Information);
        return;
    }
    widgets::msgBox(QStringLiteral("This Selected Account Area has been successfully updated...."),
                    widgets::Buttons::Ok, widgets::Icon::Information);
    // Only the account is cleared. Both area lists keep their choice, so further accounts can be
    // given the same new area, but an old area still chosen stays a criterion for the next update.
    m_account->clear();
    lbl_Area->clear();
}

// m_account is null until the controls are made, and events that arrive before then go straight to
// the base class. Later the picker sees each event first, and one that it takes is not passed on.
bool frm_AreaChange::eventFilter(QObject *o, QEvent *e)
{
    if (m_account && m_account->enterInNumber(o, e, Cmd_Update))
        return true;
    return UtilityForm::eventFilter(o, e);
}

} // namespace chart
