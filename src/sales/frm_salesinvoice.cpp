/*
 * Builds and runs one window that serves three sales documents, told apart by kind(). The entry
 * line feeds AddEntry, which appends to m_lines. That list is the bill's real content, while the
 * grid is a picture redrawn from it and the totals are worked out from it. Checking and saving
 * both go through bill(), which gathers the header, m_lines and the typed totals into one value.
 * While code fills boxes, m_filling is raised so that the item list's change handler stays quiet.
 */
#include "sales/frm_salesinvoice.h"

#include <QFont>
#include <QFontMetrics>

#include "core/appconfig.h"
#include "ledger/posting.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/figurebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"
#include "shell/tradedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {

using shell::leadingNumber;

// The lines band: the entry line at its top, the grid below it while
// entering and over it while browsing; the totals column to its right.
constexpr int kBandLeft = 150, kBandTop = 1290, kBandWidth = 9450, kGridBottom = 7740;
// All positions are in twips and hang on kBandTop: labels at 1320, boxes from 1560 to 1920, the
// grid at 2010 while entering and at 1320 while browsing. Moving the band therefore moves all of
// them together.
constexpr int kLabelTop = kBandTop + 30, kBoxTop = kBandTop + 270, kBoxHeight = 360;
constexpr int kGridEntryTop = kBandTop + 720, kGridBrowseTop = kBandTop + 30;
// The band ends at 150 + 9450 = 9600, so the totals column starts 150 further on and ends at
// 12030, which leaves 150 before the form's right edge at 12180.
constexpr int kTotalsLeft = 9750, kTotalsWidth = 2280;
constexpr int kButtonTop = 7880;

QString plain(Money m) { return m.toPlainString(); }

// The face of a totals box: large bold white figures on a colour.
constexpr qreal kTotalsPoints = 12;

// The style sheet is replaced as a whole, so a call that only changes the size must pass the
// colour again.
void totalsFace(QLineEdit *box, const char *colour, qreal points = kTotalsPoints)
{
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid #30343a; "
                                      "font-family: 'DejaVu Sans'; font-size: %2pt; font-weight: bold; }")
                           .arg(QLatin1String(colour))
                           .arg(points));
}

// The largest face of the totals, down to 7 points, in which the text fits
// the box.
qreal totalsPointsFor(const QLineEdit *box, const QString &text)
{
    const int room = box->width() - 8; // the border and the box's own margins
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setBold(true);
    qreal points = kTotalsPoints;
    // Tries 12, 11.5 and so on down to 7.5, and falls out at 7 without measuring it, so a very
    // long figure can still be cut. Half points are exact in binary, which lets callers compare
    // the result with !=.
    for (; points > 7; points -= 0.5) {
        face.setPointSizeF(points);
        if (QFontMetrics(face).horizontalAdvance(text) <= room)
            break;
    }
    return points;
}

} // namespace

// The order counts: buildControls reads width() and height() to lay the status bar, so the size is
// fixed first, and layoutGrid places the Grid that buildControls makes.
SalesBillForm::SalesBillForm(SalesKind kind, const QString &caption, const QString &heading, QWidget *parent)
    : SalesDocumentForm(kind, caption, heading, parent)
{
    setFixedSize(widgets::twips(12180), widgets::twips(8835));
    buildControls();
    layoutGrid();
}

