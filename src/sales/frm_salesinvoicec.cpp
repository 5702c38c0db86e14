/*
 * Runs the booking bill window: it lays out the boxes, keeps the account number and product code
 * in step with their lists, and gathers the screen into one BookingBill. bill() is the single
 * route from the controls to the rules, so checking, choosing the posting accounts, saving and
 * updating all read the boxes the same way. showDocument() goes the other way, from the stored
 * header and item line into the boxes. The shared m_filling flag keeps a box and its list from
 * answering each other's changes, and m_presetRemarks remembers the remarks proposed for a new
 * bill.
 */
#include "sales/frm_salesinvoicec.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"
#include "shell/tradedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {

using shell::leadingNumber;

// Height of a one-line box in twips, 1440 to the inch, so 360 is a quarter of an inch.
constexpr int kBox = 360;

} // namespace

frm_SalesInvoiceC::frm_SalesInvoiceC(QWidget *parent)
    : SalesDocumentForm(SalesKind::C, QStringLiteral(" Sales Bill Invoice (C)"), QStringLiteral("Sales Bill Invoice"),
                        parent)
{
    setObjectName(QStringLiteral("frm_SalesInvoiceC"));
    // The size must be fixed before the status bar is placed further down, since its geometry is
    // taken from width() and height().
    setFixedSize(widgets::twips(12180), widgets::twips(6885));
    setAutoFillBackground(true);

    // Two bands drawn as frames: the header and the product.
    for (const widgets::Twips &band : {widgets::Twips{90, 570, 12000, 1640}, widgets::Twips{90, 2340, 12000, 1700}}) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        widgets::place(frame, band);
        // The base class has already created some of the controls, and a new child is stacked
        // above its older siblings, so without lower() the frame would cover them.
        frame->lower();
    }

    place(lbl_Caption, 150, 60, 7000, 450);

    // Header band.
    label(QStringLiteral("Booking Date :"), 210, 650, 1800, 240)->setBuddy(dtp_Date);
    place(dtp_Date, 210, 890, 1800, kBox);
    label(QStringLiteral("Delivery Date :"), 2130, 650, 1800, 240);
    dtp_DateDel = widgets::box<widgets::DateBox>(this, QStringLiteral("dtp_DateDel"), {2130, 890, 1800, kBox});
    label(QStringLiteral("Receipt No."), 4050, 650, 1700, 240);
    txt_ReceiptNo = textBox("txt_ReceiptNo", 4050, 890, 1700, kBox, 9);
    label(QStringLiteral("V.N&o :"), 5870, 650, 1100, 240)->setBuddy(txt_VNo);
    place(txt_VNo, 5870, 890, 1100, kBox);
    place(cmd_GO, 6990, 890, 420, kBox);
    label(QStringLiteral("Account No."), 210, 1390, 1500, 240);
    txt_AccountNo = textBox("txt_AccountNo", 210, 1630, 1500, kBox, 10);
    label(QStringLiteral("On Account Of"), 1830, 1390, 5580, 240)->setBuddy(dbc_Account);
    place(dbc_Account, 1830, 1630, 5580, kBox);
    label(QStringLiteral("Remarks :"), 7530, 1390, 4440, 240);
    txt_Remarks = textBox("txt_Remarks", 7530, 1630, 4440, kBox, 20);

    // Product band.
    label(QStringLiteral("Product Code"), 210, 2420, 1400, 240);
    place(txt_ItemCode, 210, 2660, 1400, kBox);
    label(QStringLiteral("Product &Title"), 1730, 2420, 1600, 240)->setBuddy(dbc_Item);
    place(lbl_Stock, 3400, 2390, 4010, 270);
    place(dbc_Item, 1730, 2660, 5680, kBox);
    label(QStringLiteral("Model No :"), 7530, 2420, 2160, 240);
    txt_ModelNo = textBox("txt_ModelNo", 7530, 2660, 2160, kBox, 9);
    label(QStringLiteral("Serial No :"), 9810, 2420, 2160, 240);
    txt_SerialNo = textBox("txt_SerialNo", 9810, 2660, 2160, kBox, 9);
    label(QStringLiteral("Decided Amount :"), 210, 3200, 2300, 240);
    txt_Amount = textBox("txt_Amount", 210, 3440, 2300, kBox, 9);
    label(QStringLiteral("Security :"), 2630, 3200, 2300, 240);
    txt_SecurityExpense = textBox("txt_SecurityExpense", 2630, 3440, 2300, kBox, 9);
    label(QStringLiteral("Monthly Rent :"), 5050, 3200, 2360, 240);
    txt_MonthlyRentDiscount = textBox("txt_MonthlyRentDiscount", 5050, 3440, 2360, kBox, 9);
    label(QStringLiteral("Print Style :"), 7530, 3200, 2160, 240);
    place(cbo_PrintStyle, 7530, 3440, 2160, kBox);
    place(chk_AutoPrint, 9810, 3470, 2160, 300);

    // Button bar.
    int x = 210;
    // Buttons are 900 wide on a step of 960, so four of them carry x from 210 to 4050; the extra
    // 120 after the loop starts the commands at 4170.
    for (QPushButton *nav : {cmd_First, cmd_Previous, cmd_Next, cmd_Last}) {
        place(nav, x, 5700, 900, 450);
        x += 960;
    }
    x += 120;
    for (QPushButton *cmd : {cmd_New, cmd_Edit, cmd_Delete, cmd_Search, cmd_Print}) {
        place(cmd, x, 5700, 1050, 450);
        x += 1110;
    }
    // Placed from its right edge: 11970 is where the serial number box ends too (9810 + 2160), so
    // Close starts at 10820, clear of Print, which ends at 9660.
    place(cmd_Close, 11970 - 1150, 5700, 1150, 450);
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    for (QWidget *w :
         {static_cast<QWidget *>(dtp_Date), static_cast<QWidget *>(dtp_DateDel), static_cast<QWidget *>(txt_ReceiptNo),
          static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(txt_AccountNo), static_cast<QWidget *>(dbc_Account),
          static_cast<QWidget *>(txt_Remarks), static_cast<QWidget *>(txt_ItemCode), static_cast<QWidget *>(dbc_Item),
          static_cast<QWidget *>(txt_ModelNo), static_cast<QWidget *>(txt_SerialNo), static_cast<QWidget *>(txt_Amount),
          static_cast<QWidget *>(txt_SecurityExpense), static_cast<QWidget *>(txt_MonthlyRentDiscount)})
        setEntryFace(w);
    for (QLineEdit *box : {txt_ReceiptNo, txt_AccountNo, txt_ItemCode, txt_ModelNo, txt_SerialNo, txt_Amount,
                           txt_SecurityExpense, txt_MonthlyRentDiscount})
        box->setAlignment(Qt::AlignCenter);
    // These boxes are read as whole numbers, codes or amounts; the receipt, model and serial boxes
    // are left out because they hold free text.
    for (QLineEdit *n : {txt_AccountNo, txt_ItemCode, txt_Amount, txt_SecurityExpense, txt_MonthlyRentDiscount})
        widgets::installKeyFilter(n, widgets::KeyFilter::Number);
    // eventFilter() sees the keys of these two boxes only because the filter is installed here. A
    // further box with its own Enter or F1 needs both this and a branch there.
    for (QLineEdit *own : {txt_AccountNo, txt_ItemCode}) {
        own->setProperty("ownsEnter", true);
        own->installEventFilter(this);
    }

    // A box added to the window must be added here too, at its place in the reading order and
    // ahead of the print style and the commands.
    shell::tabChain(this, QList<QWidget *>{dtp_Date, dtp_DateDel, txt_ReceiptNo, txt_VNo, cmd_GO, txt_AccountNo,
                                           dbc_Account, txt_Remarks, txt_ItemCode, dbc_Item, txt_ModelNo, txt_SerialNo,
                                           txt_Amount, txt_SecurityExpense, txt_MonthlyRentDiscount}
                              + shell::commandChain(this, cbo_PrintStyle));

    // The account number and the account list, the code and the item list
    // keep each other in step.
    on(txt_AccountNo, &QLineEdit::textEdited, [this] { accountNumberTyped(); });
    // textEdited, used for the number box, fires only for typing, so accountChosen() can set the
    // number without starting a loop. choiceChanged has no such distinction here and relies on the
    // flag.
    on(dbc_Account, &widgets::DataCombo::choiceChanged, [this] {
        if (!m_filling)
            accountChosen();
    });
    // The flag stays down, so the choiceChanged handler is free to fill the number box for an
    // account found by search.
    on(dbc_Account, &widgets::DataCombo::lookupRequested,
       [this] { dbc_Account->setBoundValue(shell::SearchAccountsByTitle()); });
    // textChanged also fires for text set by code, so a code picked with F1 is looked up like a
    // typed one. The flag stops the lookup when itemChosen() writes the code itself.
    on(txt_ItemCode, &QLineEdit::textChanged, [this] {
        if (!m_filling)
            codeChanged();
    });
    on(dbc_Item, &widgets::DataCombo::choiceChanged, [this] {
        if (!m_filling)
            itemChosen();
    });
    on(dbc_Item, &widgets::DataCombo::lookupRequested, [this] { dbc_Item->setBoundValue(shell::SearchItemsByName()); });
}

