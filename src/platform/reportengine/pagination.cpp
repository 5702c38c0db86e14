#include "platform/reportengine/pagination.h"

#include <algorithm>
#include <map>

namespace reportengine {

using money::Money;

Value RowScope::field(int index) const
{
    if (m_row < 0)
        return Value();
    const auto &r = m_rep.row(m_row);
    return index < int(r.size()) ? r[index] : Value();
}

Value RowScope::param(int number) const { return m_rep.parameter(number); }

Value RowScope::formula(int index) const { return m_rep.layout().formulas[index].expr->eval(*this); }

Value RowScope::total(int index) const { return Value(m_totals ? m_totals[index] : Money()); }

Value RowScope::special(Special s) const
{
    switch (s) {
    case Special::PageNumber: return Value(Money(m_page));
    case Special::PageCount: return Value(Money(m_pages));
    case Special::Title: return Value(m_rep.title());
    case Special::PrintDate: return Value(m_at);
    case Special::RecordNumber: return Value(Money(m_seq));
    case Special::Continued: return Value(m_continued);
    }
    return Value();
}

QString RowScope::formatAmount(Money m, int decimals) const
{
    return reportengine::formatAmount(m, decimals < 0 ? m_rep.decimals() : decimals);
}

ReportError amountTooLarge(const Report &report, int seq, const QString &what, const money::Overflow &e)
{
    const QString where = seq > 0 ? QStringLiteral("at row %1, %2").arg(seq).arg(what) : what;
    return ReportError(QStringLiteral("Report \"%1\" cannot be printed: %2 comes to an amount too large to print (%3).")
                           .arg(report.name(), where, QString::fromUtf8(e.what())));
}

namespace {

constexpr double kEps = 0.001;

// Totals of one report while its rows are walked.
struct Walker {
    const Report &report;
    const Layout &layout;
    std::vector<Money> totals;
    std::vector<Value> keys;
    int page = 1;
    // Walks the rows' places without their cells: the page count of a
    // report whose page breaks do not depend on them (Report::streams).
    bool blank = false;

    explicit Walker(const Report &r) : report(r), layout(r.layout()), totals(r.layout().totals.size()) {}

    RowScope scope(int row, int seq) const
    {
        return RowScope(report, blank ? -1 : row, seq, totals.data(), page, 0, QDateTime());
    }

    bool visible(const Band &b, int row, int seq) const
    {
        if (!b.visibleIf)
            return true;
        return b.visibleIf->eval(scope(row, seq)).truth();
    }

    // level: the first group level that starts at this row (as changedLevel
    // gives it).
    void accumulate(int row, int seq, int level)
    {
        if (blank)
            return;
        const RowScope s = scope(row, seq);
        for (size_t i = 0; i < layout.totals.size(); ++i) {
            const TotalDef &def = layout.totals[i];
            if (def.onceGroup >= 0 && level > def.onceGroup)
                continue;
            try {
                const Value v = def.of->eval(s);
                if (def.count) {
                    if (!v.isNull() && (!v.isBool() || v.truth()))
                        totals[i] += Money(1);
                } else {
                    totals[i] += v.number();
                }
            } catch (const money::Overflow &e) {
                throw amountTooLarge(report, seq, QStringLiteral("the total \"%1\"").arg(def.name), e);
            }
        }
    }

    void resetGroup(int g)
    {
        for (size_t i = 0; i < layout.totals.size(); ++i)
            if (layout.totals[i].resetGroup == g)
                totals[i] = Money();
    }
    void resetPage()
    {
        for (size_t i = 0; i < layout.totals.size(); ++i)
            if (layout.totals[i].reset == QLatin1String("page"))
                totals[i] = Money();
    }

    // First group level whose key changes at this row (0 for the first
    // row), or the number of groups when none does.
    int changedLevel(int row, int seq, bool first)
    {
        const int n = int(layout.groups.size());
        std::vector<Value> k(n);
        const RowScope s = scope(row, seq);
        for (int g = 0; g < n; ++g)
            k[g] = layout.groups[g].key->eval(s);
        int level = n;
        if (first)
            level = 0;
        else
            for (int g = 0; g < n; ++g)
                if (compareValues(k[g], keys[g]) != 0 || k[g].isNull() != keys[g].isNull()) {
                    level = g;
                    break;
                }
        keys = std::move(k);
        return level;
    }

