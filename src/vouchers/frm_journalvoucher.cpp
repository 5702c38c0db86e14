/*
 * Runs the journal voucher window, where each line carries its own Dr or Cr side and no cash line
 * is added for the user. Lines are kept in m_lines, moved in by AddEntry and out by takeBackLine,
 * and voucher() copies them for checking and saving. Number box and title combo keep each other in
 * step: accountNumberTyped sets the combo, and accountChosen writes the number back unless
 * m_typingNumber says the change came from typing.
 */
#include "vouchers/frm_journalvoucher.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "vouchers/frm_searchwindowaccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {
// The band of the entry line and the lines grid, and the grid's two
// places: over the entry line while browsing, below it while entering.
constexpr int kBandTop = 1250;
// This puts the grid's top at 1310 for browsing and 1970 for entry. With the bottom fixed at 7000
// its height goes from 5690 to 5030, and the totals below stay where they are.
constexpr int kGridBrowseTop = kBandTop + 60, kGridEntryTop = kBandTop + 720, kGridBottom = 7000;
const QColor kEntryColour(0xFF, 0xE0, 0xC0);
} // namespace

frm_JournalVoucher::frm_JournalVoucher(QWidget *parent)
    : LineVoucherForm(voucherOptions(QStringLiteral("mnuAccJV"), QStringLiteral("JV")),
                      QStringLiteral("Journal Voucher"), QStringLiteral("JV.No. "), parent)
{
    setObjectName(QStringLiteral("frm_JournalVoucher"));
    setPicture(QStringLiteral("reportGraphics"));
    setFixedSize(widgets::twips(14670), widgets::twips(8685));

    // Title and header.
    place(lbl_Caption, 180, 60, 6000, 480);
    label(QStringLiteral("Session :"), 180, 600, 2300, 240);
    place(dbc_Session, 180, 840, 2300, 330);
    label(QStringLiteral("Business Unit :"), 2580, 600, 2500, 240);
    place(dbc_BusinessUnit, 2580, 840, 2500, 330);
    label(QStringLiteral("Remarks :"), 5180, 600, 4500, 240);
    place(txt_RemarksMaster, 5180, 840, 4500, 330);
    label(QStringLiteral("Date :"), 9780, 600, 1750, 240);
    place(dtp_Date, 9780, 840, 1750, 330);
    // The ampersand makes V the shortcut letter, and the buddy is the control that gets the focus,
    // since a label cannot take input itself.
    label(QStringLiteral("&V.No :"), 11630, 600, 1900, 240)->setBuddy(txt_VNo);
    place(txt_Code, 11630, 840, 620, 330);
    place(txt_VNo, 12250, 840, 1280, 330);
    place(cmd_GO, 13630, 840, 860, 330);

    // Entry line.
    label(QStringLiteral("Acc. No."), 180, kBandTop + 60, 1155, 240, Qt::AlignCenter);
    place(txt_AccountNo, 180, kBandTop + 300, 1155, 330);
    label(QStringLiteral("Accountt Title"), 1400, kBandTop + 60, 2000, 240);
    place(lbl_Balance, 3400, kBandTop + 60, 2800, 240);
    place(dbc_AccountTitle, 1400, kBandTop + 300, 4800, 330);
    label(QStringLiteral("Amount"), 6260, kBandTop + 60, 1400, 240, Qt::AlignCenter);
    place(txt_Amount, 6260, kBandTop + 300, 1400, 330);
    label(QStringLiteral("Dr / Cr"), 7720, kBandTop + 60, 820, 240, Qt::AlignCenter);
    Cbo_DrorCr = widgets::box<QComboBox>(this, QStringLiteral("Cbo_DrorCr"));
    // The order is relied on elsewhere: setEntryState picks index 0 for Dr, and takeBackLine uses
    // 0 for Dr and 1 for Cr. AddEntry compares the text "Dr", so the wording counts too.
    Cbo_DrorCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
    place(Cbo_DrorCr, 7720, kBandTop + 300, 820, 330);
    label(QStringLiteral("Remarks"), 8600, kBandTop + 60, 3800, 240);
    place(txt_RemarksDetail, 8600, kBandTop + 300, 3800, 330);
    place(cmd_AddEntry, 12460, kBandTop + 300, 1000, 330);
    place(cmd_ClearEntry, 13500, kBandTop + 300, 990, 330);
    for (QWidget *w : {static_cast<QWidget *>(txt_RemarksMaster), static_cast<QWidget *>(txt_AccountNo),
                       static_cast<QWidget *>(dbc_AccountTitle), static_cast<QWidget *>(txt_Amount),
                       static_cast<QWidget *>(Cbo_DrorCr), static_cast<QWidget *>(txt_RemarksDetail),
                       static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(dbc_Session),
                       static_cast<QWidget *>(dbc_BusinessUnit), static_cast<QWidget *>(dtp_Date)})
        setEntryFace(w, kEntryColour);

    // Lines and totals.
    setGridColumns({QStringLiteral("ID"), 0, 1, QStringLiteral("Acc. No."), 1155, 4, QStringLiteral("Account Title"),
                    4860, 1, QStringLiteral("Amount"), 1320, 4, QStringLiteral("Dr/Cr"), 780, 4,
                    QStringLiteral("Remarks"), 6000, 1});
    label(QStringLiteral("Total Debit :"), 7000, kGridBottom + 90, 1500, 300, Qt::AlignRight | Qt::AlignVCenter);
    place(txt_NetAmount, 8560, kGridBottom + 80, 1900, 330);
    label(QStringLiteral("Total Credit :"), 10560, kGridBottom + 90, 1500, 300, Qt::AlignRight | Qt::AlignVCenter);
    txt_NetCredit = textBox("txt_NetCredit", 12120, kGridBottom + 80, 1900, 330);
    txt_NetCredit->setAlignment(Qt::AlignCenter);
    // The credit total is only shown, never typed; RecalcTotals fills it from the lines.
    txt_NetCredit->setEnabled(false);
    for (QLineEdit *t : {txt_NetAmount, txt_NetCredit})
        setEntryFace(t, kEntryColour);

    // Button bar and status bar.
    int x = 180;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous), static_cast<QWidget *>(cmd_Next),
          static_cast<QWidget *>(cmd_Last), static_cast<QWidget *>(cmd_New), static_cast<QWidget *>(cmd_Edit),
          static_cast<QWidget *>(cmd_Delete), static_cast<QWidget *>(cmd_Search), static_cast<QWidget *>(cmd_Print),
          static_cast<QWidget *>(chk_AutoPrint), static_cast<QWidget *>(cmd_Close)}) {
        // Eleven controls step by 1300 from 180, so the last starts at 13180 and ends at 14410,
        // within the form's width of 14670. Another one would run off the edge.
        place(b, x, 7560, 1230, 420);
        x += 1300;
    }
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    tabChain(
        {dbc_Session,  dtp_Date,      txt_RemarksMaster, txt_VNo,      cmd_GO,         txt_AccountNo, dbc_AccountTitle,
         txt_Amount,   Cbo_DrorCr,    txt_RemarksDetail, cmd_AddEntry, cmd_ClearEntry, Grid,          cmd_First,
         cmd_Previous, cmd_Next,      cmd_Last,          cmd_New,      cmd_Edit,       cmd_Delete,    cmd_Search,
         cmd_Print,    chk_AutoPrint, cmd_Close});

    setGridPlaces(kGridBrowseTop, kGridEntryTop, kGridBottom);
}

