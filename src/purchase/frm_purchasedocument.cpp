/*
 * Runs one entry form for the purchase invoice, the purchase return and the stock issue, with
 * m_kind choosing the differences. The entry line goes through AddEntry into m_lines, the list
 * that counts; the grid and the totals are rebuilt from it after each change. document() gathers
 * boxes and lines into one value, which checking, posting and reposting all use. While code fills
 * the boxes m_filling is raised, so that itemChosen does not take the change for the user's
 * choice. The stock issue ignores that flag and uses m_codeTyping instead.
 */
#include "purchase/frm_purchasedocument.h"

#include "core/appconfig.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/figurebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/flagup.h"
#include "shell/formhelpers.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"
#include "shell/tradedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace purchase {

namespace {

using shell::leadingNumber;

using shell::FlagUp;

// Where things stand, in twips: the header strip, the lines band on the
// left (the entry line, and the grid below it while entering or over it
// while browsing), the totals column on the right, the button strip.
constexpr int kLeft = 120, kHeaderLabel = 600, kHeaderBox = 840, kBoxHeight = 330;
// From a band top of 1260 the entry boxes start at 1560 and end at 1890. The grid starts at 1980
// while entering and at 1320 while browsing, where it covers the entry line.
constexpr int kBandTop = 1260, kEntryLabel = kBandTop + 60, kEntryBox = kBandTop + 300;
constexpr int kGridBrowseTop = kBandTop + 60, kGridEntryTop = kBandTop + 720, kGridBottom = 7800;
constexpr int kGridWidth = 9180;
// The column ends at 12585, which leaves the same 120 on the right of the 12705 wide window as
// kLeft does on the left. A step of 880 holds a label of 240, a box of 580 and a gap of 60.
constexpr int kTotalsLeft = 9480, kTotalsWidth = 3105, kTotalsStep = 880;
constexpr int kButtonsTop = 7950, kButtonHeight = 420;

// What differs in looks between the kinds. Both sets of widths add up to 8760 twips, 420 less than
// kGridWidth, which leaves room for the frame and a scroll bar; a change to one column should keep
// that sum.
struct KindLook {
    QColor entry, entryText;
    int widths[5]; // Code, Item Title, Qty, Rate, Amount
};

const KindLook &lookOf(PurchaseKind kind)
{
    // The rate and amount columns hold 999,999,999 and 99,999,999,900 whole.
    static const KindLook purchase{QColor(0xFF, 0xFF, 0xC0), QColor(Qt::black), {840, 4230, 885, 1170, 1635}};
    static const KindLook issue{QColor(0xC0, 0xFF, 0xC0), QColor(0x00, 0x80, 0x80), {810, 4275, 840, 1170, 1665}};
    // The return has no look of its own and shares the invoice's. Both looks are static, so the
    // reference stays valid after the call.
    return kind == PurchaseKind::StockIssue ? issue : purchase;
}

// Takes the kind as an argument because it runs for the base class's constructor, before m_kind is
// set.
shell::DocumentForm::Options purchaseOptions(PurchaseKind kind)
{
    const PurchaseKindTexts &k = purchaseKindTexts(kind);
    shell::DocumentForm::Options o = shell::billOptions(QLatin1String(k.rightsKey), QLatin1String(k.prefix));
    // The return reads the invoice's rights, and its own as well.
    if (QLatin1String(k.menuKey) != QLatin1String(k.rightsKey))
        o.alsoRightsKeys = {QLatin1String(k.menuKey)};
    o.goNumber = shell::DocumentForm::GoNumber::AsTyped;
    return o;
}

QString plain(Money m) { return m.toPlainString(); }

// Entry boxes in the kind's colours; a locked box stays readable.
void setFace(QWidget *w, const QColor &background, const QColor &text)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    w->setFont(f);
    QPalette p = w->palette();
    // All three groups get the same colours, so the box looks the same when its window is not the
    // active one.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, background);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::ButtonText, text);
    }
    // Has to follow the loop, which has just given the disabled group the full text colour.
    p.setColor(QPalette::Disabled, QPalette::Text, text.lighter(140));
    // lighter() scales the brightness and so leaves black as it is; a dark grey is set instead to
    // tell a locked box from an open one.
    if (text == QColor(Qt::black))
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    w->setPalette(p);
}

