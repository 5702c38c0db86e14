/*
 * Turns the rows, parameters, title and margins given to a report into typed values for its
 * layout, and has pages laid out when their number is first asked for. Rows come either all at
 * once, converted and checked before they are kept, or from a source read piece by piece as rows
 * are needed; a source whose layout needs every row is read whole and then let go. A change to any
 * of these inputs drops the saved order and pages, so the next call builds them anew. Subreports
 * are reports owned by their parent, and share its title.
 */
#include "platform/reportengine/report.h"

#include "platform/reportengine/barcode.h"
#include "platform/reportengine/pagination.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace reportengine {

using money::Money;

namespace {

// Commas go in from the right, so an insertion never shifts a place still to be filled:
// "-1234567.89" loses its sign, the point is at 7, commas go in at 4 and then at 1, giving
// "-1,234,567.89". Stopping above 0 keeps "123456" from starting with a comma.
QString grouped(QString s)
{
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    const int point = s.indexOf(u'.');
    int intEnd = point < 0 ? s.size() : point;
    for (int i = intEnd - 3; i > 0; i -= 3)
        s.insert(i, u',');
    return neg ? QStringLiteral("-") + s : s;
}

} // namespace

QString formatAmount(Money m, int decimals) { return grouped(m.toString(std::clamp(decimals, 0, 4))); }

QString formatQuantity(Money m) { return grouped(m.toPlainString()); }

namespace {

// A number handed over as text is read as the number it shows, thousands
// separators and blanks included ("12,500.00", or "1,25,000" grouped in
// lakhs); a text that shows no number would print in its column but count
// as 0 in the totals beside it, so it is refused (why is returned). "1,5"
// is refused too: it may mean one and a half.
std::optional<Money> numberOfText(const QString &text, QString *why)
{
    QString t = text.trimmed();
    // The first form takes groups of three ("12,500.00"), the second pairs before a last group of
    // three ("1,25,000"). Commas are removed only on a match; "1,5" fits neither and goes to the
    // parser with its comma still in it.
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d{1,2}(,\\d{2})*,\\d{3})(\\.\\d*)?$"));
    if (grouped.match(t).hasMatch())
        t.remove(u',');
    bool tooLarge = false;
    if (auto m = Money::parse(t, &tooLarge))
        return m;
    *why = tooLarge ? QStringLiteral("a number too large to print") : QStringLiteral("no number");
    return std::nullopt;
}

// A Null result has two meanings, told apart by `why`: left empty, the cell simply has no value;
// filled, the value is refused and convertRows throws. Blank text in a number field is the first
// case, "abc" the second.
Value convertCell(const QVariant &v, FieldType type, QString *why)
{
    if (!v.isValid() || v.isNull())
        return Value();
    switch (type) {
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::Byte:
    case FieldType::Number:
    case FieldType::Currency: {
        if (v.typeId() == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty())
                return Value();
            auto m = numberOfText(v.toString(), why);
            return m ? Value(*m) : Value();
        }
        // Dates and raw bytes are turned away before Money sees them, so neither can end up as a
        // figure in a column or total.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
            || v.typeId() == QMetaType::QByteArray) {
            *why = QStringLiteral("no number");
            return Value();
        }
        try {
            return Value(Money::fromVariant(v));
        } catch (const money::Overflow &) {
            *why = QStringLiteral("a number too large to print");
            return Value();
        }
    }
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed().toLower();
            return Value(t == QLatin1String("true") || t == QLatin1String("yes") || (t.toDouble() != 0));
        }
        return Value(v.toBool());
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDate)
            return Value(v.toDate().startOfDay());
        if (v.typeId() == QMetaType::QDateTime)
            return Value(v.toDateTime());
        // ISO date and time is tried first, then an ISO date in the first ten characters, then the
        // form "05-Mar-2024" with the C locale's English month names. Text that fits none is kept
        // as text and prints as it came, without being refused.
        const QString t = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(t.left(10), Qt::ISODate).startOfDay();
        if (!d.isValid())
            d = QLocale::c().toDate(t, QStringLiteral("dd-MMM-yyyy")).startOfDay();
        return d.isValid() ? Value(d) : Value(t);
    }
    case FieldType::Picture: return v.typeId() == QMetaType::QByteArray ? Value(v.toByteArray()) : Value();
    case FieldType::Text:
        if (v.userType() == qMetaTypeId<Money>())
            return Value(v.value<Money>().toPlainString());
        if (v.typeId() == QMetaType::QDate)
            return Value(QLocale::c().toString(v.toDate(), QStringLiteral("dd-MMM-yyyy")));
        // QVariant may write a large double with an exponent; going through Money gives it the
        // same form as a Money cell.
        if (v.typeId() == QMetaType::Double) {
            try {
                return Value(Money::fromDouble(v.toDouble()).toPlainString());
            } catch (const money::Overflow &) {
                *why = QStringLiteral("a number too large to print");
                return Value();
            }
        }
        return Value(v.toString());
    }
    return Value();
}