// ---- the frame's roles --------------------------------------------------

void frm_SalesInvoiceC::fillLists()
{
    fillPrintStyles();
    fillAccounts();
    fillItems();
}

// State 0 opens the entry boxes, 1 locks them, and 2 empties them without changing whether they
// are enabled. The booking date, bill number and print controls are not in the list, so this
// method leaves them alone.
void frm_SalesInvoiceC::setEntryState(int state)
{
    const QList<QWidget *> entry{dtp_DateDel,   txt_AccountNo,          dbc_Account, txt_Remarks, txt_ItemCode,
                                 dbc_Item,      txt_SerialNo,           txt_ModelNo, txt_Amount,  txt_SecurityExpense,
                                 txt_ReceiptNo, txt_MonthlyRentDiscount};
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : entry)
            w->setEnabled(state == 0);
        break;
    case 2: {
        // With the flag up, emptying the code box and the lists does not set off their handlers,
        // which would query the items or rewrite a neighbouring box halfway through.
        const FlagUp filling(m_filling);
        dtp_DateDel->setValue(core::gWorkDate);
        for (QLineEdit *box : {txt_Remarks, txt_AccountNo, txt_ItemCode, txt_SerialNo, txt_ModelNo, txt_Amount,
                               txt_SecurityExpense, txt_ReceiptNo, txt_MonthlyRentDiscount})
            box->clear();
        dbc_Account->clearChoice();
        dbc_Item->clearChoice();
        // An emptied window proposes nothing. newRecordStarted() has to run after this state, or
        // its proposal would be wiped out.
        m_presetRemarks.clear();
        break;
    }
    }
}

