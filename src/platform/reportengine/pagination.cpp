#include "platform/reportengine/pagination.h"

#include <algorithm>

namespace reportengine {

using money::Money;

Value RowScope::field(int index) const
{
    if (m_row < 0) return Value();
    const auto &r = m_rep.data()[m_row];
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
    }
    return Value();
}

QString RowScope::formatAmount(Money m, int decimals) const
{
    return reportengine::formatAmount(m, decimals < 0 ? m_rep.decimals() : decimals);
}

namespace {

constexpr double kEps = 0.001;

// Totals of one report while its rows are walked.
struct Walker {
    const Report &rep;
    const Layout &L;
    std::vector<Money> tot;
    std::vector<Value> keys;
    int page = 1;

    explicit Walker(const Report &r) : rep(r), L(r.layout()), tot(r.layout().totals.size()) {}

    RowScope scope(int row, int seq) const { return RowScope(rep, row, seq, tot.data(), page, 0, QDateTime()); }

    bool visible(const Band &b, int row, int seq) const
    {
        if (!b.visibleIf) return true;
        return b.visibleIf->eval(scope(row, seq)).truth();
    }

    // level: the first group level that starts at this row (as changedLevel
    // gives it).
    void accumulate(int row, int seq, int level)
    {
        const RowScope s = scope(row, seq);
        for (size_t i = 0; i < L.totals.size(); ++i) {
            if (L.totals[i].onceGroup >= 0 && level > L.totals[i].onceGroup) continue;
            const Value v = L.totals[i].of->eval(s);
            if (L.totals[i].count) {
                if (!v.isNull() && (!v.isBool() || v.truth())) tot[i] += Money(1);
            } else {
                tot[i] += v.number();
            }
        }
    }

    void resetGroup(int g)
    {
        for (size_t i = 0; i < L.totals.size(); ++i)
            if (L.totals[i].resetGroup == g) tot[i] = Money();
    }
    void resetPage()
    {
        for (size_t i = 0; i < L.totals.size(); ++i)
            if (L.totals[i].reset == QLatin1String("page")) tot[i] = Money();
    }

    // First group level whose key changes at this row (0 for the first
    // row), or the number of groups when none does.
    int changedLevel(int row, int seq, bool first)
    {
        const int n = int(L.groups.size());
        std::vector<Value> k(n);
        const RowScope s = scope(row, seq);
        for (int g = 0; g < n; ++g) k[g] = L.groups[g].key->eval(s);
        int level = n;
        if (first) level = 0;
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
        for (const Band &b : L.bands)
            if (b.type == BandType::Detail && visible(b, row, seq)) h += b.height;
        return h;
    }
};

// One band of a subreport, in the order it prints.
struct StreamItem {
    const Band *band;
    int row, seq, snap;
    bool header;
};

} // namespace