// One handler serves the whole program. Until one is set it is null, and tellNotice drops the
// notice.
Report::NoticeHandler &noticeHandler()
{
    static Report::NoticeHandler h = nullptr;
    return h;
}

} // namespace

void Report::setNoticeHandler(NoticeHandler handler) { noticeHandler() = handler; }

void tellNotice(const QString &text, bool isError)
{
    if (noticeHandler())
        noticeHandler()(text, isError);
}

// Parameters start at the layout's defaults. Subreports are built in the layout's order, which
// openSubreport relies on when it uses the layout's index. The raw parent pointer stays good
// because the parent owns the subreport and a report cannot be copied.
Report::Report(std::shared_ptr<const Layout> layout) : m_layout(std::move(layout))
{
    m_params.resize(m_layout->params.size());
    for (size_t i = 0; i < m_layout->params.size(); ++i)
        m_params[i] = m_layout->params[i].defaultValue;
    for (const auto &sub : m_layout->subreports) {
        m_subs.push_back(std::make_unique<Report>(sub));
        m_subs.back()->m_parent = this;
    }
}

// Defined here because the header only declares Pagination, and destroying the unique_ptr to it
// needs the full type.
Report::~Report() = default;

std::unique_ptr<Report> Report::fromFile(const QString &path)
{
    return std::make_unique<Report>(Layout::fromFile(path));
}

// The order is dropped for this report alone, as it depends on its own rows and parameters, but
// the pages are dropped at the top of the parent chain.
void Report::invalidate()
{
    m_orderValid = false;
    Report *top = this;
    while (top->m_parent)
        top = top->m_parent;
    top->m_pages.reset();
}

void Report::setRows(const Rows &rows) { takeRows(rows, nullptr); }

// When the rows are released as they are taken, a refusal at row 3 leaves the caller's rows 1 and
// 2 already emptied, so the caller cannot hand the same rows again after an error.
void Report::setRows(Rows &&rows)
{
    // Rows someone else still holds would be copied by releasing them.
    takeRows(rows, rows.isDetached() ? &rows : nullptr);
    rows = Rows();
}

// Gives each row exactly one cell per layout field, which lets later code index cells by field.
// `firstNumber` is the number of the first row in messages: a batch starting at 101 that fails on
// its third row has two rows in `out`, so row 103 is named.
std::vector<std::vector<Value>> Report::convertRows(const Rows &rows, Rows *release, int firstNumber) const
{
    const auto &fields = m_layout->fields;
    std::vector<std::vector<Value>> out;
    out.reserve(rows.size());
    // A date repeats from row to row, and making one costs a look-up of the
    // time zone: each date column keeps its last conversion.
    std::vector<std::pair<QVariant, Value>> lastDate(fields.size());
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const auto &r = rows.at(at);
        std::vector<Value> cells(fields.size());
        const int n = std::min<int>(int(r.size()), int(fields.size()));
        for (int i = 0; i < n; ++i) {
            const bool date = fields[i].type == FieldType::DateTime && !r[i].isNull();
            if (date && lastDate[i].first.typeId() == r[i].typeId() && lastDate[i].first == r[i]) {
                cells[i] = lastDate[i].second;
                continue;
            }
            QString why;
            cells[i] = convertCell(r[i], fields[i].type, &why);
            if (date)
                lastDate[i] = {r[i], cells[i]};
            if (!why.isEmpty())
                throw ReportError(
                    QStringLiteral("Report \"%1\" cannot be printed: row %2, field \"%3\" holds \"%4\", which is %5.")
                        .arg(m_layout->name)
                        .arg(firstNumber + int(out.size()))
                        .arg(fields[i].name, r[i].toString(), why));
        }
        out.push_back(std::move(cells));
        // `release` may be the very vector being read, so `r` must not be used after this. The
        // error message above needs the cell's value and is therefore made earlier.
        if (release)
            (*release)[at] = {};
    }
    return out;
}

