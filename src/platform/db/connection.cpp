#include "platform/db/connection.h"

#include "platform/db/leftovers.h"
#include "platform/db/sqlitesum.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

using money::Money;

Connection gConnection;

namespace {
constexpr int kCacheSize = 128;
// How long an SQLite statement waits for another connection's write lock.
constexpr int kBusyWaitMs = 10000;

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isDdl(const QString &sql)
{
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP"))
           || head.startsWith(QLatin1String("ALTER"));
}
} // namespace

ConnectionProfile ConnectionProfile::sqlite(const QString &file)
{
    ConnectionProfile p;
    p.engine = Engine::SQLite;
    p.file = file;
    return p;
}

ConnectionProfile ConnectionProfile::postgres(const QString &host, int port, const QString &database,
                                              const QString &user, const QString &password)
{
    ConnectionProfile p;
    p.engine = Engine::PostgreSQL;
    p.host = host;
    p.port = port;
    p.database = database;
    p.user = user;
    p.password = password;
    return p;
}

QString ConnectionProfile::serverName() const
{
    if (engine == Engine::SQLite)
        return file;
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString toPositional(const QString &sql, const Params &params, QVariantList *values)
{
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Literal or quoted name: copied through, doubled quotes included.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QLatin1String("::"); // a PostgreSQL cast
            ++i;
        } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            auto it = params.constFind(name);
            if (it == params.constEnd())
                it = params.constFind(u':' + name);
            if (it == params.constEnd())
                throw Error(Error::Kind::Usage, QStringLiteral("No value given for the parameter :%1").arg(name), sql);
            values->append(it.value());
            out += u'?';
            i = j - 1;
        } else if (c == u'?') {
            throw Error(Error::Kind::Usage, QStringLiteral("Statements take named parameters, not '?'"), sql);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
std::vector<Connection *> &allConnections()
{
    static std::vector<Connection *> all;
    return all;
}

bool sameDatabase(const ConnectionProfile &a, const ConnectionProfile &b)
{
    if (a.engine != b.engine)
        return false;
    if (a.engine == Engine::SQLite)
        return QFileInfo(a.file).absoluteFilePath() == QFileInfo(b.file).absoluteFilePath();
    return a.host == b.host && a.port == b.port && a.database == b.database;
}
} // namespace

Connection::Connection(const QString &name) : m_name(name) { allConnections().push_back(this); }

Connection::~Connection()
{
    std::erase(allConnections(), this);
    if (QCoreApplication::instance())
        close();
}

std::vector<ClosedConnection> closeOtherConnections(const ConnectionProfile &database)
{
    std::vector<ClosedConnection> closed;
    for (Connection *c : allConnections()) {
        if (c == &gConnection || !c->isOpen() || !sameDatabase(c->profile(), database))
            continue;
        closed.push_back({c, c->profile()});
        c->close();
    }
    return closed;
}

