// Pages laid out from band heights alone: which band of which report stands
// where on which page, with the totals as they stood there. Nothing is drawn
// here, so the page count is known before the first page is painted.
#pragma once

#include "platform/reportengine/report.h"

#include <QDateTime>
#include <QFont>
#include <memory>
#include <vector>

namespace reportengine {

constexpr double kUnit = 100.0; // painter units per mm, in drawing and in the fit check

struct Placed {
    const Report *rep;
    const Band *band;
    int row;    // index into rep's rows, -1 for none
    int seq;    // record number (from 1) of the row, 0 for none
    float x, y; // mm, from the content area's top left
    int snap;   // offset of the totals in the pool, -1 for none
    // A heading printed again where its section goes on (Continued).
    bool continued = false;
};

struct PageSpan {
    int first = 0;
    int count = 0;
};

class Pagination {
public:
    Pagination();
    ~Pagination();
    // Every page at once, from the report's rows.
    void run(const Report &report);

    // A streamed report (Report::streams): start() counts the pages without
    // the rows' cells; ensurePage places one page's bands, reading its rows
    // from the source, and keeps no other page's.
    void start(const Report &report);
    void ensurePage(int page);
    bool streams() const;

    std::vector<Placed> placed;
    // Streamed: an entry for every page, with bands only for the one placed.
    std::vector<PageSpan> pages;
    std::vector<money::Money> pool;
    QDateTime printedAt;

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    void keepFrom(int at);
};

// Evaluation context of one row of one report.
class RowScope : public EvalScope {
public:
    RowScope(const Report &rep, int row, int seq, const money::Money *totals, int page, int pages, const QDateTime &at,
             bool continued = false)
        : m_rep(rep), m_row(row), m_seq(seq), m_totals(totals), m_page(page), m_pages(pages), m_at(at),
          m_continued(continued)
    {}
    Value field(int index) const override;
    Value param(int number) const override;
    Value formula(int index) const override;
    Value total(int index) const override;
    Value special(Special s) const override;
    QString formatAmount(money::Money m, int decimals) const override;

private:
    const Report &m_rep;
    int m_row, m_seq;
    const money::Money *m_totals;
    int m_page, m_pages;
    QDateTime m_at;
    bool m_continued;
};

// The Latin face of a font at its own size, or at the given size (points);
// painter units are hundredths of a millimetre.
QFont latinFont(const FontSpec &def, double points = 0);
// The text an item prints for a value.
QString formatValue(const Item &item, const Value &v, int reportDecimals);

// The error of a report whose figure at a row (its record number) goes
// beyond the range of amounts.
ReportError amountTooLarge(const Report &report, int seq, const QString &what, const money::Overflow &e);

// Draws the items of one placed band; an amount beyond the range is a
// ReportError.
void drawPlaced(QPainter &p, const Placed &pl, const Pagination &pg, int page, double left, double top);

} // namespace reportengine
