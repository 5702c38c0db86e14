// The text grid every list and entry window uses: row 0 is the fixed header
// row, data rows start at 1; widths are in twips and a width of 0 hides the
// column (hidden columns carry the keys). Cells hold text only.
#pragma once

#include <QTableWidget>
#include <QVector>

namespace widgets {

class TextGrid : public QTableWidget {
    Q_OBJECT
public:
    // The grid's alignment codes: left, centre or right, each at the top,
    // the middle or the bottom of the cell; 9 aligns text left and numbers
    // right.
    enum Alignment {
        LeftTop = 0,
        LeftCenter = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterCenter = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightCenter = 7,
        RightBottom = 8,
        General = 9
    };

    explicit TextGrid(QWidget *parent = nullptr);

    // Rows include the header row, so an empty grid has 1.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    int ColWidth(int col) const;
    void setColWidth(int col, int twipsWidth);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    // The current row (0 when no data row is current) and the first data
    // row in view.
    int Row() const;
    void setRow(int row);
    int TopRow() const;
    void setTopRow(int row);

    // The header row's height and the least height of a data row, in twips.
    int HeaderHeight() const;
    void setHeaderHeight(int twipsHeight);
    void setMinRowHeight(int twipsHeight);

    // Appends a data row from one text whose cells are separated by tabs.
    void AddItem(const QString &tabSeparated);
    // Removes a data row (row 1 or later).
    void RemoveItem(int row);
    // Back to the header row alone.
    void clearRows() { setRows(1); }

private:
    void applyAlignment(QTableWidgetItem *item, int col) const;
    QTableWidgetItem *cell(int row, int col);

    QVector<int> m_widths;
    QVector<int> m_align;
    int m_minRowHeight = 0;
};

Qt::Alignment gridAlignment(int code);

} // namespace widgets