    double detailHeight(int row, int seq) const
    {
        double h = 0;
        for (const Band &b : layout.bands)
            if (b.type == BandType::Detail && visible(b, row, seq))
                h += b.height;
        return h;
    }
};

// One band of a subreport, in the order it prints.
struct StreamItem {
    const Band *band;
    int row, seq, snap;
    bool header; // a page header, printed again where the column goes on
    double height;
    // Stays on the page with the item after it: a heading with what it
    // heads, a group's last line with the totals that close it.
    bool bound;
};

// A subreport's bands as one column; the columns of a subreports band stand
// side by side and continue together on the next page.
struct SubreportColumn {
    const Report *report;
    double x;
    std::vector<StreamItem> items;
    size_t pos = 0;       // the next item to place
    size_t headerEnd = 0; // items before this are the report and page headers

    bool done() const { return pos >= items.size(); }

    // The end of the run of items from `from` that must stand on one page.
    size_t blockEnd(size_t from) const
    {
        size_t end = from + 1;
        while (end < items.size() && items[end - 1].bound)
            ++end;
        return end;
    }

    // The group headers marked to repeat whose groups are open before the
    // item at `at`, outermost first.
    std::vector<size_t> openRepeatingHeaders(size_t at, int groups) const
    {
        std::vector<size_t> found(groups, SIZE_MAX);
        std::vector<bool> closed(groups, false);
        int missing = groups;
        for (size_t i = at; i-- > headerEnd && missing > 0;) {
            const Band &b = *items[i].band;
            if (b.group < 0 || b.group >= groups)
                continue;
            if (b.type == BandType::GroupFooter) {
                closed[b.group] = true;
            } else if (b.type == BandType::GroupHeader && found[b.group] == SIZE_MAX) {
                found[b.group] = closed[b.group] ? SIZE_MAX - 1 : i;
                --missing;
            }
        }
        std::vector<size_t> out;
        for (size_t i : found)
            if (i < SIZE_MAX - 1 && items[i].band->repeat)
                out.push_back(i);
        return out;
    }
};

// Fills the pages of one report, band by band, from the top of the first.
// Whole: every row at once, in the report's order. Counting: the rows'
// places without their cells, which gives the pages and nothing placed.
// Streaming: a row at a time from the report's source, resumable; a copy of
// the builder is the state to come back to.
class PageBuilder {
public:
    enum class Mode { Whole, Counting, Streaming };

    PageBuilder(Pagination &out, const Report &report, Mode mode = Mode::Whole)
        : m_out(out), m_report(report), m_layout(report.layout()), m_walker(report), m_mode(mode)
    {
        const double height = m_layout.paperSize().height() - report.topMarginMm() - report.bottomMarginMm();
        double footers = 0;
        for (const Band &b : m_layout.bands)
            if (b.type == BandType::PageFooter)
                footers += b.height;
        m_limit = std::max(10.0, height - footers);
        m_walker.blank = mode == Mode::Counting;
        m_rows = mode == Mode::Whole ? int(report.order().size()) : report.rowCount();
    }

    void run()
    {
        begin();
        while (stepRow()) {
        }
        finish();
    }

    // The first page opened; the rows are placed by stepRow.
    void begin()
    {
        if (m_mode == Mode::Whole) {
            // Where each row starts groups, known ahead, so a row that closes a
            // group can take the group's totals with it.
            const std::vector<int> &order = m_report.order();
            m_levels.resize(order.size());
            for (size_t i = 0; i < order.size(); ++i)
                m_levels[i] = m_walker.changedLevel(order[i], int(i) + 1, i == 0);
        } else if (m_rows > 0) {
            // The levels a row at a time, one row ahead: what the keys of a
            // streamed report read does not depend on the rows' cells.
            m_nextLevel = m_walker.changedLevel(0, 1, true);
        }
        openPage(m_rows == 0 ? -1 : rowAt(0), m_rows == 0 ? 0 : 1);
    }

    // Places the next row; false when every row is placed.
    bool stepRow()
    {
        if (m_next >= m_rows)
            return false;
        const int i = m_next;
        const bool last = i + 1 == m_rows;
        int level, closes = 0;
        if (m_mode == Mode::Whole) {
            level = m_levels[i];
            closes = last ? 0 : m_levels[i + 1];
        } else {
            level = m_nextLevel;
            if (!last)
                closes = m_nextLevel = m_walker.changedLevel(i + 1, i + 2, false);
        }
        placeRow(rowAt(i), i + 1, level, closes, i == 0, last);
        ++m_next;
        return true;
    }

