/*
 * Lets the user pick a session, a date range and two accounts, then has the ledger code re-post
 * the lines of the first account to the second. The constructor makes the controls and then two
 * AccountPicker objects, each tied to one number box and its title list; load() fills the lists
 * and sets the dates. transfer() checks both accounts, asks for confirmation and runs the ledger
 * call inside a database transaction with both buttons disabled. The result of shell::guardedCall
 * decides whether the success message is shown.
 */
#include "chart/frm_accounttransferdata.h"

#include "chart/controls.h"
#include "chart/utilityform.h"
#include "core/appconfig.h"
#include "ledger/utilities.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/mainwindow.h"
#include "shell/recordrules.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart {

using db::gConnection;

namespace {

// Both account number boxes are made here, so they share one width, alignment and key filter. The
// filter acts on typing only; whether the number stands for an account is checked later through
// the picker's hasAccount().
QLineEdit *numberBox(const char *name, QWidget *parent)
{
    QLineEdit *b = boldBox(name, 10, parent);
    b->setAlignment(Qt::AlignCenter);
    b->setFixedWidth(widgets::twips(1500));
    widgets::installKeyFilter(b, widgets::KeyFilter::Number);
    return b;
}

} // namespace

// The order of the steps matters. The pickers take the controls as arguments, so the controls come
// first, and transfer() uses both pickers without a null check, so they are made before its button
// is connected.
frm_AccountTransferData::frm_AccountTransferData(QWidget *parent)
    : UtilityForm("frm_AccountTransferData", QStringLiteral("Transfer Account Data"), "reportGraphics",
                  Loads::EveryActivation, parent)
{
    setNoAccountsMessage("No Account No is  Defined. Please First Make At least One Account.");

    lbl_Caption = shell::windowHeading(this, QStringLiteral("Transfer Account Data"));
    dbc_Session = dataList(this, "dbc_Session", 4500);
    dtp_From = new widgets::DateBox(this);
    dtp_From->setObjectName(QStringLiteral("dtp_From"));
    dtp_To = new widgets::DateBox(this);
    dtp_To->setObjectName(QStringLiteral("dtp_To"));
    txt_AccountNo = numberBox("txt_AccountNo", this);
    dbc_AccountTitle = dataList(this, "dbc_AccountTitle", 4500);
    txt_AccountNoTo = numberBox("txt_AccountNoTo", this);
    dbc_AccountTitleTo = dataList(this, "dbc_AccountTitleTo", 4500);
    cmd_Transfer = commandButton(this, "cmd_Transfer", QStringLiteral("&Transfer Data"));
    cmd_Close = commandButton(this, "cmd_Close", QStringLiteral("&Close"));
    StatusBar1 = statusBar(this, "StatusBar1");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(widgets::twips(150));
    grid->setVerticalSpacing(widgets::twips(200));
    grid->addWidget(rightLabel(QStringLiteral("Session :"), this), 0, 0);
    grid->addWidget(dbc_Session, 0, 1, 1, 2);
    auto *dates = new QHBoxLayout;
    dates->addWidget(dtp_From);
    dates->addSpacing(widgets::twips(150));
    dates->addWidget(rightLabel(QStringLiteral("To :"), this));
    dates->addWidget(dtp_To);
    dates->addStretch(1);
    grid->addWidget(rightLabel(QStringLiteral("From :"), this), 1, 0);
    grid->addLayout(dates, 1, 1, 1, 2);
    grid->addWidget(rightLabel(QStringLiteral("Transfer From :"), this), 2, 0);
    grid->addWidget(txt_AccountNo, 2, 1);
    grid->addWidget(dbc_AccountTitle, 2, 2);
    grid->addWidget(rightLabel(QStringLiteral("Transfer To :"), this), 3, 0);
    grid->addWidget(txt_AccountNoTo, 3, 1);
    grid->addWidget(dbc_AccountTitleTo, 3, 2);
    grid->setColumnStretch(2, 1);
    layOutUtility(this, lbl_Caption, {grid}, buttonRow({cmd_Transfer, cmd_Close}), StatusBar1);
    setFixedSize(widgets::twips(10200), widgets::twips(4800));

    // The tab order differs from the layout: each title list comes before its number box, although
    // the box stands to its left, and the dates follow both accounts, although they are the second
    // row on screen.
    setTabOrder(dbc_Session, dbc_AccountTitle);
    setTabOrder(dbc_AccountTitle, txt_AccountNo);
    setTabOrder(txt_AccountNo, dbc_AccountTitleTo);
    setTabOrder(dbc_AccountTitleTo, txt_AccountNoTo);
    setTabOrder(txt_AccountNoTo, dtp_From);
    setTabOrder(dtp_From, dtp_To);
    setTabOrder(dtp_To, cmd_Transfer);
    setTabOrder(cmd_Transfer, cmd_Close);

    m_from = new AccountPicker(txt_AccountNo, dbc_AccountTitle, false, this);
    m_to = new AccountPicker(txt_AccountNoTo, dbc_AccountTitleTo, false, this);
    // The outer guardedCall covers the checks and questions of transfer(); the ledger call has an
    // inner one of its own, because its outcome is needed there.
    connect(cmd_Transfer, &QPushButton::clicked, this, [this] { shell::guardedCall([this] { transfer(); }); });
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(dtp_From, &widgets::DateBox::valueChanged, this, [this](const QDate &d) { fromDateChanged(d); });
}