void reopenConnections(const std::vector<ClosedConnection> &closed)
{
    for (const ClosedConnection &cc : closed) {
        if (std::find(allConnections().begin(), allConnections().end(), cc.connection) == allConnections().end())
            continue;
        try {
            cc.connection->open(cc.profile);
        } catch (const Error &) {
        }
    }
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

bool Connection::isOpen() const { return QSqlDatabase::contains(m_name) && database().isOpen(); }

QString sqliteFilePath(const QString &file)
{
    const QString f = file.trimmed();
    if (f.isEmpty())
        throw Error(Error::Kind::Connection, QStringLiteral("No database file is named."));
    // SQLite reads these as an address or a database in memory, whose data
    // would be lost at the end.
    if (f.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || f.startsWith(u':'))
        throw Error(Error::Kind::Connection,
                    QStringLiteral("The database must be named by a plain file path, not \"%1\".").arg(f));
    return QFileInfo(f).absoluteFilePath();
}

namespace {
QString plainText(QString message)
{
    // The server's lines without their indentation and severity labels.
    QStringList lines;
    for (QString line : message.split(u'\n')) {
        line = line.trimmed();
        for (const char *label : {"FATAL:", "ERROR:"})
            if (line.startsWith(QLatin1String(label)))
                line = line.mid(int(qstrlen(label))).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(u'\n');
}

void checkExistingFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!QFileInfo(fi.absolutePath()).isDir())
        throw Error(Error::Kind::Connection, QStringLiteral("The folder %1 does not exist.").arg(fi.absolutePath()));
    if (!fi.exists())
        throw Error(Error::Kind::Connection, QStringLiteral("The database file %1 does not exist.").arg(path));
    if (!fi.isFile())
        throw Error(Error::Kind::Connection, QStringLiteral("%1 is not a file.").arg(path));
    // SQLite would take an empty file for an empty database and make it one.
    if (fi.size() == 0)
        throw Error(Error::Kind::Connection, QStringLiteral("The file %1 is empty: it is not a database.").arg(path));
}

QString readOnlyMessage(const QString &file)
{
    return QStringLiteral("The database file %1 can only be read, not written: Tavo could not save anything in it. "
                          "Give your login the right to write the file and its folder, or choose another database.")
        .arg(file);
}

bool writable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Decided before SQLite opens the file: SQLite would open a file it may
// not write for reading, and make its journal files beside it (owned by
// this login, and in the way of the owner's next start) before anything
// could refuse it.
void checkWritableFile(const QString &path)
{
    if (!writable(path))
        throw Error(Error::Kind::Connection, readOnlyMessage(path));
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !writable(companion))
            throw Error(Error::Kind::Connection,
                        QStringLiteral("The file %1 beside the database can only be read, not written (it may "
                                       "belong to another login): Tavo could not save anything in the database. "
                                       "Give your login the right to write it, or choose another database.")
                            .arg(companion));
    }
}

bool isBusy(const Error &e)
{
    return e.nativeCode() == QLatin1String("5") || e.nativeCode() == QLatin1String("6")
           || e.message().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}
} // namespace

void Connection::open(const ConnectionProfile &profile)
{
    ConnectionProfile p = profile;
    if (p.engine == Engine::SQLite) {
        close();
        p.file = sqliteFilePath(p.file);
        checkExistingFile(p.file);
        checkWritableFile(p.file);
    }
    openSession(p);
}

namespace {
std::atomic<quint64> gOpenings{0};
std::atomic<quint64> gMarksInTransaction{0};
} // namespace

void Connection::openSession(const ConnectionProfile &profile)
{
    close();
    m_profile = profile;
    m_opening = ++gOpenings;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            profile.engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(m_name);
            throw Error(Error::Kind::Connection, QStringLiteral("The database driver is not installed."));
        }
        if (profile.engine == Engine::SQLite) {
            db.setDatabaseName(profile.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
            m_busyWaitMs = kBusyWaitMs;
        } else {
            db.setHostName(profile.host);
            db.setPort(profile.port);
            db.setDatabaseName(profile.database);
            db.setUserName(profile.user);
            if (!profile.password.isEmpty())
                db.setPassword(profile.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        }
        if (!db.open()) {
            QString msg = db.lastError().databaseText();
            if (msg.isEmpty())
                msg = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw Error(Error::Kind::Connection, plainText(msg));
        }
    }
    try {
        if (profile.engine == Engine::SQLite) {
            // Registered before any statement runs: SQLite refuses while one is active.
            registerExactSum(database());
            // Reading the catalogue first: a file that is not a database fails
            // here, before anything could be written to it.
            query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            execute(QStringLiteral("PRAGMA foreign_keys = ON"));
            // A REPLACE that displaces a row fires its delete triggers, so
            // the totals the triggers keep see the row leave.
            execute(QStringLiteral("PRAGMA recursive_triggers = ON"));
            // A report reads an account's lines in date order, each with its
            // voucher: 32 MB of pages (SQLite's own default is 2 MB) keep
            // the pages it comes back to, instead of asking the system for
            // every one again.
            execute(QStringLiteral("PRAGMA cache_size = -32768"));
            // A statement that writes many rows (a document's lines, with the
            // triggers they fire) keeps what it would undo of its own in
            // memory: on disk, SQLite made, wrote and removed a file of half
            // a megabyte for every save.
            execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        } else {
            execute(QStringLiteral("SET client_min_messages TO warning"));
            // The program's statements are short (seeks, a document, one
            // account's rows): starting parallel workers for one costs more
            // than it saves, and many workstations would start them at once.
            execute(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        }
    } catch (const Error &e) {
        close();
        throw Error(Error::Kind::Connection, e.message(), e.sql(), e.nativeCode());
    }
}

void Connection::useWriteAheadLog()
{
    if (!isSqlite())
        return;
    // Another program starting on the same new file may hold it for a
    // moment; the busy timeout does not cover every case of this pragma.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            query(QStringLiteral("PRAGMA journal_mode = WAL"));
            return;
        } catch (const Error &e) {
            if (!isBusy(e) || waited.elapsed() > 10000)
                throw;
            QThread::msleep(10 + QRandomGenerator::global()->bounded(40));
        }
    }
}