void Pagination::run(const Report &R)
{
    printedAt = QDateTime::currentDateTime();
    const Layout &L = R.layout();
    const double height = L.paperSize().height() - R.topMarginMm() - R.bottomMarginMm();
    double footerH = 0;
    for (const Band &b : L.bands)
        if (b.type == BandType::PageFooter) footerH += b.height;
    const double limit = std::max(10.0, height - footerH);

    Walker w(R);
    double y = 0, yAfterHeaders = 0;
    int lastRow = -1, lastSeq = 0;

    auto snapshot = [&](const std::vector<Money> &t) {
        if (t.empty()) return -1;
        const int off = int(pool.size());
        pool.insert(pool.end(), t.begin(), t.end());
        return off;
    };
    auto put = [&](const Report &rep, const Band &b, int row, int seq, double x, double at,
                   const std::vector<Money> &t) {
        placed.push_back({&rep, &b, row, seq, float(x), float(at), snapshot(t)});
    };
    auto openPage = [&](int row, int seq) {
        pages.push_back({int(placed.size()), 0});
        w.page = int(pages.size());
        w.resetPage();
        y = 0;
        if (pages.size() == 1)
            for (const Band &b : L.bands)
                if (b.type == BandType::ReportHeader && w.visible(b, row, seq)) {
                    put(R, b, row, seq, 0, y, w.tot);
                    y += b.height;
                }
        for (const Band &b : L.bands)
            if (b.type == BandType::PageHeader && w.visible(b, row, seq)) {
                put(R, b, row, seq, 0, y, w.tot);
                y += b.height;
            }
        yAfterHeaders = y;
    };
    auto closePage = [&](int row, int seq) {
        double at = limit;
        for (const Band &b : L.bands)
            if (b.type == BandType::PageFooter) {
                if (w.visible(b, row, seq)) put(R, b, row, seq, 0, at, w.tot);
                at += b.height;
            }
        pages.back().count = int(placed.size()) - pages.back().first;
    };
    // Breaks the page unless the band (and what must stay with it) fits or
    // the page holds nothing yet.
    auto ensure = [&](double h, int row, int seq) {
        if (y + h > limit + kEps && y > yAfterHeaders + kEps) {
            closePage(row, seq);
            openPage(row, seq);
        }
    };
    // Detail rows in columns (label sheets) fill a line left to right; the
    // line ends when it is full or another band comes.
    int col = 0;
    double lineTop = 0, lineHeight = 0;
    auto endLine = [&] {
        if (col == 0) return;
        y = lineTop + lineHeight;
        col = 0;
    };
    auto placeBands = [&](BandType type, int group, int row, int seq, double extra) {
        for (const Band &b : L.bands) {
            if (b.type != type || b.group != group || !w.visible(b, row, seq)) continue;
            endLine();
            ensure(b.height + (b.keepWithNext ? extra : 0), row, seq);
            put(R, b, row, seq, 0, y, w.tot);
            y += b.height;
        }
    };

    const std::vector<int> &order = R.order();
    openPage(order.empty() ? -1 : order.front(), order.empty() ? 0 : 1);
    const int groups = int(L.groups.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const int row = order[i], seq = int(i) + 1;
        const int level = w.changedLevel(row, seq, i == 0);
        if (i > 0)
            for (int g = groups - 1; g >= level; --g) placeBands(BandType::GroupFooter, g, lastRow, lastSeq, 0);
        for (int g = level; g < groups; ++g) {
            w.resetGroup(g);
            placeBands(BandType::GroupHeader, g, row, seq, w.detailHeight(row, seq));
        }
        // Break first, so a page's totals hold only the rows it shows.
        if (L.detailColumns > 1) {
            if (col == 0) {
                ensure(w.detailHeight(row, seq), row, seq);
                lineTop = y;
                lineHeight = 0;
            }
            w.accumulate(row, seq, level);
            double cy = lineTop;
            for (const Band &b : L.bands)
                if (b.type == BandType::Detail && w.visible(b, row, seq)) {
                    put(R, b, row, seq, col * L.detailColumnPitch, cy, w.tot);
                    cy += b.height;
                }
            lineHeight = std::max(lineHeight, cy - lineTop);
            if (++col == L.detailColumns) endLine();
        } else {
            ensure(w.detailHeight(row, seq), row, seq);
            w.accumulate(row, seq, level);
            placeBands(BandType::Detail, -1, row, seq, 0);
        }
        lastRow = row;
        lastSeq = seq;
    }
    if (!order.empty())
        for (int g = groups - 1; g >= 0; --g) placeBands(BandType::GroupFooter, g, lastRow, lastSeq, 0);
    endLine();

    for (const Band &b : L.bands) {
        if (b.type == BandType::ReportFooter) {
            if (!w.visible(b, lastRow, lastSeq)) continue;
            ensure(b.height, lastRow, lastSeq);
            put(R, b, lastRow, lastSeq, 0, y, w.tot);
            y += b.height;
        } else if (b.type == BandType::Subreports) {
            // Each subreport is a column of its own; columns stand side by
            // side and continue together on the next page.
            struct Column {
                const Report *rep;
                double x;
                std::vector<StreamItem> items;
                std::vector<double> heights;
                size_t pos = 0;
                size_t headerEnd = 0;
            };
            std::vector<Column> cols;
            for (const auto &placement : b.subreports) {
                const Report *sub = R.subreports()[L.subreportIndex(placement.name)].get();
                Column c{sub, placement.x, {}, {}};
                Walker sw(*sub);
                const Layout &SL = sub->layout();
                auto add = [&](const Band &sb, int row, int seq, bool header) {
                    if (!sw.visible(sb, row, seq)) return;
                    c.items.push_back({&sb, row, seq, snapshot(sw.tot), header});
                    c.heights.push_back(sb.height);
                };
                const auto &so = sub->order();
                const int first = so.empty() ? -1 : so.front();
                for (const Band &sb : SL.bands)
                    if (sb.type == BandType::ReportHeader) add(sb, first, 1, false);
                for (const Band &sb : SL.bands)
                    if (sb.type == BandType::PageHeader) add(sb, first, 1, true);
                c.headerEnd = c.items.size();
                int sLast = -1, sSeq = 0;
                const int sg = int(SL.groups.size());
                for (size_t i = 0; i < so.size(); ++i) {
                    const int row = so[i], seq = int(i) + 1;
                    const int level = sw.changedLevel(row, seq, i == 0);
                    if (i > 0)
                        for (int g = sg - 1; g >= level; --g)
                            for (const Band &sb : SL.bands)
                                if (sb.type == BandType::GroupFooter && sb.group == g) add(sb, sLast, sSeq, false);
                    for (int g = level; g < sg; ++g) {
                        sw.resetGroup(g);
                        for (const Band &sb : SL.bands)
                            if (sb.type == BandType::GroupHeader && sb.group == g) add(sb, row, seq, false);
                    }
                    sw.accumulate(row, seq, level);
                    for (const Band &sb : SL.bands)
                        if (sb.type == BandType::Detail) add(sb, row, seq, false);
                    sLast = row;
                    sSeq = seq;
                }
                if (!so.empty())
                    for (int g = sg - 1; g >= 0; --g)
                        for (const Band &sb : SL.bands)
                            if (sb.type == BandType::GroupFooter && sb.group == g) add(sb, sLast, sSeq, false);
                for (const Band &sb : SL.bands)
                    if (sb.type == BandType::ReportFooter) add(sb, sLast, sSeq, false);
                cols.push_back(std::move(c));
            }
            if (b.height > 0) {
                ensure(b.height, lastRow, lastSeq);
                put(R, b, lastRow, lastSeq, 0, y, w.tot);
                y += b.height;
            }
            bool continued = false;
            for (;;) {
                bool remaining = false;
                for (const auto &c : cols) remaining |= c.pos < c.items.size();
                if (!remaining) break;
                const double top = y;
                double bottom = y;
                bool any = false;
                for (auto &c : cols) {
                    double cy = top;
                    if (c.pos >= c.items.size()) continue;
                    if (continued && c.pos > c.headerEnd) {
                        for (size_t h = 0; h < c.headerEnd; ++h)
                            if (c.items[h].header) {
                                const auto &it = c.items[h];
                                placed.push_back({c.rep, it.band, it.row, it.seq, float(c.x), float(cy), it.snap});
                                cy += c.heights[h];
                            }
                    }
                    while (c.pos < c.items.size()
                           && (cy + c.heights[c.pos] <= limit + kEps || (!any && top <= yAfterHeaders + kEps))) {
                        const auto &it = c.items[c.pos];
                        placed.push_back({c.rep, it.band, it.row, it.seq, float(c.x), float(cy), it.snap});
                        cy += c.heights[c.pos];
                        ++c.pos;
                        any = true;
                    }
                    bottom = std::max(bottom, cy);
                }
                y = bottom;
                remaining = false;
                for (const auto &c : cols) remaining |= c.pos < c.items.size();
                if (remaining) {
                    closePage(lastRow, lastSeq);
                    openPage(lastRow, lastSeq);
                    continued = true;
                }
            }
        }
    }
    closePage(lastRow, lastSeq);
}

} // namespace reportengine
