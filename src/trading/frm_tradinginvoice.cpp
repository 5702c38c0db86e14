/*
 * Runs the entry, display and printing of trading invoices on top of the shared document form. The
 * parcels live in m_parcels; the grid and the totals are redrawn from that list and never read
 * back. AddEntry moves the entry line into the list and TakeBackParcel moves a parcel out again,
 * after which the totals and the settlement are worked out anew. For checking and posting,
 * invoice() gathers the boxes and the parcels into one value. Code boxes and account or item lists
 * follow each other, with m_typingCode held true while a list is being set from a code.
 */
#include "trading/frm_tradinginvoice.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/reportengine/report.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/records.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"
#include "shell/tradedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>

namespace trading {

using shell::leadingNumber;
using shell::RecordMode;

namespace {

// Band tops (twips) while browsing and while entering.
constexpr int kHeaderTop = 300, kEntryTop = 1020, kTotalsTop = 7080, kButtonsTop = 7560;
// The settlement and the parcels have two tops. While browsing, the settlement takes the entry
// line's place at 1020; while entering, the entry line needs 1020 to 2280 and pushes both bands
// down.
constexpr int kSettlementBrowseTop = 1020, kSettlementEntryTop = 2280;
// kDetailBottom has the same value as kTotalsTop, so the parcel band ends where the totals begin.
// Change the two together.
constexpr int kDetailBrowseTop = 1750, kDetailEntryTop = 3000, kDetailBottom = 7080;
constexpr int kWidth = 14670, kBandWidth = 14655;
const QColor kEntryColour(0xFF, 0xF4, 0xD6);

// Fixes how the shared document form behaves for this kind of voucher. It is called while the base
// class is being constructed, so it must not depend on members of the window; as a free function
// it has none to reach.
shell::DocumentForm::Options tradingOptions()
{
    shell::DocumentForm::Options o;
    o.rightsKey = QStringLiteral("mnuTradingInvoice");
    // Written without the dash here, while the navigation query compares VoucherPrefix with 'TI-'.
    o.prefix = QStringLiteral("TI");
    o.prerequisites = {
        shell::kSessionPrerequisite,
        {"Accounts", "No Account is Defined. Please First Make At least One Account."},
        shell::kItemsPrerequisite,
    };
    o.lockRule = shell::LockRule::ReadOnlyOrBackDated;
    o.goSession = shell::DocumentForm::GoSession::Current;
    o.goNumber = shell::DocumentForm::GoNumber::AsTyped;
    o.searchEnabling = shell::DocumentForm::SearchEnabling::WhileAny;
    // Passed as an address, so the form can read the setting itself instead of a copy taken here.
    o.autoPrintDefault = &core::gAutoPrintSales;
    o.loadingText = QStringLiteral("Please wait while loading Products Information");
    o.noRecordToEditText = QStringLiteral("Please SELECT The Proper Record.");
    o.viewerZoom = 100;
    return o;
}

QString numberText(Money m) { return m.toPlainString(); }

// Reads a stored amount as box text. The column name must be a plain Latin-1 literal, because
// QLatin1String wraps the pointer without converting it.
QString storedText(const db::Recordset &r, const char *column)
{
    return shell::storedAmountText(r, QLatin1String(column));
}

// The common way from a box to a figure: the charges, the entry line and the voucher number are
// all read through here.
Money valueOf(const QLineEdit *box) { return leadingNumber(box->text()); }

// Makes the sunken background of a band. The labels and boxes of the band are children of the
// window and not of this frame, so the frame has to be kept below them; layoutGrid lowers it.
QFrame *band(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// Notes a widget with its place inside a band and returns the same pointer in its own type, so
// that making, noting and assigning fit in one expression. Nothing moves yet: y counts from the
// band's top, which placeBand adds later.
template <typename W>
W *frm_TradingInvoice::inBand(std::vector<Placed> &band, W *w, int x, int y, int width, int height)
{
    band.push_back({w, x, y, width, height});
    return w;
}

QLabel *frm_TradingInvoice::bandLabel(std::vector<Placed> &band, const QString &text, int x, int y, int width,
                                      int height)
{
    return inBand(band, widgets::label(this, QString(), text, Qt::AlignLeft | Qt::AlignVCenter), x, y, width, height);
}

// Makes a named text box and enters it in the band at the common height of 330 twips.
QLineEdit *frm_TradingInvoice::bandBox(std::vector<Placed> &band, const char *name, int x, int y, int width,
                                       int maxLength)
{
    QLineEdit *b = widgets::box(this, QLatin1String(name));
    // A length of 0 means no limit of our own, and Qt's default for a line edit stays in force.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return inBand(band, b, x, y, width, 330);
}

// Puts a whole band at its present top. The quantity box, noted at y 910, lands at 1020 + 910 =
// 1930 twips when the entry band starts at 1020.
void frm_TradingInvoice::placeBand(const std::vector<Placed> &band, int top, bool visible)
{
    for (const Placed &p : band) {
        widgets::place(p.w, {p.x, top + p.y, p.width, p.height});
        p.w->setVisible(visible);
        // Siblings overlap in Qt by stacking order, so the widgets are lifted above the background
        // frames.
        p.w->raise();
    }
}

// Builds the controls band by band, then sets filters, colours, tab order and connections, and
// places everything at the end. The navigation buttons, txt_VNo and dtp_Date are used without
// being created here, so they must exist once the base constructor has run.
frm_TradingInvoice::frm_TradingInvoice(QWidget *parent) : DocumentForm(tradingOptions(), parent)
{
    setObjectName(QStringLiteral("frm_TradingInvoice"));
    setWindowTitle(QStringLiteral(" Trading Invoice"));
    setBorder(Border::Fixed);
    setPicture(QStringLiteral("reportGraphics"));
    setFixedSize(widgets::twips(kWidth), widgets::twips(8625));

    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Trading Invoice"),
                                   {1.4, QColor(0x1b, 0x3d, 0x6d)}, {120, 0, 5000, 300});
    FraMain = band(this, "FraMain");
    FraPurchase = band(this, "FraPurchase");
    FraTotal = band(this, "FraTotal");
    FraDetail = band(this, "FraDetail");
    Frame1 = band(this, "Frame1");
    Frame3 = band(this, "Frame3");

    // Header.
    auto &h = m_header;
    bandLabel(h, QStringLiteral("V.No"), 120, 60, 900);
    inBand(h, static_cast<QWidget *>(txt_VNo), 120, 330, 900, 330);
    inBand(h, static_cast<QWidget *>(cmd_GO), 1060, 330, 450, 330);
    cmd_GO->setText(QStringLiteral("&?"));
    // The date and "Store Krya" whole in the program's face: the store and
    // vehicle boxes give them the room.
    bandLabel(h, QStringLiteral("Date"), 1560, 60, 1600);
    inBand(h, static_cast<QWidget *>(dtp_Date), 1560, 330, 1600, 330);
    bandLabel(h, QStringLiteral("Vehicle #"), 3210, 60, 1350);
    txt_VehicleNo = bandBox(h, "txt_VehicleNo", 3210, 330, 1350, 15);
    bandLabel(h, QStringLiteral("Store Name"), 4610, 60, 2400);
    dbc_Store = inBand(h, widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Store")), 4610, 330, 2400, 330);
    bandLabel(h, QStringLiteral("Store Krya"), 7060, 60, 1000);
    txt_StoreRent = bandBox(h, "txt_StoreRent", 7060, 330, 1000, 6);
    bandLabel(h, QStringLiteral("Code     Supplier Party"), 8110, 60, 3590);
    txt_SupplierCode = bandBox(h, "txt_SupplierCode", 8110, 330, 800, 6);
    dbc_Supplier = inBand(h, widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Supplier")), 8950, 330, 2750,
                          330);
    bandLabel(h, QStringLiteral("Remarks"), 11750, 60, 2800);
    txt_Remarks = bandBox(h, "txt_Remarks", 11750, 330, 2800, 100);

    // Parcel entry line, in two rows.
    auto &e = m_entry;
    bandLabel(e, QStringLiteral("Code      Purchaser Party"), 120, 60, 3800);
    txt_PurchCode = bandBox(e, "txt_PurchCode", 120, 300, 800, 6);
    dbc_Purchaser = inBand(e, widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Purchaser")), 960, 300, 3500,
                           330);
    bandLabel(e, QStringLiteral("Code"), 4560, 60, 800);
    txt_ProductCode = bandBox(e, "txt_ProductCode", 4560, 300, 800, 6);
    bandLabel(e, QStringLiteral("Item Name"), 5400, 60, 3000);
    dbc_Product = inBand(e, widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Product")), 5400, 300, 3400,
                         330);
    bandLabel(e, QStringLiteral("LOT #"), 8900, 60, 1300);
    txt_LotNo = bandBox(e, "txt_LotNo", 8900, 300, 1300, 15);
    bandLabel(e, QStringLiteral("QTY"), 120, 670, 1200);
    txt_Qty = bandBox(e, "txt_Qty", 120, 910, 1200, 10);
    bandLabel(e, QStringLiteral("@ Rate"), 1380, 670, 1200);
    txt_Rate = bandBox(e, "txt_Rate", 1380, 910, 1200, 10);
    bandLabel(e, QStringLiteral("Amount"), 2640, 670, 1300);
    // The worked-out figures take any length.
    txt_Amount = bandBox(e, "txt_Amount", 2640, 910, 1300, 0);
    bandLabel(e, QStringLiteral("COM x"), 4000, 670, 1000);
    txt_ComPercentPurchase = bandBox(e, "txt_ComPercentPurchase", 4000, 910, 1000, 8);
    bandLabel(e, QStringLiteral("Com Amount"), 5060, 670, 1300);
    txt_ComAmountPurchase = bandBox(e, "txt_ComAmountPurchase", 5060, 910, 1300, 0);
    bandLabel(e, QStringLiteral("Total Amount"), 6420, 670, 1400);
    txt_TotalAmountLine = bandBox(e, "txt_TotalAmountLine", 6420, 910, 1400, 0);
    cmd_AddEntry = inBand(e, widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add ")), 8000, 910,
                          1100, 330);
    cmd_ClearEntry = inBand(e, widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r ")), 9160,
                            910, 1100, 330);

    // Settlement row: thirteen boxes under their labels.
    auto &s = m_settlement;
    // One settlement box as data. The box field points at the window's member pointer, so the loop
    // below can both create the box and store it in its member.
    struct Cell {
        QLineEdit **box;
        const char *name;
        const char *label;
        int maxLength;
    };
    // Typed boxes keep their lengths; the worked-out ones (0) take any.
    const Cell cells[] = {{&txt_ComPercent, "txt_ComPercent", "C&om. %", 8},
                          {&txt_ComAmount, "txt_ComAmount", "Com. Amount", 0},
                          {&txt_LabourOP, "txt_LabourOP", " Lab (OP)", 8},
                          {&txt_LabourOPAmount, "txt_LabourOPAmount", "(OP) Amount", 0},
                          {&txt_Labour, "txt_Labour", "Labour", 12},
                          {&txt_NetLabour, "txt_NetLabour", "Net Labour", 0},
                          {&txt_Freight, "txt_Freight", "Freight", 12},
                          {&txt_Munshiana, "txt_Munshiana", "Munshiana", 12},
                          {&txt_Cash, "txt_Cash", "Cash Advance", 12},
                          {&txt_OtherExp, "txt_OtherExp", "Other Expense", 12},
                          {&txt_GrossSale, "txt_GrossSale", "Gross Sale", 0},
                          {&txt_TotalExp, "txt_TotalExp", "Total Expense", 0},
                          {&txt_NetSale, "txt_NetSale", "Net Sale", 0}};
    int x = 60;
    // The columns step by 1120 twips and the boxes are 1070 wide, which leaves a gap of 50.
    // Thirteen steps from 60 end at 60 + 13 x 1120 = 14620, just inside the band's 14655; a
    // fourteenth would not fit.
    for (const Cell &c : cells) {
        // A smaller, condensed face: thirteen captions share the window's
        // width and keep apart.
        QLabel *l = bandLabel(s, QString(), x, 60, 1120);
        l->setText(QLatin1String(c.label));
        QFont f = l->font();
        f.setPointSizeF(7.5);
        f.setStretch(QFont::SemiCondensed);
        l->setFont(f);
        *c.box = bandBox(s, c.name, x, 330, 1070, c.maxLength);
        // An ampersand in a caption makes a keyboard shortcut, and a label can pass the focus on
        // only through its buddy. "C&om. %" thus leads Alt+O to its box.
        if (QString::fromLatin1(c.label).contains(u'&'))
            l->setBuddy(*c.box);
        x += 1120;
    }

    // Parcels: the grid, and the totals under its columns.
    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    // Each column is given as title, width and a further number. The order must stay that of the
    // fields joined in showParcels, which fills rows by position: the first column, of width 0,
    // receives the purchaser's account number and the fourth the item's ID.
    shell::SetupGridColumns(Grid, {QStringLiteral("ItemID"),       0,    1, QStringLiteral("A/c #"),      850,  4,
                                   QStringLiteral("Party Name"),   2500, 1, QStringLiteral("ItemID"),     0,    1,
                                   QStringLiteral("Code"),         0,    1, QStringLiteral("Item Title"), 2010, 1,
                                   QStringLiteral("Lot No"),       1215, 4, QStringLiteral("Qty"),        1170, 4,
                                   QStringLiteral("Rate"),         1200, 4, QStringLiteral("Amount"),     1200, 4,
                                   QStringLiteral("Com."),         1230, 4, QStringLiteral("Com Amt"),    1230, 4,
                                   QStringLiteral("Total Amount"), 1245, 4});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.5));
    Grid->setWordWrap(true);
    auto &t = m_totals;
    bandLabel(t, QStringLiteral("Total :"), 5000, 150, 1400)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Under the grid's Qty, Amount, Com Amt and Total Amount columns.
    txt_NetQty = bandBox(t, "txt_NetQty", 6650, 110, 1170, 0);
    // The left edges follow the column widths. The columns before Amount add up to 850 + 2500 +
    // 2010 + 1215 + 1170 + 1200 = 8945; with the grid's own 60 that is 9005, and the box stands 15
    // further at 9020. A changed column width means moving the boxes to its right too.
    txt_NetAmount = bandBox(t, "txt_NetAmount", 9020, 110, 1200, 0);
    txt_NetComission = bandBox(t, "txt_NetComission", 11450, 110, 1230, 0);
    txt_NetTotalAmount = bandBox(t, "txt_NetTotalAmount", 12680, 110, 1245, 0);

