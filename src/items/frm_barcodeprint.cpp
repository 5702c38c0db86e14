/*
 * Lets the user gather items and label counts in a grid, then previews or prints them as a barcode
 * sheet. An item is picked by code or by name, and each choice fills in the other along with a
 * suggested count; adding it moves the entry into the grid, and clicking a grid line moves it back
 * for editing. The grid is the sole store of the lines: totals, limit checks and printing reread
 * it. Lists load on first activation, after the constructor has connected the signals. The sheet
 * rules and row building come from the barcodesheet functions.
 */
#include "items/frm_barcodeprint.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/recordrules.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace items {

using db::gConnection;
using money::Money;
using widgets::Twips;

namespace {

// The text boxes of this window share a limit of nine characters.
QLineEdit *centredBox(QWidget *parent, const char *name, const Twips &at)
{
    QLineEdit *b = widgets::box(parent, QLatin1String(name), at);
    b->setMaxLength(9);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, const Twips &at)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    widgets::place(c, at);
    return c;
}

} // namespace

// Builds and connects the controls but runs no query; the group and item lists are filled by
// formActivate.
frm_BarCodePrint::frm_BarCodePrint(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_BarCodePrint"));
    setWindowTitle(QStringLiteral(" Bar Code Stickers Printing"));
    setPicture(QStringLiteral("reportGraphics"));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);
    setFixedSize(widgets::twips(9960), widgets::twips(8745));

    widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Bar Code Stickers Printing"), {},
                     {360, 120, 6000, 420});
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    widgets::place(frame, {45, 600, 9870, 7760});

    auto labelAt = [&](const QString &text, const Twips &at) {
        widgets::label(frame, QString(), text, Qt::AlignLeft | Qt::AlignBottom, at);
    };
    labelAt(QStringLiteral("Group Name"), {135, 180, 2000, 240});
    dbc_Group = widgets::box<widgets::DataCombo>(frame, QStringLiteral("dbc_Group"), {135, 420, 5565, 420});
    labelAt(QStringLiteral("Sheet Style"), {5730, 180, 1440, 240});
    Cbo_Sheet = widgets::box<QComboBox>(frame, QStringLiteral("Cbo_Sheet"), {5730, 420, 1440, 420});
    labelAt(QStringLiteral("Total Labels"), {7185, 180, 1155, 240});
    txt_Total = centredBox(frame, "txt_Total", {7185, 420, 1155, 420});
    // Display only: updateTotal is what writes it, from the grid lines.
    txt_Total->setEnabled(false);
    Chk_Company = checkBox(frame, "Chk_Company", QStringLiteral("Include Company Name in BarCode"),
                           {2160, 900, 3600, 240});
    chk_AutoPrint = checkBox(frame, "chk_AutoPrint", QStringLiteral("Auto Print"), {8430, 0, 1335, 240});
    chk_AutoPrint->setLayoutDirection(Qt::RightToLeft); // the box at the right of its caption
    cmd_Print = widgets::button(frame, QStringLiteral("cmd_Print"), QStringLiteral("&Print"), {8400, 300, 1395, 615});

    labelAt(QStringLiteral("Code"), {135, 1150, 975, 240});
    txt_Code = centredBox(frame, "txt_Code", {135, 1400, 975, 420});
    labelAt(QStringLiteral("Item Name :"), {1140, 1150, 3000, 240});
    dbc_Item = widgets::box<widgets::DataCombo>(frame, QStringLiteral("dbc_Item"), {1140, 1400, 6015, 420});
    labelAt(QStringLiteral("No.of Labels"), {7185, 1150, 1155, 240});
    txt_QtyUsed = centredBox(frame, "txt_QtyUsed", {7185, 1400, 1155, 420});
    cmd_AddEntry = widgets::button(frame, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "),
                                   {8400, 1400, 675, 420});
    cmd_ClearEntry = widgets::button(frame, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "),
                                     {9090, 1400, 705, 420});
    Grid = widgets::box<widgets::TextGrid>(frame, QStringLiteral("Grid"), {90, 1900, 9690, 5760});
    // In a Qt dialog an auto-default button can be pressed by Enter in another field, which would
    // clash with Enter moving the focus.
    for (QPushButton *b : {cmd_Print, cmd_AddEntry, cmd_ClearEntry})
        b->setAutoDefault(false);

    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->addPanel();
    widgets::place(stb_Message, {0, 8745 - 345, 9960, 345});

    widgets::installKeyFilter(txt_Code, widgets::KeyFilter::Number);
    widgets::installKeyFilter(txt_QtyUsed, widgets::KeyFilter::Number);
    const QList<QWidget *> order{dbc_Group,    Cbo_Sheet,      txt_Total, txt_Code,  dbc_Item,      txt_QtyUsed,
                                 cmd_AddEntry, cmd_ClearEntry, Grid,      cmd_Print, chk_AutoPrint, Chk_Company};
    // setTabOrder links two widgets at a time, so the chain has to be built pair by pair from the
    // front.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QLineEdit *b : {txt_Code, txt_QtyUsed})
        b->installEventFilter(this);
    // Enter in the count adds the line instead of walking on.
    txt_QtyUsed->setProperty("ownsEnter", true);

    // The code and item boxes fill each other. The focus test lets only the box the user is in
    // start a lookup; without it, the text that showItem writes here would set off a second one.
    connect(txt_Code, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (txt_Code->hasFocus())
            shell::guardedCall([&] { codeTyped(t); });
    });
    // The same focus test, for the other direction.
    connect(dbc_Item, &widgets::DataCombo::choiceChanged, this, [this] {
        if (dbc_Item->hasFocus())
            shell::guardedCall([this] { itemChosen(); });
    });
    // The search is narrowed to the chosen group, if there is one. An invalid result, or an item
    // the list does not accept, clears the choice. itemChosen is called directly because the
    // choiceChanged handler acts only while the box has focus.
    connect(dbc_Item, &widgets::DataCombo::lookupRequested, this, [this] {
        shell::guardedCall([this] {
            QList<qint64> groups;
            if (dbc_Group->hasChoice())
                groups << dbc_Group->boundValue().toLongLong();
            const QVariant picked = shell::SearchItemsByName(std::nullopt, groups);
            if (!picked.isValid() || !dbc_Item->setBoundValue(picked))
                dbc_Item->clearChoice();
            itemChosen();
        });
    });
    // The entry is emptied first, as its item may not belong to the new group. Lines already in
    // the grid stay, so one sheet can mix groups.
    connect(dbc_Group, &widgets::DataCombo::choiceChanged, this, [this] {
        shell::guardedCall([this] {
            txt_Code->clear();
            dbc_Item->clearChoice();
            txt_QtyUsed->clear();
            PopulateItems();
        });
    });
    connect(cmd_ClearEntry, &QPushButton::clicked, this, [this] {
        clearEntry();
        focusCode();
    });
    connect(cmd_AddEntry, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(Grid, &QTableWidget::cellClicked, this, [this] { shell::guardedCall([this] { takeLineBack(); }); });
    // Both controls stay disabled while the sheet is made, so a second click cannot start another
    // printout meanwhile.
    connect(cmd_Print, &QPushButton::clicked, this, [this] {
        cmd_Print->setEnabled(false);
        chk_AutoPrint->setEnabled(false);
        shell::guardedCall([this] { printSheet(); });
        cmd_Print->setEnabled(true);
        chk_AutoPrint->setEnabled(true);
    });
}

