#include "admin/backup.h"

#include "admin/configuration.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/leftovers.h"
#include "platform/login/password.h"
#include "platform/settings/settings.h"
#include "platform/wallclock/wallclock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace admin::backup {

BackupError::BackupError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{}

namespace {

using db::Engine;

const QString kSection = QStringLiteral("Backup");
const QByteArray kMagic = QByteArrayLiteral("TAVO BACKUP 1\n");
constexpr qint64 kTrailer = 32;    // SHA-256 of everything before it
constexpr qint64 kLengthBytes = 8; // the header's length, before the trailer
constexpr qint64 kMaxHeader = 1 << 20;
constexpr qint64 kChunk = 1 << 20;

// The backup-set password is kept as a key derived from it, never as
// itself. The salt is fixed so that every workstation given the same
// password derives the same key and can check another's backups.
const char kDefaultPassword[] = "molvet";
constexpr int kKeyIterations = 310000;
const QByteArray kKeySalt = QByteArrayLiteral("Tavo backup-set password");
const char kKeyScheme[] = "pbkdf2-sha256";

QString engineName(Engine e) { return e == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

QByteArray deriveKey(const QString &password)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), kKeySalt, kKeyIterations,
                                              32);
}

QString keyRecord(const QByteArray &key)
{
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kKeyScheme))
        .arg(kKeyIterations)
        .arg(QString::fromLatin1(kKeySalt.toBase64()), QString::fromLatin1(key.toBase64()));
}

QByteArray currentKey()
{
    const QString record = settings::getSetting(kSection, QStringLiteral("PasswordKey")).trimmed();
    if (record.isEmpty()) {
        static const QByteArray defaultKey = deriveKey(QLatin1String(kDefaultPassword));
        return defaultKey;
    }
    const QStringList parts = record.split(u'$');
    const QByteArray key = parts.size() == 4 ? QByteArray::fromBase64(parts.at(3).toLatin1()) : QByteArray();
    if (parts.size() != 4 || parts.at(0) != QLatin1String(kKeyScheme) || parts.at(1) != QString::number(kKeyIterations)
        || QByteArray::fromBase64(parts.at(2).toLatin1()) != kKeySalt || key.size() != 32)
        throw BackupError(
            BackupError::Failed,
            QStringLiteral("The backup-set password setting (section \"Backup\", key \"PasswordKey\" of %1) "
                           "is not one Tavo wrote. Set the password again in the backup window.")
                .arg(settings::storePath()));
    return key;
}

// What binds a backup to the backup-set password: nothing of the password
// can be read from it.
QByteArray passwordCheck(const QByteArray &key, const QJsonObject &h)
{
    QStringList parts{QStringLiteral("tavo-backup")};
    for (const char *field : {"engine", "created", "database", "payloadSize", "payloadSha256"})
        parts << h.value(QLatin1String(field)).toString();
    parts << QString::number(h.value(QLatin1String("schema")).toInt());
    return QMessageAuthenticationCode::hash(parts.join(u'\n').toUtf8(), key, QCryptographicHash::Sha256);
}

QString fileError(const QString &what, const QString &file)
{
    return QStringLiteral("%1 %2: %3").arg(what, file, QString::fromLocal8Bit(std::strerror(errno)));
}

void makeOwnFolder(const QString &path)
{
    if (const QString failed = settings::makeOwnFolder(path); !failed.isEmpty())
        throw BackupError(BackupError::Files, fileError(QStringLiteral("Tavo cannot make the folder"), failed));
}

// Replaces the target by the file in one step: the target is either the old
// file or the new one, never a part of either.
void putInPlace(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw BackupError(BackupError::Files, fileError(QStringLiteral("Tavo cannot put the file in place:"), to));
}

void flushToDisk(QFile &f)
{
    f.flush();
    ::fsync(f.handle());
}

// A temporary file in the folder, for the caller to fill; it is the
// owner's alone, and claimed as in use until the claim is released, so that
// another program's start does not take it for a left-over.
QString temporaryIn(const QString &folder, const QString &pattern, db::FileClaim &claim)
{
    QTemporaryFile t(QDir(folder).filePath(pattern));
    t.setAutoRemove(false);
    if (!t.open())
        throw BackupError(BackupError::Files,
                          QStringLiteral("Tavo cannot make a file in the folder %1: %2").arg(folder, t.errorString()));
    t.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    claim = db::FileClaim(t.fileName());
    return t.fileName();
}

RestoreStepHook &stepHook()
{
    static RestoreStepHook hook;
    return hook;
}

void step(const char *name, const QString &detail = {})
{
    if (stepHook())
        stepHook()(QLatin1String(name), detail);
}

void removeSqliteFiles(const QString &file)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// ---- The file: magic line, the copy, the header (JSON), its length, and
// the SHA-256 of all of it.

struct Layout {
    qint64 payloadOffset = 0;
    qint64 payloadSize = 0;
    QJsonObject header;
};

