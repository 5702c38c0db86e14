#include "vouchers/frm_cashvoucher.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"
#include "vouchers/frm_searchwindowaccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vouchers {

namespace {
constexpr int kCashBandTop = 1640;
constexpr int kCashGridBrowseTop = kCashBandTop + 60, kCashGridEntryTop = kCashBandTop + 720, kCashGridBottom = 7050;

shell::DocumentForm::Options cashOptions(CashKind kind)
{
    auto o = VoucherForm::voucherOptions(QStringLiteral("mnuAccCPV"), QLatin1String(cashKindTexts(kind).prefix));
    o.symbolNavigation = true;
    o.searchEnabling = shell::DocumentForm::SearchEnabling::WhileAny;
    o.autoPrintEnabling = shell::DocumentForm::AutoPrintEnabling::WhileBrowsingRecords;
    return o;
}
} // namespace

CashVoucherForm::CashVoucherForm(CashKind kind, QWidget *parent)
    : VoucherForm(cashOptions(kind), QLatin1String(cashKindTexts(kind).voucherName), parent), m_kind(kind)
{
    const CashKindTexts &k = cashKindTexts(kind);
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
    txt_Code = textBox("txt_Code", 7030, 840, 620, 330);
    txt_Code->setText(QLatin1String(k.prefix) + u'-');
    txt_Code->setAlignment(Qt::AlignCenter);
    txt_Code->setEnabled(false);
    place(txt_VNo, 7650, 840, 1280, 330);
    place(cmd_GO, 9030, 840, 860, 330);
    label(QStringLiteral("General :"), 9990, 600, 4500, 240);
    dbc_Group = dataCombo("dbc_Group", 9990, 840, 4500, 330);
    label(QStringLiteral("Remrarks :"), 180, 1260, 1200, 300);
    txt_RemarksMaster = textBox("txt_RemarksMaster", 1400, 1240, 13090, 330, 200);

    // Entry line.
    label(QStringLiteral("Acc. No."), 180, kCashBandTop + 60, 1100, 240, Qt::AlignCenter);
    txt_AccountNo = textBox("txt_AccountNo", 180, kCashBandTop + 300, 1100, 330, 10);
    txt_AccountNo->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::Number);
    txt_AccountNo->setProperty("ownsEnter", true);
    label(QStringLiteral("Accountt Title"), 1340, kCashBandTop + 60, 1800, 240);
    lbl_Balance = label(QStringLiteral("Balance"), 3140, kCashBandTop + 60, 2040, 240,
                        Qt::AlignRight | Qt::AlignVCenter);
    lbl_Balance->setObjectName(QStringLiteral("lbl_Balance"));
    lbl_Balance->setStyleSheet(QStringLiteral("color: #ff8000; font-weight: bold; background: transparent;"));
    dbc_AccountTitle = dataCombo("dbc_AccountTitle", 1340, kCashBandTop + 300, 3900, 330);
    label(QStringLiteral("Sub Party"), 5300, kCashBandTop + 60, 2600, 240);
    dbc_SubParty = dataCombo("dbc_SubParty", 5300, kCashBandTop + 300, 2600, 330);
    label(QStringLiteral("Amount"), 7960, kCashBandTop + 60, 1300, 240, Qt::AlignCenter);
    txt_Amount = textBox("txt_Amount", 7960, kCashBandTop + 300, 1300, 330, 10);
    txt_Amount->setAlignment(Qt::AlignCenter);
    txt_Amount->setValidator(new QRegularExpressionValidator(QRegularExpression(amountPattern(9, 2)), txt_Amount));
    label(QStringLiteral("Remarks"), 9320, kCashBandTop + 60, 3000, 240);
    txt_RemarksDetail = textBox("txt_RemarksDetail", 9320, kCashBandTop + 300, 3000, 330, 200);
    txt_RemarksDetail->setProperty("ownsEnter", true);
    cmd_AddEntry = widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "),
                                   {12380, kCashBandTop + 300, 1030, 330});
    cmd_ClearEntry = widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "),
                                     {13460, kCashBandTop + 300, 1030, 330});

    // Lines and total.
    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    shell::SetupGridColumns(Grid, {QStringLiteral("Account"),       0,    4, QStringLiteral("Acc. No."),     855,  4,
                                   QStringLiteral("Account Title"), 4605, 1, QStringLiteral("Sub Party ID"), 0,    4,
                                   QStringLiteral("Sub Party"),     2340, 1, QStringLiteral("Amount"),       1080, 4,
                                   QStringLiteral("Remarks"),       5355, 1});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.3));
    Grid->setWordWrap(true);
    label(QStringLiteral("Total :"), 10300, kCashGridBottom + 90, 1200, 300, Qt::AlignRight | Qt::AlignVCenter);
    txt_NetAmount = textBox("txt_NetAmount", 11560, kCashGridBottom + 80, 2930, 330);
    txt_NetAmount->setAlignment(Qt::AlignCenter);
    txt_NetAmount->setEnabled(false);

    // Bottom bar.
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"));
    place(cbo_PrintStyle, 180, 7600, 1250, 360);
    int x = 1500;
    for (QWidget *b : {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous),
                       static_cast<QWidget *>(cmd_Next), static_cast<QWidget *>(cmd_Last)}) {
        place(b, x, 7560, 620, 420);
        x += 660;
    }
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

    tabChain({dbc_Session,       dtp_Date,      txt_VNo,          cmd_GO,       dbc_Group,
              txt_RemarksMaster, txt_AccountNo, dbc_AccountTitle, dbc_SubParty, txt_Amount,
              txt_RemarksDetail, cmd_AddEntry,  cmd_ClearEntry,   Grid,         cbo_PrintStyle,
              cmd_First,         cmd_Previous,  cmd_Next,         cmd_Last,     cmd_New,
              cmd_Edit,          cmd_Delete,    cmd_Search,       cmd_Print,    chk_AutoPrint,
              cmd_Close});

    on(txt_AccountNo, &QLineEdit::textEdited, [this] { accountNumberTyped(); });
    on(dbc_AccountTitle, &widgets::DataCombo::choiceChanged, [this] {
        if (!m_filling)
            accountChosenByUser();
    });
    on(dbc_AccountTitle, &widgets::DataCombo::lookupRequested,
       [this] { dbc_AccountTitle->setBoundValue(shell::SearchAccountsByTitle()); });
    on(dbc_SubParty, &widgets::DataCombo::lookupRequested, [this] {
        const FlagUp filling(m_filling);
        dbc_SubParty->setBoundValue(shell::SearchAccountsByTitle());
    });
    on(dbc_Group, &widgets::DataCombo::lookupRequested, [this] { dbc_Group->setBoundValue(shell::SearchGroups(2)); });
    on(txt_RemarksMaster, &QLineEdit::textEdited,
       [this] { txt_RemarksDetail->setText(txt_RemarksMaster->text().trimmed()); });
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    on(Grid, &QTableWidget::cellDoubleClicked, [this] { TakeBackLine(Grid->Row()); });
    layoutGrid();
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
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems({QStringLiteral("Style-1"), QStringLiteral("Style-2")});
    cbo_PrintStyle->setCurrentIndex(0);
    fillSessions();
    fillGroups(dbc_Group);
    const FlagUp filling(m_filling);
    fillAccounts(dbc_AccountTitle, true);
    fillAccounts(dbc_SubParty, true);
}