// A totals box: large white figures on its own colour, no border.
void setTotalsFace(QLineEdit *box, const QColor &background)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Set in pixels so the figures keep their size at any screen resolution: the box is 580 twips,
    // or 39 pixels, high.
    f.setPixelSize(24);
    f.setBold(true);
    box->setFont(f);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    QPalette p = box->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, background);
        p.setColor(g, QPalette::Text, Qt::white);
        // A darker shade of the box's own colour marks selected figures, which stay white.
        p.setColor(g, QPalette::Highlight, background.darker(160));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    box->setPalette(p);
}

} // namespace

// The date, number, navigation and command widgets come from the base form and are only placed
// here; the account, the entry line, the grid and the totals are made here. Signals are connected
// last, when the widgets their handlers use exist.
PurchaseDocumentForm::PurchaseDocumentForm(PurchaseKind kind, QWidget *parent)
    : DocumentForm(purchaseOptions(kind), parent), m_kind(kind)
{
    const PurchaseKindTexts &k = purchaseKindTexts(kind);
    const KindLook &look = lookOf(kind);
    const bool issue = kind == PurchaseKind::StockIssue;
    setObjectName(QLatin1String(k.windowName));
    setWindowTitle(u' ' + QLatin1String(k.caption));
    setBorder(Border::Fixed);
    setPicture(QStringLiteral("reportGraphics"));
    setFixedSize(widgets::twips(12705), widgets::twips(8835));

    auto label = [this](const QString &text, int x, int y, int w, int h,
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return widgets::label(this, QString(), text, a, {x, y, w, h});
    };
    auto textBox = [this](const char *name, int x, int y, int w, int h, int maxLength) {
        QLineEdit *b = widgets::box(this, QLatin1String(name), {x, y, w, h});
        // A maxLength of 0 sets no limit, which the totals boxes need for figures put in by code.
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        return b;
    };

    // Heading and header strip.
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QLatin1String(k.caption),
                                   {1.6, QColor(0x1b, 0x3d, 0x6d)}, {kLeft, 60, 7000, 480});
    label(QStringLiteral("Date :"), kLeft, kHeaderLabel, 1700, 240);
    widgets::place(dtp_Date, {kLeft, kHeaderBox, 1700, kBoxHeight});
    // The buddy makes the underlined letter work: Alt+O goes to the number box.
    label(QStringLiteral("V.N&o :"), 1920, kHeaderLabel, 1300, 240)->setBuddy(txt_VNo);
    widgets::place(txt_VNo, {1920, kHeaderBox, 1000, kBoxHeight});
    txt_VNo->setMaxLength(9);
    widgets::place(cmd_GO, {2940, kHeaderBox, 480, kBoxHeight});
    label(QStringLiteral("On Account Of"), 3540, kHeaderLabel, 4200, 240);
    dbc_Account = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Account"),
                                                   {3540, kHeaderBox, 4200, kBoxHeight});
    label(QStringLiteral("Remarks"), 7860, kHeaderLabel, 4725, 240);
    txt_Remarks = textBox("txt_Remarks", 7860, kHeaderBox, 4725, kBoxHeight, issue ? 20 : 100);

    // Entry line. The rate and amount boxes hold a rate of 999,999,999 and
    // an amount of 99,999,999,900 whole.
    label(QStringLiteral("Code"), kLeft, kEntryLabel, 840, 240, Qt::AlignCenter);
    txt_ItemCode = textBox("txt_ItemCode", kLeft, kEntryBox, 840, kBoxHeight, 6);
    txt_ItemCode->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_ItemCode, widgets::KeyFilter::Number);
    // This box and txt_Rate carry the mark because eventFilter gives Enter a meaning of its own in
    // them.
    txt_ItemCode->setProperty("ownsEnter", true);
    dbc_Item = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Item"), {1020, kEntryBox, 3185, kBoxHeight});
    label(QStringLiteral("Product &Title"), 1020, kEntryLabel, 3185, 240)->setBuddy(dbc_Item);
    label(QStringLiteral("QTY"), 4265, kEntryLabel, 900, 240, Qt::AlignCenter);
    txt_Qty = textBox("txt_Qty", 4265, kEntryBox, 900, kBoxHeight, 9);
    txt_Qty->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_Qty, widgets::KeyFilter::Quantity);
    label(QStringLiteral("@ Rate"), 5225, kEntryLabel, 1230, 240, Qt::AlignCenter);
    txt_Rate = textBox("txt_Rate", 5225, kEntryBox, 1230, kBoxHeight, 9);
    txt_Rate->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_Rate, widgets::KeyFilter::Number);
    txt_Rate->setProperty("ownsEnter", true);
    label(QStringLiteral("Amount"), 6515, kEntryLabel, 1485, 240, Qt::AlignCenter);
    txt_Amount = widgets::box<widgets::FigureBox>(this, QStringLiteral("txt_Amount"),
                                                  {6515, kEntryBox, 1485, kBoxHeight});
    txt_Amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount is always worked out from quantity and rate, so the box is never opened for
    // typing; setEntryState keeps it locked too.
    txt_Amount->setEnabled(false);
    cmd_AddEntry = widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "),
                                   {8060, kEntryBox, 600, kBoxHeight});
    cmd_ClearEntry = widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "),
                                     {8700, kEntryBox, 600, kBoxHeight});

    // Lines.
    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    // Each column is a heading, a width in twips and an alignment code. The ItemID column has
    // width 0 and so is hidden. The order has to match the cells that showLines joins.
    shell::SetupGridColumns(Grid,
                            {QStringLiteral("ItemID"), 0, 1, QStringLiteral("Code"), look.widths[0], 4,
                             QStringLiteral("Item Title"), look.widths[1], 1, QStringLiteral("Qty"), look.widths[2], 4,
                             QStringLiteral("Rate"), look.widths[3], 4, QStringLiteral("Amount"), look.widths[4], 7});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.5));
    Grid->setWordWrap(true);

    // Totals column.
    // A worked-out figure takes any length; typing stops at nine characters.
    struct TotalsBox {
        // Each row sets just one of the two pointers. It points to the form's member, so the loop
        // below can both choose the sort of box and store the new widget in that member.
        widgets::FigureBox **figure;
        QLineEdit **typed;
        const char *name;
        QString label;
        QColor colour;
    };
    const TotalsBox totals[] = {
        {&txt_NetQty, nullptr, "txt_NetQty", QStringLiteral("Total Items :"), QColor(0x2f, 0x4f, 0x7f)},
        {&txt_TotalAmount, nullptr, "txt_TotalAmount", QStringLiteral("Total Amount :"), QColor(0x00, 0x6d, 0x77)},
        {nullptr, &txt_Expense, "txt_Expense", QStringLiteral("Expense :"), QColor(0x8b, 0x45, 0x13)},
        {&txt_GrossAmount, nullptr, "txt_GrossAmount", QStringLiteral("Gross Amount :"), QColor(0x1f, 0x3f, 0x8f)},
        {nullptr, &txt_Discount, "txt_Discount", QStringLiteral("D&iscount :"), QColor(0xa0, 0x20, 0x20)},
        {&txt_NetAmount, nullptr, "txt_NetAmount", QStringLiteral("Net Amount :"), QColor(0x1e, 0x6e, 0x2e)},
        {nullptr, &txt_CashPaid, "txt_CashPaid", issue ? QString() : QLatin1String(k.cashLabel),
         QColor(0x6a, 0x2d, 0x8a)},
    };
    int y = kBandTop;
    for (const TotalsBox &t : totals) {
        QLabel *l = label(t.label, kTotalsLeft, y, kTotalsWidth, 240);
        QLineEdit *b = nullptr;
        if (t.typed) {
            // The cash box may be given the net (cash above it), shown whole.
            b = *t.typed = textBox(t.name, kTotalsLeft, y + 240, kTotalsWidth, 580, 0);
            b->setText(QStringLiteral("0"));
            widgets::installKeyFilter(b, widgets::KeyFilter::Number, 9);
        } else {
            auto *figure = *t.figure = widgets::box<widgets::FigureBox>(this, QLatin1String(t.name),
                                                                        {kTotalsLeft, y + 240, kTotalsWidth, 580});
            figure->setValue(Money());
            // Tab passes over the worked-out figures, though they stand in the tab chain; a click
            // still reaches them, for instance to copy one.
            figure->setFocusPolicy(Qt::ClickFocus);
            b = figure;
        }
        setTotalsFace(b, t.colour);
        // The address of the member tells which row this is, so the rows can be reordered without
        // touching these tests.
        if (t.typed == &txt_Discount)
            l->setBuddy(b);
        if (t.typed == &txt_CashPaid)
            lbl_CashPaid = l;
        y += kTotalsStep;
    }
    lbl_CashPaid->setObjectName(QStringLiteral("lbl_CashPaid"));
    // The stock issue has no cash, but its box is still made: the tab chain, setEntryState and
    // cashTyped use the pointer whatever the kind. It is locked and hidden instead.
    if (issue) {
        txt_CashPaid->setReadOnly(true);
        txt_CashPaid->setEnabled(false);
        txt_CashPaid->setFocusPolicy(Qt::NoFocus);
        txt_CashPaid->hide();
        lbl_CashPaid->setEnabled(false);
        lbl_CashPaid->hide();
    }
    // After seven steps of 880 y stands at 7420, so the check box runs from 7480 to 7780, just
    // above the buttons at 7950.
    widgets::place(chk_AutoPrint, {kTotalsLeft, y + 60, kTotalsWidth, 300});

    // Button strip and status bar.
    int x = kLeft;
    // Four buttons 580 apart bring x from 120 to 2440. With the gap the commands start at 2560,
    // the style list at 8610 and the Close button at 10330.
    for (QPushButton *b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last}) {
        widgets::place(b, {x, kButtonsTop, 540, kButtonHeight});
        x += 580;
    }
    x += 120;
    for (QPushButton *b : {cmd_New, cmd_Edit, cmd_Delete, cmd_Search, cmd_Print}) {
        widgets::place(b, {x, kButtonsTop, 1150, kButtonHeight});
        x += 1210;
    }
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"), {x, kButtonsTop + 30, 1600, 360});
    x += 1720;
    widgets::place(cmd_Close, {x, kButtonsTop, 1150, kButtonHeight});
    // Measured from the window's size, so setFixedSize has to come first: 589 pixels high less 22
    // puts the bar at 567.
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    for (QWidget *w :
         {static_cast<QWidget *>(dtp_Date), static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(dbc_Account),
          static_cast<QWidget *>(txt_Remarks), static_cast<QWidget *>(txt_ItemCode), static_cast<QWidget *>(dbc_Item),
          static_cast<QWidget *>(txt_Qty), static_cast<QWidget *>(txt_Rate), static_cast<QWidget *>(txt_Amount)})
        setFace(w, look.entry, look.entryText);
    for (QLineEdit *figure : {txt_Rate, static_cast<QLineEdit *>(txt_Amount)})
        widgets::showFigureWhole(figure);

    // The order of this list is the order in which Tab moves through the form.
    shell::tabChain(this, QList<QWidget *>{dtp_Date,     txt_VNo,         cmd_GO,       dbc_Account,   txt_Remarks,
                                           txt_ItemCode, dbc_Item,        txt_Qty,      txt_Rate,      txt_Amount,
                                           cmd_AddEntry, cmd_ClearEntry,  Grid,         txt_NetQty,    txt_TotalAmount,
                                           txt_Expense,  txt_GrossAmount, txt_Discount, txt_NetAmount, txt_CashPaid}
                              + shell::commandChain(this, cbo_PrintStyle));
    // The order in both groups matters: TakeBackLine passes code, item, quantity, rate and amount
    // to m_entry.show, and RecalculatePurchaseTotals passes its four figures to m_totals.show in
    // the order given here.
    m_entry = {txt_ItemCode, dbc_Item, txt_Qty, txt_Rate, txt_Amount};
    m_totals = {txt_NetQty, txt_TotalAmount, txt_GrossAmount, txt_NetAmount};

    txt_VNo->setEnabled(false);
    txt_Rate->setEnabled(false);
    if (issue)
        dbc_Account->setEnabled(false);

    // textEdited comes from the user's typing only, not from setText, so the handlers can fill
    // other boxes without setting each other off. The item list's choiceChanged has no such limit,
    // hence the flags.
    on(txt_ItemCode, &QLineEdit::textEdited, [this] { itemCodeTyped(); });
    on(dbc_Item, &widgets::DataCombo::choiceChanged, [this] { itemChosen(); });
    // The search's answer goes straight into the list as its bound value, so a found item takes
    // the same path as one picked by hand.
    on(dbc_Item, &widgets::DataCombo::lookupRequested, [this] {
        dbc_Item->setBoundValue(m_kind == PurchaseKind::StockIssue ? shell::SearchItemsByName(1)
                                                                   : shell::SearchItemsByName());
    });
    on(dbc_Account, &widgets::DataCombo::lookupRequested,
       [this] { dbc_Account->setBoundValue(shell::SearchAccountsByTitle()); });
    // Quantity and rate work out the amount only while a document is being entered.
    on(txt_Qty, &QLineEdit::textEdited, [this] {
        if (entering())
            ComputeLineAmount();
    });
    on(txt_Rate, &QLineEdit::textEdited, [this] {
        if (entering())
            ComputeLineAmount();
    });
    on(txt_Expense, &QLineEdit::textEdited, [this] { expenseTyped(); });
    on(txt_Discount, &QLineEdit::textEdited, [this] { discountTyped(); });
    on(txt_CashPaid, &QLineEdit::textEdited, [this] { cashTyped(); });
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    on(Grid, &QTableWidget::cellDoubleClicked, [this] { TakeBackLine(Grid->Row()); });
    // The grid was made without a place, so this call gives it its first position and size.
    layoutGrid();
}

