// Backup and restore of the program's database, on SQLite and on
// PostgreSQL. A backup is one file in the backup folder: a copy of the
// database made while others work (SQLite's online backup, or pg_dump), with
// what it is (engine, schema version, when, which database), a checksum of
// the whole file, and a check that only the same backup-set password
// reproduces. A restore checks the file before it touches the live
// database, and leaves that database as it was when anything fails.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace db {
struct ConnectionProfile;
}

namespace admin::backup {

// What went wrong, with a number the restore window shows ("Error# 6").
class BackupError : public std::runtime_error {
public:
    enum Number {
        CannotRead = 1,    // the file cannot be read
        NotOurs = 2,       // not a backup of this program
        Damaged = 3,       // truncated or altered
        OtherEngine = 4,   // taken on the other engine
        NewerSchema = 5,   // from a newer version of the program
        OtherPassword = 6, // taken under another backup-set password
        InUse = 7,         // another program or workstation uses the database
        Tools = 8,         // PostgreSQL's tools missing or older than the server
        Failed = 9,        // the copy or the replacement failed
        TimedOut = 10,     // the replacement took longer than its limit
        CheckFailed = 11,  // the restored database failed its checks; the old one is back
        Files = 12,        // a file could not be written, renamed or removed
    };
    BackupError(int number, const QString &description);
    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The settings store's section "Backup": "Folder" (the backup folder; by
// default "backups" in the program's data folder), "RestoreSeconds" (the
// time a restore may take, 100 by default) and "PasswordKey" (the
// backup-set password, kept only as a key derived from it; while it is
// missing the password is the built-in "molvet").
QString backupFolder();
int restoreTimeLimit();
// The file a backup alias names in the backup folder: the alias, trimmed,
// with ".bak". Throws BackupError for an alias that would name anything
// else (see admin::backupAliasRefusal).
QString backupFilePath(const QString &alias);
// The alias a backup takes while none is configured: the connected
// database's own name (the file's name without ".db", or the server
// database's), each character an alias may not hold made "_".
QString defaultBackupAlias();
bool backupPasswordMatches(const QString &password);
void setBackupPassword(const QString &password);

struct BackupInfo {
    QString engine; // "SQLite" or "PostgreSQL"
    int schema = 0; // the database's schema version
    QDateTime created;
    QString database; // the file's or the database's name
};

// Backs the connected database up into the file, made under a temporary
// name beside it, checked, then put in place of the old one, which a
// failure leaves as it was. Throws BackupError.
void writeBackup(const QString &file);

// Whether the file is a whole backup of this program, of the connected
// engine, of a schema this program reads, under the backup-set password as
// it is set now; throws BackupError saying which it is not.
BackupInfo checkBackupFile(const QString &file);

// Replaces the connected database by the backup's: checked first (the file,
// then the copy inside it); refused while another program or workstation
// uses the database; the program's other connections closed meanwhile. On
// SQLite the live file is kept under a dated name beside it and the copy
// takes its name in one rename; on PostgreSQL a safety backup is written
// into the backup folder first, the copy is restored into a new database,
// and the program gives that the live name in one transaction. Afterwards the database is prepared
// (upgraded when older), its kept figures checked and the settings loaded
// again. Throws BackupError; then the live database is as it was.
void restoreDatabase(const QString &file);

// Calls the hook between the steps of a restore, with the step's name and
// the file, database or process it concerns: a test stops the restore
// there to see what a crash at that moment would leave. SQLite: "copy
// checked", "locked", "old kept", "replaced", "reopened"; PostgreSQL:
// "database created", "tools started" (the tool's process id), "swapped".
using RestoreStepHook = std::function<void(const QString &step, const QString &detail)>;
void setRestoreStepHook(RestoreStepHook hook);

// The databases a PostgreSQL restore makes beside the live one: the
// restored copy until it takes the live name, then the old one until it
// is dropped. The live name with "_tavo_restoring" or "_tavo_replaced",
// or, where that would pass the server's 63 bytes, "tavo_restoring_" or
// "tavo_replaced_" and a hash of the live name.
QString restoringDatabaseName(const QString &live);
QString replacedDatabaseName(const QString &live);

// Removes what a killed backup, restore or first start left behind in the
// program's own folders, when it is older than olderThan and no running
// program claims it: beside an SQLite database the new database
// ".tavo-new-*.db" and the restore's copy ".tavo-restore-*.db" (with their
// journal files); in the backup folder ".tavo-restore-*.dump",
// ".tavo-backup-*.tmp" and ".tavo-copy-*". A kept "before-restore" copy is
// never touched. On PostgreSQL also the connected database's two restore
// databases above (removeLeftoverDatabases). Returns the names removed.
QStringList removeLeftovers(const QDateTime &olderThan);

// Drops the two restore databases of the live PostgreSQL database that a
// killed restore left, each only while no session uses it and no restore
// of the live database is under way (on any workstation); databases of
// other names are never touched. Returns the names dropped; throws
// BackupError when the server's own database cannot be reached.
QStringList removeLeftoverDatabases(const db::ConnectionProfile &live);

} // namespace admin::backup