shell::DocumentForm::NavigationSql CashVoucherForm::buildNavigationSql()
{
    NavigationSql n;
    n.baseSql = QStringLiteral("SELECT * FROM Voucher WHERE VoucherPrefix = '%1-'")
                    .arg(QLatin1String(cashKindTexts(m_kind).prefix));
    if (chosenSession() > 0) {
        n.baseSql += QStringLiteral(" AND SessionID = :session");
        n.params.insert(QStringLiteral("session"), chosenSession());
    }
    return n;
}

void CashVoucherForm::setEntryState(int state)
{
    const FlagUp filling(m_filling);
    const QList<QWidget *> entry{dbc_Group,         txt_AccountNo,     dbc_AccountTitle, dbc_SubParty,
                                 txt_RemarksMaster, txt_RemarksDetail, txt_Amount};
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : entry)
            w->setEnabled(state == 0);
        dbc_Session->setEnabled(false);
        if (state == 1)
            dbc_BusinessUnit->setEnabled(false);
        txt_NetAmount->setEnabled(false);
        cmd_AddEntry->setEnabled(true);
        cmd_ClearEntry->setEnabled(true);
        cbo_PrintStyle->setEnabled(state == 1);
        break;
    case 2:
        // A new payment starts with the group of the voucher shown before.
        if (m_kind == CashKind::Receipt)
            dbc_Group->clearChoice();
        txt_AccountNo->clear();
        dbc_AccountTitle->clearChoice();
        dbc_SubParty->clearChoice();
        txt_RemarksMaster->clear();
        txt_RemarksDetail->clear();
        txt_Amount->clear();
        txt_NetAmount->clear();
        cbo_PrintStyle->setCurrentIndex(1);
        m_lines.clear();
        showLines();
        break;
    }
}