// The old rows and source go first, so anything still wanted from the source must be fetched
// before the call, as readAll does.
void Report::takeRows(const Rows &rows, Rows *release)
{
    m_source.reset();
    m_sourceRows = 0;
    m_held.clear();
    m_rows.clear();
    // A refusal leaves m_rows empty, since the assignment is never reached; the pages of the
    // former rows must still be dropped.
    try {
        m_rows = convertRows(rows, release, 1);
    } catch (const ReportError &) {
        invalidate();
        throw;
    }
    invalidate();
    checkBarcodes();
}

void Report::setRowSource(std::shared_ptr<RowSource> source)
{
    m_rows.clear();
    m_held.clear();
    m_heldFirst = 0;
    m_readSize = 0;
    m_mostHeld = 0;
    // Must come before the call to streams(), which answers false while there is no source.
    m_source = std::move(source);
    // A layout that needs every row reads them without counting them.
    if (m_source && !streams()) {
        readAll();
        return;
    }
    // The count is taken once, here; row() treats every index from it on as an empty row.
    m_sourceRows = m_source ? std::max(0, m_source->rowCount()) : 0;
    invalidate();
}

// A part shorter than asked for marks the end: 12,000 rows take reads of 5000, 5000 and 2000, and
// exactly 10,000 take a third, empty one. A source must therefore fill every part until its rows
// run out.
Rows RowSource::allRows()
{
    constexpr int kPart = 5000;
    Rows all;
    for (;;) {
        const Rows part = rowsFrom(int(all.size()), kPart);
        all += part;
        if (part.size() < kPart)
            break;
    }
    return all;
}

void Report::readAll()
{
    Rows all = m_source->allRows();
    takeRows(all, &all);
}

// A streamed report leaves m_rows empty, so whatever needs all rows at once rules streaming out. A
// new layout feature that looks at the rows as a whole needs its own test here.
bool Report::streams() const
{
    if (!m_source)
        return false;
    const Layout &l = *m_layout;
    if (!l.sortBy.empty() || l.detailColumns != 1)
        return false;
    for (const GroupDef &g : l.groups)
        if (g.key->usesRows || g.key->usesPage)
            return false;
    for (const Band &b : l.bands) {
        if (b.type == BandType::Subreports || (b.visibleIf && b.visibleIf->usesRows))
            return false;
        // checkBarcodes tests the codes in m_rows before anything is printed, which needs every
        // row at hand.
        for (const Item &i : b.items)
            if (i.kind == ItemKind::Barcode)
                return false;
    }
    return true;
}

// For a streamed report the reference lasts until keepRowsFrom drops the row or a jump clears the
// rows held. Further reads do not disturb it, because appending to a deque leaves its elements in
// place. A row out of range or no longer supplied comes back with no cells at all, so its size
// must be checked before indexing.
const std::vector<Value> &Report::row(int i) const
{
    if (!m_source)
        return m_rows[i];
    // Rows the source no longer has (it changed since it was counted) print
    // empty.
    static const std::vector<Value> none;
    if (i < 0 || i >= m_sourceRows)
        return none;
    // The row just after those held is no jump: with 100 to 199 held, 200 is read on and appended,
    // while 99 or 201 clears them and starts again there with a small read.
    if (i < m_heldFirst || i > m_heldFirst + int(m_held.size())) {
        m_held.clear();
        m_heldFirst = i;
        m_readSize = 0;
    }
    while (i >= m_heldFirst + int(m_held.size())) {
        const int from = m_heldFirst + int(m_held.size());
        // A page's worth first; reads that follow one another grow.
        m_readSize = m_readSize == 0 ? 100 : std::min(m_readSize * 2, 2000);
        // Reads grow as 100, 200, 400, 800, 1600, then 2000, cut at the counted end. `from` is at
        // most `i`, which is below the count, so at least one row is asked for.
        Rows part = m_source->rowsFrom(from, std::min(m_readSize, m_sourceRows - from));
        if (part.isEmpty())
            return none;
        // A value that cannot be converted throws here, when its row is needed, and not when the
        // source was set.
        for (auto &cells : convertRows(part, &part, from + 1))
            m_held.push_back(std::move(cells));
        m_mostHeld = std::max(m_mostHeld, int(m_held.size()));
    }
    return m_held[size_t(i - m_heldFirst)];
}