void Connection::checkWritable()
{
    if (!isSqlite()) {
        if (scalar(QStringLiteral("SELECT current_setting('transaction_read_only')")).toString() == QLatin1String("on"))
            throw Error(Error::Kind::Connection,
                        QStringLiteral("The database %1 can only be read: the server takes no changes in it. "
                                       "Choose another database or server.")
                            .arg(serverName()));
        return;
    }
    const QString file = m_profile.file;
    const QString readOnly = readOnlyMessage(file);
    sqlite3 *h = sqliteHandle(database());
    if (h && sqlite3_db_readonly(h, "main") == 1)
        throw Error(Error::Kind::Connection, readOnly);
    // A short wait: a lock held longer than a save takes is another
    // program's, and the user hears of it now rather than after the log-in.
    limitBusyWait(2000);
    try {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        execute(QStringLiteral("ROLLBACK"));
    } catch (const Error &e) {
        limitBusyWait(0);
        if (isBusy(e))
            throw Error(Error::Kind::Connection,
                        QStringLiteral("The database file %1 is locked by another program, which keeps Tavo from "
                                       "saving anything in it. Close that program and try again, or choose another "
                                       "database.")
                            .arg(file));
        throw Error(Error::Kind::Connection, readOnly + QStringLiteral("\n(") + e.message() + u')');
    }
    limitBusyWait(0);
}

void Connection::setBusyWait(int ms)
{
    m_busyWaitMs = ms;
    limitBusyWait(0);
}

void Connection::limitBusyWait(int ms)
{
    if (!isSqlite() || !isOpen())
        return;
    if (sqlite3 *h = sqliteHandle(database()))
        sqlite3_busy_timeout(h, ms > 0 ? std::min(ms, m_busyWaitMs) : m_busyWaitMs);
}

bool createSqliteDatabase(const QString &file, const std::function<void(Connection &)> &build)
{
    const QString path = sqliteFilePath(file);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw Error(Error::Kind::Connection, QStringLiteral("The folder %1 does not exist.").arg(folder));
    if (QFileInfo::exists(path))
        return false;

    QString temp;
    {
        QTemporaryFile t(folder + QStringLiteral("/.tavo-new-XXXXXX.db"));
        t.setAutoRemove(false);
        if (!t.open())
            throw Error(Error::Kind::Connection,
                        QStringLiteral("Tavo cannot make a file in the folder %1: %2").arg(folder, t.errorString()));
        temp = t.fileName();
    }
    // Another program's start leaves it alone while it is being built.
    FileClaim claim(temp);
    auto removeTemp = [&] {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temp + QLatin1String(suffix));
    };
    try {
        // The owner's alone, whatever the umask; SQLite gives its journal
        // files the database's own permissions.
        QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        static std::atomic<int> seq{0};
        Connection c(QStringLiteral("tavo_create_%1").arg(++seq));
        ConnectionProfile p = ConnectionProfile::sqlite(temp);
        c.openSession(p);
        // The header is written now, so the file is never an empty one.
        c.execute(QStringLiteral("PRAGMA user_version = 0"));
        if (build)
            build(c);
        c.close();
    } catch (...) {
        removeTemp();
        throw;
    }
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(path);
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without an exclusive rename: a link cannot overwrite either.
        rc = ::link(from.constData(), to.constData());
        if (rc == 0)
            ::unlink(from.constData());
    }
    const int err = errno;
    if (rc != 0) {
        removeTemp();
        if (err == EEXIST)
            return false;
        throw Error(Error::Kind::Connection, QStringLiteral("Tavo cannot make the database file %1: %2")
                                                 .arg(path, QString::fromLocal8Bit(strerror(err))));
    }
    removeTemp();
    return true;
}

