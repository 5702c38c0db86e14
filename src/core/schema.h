// The database the program creates on first connect: every table, view,
// index and shipped row, with a schema version that later builds upgrade in
// place, one version step at a time.
#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace core::schema {

constexpr int kCurrentVersion = 11;

// Creates the schema in an empty database, upgrades an older one, loads
// the database's own settings (the scrambler's key) and switches SQLite to
// WAL. Refuses, with nothing written, a database of a newer version or one
// that is not ours.
void prepareDatabase(db::Connection &c);

// One version step: brings the database from the version before it to its
// own, inside the runner's transaction.
using VersionStep = void (*)(db::Connection &);
// The program's steps in order; the first builds an empty database.
std::vector<VersionStep> versionSteps();
// The runner itself: brings the database to version steps.size(), running
// the steps it lacks in one transaction (a failing step leaves it as it
// was), and refuses a newer one. prepareDatabase(c) runs versionSteps().
void prepareDatabase(db::Connection &c, const std::vector<VersionStep> &steps);

// 0 for an empty database.
int schemaVersion(db::Connection &c);

// The program's own list of tables and their columns, for checking names
// that come from data (the delete guard's rules). Case-insensitive. The
// totals the database keeps from the lines (core/totals.h) are not in it:
// no rule names them, and a copy of the data must not carry them, since
// the lines rebuild them as they are written.
bool isKnownTable(const QString &table);
bool isKnownColumn(const QString &table, const QString &column);
// The schema's own spelling of a name, empty when it is not ours: what is
// pasted into SQL is always this, never the caller's text.
QString knownTableName(const QString &table);
QString knownColumnName(const QString &table, const QString &column);
QStringList knownTables();
// The most characters a text column holds (its VARCHAR length, which
// PostgreSQL enforces and SQLite checks); 0 for a column without one.
int textLimit(const QString &table, const QString &column);

// The business year (1 July to 30 June) that holds the day, as the first
// session of a new database gets it.
struct SessionSpan {
    QDate from, to;
    QString title;
};
SessionSpan businessYearOf(const QDate &day);

} // namespace core::schema
