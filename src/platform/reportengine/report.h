// A report object: one layout with the rows, title, parameters and margins
// a window gives it, and the ways to print or show it. The report keeps its
// own copy of everything it is given, so two report objects never share
// state. Pages are laid out from band heights alone; a page is drawn only
// when it is asked for.
#pragma once

#include "platform/reportengine/layout.h"

#include <QDate>
#include <QVariant>
#include <QVector>
#include <deque>
#include <memory>
#include <optional>

class QPainter;
class QPagedPaintDevice;
class QImage;

namespace reportengine {

using Rows = QVector<QVector<QVariant>>;

struct PrintResult {
    bool ok = false;
    QString printer; // the printer used, when one was
    QString pdfPath; // the file written, when no printer is installed
    QString error;   // why it failed
};

class Pagination;

// Rows a report reads as its pages need them, in the report's order, in
// place of all of them handed at once: a ledger of many thousand lines
// shows its first page after reading that page's rows.
class RowSource {
public:
    virtual ~RowSource() = default;
    // How many rows there are, known without reading them.
    virtual int rowCount() = 0;
    // At most `count` rows from row `first` (from 0). Reads mostly follow
    // one another; one may start at any row read before.
    virtual Rows rowsFrom(int first, int count) = 0;
    // Every row, for a report that lays out all of them at once.
    virtual Rows allRows();
};

class Report {
public:
    explicit Report(std::shared_ptr<const Layout> layout);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // A new report object of the layout in the file (a Qt resource path
    // works). Throws ReportError naming the layout.
    static std::unique_ptr<Report> fromFile(const QString &path);

    const Layout &layout() const { return *m_layout; }
    QString name() const { return m_layout->name; }

    // 1. Rows, columns by position in the layout's field order; the names
    // play no part. Missing columns are Null, extra ones are ignored. A
    // number handed as text is read as the number it shows ("12,500.00");
    // a number field holding anything else, or a code too long to scan as
    // its barcode, refuses the rows: ReportError names the field or code and
    // the row, and the report is left without rows.
    void setRows(const Rows &rows);
    // The same, releasing each handed row as it is taken, so that a big
    // result is never held twice (when no one else shares the rows).
    void setRows(Rows &&rows);
    // The rows from a source. Where the pages do not depend on what the
    // rows hold (streams()), the report counts its pages from the number
    // of rows and holds only the rows of the page being drawn; otherwise it
    // reads them all when it is laid out, as if handed them.
    void setRowSource(std::shared_ptr<RowSource> source);
    int rowCount() const { return m_source ? m_sourceRows : int(m_rows.size()); }
    // Shown from a source a page at a time: the layout sorts nothing, prints
    // its details in one column, has no subreports or barcodes, and decides
    // no group or band's visibility from the rows or totals.
    bool streams() const;
    // The most of a streamed report's rows held in memory at once since
    // its rows were set.
    int mostRowsHeld() const { return m_mostHeld; }

    // 2. A subreport by its name; null when the layout has none of that name.
    Report *openSubreport(const QString &name);

    // 3. Layouts carry no saved rows, so this only lays the pages out anew.
    void discardSavedData();

    // 4. The title; until it is set, the layout's own.
    void setTitle(const QString &title);
    QString title() const;

    // 5. Parameter n (from 1): text, number (integer or floating point),
    // date or Boolean. A value of another kind is converted when it can be;
    // otherwise the parameter is left as it was and the reason is returned.
    // A number beyond the range of amounts (1e20), as number or as text,
    // throws ReportError naming the report and the parameter, as a row
    // holding one does; the parameter is left as it was.
    bool setParameter(int number, const QVariant &value, QString *error = nullptr);
    Value parameter(int number) const;

    // 6. Top and bottom margins in millimetres, the unit the configuration
    // stores them in (a shop owner measures paper with a ruler, not in
    // twips). Once set, a margin holds even when it is 0; until then the
    // layout's own applies. Negative values count as 0.
    void setTopMargin(double mm);
    void setBottomMargin(double mm);

