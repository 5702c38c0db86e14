#include "vouchers/frm_journalvoucher.h"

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
// The band of the entry line and the lines grid, and the grid's two
// places: over the entry line while browsing, below it while entering.
constexpr int kBandTop = 1250;
constexpr int kGridBrowseTop = kBandTop + 60, kGridEntryTop = kBandTop + 720, kGridBottom = 7000;
const QColor kEntryColour(0xFF, 0xE0, 0xC0);
} // namespace

frm_JournalVoucher::frm_JournalVoucher(QWidget *parent)
    : VoucherForm(voucherOptions(QStringLiteral("mnuAccJV"), QStringLiteral("JV")), QStringLiteral("Journal Voucher"),
                  parent)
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
    txt_RemarksMaster = textBox("txt_RemarksMaster", 5180, 840, 4500, 330, 200);
    label(QStringLiteral("Date :"), 9780, 600, 1750, 240);
    place(dtp_Date, 9780, 840, 1750, 330);
    label(QStringLiteral("&V.No :"), 11630, 600, 1900, 240)->setBuddy(txt_VNo);
    txt_Code = textBox("txt_Code", 11630, 840, 620, 330);
    txt_Code->setText(QStringLiteral("JV-"));
    txt_Code->setAlignment(Qt::AlignCenter);
    txt_Code->setEnabled(false);
    place(txt_VNo, 12250, 840, 1280, 330);
    place(cmd_GO, 13630, 840, 860, 330);

    // Entry line.
    label(QStringLiteral("Acc. No."), 180, kBandTop + 60, 1155, 240, Qt::AlignCenter);
    txt_AccountNo = textBox("txt_AccountNo", 180, kBandTop + 300, 1155, 330, 10);
    txt_AccountNo->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::Number);
    txt_AccountNo->setProperty("ownsEnter", true);
    label(QStringLiteral("Accountt Title"), 1400, kBandTop + 60, 2000, 240);
    lbl_Balance = label(QStringLiteral("Balance"), 3400, kBandTop + 60, 2800, 240, Qt::AlignRight | Qt::AlignVCenter);
    lbl_Balance->setObjectName(QStringLiteral("lbl_Balance"));
    lbl_Balance->setStyleSheet(QStringLiteral("color: #ff8000; font-weight: bold; background: transparent;"));
    dbc_AccountTitle = dataCombo("dbc_AccountTitle", 1400, kBandTop + 300, 4800, 330);
    label(QStringLiteral("Amount"), 6260, kBandTop + 60, 1400, 240, Qt::AlignCenter);
    txt_Amount = textBox("txt_Amount", 6260, kBandTop + 300, 1400, 330, 10);
    txt_Amount->setAlignment(Qt::AlignCenter);
    txt_Amount->setValidator(new QRegularExpressionValidator(QRegularExpression(amountPattern(9, 2)), txt_Amount));
    label(QStringLiteral("Dr / Cr"), 7720, kBandTop + 60, 820, 240, Qt::AlignCenter);
    Cbo_DrorCr = widgets::box<QComboBox>(this, QStringLiteral("Cbo_DrorCr"));
    Cbo_DrorCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
    place(Cbo_DrorCr, 7720, kBandTop + 300, 820, 330);
    label(QStringLiteral("Remarks"), 8600, kBandTop + 60, 3800, 240);
    txt_RemarksDetail = textBox("txt_RemarksDetail", 8600, kBandTop + 300, 3800, 330, 200);
    txt_RemarksDetail->setProperty("ownsEnter", true);
    cmd_AddEntry = widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "),
                                   {12460, kBandTop + 300, 1000, 330});
    cmd_ClearEntry = widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "),
                                     {13500, kBandTop + 300, 990, 330});
    for (QWidget *w : {static_cast<QWidget *>(txt_RemarksMaster), static_cast<QWidget *>(txt_AccountNo),
                       static_cast<QWidget *>(dbc_AccountTitle), static_cast<QWidget *>(txt_Amount),
                       static_cast<QWidget *>(Cbo_DrorCr), static_cast<QWidget *>(txt_RemarksDetail),
                       static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(dbc_Session),
                       static_cast<QWidget *>(dbc_BusinessUnit), static_cast<QWidget *>(dtp_Date)})
        setEntryFace(w, kEntryColour);

    // Lines and totals.
    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    shell::SetupGridColumns(Grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("Acc. No."), 1155, 4,
                                   QStringLiteral("Account Title"), 4860, 1, QStringLiteral("Amount"), 1320, 4,
                                   QStringLiteral("Dr/Cr"), 780, 4, QStringLiteral("Remarks"), 6000, 1});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.3));
    Grid->setWordWrap(true);
    label(QStringLiteral("Total Debit :"), 7000, kGridBottom + 90, 1500, 300, Qt::AlignRight | Qt::AlignVCenter);
    txt_NetAmount = textBox("txt_NetAmount", 8560, kGridBottom + 80, 1900, 330);
    label(QStringLiteral("Total Credit :"), 10560, kGridBottom + 90, 1500, 300, Qt::AlignRight | Qt::AlignVCenter);
    txt_NetCredit = textBox("txt_NetCredit", 12120, kGridBottom + 80, 1900, 330);
    for (QLineEdit *t : {txt_NetAmount, txt_NetCredit}) {
        t->setAlignment(Qt::AlignCenter);
        t->setEnabled(false);
        setEntryFace(t, kEntryColour);
    }

    // Button bar and status bar.
    int x = 180;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous), static_cast<QWidget *>(cmd_Next),
          static_cast<QWidget *>(cmd_Last), static_cast<QWidget *>(cmd_New), static_cast<QWidget *>(cmd_Edit),
          static_cast<QWidget *>(cmd_Delete), static_cast<QWidget *>(cmd_Search), static_cast<QWidget *>(cmd_Print),
          static_cast<QWidget *>(chk_AutoPrint), static_cast<QWidget *>(cmd_Close)}) {
        place(b, x, 7560, 1230, 420);
        x += 1300;
    }
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    tabChain(
        {dbc_Session,  dtp_Date,      txt_RemarksMaster, txt_VNo,      cmd_GO,         txt_AccountNo, dbc_AccountTitle,
         txt_Amount,   Cbo_DrorCr,    txt_RemarksDetail, cmd_AddEntry, cmd_ClearEntry, Grid,          cmd_First,
         cmd_Previous, cmd_Next,      cmd_Last,          cmd_New,      cmd_Edit,       cmd_Delete,    cmd_Search,
         cmd_Print,    chk_AutoPrint, cmd_Close});

    on(txt_AccountNo, &QLineEdit::textEdited, [this] { accountNumberTyped(); });
    on(dbc_AccountTitle, &widgets::DataCombo::choiceChanged, [this] { accountChosen(); });
    on(dbc_AccountTitle, &widgets::DataCombo::lookupRequested,
       [this] { dbc_AccountTitle->setBoundValue(shell::SearchAccountsByTitle()); });
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    on(Grid, &QTableWidget::cellDoubleClicked, [this] { TakeBackLine(Grid->Row()); });
    txt_AccountNo->installEventFilter(this);
    txt_RemarksDetail->installEventFilter(this);
    layoutGrid();
}

