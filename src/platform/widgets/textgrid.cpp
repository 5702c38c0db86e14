/*
 * Adapts Qt's table widget to a grid whose row numbers count the header as row 0, so data row n is
 * Qt's row n - 1. Text comes in through AddItem or setTextMatrix, which get their item from cell()
 * and align it by the column's code. The width and the code of each column are kept in two vectors
 * that setCols resizes together with the columns, so setCols has to come before any call that
 * names a column. Drawing is left to Qt except for cells with Arabic script, which a delegate
 * paints in Nastaliq.
 */
#include "platform/widgets/textgrid.h"

#include "platform/nastaliq/nastaliq.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

namespace widgets {

namespace {

// Cells holding Urdu show it in Nastaliq, as the Urdu boxes and the
// printouts do; every other cell is drawn as Qt draws it.
class UrduCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Qt paints the cell without its text, then the Nastaliq line is drawn over it. Without Arabic
    // script, or without the Nastaliq face, the cell goes to Qt whole.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!nastaliq::hasArabicScript(text) || !nastaliq::available()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // With the text emptied the style still draws the background and the selection, but no
        // second copy of the words under the Nastaliq.
        cell.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view).adjusted(2, 0, -2, 0);
        painter->save();
        // The clip is the whole cell, not the narrower text room: tall strokes may leave the room
        // but not run into the next cell.
        painter->setClipRect(option.rect);
        const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                          : QPalette::Text));
        // A font of 12 pixels asks for an em of 15; a row too low for that line gets a smaller em,
        // so the line still fits.
        const double em = qMin(urduPixelSize(option.font) * 1.25, room.height() / nastaliq::kLineHeight);
        // Urdu reads from the right: a cell aligned to the left puts it there.
        Qt::Alignment align = cell.displayAlignment & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignLeft)
            align = Qt::AlignRight;
        nastaliq::drawUrdu(*painter, room, text, em, align);
        painter->restore();
    }

    // Uses the same 1.25 as paint() but no limit from the row, so a row sized by this hint shows
    // the full em. Qt's own hint is only ever enlarged.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (nastaliq::hasArabicScript(text) && nastaliq::available()) {
            const double em = urduPixelSize(option.font) * 1.25;
            hint = hint.expandedTo(QSize(int(std::ceil(nastaliq::textWidth(text, em))) + 8,
                                         int(std::ceil(em * nastaliq::kLineHeight)) + 2));
        }
        return hint;
    }
};

} // namespace

// General and unknown codes end in the default, left and centred vertically. AlignAbsolute keeps
// the right-hand codes on the right in a right-to-left layout, where Qt would mirror them.
Qt::Alignment gridAlignment(int code)
{
    switch (code) {
    case TextGrid::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case TextGrid::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case TextGrid::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case TextGrid::CenterCenter: return Qt::AlignCenter;
    case TextGrid::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case TextGrid::RightTop: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop;
    case TextGrid::RightCenter: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    case TextGrid::RightBottom: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignBottom;
    default: return Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

TextGrid::TextGrid(QWidget *parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Joined as ints because the word wrap flag is not one of Qt's alignment flags.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    setItemDelegate(new UrduCellDelegate(this));
    setCols(2);
}

void TextGrid::setRows(int rows)
{
    // The count includes the header: 5 leaves four data rows, and 1, 0 or less leaves none.
    setRowCount(qMax(rows, 1) - 1);
    if (m_minRowHeight > 0)
        for (int r = 0; r < rowCount(); ++r)
            if (rowHeight(r) < m_minRowHeight)
                setRowHeight(r, m_minRowHeight);
}

void TextGrid::setCols(int cols)
{
    cols = qMax(cols, 0);
    setColumnCount(cols);
    const int old = int(m_widths.size());
    m_widths.resize(cols);
    m_align.resize(cols);
    for (int c = old; c < cols; ++c) {
        // The header gives pixels and m_widths holds twips: 100 pixels are stored as 1500. Columns
        // that were there before keep their width and code.
        m_widths[c] = toTwips(horizontalHeader()->defaultSectionSize());
        m_align[c] = General;
        setColumnHidden(c, false);
        // A column without a header item would show its number as heading.
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    }
}

// Makes the item on first use and hands it to the table, which owns it from then on. The indexes
// are not checked here, so callers check them first.
QTableWidgetItem *TextGrid::cell(int row, int col)
{
    if (row == 0) {
        QTableWidgetItem *h = horizontalHeaderItem(col);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(col, h);
        }
        return h;
    }
    QTableWidgetItem *it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        applyAlignment(it, col);
        setItem(row - 1, col, it);
    }
    return it;
}