// ---- the frame's roles --------------------------------------------------

void frm_JournalVoucher::fillLists()
{
    fillSessions();
    fillAccounts(dbc_AccountTitle, false);
}

QList<QWidget *> frm_JournalVoucher::entryControls() const
{
    // The side combo is listed with the other entry controls, but txt_NetCredit is not, as it
    // takes no input.
    return {txt_AccountNo, dbc_AccountTitle, txt_Amount, Cbo_DrorCr, txt_RemarksDetail, txt_RemarksMaster};
}

void frm_JournalVoucher::setEntryState(int state)
{
    // The base class runs first; what follows covers only the two controls that this window adds.
    LineVoucherForm::setEntryState(state);
    if (state != 2) {
        txt_NetCredit->setEnabled(false);
    } else {
        // State 2 begins a new voucher: the side goes back to Dr, and the credit total of the
        // voucher shown before is removed.
        Cbo_DrorCr->setCurrentIndex(0);
        txt_NetCredit->clear();
    }
}

// Builds the voucher from the controls at the time of the call. The check and the save each call
// it anew, so nothing may change the controls between them if what is saved is to be what was
// checked.
JournalVoucher frm_JournalVoucher::voucher() const
{
    JournalVoucher v;
    readHeader(v);
    v.remarks = txt_RemarksMaster->text();
    v.lines = m_lines;
    return v;
}

bool frm_JournalVoucher::validate() { return passes(checkJournal(voucher())); }

// Only the id is kept from the posted document.
qint64 frm_JournalVoucher::saveNewRecord() { return postJournal(voucher()).voucherId; }

void frm_JournalVoucher::updateRecord(qint64 voucherId) { repostJournal(voucherId, voucher()); }