    // Buttons and print choices.
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"));
    // Starts again from the left edge for the button row, reusing the counter of the settlement
    // loop.
    x = 60;
    for (QWidget *b :
         {static_cast<QWidget *>(cmd_First), static_cast<QWidget *>(cmd_Previous), static_cast<QWidget *>(cmd_Next),
          static_cast<QWidget *>(cmd_Last), static_cast<QWidget *>(cmd_New), static_cast<QWidget *>(cmd_Edit),
          static_cast<QWidget *>(cmd_Delete), static_cast<QWidget *>(cmd_Search), static_cast<QWidget *>(cmd_Print),
          static_cast<QWidget *>(chk_AutoPrint), static_cast<QWidget *>(cbo_PrintStyle),
          static_cast<QWidget *>(cmd_Close)}) {
        // Ten buttons of 1050, the print style of 1300 and the check box of 1350, with 60 after
        // each, end at 13870 twips and so stay within the band.
        const int width = b == cbo_PrintStyle ? 1300 : b == chk_AutoPrint ? 1350 : 1050;
        inBand(m_buttons, b, x, 150, width, 420);
        x += width + 60;
    }
    // Qt's setGeometry takes pixels, hence the conversion. The window has a fixed size, so placing
    // the bar once at the bottom is enough.
    stb_Message->setGeometry(0, height() - widgets::twips(330), width(), widgets::twips(330));