void writeContainer(const QString &out, const QString &payloadFile, QJsonObject header)
{
    QFile in(payloadFile);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(BackupError::Files,
                          QStringLiteral("Tavo cannot read the copy %1: %2").arg(payloadFile, in.errorString()));
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(BackupError::Files, QStringLiteral("Tavo cannot write %1: %2").arg(out, f.errorString()));
    QCryptographicHash whole(QCryptographicHash::Sha256), payload(QCryptographicHash::Sha256);
    auto put = [&](const QByteArray &bytes) {
        if (f.write(bytes) != bytes.size())
            throw BackupError(BackupError::Files, QStringLiteral("Tavo cannot write %1: %2").arg(out, f.errorString()));
        whole.addData(bytes);
    };
    put(kMagic);
    qint64 size = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw BackupError(BackupError::Files,
                              QStringLiteral("Tavo cannot read the copy: %1").arg(in.errorString()));
        payload.addData(chunk);
        size += chunk.size();
        put(chunk);
    }
    header.insert(QLatin1String("payloadSize"), QString::number(size));
    header.insert(QLatin1String("payloadSha256"), QString::fromLatin1(payload.result().toHex()));
    header.insert(QLatin1String("check"), QString::fromLatin1(passwordCheck(currentKey(), header).toHex()));
    const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
    put(json);
    QByteArray length(kLengthBytes, '\0');
    qToBigEndian<quint64>(quint64(json.size()), length.data());
    put(length);
    const QByteArray sum = whole.result();
    if (f.write(sum) != sum.size())
        throw BackupError(BackupError::Files, QStringLiteral("Tavo cannot write %1: %2").arg(out, f.errorString()));
    flushToDisk(f);
}

QString damaged(const QString &file, const QString &why)
{
    return QStringLiteral("The backup file %1 is damaged or incomplete (%2): it cannot be restored.").arg(file, why);
}

Layout readLayout(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(BackupError::CannotRead,
                          QStringLiteral("The file %1 cannot be read: %2").arg(file, f.errorString()));
    if (f.read(kMagic.size()) != kMagic)
        throw BackupError(BackupError::NotOurs, QStringLiteral("The file %1 is not a backup made by Tavo.").arg(file));
    const qint64 size = f.size();
    if (size < kMagic.size() + kLengthBytes + kTrailer)
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("it is too short")));
    f.seek(size - kTrailer - kLengthBytes);
    const QByteArray lengthBytes = f.read(kLengthBytes);
    const QByteArray trailer = f.read(kTrailer);
    const quint64 headerSize = qFromBigEndian<quint64>(lengthBytes.constData());
    if (headerSize == 0 || headerSize > quint64(kMaxHeader)
        || qint64(headerSize) > size - kMagic.size() - kLengthBytes - kTrailer)
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("its description is missing")));
    Layout l;
    l.payloadOffset = kMagic.size();
    l.payloadSize = size - kMagic.size() - qint64(headerSize) - kLengthBytes - kTrailer;

    // One pass over the whole file: its checksum and the copy's.
    QCryptographicHash whole(QCryptographicHash::Sha256), payload(QCryptographicHash::Sha256);
    f.seek(0);
    qint64 at = 0;
    const qint64 end = size - kTrailer;
    QByteArray headerBytes;
    while (at < end) {
        const QByteArray chunk = f.read(qMin(kChunk, end - at));
        if (chunk.isEmpty())
            throw BackupError(BackupError::CannotRead,
                              QStringLiteral("The file %1 cannot be read: %2").arg(file, f.errorString()));
        whole.addData(chunk);
        // The parts of the chunk that belong to the copy and to the header.
        const qint64 from = at, to = at + chunk.size();
        const qint64 pFrom = qMax(from, l.payloadOffset), pTo = qMin(to, l.payloadOffset + l.payloadSize);
        if (pTo > pFrom)
            payload.addData(QByteArrayView(chunk).sliced(pFrom - from, pTo - pFrom));
        const qint64 hStart = l.payloadOffset + l.payloadSize, hEnd = hStart + qint64(headerSize);
        const qint64 hFrom = qMax(from, hStart), hTo = qMin(to, hEnd);
        if (hTo > hFrom)
            headerBytes += QByteArrayView(chunk).sliced(hFrom - from, hTo - hFrom);
        at = to;
    }
    if (!login::sameBytes(whole.result(), trailer))
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("its checksum does not match")));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(headerBytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("its description cannot be read")));
    l.header = doc.object();
    if (l.header.value(QLatin1String("payloadSize")).toString() != QString::number(l.payloadSize)
        || l.header.value(QLatin1String("payloadSha256")).toString() != QString::fromLatin1(payload.result().toHex()))
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("the copy inside it does not match")));
    return l;
}

BackupInfo checkLayout(const QString &file, const Layout &l)
{
    BackupInfo info;
    info.engine = l.header.value(QLatin1String("engine")).toString();
    info.schema = l.header.value(QLatin1String("schema")).toInt();
    info.created = QDateTime::fromString(l.header.value(QLatin1String("created")).toString(), Qt::ISODate);
    info.database = l.header.value(QLatin1String("database")).toString();
    const QString here = engineName(db::gConnection.engine());
    if (info.engine != here)
        throw BackupError(BackupError::OtherEngine,
                          QStringLiteral("The file %1 is a backup of a %2 database; this database is %3. Only a backup "
                                         "taken on %3 can be restored here.")
                              .arg(file, info.engine.isEmpty() ? QStringLiteral("unknown") : info.engine, here));
    if (info.schema < 1)
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("it names no schema version")));
    if (info.schema > core::schema::kCurrentVersion)
        throw BackupError(
            BackupError::NewerSchema,
            QStringLiteral("The file %1 is a backup from a newer version of Tavo (schema %2; this program "
                           "knows up to %3). Restore it with that version.")
                .arg(file)
                .arg(info.schema)
                .arg(core::schema::kCurrentVersion));
    const QByteArray check = QByteArray::fromHex(l.header.value(QLatin1String("check")).toString().toLatin1());
    if (!login::sameBytes(check, passwordCheck(currentKey(), l.header)))
        throw BackupError(BackupError::OtherPassword,
                          QStringLiteral("The file %1 was backed up under another backup-set password. Set that "
                                         "password in the backup window to restore it.")
                              .arg(file));
    return info;
}