QString TextGrid::TextMatrix(int row, int col) const
{
    // Row rowCount() is valid, being the last data row. Outside the grid the answer is an empty
    // string, the same as for an empty cell.
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return QString();
    const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void TextGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return;
    QTableWidgetItem *it = cell(row, col);
    it->setText(text);
    // General depends on the text, so the side is chosen again after each change, once the new
    // text is in.
    if (row > 0 && m_align.value(col) == General)
        applyAlignment(it, col);
}

// Gives the twips last set, not the width on screen: 1000 twips become 67 pixels, which would read
// back as 1005.
int TextGrid::ColWidth(int col) const { return m_widths.value(col); }

void TextGrid::setColWidth(int col, int twipsWidth)
{
    if (col < 0 || col >= columnCount())
        return;
    m_widths[col] = qMax(twipsWidth, 0);
    if (twipsWidth <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, twips(twipsWidth));
    }
}

int TextGrid::ColAlignment(int col) const { return m_align.value(col, General); }

void TextGrid::applyAlignment(QTableWidgetItem *item, int col) const
{
    int code = m_align.value(col, General);
    if (code == General) {
        bool number = false;
        item->text().trimmed().toDouble(&number);
        code = number ? RightCenter : LeftCenter;
    }
    item->setTextAlignment(gridAlignment(code));
}

void TextGrid::setColAlignment(int col, int code)
{
    if (col < 0 || col >= columnCount())
        return;
    m_align[col] = code;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, col))
            applyAlignment(it, col);
    // The heading is not judged by its text: General puts it on the left even above a column of
    // numbers.
    if (QTableWidgetItem *h = horizontalHeaderItem(col))
        h->setTextAlignment(gridAlignment(code == General ? LeftCenter : code));
}

int TextGrid::Row() const { return currentRow() + 1; }

void TextGrid::setRow(int row)
{
    // Row 0 or a row past the end leaves no current cell, and Row() then answers 0.
    if (row <= 0 || row > rowCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    int col = currentColumn();
    // Keeps the current column unless it is hidden or there is none; then the first visible one is
    // taken.
    if (col < 0 || isColumnHidden(col)) {
        col = 0;
        while (col < columnCount() - 1 && isColumnHidden(col))
            ++col;
    }
    setCurrentCell(row - 1, col);
}

int TextGrid::TopRow() const
{
    const int r = rowAt(0);
    // rowAt gives -1 when no row lies at the top edge; a grid with rows then answers 1, an empty
    // one 0.
    return r < 0 ? (rowCount() > 0 ? 1 : 0) : r + 1;
}

void TextGrid::setTopRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    // Rows added just now are laid out first, or there is nothing to scroll.
    executeDelayedItemsLayout();
    // Brings the scroll bar's range up to the new rows, so that scrollTo can reach them.
    updateGeometries();
    int col = 0;
    while (col < columnCount() - 1 && isColumnHidden(col))
        ++col; // a hidden column does not scroll
    scrollTo(model()->index(row - 1, col), QAbstractItemView::PositionAtTop);
}

int TextGrid::HeaderHeight() const { return toTwips(horizontalHeader()->height()); }

void TextGrid::setHeaderHeight(int twipsHeight) { horizontalHeader()->setFixedHeight(qMax(twips(twipsHeight), 1)); }

void TextGrid::setMinRowHeight(int twipsHeight)
{
    // Kept in pixels, as setRows compares it with rowHeight: 300 twips are stored as 20.
    m_minRowHeight = twips(twipsHeight);
    verticalHeader()->setMinimumSectionSize(qMax(m_minRowHeight, 1));
    if (verticalHeader()->defaultSectionSize() < m_minRowHeight)
        verticalHeader()->setDefaultSectionSize(m_minRowHeight);
}

void TextGrid::AddItem(const QString &tabSeparated)
{
    // Rows() before growing is the new row's number: with three data rows it is 4. Cells beyond
    // the last column are dropped, and a tab always starts a new cell.
    const int row = Rows();
    setRows(row + 1);
    const QStringList cells = tabSeparated.split(u'\t');
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setTextMatrix(row, c, cells.at(c));
}

void TextGrid::RemoveItem(int row)
{
    if (row >= 1 && row <= rowCount())
        removeRow(row - 1);
}

} // namespace widgets