    // The vehicle number, lot number and remarks are left out, as they may hold letters.
    for (QLineEdit *b :
         {txt_StoreRent, txt_SupplierCode, txt_PurchCode, txt_ProductCode, txt_Qty, txt_Rate, txt_ComPercentPurchase,
          txt_ComPercent, txt_LabourOP, txt_Labour, txt_Freight, txt_Munshiana, txt_Cash, txt_OtherExp})
        widgets::installKeyFilter(b, widgets::KeyFilter::Number);
    for (QLineEdit *b :
         {txt_Amount, txt_ComAmountPurchase, txt_TotalAmountLine, txt_ComAmount, txt_LabourOPAmount, txt_NetLabour,
          txt_GrossSale, txt_TotalExp, txt_NetSale, txt_NetQty, txt_NetAmount, txt_NetComission, txt_NetTotalAmount}) {
        // These boxes show results and stay disabled in both modes: setEntryState does not list
        // them among its inputs, so nothing there enables them.
        b->setEnabled(false);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = b->palette();
        // Setting the colours for the disabled state replaces the grey that Qt would otherwise
        // draw, which keeps the figures readable.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x20, 0x20, 0x20));
        p.setColor(QPalette::Disabled, QPalette::Base, kEntryColour);
        b->setPalette(p);
    }
    for (QLineEdit *b : {txt_Qty, txt_Rate, txt_ComPercentPurchase, txt_ComPercent, txt_LabourOP, txt_Labour,
                         txt_Freight, txt_Munshiana, txt_Cash, txt_OtherExp, txt_StoreRent})
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // While browsing the invoice is read from its locked boxes.
    for (QWidget *b : findChildren<QWidget *>()) {
        // findChildren goes down through all levels, so a line edit inside a larger control is
        // reached as well. Labels, buttons and frames keep their colours.
        if (!qobject_cast<QLineEdit *>(b) && !qobject_cast<QComboBox *>(b) && b != dtp_Date)
            continue;
        // Starts from the widget's present palette, so the background given to the worked-out
        // boxes above is kept.
        QPalette p = b->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x30, 0x30, 0x30));
        b->setPalette(p);
    }

    // The order of typing: header, entry line, settlement, grid, then the command buttons. The
    // worked-out boxes are absent because they cannot take the focus.
    shell::tabChain(this, QList<QWidget *>{txt_VNo,
                                           cmd_GO,
                                           dtp_Date,
                                           txt_VehicleNo,
                                           dbc_Store,
                                           txt_StoreRent,
                                           txt_SupplierCode,
                                           dbc_Supplier,
                                           txt_Remarks,
                                           txt_PurchCode,
                                           dbc_Purchaser,
                                           txt_ProductCode,
                                           dbc_Product,
                                           txt_LotNo,
                                           txt_Qty,
                                           txt_Rate,
                                           txt_ComPercentPurchase,
                                           cmd_AddEntry,
                                           cmd_ClearEntry,
                                           txt_ComPercent,
                                           txt_LabourOP,
                                           txt_Labour,
                                           txt_Freight,
                                           txt_Munshiana,
                                           txt_Cash,
                                           txt_OtherExp,
                                           Grid}
                              + shell::commandChain(this, cbo_PrintStyle));

    // Typing recomputes; what the window writes into a box does not.
    for (QLineEdit *b : {txt_Qty, txt_Rate, txt_ComPercentPurchase})
        on(b, &QLineEdit::textEdited, [this] {
            if (EditMode != RecordMode::Browse)
                ComputeTradingLine();
        });
    for (QLineEdit *b :
         {txt_ComPercent, txt_LabourOP, txt_Labour, txt_Freight, txt_Munshiana, txt_Cash, txt_OtherExp, txt_StoreRent})
        on(b, &QLineEdit::textEdited, [this] {
            // The store rent stands in the header but is one of the charges, so typing it
            // recomputes the settlement like the boxes of the settlement row.
            if (EditMode != RecordMode::Browse)
                ComputeTradingSettlement();
        });
    // The next lines tie code boxes and lists together in both directions. A typed code selects in
    // the list through codeTyped, and a choice in the list writes the code through listChosen.
    on(txt_PurchCode, &QLineEdit::textEdited, [this] { codeTyped(txt_PurchCode, dbc_Purchaser); });
    on(txt_SupplierCode, &QLineEdit::textEdited, [this] { codeTyped(txt_SupplierCode, dbc_Supplier); });
    on(txt_ProductCode, &QLineEdit::textEdited, [this] { codeTyped(txt_ProductCode, dbc_Product); });
    on(dbc_Purchaser, &widgets::DataCombo::choiceChanged, [this] { listChosen(dbc_Purchaser, txt_PurchCode); });
    on(dbc_Supplier, &widgets::DataCombo::choiceChanged, [this] { listChosen(dbc_Supplier, txt_SupplierCode); });
    // The product has a handler of its own, because choosing an item also brings its rate.
    on(dbc_Product, &widgets::DataCombo::choiceChanged, [this] { productChosen(); });
    // The list is captured by value; the loop variable is gone by the time a lookup is asked for.
    for (widgets::DataCombo *list : {dbc_Purchaser, dbc_Supplier, dbc_Store})
        on(list, &widgets::DataCombo::lookupRequested, [list] { list->setBoundValue(shell::SearchAccountsByTitle()); });
    on(dbc_Product, &widgets::DataCombo::lookupRequested,
       [this] { dbc_Product->setBoundValue(shell::SearchItemsByName()); });
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    // The grid counts rows from 0 and TakeBackParcel from 1, so a click on the first row passes 1.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row) { guard([&] { TakeBackParcel(row + 1); }); });
    // These are the four boxes eventFilter looks for: in the three code boxes Enter or F1 looks up
    // or moves on, and in the COM x box Enter adds the parcel. A box added here needs its case
    // there too.
    for (QLineEdit *b : {txt_PurchCode, txt_SupplierCode, txt_ProductCode, txt_ComPercentPurchase}) {
        b->setProperty("ownsEnter", true);
        b->installEventFilter(this);
    }
    // Comes last because it places the widgets that the five band lists have collected by now.
    layoutGrid();
}