void frm_BarCodePrint::formLoad()
{
    // Columns 0 to 3 hold item id, code, name and count. addEntry writes them in this order, and
    // lines and takeLineBack read them by number, so a change here must be made there too.
    shell::SetupGridColumns(Grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("Code"), 1050, 4,
                                   QStringLiteral("Item Name"), 6050, 1, QStringLiteral("No.Of.Labels"), 1850, 4});
    Grid->setWordWrap(true);
    // Adding 0.5 rounds to the nearest whole number before the cast cuts the fraction: 25 gives
    // 37.5 and so 38.
    Grid->setHeaderHeight(int(Grid->HeaderHeight() * 1.5 + 0.5));
    Grid->clearRows();
    shell::CenterForm(this);
}

void frm_BarCodePrint::formActivate()
{
    // Later activations skip the loading, so returning to the window keeps the sheet style, the
    // group and a half-made entry.
    if (!m_loaded) {
        shell::guardedCall([this] {
            stb_Message->setPanelWidth(1, 0);
            stb_Message->setPanelText(1, QStringLiteral("Bar Code Stickers Printing Utility..."));
            Cbo_Sheet->clear();
            Cbo_Sheet->addItems(
                {QStringLiteral("33"), QStringLiteral("56"), QStringLiteral("65"), QStringLiteral("96")});
            // Index 1 is the 56-label sheet, the same default as LabelStyle.
            Cbo_Sheet->setCurrentIndex(1);
            shell::fillCombo(dbc_Group,
                             gConnection.query(
                                 QStringLiteral("SELECT GroupID, GroupName FROM Groups WHERE Discontinue = 0 ORDER BY ")
                                 + db::dialect::ci(QStringLiteral("GroupName"))),
                             QStringLiteral("GroupName"), QStringLiteral("GroupID"));
            PopulateItems();
        });
        m_loaded = true;
    }
    focusCode();
}