// Every activation: the lists are read again and the range set anew.
bool frm_AccountTransferData::load()
{
    // Only sessions marked as current are offered, highest SessionID first. With current sessions
    // 7 and 9 the list starts with 9, and the next step selects it.
    shell::fillCombo(dbc_Session,
                     gConnection.query(QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE "
                                                      "CurrentSession = 1 ORDER BY SessionID DESC")),
                     QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
    // With no current session the list is empty and there is no row to select; transfer() then
    // finds no choice and passes no session.
    if (dbc_Session->rowCount() > 0)
        dbc_Session->setCurrentIndex(0);
    m_from->fill();
    m_to->fill();
    // From is set before To on purpose: a change of From is passed on to the To box through
    // fromDateChanged(). Setting To last makes the work date the final value, whatever that
    // handler did to it.
    dtp_From->setValue(core::gSessionStartDate);
    dtp_To->setValue(core::gWorkDate);
    StatusBar1->setPanelText(1, QStringLiteral("Accounts Data Shift..."));
    return true;
}

// The source account title gets the focus rather than the session list, which load() has already
// set to its first row. A disabled widget cannot take the focus, hence the test.
void frm_AccountTransferData::focusOnActivation()
{
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}

void frm_AccountTransferData::fromDateChanged(const QDate &from) { shell::followFromDate(dtp_To, from); }

// Each failed check shows a message, puts the focus on the list to correct and returns before
// anything is written. The account numbers are read from the pickers, not parsed from the text
// boxes.
void frm_AccountTransferData::transfer()
{
    if (!m_from->hasAccount()) {
        widgets::msgBox(QStringLiteral("Pleases Select A Valid Account Title From to Transfer its Transactions."),
                        widgets::Buttons::Ok, widgets::Icon::Critical);
        dbc_AccountTitle->setFocus();
        return;
    }
    if (!m_to->hasAccount()) {
        widgets::msgBox(QStringLiteral("Pleases Select A Valid Account Title To Transfer Transactions."),
                        widgets::Buttons::Ok, widgets::Icon::Critical);
        dbc_AccountTitleTo->setFocus();
        return;
    }
    // This comparison comes after both hasAccount() checks, so it always compares two real
    // choices. Account 1201 to account 1201 stops here.
    if (m_from->account() == m_to->account()) {
        widgets::msgBox(
            QStringLiteral(
                "Both Accounts are the same..., Pleases Select A Valid Account Title To Transfer Transactions."),
            widgets::Buttons::Ok, widgets::Icon::Critical);
        dbc_AccountTitleTo->setFocus();
        return;
    }
    // Built once and used in both the question and the final message, so the two name the accounts
    // alike. Number 1201 with title "Cash" gives " [ 1201  -  Cash ] ".
    const QString from = QStringLiteral(" [ ") + txt_AccountNo->text() + QStringLiteral("  -  ")
                         + dbc_AccountTitle->currentText().trimmed() + QStringLiteral(" ] ");
    const QString to = QStringLiteral(" [ ") + txt_AccountNoTo->text() + QStringLiteral("  -  ")
                       + dbc_AccountTitleTo->currentText().trimmed() + QStringLiteral(" ] ");
    const QString question =
        QStringList{QStringLiteral("Are You Sure..... You Want to Transfer All Transaction In Given Criteria "),
                    QStringLiteral(" "), QStringLiteral(" Of Account No  ") + from + QStringLiteral(" "),
                    QStringLiteral(" "), QStringLiteral(" To Account No  ") + to + QStringLiteral(" ")}
            .join(QStringLiteral("\r\n"));
    if (widgets::msgBox(question, widgets::Buttons::YesNo, widgets::Icon::Question) != widgets::Answer::Yes)
        return;

    // Both buttons stay off while the transfer runs, so it can be neither started twice nor closed
    // from the button halfway.
    cmd_Transfer->setEnabled(false);
    cmd_Close->setEnabled(false);
    // The inner guardedCall reports failure as false instead of letting the error leave
    // transfer(). Without it an error would skip the two lines that enable the buttons again.
    const bool done = shell::guardedCall([&] {
        // The lock lives only as long as this lambda, so it is released on success and on error
        // alike, before the final message opens.
        shell::MainWindowLock lock;
        // An empty choice becomes nullopt, so the ledger call can tell "no session chosen" from a
        // session number.
        const std::optional<qint32> session = dbc_Session->hasChoice()
                                                  ? std::optional<qint32>(dbc_Session->boundValue().toInt())
                                                  : std::nullopt;
        db::runInTransaction(db::gConnection, [&] {
            ledger::transferAccountLines(m_from->account(), m_to->account(), session, dtp_From->value(),
                                         dtp_To->value());
        });
    });
    cmd_Transfer->setEnabled(true);
    cmd_Close->setEnabled(true);
    // The buttons are already enabled again here. After a failure the user can retry, and the
    // success message is not shown.
    if (!done)
        return;
    widgets::msgBox(QStringList{QStringLiteral(" All The Accounts Transactions In Given Criteria....."),
                                QStringLiteral(" "), QStringLiteral(" Of  Account No  ") + from + QStringLiteral("  "),
                                QStringLiteral("  "), QStringLiteral(" Have Been Successfully Transfered........  "),
                                QStringLiteral(" "), QStringLiteral(" To Account No  ") + to + QStringLiteral("   ")}
                        .join(QStringLiteral("\r\n")),
                    widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Transfer Data Confirmation"));
    // The accounts and dates are not reset after a transfer; only the focus goes back to the
    // source number.
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

bool frm_AccountTransferData::eventFilter(QObject *o, QEvent *e)
{
    // Events can arrive while the constructor is still running. m_to is made last, so when it is
    // set m_from is set too, and one test covers both. An event that either picker takes ends
    // here; the rest go to the base class.
    if (m_to && (m_from->enterInNumber(o, e, cmd_Transfer) || m_to->enterInNumber(o, e, dtp_From)))
        return true;
    return UtilityForm::eventFilter(o, e);
}

} // namespace chart