// ---- the frame's roles --------------------------------------------------

void frm_TradingInvoice::fillLists()
{
    // One query serves all three account lists, which therefore offer the same accounts.
    const db::Recordset accounts = shell::detailAccounts();
    for (widgets::DataCombo *list : {dbc_Store, dbc_Supplier, dbc_Purchaser})
        shell::fillCombo(list, accounts, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    // Without accounts a code left in these boxes could refer to nothing in the lists.
    if (accounts.recordCount() == 0) {
        txt_SupplierCode->clear();
        txt_PurchCode->clear();
    }
    // Emptied first, so filling the lists again does not add the four styles a second time.
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems(
        {QStringLiteral("English A"), QStringLiteral("English B"), QStringLiteral("Urdu A"), QStringLiteral("Urdu B")});
    // The position in this list is the style's number: it is set from the enum here and turned
    // back by printStyle() in printDocument. Reordering the entries means reordering the enum.
    cbo_PrintStyle->setCurrentIndex(int(printStyle(core::gDefaultSalePrintStyle)));
    // Discontinued items are not offered. Equal names are ordered by ItemID, so the list keeps a
    // stable order.
    shell::fillCombo(dbc_Product,
                     db::gConnection.query(QStringLiteral("SELECT ItemID, ItemName FROM Items WHERE Discontinue = 0 "
                                                          "ORDER BY UPPER(ItemName), ItemID")),
                     QStringLiteral("ItemName"), QStringLiteral("ItemID"));
}

// Limits browsing to trading invoices of the current session. The session is read at the time of
// the call and bound as a parameter, not written into the text.
shell::DocumentForm::NavigationSql frm_TradingInvoice::buildNavigationSql()
{
    return {
        QStringLiteral("SELECT * FROM Voucher WHERE Voucher.VoucherPrefix = 'TI-' AND Voucher.SessionID = :session"),
        {{"session", core::gCurrentSessionID}}};
}

// State 0 opens the input boxes, 1 locks them, and 2 blanks the window without changing what is
// enabled. Other values do nothing.
void frm_TradingInvoice::setEntryState(int state)
{
    const QList<QWidget *> inputs{txt_VehicleNo,   dbc_Store,
                                  txt_StoreRent,   txt_SupplierCode,
                                  dbc_Supplier,    txt_Remarks,
                                  txt_PurchCode,   dbc_Purchaser,
                                  txt_ProductCode, dbc_Product,
                                  txt_LotNo,       txt_Qty,
                                  txt_Rate,        txt_ComPercentPurchase,
                                  cmd_AddEntry,    cmd_ClearEntry,
                                  txt_ComPercent,  txt_LabourOP,
                                  txt_Labour,      txt_Freight,
                                  txt_Munshiana,   txt_Cash,
                                  txt_OtherExp};
    switch (state) {
    case 0:
    case 1:
        for (QWidget *w : inputs)
            w->setEnabled(state == 0);
        break;
    case 2:
        // A blank invoice starts with the configured store account, while supplier and purchaser
        // start without a choice.
        dbc_Store->setBoundValue(core::gStoreAccount);
        dbc_Supplier->clearChoice();
        dbc_Purchaser->clearChoice();
        // clear() does not emit textEdited, so blanking these boxes starts neither a recomputation
        // nor a code lookup.
        for (QLineEdit *b : {txt_VehicleNo,
                             txt_StoreRent,
                             txt_SupplierCode,
                             txt_Remarks,
                             txt_PurchCode,
                             txt_Qty,
                             txt_Rate,
                             txt_Amount,
                             txt_ComPercentPurchase,
                             txt_ComAmountPurchase,
                             txt_TotalAmountLine,
                             txt_NetQty,
                             txt_NetAmount,
                             txt_NetComission,
                             txt_NetTotalAmount,
                             txt_ComPercent,
                             txt_ComAmount,
                             txt_LabourOP,
                             txt_LabourOPAmount,
                             txt_Labour,
                             txt_NetLabour,
                             txt_Freight,
                             txt_Munshiana,
                             txt_Cash,
                             txt_OtherExp,
                             txt_GrossSale,
                             txt_TotalExp,
                             txt_NetSale})
            b->clear();
        // The product and lot stay for the next invoice of the same lot.
        m_parcels.clear();
        // Redraws from the list just emptied, which takes the rows out of the grid as well.
        showParcels();
        break;
    }
}

// Fills the window from the current record. The order matters: parcels and their totals come
// first, the stored settlement last.
void frm_TradingInvoice::showDocument()
{
    const db::Recordset &r = CurrentRecord;
    m_parcels = loadParcels(CurrentID());
    showParcels();
    // This also works out a settlement from whatever the charge boxes still hold. The stored
    // figures written at the end replace it, so that loop has to stay after this call.
    if (!m_parcels.isEmpty())
        RecalculateTradingTotals();
    txt_VehicleNo->setText(r.text(QStringLiteral("VehicleNo")));
    // A voucher without a store shows none; the null is not read as account number 0.
    if (r.isNull(QStringLiteral("StoreID")))
        dbc_Store->clearChoice();
    else
        dbc_Store->setBoundValue(r.integer(QStringLiteral("StoreID")));
    txt_StoreRent->setText(storedText(r, "StoreRent"));
    // Held until the method returns, so that setting the supplier does not make listChosen write
    // into the code box, which gets the stored account number on the line after.
    const QScopedValueRollback<bool> keep(m_typingCode, true);
    dbc_Supplier->setBoundValue(r.value(QStringLiteral("BankAccountID")));
    txt_SupplierCode->setText(r.text(QStringLiteral("BankAccountID")));
    txt_Remarks->setText(r.text(QStringLiteral("Remarks")));
    // The settlement as stored, not recomputed.
    const std::pair<QLineEdit *, const char *> stored[] = {{txt_ComPercent, "ComPercent"},
                                                           {txt_ComAmount, "ComAmount"},
                                                           {txt_LabourOP, "LabourOP"},
                                                           {txt_LabourOPAmount, "LabourOPAmount"},
                                                           {txt_Labour, "Labour"},
                                                           {txt_NetLabour, "LabourAmount"},
                                                           {txt_Freight, "Expense"},
                                                           {txt_Munshiana, "Munshiana"},
                                                           {txt_Cash, "Cash"},
                                                           {txt_OtherExp, "OtherExp"},
                                                           {txt_GrossSale, "TotalAmount"},
                                                           {txt_TotalExp, "TotalExp"},
                                                           {txt_NetSale, "NetAmount"}};
    for (const auto &[box, column] : stored)
        box->setText(storedText(r, column));
}

// Proposes the remarks for the new serial number. AddEntry replaces them with a running text as
// parcels come in.
void frm_TradingInvoice::newRecordStarted(qint64 serial)
{
    txt_Remarks->setText(newInvoiceRemarks(Money(serial)));
    if (dtp_Date->isEnabled())
        dtp_Date->setFocus();
}

// Empties the purchaser and quantity part of the entry line, so that nothing left over is taken
// for part of the invoice being edited. The parcels already loaded stay.
void frm_TradingInvoice::editStarted()
{
    ClearEntryLine();
    if (txt_PurchCode->isEnabled())
        txt_PurchCode->setFocus();
}

// Arranges the window for browsing or entering, as EditMode has it at the time of the call, so it
// has to run again after a change of mode.
void frm_TradingInvoice::layoutGrid()
{
    const bool entering = EditMode != RecordMode::Browse;
    const int settlementTop = entering ? kSettlementEntryTop : kSettlementBrowseTop;
    const int detailTop = entering ? kDetailEntryTop : kDetailBrowseTop;
    // Each band ends where the next begins, and the grid stays in its own.
    widgets::place(FraMain, {0, kHeaderTop, kBandWidth, kEntryTop - kHeaderTop});
    // The entry frame is placed in both modes but hidden while browsing, when the settlement
    // occupies the same top.
    widgets::place(FraPurchase, {0, kEntryTop, kBandWidth, kSettlementEntryTop - kEntryTop});
    FraPurchase->setVisible(entering);
    widgets::place(FraTotal, {0, settlementTop, kBandWidth, detailTop - settlementTop});
    widgets::place(FraDetail, {0, detailTop, kBandWidth, kDetailBottom - detailTop});
    widgets::place(Frame1, {0, kTotalsTop, kBandWidth, kButtonsTop - kTotalsTop});
    widgets::place(Frame3, {0, kButtonsTop, kBandWidth, 705});
    // The frames go to the bottom before the bands are placed. Lowered frames with raised controls
    // keep the backgrounds from covering the boxes.
    for (QFrame *f : {FraMain, FraPurchase, FraTotal, FraDetail, Frame1, Frame3})
        f->lower();
    placeBand(m_header, kHeaderTop);
    // The entry band is the one whose visibility follows the mode; its boxes are hidden one by
    // one, since hiding the frame does not hide its siblings.
    placeBand(m_entry, kEntryTop, entering);
    placeBand(m_settlement, settlementTop);
    placeBand(m_totals, kTotalsTop);
    placeBand(m_buttons, kButtonsTop);
    // Both modes end at the same height: 3000 + 100 + 3950 and 1750 + 120 + 5180 each give 7050,
    // which leaves 30 twips above the totals.
    widgets::place(Grid, {60, detailTop + (entering ? 100 : 120), kBandWidth - 120, entering ? 3950 : 5180});
    Grid->raise();
    Grid->scrollToBottom();
}

// Reads the eight typed charges. They are matched to the fields of Charges by position alone, so a
// new or moved field there must be followed here, or a figure silently lands under another charge.
Charges frm_TradingInvoice::charges() const
{
    return {valueOf(txt_ComPercent), valueOf(txt_LabourOP), valueOf(txt_Labour),   valueOf(txt_Freight),
            valueOf(txt_Munshiana),  valueOf(txt_Cash),     valueOf(txt_OtherExp), valueOf(txt_StoreRent)};
}

// Takes the invoice as the window shows it now. Checking, finding the posting accounts, saving and
// updating all start from this, so what is checked and what is posted are gathered in the same
// way.
TradingInvoice frm_TradingInvoice::invoice() const
{
    TradingInvoice inv;
    inv.date = dtp_Date->value();
    inv.number = valueOf(txt_VNo);
    inv.vehicleNo = txt_VehicleNo->text();
    // An account number of 0 stands for "nothing chosen", here and for the supplier.
    inv.store = dbc_Store->hasChoice() ? dbc_Store->boundValue().toLongLong() : 0;
    inv.supplier = dbc_Supplier->hasChoice() ? dbc_Supplier->boundValue().toLongLong() : 0;
    inv.remarks = txt_Remarks->text();
    inv.charges = charges();
    // The parcels come from the list and not from the grid's texts.
    inv.parcels = m_parcels;
    return inv;
}

// checkTradingInvoice finds the reason for a refusal, if there is one, and passes() turns that
// into the yes or no the form asks for.
bool frm_TradingInvoice::validate() { return passes(checkTradingInvoice(invoice())); }

// invoice() is a temporary that ends with this statement, so the pointers returned must refer to
// settings that live on and not to fields of the invoice.
std::vector<const qint64 *> frm_TradingInvoice::postingAccounts() const { return postingSettings(invoice()); }

qint64 frm_TradingInvoice::saveNewRecord() { return postTradingInvoice(invoice()).voucherId; }

// Posts the window's present contents again under the existing voucher ID, where saveNewRecord
// returns the ID of a new one.
void frm_TradingInvoice::updateRecord(qint64 voucherId) { repostTradingInvoice(voucherId, invoice()); }

void frm_TradingInvoice::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

// Asks whether other tables refer to the voucher, by its VoucherID.
bool frm_TradingInvoice::deleteRefused(qint64 voucherId)
{
    return shell::CheckReferences(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), voucherId);
}