// Fills the window from CurrentRecord. The flag is left down on purpose of the lists: their
// handlers may then bring the account number, product code and stock up to date.
void frm_SalesInvoiceC::showDocument()
{
    // The product is that of the bill's (last) item line on the sale account.
    const db::Recordset lines = db::gConnection.query(
        QStringLiteral("SELECT d.ItemID FROM VoucherDetails d INNER JOIN Items i ON i.ItemID = d.ItemID "
                       "WHERE d.VoucherID = :v AND d.AccountNo = :sale ORDER BY d.VoucherDetailID"),
        {{"v", CurrentID()}, {"sale", core::gSaleAccount}});
    for (int i = 0; i < lines.recordCount(); ++i)
        dbc_Item->setBoundValue(lines.row(i).value(0));
    auto text = [this](const char *column) { return CurrentRecord.text(QLatin1String(column)); };
    auto amount = [this](const char *column) { return shell::storedAmountText(CurrentRecord, QLatin1String(column)); };
    txt_Remarks->setText(text("Remarks"));
    // The customer's account is kept in BankAccountID and the security, further down, in Cash;
    // bookingColumns() writes them under the same names.
    dbc_Account->setBoundValue(CurrentRecord.value(QStringLiteral("BankAccountID")));
    txt_SerialNo->setText(text("SerialNo"));
    txt_ModelNo->setText(text("ModelNo"));
    txt_ReceiptNo->setText(text("ReceiptNo"));
    const QDate delivery = CurrentRecord.date(QStringLiteral("DateDelivery"));
    // A bill without a delivery date shows the clock's today, not the work date that an emptied
    // window gets.
    dtp_DateDel->setValue(delivery.isValid() ? delivery : wallclock::today());
    txt_Amount->setText(amount("Amount"));
    txt_SecurityExpense->setText(amount("Cash"));
    txt_MonthlyRentDiscount->setText(amount("MonthRent"));
}