// Places the controls the base form already owns and creates the rest, then sets up faces, key
// handling, tab order and signals. Each later stage uses pointers filled by an earlier one, so a
// new box must be created before it is styled, chained or connected.
void SalesBillForm::buildControls()
{
    const bool b = kind() == SalesKind::B;
    // Bill B's own text colour on its number, name and entry boxes.
    const QColor text = b ? QColor(0x00, 0x80, 0x80) : QColor();

    // Heading and header.
    place(lbl_Caption, 150, 60, 7000, 450);
    label(QStringLiteral("Date :"), 150, 570, 1700, 240)->setBuddy(dtp_Date);
    place(dtp_Date, 150, 810, 1700, kBoxHeight);
    // The ampersand makes Alt+O the label's key, and the buddy is the box that then takes the
    // focus.
    label(QStringLiteral("V.N&o :"), 1950, 570, 1000, 240)->setBuddy(txt_VNo);
    place(txt_VNo, 1950, 810, 1000, kBoxHeight);
    place(cmd_GO, 2970, 810, 420, kBoxHeight);
    label(QStringLiteral("On Account Of"), 3500, 570, 4300, 240)->setBuddy(dbc_Account);
    place(dbc_Account, 3500, 810, 4300, kBoxHeight);
    label(QStringLiteral("Customer Name"), 7900, 570, 4130, 240);
    txt_CustomerName = textBox("txt_CustomerName", 7900, 810, 4130, kBoxHeight, 20);

    // The entry line (positions within the band).
    auto at = [](int x) { return kBandLeft + x; };
    struct Column {
        int x, width;
    };
    // Code, item, quantity, rate, [margin, sale rate,] amount, the buttons.
    // The figure boxes hold a rate of 999,999,999 and an amount of
    // 99,999,999,900 whole; bill B's row has less room, and their faces give
    // way for such figures.
    const Column code = {30, 885};
    // Each column starts 15 twips after the one before it ends. On bill B the item runs from 930
    // to 4060 and the quantity starts at 4075. Both layouts end the amount at 8745, just short of
    // the buttons at 8760, so widening one column means shifting those after it.
    const Column item = b ? Column{930, 3130} : Column{930, 4185};
    const Column qty = b ? Column{4075, 585} : Column{5130, 870};
    const Column rate = b ? Column{4675, 1100} : Column{6015, 1230};
    const Column margin = {5790, 525}, saleRate = {6330, 1100}; // bill B
    const Column amount = b ? Column{7445, 1300} : Column{7260, 1485};
    const int buttons = 8760;

    label(QStringLiteral("Code"), at(code.x), kLabelTop, code.width, 240, Qt::AlignCenter);
    place(txt_ItemCode, at(code.x), kBoxTop, code.width, kBoxHeight);
    label(QStringLiteral("Product &Title"), at(item.x), kLabelTop, 1600, 240)->setBuddy(dbc_Item);
    // Shares the label row with the title, which takes the first 1600 twips of the item column;
    // the stock gets what is left, 1480 on bill B and 2535 on the others.
    place(lbl_Stock, at(item.x) + 1650, kLabelTop - 30, item.width - 1650, 270);
    place(dbc_Item, at(item.x), kBoxTop, item.width, kBoxHeight);
    label(QStringLiteral("QTY"), at(qty.x), kLabelTop, qty.width, 240, Qt::AlignCenter);
    txt_Qty = textBox("txt_Qty", at(qty.x), kBoxTop, qty.width, kBoxHeight, 9);
    txt_Qty->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("@ Rate"), at(rate.x), kLabelTop, rate.width, 240, Qt::AlignCenter);
    txt_Rate = textBox("txt_Rate", at(rate.x), kBoxTop, rate.width, kBoxHeight, 9);
    txt_Rate->setAlignment(b ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    // The margin and sale rate boxes are made for bill B alone. Other methods test txt_Margin for
    // null before touching either box, so the two must be created together.
    if (b) {
        label(QStringLiteral("M.%"), at(margin.x), kLabelTop, margin.width, 240, Qt::AlignCenter);
        txt_Margin = textBox("txt_Margin", at(margin.x), kBoxTop, margin.width, kBoxHeight, 9);
        txt_Margin->setAlignment(Qt::AlignCenter);
        label(QStringLiteral("S.Rate"), at(saleRate.x), kLabelTop, saleRate.width, 240, Qt::AlignCenter);
        txt_SRate = widgets::box<widgets::FigureBox>(this, QStringLiteral("txt_SRate"),
                                                     {at(saleRate.x), kBoxTop, saleRate.width, kBoxHeight});
        txt_SRate->setAlignment(Qt::AlignCenter);
        txt_SRate->setEnabled(false);
        txt_SRate->setFocusPolicy(Qt::NoFocus);
    }
    label(QStringLiteral("Amount"), at(amount.x), kLabelTop, amount.width, 240, Qt::AlignCenter);
    txt_Amount = widgets::box<widgets::FigureBox>(this, QStringLiteral("txt_Amount"),
                                                  {at(amount.x), kBoxTop, amount.width, kBoxHeight});
    txt_Amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A result, not an input: CalculateLineAmount fills it, and setEntryState keeps it disabled
    // even while entering.
    txt_Amount->setEnabled(false);
    cmd_AddEntry = widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "),
                                   {at(buttons), kLabelTop - 20, 600, 300});
    cmd_ClearEntry = widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "),
                                     {at(buttons), kLabelTop + 300, 600, 300});

    // The rate and amount columns hold 999,999,999 and 99,999,999,900 whole.
    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    // The column order here must match the order in which showLines joins its cells. Bill B has
    // three more columns than the others: margin and sale rate before the amount, and stock after
    // it. The ItemID column is given no width.
    switch (kind()) {
    case SalesKind::B:
        shell::SetupGridColumns(Grid, {QStringLiteral("ItemID"),     0,    1, QStringLiteral("Code"),   900,  4,
                                       QStringLiteral("Item Title"), 2630, 1, QStringLiteral("Qty"),    600,  4,
                                       QStringLiteral("Rate"),       1170, 4, QStringLiteral("M.%"),    550,  4,
                                       QStringLiteral("S.Rate"),     1170, 4, QStringLiteral("Amount"), 1380, 7,
                                       QStringLiteral("Stock"),      750,  4});
        break;
    case SalesKind::Return:
        shell::SetupGridColumns(Grid, {QStringLiteral("ItemID"), 0, 1, QStringLiteral("Code"), 810, 4,
                                       QStringLiteral("Item Title"), 4245, 1, QStringLiteral("Qty"), 840, 4,
                                       QStringLiteral("Rate"), 1170, 4, QStringLiteral("Amount"), 1650, 7});
        break;
    default:
        shell::SetupGridColumns(Grid, {QStringLiteral("ItemID"), 0, 1, QStringLiteral("Code"), 840, 4,
                                       QStringLiteral("Item Title"), 4230, 1, QStringLiteral("Qty"), 915, 4,
                                       QStringLiteral("Rate"), 1170, 4, QStringLiteral("Amount"), 1635, 7});
        break;
    }
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.5));
    Grid->setWordWrap(true);

    // The totals column.
    // A worked-out figure takes any length; a typed one the box's own.
    struct Total {
        // Exactly one of figure and typed is set in each row. Both point at the form's own member
        // pointer, so the loop can store the box it makes there.
        const char *caption;
        const char *name;
        const char *colour;
        widgets::FigureBox **figure;
        QLineEdit **typed;
    };
    const Total totals[] = {
        {"Total Items :", "txt_NetQty", "#4a6b3a", &txt_NetQty, nullptr},
        {"Total Amount :", "txt_TotalAmount", "#1f4f7f", &txt_TotalAmount, nullptr},
        {"Service Charges :", "txt_Expense", "#7a5a1a", nullptr, &txt_Expense},
        {"Gross Amount :", "txt_GrossAmount", "#1f4f7f", &txt_GrossAmount, nullptr},
        {"D&iscount :", "txt_DiscPercent", "#8a2f2f", nullptr, &txt_DiscPercent},
        {"Net Amount :", "txt_NetAmount", "#14365c", &txt_NetAmount, nullptr},
        {"Cash Received :", "txt_CashPaid", "#2f6f5f", nullptr, &txt_CashPaid},
    };
    // A label of 230 and a box of 400 fill 630 of each 650 step, leaving a gap of 20.
    const int step = 650;
    // The count must match the rows of totals; the balance and the print check box below are
    // placed from the same seven steps.
    for (int i = 0; i < 7; ++i) {
        const Total &t = totals[i];
        const int y = kBandTop + i * step;
        QLabel *l = label(QString::fromLatin1(t.caption), kTotalsLeft, y, kTotalsWidth, 230);
        // The discount row is split in two: the percent box takes 820, a gap 60 and the amount box
        // the remaining 1400, together the column's 2280.
        const bool percent = t.typed == &txt_DiscPercent;
        const widgets::Twips at{kTotalsLeft, y + 230, percent ? 820 : kTotalsWidth, 400};
        QLineEdit *box = nullptr;
        if (t.figure)
            box = *t.figure = widgets::box<widgets::FigureBox>(this, QLatin1String(t.name), at);
        else
            box = *t.typed = textBox(t.name, at.left, at.top, at.width, at.height, percent ? 6 : 9);
        totalsFace(box, t.colour);
        l->setBuddy(box);
        if (percent) {
            // Nine characters typed; a discount worked out from the percent
            // can be longer, and its face gives way so it is shown whole.
            txt_Discount = textBox("txt_Discount", kTotalsLeft + 880, y + 230, kTotalsWidth - 880, 400);
            totalsFace(txt_Discount, t.colour);
            // The handler outlives the local totals table, so it captures the pointer to the
            // literal instead of a reference to the row.
            const char *colour = t.colour;
            // Listens to textChanged, not textEdited, because the discount is also set by code, in
            // showDocument and percentTyped, and must be refitted then too.
            connect(txt_Discount, &QLineEdit::textChanged, this, [this, colour](const QString &text) {
                const qreal points = totalsPointsFor(txt_Discount, text);
                // The size in use is kept as a property on the box, so the style sheet is set
                // again only when the size really changes and not at each keystroke.
                if (points != txt_Discount->property("points").toReal()) {
                    txt_Discount->setProperty("points", points);
                    totalsFace(txt_Discount, colour, points);
                }
            });
            // Records the size totalsFace has just applied; without it the first change would
            // compare against 0 and restyle the box for nothing.
            txt_Discount->setProperty("points", kTotalsPoints);
        }
    }
    lbl_Balance = widgets::label(this, QStringLiteral("lbl_Balance"), QStringLiteral("Balance"), Qt::AlignCenter,
                                 {kTotalsLeft, kBandTop + 7 * step + 40, kTotalsWidth, 560});
    lbl_Balance->setStyleSheet(QStringLiteral("color: #0000ff; font-family: 'DejaVu Sans'; font-size: 17pt; "
                                              "font-weight: bold; background: transparent;"));
    place(chk_AutoPrint, kTotalsLeft + 300, kBandTop + 7 * step + 700, kTotalsWidth - 300, 300);

    // The button row.
    int x = 150;
    for (QPushButton *nav : {cmd_First, cmd_Previous, cmd_Next, cmd_Last}) {
        place(nav, x, kButtonTop, 420, 420);
        x += 450;
    }
    // The four arrows leave x at 1950 and this gap makes it 2040. Five commands of 1060 then bring
    // it to 7340, where the print style follows.
    x += 90;
    for (QPushButton *cmd : {cmd_New, cmd_Edit, cmd_Delete, cmd_Search, cmd_Print}) {
        place(cmd, x, kButtonTop, 1000, 420);
        x += 1060;
    }
    place(cbo_PrintStyle, x + 20, kButtonTop + 30, 2100, 360);
    // Set from the right edge, 12030, which is also where the totals column ends.
    place(cmd_Close, 12030 - 1100, kButtonTop, 1100, 420);
    // setGeometry takes pixels, so the twips are converted here. The bar does not follow a resize,
    // which the fixed form size makes unnecessary.
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    // The boxes are of different classes, and the casts give the braced list the single element
    // type it needs.
    for (QWidget *w :
         {static_cast<QWidget *>(dtp_Date), static_cast<QWidget *>(txt_VNo), static_cast<QWidget *>(dbc_Account),
          static_cast<QWidget *>(txt_CustomerName), static_cast<QWidget *>(txt_ItemCode),
          static_cast<QWidget *>(dbc_Item), static_cast<QWidget *>(txt_Qty), static_cast<QWidget *>(txt_Rate),
          static_cast<QWidget *>(txt_Amount)})
        setEntryFace(w, text);
    if (b)
        for (QWidget *w : {static_cast<QWidget *>(txt_Margin), static_cast<QWidget *>(txt_SRate)})
            setEntryFace(w, text);
    // txt_SRate is null except on bill B, and the test in the loop skips it.
    for (QLineEdit *figure : {txt_Rate, static_cast<QLineEdit *>(txt_Amount), static_cast<QLineEdit *>(txt_SRate)})
        if (figure)
            widgets::showFigureWhole(figure);

    // Keys: the numeric boxes; the quantity box takes the point at any time.
    for (QLineEdit *n : {txt_ItemCode, txt_Rate, txt_Expense, txt_DiscPercent, txt_CashPaid})
        widgets::installKeyFilter(n, widgets::KeyFilter::Number);
    // The limit of nine sits in the key filter and not in the box's maximum length, because
    // QLineEdit also cuts text set by code to that length, and a worked-out discount may be
    // longer.
    widgets::installKeyFilter(txt_Discount, widgets::KeyFilter::Number, 9);
    widgets::installKeyFilter(txt_Qty, widgets::KeyFilter::Quantity);
    if (b)
        widgets::installKeyFilter(txt_Margin, widgets::KeyFilter::Number);
    // These boxes act on Enter themselves.
    txt_ItemCode->setProperty("ownsEnter", true);
    txt_Rate->setProperty("ownsEnter", true);
    if (b)
        txt_Margin->setProperty("ownsEnter", true);
    // The boxes watched here are the ones eventFilter tests for, and the same ones marked
    // ownsEnter. Keep the three lists in step, or Enter in a marked box would do nothing here.
    txt_ItemCode->installEventFilter(this);
    txt_Rate->installEventFilter(this);
    if (b)
        txt_Margin->installEventFilter(this);

    QList<QWidget *> chain{dtp_Date,     txt_VNo,  cmd_GO,  dbc_Account, txt_CustomerName,
                           txt_ItemCode, dbc_Item, txt_Qty, txt_Rate};
    if (b)
        chain << txt_Margin;
    chain << cmd_AddEntry << cmd_ClearEntry << Grid << txt_NetQty << txt_TotalAmount << txt_Expense << txt_GrossAmount
          << txt_DiscPercent << txt_Discount << txt_NetAmount << txt_CashPaid;
    shell::tabChain(this, chain + shell::commandChain(this, cbo_PrintStyle));
    // Both groups keep pointers, so they are filled only once the boxes exist. The margin and sale
    // rate are not part of m_entry, which is why the methods below clear and fill them separately.
    m_entry = {txt_ItemCode, dbc_Item, txt_Qty, txt_Rate, txt_Amount};
    m_totals = {txt_NetQty, txt_TotalAmount, txt_GrossAmount, txt_NetAmount};

    // textEdited is sent for typing but not for setText, so ItemChosen can write the code without
    // setting off codeTyped in return.
    on(txt_ItemCode, &QLineEdit::textEdited, [this] {
        if (entering())
            codeTyped();
    });
    on(dbc_Item, &widgets::DataCombo::choiceChanged, [this] {
        if (!m_filling)
            ItemChosen();
    });
    // The flag silences choiceChanged while the picked item is set and drops at the inner brace.
    // ItemChosen is then called once by hand, whether or not the pick changed the choice.
    on(dbc_Item, &widgets::DataCombo::lookupRequested, [this] {
        const QVariant picked = shell::SearchItemsByName();
        {
            const FlagUp filling(m_filling);
            dbc_Item->setBoundValue(picked);
        }
        ItemChosen();
    });
    on(dbc_Account, &widgets::DataCombo::lookupRequested, [this] {
        const QVariant picked = shell::SearchAccountsByTitle();
        dbc_Account->setBoundValue(picked);
    });
    for (QLineEdit *box : {txt_Qty, txt_Rate})
        on(box, &QLineEdit::textEdited, [this] {
            if (entering())
                CalculateLineAmount();
        });
    // The margin works out the sale rate in every mode.
    if (b)
        on(txt_Margin, &QLineEdit::textEdited, [this] { CalculateLineAmount(); });
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    on(Grid, &QTableWidget::cellDoubleClicked, [this] { TakeBackLine(Grid->Row()); });
    on(txt_Expense, &QLineEdit::textEdited, [this] {
        if (entering())
            serviceChargesTyped();
    });
    on(txt_DiscPercent, &QLineEdit::textEdited, [this] {
        if (entering())
            percentTyped();
    });
    on(txt_Discount, &QLineEdit::textEdited, [this] {
        if (entering())
            discountTyped();
    });
    // Works in every mode: setEntryState does not disable the cash box, so the balance can also be
    // worked out for a bill that is only being shown.
    on(txt_CashPaid, &QLineEdit::textEdited, [this] { cashTyped(); });
}