frm_PurchaseInvoice::frm_PurchaseInvoice(QWidget *parent) : PurchaseDocumentForm(PurchaseKind::Invoice, parent) {}

frm_PurchaseReturn::frm_PurchaseReturn(QWidget *parent) : PurchaseDocumentForm(PurchaseKind::Return, parent) {}

frm_StockIssue::frm_StockIssue(QWidget *parent) : PurchaseDocumentForm(PurchaseKind::StockIssue, parent) {}

// ---- the frame's roles --------------------------------------------------

void PurchaseDocumentForm::fillLists()
{
    const bool issue = m_kind == PurchaseKind::StockIssue;
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems({QStringLiteral("English Bill"), QStringLiteral("Urdu Bill")});
    // The stock issue starts on the English bill; the other kinds follow the configured style.
    cbo_PrintStyle->setCurrentIndex(issue ? 0 : printStyleIndex(core::gDefaultPurchasePrintStyle));

    // Filling the item list must not count as choosing an item, or itemChosen would write into the
    // code and rate boxes.
    const FlagUp filling(m_filling);
    shell::fillDetailAccounts(dbc_Account);
    dbc_Account->setBoundValue(issue ? core::gCGSAccount : core::gCashAccount);
    shell::fillGroupItems(dbc_Item);
}