void extractPayload(const QString &file, const Layout &l, const QString &to)
{
    QFile in(file), out(to);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(BackupError::CannotRead,
                          QStringLiteral("The file %1 cannot be read: %2").arg(file, in.errorString()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(BackupError::Files, QStringLiteral("Tavo cannot write %1: %2").arg(to, out.errorString()));
    in.seek(l.payloadOffset);
    qint64 left = l.payloadSize;
    while (left > 0) {
        const QByteArray chunk = in.read(qMin(kChunk, left));
        if (chunk.isEmpty())
            throw BackupError(BackupError::CannotRead,
                              QStringLiteral("The file %1 cannot be read: %2").arg(file, in.errorString()));
        if (out.write(chunk) != chunk.size())
            throw BackupError(BackupError::Files,
                              QStringLiteral("Tavo cannot write %1: %2").arg(to, out.errorString()));
        left -= chunk.size();
    }
    flushToDisk(out);
}

QJsonObject newHeader(int schema, const QString &database)
{
    QJsonObject h;
    h.insert(QLatin1String("program"), QStringLiteral("Tavo"));
    h.insert(QLatin1String("engine"), engineName(db::gConnection.engine()));
    h.insert(QLatin1String("schema"), schema);
    h.insert(QLatin1String("created"), wallclock::now().toString(Qt::ISODateWithMs));
    h.insert(QLatin1String("database"), database);
    return h;
}

// ---- SQLite

struct Sqlite {
    sqlite3 *h = nullptr;
    Sqlite() = default;
    Sqlite(const Sqlite &) = delete;
    ~Sqlite() { close(); }
    void open(const QString &file, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, flags, nullptr) != SQLITE_OK) {
            const QString why = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
            close();
            throw BackupError(BackupError::Failed, QStringLiteral("SQLite cannot open %1: %2").arg(file, why));
        }
    }
    void close()
    {
        if (h)
            sqlite3_close_v2(h);
        h = nullptr;
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(h)); }
    // The first column of the first row, or an error (*failed).
    QString value(const char *sql, bool *failed = nullptr)
    {
        sqlite3_stmt *st = nullptr;
        QString out;
        int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char *t = sqlite3_column_text(st, 0);
                out = t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        if (failed)
            *failed = rc != SQLITE_OK;
        else if (rc != SQLITE_OK)
            throw BackupError(BackupError::Failed, error());
        return out;
    }
};

// Copies the live database page by page in one read transaction: others
// may go on writing (WAL), the copy is as the database stood when it began.
void sqliteCopy(const QString &live, const QString &copy)
{
    Sqlite src, dst;
    src.open(live, SQLITE_OPEN_READONLY);
    sqlite3_busy_timeout(src.h, 10000);
    dst.open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (int attempt = 0;; ++attempt) {
        sqlite3_backup *b = sqlite3_backup_init(dst.h, "main", src.h, "main");
        if (!b)
            throw BackupError(BackupError::Failed,
                              QStringLiteral("SQLite cannot copy the database: %1").arg(dst.error()));
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            break;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attempt < 50) {
            QThread::msleep(100);
            continue;
        }
        throw BackupError(
            BackupError::Failed,
            QStringLiteral("SQLite cannot copy the database: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

// The copy inside a backup is a sound database of this program, of the
// schema the backup names.
void checkSqliteCopy(const QString &copy, int schema, const QString &file)
{
    Sqlite c;
    try {
        c.open(copy, SQLITE_OPEN_READWRITE);
    } catch (const BackupError &) {
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("the copy inside it is no database")));
    }
    bool failed = false;
    const QString check = c.value("PRAGMA quick_check", &failed);
    if (failed || check != QLatin1String("ok"))
        throw BackupError(BackupError::Damaged, damaged(file, QStringLiteral("the copy inside it fails its check")));
    const QString version = c.value("SELECT SettingValue FROM SystemSettings WHERE SettingName = 'SchemaVersion'",
                                    &failed);
    if (failed || version != QString::number(schema))
        throw BackupError(BackupError::Damaged,
                          damaged(file, QStringLiteral("the copy inside it is of another schema")));
}

// ---- PostgreSQL's tools

int serverMajor()
{
    return int(db::gConnection.scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toString().toInt()
               / 10000);
}

// A PostgreSQL tool that ends with the program: it runs in a process group
// of its own, which is ended whenever the program stops waiting for it,
// and the kernel ends it when the program dies, so no tool goes on working
// for a program that is gone.
class Tool {
public:
    explicit Tool(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_p.setProcessEnvironment(env);
        m_p.setStandardInputFile(QProcess::nullDevice());
        m_p.setStandardOutputFile(QProcess::nullDevice());
        const pid_t parent = ::getpid();
        m_p.setChildProcessModifier([parent] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The program may have died before the request took effect.
            if (::getppid() != parent)
                ::_exit(127);
        });
    }
    ~Tool() { end(); }
    Tool(const Tool &) = delete;
    Tool &operator=(const Tool &) = delete;

    QProcess &process() { return m_p; }
    void start(const QString &program, const QStringList &args)
    {
        m_p.start(program, args);
        m_p.waitForStarted(-1);
    }
    // False when the time ran out first.
    bool wait(int ms = -1) { return m_p.waitForFinished(ms); }
    bool succeeded() const { return m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0; }
    void end()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(m_p.processId()), SIGKILL);
        m_p.kill();
        m_p.waitForFinished(10000);
    }

