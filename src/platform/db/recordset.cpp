/*
 * Hands out the rows of a finished query by column name and type. The typed getters go through
 * value, which looks the column up and refuses a cursor that stands on no row, and then convert
 * whatever type the driver delivered. Copies share the unchanging rows through m_data and each has
 * its own cursor, so a requery on one leaves the others with the old rows.
 */
#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace db {

using money::Money;

const QStringList &Recordset::fieldNames() const
{
    static const QStringList none;
    return m_data ? m_data->names : none;
}

int Recordset::fieldIndex(const QString &name) const
{
    if (!m_data)
        return -1;
    // The index found here is used on the rows, so upperNames must be in column order. Of two
    // columns with the same name the first is found.
    return m_data->upperNames.indexOf(name.toUpper());
}

int Recordset::requireField(const QString &name) const
{
    int i = fieldIndex(name);
    if (i < 0)
        throw Error(Error::Kind::Usage,
                    QStringLiteral("Item cannot be found in the collection: no column %1").arg(name), m_sql);
    return i;
}

QVariant Recordset::value(int column) const
{
    // An empty result has position 0 and count 0, so it is at eof and throws here too.
    if (!m_data || eof() || m_pos < 0)
        throw Error(Error::Kind::Usage,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."), m_sql);
    return m_data->rows.at(m_pos).value(column);
}

QVariant Recordset::value(const QString &name) const { return value(requireField(name)); }

bool Recordset::isNull(const QString &name) const
{
    QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

QString Recordset::text(const QString &name) const
{
    QVariant v = value(name);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

qint64 Recordset::integer(const QString &name) const
{
    QVariant v = value(name);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Text such as "12.75" is no whole number and is read as money: 127500 ten-thousandths divided
    // by 10000 gives 12, the fraction cut off.
    return Money::fromVariant(v).raw() / Money::kUnit;
}

double Recordset::number(const QString &name) const { return money(name).toDouble(); }

Money Recordset::money(const QString &name) const { return Money::fromVariant(value(name)); }

QDate Recordset::date(const QString &name) const
{
    QVariant v = value(name);
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    // The first ten characters hold the date, so "2024-03-05 14:30:00" gives 5 March. Other text
    // gives an invalid date.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

QDateTime Recordset::dateTime(const QString &name) const
{
    QVariant v = value(name);
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString();
    s.replace(u'T', u' ');
    // Nineteen characters end at the seconds: "2024-03-05T14:30:00.123" is read as 14:30:00. A
    // bare date fails here and becomes the start of that day below.
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return dt;
}

QByteArray Recordset::bytes(const QString &name) const
{
    QVariant v = value(name);
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

Recordset Recordset::clone() const
{
    Recordset r = *this;
    r.m_pos = 0;
    return r;
}

// When the query throws, the assignment has not happened yet, so the old rows and the cursor stay
// as they were.
void Recordset::requery()
{
    if (!m_conn)
        throw Error(Error::Kind::Usage, QStringLiteral("Operation is not allowed when the object is closed."));
    *this = m_conn->query(m_sql, m_params);
}

// The current row is tested too: to go on to the next match, call moveNext first, or the same row
// is found again.
bool Recordset::find(const QString &column, const QVariant &value)
{
    int c = requireField(column);
    if (m_pos < 0)
        m_pos = 0;
    for (; m_pos < recordCount(); ++m_pos)
        if (valuesEqual(m_data->rows.at(m_pos).value(c), value))
            return true;
    return false;
}

} // namespace db