// The dash belongs to the value searched for: the prefix is compared whole, so one kind's
// documents cannot turn up among those of another whose prefix only begins alike.
shell::DocumentForm::NavigationSql PurchaseDocumentForm::buildNavigationSql()
{
    // Every session's documents of the kind, in the order they were entered.
    return {QStringLiteral("SELECT * FROM Voucher WHERE VoucherPrefix = :prefix"),
            {{"prefix", QLatin1String(purchaseKindTexts(m_kind).prefix) + u'-'}}};
}

// State 0 opens the entry boxes and 1 locks them. State 2 empties the form but leaves open and
// locked as they are; other values do nothing.
void PurchaseDocumentForm::setEntryState(int state)
{
    const bool issue = m_kind == PurchaseKind::StockIssue;
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w :
             {static_cast<QWidget *>(txt_Remarks), static_cast<QWidget *>(txt_ItemCode),
              static_cast<QWidget *>(dbc_Item), static_cast<QWidget *>(txt_Qty), static_cast<QWidget *>(txt_Rate),
              static_cast<QWidget *>(cmd_AddEntry), static_cast<QWidget *>(cmd_ClearEntry),
              static_cast<QWidget *>(txt_Expense), static_cast<QWidget *>(txt_Discount)})
            w->setEnabled(state == 0);
        // The stock issue's account and cash box stay locked even while entering.
        dbc_Account->setEnabled(state == 0 && !issue);
        txt_CashPaid->setEnabled(state == 0 && !issue);
        txt_Amount->setEnabled(false);
        break;
    case 2: {
        const FlagUp filling(m_filling);
        // The stock issue keeps the account that fillLists or showDocument gave it, since its user
        // cannot choose one.
        if (!issue)
            dbc_Account->clearChoice();
        txt_Remarks->clear();
        m_entry.clear();
        m_totals.clear();
        for (QLineEdit *t : {txt_Expense, txt_Discount, txt_CashPaid})
            t->clear();
        // The list is emptied first because showLines redraws the grid from it.
        m_lines.clear();
        showLines();
        m_proposedSerial = 0;
        break;
    }
    default: break;
    }
}