// The kind goes to the base constructors first, since buildControls already asks for it while the
// window is being built.
frm_SalesInvoice::frm_SalesInvoice(QWidget *parent)
    : SalesBillForm(SalesKind::A, QStringLiteral(" Sales Bill Invoice"), QStringLiteral("Sales Bill Invoice"), parent)
{
    setObjectName(QStringLiteral("frm_SalesInvoice"));
}

// Has the same heading as the first sales window; the caption, the object name and the kind set it
// apart.
frm_SalesInvoiceB::frm_SalesInvoiceB(QWidget *parent)
    : SalesBillForm(SalesKind::B, QStringLiteral(" Sales Bill Invoice (B)"), QStringLiteral("Sales Bill Invoice"),
                    parent)
{
    setObjectName(QStringLiteral("frm_SalesInvoiceB"));
}

// In this form's code a return follows the plain sales bill except for its grid widths and the
// stored cash, which showDocument reads for kind A alone.
frm_SalesReturn::frm_SalesReturn(QWidget *parent)
    : SalesBillForm(SalesKind::Return, QStringLiteral(" Sales Return Invoice"), QStringLiteral("Sales Return Invoice"),
                    parent)
{
    setObjectName(QStringLiteral("frm_SalesReturn"));
}

// ---- the frame's roles --------------------------------------------------

