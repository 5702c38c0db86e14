/*
 * Runs the entry window shared by cash receipts and cash payments; the kind given to the
 * constructor sets the colours, texts, search window and posting side. Lines gather in m_lines
 * through AddEntry, go back to the entry controls through takeBackLine, and reach the ledger when
 * voucher() copies them together with the header. m_filling is the shared guard: it is raised
 * while code changes the combos, so that accountChosen does not take the change for a user's
 * choice. Printing reads the stored voucher by its id and not the lines on screen.
 */
#include "vouchers/frm_cashvoucher.h"

#include "core/appconfig.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"
#include "vouchers/frm_searchwindowaccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {
constexpr int kCashBandTop = 1640;
// The grid has two tops and one bottom: 1700 covers the entry line, and 2360 leaves it free. The
// bottom stays at 7050, so the grid gets shorter for entry and the total below it need not move.
constexpr int kCashGridBrowseTop = kCashBandTop + 60, kCashGridEntryTop = kCashBandTop + 720, kCashGridBottom = 7050;

shell::DocumentForm::Options cashOptions(CashKind kind)
{
    // Both kinds use the same menu key; only the prefix, "CR" or "CP", differs between them.
    auto o = VoucherForm::voucherOptions(QStringLiteral("mnuAccCPV"), QLatin1String(cashKindTexts(kind).prefix));
    o.symbolNavigation = true;
    o.searchEnabling = shell::DocumentForm::SearchEnabling::WhileAny;
    o.autoPrintEnabling = shell::DocumentForm::AutoPrintEnabling::WhileBrowsingRecords;
    return o;
}
} // namespace