// ---- the frame's roles --------------------------------------------------

void frm_JournalVoucher::fillLists()
{
    fillSessions();
    fillAccounts(dbc_AccountTitle, false);
}

shell::DocumentForm::NavigationSql frm_JournalVoucher::buildNavigationSql()
{
    NavigationSql n;
    n.baseSql = QStringLiteral("SELECT Voucher.VoucherID, Voucher.VoucherDate, Voucher.VoucherNo, Voucher.SessionID, "
                               "Voucher.Remarks, Voucher.ReadOnly FROM Voucher WHERE Voucher.VoucherPrefix = 'JV-'");
    if (chosenSession() > 0) {
        n.baseSql += QStringLiteral(" AND Voucher.SessionID = :session");
        n.params.insert(QStringLiteral("session"), chosenSession());
    }
    return n;
}

void frm_JournalVoucher::setEntryState(int state)
{
    const QList<QWidget *> entry{txt_AccountNo, dbc_AccountTitle,  txt_Amount,
                                 Cbo_DrorCr,    txt_RemarksDetail, txt_RemarksMaster};
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : entry)
            w->setEnabled(state == 0);
        dbc_Session->setEnabled(false);
        if (state == 1)
            dbc_BusinessUnit->setEnabled(false);
        txt_NetAmount->setEnabled(false);
        txt_NetCredit->setEnabled(false);
        break;
    case 2:
        txt_AccountNo->clear();
        dbc_AccountTitle->clearChoice();
        txt_RemarksMaster->clear();
        txt_RemarksDetail->clear();
        txt_Amount->clear();
        Cbo_DrorCr->setCurrentIndex(0);
        txt_NetAmount->clear();
        txt_NetCredit->clear();
        m_lines.clear();
        showLines();
        break;
    }
}