void SalesBillForm::fillLists()
{
    // The accounts must be loaded before bill B can choose the first of them; with an empty list
    // nothing is chosen.
    fillPrintStyles();
    fillAccounts();
    fillItems();
    // Bill B starts with the first account of the list.
    if (kind() == SalesKind::B && dbc_Account->rowCount() > 0) {
        const FlagUp filling(m_filling);
        dbc_Account->setCurrentIndex(0);
    }
}

// State 0 opens the entry controls, 1 closes them and 2 empties the form for a new bill. Any other
// value changes nothing.
void SalesBillForm::setEntryState(int state)
{
    const FlagUp filling(m_filling);
    // The margin box is left out, in keeping with its handler, which works in every mode.
    const QList<QWidget *> entry{dbc_Account,  txt_CustomerName, txt_ItemCode, dbc_Item,        txt_Qty,     txt_Rate,
                                 cmd_AddEntry, cmd_ClearEntry,   txt_Expense,  txt_DiscPercent, txt_Discount};
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : entry)
            w->setEnabled(state == 0);
        txt_Amount->setEnabled(false);
        break;
    case 2:
        // Bill B keeps its account from one bill to the next, so the first account chosen in
        // fillLists stays until another is picked.
        if (kind() != SalesKind::B)
            dbc_Account->clearChoice();
        txt_CustomerName->setText(QStringLiteral("Dear Customer"));
        m_entry.clear();
        for (QLineEdit *box : {txt_Expense, txt_DiscPercent, txt_Discount, txt_CashPaid})
            box->clear();
        m_totals.clear();
        if (txt_Margin) {
            txt_Margin->clear();
            txt_SRate->clearValue();
        }
        lbl_Balance->clear();
        // The list is emptied before the grid is redrawn, as showLines draws whatever m_lines
        // holds.
        m_lines.clear();
        showLines();
        break;
    }
}

