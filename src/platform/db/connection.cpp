#include "platform/db/connection.h"

#include "platform/db/sqlitesum.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

using money::Money;

Connection gConnection;

namespace {
constexpr int kCacheSize = 128;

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
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0) j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QLatin1String("::");   // a PostgreSQL cast
            ++i;
        } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            auto it = params.constFind(name);
            if (it == params.constEnd()) it = params.constFind(u':' + name);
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

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection()
{
    if (QCoreApplication::instance())
        close();
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void Connection::open(const ConnectionProfile &profile)
{
    close();
    m_profile = profile;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            profile.engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(m_name);
            throw Error(Error::Kind::Connection, QStringLiteral("The database driver is not installed."));
        }
        if (profile.engine == Engine::SQLite) {
            db.setDatabaseName(profile.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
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
            if (msg.isEmpty()) msg = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw Error(Error::Kind::Connection, msg.trimmed());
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
            query(QStringLiteral("PRAGMA journal_mode = WAL"));
        } else {
            execute(QStringLiteral("SET client_min_messages TO warning"));
        }
    } catch (const Error &e) {
        close();
        throw Error(Error::Kind::Connection, e.message(), e.sql(), e.nativeCode());
    }
}

void Connection::close()
{
    clearCache();
    m_depth = 0;
    m_abortedDepth = 0;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = database();
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::clearCache()
{
    m_cache.clear();
    m_cacheOrder.clear();
}

Error Connection::statementError(const QSqlQuery &q, const QString &sql) const
{
    const QSqlError e = q.lastError();
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty()) msg = e.text().trimmed();
    if (msg.isEmpty()) msg = QStringLiteral("The statement failed.");
    return Error(Error::Kind::Statement, msg, sql, e.nativeErrorCode());
}

static QVariant toBindValue(const QVariant &v, Engine engine)
{
    if (!v.isValid())
        return QVariant();
    if (v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        if (engine == Engine::SQLite) return m.toDouble();
        return m.toString(Money::kScale);
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (v.isNull() || !v.toDate().isValid()) return QVariant();
        return engine == Engine::SQLite ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
    case QMetaType::QDateTime:
        if (v.isNull() || !v.toDateTime().isValid()) return QVariant();
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty box gives a null QString; it is stored as empty text.
        // Null is written only as QVariant().
        return v.toString().isNull() ? QVariant(QString(QLatin1String(""))) : v;
    default:
        return v;
    }
}

std::shared_ptr<QSqlQuery> Connection::runStatement(const QString &sql, const Params &params)
{
    if (!isOpen())
        throw Error(Error::Kind::Connection, QStringLiteral("The connection to the database is not open."), sql);
    QVariantList values;
    const QString positional = toPositional(sql, params, &values);
    QSqlDatabase db = database();
    if (isDdl(sql))
        clearCache();   // PostgreSQL's prepared plans would still see the old table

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
    auto it = m_cache.find(positional);
    if (it != m_cache.end()) {
        q = it.value();
        m_cacheOrder.remove(positional);
    } else {
        q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(positional))
            throw fail(*q);
        m_cache.insert(positional, q);
        if (m_cache.size() > kCacheSize) {
            m_cache.remove(m_cacheOrder.back());
            m_cacheOrder.pop_back();
        }
    }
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
    std::shared_ptr<QSqlQuery> qp = runStatement(sql, params);
    QSqlQuery &q = *qp;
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
    Recordset r = isSqlite()
        ? query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'"))
        : query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"));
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
                               "ORDER BY ordinal_position"), {{"t", table}});
    QStringList out;
    for (; !r.eof(); r.moveNext())
        out << r.value(0).toString().toUpper();
    return out;
}

void Connection::begin()
{
    if (m_depth == 0) {
        execute(isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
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
    execute(QStringLiteral("COMMIT"));
    m_depth = 0;
}

void Connection::rollback()
{
    if (m_depth == 0) return;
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
    if (!m_active) return;
    m_active = false;
    if (m_savepoint.isEmpty()) {
        m_c.rollback();
        return;
    }
    const int myDepth = m_c.m_depth;
    --m_c.m_depth;
    if (m_c.m_abortedDepth >= myDepth)
        m_c.m_abortedDepth = 0;   // undone with the savepoint
    QSqlQuery q(m_c.database());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
}

} // namespace db