    // After the last row: the closing bands and the last page's footers.
    void finish()
    {
        if (m_rows > 0)
            placeGroupFooters(0);
        endLine();
        for (const Band &b : m_layout.bands) {
            if (b.type == BandType::ReportFooter)
                placeReportFooter(b);
            else if (b.type == BandType::Subreports)
                placeSubreports(b);
        }
        closePage(m_lastRow, m_lastSeq);
        m_finished = true;
    }

    int nextRow() const { return m_next; }
    int pagesOpened() const { return m_pageNo; }
    bool finished() const { return m_finished; }

private:
    Pagination &m_out;
    const Report &m_report;
    const Layout &m_layout;
    Walker m_walker;
    Mode m_mode;
    int m_rows = 0;   // rows to place
    int m_next = 0;   // the next row to place (a position in the report's order)
    int m_pageNo = 0; // pages opened
    bool m_finished = false;
    std::vector<int> m_levels; // whole: the level each row starts
    int m_nextLevel = 0;       // streaming: the level the next row starts
    double m_limit = 0;        // where the page footers begin, mm from the content top
    double m_y = 0, m_yAfterHeaders = 0;
    int m_lastRow = -1, m_lastSeq = 0;
    // Detail rows in columns (label sheets) fill a line left to right; the
    // line ends when it is full or another band comes.
    int m_column = 0;
    double m_lineTop = 0, m_lineHeight = 0;
    // Group levels whose header has printed and whose footer has not: a new
    // page repeats their headers that are marked to repeat.
    int m_openGroups = 0;
    // The report's own rows are done: the pages from here hold subreports,
    // which bring their own heads.
    bool m_subreportsOnly = false;

    int rowAt(int i) const { return m_mode == Mode::Whole ? m_report.order()[i] : i; }

    int snapshot(const std::vector<Money> &totals)
    {
        if (totals.empty() || m_mode == Mode::Counting)
            return -1;
        const int offset = int(m_out.pool.size());
        m_out.pool.insert(m_out.pool.end(), totals.begin(), totals.end());
        return offset;
    }

    void put(const Band &b, int row, int seq, double x, double at, bool continued = false)
    {
        if (m_mode == Mode::Counting)
            return;
        m_out.placed.push_back({&m_report, &b, row, seq, float(x), float(at), snapshot(m_walker.totals), continued});
    }

    void openPage(int row, int seq)
    {
        // A streamed report's pages were counted before.
        if (++m_pageNo > int(m_out.pages.size()))
            m_out.pages.push_back({int(m_out.placed.size()), 0});
        else
            m_out.pages[m_pageNo - 1] = {int(m_out.placed.size()), 0};
        m_walker.page = m_pageNo;
        m_walker.resetPage();
        m_y = 0;
        if (m_pageNo == 1)
            for (const Band &b : m_layout.bands)
                if (b.type == BandType::ReportHeader && m_walker.visible(b, row, seq)) {
                    put(b, row, seq, 0, m_y);
                    m_y += b.height;
                }
        for (const Band &b : m_layout.bands)
            if (b.type == BandType::PageHeader && !(b.rowsOnly && m_subreportsOnly) && m_walker.visible(b, row, seq)) {
                put(b, row, seq, 0, m_y);
                m_y += b.height;
            }
        m_yAfterHeaders = m_y;
    }

    void closePage(int row, int seq)
    {
        double at = m_limit;
        for (const Band &b : m_layout.bands)
            if (b.type == BandType::PageFooter) {
                if (m_walker.visible(b, row, seq))
                    put(b, row, seq, 0, at);
                at += b.height;
            }
        PageSpan &span = m_out.pages[m_pageNo - 1];
        span.count = int(m_out.placed.size()) - span.first;
    }

    void newPage(int row, int seq)
    {
        closePage(row, seq);
        openPage(row, seq);
        for (int g = 0; g < m_openGroups; ++g)
            for (const Band &b : m_layout.bands)
                if (b.type == BandType::GroupHeader && b.group == g && b.repeat && m_walker.visible(b, row, seq)) {
                    put(b, row, seq, 0, m_y, true);
                    m_y += b.height;
                }
        m_yAfterHeaders = m_y;
    }

    // Breaks the page unless the band (and what must stay with it) fits or
    // the page holds nothing yet.
    void ensure(double height, int row, int seq)
    {
        if (m_y + height > m_limit + kEps && m_y > m_yAfterHeaders + kEps)
            newPage(row, seq);
    }