void frm_SalesInvoiceC::newRecordStarted(qint64 serial)
{
    // Serial 57 gives "SI.No. 57". The copy is kept so that bill() can tell an untouched proposal
    // from remarks the user wrote.
    m_presetRemarks = QStringLiteral("SI.No. ") + QString::number(serial);
    txt_Remarks->setText(m_presetRemarks);
    dtp_Date->setValue(core::gWorkDate);
    focusIfEnabled(dtp_Date);
}

void frm_SalesInvoiceC::editStarted()
{
    // An edited bill keeps its own remarks: with no preset, remarksAsPreset comes out false.
    m_presetRemarks.clear();
    focusIfEnabled(dtp_Date);
}

BookingBill frm_SalesInvoiceC::bill() const
{
    BookingBill b;
    b.date = dtp_Date->value();
    b.deliveryDate = dtp_DateDel->value();
    b.number = leadingNumber(txt_VNo->text());
    b.receiptNo = txt_ReceiptNo->text();
    b.remarks = txt_Remarks->text();
    // True only while New's proposal stands character for character. postBooking() then has the
    // remarks made again from the stored number; one added letter is enough to keep the user's
    // text instead.
    b.remarksAsPreset = EditMode == shell::RecordMode::New && !m_presetRemarks.isEmpty()
                        && b.remarks == m_presetRemarks;
    b.serialNo = txt_SerialNo->text();
    b.modelNo = txt_ModelNo->text();
    // The account and item keys are 0 when nothing is chosen, which checkBooking() refuses.
    b.account = chosenAccount();
    b.accountTitle = dbc_Account->currentText();
    b.itemId = chosenItem();
    b.itemTitle = dbc_Item->currentText();
    b.amount = leadingNumber(txt_Amount->text());
    b.security = leadingNumber(txt_SecurityExpense->text());
    b.monthRent = leadingNumber(txt_MonthlyRentDiscount->text());
    return b;
}

bool frm_SalesInvoiceC::validate()
{
    const std::optional<Refusal> refused = checkBooking(bill());
    // The number check sends the focus to the code box even when it is locked.
    if (refused && refused->focus == QLatin1String("txt_ItemCode")) {
        // passes() comes first and setFocus() after it, so the focus ends in the code box wherever
        // passes() may have sent it.
        passes(refused);
        txt_ItemCode->setFocus();
        return false;
    }
    return passes(refused);
}

// The set depends on the bill: the cash account is asked for only when a security is entered.
std::vector<const qint64 *> frm_SalesInvoiceC::postingAccounts() const { return bookingPostingSettings(bill()); }

qint64 frm_SalesInvoiceC::saveNewRecord() { return postBooking(bill()).voucherId; }

void frm_SalesInvoiceC::updateRecord(qint64 voucherId)
{
    // The stored VoucherNo is passed, not the number box, so the rewritten lines go on quoting the
    // number the bill was saved under.
    repostBooking(voucherId, CurrentRecord.text(QStringLiteral("VoucherNo")), bill());
}

void frm_SalesInvoiceC::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