// The base class is built before m_kind is set, so the base arguments come from the kind
// parameter.
CashVoucherForm::CashVoucherForm(CashKind kind, QWidget *parent)
    : LineVoucherForm(cashOptions(kind), QLatin1String(cashKindTexts(kind).voucherName),
                      QLatin1String(cashKindTexts(kind).remarkPrefix), parent),
      m_kind(kind)
{
    // Receipts get light green entry fields and payments light yellow ones, so the twin windows
    // can be told apart.
    const QColor face = kind == CashKind::Receipt ? QColor(192, 255, 192) : QColor(255, 255, 192);
    setPicture(QStringLiteral("reportGraphics"));
    setFixedSize(widgets::twips(14670), widgets::twips(8625));

    // Title and header.
    place(lbl_Caption, 180, 60, 7000, 480);
    label(QStringLiteral("Session :"), 180, 600, 2300, 240);
    place(dbc_Session, 180, 840, 2300, 330);
    label(QStringLiteral("Business Unit :"), 2580, 600, 2500, 240);
    place(dbc_BusinessUnit, 2580, 840, 2500, 330);
    label(QStringLiteral("Date :"), 5180, 600, 1750, 240);
    place(dtp_Date, 5180, 840, 1750, 330);
    label(QStringLiteral("V.No :"), 7030, 600, 1900, 240);
    place(txt_Code, 7030, 840, 620, 330);
    place(txt_VNo, 7650, 840, 1280, 330);
    place(cmd_GO, 9030, 840, 860, 330);
    label(QStringLiteral("General :"), 9990, 600, 4500, 240);
    // dataCombo returns a new combo, while place only positions a control that exists already. The
    // members this class adds must therefore be created before the colouring and the tab chain use
    // them.
    dbc_Group = dataCombo("dbc_Group", 9990, 840, 4500, 330);
    label(QStringLiteral("Remrarks :"), 180, 1260, 1200, 300);
    place(txt_RemarksMaster, 1400, 1240, 13090, 330);

    // Entry line.
    label(QStringLiteral("Acc. No."), 180, kCashBandTop + 60, 1100, 240, Qt::AlignCenter);
    place(txt_AccountNo, 180, kCashBandTop + 300, 1100, 330);
    label(QStringLiteral("Accountt Title"), 1340, kCashBandTop + 60, 1800, 240);
    place(lbl_Balance, 3140, kCashBandTop + 60, 2040, 240);
    place(dbc_AccountTitle, 1340, kCashBandTop + 300, 3900, 330);
    label(QStringLiteral("Sub Party"), 5300, kCashBandTop + 60, 2600, 240);
    dbc_SubParty = dataCombo("dbc_SubParty", 5300, kCashBandTop + 300, 2600, 330);
    label(QStringLiteral("Amount"), 7960, kCashBandTop + 60, 1300, 240, Qt::AlignCenter);
    place(txt_Amount, 7960, kCashBandTop + 300, 1300, 330);
    label(QStringLiteral("Remarks"), 9320, kCashBandTop + 60, 3000, 240);
    place(txt_RemarksDetail, 9320, kCashBandTop + 300, 3000, 330);
    place(cmd_AddEntry, 12380, kCashBandTop + 300, 1030, 330);
    place(cmd_ClearEntry, 13460, kCashBandTop + 300, 1030, 330);

    // Lines and total.
    setGridColumns({QStringLiteral("Account"),       0,    4, QStringLiteral("Acc. No."),     855,  4,
                    QStringLiteral("Account Title"), 4605, 1, QStringLiteral("Sub Party ID"), 0,    4,
                    QStringLiteral("Sub Party"),     2340, 1, QStringLiteral("Amount"),       1080, 4,
                    QStringLiteral("Remarks"),       5355, 1});
    label(QStringLiteral("Total :"), 10300, kCashGridBottom + 90, 1200, 300, Qt::AlignRight | Qt::AlignVCenter);
    place(txt_NetAmount, 11560, kCashGridBottom + 80, 2930, 330);

    // Bottom bar.
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"));
    place(cbo_PrintStyle, 180, 7600, 1250, 360);
    // The bar is laid out from a running x: the four record buttons start at 1500, 2160, 2820 and
    // 3480.
    int x = 1500;
    for (QWidget *b : {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous),
                       static_cast<QWidget *>(cmd_Next), static_cast<QWidget *>(cmd_Last)}) {
        place(b, x, 7560, 620, 420);
        x += 660;
    }
    // The gap moves the next group to 4200. Its seven controls step by 1460, so the last starts at
    // 12960 and ends at 14350, inside the form's width of 14670. An eighth would not fit.
    x += 60;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_New), static_cast<QWidget *>(cmd_Edit), static_cast<QWidget *>(cmd_Delete),
          static_cast<QWidget *>(cmd_Search), static_cast<QWidget *>(cmd_Print), static_cast<QWidget *>(chk_AutoPrint),
          static_cast<QWidget *>(cmd_Close)}) {
        place(b, x, 7560, 1390, 420);
        x += 1460;
    }
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    for (QWidget *w :
         {static_cast<QWidget *>(txt_RemarksMaster), static_cast<QWidget *>(txt_AccountNo),
          static_cast<QWidget *>(dbc_AccountTitle), static_cast<QWidget *>(dbc_SubParty),
          static_cast<QWidget *>(txt_Amount), static_cast<QWidget *>(txt_RemarksDetail),
          static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(txt_Code), static_cast<QWidget *>(dbc_Session),
          static_cast<QWidget *>(dbc_BusinessUnit), static_cast<QWidget *>(dbc_Group), static_cast<QWidget *>(dtp_Date),
          static_cast<QWidget *>(txt_NetAmount), static_cast<QWidget *>(cbo_PrintStyle)})
        setEntryFace(w, face);

    // The date and number come before the group and remarks here. The business unit, the prefix
    // box and the total are left out of the chain.
    tabChain({dbc_Session,       dtp_Date,      txt_VNo,          cmd_GO,       dbc_Group,
              txt_RemarksMaster, txt_AccountNo, dbc_AccountTitle, dbc_SubParty, txt_Amount,
              txt_RemarksDetail, cmd_AddEntry,  cmd_ClearEntry,   Grid,         cbo_PrintStyle,
              cmd_First,         cmd_Previous,  cmd_Next,         cmd_Last,     cmd_New,
              cmd_Edit,          cmd_Delete,    cmd_Search,       cmd_Print,    chk_AutoPrint,
              cmd_Close});

    // The lookup's result is set with m_filling up, as in the other places where code fills the
    // entry line.
    on(dbc_SubParty, &widgets::DataCombo::lookupRequested, [this] {
        const FlagUp filling(m_filling);
        dbc_SubParty->setBoundValue(shell::SearchAccountsByTitle());
    });
    on(dbc_Group, &widgets::DataCombo::lookupRequested, [this] { dbc_Group->setBoundValue(shell::SearchGroups(2)); });
    // textEdited fires for typing but not for setText, so loading a voucher does not disturb the
    // line's remarks. Typing in the master remarks replaces whatever the line's remarks held, even
    // text entered there by hand.
    on(txt_RemarksMaster, &QLineEdit::textEdited,
       [this] { txt_RemarksDetail->setText(txt_RemarksMaster->text().trimmed()); });
    setGridPlaces(kCashGridBrowseTop, kCashGridEntryTop, kCashGridBottom);
}

