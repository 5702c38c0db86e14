#include "chart/frm_accounttransferdata.h"

#include "chart/controls.h"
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

QLineEdit *numberBox(const char *name, QWidget *parent)
{
    QLineEdit *b = boldBox(name, 10, parent);
    b->setAlignment(Qt::AlignCenter);
    b->setFixedWidth(widgets::twips(1500));
    widgets::installKeyFilter(b, widgets::KeyFilter::Number);
    return b;
}

widgets::DataCombo *combo(const char *name, QWidget *parent)
{
    auto *c = new widgets::DataCombo(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(widgets::twips(4500));
    return c;
}

} // namespace

frm_AccountTransferData::frm_AccountTransferData(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_AccountTransferData"));
    setWindowTitle(QStringLiteral("Transfer Account Data"));
    setPicture(QStringLiteral("reportGraphics"));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);

    lbl_Caption = shell::windowHeading(this, QStringLiteral("Transfer Account Data"));
    dbc_Session = combo("dbc_Session", this);
    dtp_From = new widgets::DateBox(this);
    dtp_From->setObjectName(QStringLiteral("dtp_From"));
    dtp_To = new widgets::DateBox(this);
    dtp_To->setObjectName(QStringLiteral("dtp_To"));
    txt_AccountNo = numberBox("txt_AccountNo", this);
    dbc_AccountTitle = combo("dbc_AccountTitle", this);
    txt_AccountNoTo = numberBox("txt_AccountNoTo", this);
    dbc_AccountTitleTo = combo("dbc_AccountTitleTo", this);
    cmd_Transfer = commandButton(this, "cmd_Transfer", QStringLiteral("&Transfer Data"));
    cmd_Close = commandButton(this, "cmd_Close", QStringLiteral("&Close"));
    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel();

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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Transfer);
    buttons->addWidget(cmd_Close);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(widgets::twips(360), widgets::twips(200), widgets::twips(360), widgets::twips(200));
    body->setSpacing(widgets::twips(240));
    body->addWidget(lbl_Caption);
    body->addLayout(grid);
    body->addStretch(1);
    body->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(body, 1);
    root->addWidget(StatusBar1);
    setFixedSize(widgets::twips(10200), widgets::twips(4800));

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
    connect(cmd_Transfer, &QPushButton::clicked, this, [this] { shell::guardedCall([this] { transfer(); }); });
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(dtp_From, &widgets::DateBox::valueChanged, this, [this](const QDate &d) { fromDateChanged(d); });
}

void frm_AccountTransferData::formLoad() { shell::CenterForm(this); }

bool frm_AccountTransferData::startChecks()
{
    static const shell::Prerequisite prerequisites[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"Accounts", "No Account No is  Defined. Please First Make At least One Account."},
    };
    if (!shell::checkPrerequisites(prerequisites))
        return false;
    return true;
}

void frm_AccountTransferData::formActivate()
{
    // Every activation: the lists are read again and the range set anew.
    bool ok = false;
    shell::guardedCall([&] {
        if (!startChecks())
            return;
        shell::fillCombo(dbc_Session,
                         gConnection.query(QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE "
                                                          "CurrentSession = 1 ORDER BY SessionID DESC")),
                         QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
        if (dbc_Session->rowCount() > 0)
            dbc_Session->setCurrentIndex(0);
        m_from->fill();
        m_to->fill();
        ok = true;
    });
    if (!ok) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    dtp_From->setValue(core::gSessionStartDate);
    dtp_To->setValue(core::gWorkDate);
    StatusBar1->setPanelText(1, QStringLiteral("Accounts Data Shift..."));
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}

void frm_AccountTransferData::fromDateChanged(const QDate &from) { shell::followFromDate(dtp_To, from); }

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
    if (m_from->account() == m_to->account()) {
        widgets::msgBox(
            QStringLiteral(
                "Both Accounts are the same..., Pleases Select A Valid Account Title To Transfer Transactions."),
            widgets::Buttons::Ok, widgets::Icon::Critical);
        dbc_AccountTitleTo->setFocus();
        return;
    }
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

    cmd_Transfer->setEnabled(false);
    cmd_Close->setEnabled(false);
    const bool done = shell::guardedCall([&] {
        shell::MainWindowLock lock;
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
    if (!done)
        return;
    widgets::msgBox(QStringList{QStringLiteral(" All The Accounts Transactions In Given Criteria....."),
                                QStringLiteral(" "), QStringLiteral(" Of  Account No  ") + from + QStringLiteral("  "),
                                QStringLiteral("  "), QStringLiteral(" Have Been Successfully Transfered........  "),
                                QStringLiteral(" "), QStringLiteral(" To Account No  ") + to + QStringLiteral("   ")}
                        .join(QStringLiteral("\r\n")),
                    widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Transfer Data Confirmation"));
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

bool frm_AccountTransferData::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == txt_AccountNo || o == txt_AccountNoTo)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QWidget *next = o == txt_AccountNo ? (m_from->hasAccount() ? static_cast<QWidget *>(cmd_Transfer)
                                                                       : static_cast<QWidget *>(dbc_AccountTitle))
                                               : (m_to->hasAccount() ? static_cast<QWidget *>(dtp_From)
                                                                     : static_cast<QWidget *>(dbc_AccountTitleTo));
            if (next->isEnabled())
                next->setFocus();
            return true;
        }
    }
    return Form::eventFilter(o, e);
}

} // namespace chart