void PurchaseDocumentForm::showDocument()
{
    const bool issue = m_kind == PurchaseKind::StockIssue;
    m_lines = loadPurchaseLines(CurrentID());
    showLines();
    // This sets the total from the lines, but its gross and net still use whatever expense and
    // discount the boxes held before.
    if (!m_lines.isEmpty())
        RecalculatePurchaseTotals();

    const FlagUp filling(m_filling);
    const QVariant party = CurrentRecord.value(QStringLiteral("BankAccountID"));
    // A stock issue stored without an account shows the configured one instead of an empty box.
    if (issue && party.isNull())
        dbc_Account->setBoundValue(core::gCGSAccount);
    else
        dbc_Account->setBoundValue(party);
    txt_Remarks->setText(CurrentRecord.text(QStringLiteral("Remarks")));
    txt_Expense->setText(shell::storedAmountText(CurrentRecord, QStringLiteral("Expense")));
    txt_Discount->setText(shell::storedAmountText(CurrentRecord, QStringLiteral("Discount")));
    // Worked out once more, now from the document's own expense and discount. The gross needs the
    // total and the net needs the gross, so the order is fixed.
    const Money gross = grossAmount(txt_TotalAmount->value(), leadingNumber(txt_Expense->text()));
    txt_GrossAmount->setValue(gross);
    txt_NetAmount->setValue(netAmount(gross, leadingNumber(txt_Discount->text())));
    if (!issue)
        txt_CashPaid->setText(shell::storedAmountText(CurrentRecord, QStringLiteral("Security")));
}