// Prints in the style chosen in the window, which may differ from the default setting. The
// language half of the style picks the report, and the A or B half decides the margins.
void frm_TradingInvoice::printDocument()
{
    const PrintStyle style = printStyle(cbo_PrintStyle->currentIndex());
    // Without a current record the rows stay empty, so no voucher is looked up. The rows come from
    // the stored voucher, while the date in the heading is read from the window.
    const QVector<QVector<QVariant>> rows = hasRecord() ? tradingBillRows(CurrentID(), style)
                                                        : QVector<QVector<QVariant>>();
    // The condition picks one of two report members by pointer. The C locale keeps the month's
    // short name English whatever the computer's language.
    std::shared_ptr<reportengine::Report> report = makePrintout(
        isUrdu(style) ? &_Cls_Tavo::rpt_SaleInvoiceA : &_Cls_Tavo::rpt_SaleInvoice, rows,
        QStringLiteral("Sales Bill Invoice"),
        {core::gCompanyName,
         QStringLiteral(" Dated:") + QLocale::c().toString(dtp_Date->value(), QStringLiteral("dd-MMM-yyyy")),
         core::gLetterHeadFooter});
    // No report means nothing to show, and the margins below would need one.
    if (!report)
        return;
    // B styles take their margins from the settings; A styles keep those of the report itself.
    if (isStyleB(style)) {
        report->setTopMargin(core::gLabReportTopMargin);
        report->setBottomMargin(core::gLabReportBottomMargin);
    }
    // Ownership passes on here, so the pointer must not be used afterwards.
    showReport(std::move(report));
}