// The lines come first because the gross is built on the total amount they give.
// RecalculateSalesTotals runs while the charges and discount boxes are not yet filled from this
// record, so the gross, percent and net are set again further down, once they are.
void SalesBillForm::showDocument()
{
    const FlagUp filling(m_filling);
    m_lines = loadBillLines(kind(), CurrentID());
    showLines();
    if (!m_lines.isEmpty())
        RecalculateSalesTotals();
    txt_CustomerName->setText(CurrentRecord.text(QStringLiteral("CustomerName")));
    dbc_Account->setBoundValue(CurrentRecord.value(QStringLiteral("BankAccountID")));
    auto shown = [this](const char *column) { return shell::storedAmountText(CurrentRecord, QLatin1String(column)); };
    txt_Expense->setText(shown("Expense"));
    txt_Discount->setText(shown("Discount"));
    // The figures worked out again from what the bill stores.
    const Money discount = leadingNumber(txt_Discount->text());
    const Money gross = grossOf(txt_TotalAmount->value(), leadingNumber(txt_Expense->text()));
    txt_GrossAmount->setValue(gross);
    txt_DiscPercent->setText(plain(discountPercent(discount, gross)));
    txt_NetAmount->setValue(netOf(gross, discount));
    if (kind() == SalesKind::A)
        txt_CashPaid->setText(shown("Cash"));
    // The balance is not read from the record; it stays blank until cash is typed.
    lbl_Balance->clear();
}