private:
    QProcess m_p;
};

// The tool of the newest PostgreSQL installed, when it is at least the
// server's version (an older pg_dump refuses a newer server, or misses
// what it added).
QString pgTool(const QString &name, int server)
{
    QStringList candidates;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << versions.filePath(v + QStringLiteral("/bin/") + name);
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        candidates << onPath;
    QString best;
    int bestMajor = 0;
    static const QRegularExpression version(QStringLiteral("\\)\\s+(\\d+)(?:\\.(\\d+))?"));
    for (const QString &c : std::as_const(candidates)) {
        if (!QFileInfo(c).isExecutable())
            continue;
        Tool t;
        t.process().setStandardOutputFile(QString());
        t.start(c, {QStringLiteral("--version")});
        if (!t.wait(10000) || !t.succeeded())
            continue;
        const auto m = version.match(QString::fromLocal8Bit(t.process().readAllStandardOutput()));
        if (!m.hasMatch())
            continue;
        const int major = m.captured(1).toInt();
        if (major > bestMajor) {
            bestMajor = major;
            best = c;
        }
    }
    if (best.isEmpty())
        throw BackupError(BackupError::Tools,
                          QStringLiteral("PostgreSQL's %1 is not installed on this workstation: install the PostgreSQL "
                                         "client (version %2 or newer).")
                              .arg(name)
                              .arg(server));
    if (bestMajor < server)
        throw BackupError(BackupError::Tools,
                          QStringLiteral("The newest %1 on this workstation is of PostgreSQL %2, older than the server "
                                         "(%3): install the PostgreSQL %3 client.")
                              .arg(name)
                              .arg(bestMajor)
                              .arg(server));
    return best;
}

// The connection's server and a database for a tool (the connected one
// unless named), without a command line that shows them to others: libpq
// reads these, and the password from its own password file unless the
// session has one.
QProcessEnvironment pgEnvironment(const QString &database = {})
{
    const db::ConnectionProfile &p = db::gConnection.profile();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), p.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(p.port));
    env.insert(QStringLiteral("PGDATABASE"), database.isEmpty() ? p.database : database);
    env.insert(QStringLiteral("PGUSER"), p.user);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Tavo backup"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    if (!p.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
    return env;
}

QString toolMessage(QProcess &p)
{
    QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (err.size() > 2000)
        err = err.left(2000) + QStringLiteral(" ...");
    if (p.error() == QProcess::FailedToStart)
        return QStringLiteral("%1 could not be started.").arg(p.program());
    return err.isEmpty()
               ? QStringLiteral("%1 ended with code %2.").arg(QFileInfo(p.program()).fileName()).arg(p.exitCode())
               : err;
}

void runTool(const QString &program, const QStringList &args, int number)
{
    Tool t(pgEnvironment());
    t.start(program, args);
    t.wait();
    if (!t.succeeded())
        throw BackupError(number, toolMessage(t.process()));
}

void pgDump(const QString &to)
{
    const QString dump = pgTool(QStringLiteral("pg_dump"), serverMajor());
    runTool(dump,
            {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
             QStringLiteral("--file"), to},
            BackupError::Failed);
}

void checkPgCopy(const QString &copy, const QString &file)
{
    Tool t;
    t.start(pgTool(QStringLiteral("pg_restore"), serverMajor()), {QStringLiteral("--list"), copy});
    t.wait();
    if (!t.succeeded())
        throw BackupError(
            BackupError::Damaged,
            damaged(file, QStringLiteral("the copy inside it cannot be read: %1").arg(toolMessage(t.process()))));
}

// Names in the server's statements that cannot take parameters.
QString pgName(const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }
QString pgText(const QString &text) { return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\''; }

// A database that stands beside the live one during its restore: the
// restored copy until it takes the live one's name, then the old one until
// it is dropped. Fixed names, so a restore (or the next start) finds and
// drops what a killed one left; within the server's 63 bytes.
QString besideName(const QString &live, const QString &role)
{
    const QString name = live + QStringLiteral("_tavo_") + role;
    if (name.toUtf8().size() <= 63)
        return name;
    return QStringLiteral("tavo_%1_%2")
        .arg(role,
             QString::fromLatin1(QCryptographicHash::hash(live.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)));
}