    void endLine()
    {
        if (m_column == 0)
            return;
        m_y = m_lineTop + m_lineHeight;
        m_column = 0;
    }

    // extra: the height that must stay on the page with a band marked
    // keep-with-next.
    void placeBands(BandType type, int group, int row, int seq, double extra)
    {
        for (const Band &b : m_layout.bands) {
            if (b.type != type || b.group != group || !m_walker.visible(b, row, seq))
                continue;
            endLine();
            ensure(b.height + (b.keepWithNext ? extra : 0), row, seq);
            put(b, row, seq, 0, m_y);
            m_y += b.height;
        }
    }

    // Footers of the groups from the innermost down to this level, for the
    // row before.
    void placeGroupFooters(int level)
    {
        for (int g = int(m_layout.groups.size()) - 1; g >= level; --g) {
            m_openGroups = g + 1;
            placeBands(BandType::GroupFooter, g, m_lastRow, m_lastSeq, 0);
            m_openGroups = g;
        }
    }

    // What follows a row that closes the groups from this level on: their
    // footers, and after the last row the report's.
    double closingHeight(int row, int seq, int level, bool last) const
    {
        double h = 0;
        for (const Band &b : m_layout.bands)
            if (((b.type == BandType::GroupFooter && b.group >= level) || (last && b.type == BandType::ReportFooter))
                && m_walker.visible(b, row, seq))
                h += b.height;
        return h;
    }

    // The headings of the groups inside this one, which start with it: an
    // outer heading keeps with them and their first line, never alone at a
    // page's foot.
    double headersInside(int group, int row, int seq) const
    {
        double h = 0;
        for (const Band &b : m_layout.bands)
            if (b.type == BandType::GroupHeader && b.group > group && m_walker.visible(b, row, seq))
                h += b.height;
        return h;
    }

    // level: the first group level this row starts; closes: the first level
    // the next row starts (the number of groups when it starts none).
    void placeRow(int row, int seq, int level, int closes, bool first, bool last)
    {
        if (!first)
            placeGroupFooters(level);
        // A row that closes groups takes their totals with it (and its group
        // headers take both), so a total never stands alone at the top of a
        // page; the last row takes the report's closing totals too.
        double height = m_walker.detailHeight(row, seq);
        if (m_layout.detailColumns == 1 && (last || closes < int(m_layout.groups.size()))) {
            const double closing = closingHeight(row, seq, last ? 0 : closes, last);
            if (height + closing <= m_limit - m_yAfterHeaders)
                height += closing;
        }
        m_openGroups = level;
        for (int g = level; g < int(m_layout.groups.size()); ++g) {
            m_walker.resetGroup(g);
            placeBands(BandType::GroupHeader, g, row, seq, height + headersInside(g, row, seq));
            m_openGroups = g + 1;
        }
        // Break first, so a page's totals hold only the rows it shows.
        if (m_layout.detailColumns > 1) {
            placeDetailInColumns(row, seq, level);
        } else {
            ensure(height, row, seq);
            m_walker.accumulate(row, seq, level);
            placeBands(BandType::Detail, -1, row, seq, 0);
        }
        m_lastRow = row;
        m_lastSeq = seq;
    }

    void placeDetailInColumns(int row, int seq, int level)
    {
        if (m_column == 0) {
            ensure(m_walker.detailHeight(row, seq), row, seq);
            m_lineTop = m_y;
            m_lineHeight = 0;
        }
        m_walker.accumulate(row, seq, level);
        double y = m_lineTop;
        for (const Band &b : m_layout.bands)
            if (b.type == BandType::Detail && m_walker.visible(b, row, seq)) {
                put(b, row, seq, m_column * m_layout.detailColumnPitch, y);
                y += b.height;
            }
        m_lineHeight = std::max(m_lineHeight, y - m_lineTop);
        if (++m_column == m_layout.detailColumns)
            endLine();
    }

    void placeReportFooter(const Band &b)
    {
        if (!m_walker.visible(b, m_lastRow, m_lastSeq))
            return;
        ensure(b.height, m_lastRow, m_lastSeq);
        put(b, m_lastRow, m_lastSeq, 0, m_y);
        m_y += b.height;
    }

    void placeSubreports(const Band &b)
    {
        m_subreportsOnly = true;
        std::vector<SubreportColumn> columns;
        for (const auto &placement : b.subreports)
            columns.push_back(
                subreportColumn(*m_report.subreports()[m_layout.subreportIndex(placement.name)], placement.x));
        if (b.height > 0) {
            ensure(b.height, m_lastRow, m_lastSeq);
            put(b, m_lastRow, m_lastSeq, 0, m_y);
            m_y += b.height;
        }
        flowColumns(columns);
    }