bool frm_SalesInvoiceC::cancelStep()
{
    // Esc in a box goes to the receipt number; the Cancel button itself asks.
    if (shell::controlOf(focusWidget(), this) != cmd_Close) {
        focusIfEnabled(txt_ReceiptNo);
        return true;
    }
    return false;
}

bool frm_SalesInvoiceC::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter and F1 share one path: F1 offers the search list first, then both move the focus
        // on. Returning true ends the event here, so neither the box nor the base filter acts on
        // the same key again.
        if ((o == txt_AccountNo || o == txt_ItemCode) && (enter || key == Qt::Key_F1)) {
            guard([&] {
                if (o == txt_AccountNo)
                    accountNumberKey(key == Qt::Key_F1);
                else
                    itemCodeKey(key == Qt::Key_F1);
            });
            return true;
        }
    }
    return SalesDocumentForm::eventFilter(o, e);
}

// ---- keeping the boxes and the lists in step -----------------------------

void frm_SalesInvoiceC::accountNumberTyped()
{
    const FlagUp filling(m_filling);
    // Text that is not a whole number above zero clears the choice, so an emptied box does not
    // leave the former customer selected.
    const std::optional<qint64> no = money::wholeNumber(txt_AccountNo->text());
    if (no && *no > 0)
        dbc_Account->setBoundValue(*no);
    else
        dbc_Account->clearChoice();
}

void frm_SalesInvoiceC::accountChosen()
{
    const FlagUp filling(m_filling);
    txt_AccountNo->setText(dbc_Account->hasChoice() ? QString::number(chosenAccount()) : QString());
}

void frm_SalesInvoiceC::codeChanged()
{
    // Runs on each change of the text: typing 123 looks up 1, 12 and 123 in turn. The flag keeps
    // the list's handler from writing a code back over what is being typed.
    const FlagUp filling(m_filling);
    const QString code = txt_ItemCode->text().trimmed();
    const std::optional<ItemRow> item = code.isEmpty() ? std::nullopt : itemByCode(code);
    // An item that exists but is not in the list counts as unknown too: setBoundValue() returns
    // false, and both the choice and the stock are cleared.
    if (!item || !dbc_Item->setBoundValue(item->itemId)) {
        dbc_Item->clearChoice();
        lbl_Stock->clear();
        return;
    }
    showStock(item->itemId);
}

void frm_SalesInvoiceC::itemChosen()
{
    const FlagUp filling(m_filling);
    const qint64 id = chosenItem();
    // Losing the choice empties the stock and the code together, so neither goes on describing the
    // former item.
    if (id <= 0) {
        lbl_Stock->clear();
        txt_ItemCode->clear();
        return;
    }
    showStock(id);
    const std::optional<ItemRow> item = itemById(id);
    txt_ItemCode->setText(item ? item->code : QString());
}

void frm_SalesInvoiceC::accountNumberKey(bool f1)
{
    if (f1) {
        const QVariant picked = shell::SearchAccountsByNumber();
        if (picked.isValid()) {
            txt_AccountNo->setText(picked.toString());
            // setText() does not raise textEdited, so the lookup is called by hand. itemCodeKey()
            // needs no such call because its box listens to textChanged.
            accountNumberTyped();
        }
    }
    // A matched number skips the list and goes on to the remarks; an unmatched one stops at the
    // list, where the account can be picked.
    QWidget *next = dbc_Account->hasChoice() ? static_cast<QWidget *>(txt_Remarks) : dbc_Account;
    focusIfEnabled(next);
}

void frm_SalesInvoiceC::itemCodeKey(bool f1)
{
    if (f1) {
        const QVariant picked = shell::SearchItemsByCode(1);
        if (picked.isValid())
            txt_ItemCode->setText(picked.toString()); // the change looks the item up
    }
    QWidget *next = dbc_Item->hasChoice() ? static_cast<QWidget *>(txt_ModelNo) : dbc_Item;
    focusIfEnabled(next);
}

} // namespace sales
