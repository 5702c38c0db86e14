// The layout check of figures: each item that prints a figure is asked for
// the widest text it can print (every amount at 999,999,999.99, every date
// at its widest, if() taking its wider branch) and measured at the floor
// size its figures may shrink to.
#include "platform/reportengine/pagination.h"
#include "platform/reportengine/report.h"

#include <QFontMetricsF>
#include <QLocale>

namespace reportengine {

using money::Money;

namespace {

// The names that go into the messages, so that a finding can be traced to its band.
QString bandName(BandType t)
{
    switch (t) {
    case BandType::ReportHeader: return QStringLiteral("reportHeader");
    case BandType::PageHeader: return QStringLiteral("pageHeader");
    case BandType::GroupHeader: return QStringLiteral("groupHeader");
    case BandType::Detail: return QStringLiteral("detail");
    case BandType::GroupFooter: return QStringLiteral("groupFooter");
    case BandType::ReportFooter: return QStringLiteral("reportFooter");
    case BandType::PageFooter: return QStringLiteral("pageFooter");
    case BandType::Subreports: return QStringLiteral("subreports");
    }
    return QString();
}

// The widest date as the layouts print it, dd-MMM-yyyy.
QDateTime widestDate()
{
    const QFontMetricsF fm(latinFont(FontSpec{}, 0));
    // The 28th exists in every month, so only the month's name changes the width. Starting from -1
    // lets January in first, and of equal widths the earlier month stays.
    QDate widest;
    double best = -1;
    for (int m = 1; m <= 12; ++m) {
        const QDate d(2024, m, 28);
        const double w = fm.horizontalAdvance(QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")));
        if (w > best) {
            best = w;
            widest = d;
        }
    }
    return widest.startOfDay();
}

class ProbeScope : public EvalScope {
public:
    ProbeScope(const Layout &layout, int decimals) : m_layout(layout), m_decimals(decimals), m_date(widestDate()) {}

    bool probing() const override { return true; }

    Value field(int index) const override
    {
        // The index comes from parsing against this same layout and is not checked again.
        switch (m_layout.fields[index].type) {
        case FieldType::Number:
        case FieldType::Currency: return Value(probeFigure());
        case FieldType::DateTime: return Value(m_date);
        case FieldType::Boolean: return Value(true);
        default: return Value(); // whole numbers are keys and counts, not amounts
        }
    }
    Value param(int number) const override
    {
        switch (m_layout.params[number - 1].type) {
        // Parameter numbers start at 1 and the list at 0. The parameter that chooses the decimals
        // is a count and not an amount: it gives 2, the least that check() assumes for such a
        // layout, where the largest figure would ask fmt() for 999,999,999 decimals.
        case ParamType::Number: return Value(number == m_layout.decimalsParam ? Money(2) : probeFigure());
        case ParamType::Date: return Value(m_date);
        case ParamType::Boolean: return Value(true);
        case ParamType::Text: return Value();
        }
        return Value();
    }
    // Evaluated with this same scope, so the fields and if() inside the formula are probed as
    // well.
    Value formula(int index) const override { return m_layout.formulas[index].expr->eval(*this); }
    // A total that counts rows stands at 99,999; one that adds amounts stands at the largest
    // figure.
    Value total(int index) const override { return Value(m_layout.totals[index].count ? Money(99999) : probeFigure()); }
    Value special(Special s) const override
    {
        switch (s) {
        case Special::PageNumber:
        case Special::PageCount: return Value(Money(999));
        case Special::RecordNumber: return Value(Money(99999));
        case Special::PrintDate: return Value(m_date);
        case Special::Title: return Value();
        case Special::Continued: return Value(true);
        }
        return Value();
    }
    QString formatAmount(Money m, int decimals) const override
    {
        // Negative decimals mean the layout's own. The namespace is spelled out because this
        // method hides the free function of the same name.
        return reportengine::formatAmount(m, decimals < 0 ? m_decimals : decimals);
    }
    Value wider(const Value &a, const Value &b) const override
    {
        const QFontMetricsF fm(latinFont(FontSpec{}, 0));
        // Compares the two as they would print, in one common font, since an expression does not
        // know its item. On a tie the first branch wins.
        return fm.horizontalAdvance(shown(a)) >= fm.horizontalAdvance(shown(b)) ? a : b;
    }

private:
    const Layout &m_layout;
    int m_decimals;
    QDateTime m_date;

    // Amounts are measured in the report's format, whose width can differ from that of the plain
    // text.
    QString shown(const Value &v) const { return v.isNumber() ? formatAmount(v.number(), -1) : v.text(); }
};

void check(const Layout &layout, const QString &where, QStringList &out)
{
    // Amounts print with up to two decimals where the caller chooses.
    const int decimals = layout.decimalsParam > 0 ? std::max(layout.decimals, 2) : layout.decimals;
    const ProbeScope probe(layout, decimals);
    for (const Band &band : layout.bands)
        for (const Item &item : band.items) {
            // Only a figure that prints a value on one line is checked.
            if (!item.figure || !item.value || item.wrap)
                continue;
            const QString value = formatValue(item, item.value->eval(probe), decimals);
            // With no value there is no figure to cut, so the fixed words around it are not
            // measured by themselves.
            if (value.isEmpty())
                continue;
            const QString text = item.text + value + item.suffix;
            // An item already set smaller than the floor is measured at its own size, since it
            // would not be enlarged to reach it.
            const double floor = std::min(item.font.size, kFigureFloorPoints);
            const double need = QFontMetricsF(latinFont(item.font, floor)).horizontalAdvance(text) / kUnit;
            // The box, less the gap it keeps from a neighbour it touches.
            const double room = std::min(item.x + item.w, item.roomRight) - std::max(item.x, item.roomLeft);
            // Both sides are in millimetres. An item at x 10, 30 wide, with room from 11 to 39 has
            // 28 mm; the 0.005 absorbs rounding, so 28.004 passes and 28.006 is reported.
            if (need <= room + 0.005)
                continue;
            out << QStringLiteral("%1, %2 band, item at x %3 mm: \"%4\" needs %5 mm at %6 pt, it has %7 mm")
                       .arg(where, bandName(band.type))
                       .arg(item.x)
                       .arg(text)
                       .arg(need, 0, 'f', 1)
                       .arg(floor)
                       .arg(room, 0, 'f', 1);
        }
}

} // namespace

// Returns one message for each figure that is too wide, and an empty list when there is none. Each
// subreport is probed against its own fields, parameters and decimals, and is named after its
// parent in the message.
QStringList figuresThatDoNotFit(const Layout &layout)
{
    QStringList out;
    check(layout, layout.name, out);
    for (const auto &sub : layout.subreports)
        check(*sub, layout.name + QStringLiteral(" / ") + sub->name, out);
    return out;
}

} // namespace reportengine