void frm_BarCodePrint::focusCode()
{
    if (txt_Code->isEnabled())
        txt_Code->setFocus();
}

// Reloads the item list for the chosen group, or for all groups when none is chosen, and leaves no
// item selected. The group parameter is added together with its condition, so the query and its
// bindings stay in step.
void frm_BarCodePrint::PopulateItems()
{
    QString sql = QStringLiteral("SELECT ItemID, ItemName FROM vw_Items WHERE Discontinue = 0");
    db::Params params;
    if (dbc_Group->hasChoice()) {
        sql += QStringLiteral(" AND GroupID = :g");
        params.insert(QStringLiteral("g"), dbc_Group->boundValue());
    }
    shell::fillCombo(
        dbc_Item,
        gConnection.query(sql + QStringLiteral(" ORDER BY ") + db::dialect::ci(QStringLiteral("ItemName")), params),
        QStringLiteral("ItemName"), QStringLiteral("ItemID"));
    dbc_Item->clearChoice();
}

// Looks up one item and fills the boxes the user did not use. The condition text also sets the
// direction: if it starts with ItemID the code box is filled, otherwise the item box. It becomes
// part of the SQL, so pass fixed text only and put the user's input in value, which is bound as
// :v.
void frm_BarCodePrint::showItem(const QString &where, const QVariant &value)
{
    const db::Recordset r = gConnection.query(
        QStringLiteral("SELECT ItemID, ItemCode, Opening FROM vw_Items WHERE Type = 1 AND ") + where, {{"v", value}});
    if (r.recordCount() == 0) {
        // On a miss the box being used is left alone, so a code can be typed on: 12 may match
        // nothing on the way to 123.
        if (where.startsWith(QLatin1String("ItemID")))
            txt_Code->clear();
        else
            dbc_Item->clearChoice();
        txt_QtyUsed->clear();
        return;
    }
    if (where.startsWith(QLatin1String("ItemID")))
        txt_Code->setText(r.text(QStringLiteral("ItemCode")));
    else
        dbc_Item->setBoundValue(r.value(QStringLiteral("ItemID")));
    // The item's Opening figure is offered as the label count, and the user may overwrite it.
    txt_QtyUsed->setText(r.text(QStringLiteral("Opening")));
}

// Runs at each change of the text, so typing 105 looks up 1, 10 and 105 in turn. Text that is not
// a whole number clears the item and count without a query.
void frm_BarCodePrint::codeTyped(const QString &text)
{
    const QString code = text.trimmed();
    bool whole = false;
    const qint64 n = code.toLongLong(&whole);
    if (code.isEmpty() || !whole) {
        dbc_Item->clearChoice();
        txt_QtyUsed->clear();
        return;
    }
    showItem(QStringLiteral("ItemCode = :v"), n);
}

// The counterpart of codeTyped, starting from the item box; with no choice it empties the code and
// count.
void frm_BarCodePrint::itemChosen()
{
    if (!dbc_Item->hasChoice()) {
        txt_Code->clear();
        txt_QtyUsed->clear();
        return;
    }
    showItem(QStringLiteral("ItemID = :v"), dbc_Item->boundValue());
}

void frm_BarCodePrint::clearEntry()
{
    txt_Code->clear();
    dbc_Item->clearChoice();
    txt_QtyUsed->clear();
}

// Gives 0 while the list is still empty, and a sheet of 0 refuses any positive count.
int frm_BarCodePrint::sheet() const { return Cbo_Sheet->currentText().toInt(); }

QList<LabelLine> frm_BarCodePrint::lines() const
{
    QList<LabelLine> out;
    // Row 0 is the heading, so the lines start at 1. A count that does not parse is taken as zero.
    for (int r = 1; r < Grid->Rows(); ++r)
        out.append({Grid->TextMatrix(r, 0).toLongLong(), Grid->TextMatrix(r, 1), Grid->TextMatrix(r, 2),
                    Money::parse(Grid->TextMatrix(r, 3)).value_or(Money())});
    return out;
}

void frm_BarCodePrint::updateTotal() { txt_Total->setText(labelTotal(lines()).toPlainString()); }