// A connection to another database of the server: a database is not
// created, renamed or dropped from a session connected to it.
std::unique_ptr<db::Connection> serverConnection(const db::ConnectionProfile &live,
                                                 const QString &connectionName = QStringLiteral("tavo_restore_server"))
{
    auto c = std::make_unique<db::Connection>(connectionName);
    QString why;
    for (const QString &name : {QStringLiteral("postgres"), QStringLiteral("template1")}) {
        if (name == live.database)
            continue;
        db::ConnectionProfile p = live;
        p.database = name;
        try {
            c->open(p);
            return c;
        } catch (const db::Error &e) {
            why = e.message();
        }
    }
    throw BackupError(BackupError::Failed,
                      QStringLiteral("A restore works from the server's database \"postgres\" (or \"template1\"), "
                                     "which Tavo cannot connect to: %1 Nothing was changed.")
                          .arg(why));
}

// A restore of the live database holds this lock on its server connection
// from before it clears what a killed one left until it ends, so that a
// start elsewhere leaves its databases beside the live one alone even at
// the moments no session uses them: between their making and the tools'
// connecting, after the tools and before the swap, and the old one after
// the swap, which the restore still swaps back when the restored one fails
// its checks. The lock is the session's, so a killed restore leaves none.
// Both keys are 32-bit: the program's, and one of the live database's name.
bool takeRestoreLock(db::Connection &server, const QString &live)
{
    constexpr qint32 kProgramKey = 0x5441564f; // "TAVO"
    const QByteArray hash = QCryptographicHash::hash(live.toUtf8(), QCryptographicHash::Sha256);
    const qint32 databaseKey = qFromBigEndian<qint32>(hash.constData());
    return server
        .scalar(QStringLiteral("SELECT pg_try_advisory_lock(:program, :database)"),
                {{"program", kProgramKey}, {"database", databaseKey}})
        .toBool();
}

// The restore makes the database anew and gives it the old one's name:
// the server allows that to the database's owner with the right to create
// databases. Asked before anything is done.
void checkPgRights(const db::ConnectionProfile &live)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT (r.rolsuper OR r.rolcreatedb) AS maycreate, "
                       "pg_has_role(current_user, d.datdba, 'USAGE') AS owns FROM pg_roles r, pg_database d "
                       "WHERE r.rolname = current_user AND d.datname = current_database()"));
    if (r.isEmpty() || !r.value(0).toBool() || !r.value(1).toBool())
        throw BackupError(BackupError::Failed,
                          QStringLiteral("A restore makes the database %1 anew: the PostgreSQL user %2 must own it "
                                         "and have the right to create databases (CREATEDB). Ask the server's "
                                         "administrator for both. Nothing was changed.")
                              .arg(live.database, live.user));
}

// Creates the database the copy is restored into, as the live one is made
// (owner, encoding, collation).
void createBeside(db::Connection &server, const QString &name)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT pg_encoding_to_char(encoding), datcollate, datctype, pg_get_userbyid(datdba) "
                       "FROM pg_database WHERE datname = current_database()"));
    server.execute(QStringLiteral("CREATE DATABASE %1 WITH TEMPLATE template0 OWNER %2 ENCODING %3 LC_COLLATE %4 "
                                  "LC_CTYPE %5")
                       .arg(pgName(name), pgName(r.value(3).toString()), pgText(r.value(0).toString()),
                            pgText(r.value(1).toString()), pgText(r.value(2).toString())));
}

// Drops a database beside the live one; false while another session uses
// it (a restore under way elsewhere). The server waits a few seconds for
// the sessions of a killed tool to end.
bool dropBeside(db::Connection &server, const QString &name)
{
    try {
        server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgName(name)));
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

// Loads the copy into the new database, whole or not at all. Nothing the
// tool does touches the live database.
void pgLoad(const QString &copy, const QString &database)
{
    const QString restoreTool = pgTool(QStringLiteral("pg_restore"), serverMajor());
    Tool t(pgEnvironment(database));
    // The database comes from PGDATABASE: "--dbname" takes connection
    // settings here, which do not name it.
    t.start(restoreTool,
            {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
             QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=connect_timeout=10"), copy});
    step("tools started", QString::number(t.process().processId()));
    QDeadlineTimer deadline(qint64(restoreTimeLimit()) * 1000);
    if (!t.wait(int(qMax<qint64>(1, deadline.remainingTime())))) {
        t.end();
        throw BackupError(
            BackupError::TimedOut,
            QStringLiteral("The restore took longer than its limit of %1 seconds and was undone. The limit "
                           "is the setting \"RestoreSeconds\" of section \"Backup\" in %2.")
                .arg(restoreTimeLimit())
                .arg(settings::storePath()));
    }
    if (!t.succeeded())
        throw BackupError(BackupError::Failed,
                          QStringLiteral("The restore failed and was undone: %1").arg(toolMessage(t.process())));
}

// The two names change places in one transaction: the live name is the
// old database or the restored one, whatever happens to the program.
void swapNames(db::Connection &server, const QString &live, const QString &in, const QString &out)
{
    db::Transaction t(server);
    server.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgName(live), pgName(out)));
    server.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgName(in), pgName(live)));
    t.commit();
}

bool otherPgSessions()
{
    return db::gConnection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND pid <> pg_backend_pid() AND backend_type = 'client backend'"))
               .toLongLong()
           > 0;
}