// If all held rows go before `i` is reached, m_heldFirst stops just past the last one dropped, and
// row() treats a later index as a jump. Without a source nothing is held and this does nothing.
void Report::keepRowsFrom(int i) const
{
    while (!m_held.empty() && m_heldFirst < i) {
        m_held.pop_front();
        ++m_heldFirst;
    }
}

// Runs once the rows are converted, so a code that cannot be drawn or is too wide stops the report
// before any page exists.
void Report::checkBarcodes()
{
    for (const Band &band : m_layout->bands)
        for (const Item &item : band.items) {
            if (item.kind != ItemKind::Barcode)
                continue;
            for (size_t row = 0; row < m_rows.size(); ++row) {
                const QString code = m_rows[row][item.pictureField].text();
                if (code.isEmpty())
                    continue;
                const Barcode barcode(item.symbology, code);
                QString why;
                // The small allowance keeps a barcode exactly as wide as its item from being
                // refused over a rounding difference. Square codes are not measured.
                if (!barcode.ok())
                    why = QStringLiteral("cannot be drawn as a barcode (%1)").arg(barcode.error());
                else if (!barcode.square() && barcode.minimumWidthMm() > item.w + 1e-6)
                    why = QStringLiteral(
                              "is too long for a barcode that scans in the %1 mm of its label: it needs %2 mm "
                              "(a run of digits takes half the room of letters)")
                              .arg(item.w, 0, 'f', 1)
                              .arg(barcode.minimumWidthMm(), 0, 'f', 1);
                if (why.isEmpty())
                    continue;
                // `code` is a copy, so the message can still quote it after the rows are cleared.
                m_rows.clear();
                invalidate();
                throw ReportError(QStringLiteral("Report \"%1\" cannot be printed: the code \"%2\" of row %3 %4.")
                                      .arg(m_layout->name, code)
                                      .arg(row + 1)
                                      .arg(why));
            }
        }
}

// The pointer stays owned by this report and must not outlive it.
Report *Report::openSubreport(const QString &name)
{
    const int i = m_layout->subreportIndex(name);
    return i < 0 ? nullptr : m_subs[i].get();
}

void Report::discardSavedData() { invalidate(); }

void Report::setTitle(const QString &title)
{
    m_title = title;
    m_titleSet = true;
    invalidate();
}

QString Report::title() const
{
    if (m_parent)
        return m_parent->title();
    // The flag decides, not the text, so a title deliberately set to nothing does not fall back to
    // the layout's.
    return m_titleSet ? m_title : m_layout->title;
}