frm_CashReceiptVoucher::frm_CashReceiptVoucher(QWidget *parent) : CashVoucherForm(CashKind::Receipt, parent)
{
    setObjectName(QStringLiteral("frm_CashReceiptVoucher"));
}

frm_CashPaymentVoucher::frm_CashPaymentVoucher(QWidget *parent) : CashVoucherForm(CashKind::Payment, parent)
{
    setObjectName(QStringLiteral("frm_CashPaymentVoucher"));
}

// ---- the frame's roles --------------------------------------------------

void CashVoucherForm::fillLists()
{
    // The list is emptied first so that a second fill does not double the styles. Their order
    // matters, because printDocument and setEntryState go by index.
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems({QStringLiteral("Style-1"), QStringLiteral("Style-2")});
    cbo_PrintStyle->setCurrentIndex(0);
    fillSessions();
    fillGroups(dbc_Group);
    // Filling the account combos can change their choice; with the flag up, accountChosen returns
    // at once and leaves the number and balance as they are.
    const FlagUp filling(m_filling);
    fillAccounts(dbc_AccountTitle, true);
    fillAccounts(dbc_SubParty, true);
}

QList<QWidget *> CashVoucherForm::entryControls() const
{
    return {dbc_Group, txt_AccountNo, dbc_AccountTitle, dbc_SubParty, txt_RemarksMaster, txt_RemarksDetail, txt_Amount};
}

// State 2 empties the entry for a new voucher, and the other states only switch controls. The flag
// stays up for the whole call because both paths may touch the account combos.
void CashVoucherForm::setEntryState(int state)
{
    const FlagUp filling(m_filling);
    if (state != 2) {
        // The base class goes first here, so that the enabling below has the last word over what
        // it sets.
        LineVoucherForm::setEntryState(state);
        cmd_AddEntry->setEnabled(true);
        cmd_ClearEntry->setEnabled(true);
        cbo_PrintStyle->setEnabled(state == 1);
        return;
    }
    // A new payment starts with the group of the voucher shown before.
    if (m_kind == CashKind::Receipt)
        dbc_Group->clearChoice();
    dbc_SubParty->clearChoice();
    // Index 1 is Style-2, so a new voucher prints in that style unless the user picks the other
    // one.
    cbo_PrintStyle->setCurrentIndex(1);
    LineVoucherForm::setEntryState(state);
}

void CashVoucherForm::formActivate()
{
    LineVoucherForm::formActivate();
    // The company name as saved since, in whichever window.
    if (Loaded)
        showBusinessUnit();
}

void CashVoucherForm::showOwnHeader()
{
    showBusinessUnit();
    showGroup(dbc_Group, CurrentRecord.value(QStringLiteral("GroupID")));
}

void CashVoucherForm::newRecordStarted(qint64 serial)
{
    resetGroups(dbc_Group);
    LineVoucherForm::newRecordStarted(serial);
}

// Takes a fresh snapshot of the controls and m_lines on each call. Checking, saving and updating
// all build their voucher here, so a new field has to be read in this one place to reach all
// three.
CashVoucher CashVoucherForm::voucher() const
{
    CashVoucher v;
    v.kind = m_kind;
    readHeader(v);
    v.group = chosenKey(dbc_Group);
    v.remarks = txt_RemarksMaster->text();
    v.lines = m_lines;
    return v;
}

bool CashVoucherForm::validate() { return passes(checkCash(voucher())); }

// Hands out the address of the setting and not a copy, so a caller sees its value at the time of
// reading. The setting is a global, which keeps the pointer valid after this call.
std::vector<const qint64 *> CashVoucherForm::postingAccounts() const { return {&core::gCashAccount}; }

qint64 CashVoucherForm::saveNewRecord() { return postCash(voucher()).voucherId; }

void CashVoucherForm::updateRecord(qint64 voucherId) { repostCash(voucherId, voucher()); }