void Connection::close()
{
    clearCache();
    m_depth = 0;
    m_abortedDepth = 0;
    m_lost = false;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = database();
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::keepLost(const ConnectionProfile &profile)
{
    close();
    m_profile = profile;
    m_lost = profile.engine == Engine::PostgreSQL;
}

void Connection::clearCache()
{
    m_cache.clear();
    m_cacheOrder.clear();
}

namespace {
QString lostMessage(const ConnectionProfile &p, bool inTransaction)
{
    return QStringLiteral("The connection to the database server (%1) was lost: the server ended it, or the network "
                          "failed. %2 Tavo connects again by itself at your next command once the server can be "
                          "reached; General, Log Off also connects again.")
        .arg(p.serverName(), inTransaction ? QStringLiteral("Nothing of what was being saved was written.")
                                           : QStringLiteral("This was not done."));
}

// The server ended the session (shut down, or an administrator ended it),
// or the network lost it. The driver marks such a connection closed, but
// not always before the failed statement returns.
bool connectionEnded(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return true;
    const QString text = e.databaseText();
    for (const char *sign : {"server closed the connection unexpectedly", "no connection to the server",
                             "could not send data to server", "could not receive data from server"})
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

Error Connection::statementError(const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    // The server's own words for it ("terminating connection due to
    // administrator command") tell the user nothing they can act on.
    if (m_profile.engine == Engine::PostgreSQL && QSqlDatabase::contains(m_name)
        && (!database().isOpen() || connectionEnded(e))) {
        m_lost = true;
        return Error(Error::Kind::Connection, lostMessage(m_profile, m_depth > 0), sql, e.nativeErrorCode());
    }
    QString msg = plainText(e.databaseText());
    if (msg.isEmpty())
        msg = e.text().trimmed();
    if (msg.isEmpty())
        msg = QStringLiteral("The statement failed.");
    return Error(Error::Kind::Statement, msg, sql, e.nativeErrorCode());
}

// NUL and the other C0 controls (tab, CR and LF apart) are refused in text:
// PostgreSQL refuses NUL with a message that repeats the value, SQLite
// would store it, and no window means to type them. Bytes pass as they are.
static void checkText(const QVariant &v, const QString &sql)
{
    if (v.typeId() != QMetaType::QString)
        return;
    const QString text = v.toString();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n')
            throw Error(Error::Kind::Statement,
                        QStringLiteral("The text holds a control character (code %1), which cannot be stored. "
                                       "Nothing was saved.")
                            .arg(int(u)),
                        sql);
    }
}

static QVariant toBindValue(const QVariant &v, Engine engine)
{
    if (!v.isValid())
        return QVariant();
    if (v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        if (engine == Engine::SQLite)
            return m.toDouble();
        return m.toString(Money::kScale);
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (v.isNull() || !v.toDate().isValid())
            return QVariant();
        return engine == Engine::SQLite ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
    case QMetaType::QDateTime:
        if (v.isNull() || !v.toDateTime().isValid())
            return QVariant();
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty box gives a null QString; it is stored as empty text.
        // Null is written only as QVariant().
        return v.toString().isNull() ? QVariant(QString(QLatin1String(""))) : v;
    default: return v;
    }
}

void Connection::reconnectIfLost(const QString &sql)
{
    if (!m_lost)
        throw Error(Error::Kind::Connection, QStringLiteral("The connection to the database is not open."), sql);
    // Never in the middle of a save: what it wrote went with the old
    // connection, and the rest must not be written without it.
    if (m_depth > 0)
        throw Error(Error::Kind::Connection, lostMessage(m_profile, true), sql);
    const ConnectionProfile profile = m_profile;
    try {
        openSession(profile);
    } catch (const Error &) {
        m_profile = profile;
        m_lost = true;
        throw Error(Error::Kind::Connection,
                    QStringLiteral("Tavo cannot reach the database server (%1): the connection was lost and cannot "
                                   "be made again yet. This was not done. Try again once the server is back: Tavo "
                                   "then connects again by itself; General, Log Off also connects again.")
                        .arg(profile.serverName()),
                    sql);
    }
}

std::shared_ptr<QSqlQuery> Connection::runStatement(const QString &sql, const Params &params, bool keepPrepared)
{
    if (m_lost || !isOpen())
        reconnectIfLost(sql);
    QVariantList values;
    const QString positional = toPositional(sql, params, &values);
    for (const QVariant &v : std::as_const(values))
        checkText(v, sql);
    QSqlDatabase db = database();
    if (isDdl(sql))
        clearCache(); // PostgreSQL's prepared plans would still see the old table

    auto fail = [&](const QSqlQuery &q) {
        if (m_depth > 0 && m_abortedDepth == 0 && m_profile.engine == Engine::PostgreSQL)
            m_abortedDepth = m_depth;
        return statementError(q, sql);
    };

    if (values.isEmpty()) {
        // No values: run as it stands (PostgreSQL cannot prepare DDL).
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->exec(positional))
            throw fail(*q);
        return q;
    }

    std::shared_ptr<QSqlQuery> q;
    // SQLite's plan does not depend on the values, so it keeps them all; one
    // not kept is freed with the last reference to it.
    const bool keep = keepPrepared || m_profile.engine == Engine::SQLite;
    auto it = keep ? m_cache.find(positional) : m_cache.end();
    if (it != m_cache.end()) {
        q = it.value();
        m_cacheOrder.remove(positional);
    } else {
        q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(positional))
            throw fail(*q);
        if (keep) {
            m_cache.insert(positional, q);
            if (m_cache.size() > kCacheSize) {
                m_cache.remove(m_cacheOrder.back());
                m_cacheOrder.pop_back();
            }
        }
    }
    if (keep)
        m_cacheOrder.push_front(positional);
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, toBindValue(values.at(i), m_profile.engine));
    if (!q->exec()) {
        // The prepared statement stays good (a refused row does not spoil
        // it), and freeing it now would fail inside an aborted transaction.
        Error e = fail(*q);
        q->finish();
        throw e;
    }
    return q;
}

