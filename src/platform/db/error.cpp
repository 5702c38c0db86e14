#include "platform/db/error.h"

namespace db {

Error::Error(Kind kind, const QString &message, const QString &sql, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_sql(sql),
      m_code(nativeCode)
{
}

bool Error::isUniqueViolation() const
{
    return m_code == QLatin1String("23505")
        || m_message.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

bool Error::isRetryable() const
{
    return m_code == QLatin1String("40001") || m_code == QLatin1String("40P01")
        || m_code == QLatin1String("5") || m_code == QLatin1String("6")
        || m_message.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

} // namespace db
