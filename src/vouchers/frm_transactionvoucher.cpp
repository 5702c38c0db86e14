/*
 * Lays out and runs the entry form for a voucher with one debit side, one credit side and a single
 * amount. The base form supplies the header controls, buttons and record handling and calls the
 * overrides here to fill, enable, empty, show and store the entry. Each side is an AccountPick
 * that ties a number box to its account and sub party lists, and both sides share the same
 * handlers. m_filling is raised while code changes those controls, so their signals are not taken
 * for the user's choices. Checking and storing both go through voucher(), which reads the window.
 */
#include "vouchers/frm_transactionvoucher.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vouchers {

namespace {
// Pink marks the voucher number and the amount, green the debit side and yellow the credit side.
const QColor kPink(0xFF, 0xC0, 0xFF), kGreen(0xC0, 0xFF, 0xC0), kYellow(0xFF, 0xFF, 0xC0);

// Starts from the options shared by the voucher forms and changes what differs here.
// clearKeepsDate goes with newRecordStarted, which leaves the date untouched.
shell::DocumentForm::Options transactionOptions()
{
    auto o = VoucherForm::voucherOptions(QStringLiteral("mnuTransVoucher"), QStringLiteral("TV"));
    // The setting's address is handed over, not its present value.
    o.autoPrintDefault = &core::gAutoPrintSales;
    o.noRecordToEditText = QStringLiteral("Please SELECT The Proper Record.");
    o.clearKeepsDate = true;
    return o;
}

// A remark box of several lines that holds at most so many characters.
QPlainTextEdit *remarksBox(QWidget *parent, const char *name, int maxLength)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so text that is too long is cut after each
    // change, whether typed or pasted.
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t, maxLength] {
        const QString text = t->toPlainText();
        if (text.size() <= maxLength)
            return;
        QTextCursor c = t->textCursor();
        // Remembered because setPlainText sends the cursor to the start. With a limit of 150 and a
        // full box, a character typed at position 40 makes 151 characters with the cursor at 41;
        // the last character is dropped and the cursor returns to 41. Typed at the end, the cursor
        // goes from 151 back to 150.
        const int pos = c.position();
        // Without this, setPlainText would emit textChanged and enter this handler again.
        const QSignalBlocker block(t);
        t->setPlainText(text.left(maxLength));
        c.setPosition(qMin(pos, maxLength));
        t->setTextCursor(c);
    });
    return t;
}
} // namespace

