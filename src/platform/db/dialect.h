// The few places where SQLite and PostgreSQL spell SQL differently. Windows
// call these instead of writing two versions of a statement.
#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace db::dialect {

// Types for table definitions.
QString autoKey(Engine e); // identity primary key that never reuses a value
QString dateTimeType(Engine e);
QString bytesType(Engine e);
inline QString moneyType() { return QStringLiteral("NUMERIC(19,4)"); }

// Expressions.
inline QString ifNull(const QString &expr, const QString &fallback)
{
    return QStringLiteral("COALESCE(%1, %2)").arg(expr, fallback);
}
inline QString concat(const QStringList &parts) { return u'(' + parts.join(QLatin1String(" || ")) + u')'; }
// A whole number (an account number, a key) as plain digits.
QString intText(Engine e, const QString &expr);
// The number after a document's "XX-" prefix, Null when it is not one.
QString serialOf(Engine e, const QString &voucherNoExpr);
QString year(Engine e, const QString &dateExpr);
QString month(Engine e, const QString &dateExpr);
QString day(Engine e, const QString &dateExpr);
// A date as the whole number yyyymmdd, Null for a Null date: compares as
// the dates do, and its hundredth (yyyymm) names the month.
QString dayNumber(Engine e, const QString &dateExpr);
// A money value as its whole ten-thousandths, exactly: SQLite hands the
// nearest double of a four-place amount, which rounds back to it.
QString moneyRaw(Engine e, const QString &moneyExpr);
// Text compared and sorted without regard to case.
inline QString ci(const QString &expr) { return QStringLiteral("UPPER(%1)").arg(expr); }
inline QString limit(int n) { return QStringLiteral(" LIMIT %1").arg(n); }

// Removes every row of a table and starts its identity again at 1, inside
// the caller's transaction. The names are the program's own constants.
void emptyTable(Connection &c, const QString &table);

// A list of whole numbers as one bound value: idListValue gives the value,
// inIdList the condition "expr is one of them" on the placeholder.
QVariant idListValue(Engine e, const QList<qint64> &ids);
QString inIdList(Engine e, const QString &expr, const QString &placeholder);

// The same, for the program's connection.
inline QString intText(const QString &expr) { return intText(gConnection.engine(), expr); }
inline QString serialOf(const QString &expr) { return serialOf(gConnection.engine(), expr); }
inline QString year(const QString &expr) { return year(gConnection.engine(), expr); }
inline QString month(const QString &expr) { return month(gConnection.engine(), expr); }
inline QString day(const QString &expr) { return day(gConnection.engine(), expr); }

} // namespace db::dialect