void SalesBillForm::newRecordStarted(qint64)
{
    dtp_Date->setValue(core::gWorkDate);
    // Bill B already has its account, so entry starts at the item. The cast is needed because the
    // two pointer types have no common type of their own.
    QWidget *first = kind() == SalesKind::B ? static_cast<QWidget *>(dbc_Item) : dtp_Date;
    focusIfEnabled(first);
}

void SalesBillForm::editStarted()
{
    ClearEntryLine();
    focusIfEnabled(txt_ItemCode);
}

// While browsing, the grid grows upward over the entry line, from 5730 high to 6420, with its
// bottom fixed at 7740. It is raised because it then shares that space with the entry boxes.
void SalesBillForm::layoutGrid()
{
    const int top = EditMode == shell::RecordMode::Browse ? kGridBrowseTop : kGridEntryTop;
    place(Grid, kBandLeft, top, kBandWidth, kGridBottom - top);
    Grid->raise();
    Grid->scrollToBottom();
}

// A fresh snapshot at each call, so checking and saving each read the form as it stands. The lines
// come from m_lines and not from the grid. The discount goes in as an amount; the percent, gross
// and net are left out.
SalesBill SalesBillForm::bill() const
{
    SalesBill b;
    b.kind = kind();
    b.date = dtp_Date->value();
    b.number = leadingNumber(txt_VNo->text());
    b.account = chosenAccount();
    b.accountTitle = dbc_Account->currentText();
    b.customerName = txt_CustomerName->text();
    b.lines = m_lines;
    b.serviceCharges = leadingNumber(txt_Expense->text());
    b.discount = leadingNumber(txt_Discount->text());
    b.cash = leadingNumber(txt_CashPaid->text());
    return b;
}

bool SalesBillForm::validate() { return passes(checkBill(bill())); }

// The bill passed here is a temporary that is gone on return, so the pointers handed back must not
// lead into it.
std::vector<const qint64 *> SalesBillForm::postingAccounts() const { return postingSettings(bill()); }

qint64 SalesBillForm::saveNewRecord() { return postBill(bill()).voucherId; }

// Posts again under the existing voucher id, taking the voucher number from the loaded record and
// not from the number box.
void SalesBillForm::updateRecord(qint64 voucherId)
{
    repostBill(voucherId, CurrentRecord.text(QStringLiteral("VoucherNo")), bill());
}