// Creates the controls of the two sides, the amount and the print style, and only places those
// that the base form has already made, such as txt_VNo, dbc_Session and the buttons. The handlers
// are attached last, when both sides are complete.
frm_TransactionVoucher::frm_TransactionVoucher(QWidget *parent)
    : VoucherForm(transactionOptions(), QStringLiteral("Transaction Voucher"), parent)
{
    setObjectName(QStringLiteral("frm_TransactionVoucher"));
    setPicture(QStringLiteral("formGraphicsMedium2"));
    setFixedSize(widgets::twips(9675), widgets::twips(8685));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    place(lbl_Caption, 180, 60, 9300, 480);
    // The buddy makes Alt+O, from the label's underlined letter, jump to the voucher number.
    label(QStringLiteral("V.N&o :"), 120, 660, 1700, 330, right)->setBuddy(txt_VNo);
    place(txt_VNo, 1900, 660, 1400, 330);
    place(cmd_GO, 3360, 660, 700, 330);
    label(QStringLiteral("Session :"), 4150, 660, 1150, 330, right);
    place(dbc_Session, 5360, 660, 4150, 330);
    label(QStringLiteral("Date :"), 120, 1100, 1700, 330, right);
    place(dtp_Date, 1900, 1100, 2160, 330);
    label(QStringLiteral("Bs. Unit :"), 4150, 1100, 1150, 330, right);
    place(dbc_BusinessUnit, 5360, 1100, 4150, 330);
    label(QStringLiteral("General :"), 120, 1540, 1700, 330, right);
    dbc_Group = dataCombo("dbc_Group", 1900, 1540, 7610, 330);

    label(QStringLiteral("Debit A/c :"), 120, 2080, 1700, 330, right);
    txt_DebitAc = accountNumberBox("txt_DebitAc", 1900, 2080, 1400, 330);
    dbc_DebitAc = dataCombo("dbc_DebitAc", 3360, 2080, 6150, 330);
    label(QStringLiteral("Debit Sub Party :"), 120, 2520, 1700, 330, right);
    dbc_SubPartyDr = dataCombo("dbc_SubPartyDr", 1900, 2520, 7610, 330);
    label(QStringLiteral("Debit Remarks :"), 120, 2960, 1700, 330, right);
    txt_DebitRemarks = remarksBox(this, "txt_DebitRemarks", 150);
    place(txt_DebitRemarks, 1900, 2960, 7610, 620);

    label(QStringLiteral("Credit A/c :"), 120, 3780, 1700, 330, right);
    txt_CreditAc = accountNumberBox("txt_CreditAc", 1900, 3780, 1400, 330);
    dbc_CreditAc = dataCombo("dbc_CreditAc", 3360, 3780, 6150, 330);
    label(QStringLiteral("Credit Sub Party :"), 120, 4220, 1700, 330, right);
    dbc_SubPartyCr = dataCombo("dbc_SubPartyCr", 1900, 4220, 7610, 330);
    label(QStringLiteral("Credit Remarks :"), 120, 4660, 1700, 330, right);
    txt_CreditRemarks = remarksBox(this, "txt_CreditRemarks", 150);
    place(txt_CreditRemarks, 1900, 4660, 7610, 620);

    label(QStringLiteral("Amount :"), 120, 5640, 1700, 600, right);
    txt_Amount = textBox("txt_Amount", 1900, 5560, 3700, 720, 12);
    txt_Amount->setAlignment(Qt::AlignCenter);
    // Takes up to 12 digits with an optional decimal part, so 1500.25 and .5 fit and a minus sign
    // does not. An empty box matches too, and the number of decimals is not limited here.
    txt_Amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d*)?")), txt_Amount));
    place(chk_AutoPrint, 5760, 5720, 1500, 400);
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"));
    place(cbo_PrintStyle, 7320, 5740, 2190, 360);

    // Five buttons of 1780 twips, each 1850 after the last, leave gaps of 70. The fifth starts at
    // 180 + 4 * 1850 = 7580 and ends at 9360, inside the form's 9675.
    int x = 180;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous), static_cast<QWidget *>(cmd_Next),
          static_cast<QWidget *>(cmd_Last), static_cast<QWidget *>(cmd_Search)}) {
        place(b, x, 6880, 1780, 420);
        x += 1850;
    }
    // Back to the left edge, so the second row lines up under the first.
    x = 180;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_New), static_cast<QWidget *>(cmd_Edit), static_cast<QWidget *>(cmd_Delete),
          static_cast<QWidget *>(cmd_Print), static_cast<QWidget *>(cmd_Close)}) {
        place(b, x, 7400, 1780, 420);
        x += 1850;
    }
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSizeF(10.5);
    serif.setBold(true);
    for (QWidget *w : {static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(dbc_Session),
                       static_cast<QWidget *>(dbc_BusinessUnit), static_cast<QWidget *>(dtp_Date),
                       static_cast<QWidget *>(dbc_Group), static_cast<QWidget *>(txt_DebitAc),
                       static_cast<QWidget *>(dbc_DebitAc), static_cast<QWidget *>(dbc_SubPartyDr),
                       static_cast<QWidget *>(txt_DebitRemarks), static_cast<QWidget *>(txt_CreditAc),
                       static_cast<QWidget *>(dbc_CreditAc), static_cast<QWidget *>(dbc_SubPartyCr),
                       static_cast<QWidget *>(txt_CreditRemarks), static_cast<QWidget *>(cbo_PrintStyle)}) {
        w->setFont(serif);
        keepReadable(w);
    }
    for (QWidget *w : {static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(txt_Amount)})
        setEntryFace(w, kPink);
    for (QWidget *w : {static_cast<QWidget *>(txt_DebitAc), static_cast<QWidget *>(txt_DebitRemarks)})
        setEntryFace(w, kGreen);
    for (QWidget *w : {static_cast<QWidget *>(txt_CreditAc), static_cast<QWidget *>(txt_CreditRemarks)})
        setEntryFace(w, kYellow);
    // The font is given once more after setEntryFace, so the serif font is the last one these
    // boxes receive.
    for (QWidget *w : {static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(txt_DebitAc),
                       static_cast<QWidget *>(txt_DebitRemarks), static_cast<QWidget *>(txt_CreditAc),
                       static_cast<QWidget *>(txt_CreditRemarks)})
        w->setFont(serif);
    QFont big(QStringLiteral("DejaVu Serif"));
    big.setPointSizeF(22);
    big.setBold(true);
    // The amount is left out of the serif lists above and gets its own larger font.
    txt_Amount->setFont(big);
    widgets::installKeyFilter(txt_Amount, widgets::KeyFilter::Number);

    tabChain({dbc_Session,    dbc_BusinessUnit,  txt_VNo,        cmd_GO,           dtp_Date,       dbc_Group,
              txt_DebitAc,    dbc_DebitAc,       dbc_SubPartyDr, txt_DebitRemarks, txt_CreditAc,   dbc_CreditAc,
              dbc_SubPartyCr, txt_CreditRemarks, txt_Amount,     chk_AutoPrint,    cbo_PrintStyle, cmd_First,
              cmd_Previous,   cmd_Next,          cmd_Last,       cmd_Search,       cmd_New,        cmd_Edit,
              cmd_Delete,     cmd_Print,         cmd_Close});

    // Both picks copy the control pointers, so they can be filled only after all six controls
    // exist.
    m_debit = {txt_DebitAc, dbc_DebitAc, dbc_SubPartyDr};
    m_credit = {txt_CreditAc, dbc_CreditAc, dbc_SubPartyCr};
    // One pass wires each side. The lambdas capture side by value, because the list it refers to
    // is gone when the loop ends.
    for (const AccountPick &side : {m_debit, m_credit}) {
        // m_filling is up while pickByNumber works, so a change it makes to the account list is
        // ignored by the choiceChanged handler below.
        auto typed = [this, side] {
            const FlagUp filling(m_filling);
            pickByNumber(side);
        };
        // textEdited comes only from the user's typing and not from setText, so showDocument can
        // fill the number box without starting a lookup.
        on(side.number, &QLineEdit::textEdited, typed);
        // Only a choice made by the user during entry counts: while code fills the lists, or while
        // a record is merely browsed, nothing is done.
        on(side.account, &widgets::DataCombo::choiceChanged, [this, side] {
            if (m_filling || EditMode == shell::RecordMode::Browse)
                return;
            const FlagUp filling(m_filling);
            pickByTitle(side);
        });
        lookUpAccountsByTitle(side.account);
        lookUpAccountsByTitle(side.subParty);
        // The same typed step is handed on, so accountNumberKey can pick the account just as
        // typing does.
        onEnterKey(
            side.number,
            [this, side, typed](bool f1) { accountNumberKey(side.number, side.account, side.subParty, f1, typed); },
            true);
    }
    on(dbc_Group, &widgets::DataCombo::lookupRequested, [this] { dbc_Group->setBoundValue(shell::SearchGroups(2)); });
}