void PurchaseDocumentForm::newRecordStarted(qint64 serial)
{
    // Kept for document(), which passes it on when the new record is saved. The remarks start with
    // the same number: serial 12 gives the kind's remarks prefix followed by 12.
    m_proposedSerial = serial;
    txt_Remarks->setText(QLatin1String(purchaseKindTexts(m_kind).remarksPrefix) + QString::number(serial));
    // The stock issue's account is locked, so typing begins at the item code there and at the
    // account in the other kinds.
    QWidget *first = m_kind == PurchaseKind::StockIssue ? static_cast<QWidget *>(txt_ItemCode) : dbc_Account;
    if (first->isEnabled())
        first->setFocus();
}

void PurchaseDocumentForm::editStarted()
{
    // An entry line left over from before is dropped, so that editing starts with the stored lines
    // alone.
    ClearEntryLine();
    if (txt_ItemCode->isEnabled())
        txt_ItemCode->setFocus();
}

void PurchaseDocumentForm::layoutGrid()
{
    const int top = entering() ? kGridEntryTop : kGridBrowseTop;
    // The bottom edge stays at 7800 in both modes: the grid is 5820 high while entering and 6480
    // while browsing. Raising it puts it in front of the entry boxes it then covers.
    widgets::place(Grid, {kLeft, top, kGridWidth, kGridBottom - top});
    Grid->raise();
    Grid->scrollToBottom();
}

PurchaseDocument PurchaseDocumentForm::document() const
{
    PurchaseDocument d;
    d.kind = m_kind;
    d.date = dtp_Date->value();
    d.number = leadingNumber(txt_VNo->text());
    // No choice becomes party 0, so checkPurchase can tell that the account is missing.
    d.party = dbc_Account->hasChoice() ? dbc_Account->boundValue().toLongLong() : 0;
    d.remarks = txt_Remarks->text();
    d.expense = leadingNumber(txt_Expense->text());
    d.discount = leadingNumber(txt_Discount->text());
    // For a stock issue the cash keeps the value a fresh PurchaseDocument has; the hidden box is
    // not read.
    if (m_kind != PurchaseKind::StockIssue)
        d.cash = leadingNumber(txt_CashPaid->text());
    d.lines = m_lines;
    // Only a new record carries the proposed serial. An edited one sends 0, even if a number is
    // left from an earlier new record.
    d.proposedSerial = EditMode == shell::RecordMode::New ? m_proposedSerial : 0;
    return d;
}

// The document is gathered afresh here and in the calls below, so each works on the boxes and
// lines as they stand at that moment.
bool PurchaseDocumentForm::validate() { return passes(checkPurchase(document())); }

std::vector<const qint64 *> PurchaseDocumentForm::postingAccounts() const { return postingSettings(document()); }

qint64 PurchaseDocumentForm::saveNewRecord() { return postPurchase(document()).voucherId; }

void PurchaseDocumentForm::updateRecord(qint64 voucherId) { repostPurchase(voucherId, document()); }

void PurchaseDocumentForm::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

void PurchaseDocumentForm::printDocument()
{
    // Depends on the order in fillLists: entry 0 is the English bill and entry 1 the Urdu one. The
    // choice decides both the report and the rows made for it.
    const bool urdu = cbo_PrintStyle->currentIndex() == 1;
    shell::printBill(this, urdu ? &_Cls_Tavo::rpt_SlipB : &_Cls_Tavo::rpt_SlipA,
                     purchaseBillRows(CurrentID(), urdu, core::gPurchaseAccount),
                     QLatin1String(purchaseKindTexts(m_kind).reportTitle));
}