void SalesBillForm::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

bool SalesBillForm::cancelStep()
{
    // Esc first empties a filled entry line, then moves to the discount;
    // only on the Cancel button itself is the bill given up.
    return m_entry.escape(this, txt_DiscPercent, [this] { ClearEntryLine(); });
}

// Returning true swallows the key, so the box itself never sees it. Both the main Enter key and
// the keypad's count. Exceptions to this are keys not handled here, which go on to the base form.
bool SalesBillForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == txt_ItemCode && (enter || key == Qt::Key_F1)) {
            guard([&] { itemCodeKey(key == Qt::Key_F1); });
            return true;
        }
        // On bill B, Enter in the rate box adds the line at once, without stopping at the margin;
        // the null test keeps the other kinds from matching a margin box they do not have.
        if ((o == txt_Rate || (txt_Margin && o == txt_Margin)) && enter) {
            guard([this] { AddEntry(); });
            return true;
        }
    }
    return SalesDocumentForm::eventFilter(o, e);
}

// ---- the entry line -----------------------------------------------------

void SalesBillForm::codeTyped()
{
    {
        // Without the flag, changing the item would run ItemChosen, which writes the code box
        // while the user is still typing in it.
        const FlagUp filling(m_filling);
        const std::optional<ItemRow> item = txt_ItemCode->text().trimmed().isEmpty()
                                                ? std::nullopt
                                                : itemByCode(txt_ItemCode->text().trimmed());
        // An item that exists but cannot be chosen in the list counts as not found, and the choice
        // and rate are emptied.
        if (item && dbc_Item->setBoundValue(item->itemId)) {
            txt_Rate->setText(plain(item->saleRate));
        } else {
            dbc_Item->clearChoice();
            txt_Rate->clear();
        }
    }
    // Called by hand because setting the rate from code sends no textEdited.
    CalculateLineAmount();
}

// The counterpart of codeTyped: the item is known and the code, rate and stock follow from it. An
// id of 0 or less means no choice and empties all three.
void SalesBillForm::ItemChosen()
{
    {
        const FlagUp filling(m_filling);
        const qint64 id = chosenItem();
        if (id > 0) {
            showStock(id);
            const std::optional<ItemRow> item = itemById(id);
            // An id in the list for which no item is found leaves the code and rate empty.
            txt_ItemCode->setText(item ? item->code : QString());
            txt_Rate->setText(item ? plain(item->saleRate) : QString());
        } else {
            lbl_Stock->clear();
            txt_ItemCode->clear();
            txt_Rate->clear();
        }
    }
    CalculateLineAmount();
}

// Enter and F1 share this path, F1 searching first. A search left without a pick keeps the code as
// typed.
void SalesBillForm::itemCodeKey(bool f1)
{
    if (f1) {
        const QVariant picked = shell::SearchItemsByCode(1);
        if (picked.isValid()) {
            txt_ItemCode->setText(picked.toString());
            codeTyped();
        }
    }
    // A code that led to an item moves on to the quantity; otherwise the item list is next, so the
    // item can be picked by name.
    QWidget *next = dbc_Item->hasChoice() ? static_cast<QWidget *>(txt_Qty) : dbc_Item;
    focusIfEnabled(next);
}

// On bill B the sale rate and the amount come from one marginLine call, so the two boxes always
// agree. Elsewhere only quantity and rate count.
void SalesBillForm::CalculateLineAmount()
{
    const Money qty = leadingNumber(txt_Qty->text());
    const Money rate = leadingNumber(txt_Rate->text());
    if (kind() == SalesKind::B) {
        const MarginLine m = marginLine(qty, rate, leadingNumber(txt_Margin->text()));
        txt_SRate->setValue(m.saleRate);
        txt_Amount->setValue(m.amount);
    } else {
        txt_Amount->setValue(lineAmount(qty, rate));
    }
}

void SalesBillForm::AddEntry()
{
    SalesEntry entry;
    entry.itemId = chosenItem();
    entry.qty = leadingNumber(txt_Qty->text());
    entry.rate = leadingNumber(txt_Rate->text());
    if (txt_Margin)
        entry.margin = leadingNumber(txt_Margin->text());
    // The lines already on the bill and the duplicates setting go into the check. When it fails,
    // the entry line and the bill are left as they were.
    if (!m_entry.passes(this, checkEntry(kind(), entry, m_lines, core::gAllowDuplicateInSystemVouchers)))
        return;
    // The code and title are read from the boxes, so this must come before ClearEntryLine.
    m_lines.append(lineOf(kind(), entry, txt_ItemCode->text(), dbc_Item->currentText()));
    showLines();
    RecalculateSalesTotals();
    ClearEntryLine();
    focusIfEnabled(txt_ItemCode);
}