// ---- the frame's roles --------------------------------------------------

void frm_TransactionVoucher::fillLists()
{
    // Emptied first, so filling the lists again does not double the styles.
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems({QStringLiteral("Style A"), QStringLiteral("Style B")});
    cbo_PrintStyle->setCurrentIndex(0);
    fillSessions();
    fillGroups(dbc_Group);
    // Raised before the account lists are filled, so a change of choice on the way does not reach
    // pickByTitle.
    const FlagUp filling(m_filling);
    for (widgets::DataCombo *c : {dbc_DebitAc, dbc_SubPartyDr, dbc_CreditAc, dbc_SubPartyCr})
        fillAccounts(c, false);
    // The date a session without transaction vouchers starts with.
    dtp_Date->setValue(core::gWorkDate);
}

// States 0 and 1 disable or enable the entry controls, and state 2 empties them; any other value
// changes nothing. The flag is up throughout, because clearing an account list can count as a
// change of choice.
void frm_TransactionVoucher::setEntryState(int state)
{
    const FlagUp filling(m_filling);
    const QList<QWidget *> entry{dbc_Group,    txt_DebitAc,    txt_CreditAc,     dbc_DebitAc,       dbc_SubPartyDr,
                                 dbc_CreditAc, dbc_SubPartyCr, txt_DebitRemarks, txt_CreditRemarks, txt_Amount};
    switch (state) {
    case 0:
    case 1:
        enableEntry(entry, state);
        // The print style is not in the entry list, so it is switched separately, and only state 1
        // enables it.
        cbo_PrintStyle->setEnabled(state == 1);
        break;
    case 2:
        showBusinessUnit();
        dbc_Group->clearChoice();
        for (QLineEdit *t : {txt_DebitAc, txt_CreditAc, txt_Amount})
            t->clear();
        for (widgets::DataCombo *c : {dbc_DebitAc, dbc_SubPartyDr, dbc_CreditAc, dbc_SubPartyCr})
            c->clearChoice();
        txt_DebitRemarks->clear();
        txt_CreditRemarks->clear();
        break;
    }
}