void CashVoucherForm::showDocument()
{
    const FlagUp filling(m_filling);
    dbc_Session->setBoundValue(CurrentRecord.value(QStringLiteral("SessionID")));
    txt_RemarksMaster->setText(CurrentRecord.text(QStringLiteral("Remarks")));
    dbc_BusinessUnit->setEditText(core::gCompanyName);
    showGroup(dbc_Group, CurrentRecord.value(QStringLiteral("GroupID")));
    m_lines = loadCashLines(CurrentID());
    showLines();
    if (!m_lines.isEmpty())
        RecalcTotals();
}

void CashVoucherForm::newRecordStarted(qint64 serial)
{
    resetGroups(dbc_Group);
    dbc_Session->setBoundValue(core::gCurrentSessionID);
    const QString remarks = QLatin1String(cashKindTexts(m_kind).remarkPrefix) + QString::number(serial);
    txt_RemarksMaster->setText(remarks);
    txt_RemarksDetail->setText(remarks);
    dtp_Date->setValue(core::gWorkDate);
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void CashVoucherForm::editStarted()
{
    ClearEntryLine();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void CashVoucherForm::layoutGrid()
{
    const int top = EditMode == shell::RecordMode::Browse ? kCashGridBrowseTop : kCashGridEntryTop;
    place(Grid, 180, top, 14310, kCashGridBottom - top);
    Grid->raise();
    Grid->scrollToBottom();
}

CashVoucher CashVoucherForm::voucher() const
{
    CashVoucher v;
    v.kind = m_kind;
    v.session = chosenSession();
    v.date = dtp_Date->value();
    v.number = shell::leadingNumber(txt_VNo->text());
    v.group = dbc_Group->hasChoice() ? dbc_Group->boundValue().toLongLong() : 0;
    v.remarks = txt_RemarksMaster->text();
    v.lines = m_lines;
    return v;
}

bool CashVoucherForm::validate() { return passes(checkCash(voucher())); }

std::vector<const qint64 *> CashVoucherForm::postingAccounts() const { return {&core::gCashAccount}; }

qint64 CashVoucherForm::saveNewRecord() { return postCash(voucher()).voucherId; }

void CashVoucherForm::updateRecord(qint64 voucherId) { repostCash(voucherId, voucher()); }

void CashVoucherForm::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

void CashVoucherForm::printDocument()
{
    const CashKindTexts &k = cashKindTexts(m_kind);
    const bool style1 = cbo_PrintStyle->currentIndex() == 0;
    const auto rows = style1 ? cashPrintRowsStyle1(CurrentID()) : cashPrintRowsStyle2(CurrentID());
    showReport(makePrintout(
        style1 ? &_Cls_Tavo::rpt_AccPrint : &_Cls_Tavo::rpt_CPV_Stlyle1_Report, rows, QLatin1String(k.voucherName),
        {core::gCompanyName,
         style1 ? QString::fromLatin1(k.voucherName) : QStringLiteral("Dated: ") + dateText(dtp_Date->value()),
         core::gLetterHeadFooter}));
}

shell::DocumentSearchWindow *CashVoucherForm::newSearchWindow()
{
    return new frm_SearchWindowAccounts(m_kind == CashKind::Receipt ? 1 : 0);
}

// ---- the entry line -----------------------------------------------------

void CashVoucherForm::showBalance(qint64 account)
{
    lbl_Balance->setText(ledger::GetAccountBalance(account, core::gWorkDate, core::gCurrentSessionID, true)
                             .value_or(Money())
                             .toPlainString());
}

void CashVoucherForm::accountNumberTyped()
{
    const FlagUp filling(m_filling);
    const QString t = txt_AccountNo->text().trimmed();
    if (t.isEmpty()) {
        dbc_AccountTitle->clearChoice();
        lbl_Balance->setText(QStringLiteral("0"));
        return;
    }
    const qint64 account = ledger::FindAccountNo(t);
    dbc_AccountTitle->setBoundValue(account);
    dbc_SubParty->setBoundValue(account);
    showBalance(account);
}

void CashVoucherForm::accountChosenByUser()
{
    const FlagUp filling(m_filling);
    if (!dbc_AccountTitle->hasChoice()) {
        txt_AccountNo->clear();
        dbc_SubParty->clearChoice();
        lbl_Balance->clear();
        return;
    }
    const qint64 account = dbc_AccountTitle->boundValue().toLongLong();
    txt_AccountNo->setText(ledger::GetAccountNoText(account));
    dbc_SubParty->setBoundValue(account);
    showBalance(account);
}

void CashVoucherForm::accountNumberKey(bool f1)
{
    if (f1) {
        txt_AccountNo->setText(shell::SearchAccountsByNumber().toString());
        accountNumberTyped();
    }
    QWidget *next = dbc_AccountTitle->hasChoice() ? static_cast<QWidget *>(dbc_SubParty) : dbc_AccountTitle;
    if (next->isEnabled())
        next->setFocus();
}

bool CashVoucherForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == txt_AccountNo && (enter || key == Qt::Key_F1)) {
            guard([&] { accountNumberKey(key == Qt::Key_F1); });
            return true;
        }
        if (o == txt_RemarksDetail && enter) {
            guard([this] { AddEntry(); });
            return true;
        }
    }
    return VoucherForm::eventFilter(o, e);
}