void frm_BarCodePrint::addEntry()
{
    // With no item chosen the id is 0, which addLineRefusal reports as a missing name.
    LabelLine line{dbc_Item->hasChoice() ? dbc_Item->boundValue().toLongLong() : 0, txt_Code->text(),
                   dbc_Item->currentText(), shell::leadingNumber(txt_QtyUsed->text())};
    if (const auto refusal = addLineRefusal(lines(), line, sheet())) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Information);
        // The box to focus is chosen by how the message begins: a missing or repeated item goes to
        // the item box, a missing count or a full sheet to the count box. Rewording the texts in
        // addLineRefusal can therefore move the focus.
        QWidget *focus = refusal->startsWith(QLatin1String("Item Name"))
                                 || refusal->startsWith(QLatin1String("This Product"))
                             ? static_cast<QWidget *>(dbc_Item)
                             : txt_QtyUsed;
        if (focus->isEnabled())
            focus->setFocus();
        return;
    }
    Grid->AddItem(
        QStringList{QString::number(line.itemId), line.code, line.name, line.count.toPlainString()}.join(u'\t'));
    // Must follow AddItem, since the total is recounted from the grid.
    updateTotal();
    clearEntry();
    focusCode();
}

// Moves the clicked line from the grid back into the entry boxes. While it is out it counts
// neither towards the total nor as a duplicate, so the same item can be added again with another
// count.
void frm_BarCodePrint::takeLineBack()
{
    // An entry in progress would be overwritten, so the click is ignored unless the boxes are
    // clear.
    if (!shell::entryBoxesClear({txt_Code->text(), dbc_Item->currentText(), txt_QtyUsed->text()}))
        return;
    const int row = Grid->Row();
    if (row < 1 || row >= Grid->Rows())
        return;
    txt_Code->setText(Grid->TextMatrix(row, 1));
    dbc_Item->setBoundValue(Grid->TextMatrix(row, 0).toLongLong());
    // The count is set last, because a lookup started by the code or item box would replace it
    // with the item's Opening figure.
    txt_QtyUsed->setText(Grid->TextMatrix(row, 3));
    // Row() counts the heading and removeRow does not: grid row 3 is removed as 2. The cells are
    // read beforehand, as the rows below move up.
    Grid->removeRow(row - 1);
    updateTotal();
    focusCode();
}

void frm_BarCodePrint::printSheet()
{
    const int size = sheet();
    // The sheet style may have changed since the lines were added: 60 labels accepted for 65 are
    // refused after a switch to 56. The added count is zero because the lines are already in the
    // total.
    if (const auto refusal = sheetLimitRefusal(size, labelTotal(lines()), Money())) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Information);
        if (txt_QtyUsed->isEnabled())
            txt_QtyUsed->setFocus();
        return;
    }
    const LabelStyle style{size, Chk_Company->isChecked(), core::gBarCodePrefix, core::gCompanyName};
    const reportengine::Rows rows = labelRows(lines(), style);
    // Reached with an empty grid, and also when each line's count rounds to zero or its item no
    // longer exists.
    if (rows.isEmpty()) {
        widgets::msgBox(QStringLiteral("No Data Found To Preview Report...."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Preview Report"));
        return;
    }
    std::unique_ptr<reportengine::Report> report = shell::gReportLibrary.makeOrTell(sheetLayout(size));
    if (!report)
        return;
    report->setTitle(QStringLiteral("Product Barcode Report"));
    report->setRows(rows);
    report->discardSavedData();
    // The style carries the same size that chose the layout, so the parameters match the report
    // they are set on.
    setSheetParameters(*report, style);
    // A direct print is done with the report when this method ends; a preview takes over ownership
    // through the shared pointer.
    if (chk_AutoPrint->isChecked())
        report->printNow();
    else
        frm_ReportViewer::preview(std::shared_ptr<reportengine::Report>(std::move(report)), 120);
}

bool frm_BarCodePrint::eventFilter(QObject *o, QEvent *e)
{
    // The selection is queued to run after the focus event, since a mouse click that gives the
    // focus would otherwise place the cursor and undo it.
    if (e->type() == QEvent::FocusIn && (o == txt_Code || o == txt_QtyUsed))
        QMetaObject::invokeMethod(static_cast<QLineEdit *>(o), &QLineEdit::selectAll, Qt::QueuedConnection);
    if (e->type() == QEvent::KeyPress && o == txt_QtyUsed) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Return is the main key and Enter the keypad's. Returning true stops the key here, so the
        // focus goes where addEntry puts it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addEntry();
            return true;
        }
    }
    return Form::eventFilter(o, e);
}

} // namespace items
