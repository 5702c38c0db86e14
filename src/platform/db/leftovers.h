// Temporary files the program makes beside a database or a backup (a new
// database being built, a copy being unpacked): marked as in use while the
// program works with them, and removed at a later start when a killed
// program left them behind.
#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace db {

// When this program started: nothing it made itself is older.
QDateTime programStarted();

// Marks a file as in use by this program for as long as it lives (an
// advisory lock, which removeLeftovers respects). Closing the claim on a
// file that this program also has open through SQLite would drop SQLite's
// own locks on it: release the claim before SQLite opens the file for good,
// or after SQLite has closed it.
class FileClaim {
public:
    FileClaim() = default;
    explicit FileClaim(const QString &file);
    ~FileClaim() { release(); }
    FileClaim(FileClaim &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileClaim &operator=(FileClaim &&other) noexcept;
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;
    void release();

private:
    int m_fd = -1;
};

// Removes from the folder the files whose whole names match the pattern,
// last changed before olderThan and claimed by no running program. A
// companion file (name + "-journal", "-wal" or "-shm") goes with its main
// file and stays while that is claimed. Returns the names removed.
QStringList removeLeftovers(const QString &folder, const QRegularExpression &pattern, const QDateTime &olderThan);

// The names of a new SQLite database under construction and its journal
// files: ".tavo-new-XXXXXX.db" (see createSqliteDatabase).
const QRegularExpression &newDatabaseFiles();

} // namespace db
