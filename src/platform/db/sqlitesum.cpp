#include "platform/db/sqlitesum.h"

#include "platform/db/error.h"
#include "platform/money/money.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace db {

using money::Money;
namespace {

using Wide = __int128;

// sqlite3_aggregate_context gives memory aligned for 8 bytes only, and a
// 128-bit integer wants 16: the total is kept as bytes and copied.
struct SumState {
    unsigned char totalBytes[sizeof(Wide)]; // in ten-thousandths
    sqlite3_int64 count;                    // non-null values in the frame
    sqlite3_int64 nonInteger;
    bool failed;

    Wide total() const
    {
        Wide t;
        std::memcpy(&t, totalBytes, sizeof t);
        return t;
    }
    void setTotal(Wide t) { std::memcpy(totalBytes, &t, sizeof t); }
};

// Far above any sum of amounts, far below where a 128-bit total could wrap.
constexpr double kLargestValue = 1e30;

void outOfRange(sqlite3_context *ctx, SumState *s, const QString &what)
{
    s->failed = true;
    sqlite3_result_error(ctx, QStringLiteral("Amount out of range in SUM: %1").arg(what).toUtf8().constData(), -1);
}

// The value in ten-thousandths; false (and the statement fails) for one
// that no amount can hold.
bool toUnits(sqlite3_context *ctx, SumState *s, sqlite3_value *v, Wide *units, bool *isInteger)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        *isInteger = true;
        *units = Wide(sqlite3_value_int64(v)) * Money::kUnit;
        return true;
    case SQLITE_FLOAT: {
        *isInteger = false;
        // Stored amounts carry at most four places, so the nearest whole
        // ten-thousandth is the value that was written.
        const double d = sqlite3_value_double(v);
        if (!(std::fabs(d) < kLargestValue)) {
            outOfRange(ctx, s, QString::number(d, 'g', QLocale::FloatingPointShortest));
            return false;
        }
        *units = Wide(std::nearbyint(d * double(Money::kUnit)));
        return true;
    }
    default: {
        // Text that is no number counts as 0, as in SQLite's own sum.
        *isInteger = false;
        *units = 0;
        const unsigned char *t = sqlite3_value_text(v);
        if (!t)
            return true;
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(t));
        bool tooLarge = false;
        const auto m = Money::parse(text, &tooLarge);
        if (tooLarge) {
            outOfRange(ctx, s, text.trimmed());
            return false;
        }
        if (m)
            *units = m->raw();
        return true;
    }
    }
}

SumState *state(sqlite3_context *ctx, int bytes)
{
    // Zeroed by SQLite on first use: total 0, nothing counted, not failed.
    return static_cast<SumState *>(sqlite3_aggregate_context(ctx, bytes));
}

void add(sqlite3_context *ctx, sqlite3_value *value, int sign)
{
    SumState *s = state(ctx, sizeof(SumState));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (s->failed || sqlite3_value_type(value) == SQLITE_NULL)
        return;
    Wide units = 0;
    bool isInt = false;
    if (!toUnits(ctx, s, value, &units, &isInt))
        return;
    s->setTotal(s->total() + sign * units);
    s->count += sign;
    if (!isInt)
        s->nonInteger += sign;
}

void step(sqlite3_context *ctx, int, sqlite3_value **argv) { add(ctx, argv[0], +1); }

void inverse(sqlite3_context *ctx, int, sqlite3_value **argv) { add(ctx, argv[0], -1); }

void result(sqlite3_context *ctx)
{
    SumState *s = state(ctx, 0);
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->failed)
        return; // the error is already set
    const Wide total = s->total();
    if (s->nonInteger == 0) {
        // Whole numbers give a whole number, over the whole 64-bit range.
        const Wide whole = total / Money::kUnit;
        if (whole > INT64_MAX || whole < INT64_MIN) {
            outOfRange(ctx, s, QStringLiteral("the total of whole numbers exceeds 64 bits"));
            return;
        }
        sqlite3_result_int64(ctx, sqlite3_int64(whole));
        return;
    }
    if (total > Money::kMaxRaw || total < Money::kMinRaw) {
        outOfRange(ctx, s, QStringLiteral("the total exceeds %1").arg(Money::max().toPlainString()));
        return;
    }
    sqlite3_result_double(ctx, Money::fromRaw(std::int64_t(total)).toDouble());
}

} // namespace

void registerExactSum(const QSqlDatabase &db)
{
    QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw Error(Error::Kind::Connection, QStringLiteral("The SQLite driver gave no handle."));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    const int rc = sqlite3_create_window_function(handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, step,
                                                  result, result, inverse, nullptr);
    if (rc != SQLITE_OK)
        throw Error(Error::Kind::Connection, QString::fromUtf8(sqlite3_errmsg(handle)));
}

} // namespace db
