/*
 * Gives the master windows their common parts: the form in which text is stored, a duplicate
 * check, the next free code and a right-aligned field label.
 */
#include "admin/mastertext.h"

#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"

#include <QLabel>
#include <stdexcept>

namespace admin {

// Line breaks are removed, not replaced by a space: "Day", a break and "shift" are stored as
// "Dayshift".
QString storedText(const QString &typed)
{
    QString t = typed;
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    return t.trimmed();
}

bool valueTaken(const QString &table, const QString &keyColumn, const QString &column, const QString &value,
                qint64 other)
{
    const QString t = core::schema::knownTableName(table), k = core::schema::knownColumnName(table, keyColumn),
                  c = core::schema::knownColumnName(table, column);
    // Table and column names cannot be bound as parameters, so only names found in the schema
    // enter the SQL text.
    if (t.isEmpty() || k.isEmpty() || c.isEmpty())
        throw std::logic_error("valueTaken: not a column of the schema");
    // The row whose key is in other is not counted, so a record does not clash with itself.
    return db::gConnection
               .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM %1 WHERE %2 <> :id AND %3 = %4")
                           .arg(t, k, db::dialect::ci(c), db::dialect::ci(QStringLiteral(":v"))),
                       {{"id", other}, {"v", value}})
               .toLongLong()
           > 0;
}

qint64 nextCode(const QString &table, const QString &column)
{
    const QString t = core::schema::knownTableName(table), c = core::schema::knownColumnName(table, column);
    if (t.isEmpty() || c.isEmpty())
        throw std::logic_error("nextCode: not a column of the schema");
    const QVariant max = db::gConnection.scalar(QStringLiteral("SELECT MAX(%1) AS MxVNo FROM %2").arg(c, t));
    // MAX is null for an empty table, so numbering starts at 1; after 41 comes 42.
    return max.isValid() && !max.isNull() ? max.toLongLong() + 1 : 1;
}

QLabel *fieldLabel(QWidget *parent, const QString &text)
{
    return widgets::label(parent, QString(), text, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace admin