void SalesBillForm::ClearEntryLine()
{
    // Emptying the item would otherwise run ItemChosen in the middle of the clearing.
    const FlagUp filling(m_filling);
    m_entry.clear();
    if (txt_Margin) {
        txt_Margin->clear();
        txt_SRate->clearValue();
    }
}

// Moves a line from the bill back to the entry boxes. It is off the bill until it is added again,
// and then it goes to the end of the list.
void SalesBillForm::TakeBackLine(int row)
{
    if (!m_entry.takesBack(entering(), row, m_lines.size()))
        return;
    const FlagUp filling(m_filling);
    // Grid rows count from 1 and the list from 0, so row 3 takes m_lines[2]. The line is held as a
    // copy, because takeAt removes it from the list.
    const SalesLine l = m_lines.takeAt(row - 1);
    // An empty code is passed on as empty text instead of going through the number conversion.
    m_entry.show(l.code.isEmpty() ? QString() : plain(leadingNumber(l.code)), l.itemId, l.qty, l.rate, l.amount);
    if (txt_Margin) {
        txt_Margin->setText(plain(l.margin));
        txt_SRate->setValue(l.saleRate);
    }
    showLines();
    RecalculateSalesTotals();
}

// Redraws the whole grid, so that row n always shows m_lines[n - 1]; TakeBackLine relies on this.
void SalesBillForm::showLines()
{
    Grid->clearRows();
    const bool b = kind() == SalesKind::B;
    // as_const keeps the loop from detaching the shared Qt list, which could copy it.
    for (const SalesLine &l : std::as_const(m_lines)) {
        QStringList cells{QString::number(l.itemId), l.code, l.name, plain(l.qty), plain(l.rate)};
        if (b)
            cells << plain(l.margin) << plain(l.saleRate);
        cells << plain(l.amount);
        if (b)
            cells << l.stock;
        // The tab separates the cells, so their order above decides the column each value lands
        // in.
        Grid->AddItem(cells.join(u'\t'));
    }
    Grid->scrollToBottom();
}

// ---- the totals column --------------------------------------------------

void SalesBillForm::RecalculateSalesTotals()
{
    // Works from the discount as an amount: when lines change, the amount stays and the percent is
    // what moves.
    const SalesTotals t = totalsOf(m_lines, leadingNumber(txt_Expense->text()), leadingNumber(txt_Discount->text()));
    m_totals.show(t.items, t.total, t.gross, t.net);
    // Without lines the percent keeps what it showed.
    if (t.percent)
        txt_DiscPercent->setText(plain(*t.percent));
}

// The discount amount is held, so new charges change the gross and the net but leave the percent
// box as it is.
void SalesBillForm::serviceChargesTyped()
{
    const Money gross = grossOf(txt_TotalAmount->value(), leadingNumber(txt_Expense->text()));
    txt_GrossAmount->setValue(gross);
    txt_NetAmount->setValue(netOf(gross, leadingNumber(txt_Discount->text())));
}

void SalesBillForm::percentTyped()
{
    Money percent = leadingNumber(txt_DiscPercent->text());
    // The box is rewritten only when the cap changes the value, since setText moves the cursor to
    // the end and would disturb ordinary typing.
    if (percent != cappedPercent(percent)) {
        percent = cappedPercent(percent);
        txt_DiscPercent->setText(plain(percent));
    }
    const Money gross = txt_GrossAmount->value();
    Money discount;
    // Zero or less empties both discount boxes, and discount keeps its zero value, so the net is
    // worked out with no discount.
    if (!(percent > Money())) {
        txt_DiscPercent->clear();
        txt_Discount->clear();
    } else {
        discount = discountFromPercent(percent, gross);
        // setText sends no textEdited, so discountTyped does not run in return, but textChanged
        // still refits the size of the figure.
        txt_Discount->setText(plain(discount));
    }
    txt_NetAmount->setValue(netOf(gross, discount));
}

// Only the net follows here; RecalculateSalesTotals renews the percent the next time the lines
// change.
void SalesBillForm::discountTyped()
{
    txt_NetAmount->setValue(netOf(txt_GrossAmount->value(), leadingNumber(txt_Discount->text())));
}

// Cash less net: 1000 received against a net of 945 shows 55, while 900 shows -45. It is worked
// out only on typing in the cash box, so a later change to the net does not refresh it.
void SalesBillForm::cashTyped()
{
    lbl_Balance->setText(plain(leadingNumber(txt_CashPaid->text()) - txt_NetAmount->value()));
}

} // namespace sales