void frm_JournalVoucher::showDocument()
{
    dbc_Session->setBoundValue(CurrentRecord.value(QStringLiteral("SessionID")));
    txt_RemarksMaster->setText(CurrentRecord.text(QStringLiteral("Remarks")));
    m_lines = loadJournalLines(CurrentID());
    showLines();
    if (!m_lines.isEmpty())
        RecalcTotals();
}

void frm_JournalVoucher::newRecordStarted(qint64 serial)
{
    dbc_Session->setBoundValue(core::gCurrentSessionID);
    txt_RemarksMaster->setText(QStringLiteral("JV.No. %1").arg(serial));
    txt_RemarksDetail->setText(txt_RemarksMaster->text());
    dtp_Date->setValue(core::gWorkDate);
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void frm_JournalVoucher::editStarted()
{
    ClearEntryLine();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void frm_JournalVoucher::layoutGrid()
{
    const int top = EditMode == shell::RecordMode::Browse ? kGridBrowseTop : kGridEntryTop;
    place(Grid, 180, top, 14310, kGridBottom - top);
    Grid->raise();
    // The newest line in view.
    Grid->scrollToBottom();
}

JournalVoucher frm_JournalVoucher::voucher() const
{
    JournalVoucher v;
    v.session = chosenSession();
    v.number = shell::leadingNumber(txt_VNo->text());
    v.date = dtp_Date->value();
    v.remarks = txt_RemarksMaster->text();
    v.lines = m_lines;
    return v;
}

bool frm_JournalVoucher::validate() { return passes(checkJournal(voucher())); }

qint64 frm_JournalVoucher::saveNewRecord() { return postJournal(voucher()).voucherId; }

void frm_JournalVoucher::updateRecord(qint64 voucherId) { repostJournal(voucherId, voucher()); }

void frm_JournalVoucher::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

void frm_JournalVoucher::printDocument()
{
    showReport(makePrintout(
        &_Cls_Tavo::rpt_JV_Stlyle1_Report, jvPrintRows(CurrentID()), QStringLiteral("JOURNAL VOUCHER"),
        {core::gCompanyName, QStringLiteral("Dated: ") + dateText(dtp_Date->value()), core::gLetterHeadFooter}));
}

shell::DocumentSearchWindow *frm_JournalVoucher::newSearchWindow() { return new frm_SearchWindowAccounts(4); }

// ---- the entry line -----------------------------------------------------

void frm_JournalVoucher::accountNumberTyped()
{
    const QString t = txt_AccountNo->text().trimmed();
    const FlagUp typing(m_typingNumber);
    if (t.isEmpty())
        dbc_AccountTitle->clearChoice();
    else
        dbc_AccountTitle->setBoundValue(ledger::FindAccountNo(t));
}

void frm_JournalVoucher::accountChosen()
{
    if (!dbc_AccountTitle->hasChoice()) {
        if (!m_typingNumber)
            txt_AccountNo->clear();
        lbl_Balance->clear();
        return;
    }
    const qint64 account = dbc_AccountTitle->boundValue().toLongLong();
    if (!m_typingNumber)
        txt_AccountNo->setText(ledger::GetAccountNoText(account));
    lbl_Balance->setText(ledger::GetAccountBalance(account, core::gWorkDate, core::gCurrentSessionID, true)
                             .value_or(Money())
                             .toPlainString());
}

void frm_JournalVoucher::accountNumberKey(bool f1)
{
    if (f1) {
        txt_AccountNo->setText(shell::SearchAccountsByNumber().toString());
        accountNumberTyped();
    }
    if (!dbc_AccountTitle->hasChoice()) {
        if (dbc_AccountTitle->isEnabled())
            dbc_AccountTitle->setFocus();
    } else if (txt_Amount->isEnabled()) {
        txt_Amount->setFocus();
        txt_Amount->selectAll();
    }
}

bool frm_JournalVoucher::eventFilter(QObject *o, QEvent *e)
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

void frm_JournalVoucher::AddEntry()
{
    const JournalEntry entry{dbc_AccountTitle->hasChoice() ? dbc_AccountTitle->boundValue().toLongLong() : 0,
                             txt_Amount->text(),
                             Cbo_DrorCr->currentIndex() >= 0 ? Cbo_DrorCr->currentText() : QString()};
    const std::optional<Refusal> refused = checkJournalEntry(entry, m_lines, core::gAllowDuplicateInAccountsVouchers);
    if (refused) {
        if (refused->focus == QLatin1String("txt_Amount"))
            txt_Amount->clear();
        else if (refused->focus == QLatin1String("Cbo_DrorCr"))
            Cbo_DrorCr->setCurrentIndex(-1);
        passes(refused);
        return;
    }
    m_lines.append(
        {entry.account, dbc_AccountTitle->currentText(), *amountOf(entry.amountText, 2),
         entry.side == QLatin1String("Dr") ? ledger::Side::Dr : ledger::Side::Cr,
         lineRemarks(txt_RemarksDetail->text(), QStringLiteral("JV.No. "), shell::leadingNumber(txt_VNo->text()))});
    showLines();
    RecalcTotals();
    ClearEntryLine();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void frm_JournalVoucher::ClearEntryLine()
{
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    txt_Amount->clear();
}

void frm_JournalVoucher::TakeBackLine(int row)
{
    if (EditMode == shell::RecordMode::Browse)
        return;
    if (!shell::entryBoxesClear({dbc_AccountTitle->currentText(), txt_Amount->text(), txt_AccountNo->text()}))
        return;
    if (row < 1 || row > m_lines.size())
        return;
    const JournalLine line = m_lines.takeAt(row - 1);
    txt_AccountNo->setText(QString::number(line.account));
    dbc_AccountTitle->setBoundValue(line.account);
    txt_Amount->setText(line.amount.toPlainString());
    Cbo_DrorCr->setCurrentIndex(line.side == ledger::Side::Dr ? 0 : 1);
    txt_RemarksDetail->setText(line.remarks);
    showLines();
    RecalcTotals();
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

void frm_JournalVoucher::showLines()
{
    Grid->clearRows();
    for (const JournalLine &l : m_lines)
        Grid->AddItem(QStringList{QStringLiteral("0"), QString::number(l.account), l.title, l.amount.toPlainString(),
                                  l.side == ledger::Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr"), l.remarks}
                          .join(u'\t'));
    Grid->scrollToBottom();
}

void frm_JournalVoucher::RecalcTotals()
{
    txt_NetAmount->setText(totalDebit(m_lines).toPlainString());
    txt_NetCredit->setText(totalCredit(m_lines).toPlainString());
}

} // namespace vouchers