// Works on a local value and stores it only at the end, so every refusal or throw before that
// leaves the old value standing. A wrong kind returns false with a reason; a number out of range
// throws.
bool Report::setParameter(int number, const QVariant &value, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Report \"%1\", parameter %2: %3").arg(m_layout->name).arg(number).arg(why);
        return false;
    };
    if (number < 1 || number > int(m_layout->params.size()))
        return refuse(QStringLiteral("the layout has %1 parameter(s)").arg(m_layout->params.size()));
    const ParamDef &def = m_layout->params[number - 1];
    // A number beyond any amount is the report's error, as in a row: left
    // out, the printout would go on with the value before it (an opening
    // balance of 0) as if it were right.
    auto tooLarge = [&] {
        return ReportError(
            QStringLiteral("Report \"%1\" cannot be printed: parameter %2, \"%3\", holds \"%4\", which is a "
                           "number too large to print.")
                .arg(m_layout->name)
                .arg(number)
                .arg(def.name, value.toString()));
    };
    Value v;
    // Null is stored as Null; it does not bring back the layout's default.
    if (!value.isValid() || value.isNull()) {
        v = Value();
    } else {
        switch (def.type) {
        case ParamType::Text:
            if (value.typeId() == QMetaType::QDate)
                v = Value(QLocale::c().toString(value.toDate(), QStringLiteral("dd-MMM-yyyy")));
            else if (value.typeId() == QMetaType::Double) {
                try {
                    v = Value(Money::fromDouble(value.toDouble()).toPlainString());
                } catch (const money::Overflow &) {
                    throw tooLarge();
                }
            } else if (value.userType() == qMetaTypeId<Money>())
                v = Value(value.value<Money>().toPlainString());
            else if (value.canConvert<QString>())
                v = Value(value.toString());
            else
                return refuse(QStringLiteral("a text is expected"));
            break;
        case ParamType::Number:
            if (value.typeId() == QMetaType::QString) {
                bool outOfRange = false;
                auto m = Money::parse(value.toString(), &outOfRange);
                if (outOfRange)
                    throw tooLarge();
                if (!m)
                    return refuse(QStringLiteral("a number is expected, not \"%1\"").arg(value.toString()));
                v = Value(*m);
            } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime
                       || value.typeId() == QMetaType::QByteArray) {
                return refuse(QStringLiteral("a number is expected"));
            } else {
                try {
                    v = Value(Money::fromVariant(value));
                } catch (const money::Overflow &) {
                    throw tooLarge();
                }
            }
            break;
        case ParamType::Date: {
            QDateTime d;
            if (value.typeId() == QMetaType::QDate)
                d = value.toDate().startOfDay();
            else if (value.typeId() == QMetaType::QDateTime)
                d = value.toDateTime();
            else if (value.typeId() == QMetaType::QString) {
                // Unlike a date cell, which keeps unreadable text as it is, a date parameter
                // refuses it.
                const QString t = value.toString().trimmed();
                d = QLocale::c().toDate(t, QStringLiteral("dd-MMM-yyyy")).startOfDay();
                if (!d.isValid())
                    d = QDate::fromString(t, Qt::ISODate).startOfDay();
            }
            if (!d.isValid())
                return refuse(QStringLiteral("a date is expected"));
            v = Value(d);
            break;
        }
        case ParamType::Boolean:
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QByteArray)
                return refuse(QStringLiteral("true or false is expected"));
            v = Value(value.toBool());
            break;
        }
    }
    m_params[number - 1] = v;
    invalidate();
    return true;
}

Value Report::parameter(int number) const
{
    if (number < 1 || number > int(m_params.size()))
        return Value();
    return m_params[number - 1];
}

void Report::setTopMargin(double mm)
{
    m_topMm = std::max(0.0, mm);
    invalidate();
}

void Report::setBottomMargin(double mm)
{
    m_bottomMm = std::max(0.0, mm);
    invalidate();
}

double Report::topMarginMm() const { return m_topMm.value_or(m_layout->marginTop); }

double Report::bottomMarginMm() const { return m_bottomMm.value_or(m_layout->marginBottom); }

// A parameter of the layout may set the decimals; it is rounded to a whole number and held within
// 0 to 4, so 7 gives 4. With no such parameter, or a Null one, the layout's own number applies.
int Report::decimals() const
{
    if (m_layout->decimalsParam > 0) {
        const Value v = parameter(m_layout->decimalsParam);
        if (!v.isNull())
            return std::clamp(int(v.number().rounded(0).raw() / Money::kUnit), 0, 4);
    }
    return m_layout->decimals;
}

// Maps each print position to an index into m_rows. Without sort keys that is the order the rows
// were handed in.
const std::vector<int> &Report::order() const
{
    if (m_orderValid)
        return m_order;
    m_order.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_order[i] = int(i);
    const auto &keys = m_layout->sortBy;
    if (!keys.empty()) {
        const QDateTime now;
        // Keys are worked out once per row, before sorting, instead of at every comparison. They
        // are evaluated outside any page, hence the zeros and the null in the scope.
        std::vector<std::vector<Value>> k(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            RowScope s(*this, int(i), 0, nullptr, 0, 0, now);
            for (const auto &e : keys)
                k[i].push_back(e->eval(s));
        }
        // The first key that differs decides. Rows equal in all keys keep their handed order: keys
        // B, A, A give 1, 2, 0.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (size_t j = 0; j < keys.size(); ++j) {
                const int c = compareValues(k[a][j], k[b][j]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    m_orderValid = true;
    return m_order;
}

int Report::pageCount()
{
    if (!m_pages) {
        // Built in a local and stored only on success, so a failed layout leaves no half-made
        // pages and the next call tries again.
        auto pages = std::make_unique<Pagination>();
        try {
            if (streams())
                pages->start(*this);
            else
                pages->run(*this);
        } catch (const money::Overflow &e) {
            throw amountTooLarge(*this, 0, QStringLiteral("a figure"), e);
        }
        m_pages = std::move(pages);
    }
    return int(m_pages->pages.size());
}

} // namespace reportengine