    // The whole subreport as one stream of bands, each with its totals as
    // they stand there.
    SubreportColumn subreportColumn(const Report &sub, double x)
    {
        SubreportColumn column{&sub, x, {}};
        Walker walker(sub);
        const Layout &layout = sub.layout();
        auto add = [&](const Band &b, int row, int seq, bool header) {
            if (walker.visible(b, row, seq))
                column.items.push_back({&b, row, seq, snapshot(walker.totals), header, b.height, false});
        };
        auto addOfType = [&](BandType type, int row, int seq, bool header) {
            for (const Band &b : layout.bands)
                if (b.type == type)
                    add(b, row, seq, header);
        };
        auto addOfGroup = [&](BandType type, int group, int row, int seq) {
            for (const Band &b : layout.bands)
                if (b.type == type && b.group == group)
                    add(b, row, seq, false);
        };
        const std::vector<int> &order = sub.order();
        const int groups = int(layout.groups.size());
        const int first = order.empty() ? -1 : order.front();
        addOfType(BandType::ReportHeader, first, 1, false);
        addOfType(BandType::PageHeader, first, 1, true);
        column.headerEnd = column.items.size();
        int lastRow = -1, lastSeq = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const int row = order[i], seq = int(i) + 1;
            const int level = walker.changedLevel(row, seq, i == 0);
            if (i > 0)
                for (int g = groups - 1; g >= level; --g)
                    addOfGroup(BandType::GroupFooter, g, lastRow, lastSeq);
            for (int g = level; g < groups; ++g) {
                walker.resetGroup(g);
                addOfGroup(BandType::GroupHeader, g, row, seq);
            }
            walker.accumulate(row, seq, level);
            addOfType(BandType::Detail, row, seq, false);
            lastRow = row;
            lastSeq = seq;
        }
        if (!order.empty())
            for (int g = groups - 1; g >= 0; --g)
                addOfGroup(BandType::GroupFooter, g, lastRow, lastSeq);
        addOfType(BandType::ReportFooter, lastRow, lastSeq, false);
        // The headings stay with what they head; a group's totals, and the
        // report's, with the line before them.
        for (size_t i = 0; i + 1 < column.items.size(); ++i) {
            const Band &b = *column.items[i].band, &next = *column.items[i + 1].band;
            column.items[i].bound = i < column.headerEnd || (b.type == BandType::GroupHeader && b.keepWithNext)
                                    || next.type == BandType::GroupFooter || next.type == BandType::ReportFooter;
        }
        return column;
    }

    // Places the columns page after page until every one is done. A column
    // continued on a new page repeats its page headers and the headings of
    // the groups it is in; what must stand together goes over whole.
    void flowColumns(std::vector<SubreportColumn> &columns)
    {
        auto remaining = [&] {
            return std::any_of(columns.begin(), columns.end(), [](const SubreportColumn &c) { return !c.done(); });
        };
        bool continued = false;
        while (remaining()) {
            const double top = m_y;
            const bool freshPage = top <= m_yAfterHeaders + kEps;
            double bottom = m_y;
            for (auto &c : columns) {
                if (c.done())
                    continue;
                double y = top;
                if (continued && c.pos > c.headerEnd) {
                    for (size_t h = 0; h < c.headerEnd; ++h)
                        if (c.items[h].header) {
                            placeStreamItem(c, c.items[h], y, true);
                            y += c.items[h].height;
                        }
                    for (size_t h : c.openRepeatingHeaders(c.pos, int(c.report->layout().groups.size()))) {
                        placeStreamItem(c, c.items[h], y, true);
                        y += c.items[h].height;
                    }
                }
                bool placedHere = false;
                while (!c.done()) {
                    const size_t end = c.blockEnd(c.pos);
                    double need = 0;
                    for (size_t i = c.pos; i < end; ++i)
                        need += c.items[i].height;
                    if (y + need <= m_limit + kEps) {
                        for (; c.pos < end; ++c.pos) {
                            placeStreamItem(c, c.items[c.pos], y);
                            y += c.items[c.pos].height;
                        }
                        placedHere = true;
                        continue;
                    }
                    // Taller than a whole page: it goes band by band, and a
                    // page that holds nothing of it yet takes at least one.
                    if (!placedHere && freshPage)
                        while (!c.done() && (!placedHere || y + c.items[c.pos].height <= m_limit + kEps)) {
                            placeStreamItem(c, c.items[c.pos], y);
                            y += c.items[c.pos].height;
                            ++c.pos;
                            placedHere = true;
                        }
                    break;
                }
                bottom = std::max(bottom, y);
            }
            m_y = bottom;
            if (remaining()) {
                newPage(m_lastRow, m_lastSeq);
                continued = true;
            }
        }
    }