// ---- parcels and settlement ---------------------------------------------

void frm_TradingInvoice::ComputeTradingLine()
{
    // Shows the line's figures during typing. They are a preview: AddEntry works them out again
    // for the parcel and does not read these boxes.
    const ParcelFigures f = parcelFigures(valueOf(txt_Qty), valueOf(txt_Rate), valueOf(txt_ComPercentPurchase));
    txt_Amount->setText(numberText(f.amount));
    txt_ComAmountPurchase->setText(numberText(f.commission));
    txt_TotalAmountLine->setText(numberText(f.total));
}

// Works out the settlement from the parcels in the list and the charges in the boxes. It writes
// worked-out boxes only, so it can run on each keystroke without disturbing what is being typed.
void frm_TradingInvoice::ComputeTradingSettlement()
{
    const ParcelTotals t = parcelTotals(m_parcels);
    // The parcels' amount and quantity go in; their own commission and total are not passed on.
    const Settlement s = settle(t.amount, t.qty, charges());
    txt_ComAmount->setText(numberText(s.comAmount));
    txt_LabourOPAmount->setText(numberText(s.labourOPAmount));
    txt_NetLabour->setText(numberText(s.netLabour));
    txt_GrossSale->setText(numberText(s.grossSale));
    txt_TotalExp->setText(numberText(s.totalExpense));
    txt_NetSale->setText(numberText(s.netSale));
}

