#include "testdb.h"

#include "core/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

// Drops with every other session ended; failing that, drops once the server's
// own workers have left: FORCE refuses to end an autovacuum worker the
// test's role does not own ("must be a member of the role whose process is
// being terminated"), a plain DROP stops it.
bool dropPgDatabase(db::Connection &c, const QString &sqlName) noexcept
{
    for (const char *sql : {"DROP DATABASE IF EXISTS %1 WITH (FORCE)", "DROP DATABASE IF EXISTS %1"}) {
        try {
            c.execute(QString::fromLatin1(sql).arg(sqlName));
            return true;
        } catch (...) {
        }
    }
    return false;
}

namespace {

struct State {
    std::unique_ptr<QTemporaryDir> dir;
    QString sqliteTemplate;
    QString pgTemplate;
    int pgVersion = 0;
    bool pgCopyFiles = false;
    QStringList pgDatabases;
    int counter = 0;
};

State &state()
{
    static State s;
    return s;
}

db::ConnectionProfile pgProfile(const QString &database)
{
    return db::ConnectionProfile::postgres(
        qEnvironmentVariable("TAVO_TEST_PGHOST", QStringLiteral("127.0.0.1")),
        qEnvironmentVariableIntValue("TAVO_TEST_PGPORT") ? qEnvironmentVariableIntValue("TAVO_TEST_PGPORT") : 5432,
        database, qEnvironmentVariable("TAVO_TEST_PGUSER", QStringLiteral("tavo")),
        qEnvironmentVariable("TAVO_TEST_PGPASSWORD"));
}

// Runs one statement on the server's maintenance database.
void pgAdmin(const QString &sql)
{
    db::Connection admin(QStringLiteral("tavo_test_admin"));
    admin.open(pgProfile(QStringLiteral("postgres")));
    admin.execute(sql);
    admin.close();
}

// Drops on the server's maintenance database; never throws.
bool pgDrop(const QString &sqlName) noexcept
{
    try {
        db::Connection admin(QStringLiteral("tavo_test_admin"));
        admin.open(pgProfile(QStringLiteral("postgres")));
        const bool dropped = dropPgDatabase(admin, sqlName);
        admin.close();
        return dropped;
    } catch (...) {
        return false;
    }
}

// CREATE DATABASE name [TEMPLATE template]. From version 15 the server
// writes the copy through its log by default; on a test server that flushes
// nothing (fsync off) copying the files of a small database is several times
// faster, while elsewhere its two checkpoints could cost more than they save.
void pgCreate(const QString &name, const QString &from = QString())
{
    State &s = state();
    if (!s.pgVersion) {
        db::Connection admin(QStringLiteral("tavo_test_admin"));
        admin.open(pgProfile(QStringLiteral("postgres")));
        s.pgVersion = admin.scalar(QStringLiteral("SHOW server_version_num")).toInt();
        s.pgCopyFiles = s.pgVersion >= 150000
                        && admin.scalar(QStringLiteral("SHOW fsync")).toString() == QLatin1String("off");
        admin.close();
    }
    QString sql = QStringLiteral("CREATE DATABASE ") + name;
    if (!from.isEmpty())
        sql += QStringLiteral(" TEMPLATE ") + from;
    if (s.pgCopyFiles)
        sql += QStringLiteral(" STRATEGY FILE_COPY");
    pgAdmin(sql);
}

void dropAll()
{
    State &s = state();
    for (const QString &name : std::as_const(s.pgDatabases))
        pgDrop(name);
    s.pgDatabases.clear();
}

QString tempDir()
{
    State &s = state();
    if (!s.dir) {
        s.dir = std::make_unique<QTemporaryDir>();
        qAddPostRoutine(dropAll);
    }
    return s.dir->path();
}

QString newPgName()
{
    State &s = state();
    tempDir();
    const QString name = QStringLiteral("tavot_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s.counter);
    s.pgDatabases << name;
    return name;
}

} // namespace

db::Engine testEngine()
{
    const QString e = qEnvironmentVariable("TAVO_TEST_ENGINE", QStringLiteral("sqlite")).toLower();
    return e.startsWith(QLatin1String("p")) ? db::Engine::PostgreSQL : db::Engine::SQLite;
}

QString engineName()
{
    return testEngine() == db::Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

db::ConnectionProfile newEmptyDatabase()
{
    State &s = state();
    if (testEngine() == db::Engine::SQLite) {
        const QString file = QDir(tempDir()).filePath(QStringLiteral("t%1.db").arg(++s.counter));
        db::createSqliteDatabase(file, {});
        return db::ConnectionProfile::sqlite(file);
    }
    const QString name = newPgName();
    pgCreate(name);
    return pgProfile(name);
}

FreshDatabase::FreshDatabase(Content content)
{
    State &s = state();
    db::gConnection.close();
    if (content == Empty) {
        m_profile = newEmptyDatabase();
    } else if (testEngine() == db::Engine::SQLite) {
        if (s.sqliteTemplate.isEmpty()) {
            const QString t = QDir(tempDir()).filePath(QStringLiteral("template.db"));
            db::createSqliteDatabase(t, [](db::Connection &c) { core::schema::prepareDatabase(c); });
            s.sqliteTemplate = t;
        }
        m_profile = db::ConnectionProfile::sqlite(QDir(tempDir()).filePath(QStringLiteral("t%1.db").arg(++s.counter)));
        if (!QFile::copy(s.sqliteTemplate, m_profile.file))
            qFatal("cannot copy the template database");
    } else {
        if (s.pgTemplate.isEmpty()) {
            const QString t = newPgName();
            pgCreate(t);
            db::Connection c(QStringLiteral("tavo_test_template"));
            c.open(pgProfile(t));
            core::schema::prepareDatabase(c);
            c.close();
            s.pgTemplate = t;
        }
        const QString name = newPgName();
        pgCreate(name, s.pgTemplate);
        m_profile = pgProfile(name);
    }
    db::gConnection.open(m_profile);
    if (content == WithSchema)
        core::schema::prepareDatabase(db::gConnection);
    else
        db::gConnection.useWriteAheadLog(); // as the program runs
}

FreshDatabase::~FreshDatabase()
{
    db::gConnection.close();
    if (m_profile.engine == db::Engine::SQLite) {
        QFile::remove(m_profile.file);
        QFile::remove(m_profile.file + QStringLiteral("-wal"));
        QFile::remove(m_profile.file + QStringLiteral("-shm"));
    } else {
        // One not dropped now is tried again when the program ends.
        if (pgDrop(m_profile.database))
            state().pgDatabases.removeAll(m_profile.database);
    }
}

} // namespace testsupport