// Both styles query the database by CurrentID, so edits not yet saved do not appear on paper.
// Index 0 prints Style-1; any other index, even -1 for no choice, falls to Style-2.
void CashVoucherForm::printDocument()
{
    const CashKindTexts &k = cashKindTexts(m_kind);
    if (cbo_PrintStyle->currentIndex() == 0)
        showReport(makePrintout(&_Cls_Tavo::rpt_AccPrint, cashPrintRowsStyle1(CurrentID()),
                                QLatin1String(k.voucherName),
                                {core::gCompanyName, QString::fromLatin1(k.voucherName), core::gLetterHeadFooter}));
    else
        showReport(makePrintout(&_Cls_Tavo::rpt_CPV_Stlyle1_Report, cashPrintRowsStyle2(CurrentID()),
                                QLatin1String(k.voucherName), datedParameters()));
}

shell::DocumentSearchWindow *CashVoucherForm::newSearchWindow()
{
    return new frm_SearchWindowAccounts(m_kind == CashKind::Receipt ? 1 : 0);
}

// ---- the entry line -----------------------------------------------------

QWidget *CashVoucherForm::afterAccount() const { return dbc_SubParty; }

// pickByNumber may set the title combo, and the flag keeps that from running accountChosen as
// well. A number without an account shows a balance of "0", whereas an emptied title in
// accountChosen shows a blank.
void CashVoucherForm::accountNumberTyped()
{
    const FlagUp filling(m_filling);
    if (const std::optional<qint64> account = pickByNumber(pick()))
        showBalance(*account);
    else
        lbl_Balance->setText(QStringLiteral("0"));
}

void CashVoucherForm::accountChosen()
{
    // This test must come before the flag is raised below; the other way round the method would
    // see its own flag and never do anything.
    if (m_filling)
        return;
    const FlagUp filling(m_filling);
    if (const std::optional<qint64> account = pickByTitle(pick()))
        showBalance(*account);
    else
        lbl_Balance->clear();
}

void CashVoucherForm::AddEntry()
{
    // The amount stays text until it has been checked, so the check sees exactly what was typed.
    const CashEntry entry{chosenKey(dbc_AccountTitle), txt_Amount->text()};
    const std::optional<Refusal> refused = checkCashEntry(entry, m_lines, core::gAllowDuplicateInAccountsVouchers);
    if (!passes(refused))
        return;
    // Without a sub party the key is 0, and the title is then left empty so that no stray combo
    // text gets into the line.
    const qint64 sub = chosenKey(dbc_SubParty);
    // Reading the optional amount without a test relies on checkCashEntry having accepted the same
    // text. The line is appended before entryAdded so that whatever follows can count it.
    m_lines.append({entry.account, dbc_AccountTitle->currentText(), sub, sub ? dbc_SubParty->currentText() : QString(),
                    *amountOf(entry.amountText, 2), entryRemarks()});
    entryAdded();
}

void CashVoucherForm::ClearEntryLine()
{
    // Clearing the combos counts as filling, so accountChosen does not answer while the line is
    // only half empty.
    const FlagUp filling(m_filling);
    LineVoucherForm::ClearEntryLine();
    dbc_SubParty->clearChoice();
    // No account, no balance: the last one's figure beside an empty line
    // reads as the next one's.
    lbl_Balance->clear();
}

void CashVoucherForm::takeBackLine(int index)
{
    const FlagUp filling(m_filling);
    // The line leaves m_lines as it moves into the entry controls. Its account therefore no longer
    // counts as a duplicate when the line is added again, and AddEntry puts it at the end and not
    // back at its old index. The index must be a valid one.
    const CashLine line = m_lines.takeAt(index);
    txt_AccountNo->setText(QString::number(line.account));
    dbc_AccountTitle->setBoundValue(line.account);
    // No sub party is passed as an empty QVariant, because 0 would be looked up as if it were an
    // account.
    dbc_SubParty->setBoundValue(line.subParty > 0 ? QVariant(line.subParty) : QVariant());
    txt_Amount->setText(line.amount.toPlainString());
    txt_RemarksDetail->setText(line.remarks);
}

QStringList CashVoucherForm::gridRow(int index) const
{
    const CashLine &l = m_lines.at(index);
    // The values follow the order of setGridColumns in the constructor. The account appears twice
    // since the first column, like the sub party's id, has width 0; changing the columns means
    // changing both places.
    return {QString::number(l.account),
            QString::number(l.account),
            l.title,
            QString::number(l.subParty),
            l.subPartyTitle,
            l.amount.toPlainString(),
            l.remarks};
}

void CashVoucherForm::RecalcTotals() { txt_NetAmount->setText(cashTotal(m_lines).toPlainString()); }

} // namespace vouchers