Recordset Connection::query(const QString &sql, const Params &params)
{
    return readAll(*runStatement(sql, params), sql, params);
}

Recordset Connection::queryPlannedAfresh(const QString &sql, const Params &params)
{
    return readAll(*runStatement(sql, params, false), sql, params);
}

Recordset Connection::readAll(QSqlQuery &q, const QString &sql, const Params &params)
{
    auto data = std::make_shared<Recordset::Data>();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        data->names << rec.fieldName(i);
        data->upperNames << rec.fieldName(i).toUpper();
    }
    const int cols = rec.count();
    while (q.next()) {
        QVector<QVariant> row(cols);
        for (int i = 0; i < cols; ++i)
            row[i] = q.value(i);
        data->rows.append(std::move(row));
    }
    const bool failed = q.lastError().isValid() && q.lastError().type() != QSqlError::NoError;
    Error err = failed ? statementError(q, sql) : Error(Error::Kind::Statement, QString());
    q.finish();
    if (failed)
        throw err;
    Recordset r;
    r.m_data = std::move(data);
    r.m_pos = 0;
    r.m_conn = this;
    r.m_sql = sql;
    r.m_params = params;
    return r;
}

int Connection::execute(const QString &sql, const Params &params)
{
    std::shared_ptr<QSqlQuery> q = runStatement(sql, params);
    const int n = q->numRowsAffected();
    q->finish();
    return n;
}