void frm_JournalVoucher::printDocument() { printJournalStyle(QStringLiteral("JOURNAL VOUCHER")); }

shell::DocumentSearchWindow *frm_JournalVoucher::newSearchWindow() { return new frm_SearchWindowAccounts(4); }

// ---- the entry line -----------------------------------------------------

QWidget *frm_JournalVoucher::afterAccount() const { return txt_Amount; }

void frm_JournalVoucher::accountNumberTyped()
{
    const QString t = txt_AccountNo->text().trimmed();
    // Setting the combo below can run accountChosen. The flag tells it not to write into the
    // number box, which would change the text under the user's cursor.
    const FlagUp typing(m_typingNumber);
    if (t.isEmpty())
        dbc_AccountTitle->clearChoice();
    else
        dbc_AccountTitle->setBoundValue(ledger::FindAccountNo(t));
}

void frm_JournalVoucher::accountChosen()
{
    // Without a choice there is no account to show a balance for, so the label is blanked and not
    // set to zero.
    if (!dbc_AccountTitle->hasChoice()) {
        // While a number is being typed it may match nothing yet: on the way to "1205", "12" may
        // be no account. Clearing the box then would wipe the digits already entered.
        if (!m_typingNumber)
            txt_AccountNo->clear();
        lbl_Balance->clear();
        return;
    }
    const qint64 account = dbc_AccountTitle->boundValue().toLongLong();
    // A choice made in the combo fills the number box; a choice that came from the number box
    // leaves it as typed. The balance is shown either way.
    if (!m_typingNumber)
        txt_AccountNo->setText(ledger::GetAccountNoText(account));
    showBalance(account);
}

void frm_JournalVoucher::AddEntry()
{
    // With nothing selected the side is passed as an empty string, so a missing side reaches the
    // check and is not taken for Dr or Cr.
    const JournalEntry entry{chosenKey(dbc_AccountTitle), txt_Amount->text(),
                             Cbo_DrorCr->currentIndex() >= 0 ? Cbo_DrorCr->currentText() : QString()};
    const std::optional<Refusal> refused = checkJournalEntry(entry, m_lines, core::gAllowDuplicateInAccountsVouchers);
    // The refusal names the control at fault, and that control is emptied before the refusal is
    // passed on. A refusal over the account leaves all the entries standing.
    if (refused) {
        if (refused->focus == QLatin1String("txt_Amount"))
            txt_Amount->clear();
        else if (refused->focus == QLatin1String("Cbo_DrorCr"))
            Cbo_DrorCr->setCurrentIndex(-1);
        // The outcome is already known here, so the call is made for its handling of the refusal
        // and its result is not used.
        passes(refused);
        return;
    }
    // The amount can be read without a test because checkJournalEntry has accepted the same text.
    // Any side other than "Dr" becomes Cr, which is why an empty side has to be stopped before
    // this point.
    m_lines.append({entry.account, dbc_AccountTitle->currentText(), *amountOf(entry.amountText, 2),
                    entry.side == QLatin1String("Dr") ? ledger::Side::Dr : ledger::Side::Cr, entryRemarks()});
    entryAdded();
}

void frm_JournalVoucher::takeBackLine(int index)
{
    // Taking the line out of m_lines frees its account for the duplicate check when it is added
    // again. It then goes to the end of the list, so its old position is lost.
    const JournalLine line = m_lines.takeAt(index);
    txt_AccountNo->setText(QString::number(line.account));
    dbc_AccountTitle->setBoundValue(line.account);
    txt_Amount->setText(line.amount.toPlainString());
    // The index follows the order in which the constructor fills the combo.
    Cbo_DrorCr->setCurrentIndex(line.side == ledger::Side::Dr ? 0 : 1);
    txt_RemarksDetail->setText(line.remarks);
}

QStringList frm_JournalVoucher::gridRow(int index) const
{
    const JournalLine &l = m_lines.at(index);
    // The values match the columns set in the constructor one by one. The first belongs to the ID
    // column, which has width 0, so a fixed "0" is enough.
    return {QStringLiteral("0"),
            QString::number(l.account),
            l.title,
            l.amount.toPlainString(),
            l.side == ledger::Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr"),
            l.remarks};
}

void frm_JournalVoucher::RecalcTotals()
{
    // Each side is summed by itself: lines of Dr 500, Cr 300 and Cr 200 show 500 in both boxes, so
    // a difference between them is visible during entry.
    txt_NetAmount->setText(totalDebit(m_lines).toPlainString());
    txt_NetCredit->setText(totalCredit(m_lines).toPlainString());
}

} // namespace vouchers