// Fills the window from CurrentRecord and from the two stored sides, with m_filling up so that
// setting an account does not set off the choice handlers.
void frm_TransactionVoucher::showDocument()
{
    const FlagUp filling(m_filling);
    dbc_Session->setBoundValue(CurrentRecord.value(QStringLiteral("SessionID")));
    showGroup(dbc_Group, CurrentRecord.value(QStringLiteral("GroupID")));
    const TransactionSides s = loadTransactionSides(CurrentID());
    auto show = [](const AccountPick &side, qint64 account, qint64 subParty) {
        // Without a stored account the number box and the account list are not touched, so they
        // keep what they held before.
        if (account > 0) {
            side.account->setBoundValue(account);
            side.number->setText(QString::number(account));
        }
        // The sub party is set either way: an empty QVariant takes the place of 0, so no key of 0
        // is looked for in the list.
        side.subParty->setBoundValue(subParty > 0 ? QVariant(subParty) : QVariant());
    };
    show(m_debit, s.debitAccount, s.debitSubParty);
    show(m_credit, s.creditAccount, s.creditSubParty);
    txt_DebitRemarks->setPlainText(s.debitRemarks);
    txt_CreditRemarks->setPlainText(s.creditRemarks);
    // The amount is optional in the loaded sides; without one, the box is left alone.
    if (s.amount)
        txt_Amount->setText(s.amount->toPlainString());
}

void frm_TransactionVoucher::newRecordStarted(qint64 serial)
{
    resetGroups(dbc_Group);
    dbc_Session->setBoundValue(core::gCurrentSessionID);
    // Both remarks start out the same, for serial 12 as "Transaction V.No. 12", and can then be
    // changed separately.
    const QString remarks = QStringLiteral("Transaction V.No. %1").arg(serial);
    txt_DebitRemarks->setPlainText(remarks);
    txt_CreditRemarks->setPlainText(remarks);
    // The date stays as it was shown.
    if (dtp_Date->isEnabled())
        dtp_Date->setFocus();
}

void frm_TransactionVoucher::editStarted()
{
    if (txt_DebitAc->isEnabled())
        txt_DebitAc->setFocus();
}

// validate, saveNewRecord and updateRecord each call this, so what is checked and what is stored
// are read in the same way. The amount is passed on as typed text, leaving its conversion to the
// code that receives it.
TransactionVoucher frm_TransactionVoucher::voucher() const
{
    TransactionVoucher v;
    readHeader(v);
    v.group = chosenKey(dbc_Group);
    v.debitAccount = chosenKey(dbc_DebitAc);
    v.debitSubParty = chosenKey(dbc_SubPartyDr);
    v.creditAccount = chosenKey(dbc_CreditAc);
    v.creditSubParty = chosenKey(dbc_SubPartyCr);
    v.amountText = txt_Amount->text();
    v.debitRemarks = txt_DebitRemarks->toPlainText();
    v.creditRemarks = txt_CreditRemarks->toPlainText();
    return v;
}

bool frm_TransactionVoucher::validate() { return passes(checkTransaction(voucher())); }

// Of the posted document, the base form is given only the new voucher's id.
qint64 frm_TransactionVoucher::saveNewRecord() { return postTransaction(voucher()).voucherId; }

// Stores the window's present content under the existing id instead of posting a new voucher.
void frm_TransactionVoucher::updateRecord(qint64 voucherId) { repostTransaction(voucherId, voucher()); }

void frm_TransactionVoucher::printDocument() { printJournalStyle(QStringLiteral("TRANSACTION VOUCHER")); }

} // namespace vouchers