void frm_TradingInvoice::showTotals(const ParcelTotals &t)
{
    txt_NetQty->setText(numberText(t.qty));
    txt_NetAmount->setText(numberText(t.amount));
    txt_NetComission->setText(numberText(t.commission));
    txt_NetTotalAmount->setText(numberText(t.total));
}

// To be called after a change to m_parcels, since neither the net boxes nor the settlement notice
// one by themselves.
void frm_TradingInvoice::RecalculateTradingTotals()
{
    showTotals(parcelTotals(m_parcels));
    ComputeTradingSettlement();
}

// Rebuilds the grid from nothing, so row n always shows the parcel at position n - 1.
// TakeBackParcel relies on this to find the clicked parcel.
void frm_TradingInvoice::showParcels()
{
    Grid->clearRows();
    // A row is one text with tabs between the columns, in the order set up in the constructor.
    for (const Parcel &p : m_parcels)
        Grid->AddItem(QStringList{QString::number(p.purchaser), p.purchaserCode, p.purchaserTitle,
                                  QString::number(p.itemId), p.itemCode, p.itemTitle, p.lotNo, numberText(p.qty),
                                  numberText(p.rate), numberText(p.amount), numberText(p.commissionPerUnit),
                                  numberText(p.commission), numberText(p.total)}
                          .join(u'\t'));
    // The newest parcels in view.
    Grid->scrollToBottom();
}

// Turns the entry line into a parcel at the end of the list, redraws and recomputes, then rewrites
// the remarks with the new net quantity and returns to the purchaser code for the next one.
void frm_TradingInvoice::AddEntry()
{
    const qint64 purchaser = dbc_Purchaser->hasChoice() ? dbc_Purchaser->boundValue().toLongLong() : 0;
    const qint64 item = dbc_Product->hasChoice() ? dbc_Product->boundValue().toLongLong() : 0;
    const Money qty = valueOf(txt_Qty);
    // A refused entry leaves the list and the rest of the line as they were, so the user can
    // correct it and add again.
    if (const std::optional<Refusal> refused = checkParcelEntry(purchaser, item, qty)) {
        // A refused quantity is emptied before the message, so that a new one can be typed
        // straight away.
        if (refused->focus == QLatin1String("txt_Qty"))
            txt_Qty->clear();
        passes(refused);
        return;
    }
    // Codes and titles are copied as the window shows them, so the grid can be redrawn without
    // asking the database again.
    Parcel p;
    p.purchaser = purchaser;
    p.purchaserCode = txt_PurchCode->text();
    p.purchaserTitle = dbc_Purchaser->currentText();
    p.itemId = item;
    p.itemCode = txt_ProductCode->text();
    p.itemTitle = dbc_Product->currentText();
    p.lotNo = txt_LotNo->text();
    p.qty = qty;
    p.rate = valueOf(txt_Rate);
    p.commissionPerUnit = valueOf(txt_ComPercentPurchase);
    // From quantity, rate and COM x as they stand: a rate the product set
    // after the quantity was typed counts too.
    computeFigures(p);
    // The list changes first, because the grid and the totals are both drawn from it.
    m_parcels.append(p);
    showParcels();
    RecalculateTradingTotals();
    ClearEntryLine();
    // The net quantity of the parcels, not read back from its box.
    txt_Remarks->setText(runningNarration(valueOf(txt_VNo), txt_VehicleNo->text(), parcelTotals(m_parcels).qty));
    if (txt_PurchCode->isEnabled())
        txt_PurchCode->setFocus();
}

// Clears the purchaser, the quantity and the worked-out figures. Product, lot, rate and COM x
// stay, so one lot can be split among several purchasers by typing just a code and a quantity each
// time.
void frm_TradingInvoice::ClearEntryLine()
{
    // Keeps listChosen from answering while the code and the list are emptied together.
    const QScopedValueRollback<bool> keep(m_typingCode, true);
    txt_PurchCode->clear();
    dbc_Purchaser->clearChoice();
    for (QLineEdit *b : {txt_Qty, txt_Amount, txt_ComAmountPurchase, txt_TotalAmountLine})
        b->clear();
}