bool PurchaseDocumentForm::cancelStep()
{
    // Esc first empties a half-typed entry line, then goes to the expense
    // box; only the Close button itself asks to cancel.
    return m_entry.escape(this, txt_Expense, [this] { ClearEntryLine(); });
}

bool PurchaseDocumentForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Enter counts only without Shift, Ctrl or Alt. The keypad flag is masked out, since the
        // Enter key on the number pad always brings it.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                           && !(k->modifiers() & ~Qt::KeypadModifier);
        if (o == txt_ItemCode && (enter || k->key() == Qt::Key_F1)) {
            // Returning true ends the key here, so neither the box nor the base form acts on it a
            // second time.
            guard([&] { itemCodeKey(k->key() == Qt::Key_F1); });
            return true;
        }
        if (o == txt_Rate && enter) {
            // Enter moves on, then adds the line (which comes back to the code).
            shell::MoveFocusToNextControl(this, txt_Rate, 0);
            guard([this] { AddEntry(); });
            return true;
        }
    }
    return DocumentForm::eventFilter(o, e);
}

// ---- the entry line -----------------------------------------------------

void PurchaseDocumentForm::ComputeLineAmount()
{
    // Only for show: AddEntry works the amount out again from quantity and rate and does not read
    // this box.
    txt_Amount->setValue(lineAmount(leadingNumber(txt_Qty->text()), leadingNumber(txt_Rate->text())));
}

void PurchaseDocumentForm::itemCodeTyped()
{
    const QString code = txt_ItemCode->text().trimmed();
    // Here only the list is set, and itemChosen does the rest. m_codeTyping tells it to leave the
    // code box alone, as the user is still typing in it.
    if (m_kind == PurchaseKind::StockIssue) {
        // The list's change brings the code, the rate and the amount.
        const FlagUp typing(m_codeTyping);
        if (code.isEmpty())
            dbc_Item->clearChoice();
        else
            dbc_Item->setBoundValue(qint64(ledger::GetItemIdByCode(code, QStringLiteral("1"))));
        return;
    }
    // Without the flag, clearing the choice for a code not yet complete could reach itemChosen,
    // which empties the code box under the user's hands.
    const FlagUp filling(m_filling);
    // An empty or unknown code, or an item that itemOfGroup does not find, ends up as no item: the
    // list and the rate are cleared.
    const qint64 id = code.isEmpty() ? 0 : ledger::GetItemIdByCode(code, QStringLiteral("1"));
    const std::optional<ItemPick> item = id > 0 ? itemOfGroup(id) : std::nullopt;
    if (item) {
        dbc_Item->setBoundValue(item->itemId);
        txt_Rate->setText(plain(item->purchaseRate));
    } else {
        dbc_Item->clearChoice();
        txt_Rate->clear();
    }
    ComputeLineAmount();
}

void PurchaseDocumentForm::itemChosen()
{
    if (m_kind == PurchaseKind::StockIssue) {
        // Whoever changes the list: the code and the newest purchase rate follow.
        if (!dbc_Item->hasChoice()) {
            // While the code is being typed it may match nothing yet, so it is kept; a choice
            // cleared in the list itself takes the code with it.
            if (!m_codeTyping)
                txt_ItemCode->clear();
            txt_Rate->setText(QStringLiteral("0"));
            return;
        }
        const qint64 id = dbc_Item->boundValue().toLongLong();
        if (!m_codeTyping)
            txt_ItemCode->setText(ledger::GetItemCodeById(qint32(id)));
        txt_Rate->setText(plain(newestPurchaseRate(id)));
        ComputeLineAmount();
        return;
    }
    // The invoice and the return react only to the user's own choice; when code sets the list,
    // that code fills the other boxes too.
    if (m_filling)
        return;
    const std::optional<ItemPick> item = dbc_Item->hasChoice() ? itemOfGroup(dbc_Item->boundValue().toLongLong())
                                                               : std::nullopt;
    // A chosen item that itemOfGroup does not find is treated like no choice, so no code or rate
    // of an earlier item stays behind.
    if (item) {
        txt_ItemCode->setText(item->code);
        txt_Rate->setText(plain(item->purchaseRate));
    } else {
        txt_ItemCode->clear();
        txt_Rate->clear();
    }
    ComputeLineAmount();
}

