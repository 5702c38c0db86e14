// The program's database connection (gConnection) over SQLite or
// PostgreSQL. Every value reaches SQL as a bound parameter: statements use
// named placeholders (":session"), a name may stand more than once, and the
// values come in a Params map. QVariant() binds Null; a null QString binds
// as empty text.
#pragma once

#include "platform/db/error.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QSqlQuery;

namespace db {

enum class Engine { SQLite, PostgreSQL };

struct ConnectionProfile {
    Engine engine = Engine::SQLite;
    QString file; // SQLite
    QString host; // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password; // never stored by us; empty lets libpq read its password file

    static ConnectionProfile sqlite(const QString &file);
    static ConnectionProfile postgres(const QString &host, int port, const QString &database, const QString &user,
                                      const QString &password = {});
    // What the caption shows as the server: the file's path, or host, port
    // and database.
    QString serverName() const;
};

class Connection {
public:
    explicit Connection(const QString &name = QStringLiteral("tavo"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens and prepares the session (busy timeout, foreign keys and the
    // exact sum on SQLite; exact numerics on PostgreSQL) without writing
    // anything. SQLite takes a plain path to an existing database file: a
    // missing file or folder, an empty file, a "file:" URI, ":memory:" and
    // a file this login may not write are refused before SQLite opens it.
    // Throws Error; on failure nothing stays open.
    //
    // A PostgreSQL connection that the server or the network ends is
    // reported once, in plain words (Error::Kind::Connection); the next
    // statement outside a transaction connects again to the same database,
    // and one inside the transaction that was under way fails, since that
    // transaction is gone.
    void open(const ConnectionProfile &profile);
    // Once the database is accepted as the program's: SQLite switches to
    // WAL, waiting for a workstation that starts at the same moment.
    void useWriteAheadLog();
    // Refuses, in plain words, a database that takes no changes: a file
    // that may only be read, or one another program keeps locked.
    void checkWritable();
    void close();
    // A PostgreSQL connection that could not be made again after it was
    // lost stays lost: the next statement tries that database again.
    void keepLost(const ConnectionProfile &profile);
    bool isOpen() const;
    Engine engine() const { return m_profile.engine; }
    bool isSqlite() const { return m_profile.engine == Engine::SQLite; }
    const ConnectionProfile &profile() const { return m_profile; }
    QString serverName() const { return m_profile.serverName(); }

    Recordset query(const QString &sql, const Params &params = {});
    // As query, for a read that seeks from a key with a limit, run again and
    // again with other keys: PostgreSQL plans it for its values every time.
    // The plan it would otherwise keep for any values guesses a few rows, and
    // fetches and sorts every row after the key instead of reading on in the
    // index.
    Recordset queryPlannedAfresh(const QString &sql, const Params &params = {});
    // Runs a statement; returns the number of rows it changed.
    int execute(const QString &sql, const Params &params = {});
    // First column of the first row; an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const Params &params = {});
    // Runs "INSERT ... RETURNING key" and gives the new row's key.
    qint64 insertReturning(const QString &sql, const Params &params = {});

    // SQLite: how long a statement waits for another connection's write
    // lock before it fails as busy (10 s once opened). limitBusyWait waits
    // less for a while, without changing the setting, until called with 0.
    // Nothing on PostgreSQL.
    void setBusyWait(int ms);
    void limitBusyWait(int ms);

    int transactionDepth() const { return m_depth; }
    bool inTransaction() const { return m_depth > 0; }

    // A text that two calls outside a transaction give alike only when
    // nothing was committed to the database in between, by this connection
    // or any other: what counted rows may be kept by. Inside a transaction
    // every call gives a mark of its own.
    QString changeMark();

    // Tables of the open database, in upper case.
    QStringList tableNames();
    // Columns of a table, in upper case; empty when the table is missing.
    QStringList columnNames(const QString &table);

    QSqlDatabase database() const;

private:
    friend class Transaction;
    friend bool createSqliteDatabase(const QString &, const std::function<void(Connection &)> &);
    void begin();
    void commit();
    void rollback();

    void openSession(const ConnectionProfile &profile);
    std::shared_ptr<QSqlQuery> runStatement(const QString &sql, const Params &params, bool keepPrepared = true);
    Recordset readAll(QSqlQuery &q, const QString &sql, const Params &params);
    Error statementError(const QSqlQuery &q, const QString &sql);
    // Before a statement on a connection the server ended: connects again
    // when no transaction is under way, else throws.
    void reconnectIfLost(const QString &sql);
    void clearCache();

    QString m_name;
    ConnectionProfile m_profile;
    int m_depth = 0;
    int m_savepointSeq = 0;
    int m_abortedDepth = 0; // PostgreSQL: the level at which a statement failed
    bool m_lost = false;    // PostgreSQL: the server or the network ended the connection
    quint64 m_opening = 0;  // which opening of any connection this session is
    int m_busyWaitMs = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_cache;
    std::list<QString> m_cacheOrder;
};

// Rolls back unless committed: a save is one of these, and any exception
// leaves the database as it was. Inside another transaction it becomes a
// savepoint, so a failed part can be undone without losing the whole.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Connection &m_c;
    QString m_savepoint;
    bool m_active = true;
};

// Makes a new SQLite database file in a folder that exists. It is built by
// `build` under a temporary name beside it, readable by its owner only, and
// then put in place without overwriting anything, so nobody ever sees it
// half made. False, with nothing changed, when the file exists (another
// program's start may have made it just now).
bool createSqliteDatabase(const QString &file, const std::function<void(Connection &)> &build);

// The absolute path SQLite is given for a file name; refuses (Error) what
// SQLite would take for something else than a plain file.
QString sqliteFilePath(const QString &file);

// Splits a statement with named placeholders into positional form and the
// values in order. A placeholder without a value is a usage error.
QString toPositional(const QString &sql, const Params &params, QVariantList *values);

extern Connection gConnection;

// The program's other open connections on the database a profile names (the
// SMS gateway's works beside the user's): a restore closes them before it
// replaces the database and opens them again afterwards. Their owners find
// them as they were, on the database as it now is.
struct ClosedConnection {
    Connection *connection;
    ConnectionProfile profile;
};
std::vector<ClosedConnection> closeOtherConnections(const ConnectionProfile &database);
// Opens again those still alive; one that cannot open stays closed (its
// owner's next statement says so).
void reopenConnections(const std::vector<ClosedConnection> &closed);

} // namespace db