// ---- After the replacement

// The restored database as the program works with it: upgraded when it is
// older, its kept figures as its lines say, the settings loaded again.
void openRestored(const db::ConnectionProfile &profile)
{
    db::gConnection.open(profile);
    core::schema::prepareDatabase(db::gConnection);
}

QString stamp() { return wallclock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// The old file is kept under a second name before the new one takes the
// live name: a hard link where the file system has them, else a whole copy
// read through the connection that holds the database locked (out of WAL,
// with no journal). Reading it through a handle of its own would drop that
// lock when the handle closed.
void keepOld(Sqlite &lock, const QString &live, const QString &kept)
{
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(kept).constData()) == 0)
        return;
    sqlite3_file *in = nullptr;
    sqlite3_int64 size = 0;
    QFile out(kept);
    auto fail = [&](const QString &why) {
        out.close();
        QFile::remove(kept);
        return BackupError(BackupError::Files,
                           QStringLiteral("Tavo cannot keep the database %1 as %2: %3").arg(live, kept, why));
    };
    if (sqlite3_file_control(lock.h, "main", SQLITE_FCNTL_FILE_POINTER, &in) != SQLITE_OK || !in || !in->pMethods
        || in->pMethods->xFileSize(in, &size) != SQLITE_OK)
        throw fail(lock.error());
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw fail(out.errorString());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size;) {
        chunk.resize(qsizetype(qMin<sqlite3_int64>(kChunk, size - at)));
        if (in->pMethods->xRead(in, chunk.data(), int(chunk.size()), at) != SQLITE_OK)
            throw fail(QStringLiteral("the database cannot be read"));
        if (out.write(chunk) != chunk.size())
            throw fail(out.errorString());
        at += chunk.size();
    }
    flushToDisk(out);
}