void PurchaseDocumentForm::itemCodeKey(bool f1)
{
    if (f1) {
        txt_ItemCode->setText(shell::SearchItemsByCode(1).toString());
        // Called by hand because setText sends no textEdited, so the found code would otherwise
        // bring no item.
        itemCodeTyped();
    }
    // With an item found the quantity is next; without one the item list gets the focus, so the
    // user can look it up by name.
    QWidget *next = dbc_Item->hasChoice() ? static_cast<QWidget *>(txt_Qty) : dbc_Item;
    if (next->isEnabled())
        next->setFocus();
}

void PurchaseDocumentForm::expenseTyped()
{
    if (!entering())
        return;
    // The expense changes the gross, and the net is built on the gross, so both are worked out, in
    // that order.
    const Money gross = grossAmount(txt_TotalAmount->value(), leadingNumber(txt_Expense->text()));
    txt_GrossAmount->setValue(gross);
    txt_NetAmount->setValue(netAmount(gross, leadingNumber(txt_Discount->text())));
}

void PurchaseDocumentForm::discountTyped()
{
    if (!entering())
        return;
    // The discount comes after the gross, which is taken from its box as it stands.
    txt_NetAmount->setValue(netAmount(txt_GrossAmount->value(), leadingNumber(txt_Discount->text())));
}

void PurchaseDocumentForm::cashTyped()
{
    const Money net = txt_NetAmount->value();
    // Cash may not exceed the net: typing 600 against a net of 500 leaves 500. Putting the figure
    // back sends no textEdited, so this does not call itself again.
    if (leadingNumber(txt_CashPaid->text()) > net) {
        txt_CashPaid->setText(plain(net));
        txt_CashPaid->setCursorPosition(int(txt_CashPaid->text().size()));
    }
}

void PurchaseDocumentForm::AddEntry()
{
    const PurchaseEntry entry{dbc_Item->hasChoice() ? dbc_Item->boundValue().toLongLong() : 0,
                              leadingNumber(txt_Qty->text()), leadingNumber(txt_Rate->text())};
    // The entry is checked against the lines already there, as the setting decides whether an item
    // may appear twice. Nothing is added unless the check passes.
    if (!m_entry.passes(this, checkPurchaseEntry(entry, m_lines, core::gAllowDuplicateInSystemVouchers)))
        return;
    // Code and title are read from the boxes, so the entry line can be cleared only after this.
    // The title is stored as the list shows it at this moment.
    m_lines.append({entry.itemId, txt_ItemCode->text(), dbc_Item->currentText(), entry.qty, entry.rate,
                    lineAmount(entry.qty, entry.rate)});
    showLines();
    RecalculatePurchaseTotals();
    ClearEntryLine();
    focusIfEnabled(txt_ItemCode);
}

void PurchaseDocumentForm::ClearEntryLine()
{
    // Emptying the item list would otherwise count as a choice in the invoice and the return.
    const FlagUp filling(m_filling);
    m_entry.clear();
}

void PurchaseDocumentForm::TakeBackLine(int row)
{
    if (!m_entry.takesBack(entering(), row, m_lines.size()))
        return;
    // Grid row 1 is the first line, index 0. takeAt needs an existing index, so takesBack has to
    // refuse the header and rows past the end.
    const PurchaseLine line = m_lines.takeAt(row - 1);
    {
        // Keeps the line's own rate in the invoice and the return: itemChosen would replace it
        // with the item's current purchase rate.
        const FlagUp filling(m_filling);
        m_entry.show(line.code, line.itemId, line.qty, line.rate, line.amount);
    }
    // The line is now out of the list and only in the boxes, so grid and totals drop it until it
    // is added again.
    showLines();
    RecalculatePurchaseTotals();
}

void PurchaseDocumentForm::showLines()
{
    // Rebuilt whole each time, which keeps grid row n equal to line n - 1. TakeBackLine relies on
    // that.
    Grid->clearRows();
    for (const PurchaseLine &l : std::as_const(m_lines))
        Grid->AddItem(
            QStringList{QString::number(l.itemId), l.code, l.title, plain(l.qty), plain(l.rate), plain(l.amount)}.join(
                u'\t'));
    Grid->scrollToBottom();
}

void PurchaseDocumentForm::RecalculatePurchaseTotals()
{
    // Expense and discount are read from their boxes at each call, so the totals follow whatever
    // is typed there when a line is added or taken back.
    const PurchaseTotals t = purchaseTotals(m_lines, leadingNumber(txt_Expense->text()),
                                            leadingNumber(txt_Discount->text()));
    m_totals.show(t.lines, t.total, t.gross, t.net);
}

} // namespace purchase