void CashVoucherForm::AddEntry()
{
    const CashEntry entry{dbc_AccountTitle->hasChoice() ? dbc_AccountTitle->boundValue().toLongLong() : 0,
                          txt_Amount->text()};
    const std::optional<Refusal> refused = checkCashEntry(entry, m_lines, core::gAllowDuplicateInAccountsVouchers);
    if (!passes(refused))
        return;
    const qint64 sub = dbc_SubParty->hasChoice() ? dbc_SubParty->boundValue().toLongLong() : 0;
    m_lines.append({entry.account, dbc_AccountTitle->currentText(), sub, sub ? dbc_SubParty->currentText() : QString(),
                    *amountOf(entry.amountText, 2),
                    lineRemarks(txt_RemarksDetail->text(), QLatin1String(cashKindTexts(m_kind).remarkPrefix),
                                shell::leadingNumber(txt_VNo->text()))});
    showLines();
    RecalcTotals();
    ClearEntryLine();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void CashVoucherForm::ClearEntryLine()
{
    const FlagUp filling(m_filling);
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    dbc_SubParty->clearChoice();
    txt_Amount->clear();
}

void CashVoucherForm::TakeBackLine(int row)
{
    if (EditMode == shell::RecordMode::Browse)
        return;
    if (!shell::entryBoxesClear({dbc_AccountTitle->currentText(), txt_Amount->text(), txt_AccountNo->text()}))
        return;
    if (row < 1 || row > m_lines.size())
        return;
    const FlagUp filling(m_filling);
    const CashLine line = m_lines.takeAt(row - 1);
    txt_AccountNo->setText(QString::number(line.account));
    dbc_AccountTitle->setBoundValue(line.account);
    dbc_SubParty->setBoundValue(line.subParty > 0 ? QVariant(line.subParty) : QVariant());
    txt_Amount->setText(line.amount.toPlainString());
    txt_RemarksDetail->setText(line.remarks);
    showLines();
    RecalcTotals();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void CashVoucherForm::showLines()
{
    Grid->clearRows();
    for (const CashLine &l : m_lines)
        Grid->AddItem(QStringList{QString::number(l.account), QString::number(l.account), l.title,
                                  QString::number(l.subParty), l.subPartyTitle, l.amount.toPlainString(), l.remarks}
                          .join(u'\t'));
    Grid->scrollToBottom();
}

void CashVoucherForm::RecalcTotals() { txt_NetAmount->setText(cashTotal(m_lines).toPlainString()); }

} // namespace vouchers