    // 7. Prints the whole report once, without a dialog, to the printer the
    // print target names, else the system default. With no printer
    // installed it writes a PDF into the target's folder and tells the
    // notice handler where. Never reports success for a print that failed.
    PrintResult printNow();

    // Rendering. The pages are laid out at the first call; a figure beyond
    // the range of amounts (a product of two huge ones) is a ReportError
    // naming the report, from here and from drawing.
    int pageCount();
    QSizeF pageSizeMm() const { return m_layout->paperSize(); }
    // Draws one page (from 0) filling the painter's window of
    // pageSizeMm()*100 units (hundredths of a millimetre).
    void drawPage(QPainter &painter, int page);
    // Renders a page to an image at the given dots per inch.
    QImage pageImage(int page, double dpi);
    bool exportPdf(const QString &path, QString *error = nullptr);
    // Prints every page on a device that is already set up (printer or PDF
    // writer); false with the reason when painting fails or the report
    // cannot be printed.
    bool printTo(QPagedPaintDevice &device, QString *error = nullptr);

    // Where "a PDF was written instead" and a failed print from the viewer
    // are told; the program sends them to its message box.
    using NoticeHandler = void (*)(const QString &text, bool isError);
    static void setNoticeHandler(NoticeHandler handler);

    // Where printNow prints: the program reads it from its settings each
    // time (the engine keeps none). Empty names mean the system's default
    // printer and the user's documents folder.
    struct PrintTarget {
        QString printer;
        QString pdfFolder;
    };
    using PrintTargetSource = PrintTarget (*)();
    static void setPrintTargetSource(PrintTargetSource source);

    // Internal: used by the pagination and drawing code.
    const std::vector<std::vector<Value>> &data() const { return m_rows; }
    // Row i's cells (an index into the rows as handed or read); a streamed
    // report reads it from its source when it does not hold it.
    const std::vector<Value> &row(int i) const;
    // A streamed report lets go of the rows before row i.
    void keepRowsFrom(int i) const;
    const std::vector<int> &order() const;
    const std::vector<std::unique_ptr<Report>> &subreports() const { return m_subs; }
    int decimals() const;
    double topMarginMm() const;
    double bottomMarginMm() const;

private:
    std::shared_ptr<const Layout> m_layout;
    std::vector<std::vector<Value>> m_rows;
    std::vector<Value> m_params;
    QString m_title;
    bool m_titleSet = false;
    std::optional<double> m_topMm, m_bottomMm;
    std::vector<std::unique_ptr<Report>> m_subs;
    mutable std::vector<int> m_order;
    mutable bool m_orderValid = false;
    std::unique_ptr<Pagination> m_pages;
    Report *m_parent = nullptr;
    std::shared_ptr<RowSource> m_source;
    int m_sourceRows = 0;
    // A streamed report's rows held: from row m_heldFirst on.
    mutable std::deque<std::vector<Value>> m_held;
    mutable int m_heldFirst = 0;
    mutable int m_mostHeld = 0;
    mutable int m_readSize = 0;

    void invalidate();
    void checkBarcodes();
    void takeRows(const Rows &rows, Rows *release);
    std::vector<std::vector<Value>> convertRows(const Rows &rows, Rows *release, int firstNumber) const;
    void readAll();
    friend class Pagination;
};

// Formats an amount with thousands separators and the given decimals.
QString formatAmount(money::Money m, int decimals);
// A quantity: thousands separators, and only the decimals it has.
QString formatQuantity(money::Money m);

// A figure that does not fit its item shrinks, but not below this size
// (points), unless its layout sets it smaller.
inline constexpr double kFigureFloorPoints = 6;

// The items of a layout (and of its subreports) whose widest figure does
// not fit at the floor size: amounts at 999,999,999.99 with whatever words
// the item prints around them, dates at their widest. One line for each,
// naming the layout, band and item; empty when every figure fits.
QStringList figuresThatDoNotFit(const Layout &layout);

// Hands a notice to the handler set with Report::setNoticeHandler.
void tellNotice(const QString &text, bool isError = false);

} // namespace reportengine
