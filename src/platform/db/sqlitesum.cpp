#include "platform/db/sqlitesum.h"

#include "platform/db/error.h"
#include "platform/money/money.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <cmath>
#include <sqlite3.h>

namespace db {

using money::Money;
namespace {

// Packed: SQLite aligns the aggregate context to 8 bytes only.
struct __attribute__((packed)) SumState {
    __int128 total;      // in ten-thousandths
    sqlite3_int64 count; // non-null values in the frame
    sqlite3_int64 nonInteger;
};

__int128 toUnits(sqlite3_value *v, bool *isInteger)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        *isInteger = true;
        return __int128(sqlite3_value_int64(v)) * Money::kUnit;
    case SQLITE_FLOAT: {
        *isInteger = false;
        // Stored amounts carry at most four places, so the nearest whole
        // ten-thousandth is the value that was written.
        const double d = sqlite3_value_double(v);
        if (!std::isfinite(d)) return 0;
        return __int128(std::nearbyint(d * double(Money::kUnit)));
    }
    default: {
        *isInteger = false;
        const unsigned char *t = sqlite3_value_text(v);
        if (!t) return 0;
        auto m = Money::parse(QString::fromUtf8(reinterpret_cast<const char *>(t)));
        return m ? m->raw() : 0;
    }
    }
}

void step(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    bool isInt = false;
    s->total += toUnits(argv[0], &isInt);
    ++s->count;
    if (!isInt) ++s->nonInteger;
}

void inverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    bool isInt = false;
    s->total -= toUnits(argv[0], &isInt);
    --s->count;
    if (!isInt) --s->nonInteger;
}

void result(sqlite3_context *ctx)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->total > __int128(INT64_MAX) || s->total < __int128(INT64_MIN)) {
        sqlite3_result_error(ctx, "integer overflow", -1);
        return;
    }
    const auto units = std::int64_t(s->total);
    if (s->nonInteger == 0)
        sqlite3_result_int64(ctx, units / Money::kUnit);
    else
        sqlite3_result_double(ctx, double(units) / double(Money::kUnit));
}

} // namespace

void registerExactSum(const QSqlDatabase &db)
{
    QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw Error(Error::Kind::Connection, QStringLiteral("The SQLite driver gave no handle."));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    const int rc = sqlite3_create_window_function(handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                  step, result, result, inverse, nullptr);
    if (rc != SQLITE_OK)
        throw Error(Error::Kind::Connection, QString::fromUtf8(sqlite3_errmsg(handle)));
}

} // namespace db