// Moves a parcel from the list back to the entry line for correction; the row counts from 1. It
// leaves the invoice at once and returns only through AddEntry, which puts it at the end of the
// list.
void frm_TradingInvoice::TakeBackParcel(int row)
{
    if (EditMode == RecordMode::Browse)
        return;
    // A line already begun is not overwritten: purchaser name, amount and purchaser code are
    // looked at before a parcel may take their place.
    if (!shell::entryBoxesClear({dbc_Purchaser->currentText(), txt_Amount->text(), txt_PurchCode->text()}))
        return;
    // A row outside the list takes nothing back, and the focus still goes to the purchaser code.
    // In an empty invoice size() is 0, so no row passes.
    if (row >= 1 && row <= m_parcels.size()) {
        const Parcel p = m_parcels.takeAt(row - 1);
        {
            // The inner block ends the flag early. It covers the purchaser, whose code is written
            // directly, and is back to its former value when the product is set.
            const QScopedValueRollback<bool> keep(m_typingCode, true);
            dbc_Purchaser->setBoundValue(p.purchaser);
            txt_PurchCode->setText(QString::number(p.purchaser));
        }
        dbc_Product->setBoundValue(p.itemId);
        // After the product, which proposes its own rate.
        txt_ProductCode->setText(p.itemCode);
        txt_LotNo->setText(p.lotNo.trimmed());
        txt_Qty->setText(numberText(p.qty));
        txt_Rate->setText(numberText(p.rate));
        // The figures are written as the parcel holds them. setText does not emit textEdited, so
        // nothing is recomputed in between.
        txt_Amount->setText(numberText(p.amount));
        txt_ComPercentPurchase->setText(numberText(p.commissionPerUnit));
        txt_ComAmountPurchase->setText(numberText(p.commission));
        txt_TotalAmountLine->setText(numberText(p.total));
        // The parcel is out of the list by now, so the redrawn grid closes the gap and the rows
        // below move up by one.
        showParcels();
        RecalculateTradingTotals();
    }
    if (txt_PurchCode->isEnabled())
        txt_PurchCode->setFocus();
}

// ---- code boxes and lists -----------------------------------------------

void frm_TradingInvoice::codeTyped(QLineEdit *code, widgets::DataCombo *list)
{
    // Blanks around the code do not count, and a code of blanks alone clears the choice.
    const QString t = code->text().trimmed();
    // While the flag is set the list's change does not write into the code box, which would alter
    // the text under the user's cursor. The former value comes back when the method ends, also
    // after an exception.
    const QScopedValueRollback<bool> typing(m_typingCode, true);
    if (t.isEmpty())
        list->clearChoice();
    else if (list == dbc_Product)
        list->setBoundValue(ledger::GetItemIdByCode(t));
    else
        list->setBoundValue(ledger::FindAccountNo(t));
}

// The way back from list to code, for a choice made in the list itself; without a choice the code
// box is emptied.
void frm_TradingInvoice::listChosen(widgets::DataCombo *list, QLineEdit *code)
{
    if (m_typingCode)
        return;
    // setText does not emit textEdited, so codeTyped is not called in turn and the two cannot
    // chase each other.
    code->setText(list->hasChoice() ? ledger::GetAccountNoText(list->boundValue().toLongLong()) : QString());
}

// Brings the code and the purchase rate of the chosen product. The rate is set even while a code
// is being typed; the code box is then left alone.
void frm_TradingInvoice::productChosen()
{
    if (!dbc_Product->hasChoice()) {
        // A half-typed code may match no item yet, and clearing the box would wipe it at each
        // keystroke.
        if (!m_typingCode)
            txt_ProductCode->clear();
        txt_Rate->setText(QStringLiteral("0"));
        return;
    }
    const db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT ItemCode, PRate FROM vw_Items WHERE ItemID = :i"), {{"i", dbc_Product->boundValue()}});
    // An item the view does not return gets the rate 0, so the rate of the product chosen before
    // cannot stay behind.
    if (r.recordCount() == 0) {
        txt_Rate->setText(QStringLiteral("0"));
        return;
    }
    if (!m_typingCode)
        txt_ProductCode->setText(r.text(QStringLiteral("ItemCode")));
    txt_Rate->setText(numberText(r.money(QStringLiteral("PRate"))));
}

// Answers Enter and F1 in a code box. F1 first fetches a code from a search window, then both keys
// move the focus on.
void frm_TradingInvoice::codeKey(QLineEdit *code, bool f1)
{
    if (f1) {
        if (code == txt_PurchCode)
            code->setText(shell::SearchAccountsByNumber().toString());
        else if (code == txt_SupplierCode)
            code->setText(shell::SearchAccountsByTitle().toString());
        else
            code->setText(shell::SearchItemsByCode().toString());
        // Called by hand, because the code was written by setText and the connection to textEdited
        // does not react to that.
        codeTyped(code, code == txt_PurchCode ? dbc_Purchaser : code == txt_SupplierCode ? dbc_Supplier : dbc_Product);
    }
    // If the code found its entry, the list beside it is skipped; otherwise the focus goes to that
    // list for choosing by name. A known purchaser code thus leads straight to the product code.
    QWidget *next = nullptr;
    if (code == txt_PurchCode)
        next = dbc_Purchaser->hasChoice() ? static_cast<QWidget *>(txt_ProductCode) : dbc_Purchaser;
    else if (code == txt_SupplierCode)
        next = dbc_Supplier->hasChoice() ? static_cast<QWidget *>(txt_PurchCode) : dbc_Supplier;
    else
        next = dbc_Product->hasChoice() ? static_cast<QWidget *>(txt_LotNo) : dbc_Product;
    if (next->isEnabled())
        next->setFocus();
}

// Catches keys before the watched box sees them. Returning true ends the event there, so the same
// Enter is not handled a second time by the box or by the shared form.
bool frm_TradingInvoice::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Qt reports the main Enter key and the one on the number pad as two different keys.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // COM x is the last typed box of the entry line, so Enter there adds the parcel without a
        // trip to the button.
        if (o == txt_ComPercentPurchase && enter) {
            guard([this] { AddEntry(); });
            return true;
        }
        for (QLineEdit *code : {txt_PurchCode, txt_SupplierCode, txt_ProductCode})
            if (o == code && (enter || key == Qt::Key_F1)) {
                guard([&] { codeKey(code, key == Qt::Key_F1); });
                return true;
            }
    }
    // Other keys, events and objects go on to the base class, which may have filters of its own.
    return DocumentForm::eventFilter(o, e);
}

} // namespace trading
