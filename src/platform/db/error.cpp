#include "platform/db/error.h"

namespace db {

Error::Error(Kind kind, const QString &message, const QString &sql, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_sql(sql), m_code(nativeCode)
{}

bool Error::isUniqueViolation() const
{
    return m_code == QLatin1String("23505")
           || m_message.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

bool Error::isRetryable() const
{
    // PostgreSQL gives the five-character SQLSTATE: serialization failure,
    // deadlock.
    if (m_code.size() == 5)
        return m_code == QLatin1String("40001") || m_code == QLatin1String("40P01");
    return isBusy();
}

bool Error::isBusy() const
{
    // SQLite gives its result code, with the extended ones when the driver
    // asks for them: any kind of SQLITE_BUSY (5) is another connection
    // holding the database. SQLITE_LOCKED (6) is not: without a shared cache
    // it is a clash within this very connection, which a rerun meets again.
    if (m_code.size() == 5)
        return false;
    bool numeric = false;
    const int sqliteCode = m_code.toInt(&numeric);
    if (numeric)
        return (sqliteCode & 0xff) == 5;
    return m_message.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

} // namespace db