    void placeStreamItem(const SubreportColumn &c, const StreamItem &item, double y, bool repeated = false)
    {
        if (m_mode == Mode::Counting)
            return;
        m_out.placed.push_back({c.report, item.band, item.row, item.seq, float(c.x), float(y), item.snap, repeated});
    }
};

} // namespace

void Pagination::run(const Report &report)
{
    printedAt = QDateTime::currentDateTime();
    PageBuilder(*this, report).run();
}

// The pages of a streamed report: one builder going forward, and a copy of
// it from just before the row that opened each page it has passed, to go
// back to. Only the page asked for is kept placed.
struct Pagination::Stream {
    const Report *report = nullptr;
    std::unique_ptr<PageBuilder> builder;
    std::map<int, PageBuilder> starts; // page (from 0) -> the builder before it
    int kept = -1;                     // the page whose bands are placed
};

Pagination::Pagination() = default;
Pagination::~Pagination() = default;

void Pagination::start(const Report &report)
{
    printedAt = QDateTime::currentDateTime();
    PageBuilder(*this, report, PageBuilder::Mode::Counting).run();
    for (PageSpan &span : pages)
        span = {0, 0};
    m_stream = std::make_unique<Stream>();
    m_stream->report = &report;
}

bool Pagination::streams() const { return m_stream != nullptr; }

void Pagination::ensurePage(int page)
{
    Stream &st = *m_stream;
    if (page == st.kept)
        return;
    const int rows = st.report->rowCount();
    auto openOne = [&] { return st.builder->pagesOpened() - 1; };
    // Back to the nearest page start passed before, unless going on from
    // where the builder stands gets there as soon.
    auto start = st.starts.upper_bound(page);
    const bool known = start != st.starts.begin();
    if (known)
        --start;
    const bool behind = st.builder && openOne() <= page && !(st.builder->finished() && openOne() < page);
    if (!behind || (known && start->first > openOne())) {
        placed.clear();
        pool.clear();
        if (known && start->first > 0) {
            // Before the row that opened the page, on the page before it.
            st.builder = std::make_unique<PageBuilder>(start->second);
            pages[start->first - 1] = {0, 0};
        } else {
            st.builder = std::make_unique<PageBuilder>(*this, *st.report, PageBuilder::Mode::Streaming);
            st.builder->begin();
        }
    }
    PageBuilder &b = *st.builder;
    // Only the rows the placed bands and the next row need stay read, so a
    // walk over many pages (a jump to the last) holds a page's rows.
    auto keepRows = [&] {
        int first = b.nextRow();
        for (const Placed &pl : placed)
            if (pl.row >= 0)
                first = std::min(first, pl.row);
        st.report->keepRowsFrom(first - 1);
    };
    while (!b.finished() && b.pagesOpened() <= page + 1) {
        if (b.nextRow() >= rows) {
            b.finish();
            break;
        }
        const int before = b.pagesOpened();
        const PageBuilder rolling = b;
        b.stepRow();
        for (int p = before; p < b.pagesOpened(); ++p)
            st.starts.try_emplace(p, rolling);
        if (b.pagesOpened() > before) {
            keepFrom(pages[std::min(page, openOne())].first);
            keepRows();
        }
    }
    st.kept = page;
    keepFrom(pages[page].first);
    keepRows();
}

// Drops the bands placed before `at` and the totals only they held.
void Pagination::keepFrom(int at)
{
    if (at <= 0)
        return;
    at = std::min(at, int(placed.size()));
    placed.erase(placed.begin(), placed.begin() + at);
    int cut = int(pool.size());
    for (const Placed &pl : placed)
        if (pl.snap >= 0)
            cut = std::min(cut, pl.snap);
    pool.erase(pool.begin(), pool.begin() + cut);
    for (Placed &pl : placed)
        if (pl.snap >= 0)
            pl.snap -= cut;
    for (PageSpan &span : pages)
        if (span.first >= at)
            span.first -= at;
        else
            span = {0, 0};
}

} // namespace reportengine