void restoreSqlite(const QString &file, const Layout &l, const BackupInfo &info)
{
    const db::ConnectionProfile profile = db::gConnection.profile();
    const QString live = profile.file;
    const QString folder = QFileInfo(live).absolutePath();
    // The copy is unpacked beside the live file, so that putting it in place
    // is a rename.
    db::FileClaim claim;
    const QString copy = temporaryIn(folder, QStringLiteral(".tavo-restore-XXXXXX.db"), claim);
    auto dropCopy = [&] {
        claim.release();
        removeSqliteFiles(copy);
    };
    try {
        extractPayload(file, l, copy);
        checkSqliteCopy(copy, info.schema, file);
    } catch (...) {
        dropCopy();
        throw;
    }
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    step("copy checked", copy);

    const std::vector<db::ClosedConnection> others = db::closeOtherConnections(profile);
    db::gConnection.close();
    auto backToWork = [&] {
        try {
            openRestored(profile);
        } catch (const std::exception &) {
        }
        db::reopenConnections(others);
    };

    // Leaving WAL needs the database to itself: it fails while any other
    // connection has it open. The exclusive lock then keeps newcomers out
    // until the restored file is in place.
    Sqlite lock;
    try {
        lock.open(live, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(lock.h, 0);
        bool failed = false;
        const QString mode = lock.value("PRAGMA journal_mode = DELETE", &failed);
        if (failed || mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw BackupError(BackupError::InUse, QString());
        lock.value("BEGIN EXCLUSIVE", &failed);
        if (failed)
            throw BackupError(BackupError::InUse, QString());
    } catch (const BackupError &e) {
        lock.close();
        dropCopy();
        backToWork();
        if (e.number() == BackupError::InUse)
            throw BackupError(
                BackupError::InUse,
                QStringLiteral("Another program is using the database %1: close it and try again. Nothing "
                               "was changed.")
                    .arg(live));
        throw;
    }
    // Out of WAL and locked, the old database has no journal of its own
    // left; one found beside it now would be read as the new one's.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(live + QLatin1String(suffix));
    step("locked", live);

    // At every moment from here the live name holds a whole database: the
    // old one until the single rename, the restored one after it.
    const QString kept = live + QStringLiteral(".before-restore-") + stamp();
    try {
        keepOld(lock, live, kept);
    } catch (...) {
        lock.close();
        dropCopy();
        backToWork();
        throw;
    }
    step("old kept", kept);
    // Released before the copy becomes the database this program opens.
    claim.release();
    try {
        putInPlace(copy, live);
    } catch (...) {
        lock.close();
        removeSqliteFiles(kept);
        removeSqliteFiles(copy);
        backToWork();
        throw;
    }
    step("replaced", live);
    lock.value("ROLLBACK");
    lock.close();

    try {
        openRestored(profile);
    } catch (const std::exception &e) {
        db::gConnection.close();
        // The restored database's journal goes first: beside the old file
        // it would be read as the old one's. Then one rename puts the old
        // file back.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(live + QLatin1String(suffix));
        ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(live).constData());
        backToWork();
        throw BackupError(
            BackupError::CheckFailed,
            QStringLiteral("The restored database could not be used (%1); the database is as it was before "
                           "the restore.")
                .arg(QString::fromUtf8(e.what())));
    }
    step("reopened", live);
    db::reopenConnections(others);
}

// The copy is restored into a new database beside the live one by the
// tools; then the program itself gives it the live one's name in one
// transaction. Until that step the live database is untouched, and a tool
// left without its program can change nothing but the new one.
void restorePostgres(const QString &file, const Layout &l, const BackupInfo &)
{
    const db::ConnectionProfile profile = db::gConnection.profile();
    const QString folder = backupFolder();
    makeOwnFolder(folder);
    db::FileClaim claim;
    const QString copy = temporaryIn(folder, QStringLiteral(".tavo-restore-XXXXXX.dump"), claim);
    struct Remove {
        QString f;
        db::FileClaim &claim;
        ~Remove()
        {
            QFile::remove(f);
            claim.release();
        }
    } removeCopy{copy, claim};
    extractPayload(file, l, copy);
    checkPgCopy(copy, file);
    checkPgRights(profile);
    const QString fresh = besideName(profile.database, QStringLiteral("restoring"));
    const QString replaced = besideName(profile.database, QStringLiteral("replaced"));

    const std::vector<db::ClosedConnection> others = db::closeOtherConnections(profile);
    auto backToWork = [&] {
        if (!db::gConnection.isOpen()) {
            try {
                openRestored(profile);
            } catch (const std::exception &) {
            }
        }
        db::reopenConnections(others);
    };
    auto inUse = [&] {
        return BackupError(BackupError::InUse,
                           QStringLiteral("Another program or workstation is using the database %1: close it there "
                                          "and try again. Nothing was changed.")
                               .arg(profile.database));
    };
    std::unique_ptr<db::Connection> server;
    try {
        // The server ends a closed connection's session a moment after the
        // close: ours must not be taken for another user's.
        for (int i = 0; i < 50 && !others.empty() && otherPgSessions(); ++i)
            QThread::msleep(100);
        if (otherPgSessions())
            throw inUse();
        server = serverConnection(profile);
        // What a killed restore left beside the database; one in use is
        // another restore's, under way.
        if (!takeRestoreLock(*server, profile.database) || !dropBeside(*server, fresh)
            || !dropBeside(*server, replaced))
            throw BackupError(BackupError::InUse,
                              QStringLiteral("Another restore of the database %1 is under way (the database %2 or %3 "
                                             "is in use). Nothing was changed.")
                                  .arg(profile.database, fresh, replaced));
        // What the database holds now, kept in the backup folder, where the
        // restore window finds it.
        writeBackup(QDir(folder).filePath(QStringLiteral("%1-before-restore-%2.bak").arg(profile.database, stamp())));
        createBeside(*server, fresh);
        step("database created", fresh);
        try {
            pgLoad(copy, fresh);
            // The rename waits a few seconds for the sessions of the
            // program's own closed connections to end; another user's
            // session makes it fail, and nothing changes.
            db::gConnection.close();
            for (int i = 0; i < 50
                            && server->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                             "datname = :d AND backend_type = 'client backend'"),
                                              {{"d", profile.database}})
                                       .toLongLong()
                                   > 0;
                 ++i)
                QThread::msleep(100);
            try {
                swapNames(*server, profile.database, fresh, replaced);
            } catch (const db::Error &e) {
                if (e.nativeCode() == QLatin1String("55006"))
                    throw inUse();
                throw BackupError(BackupError::Failed,
                                  QStringLiteral("The restored database could not take the name %1: %2 Nothing was "
                                                 "changed.")
                                      .arg(profile.database, e.message()));
            }
        } catch (...) {
            dropBeside(*server, fresh);
            throw;
        }
        step("swapped", profile.database);
    } catch (...) {
        backToWork();
        throw;
    }
    try {
        openRestored(profile);
    } catch (const std::exception &e) {
        db::gConnection.close();
        try {
            swapNames(*server, profile.database, replaced, fresh);
            dropBeside(*server, fresh);
        } catch (const db::Error &) {
        }
        backToWork();
        throw BackupError(BackupError::CheckFailed,
                          QStringLiteral("The restored database could not be used (%1); the database is as it was "
                                         "before the restore.")
                              .arg(QString::fromUtf8(e.what())));
    }
    dropBeside(*server, replaced);
    db::reopenConnections(others);
}

} // namespace

QString restoringDatabaseName(const QString &live) { return besideName(live, QStringLiteral("restoring")); }

QString replacedDatabaseName(const QString &live) { return besideName(live, QStringLiteral("replaced")); }

QStringList removeLeftoverDatabases(const db::ConnectionProfile &live)
{
    QStringList removed;
    if (live.engine != Engine::PostgreSQL)
        return removed;
    std::unique_ptr<db::Connection> server = serverConnection(live, QStringLiteral("tavo_leftover_server"));
    if (!takeRestoreLock(*server, live.database))
        return removed; // a restore is under way
    for (const QString &name : {restoringDatabaseName(live.database), replacedDatabaseName(live.database)}) {
        // One a session uses is kept; the drop would refuse it too, but
        // only after waiting for the session to end.
        const qint64 sessions = server
                                    ->scalar(
                                        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = :name"),
                                        {{"name", name}})
                                    .toLongLong();
        const bool exists = server
                                ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :name"),
                                         {{"name", name}})
                                .toLongLong()
                            > 0;
        if (exists && sessions == 0 && dropBeside(*server, name))
            removed << name;
    }
    return removed;
}

