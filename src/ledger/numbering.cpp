#include "ledger/numbering.h"

#include "platform/db/connection.h"

namespace ledger {

void lockNumbering(const QString &series)
{
    db::Connection &c = db::gConnection;
    // SQLite: a save's transaction already holds the database's one write
    // lock from its start.
    if (c.isSqlite())
        return;
    // A stable key per series (FNV-1a), the same on every workstation.
    quint64 h = 14695981039346656037ull;
    for (QChar ch : QStringLiteral("tavo-numbering:") + series) {
        h ^= ch.unicode();
        h *= 1099511628211ull;
    }
    c.query(QStringLiteral("SELECT pg_advisory_xact_lock(:k)"), {{"k", qint64(h)}});
}

} // namespace ledger