QString Connection::changeMark()
{
    // The transaction's own writes move neither figure below until it ends.
    if (inTransaction())
        return QStringLiteral("transaction %1").arg(++gMarksInTransaction);
    // SQLite: this connection's own changes, and the data version, which
    // moves with every commit of another connection; both start again with
    // a new session, so the session is part of the mark.
    if (isSqlite())
        return QString::number(m_opening) + u':'
               + scalar(QStringLiteral("SELECT total_changes() || ':' || data_version FROM pragma_data_version"))
                     .toString();
    // PostgreSQL: the snapshot a statement reads with. Two equal snapshots
    // see the same transactions committed, so the same rows.
    return scalar(QStringLiteral("SELECT CAST(pg_current_snapshot() AS TEXT)")).toString();
}

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    Recordset r = query(sql, params);
    if (r.recordCount() == 0 || r.fieldCount() == 0)
        return QVariant();
    return r.value(0);
}

qint64 Connection::insertReturning(const QString &sql, const Params &params)
{
    Recordset r = query(sql, params);
    if (r.recordCount() == 0 || r.fieldCount() == 0)
        throw Error(Error::Kind::Statement, QStringLiteral("The insert gave back no key."), sql);
    bool ok = false;
    const qint64 key = r.value(0).toLongLong(&ok);
    if (!ok)
        throw Error(Error::Kind::Statement, QStringLiteral("The insert gave back no key."), sql);
    return key;
}

QStringList Connection::tableNames()
{
    Recordset r =
        isSqlite() ? query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'"))
                   : query(QStringLiteral(
                       "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"));
    QStringList out;
    for (; !r.eof(); r.moveNext())
        out << r.value(0).toString().toUpper();
    return out;
}

QStringList Connection::columnNames(const QString &table)
{
    Recordset r = isSqlite()
                      ? query(QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {{"t", table}})
                      : query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                             "WHERE table_schema = current_schema() AND lower(table_name) = lower(:t) "
                                             "ORDER BY ordinal_position"),
                              {{"t", table}});
    QStringList out;
    for (; !r.eof(); r.moveNext())
        out << r.value(0).toString().toUpper();
    return out;
}

void Connection::begin()
{
    if (m_depth == 0) {
        const QString sql = isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        const bool wasOpen = isOpen() && !m_lost;
        try {
            execute(sql);
        } catch (const Error &) {
            // A connection the server ended while it was idle shows only
            // now; nothing has been written yet, so the save may begin on a
            // new one.
            if (!wasOpen || !m_lost)
                throw;
            execute(sql);
        }
        m_abortedDepth = 0;
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth != 1)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is open."));
    if (m_abortedDepth > 0)
        throw Error(Error::Kind::Statement,
                    QStringLiteral("The transaction was aborted by an earlier error and cannot be committed."));
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (const Error &e) {
        if (!m_lost)
            throw;
        throw Error(Error::Kind::Connection,
                    QStringLiteral("The connection to the database server (%1) was lost while the save was being "
                                   "completed: it may or may not have been saved. Once Tavo is connected again (at "
                                   "your next command), look whether it is there before you save it again.")
                        .arg(m_profile.serverName()),
                    e.sql(), e.nativeCode());
    }
    m_depth = 0;
}

void Connection::rollback()
{
    if (m_depth == 0)
        return;
    m_depth = 0;
    m_abortedDepth = 0;
    QSqlQuery q(database());
    q.exec(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Connection &c) : m_c(c)
{
    if (c.m_depth == 0) {
        c.begin();
    } else {
        m_savepoint = QStringLiteral("tavo_sp_%1").arg(++c.m_savepointSeq);
        c.execute(QStringLiteral("SAVEPOINT ") + m_savepoint);
        ++c.m_depth;
    }
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw Error(Error::Kind::Usage, QStringLiteral("The transaction is no longer open."));
    if (m_savepoint.isEmpty()) {
        m_c.commit();
    } else {
        if (m_c.m_abortedDepth > 0)
            throw Error(Error::Kind::Statement,
                        QStringLiteral("The transaction was aborted by an earlier error and cannot be committed."));
        m_c.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        --m_c.m_depth;
    }
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_savepoint.isEmpty()) {
        m_c.rollback();
        return;
    }
    const int myDepth = m_c.m_depth;
    --m_c.m_depth;
    if (m_c.m_abortedDepth >= myDepth)
        m_c.m_abortedDepth = 0; // undone with the savepoint
    QSqlQuery q(m_c.database());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
}

} // namespace db