QString backupFolder()
{
    const QString stored = settings::getSetting(kSection, QStringLiteral("Folder")).trimmed();
    if (!stored.isEmpty())
        return QDir::cleanPath(stored);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backups"));
}

int restoreTimeLimit()
{
    bool ok = false;
    const int s =
        settings::getSetting(kSection, QStringLiteral("RestoreSeconds"), QStringLiteral("100")).trimmed().toInt(&ok);
    return ok && s > 0 ? s : 100;
}

QString backupFilePath(const QString &alias)
{
    const QString name = alias.trimmed();
    if (name.isEmpty())
        throw BackupError(BackupError::Files, QStringLiteral("No backup file name is configured."));
    if (const auto why = backupAliasRefusal(name))
        throw BackupError(BackupError::Files, *why);
    return QDir(backupFolder()).filePath(name + QStringLiteral(".bak"));
}

QString defaultBackupAlias()
{
    const db::ConnectionProfile &p = db::gConnection.profile();
    const QString name = p.engine == Engine::SQLite ? QFileInfo(p.file).completeBaseName() : p.database;
    QString alias;
    for (QChar c : name)
        alias += c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' ? c : u'_';
    return alias.trimmed();
}

bool backupPasswordMatches(const QString &password) { return login::sameBytes(deriveKey(password), currentKey()); }

void setBackupPassword(const QString &password)
{
    settings::saveSetting(kSection, QStringLiteral("PasswordKey"), keyRecord(deriveKey(password)));
}

void writeBackup(const QString &file)
{
    db::Connection &c = db::gConnection;
    const QString target = QFileInfo(file).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    makeOwnFolder(folder);
    struct Cleanup {
        QString copy, temp;
        db::FileClaim copyClaim, tempClaim; // released after the files are gone
        ~Cleanup()
        {
            removeSqliteFiles(copy);
            QFile::remove(temp);
        }
    } cleanup;
    const QString copy = cleanup.copy = temporaryIn(folder, QStringLiteral(".tavo-copy-XXXXXX"), cleanup.copyClaim);
    const QString temp = cleanup.temp = temporaryIn(folder, QStringLiteral(".tavo-backup-XXXXXX.tmp"),
                                                    cleanup.tempClaim);

    QJsonObject header;
    if (c.isSqlite()) {
        sqliteCopy(c.profile().file, copy);
        Sqlite check;
        check.open(copy, SQLITE_OPEN_READONLY);
        const int schema =
            check.value("SELECT SettingValue FROM SystemSettings WHERE SettingName = 'SchemaVersion'").toInt();
        check.close();
        QFile::remove(copy + QStringLiteral("-wal"));
        QFile::remove(copy + QStringLiteral("-shm"));
        header = newHeader(schema, QFileInfo(c.profile().file).fileName());
    } else {
        const int schema = core::schema::schemaVersion(c);
        pgDump(copy);
        header = newHeader(schema, c.profile().database);
    }
    writeContainer(temp, copy, header);
    // What was written is read back whole before it replaces anything.
    const Layout l = readLayout(temp);
    checkLayout(temp, l);
    putInPlace(temp, target);
}

BackupInfo checkBackupFile(const QString &file)
{
    const Layout l = readLayout(file);
    return checkLayout(file, l);
}

void setRestoreStepHook(RestoreStepHook hook) { stepHook() = std::move(hook); }

QStringList removeLeftovers(const QDateTime &olderThan)
{
    static const QRegularExpression restoreCopies(
        QStringLiteral("^\\.tavo-restore-[A-Za-z0-9]{6}\\.db(-journal|-wal|-shm)?$"));
    static const QRegularExpression backupFolderFiles(
        QStringLiteral("^\\.tavo-(restore-[A-Za-z0-9]{6}\\.dump|backup-[A-Za-z0-9]{6}\\.tmp|"
                       "copy-[A-Za-z0-9]{6}(-journal|-wal|-shm)?)$"));
    QStringList removed;
    const db::ConnectionProfile &p = db::gConnection.profile();
    if (db::gConnection.isOpen() && p.engine == Engine::SQLite) {
        const QString folder = QFileInfo(p.file).absolutePath();
        removed << db::removeLeftovers(folder, db::newDatabaseFiles(), olderThan)
                << db::removeLeftovers(folder, restoreCopies, olderThan);
    }
    removed << db::removeLeftovers(backupFolder(), backupFolderFiles, olderThan);
    if (db::gConnection.isOpen() && p.engine == Engine::PostgreSQL) {
        // Asked on the connection the program has: most starts find none,
        // and need no connection to the server's own database.
        const qint64 found =
            db::gConnection
                .scalar(
                    QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname IN (:restoring, :replaced)"),
                    {{"restoring", restoringDatabaseName(p.database)}, {"replaced", replacedDatabaseName(p.database)}})
                .toLongLong();
        if (found > 0)
            removed << removeLeftoverDatabases(p);
    }
    return removed;
}

void restoreDatabase(const QString &file)
{
    const Layout l = readLayout(file);
    const BackupInfo info = checkLayout(file, l);
    if (db::gConnection.isSqlite())
        restoreSqlite(file, l, info);
    else
        restorePostgres(file, l, info);
    core::LoadAppConfig();
}

} // namespace admin::backup
