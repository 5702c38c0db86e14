// A failed statement or connection, carrying the server's own message.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class Error : public std::runtime_error {
public:
    enum class Kind { Statement, Connection, Schema, Usage };

    Error(Kind kind, const QString &message, const QString &sql = {}, const QString &nativeCode = {});

    Kind kind() const { return m_kind; }
    // The server's message (or ours for usage and schema errors).
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }
    // SQLSTATE on PostgreSQL, the result code on SQLite.
    const QString &nativeCode() const { return m_code; }

    bool isUniqueViolation() const;
    // Worth running the whole transaction again: a serialization failure,
    // a deadlock, or a busy database.
    bool isRetryable() const;
    // SQLite: another connection holds the database's write lock.
    bool isBusy() const;

private:
    Kind m_kind;
    QString m_message, m_sql, m_code;
};

} // namespace db
