// Backup and restore on the engine of the run: a backup, then inserts,
// updates and deletes, then the restore gives back every table and every
// identity counter as at the backup; every kind of bad file is refused with
// the live database unchanged; a database another program uses is not
// replaced; the program's own other connection is closed and opened again;
// an older backup is upgraded; what a killed restore left goes at the next
// start, and a restore under way keeps its databases; the backup window's
// checks, the backup-set password and the restore window's lists.
#include "admin/backup.h"
#include "admin/frm_backupdb.h"
#include "admin/frm_restoredb.h"
#include "admindesk.h"
#include "books.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "core/smsqueue.h"
#include "logins.h"
#include "modal.h"
#include "platform/db/leftovers.h"
#include "platform/settings/settings.h"
#include "testmain.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <memory>
#include <sqlite3.h>

using namespace testsupport;
using admin::frm_BackUpDB;
using admin::frm_RestoreDB;
using db::gConnection;
using money::Money;
using widgets::Answer;

namespace {

const QString kSuccess = QStringLiteral("Backup of Accounts Data Base Completed Successfully");
const QString kRestored = QStringLiteral("Restore Operation was Successful");

// Every table's rows (sorted, bytes as hex) and the identity counters.
QStringList snapshot()
{
    QStringList out;
    QStringList tables = gConnection.tableNames();
    tables.sort();
    out << QStringLiteral("tables: ") + tables.join(u',');
    for (const QString &table : core::schema::knownTables()) {
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList rows;
        for (; !r.eof(); r.moveNext()) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const QVariant v = r.value(i);
                cells << (v.isNull()                            ? QStringLiteral("NULL")
                          : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                : v.toString());
            }
            rows << cells.join(u'|');
        }
        rows.sort();
        out << table + QStringLiteral(": ") + rows.join(QStringLiteral(" / "));
    }
    db::Recordset counters =
        gConnection.isSqlite()
            ? gConnection.query(QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name"))
            : gConnection.query(QStringLiteral("SELECT sequencename, COALESCE(last_value, 0) FROM pg_sequences "
                                               "WHERE schemaname = current_schema() ORDER BY sequencename"));
    for (; !counters.eof(); counters.moveNext())
        out << QStringLiteral("counter %1 = %2").arg(counters.value(0).toString(), counters.value(1).toString());
    return out;
}

QString folder() { return admin::backup::backupFolder(); }

void setAlias(const QString &alias)
{
    if (gConnection.execute(QStringLiteral("UPDATE AppConfig SET BackUpAlias = :a"), {{"a", alias}}) == 0)
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (BackUpAlias) VALUES (:a)"), {{"a", alias}});
}

// Backs up through the window, as the menu's Ctrl+B does.
bool backUpThroughWindow(AdminDesk &d, ScriptedAnswerer &answers)
{
    auto *w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
    if (!w)
        return false;
    answers.expect(widgets::applicationTitle(), kSuccess);
    w->cmd_Ok->click();
    return QTest::qWaitFor([] { return !shell::openedWindow(QStringLiteral("frm_BackUpDB")); }, 5000);
}

frm_RestoreDB *openRestore(AdminDesk &d) { return d.open<frm_RestoreDB>(QStringLiteral("mnuUtilRestoreDatabase")); }

bool choose(frm_RestoreDB *w, const QString &name)
{
    const QList<QListWidgetItem *> found = w->File->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    w->File->setCurrentItem(found.first());
    return w->chosenFile() == QDir(w->folder()).filePath(name);
}

// Restores the named file of the backup folder through the window and
// gives back what the window said.
QString restoreThroughWindow(AdminDesk &d, ScriptedAnswerer &answers, const QString &name)
{
    frm_RestoreDB *w = openRestore(d);
    if (!w || !choose(w, name))
        return QStringLiteral("<file not listed>");
    answers.expectAny();
    w->cmd_Restore->click();
    return answers.shown().isEmpty() ? QString() : answers.shown().last().title + u':' + answers.shown().last().text;
}

// Another program's description of the backup, with a checksum that
// matches it again.
void rewriteDescription(const QString &file, const std::function<void(QJsonObject &)> &edit)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    f.close();
    const qsizetype n = b.size();
    const quint64 length = qFromBigEndian<quint64>(b.constData() + n - 40);
    QJsonObject h = QJsonDocument::fromJson(b.mid(n - 40 - qsizetype(length), qsizetype(length))).object();
    edit(h);
    const QByteArray json = QJsonDocument(h).toJson(QJsonDocument::Compact);
    QByteArray out = b.left(n - 40 - qsizetype(length)) + json;
    QByteArray len(8, '\0');
    qToBigEndian<quint64>(quint64(json.size()), len.data());
    out += len;
    out += QCryptographicHash::hash(out, QCryptographicHash::Sha256);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(out);
}

// The live files copied as they are now (by another process, so that no
// handle of this one on them is opened and closed), then opened as the
// next start would: the shift they hold, or what is wrong with them.
QString asNextStartFinds(const QString &live)
{
    QTemporaryDir crash;
    const QString copy = crash.filePath(QStringLiteral("after-crash.db"));
    for (const char *suffix : {"", "-journal", "-wal"}) {
        const QString from = live + QLatin1String(suffix);
        if (QFileInfo::exists(from)
            && QProcess::execute(QStringLiteral("cp"), {from, copy + QLatin1String(suffix)}) != 0)
            return QStringLiteral("<cannot copy %1>").arg(from);
    }
    if (!QFileInfo::exists(copy))
        return QStringLiteral("<no database>");
    sqlite3 *h = nullptr;
    QString out;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        auto first = [h](const char *sql) {
            sqlite3_stmt *st = nullptr;
            QString v = QStringLiteral("<%1>").arg(QLatin1String(sql));
            if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            return v;
        };
        const QString check = first("PRAGMA quick_check");
        out = check == QLatin1String("ok") ? first("SELECT ShiftTitle FROM Shifts") : check;
    } else {
        out = QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(h)));
    }
    sqlite3_close(h);
    return out;
}

// The rest of the next line the process writes that starts with the prefix.
QString nextLine(QProcess &p, const QString &prefix)
{
    for (;;) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000))
                return QString();
        const QString line = QString::fromUtf8(p.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
}

// Gone, or a zombie waiting to be reaped: it runs no more.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

// A name in a statement, as the server reads it exactly.
QString pgQuoted(const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

bool databaseExists(db::Connection &c, const QString &name)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"), {{"n", name}}).toLongLong()
           > 0;
}

QStringList backupFolderFiles() { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// A small book with something in every kind of column.
void fillBook()
{
    addAccount(110002, QStringLiteral("Bank's Account"));
    addAccount(110003, QStringLiteral("احمد ٹریڈرز"));
    gConnection.execute(QStringLiteral("UPDATE Accounts SET NameUrdu = :u WHERE AccountNo = 110003"),
                        {{"u", QStringLiteral("احمد ٹریڈرز")}});
    setOpening(110002, Money(1500));
    const qint64 g = addGroup(1, QStringLiteral("Grain"), 1);
    const qint64 item = addItem(7, QStringLiteral("Wheat"), g, Money::parse(QStringLiteral("1234.5678")).value());
    const qint64 v = addVoucher(QStringLiteral("JV-1"), sessionStart());
    addLine(v, 110001, QStringLiteral("Dr"), Money(250), item, Money(3));
    addLine(v, 110002, QStringLiteral("Cr"), Money(250));
    gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter, CompanyLogo) "
                                       "VALUES ('Saleem''s Traders', 'Grain Market', :logo)"),
                        {{"logo", QByteArray("\x89PNG\x00\x01\x02\xff", 8)}});
    core::QueueSms(QStringLiteral("0300"), QStringLiteral("0301"), QStringLiteral("بل یاد دہانی"),
                   QDateTime::currentDateTime(), false);
    gConnection.execute(QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks) VALUES ('Morning', '')"));
    setAlias(QStringLiteral("Daily"));
}

// Changes of every kind after the backup.
void changeBook()
{
    const qint64 v = addVoucher(QStringLiteral("JV-2"), sessionStart());
    addLine(v, 110001, QStringLiteral("Dr"), Money(9));
    addLine(v, 110003, QStringLiteral("Cr"), Money(9));
    gConnection.execute(
        QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = (SELECT MIN(VoucherID) FROM Voucher)"));
    gConnection.execute(QStringLiteral("UPDATE Accounts SET NameUrdu = 'بدلا' WHERE AccountNo = 110003"));
    gConnection.execute(QStringLiteral("UPDATE CompanyInfo SET CompanyName = 'Other', CompanyLogo = :l"),
                        {{"l", QByteArray("GIF89a", 6)}});
    core::QueueSms(QStringLiteral("0300"), QStringLiteral("0302"), QStringLiteral("later"),
                   QDateTime::currentDateTime(), false);
    gConnection.execute(QStringLiteral("DELETE FROM Shifts"));
    gConnection.execute(QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks) VALUES ('Evening', '')"));
    addAccount(110004, QStringLiteral("New"));
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        settings::deleteSetting(QStringLiteral("Backup"), QStringLiteral("PasswordKey"));
        QDir(folder()).removeRecursively();
    }

    void roundTrip()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        fillBook();
        core::LoadAppConfig();
        const QStringList atBackup = snapshot();
        QVERIFY(backUpThroughWindow(d, answers));
        QVERIFY(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("Daily.bak"))));
        QCOMPARE(QFileInfo(folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        changeBook();
        QVERIFY(snapshot() != atBackup);
        core::gCompanyName = QStringLiteral("stale");

        QCOMPARE(restoreThroughWindow(d, answers, QStringLiteral("Daily.bak")),
                 QStringLiteral("Restore Database:") + kRestored);
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_RestoreDB")));
        QCOMPARE(snapshot(), atBackup);
        QCOMPARE(core::gCompanyName, QStringLiteral("Saleem's Traders"));
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        // Identity counters as at the backup: the next voucher takes the
        // number after the backup's newest.
        const qint64 before = gConnection.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
        QCOMPARE(addVoucher(QStringLiteral("JV-3"), sessionStart()), before + 1);

        // What the database held before is kept.
        if (gConnection.isSqlite()) {
            const QFileInfo live(gConnection.profile().file);
            const QStringList kept = live.dir().entryList({live.fileName() + QStringLiteral(".before-restore-*")});
            QCOMPARE(kept.size(), 1);
            QVERIFY(!QFileInfo::exists(live.filePath() + QStringLiteral("-journal")));
        } else {
            const QStringList safety = QDir(folder()).entryList({QStringLiteral("*-before-restore-*.bak")});
            QCOMPARE(safety.size(), 1);
            admin::backup::checkBackupFile(QDir(folder()).filePath(safety.first()));
        }
        QVERIFY(answers.clean());
    }

    void badFileRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("truncated") << "truncated" << 3;
        QTest::newRow("bit flipped") << "flipped" << 3;
        QTest::newRow("foreign") << "foreign" << 2;
        QTest::newRow("empty") << "empty" << 2;
        QTest::newRow("other engine") << "engine" << 4;
        QTest::newRow("newer schema") << "newer" << 5;
        QTest::newRow("another backup-set password") << "password" << 6;
        QTest::newRow("description altered") << "altered" << 6;
    }
    void badFileRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        AdminDesk d;
        ScriptedAnswerer answers;
        fillBook();
        QVERIFY(backUpThroughWindow(d, answers));
        const QString good = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        const QString bad = QDir(folder()).filePath(QStringLiteral("Bad.BAK"));
        QVERIFY(QFile::copy(good, bad));
        QFile f(bad);
        if (kind == QLatin1String("truncated")) {
            QVERIFY(f.resize(f.size() - 100));
        } else if (kind == QLatin1String("flipped")) {
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            const char c = f.peek(1).at(0);
            f.write(QByteArray(1, char(c ^ 0x10)));
            f.close();
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("SQLite format 3\0 not ours at all");
            f.close();
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(f.resize(0));
        } else if (kind == QLatin1String("engine")) {
            rewriteDescription(bad, [](QJsonObject &h) {
                h.insert(QStringLiteral("engine"),
                         gConnection.isSqlite() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
            });
        } else if (kind == QLatin1String("newer")) {
            rewriteDescription(
                bad, [](QJsonObject &h) { h.insert(QStringLiteral("schema"), core::schema::kCurrentVersion + 1); });
        } else if (kind == QLatin1String("password")) {
            admin::backup::setBackupPassword(QStringLiteral("another"));
        } else if (kind == QLatin1String("altered")) {
            rewriteDescription(bad,
                               [](QJsonObject &h) { h.insert(QStringLiteral("database"), QStringLiteral("other")); });
        }
        changeBook();
        const QStringList live = snapshot();
        const QStringList filesBefore =
            QDir(QFileInfo(gConnection.profile().file).absolutePath()).entryList(QDir::Files);

        const QString said = restoreThroughWindow(d, answers, QStringLiteral("Bad.BAK"));
        QVERIFY2(said.startsWith(QStringLiteral("Restore Error:Error# %1\n\n").arg(number)), qPrintable(said));
        QVERIFY(shell::openedWindow(QStringLiteral("frm_RestoreDB"))); // stays open
        QCOMPARE(snapshot(), live);
        if (gConnection.isSqlite())
            QCOMPARE(QDir(QFileInfo(gConnection.profile().file).absolutePath()).entryList(QDir::Files), filesBefore);
        QVERIFY(answers.clean());
    }

    // Another program on the database: nothing is replaced.
    void databaseInUseIsNotReplaced()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        fillBook();
        QVERIFY(backUpThroughWindow(d, answers));
        changeBook();
        const QStringList live = snapshot();
        QString said;
        if (gConnection.isSqlite()) {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(gConnection.profile().file).constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "SELECT COUNT(*) FROM Accounts", nullptr, nullptr, nullptr), SQLITE_OK);
            said = restoreThroughWindow(d, answers, QStringLiteral("Daily.bak"));
            sqlite3_close(other);
            const QFileInfo file(gConnection.profile().file);
            QVERIFY(file.dir().entryList({file.fileName() + QStringLiteral(".before-restore-*")}).isEmpty());
        } else {
            const db::ConnectionProfile p = gConnection.profile();
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                               QStringLiteral("other_program"));
                other.setHostName(p.host);
                other.setPort(p.port);
                other.setDatabaseName(p.database);
                other.setUserName(p.user);
                other.setPassword(p.password);
                QVERIFY(other.open());
                said = restoreThroughWindow(d, answers, QStringLiteral("Daily.bak"));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other_program"));
        }
        QVERIFY2(said.startsWith(QLatin1String("Restore Error:Error# 7\n\n")), qPrintable(said));
        QVERIFY(gConnection.isOpen());
        QCOMPARE(snapshot(), live);
        QVERIFY(answers.clean());
    }

    // The program's own second connection (the SMS gateway's) is closed for
    // the restore and open again afterwards, on the restored database.
    void ownSideConnectionReopened()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        fillBook();
        QVERIFY(backUpThroughWindow(d, answers));
        changeBook();
        db::Connection side(QStringLiteral("gateway"));
        side.open(d.program.fresh.profile());
        QCOMPARE(side.scalar(QStringLiteral("SELECT COUNT(*) FROM Shifts WHERE ShiftTitle = 'Evening'")).toInt(), 1);
        QCOMPARE(restoreThroughWindow(d, answers, QStringLiteral("Daily.bak")),
                 QStringLiteral("Restore Database:") + kRestored);
        QVERIFY(side.isOpen());
        QCOMPARE(side.scalar(QStringLiteral("SELECT COUNT(*) FROM Shifts WHERE ShiftTitle = 'Morning'")).toInt(), 1);
        side.close();
        QVERIFY(answers.clean());
    }

    // A backup of an earlier build's database is restored and upgraded.
    void olderBackupIsUpgraded()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        const QString older = QDir(folder()).filePath(QStringLiteral("Older.bak"));
        const db::ConnectionProfile live = gConnection.profile();
        {
            FreshDatabase old(FreshDatabase::Empty);
            core::schema::prepareDatabase(gConnection, {core::schema::versionSteps().front()});
            gConnection.execute(QStringLiteral("INSERT INTO Shifts (ShiftTitle) VALUES ('Old')"));
            admin::backup::writeBackup(older);
            QCOMPARE(admin::backup::checkBackupFile(older).schema, 1);
        }
        gConnection.open(live);
        QCOMPARE(restoreThroughWindow(d, answers, QStringLiteral("Older.bak")),
                 QStringLiteral("Restore Database:") + kRestored);
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT ShiftTitle FROM Shifts")).toString(), QStringLiteral("Old"));
        QVERIFY(answers.clean());
    }

    // A crash at any step of an SQLite restore leaves a whole database at
    // the live path, the old one or the restored one: the restore is
    // stopped between its steps and the live files are copied as they are
    // at that moment, as the next start would find them.
    void sqliteLivePathWholeAtEveryStep()
    {
        if (!gConnection.isSqlite())
            QSKIP("a PostgreSQL restore is one transaction of the server");
        AdminDesk d;
        fillBook(); // the backup's shift: "Morning"
        const QString file = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        admin::backup::writeBackup(file);
        changeBook(); // the live one's: "Evening"
        const QString live = gConnection.profile().file;
        QStringList seen;
        admin::backup::setRestoreStepHook([&](const QString &step, const QString &detail) {
            QString line = step + QStringLiteral(": ") + asNextStartFinds(live);
            if (step == QLatin1String("old kept"))
                line += QStringLiteral(", kept: ") + asNextStartFinds(detail);
            seen << line;
        });
        admin::backup::restoreDatabase(file);
        admin::backup::setRestoreStepHook({});
        QCOMPARE(seen, (QStringList{"copy checked: Evening", "locked: Evening", "old kept: Evening, kept: Evening",
                                    "replaced: Morning", "reopened: Morning"}));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT ShiftTitle FROM Shifts")).toString(),
                 QStringLiteral("Morning"));
    }

    // What a killed backup, restore or first start left in the program's
    // own folders goes at the next start: only files of those names, only
    // older than the program, never one a running program claims, never a
    // kept copy.
    void leftoversRemovedAtStart()
    {
        QString dbFolder;
        {
            FreshDatabase probe;
            if (probe.profile().engine == db::Engine::SQLite)
                dbFolder = QFileInfo(probe.profile().file).absolutePath();
        }
        QDir().mkpath(folder());
        struct Planted {
            bool inBackupFolder;
            const char *name;
            bool old;
            bool removed;
        };
        const Planted planted[] = {
            {false, ".tavo-new-Ab12Cd.db", true, true},
            {false, ".tavo-new-Ab12Cd.db-wal", true, true},
            {false, ".tavo-new-Ab12Cd.db-shm", true, true},
            {false, ".tavo-new-Xy34Zw.db", false, false}, // another start is making it now
            {false, ".tavo-restore-Q1w2E3.db", true, true},
            {false, ".tavo-restore-Q1w2E3.db-journal", true, true},
            {false, ".tavo-restore-R5t6Y7.db-wal", true, true}, // its database is gone
            {false, "t1.db.before-restore-20240101-101010", true, false},
            {false, ".tavo-new-abc.db", true, false},
            {false, "my.tavo-new-Ab12Cd.db", true, false},
            {false, ".tavo-new-Ab12Cd.db.txt", true, false},
            {false, ".tavo-restore-Z9x8C7.dump", true, false}, // not in its folder
            {true, ".tavo-restore-Zz99Yy.dump", true, true},
            {true, ".tavo-backup-Aa11Bb.tmp", true, true},
            {true, ".tavo-copy-Cc22Dd", true, true},
            {true, ".tavo-copy-Cc22Dd-journal", true, true},
            {true, ".tavo-backup-Ee33Ff.tmp", false, false},
            {true, ".tavo-copy-Ii55Jj", true, false}, // claimed below
            {true, "Daily.bak", true, false},
            {true, "t1-before-restore-20240101-101010.bak", true, false},
            {true, ".tavo-restore-Gg44Hh.db", true, false}, // not in its folder
        };
        const QDateTime old = db::programStarted().addSecs(-3600);
        QStringList expected;
        for (const Planted &p : planted) {
            if (!p.inBackupFolder && dbFolder.isEmpty())
                continue;
            const QString path = QDir(p.inBackupFolder ? folder() : dbFolder).filePath(QLatin1String(p.name));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left over");
            f.flush();
            if (p.old && !f.setFileTime(old, QFileDevice::FileModificationTime)) {
                f.remove();
                // libfaketime's futimens passes a file time it shifted with a nanosecond field
                // out of range, which the kernel refuses: a fault of the faked clock, not ours.
                if (qEnvironmentVariableIsSet("FAKETIME"))
                    QSKIP("a file's time cannot be set under a faked clock (faketime)");
                QFAIL("the file's modification time could not be set");
            }
            f.close();
            expected << QStringLiteral("%1 %2").arg(QLatin1String(p.name), p.removed ? "gone" : "kept");
        }
        // A backup under way in another program holds its copy.
        db::FileClaim claim(QDir(folder()).filePath(QStringLiteral(".tavo-copy-Ii55Jj")));

        admin::registerAdminWindows(); // the administration's start-up work
        AdminDesk d;
        QStringList found;
        for (const Planted &p : planted) {
            if (!p.inBackupFolder && dbFolder.isEmpty())
                continue;
            const QString path = QDir(p.inBackupFolder ? folder() : dbFolder).filePath(QLatin1String(p.name));
            found << QStringLiteral("%1 %2").arg(QLatin1String(p.name), QFileInfo::exists(path) ? "kept" : "gone");
            QFile::remove(path);
        }
        QCOMPARE(found, expected);
        QVERIFY(gConnection.isOpen());
    }

    // What a killed PostgreSQL restore left beside the live database goes
    // at the next start: the two databases of exactly those names for the
    // live database (however its name must be quoted, and hashed where it is
    // long), and only while no session uses them; no other database.
    void leftoverDatabasesDroppedAtStart_data()
    {
        QTest::addColumn<QString>("live"); // empty: the test's own database
        // "restoring" and "replaced": the restore's names for the live one;
        // "+..." the live name followed by this; "another's": the restoring
        // database of another live database.
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("dropped");
        // Of this run alone: the server is shared.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString quoted = QStringLiteral("Shop \"A\" Books ") + pid;
        const QString longName = (QStringLiteral("tavo_long_") + pid + u'_').leftJustified(60, u'l'); // 60 bytes
        QTest::newRow("restoring") << QString() << "restoring" << false << true;
        QTest::newRow("replaced") << QString() << "replaced" << false << true;
        QTest::newRow("restoring, in use") << QString() << "restoring" << true << false;
        QTest::newRow("replaced, in use") << QString() << "replaced" << true << false;
        QTest::newRow("a name like it") << QString() << "+_tavo_restoring2" << false << false;
        QTest::newRow("the name in capitals") << QString() << "+_TAVO_REPLACED" << false << false;
        QTest::newRow("another database's") << QString() << "another's" << false << false;
        QTest::newRow("quoted name, replaced") << quoted << "replaced" << false << true;
        QTest::newRow("quoted name, restoring") << quoted << "restoring" << false << true;
        QTest::newRow("quoted name, a name like it") << quoted << "+_tavo_replaced " << false << false;
        QTest::newRow("long name, restoring") << longName << "restoring" << false << true;
        QTest::newRow("long name, replaced") << longName << "replaced" << false << true;
        // The server cuts a name at 63 bytes: the long name's plain form.
        QTest::newRow("long name, its plain form cut") << longName << "+_tavo_restoring" << false << false;
    }
    void leftoverDatabasesDroppedAtStart()
    {
        QFETCH(QString, live);
        QFETCH(QString, planted);
        QFETCH(bool, inUse);
        QFETCH(bool, dropped);
        if (testEngine() != db::Engine::PostgreSQL)
            QSKIP("a PostgreSQL restore's databases");
        FreshDatabase fresh;
        db::Connection server(QStringLiteral("planter"));
        server.open(fresh.profile());
        // Whatever the test made goes with it, passed or not.
        struct Made {
            db::Connection &server;
            QStringList names;
            ~Made()
            {
                for (const QString &n : names)
                    testsupport::dropPgDatabase(server, pgQuoted(n));
            }
        } made{server, {}};
        db::ConnectionProfile liveProfile = fresh.profile();
        if (!live.isEmpty()) {
            liveProfile.database = live;
            server.execute(QStringLiteral("CREATE DATABASE %1").arg(pgQuoted(live)));
            made.names << live;
        }
        QString name = planted == QLatin1String("restoring")
                           ? admin::backup::restoringDatabaseName(liveProfile.database)
                       : planted == QLatin1String("replaced")
                           ? admin::backup::replacedDatabaseName(liveProfile.database)
                       : planted == QLatin1String("another's")
                           ? admin::backup::restoringDatabaseName(liveProfile.database + QStringLiteral("2"))
                           : liveProfile.database + planted.mid(1);
        name.truncate(63);
        server.execute(QStringLiteral("CREATE DATABASE %1").arg(pgQuoted(name)));
        made.names.prepend(name);
        QVERIFY(databaseExists(server, name));
        std::unique_ptr<db::Connection> user;
        if (inUse) {
            db::ConnectionProfile p = fresh.profile();
            p.database = name;
            user = std::make_unique<db::Connection>(QStringLiteral("user"));
            user->open(p);
        }

        // The program starts on the live database.
        gConnection.open(liveProfile);
        admin::registerAdminWindows();
        widgets::setEndProgramHandler([](int) {});
        QVERIFY(shell::StartUp());
        shell::EndProgramObjects();
        widgets::setEndProgramHandler({});

        QCOMPARE(databaseExists(server, name), !dropped);
        QVERIFY(databaseExists(server, liveProfile.database));
    }

    // A restore under way on another workstation keeps its databases from
    // a start's clearing at the moments no session uses them: the restored
    // copy just made, before the tools connect, and the old database after
    // the swap, before the restored one has passed its checks.
    void restoreUnderWayKeepsItsDatabases()
    {
        if (testEngine() != db::Engine::PostgreSQL)
            QSKIP("a PostgreSQL restore's databases");
        AdminDesk d;
        fillBook(); // the backup's shift: "Morning"
        const QString file = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        admin::backup::writeBackup(file);
        changeBook();
        const db::ConnectionProfile live = gConnection.profile();
        db::Connection watcher(QStringLiteral("watcher"));
        watcher.open(newEmptyDatabase());
        QStringList seen;
        admin::backup::setRestoreStepHook([&](const QString &step, const QString &) {
            if (step != QLatin1String("database created") && step != QLatin1String("swapped"))
                return;
            const QString beside = step == QLatin1String("swapped")
                                       ? admin::backup::replacedDatabaseName(live.database)
                                       : admin::backup::restoringDatabaseName(live.database);
            const QStringList dropped = admin::backup::removeLeftoverDatabases(live);
            seen << QStringLiteral("%1: dropped %2, %3")
                        .arg(step, dropped.join(u','), databaseExists(watcher, beside) ? "kept" : "gone");
        });
        try {
            admin::backup::restoreDatabase(file);
        } catch (const std::exception &e) {
            admin::backup::setRestoreStepHook({});
            QFAIL(e.what());
        }
        admin::backup::setRestoreStepHook({});
        QCOMPARE(seen, (QStringList{"database created: dropped , kept", "swapped: dropped , kept"}));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT ShiftTitle FROM Shifts")).toString(),
                 QStringLiteral("Morning"));
        QVERIFY(!databaseExists(watcher, admin::backup::replacedDatabaseName(live.database)));
        watcher.close();
    }

    // A PostgreSQL restore whose program is killed while the tools work:
    // the tools end with it, and the live database is as it was, then and
    // afterwards; the next restore clears what was left and succeeds.
    void postgresRestoreKilledWhileToolsRun()
    {
        if (gConnection.isSqlite())
            QSKIP("PostgreSQL's tools");
        FreshDatabase fresh;
        fillBook();
        const QString file = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        admin::backup::writeBackup(file);
        changeBook();
        const QStringList before = snapshot();
        const db::ConnectionProfile live = gConnection.profile();
        gConnection.close(); // the killed program is the database's only user

        QProcess restorer;
        restorer.start(QStringLiteral(TAVO_RESTORER), {file, live.database});
        const QString made = nextLine(restorer, QStringLiteral("database created: "));
        QVERIFY2(!made.isEmpty(), restorer.readAllStandardError().constData());
        db::ConnectionProfile madeProfile = live;
        madeProfile.database = made;
        // The restore of the new database stops at its ledger lines until
        // this transaction ends: the tool is surely at work when killed.
        db::Connection blocker(QStringLiteral("blocker")), watcher(QStringLiteral("watcher"));
        blocker.open(madeProfile);
        watcher.open(madeProfile);
        auto hold = std::make_unique<db::Transaction>(blocker);
        blocker.execute(QStringLiteral("CREATE TABLE voucherdetails (x INTEGER)"));
        restorer.write("go\n");
        const qint64 tool = nextLine(restorer, QStringLiteral("tools started: ")).toLongLong();
        QVERIFY(tool > 0);
        QTRY_VERIFY_WITH_TIMEOUT(watcher.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname "
                                                               "= current_database() AND wait_event_type = 'Lock'"))
                                         .toInt()
                                     > 0,
                                 30000);

        ::kill(pid_t(restorer.processId()), SIGKILL);
        QVERIFY(restorer.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(tool), 10000);
        hold.reset();
        blocker.close();
        QTRY_COMPARE_WITH_TIMEOUT(watcher
                                      .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                             "current_database() AND pid <> pg_backend_pid()"))
                                      .toInt(),
                                  0, 10000);
        watcher.close();
        gConnection.open(live);
        QCOMPARE(snapshot(), before);
        // The next start drops what the killed restore made, once the
        // server has ended the killed program's sessions.
        QVERIFY(databaseExists(gConnection, made));
        QTRY_VERIFY_WITH_TIMEOUT(
            (admin::backup::removeLeftovers(db::programStarted()), !databaseExists(gConnection, made)), 10000);
        QCOMPARE(snapshot(), before);

        admin::backup::restoreDatabase(file);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT ShiftTitle FROM Shifts")).toString(),
                 QStringLiteral("Morning"));
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE :n"),
                             {{"n", live.database + QStringLiteral("\\_tavo\\_%")}})
                     .toInt(),
                 0);
    }

    void backupWindowChecks()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        // No configuration row, as on a new database: the backup takes the
        // database's own name, and the first one works.
        auto *w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Back Up DataBase"));
        // Nothing to choose, so nothing asked for.
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Press Ok to back up the database."));
        const db::ConnectionProfile &own = gConnection.profile();
        const QString ownName = gConnection.isSqlite() ? QFileInfo(own.file).completeBaseName() : own.database;
        QCOMPARE(w->Cbo_BackUpDevice->currentText(), ownName);
        QVERIFY(!w->Cbo_BackUpDevice->isEnabled());
        // Behind the outcome's box the window no longer says it is working.
        QStringList statusBehind;
        answers.whenShown([&](const widgets::MessageBoxCall &) { statusBehind << w->StatusBar1->panelText(1); });
        answers.expect(widgets::applicationTitle(), kSuccess);
        w->cmd_Ok->click();
        answers.whenShown({});
        QCOMPARE(statusBehind, QStringList{QString()});
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_BackUpDB")));
        QCOMPARE(backupFolderFiles(), QStringList{ownName + QStringLiteral(".bak")});
        admin::backup::checkBackupFile(QDir(folder()).filePath(ownName + QStringLiteral(".bak")));
        QFile::remove(QDir(folder()).filePath(ownName + QStringLiteral(".bak")));
        // A name emptied in the configuration is no name either.
        setAlias(QStringLiteral("  "));
        w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
        QCOMPARE(w->Cbo_BackUpDevice->currentText(), ownName);
        w->cmd_Cancel->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_BackUpDB")));

        // An alias that would leave the backup folder is refused.
        setAlias(QStringLiteral("../escape"));
        w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
        QCOMPARE(w->Cbo_BackUpDevice->currentText(), QStringLiteral("../escape"));
        answers.expectAny();
        w->cmd_Ok->click();
        QCOMPARE(answers.shown().last().title, QStringLiteral("Error occured"));
        QVERIFY(answers.shown().last().text.startsWith(QLatin1String("The backup file name may hold only")));
        QVERIFY(!QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("../escape.bak"))));
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_BackUpDB"))); // it closes after every try

        // A good backup, then a failing one: the first stays whole, and no
        // temporary file is left.
        setAlias(QStringLiteral("Daily"));
        QVERIFY(backUpThroughWindow(d, answers));
        const QString file = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        QFile first(file);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray firstBytes = first.readAll();
        first.close();
        settings::saveSetting(QStringLiteral("Backup"), QStringLiteral("PasswordKey"), QStringLiteral("damaged"));
        w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
        statusBehind.clear();
        answers.whenShown([&](const widgets::MessageBoxCall &) { statusBehind << w->StatusBar1->panelText(1); });
        answers.expectAny();
        w->cmd_Ok->click();
        answers.whenShown({});
        QCOMPARE(answers.shown().last().title, QStringLiteral("Error occured"));
        QCOMPARE(statusBehind, QStringList{QString()});
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), firstBytes);
        QCOMPARE(backupFolderFiles(), QStringList{QStringLiteral("Daily.bak")});
        settings::deleteSetting(QStringLiteral("Backup"), QStringLiteral("PasswordKey"));
        admin::backup::checkBackupFile(file);
        QVERIFY(answers.clean());
    }

    void backupSetPassword()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        setAlias(QStringLiteral("Daily"));
        QVERIFY(backUpThroughWindow(d, answers)); // under the built-in password
        const QString file = QDir(folder()).filePath(QStringLiteral("Daily.bak"));
        // The password is nowhere in the file, nor in the settings.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("molvet"));

        auto *w = d.open<frm_BackUpDB>(QStringLiteral("mnuUtilBackupDatabase"));
        QVERIFY(w);
        const QString title = QStringLiteral("Backup-Set Password");
        answers.expect(title, QStringLiteral("The current backup-set password is not correct."));
        answers.expect(title, QStringLiteral("The new password and its confirmation differ."));
        answers.expectAny(); // changed
        ModalScript script;
        script.then(QStringLiteral("frm_BackupPassword"), [](QDialog *dlg) {
            fill(dlg, QStringLiteral("txt_OldPassword"), QStringLiteral("wrong"));
            fill(dlg, QStringLiteral("txt_NewPassword"), QStringLiteral("s3cret"));
            fill(dlg, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("s3cret"));
            click(dlg, QStringLiteral("cmd_Ok"));
            fill(dlg, QStringLiteral("txt_OldPassword"), QStringLiteral("molvet"));
            fill(dlg, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("s3cre"));
            click(dlg, QStringLiteral("cmd_Ok"));
            fill(dlg, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("s3cret"));
            click(dlg, QStringLiteral("cmd_Ok"));
        });
        w->cmd_Password->click();
        QVERIFY(script.done());
        QVERIFY(script.problems().isEmpty());
        QVERIFY(!settings::getSetting(QStringLiteral("Backup"), QStringLiteral("PasswordKey"))
                     .contains(QLatin1String("s3cret")));
        QVERIFY(admin::backup::backupPasswordMatches(QStringLiteral("s3cret")));
        w->cmd_Cancel->click();

        // The old backup needs the old password; set back, it restores.
        QVERIFY(restoreThroughWindow(d, answers, QStringLiteral("Daily.bak"))
                    .startsWith(QLatin1String("Restore Error:Error# 6")));
        admin::backup::setBackupPassword(QStringLiteral("molvet"));
        QCOMPARE(restoreThroughWindow(d, answers, QStringLiteral("Daily.bak")),
                 QStringLiteral("Restore Database:") + kRestored);
        QVERIFY(answers.clean());
    }

    // The backup-set password decides which backups can be restored: a
    // login without rights on Restore Database (the shipped Operator) finds
    // Password... disabled and is refused when it is pressed by other means,
    // and still takes its daily backup; a login let into Restore Database
    // changes it.
    void backupSetPasswordNeedsRestoreRights_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("restore"); // the login's own letter there; empty: its type's
        QTest::addColumn<bool>("allowed");
        QTest::newRow("shipped Operator") << "Operator"
                                          << "" << false;
        QTest::newRow("Operator let into Restore Database") << "Operator"
                                                            << "A" << true;
        QTest::newRow("Administrator kept out of Restore Database") << "Administrator"
                                                                    << "N" << false;
        QTest::newRow("shipped Administrator") << "Administrator"
                                               << "" << true;
    }
    void backupSetPasswordNeedsRestoreRights()
    {
        QFETCH(QString, type);
        QFETCH(QString, restore);
        QFETCH(bool, allowed);
        Program program(false);
        admin::registerAdminWindows();
        QMap<QString, QChar> letters;
        if (!restore.isEmpty())
            letters.insert(QStringLiteral("mnuUtilRestoreDatabase"), restore.at(0));
        addLogin(2, QStringLiteral("CLERK"), type, typeRightsWith(type == QLatin1String("Operator") ? 2 : 1, letters));
        program.login(QStringLiteral("CLERK"), QStringLiteral("pw"));
        setAlias(QStringLiteral("Daily"));
        ScriptedAnswerer answers;
        shell::DispatchMenuKey(QStringLiteral("mnuUtilBackupDatabase"));
        QPointer<frm_BackUpDB> w = qobject_cast<frm_BackUpDB *>(shell::openedWindow(QStringLiteral("frm_BackUpDB")));
        QVERIFY(w);
        QTest::qWait(0);
        QCOMPARE(w->cmd_Password->isEnabled(), allowed);

        ModalScript script;
        if (allowed) {
            answers.expectAny(); // changed
            script.then(QStringLiteral("frm_BackupPassword"), [](QDialog *dlg) {
                fill(dlg, QStringLiteral("txt_OldPassword"), QStringLiteral("molvet"));
                fill(dlg, QStringLiteral("txt_NewPassword"), QStringLiteral("s3cret"));
                fill(dlg, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("s3cret"));
                click(dlg, QStringLiteral("cmd_Ok"));
            });
        } else {
            answers.expect(QStringLiteral("Backup-Set Password"),
                           QStringLiteral("Only a login with rights on Restore Database changes the backup-set "
                                          "password. The administrator gives rights in Users Management."));
        }
        emit w->cmd_Password->clicked(); // pressed, whether it looks pressable or not
        QVERIFY2(script.done() && script.problems().isEmpty(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(allowed || script.seen().isEmpty());
        QCOMPARE(admin::backup::backupPasswordMatches(QStringLiteral("s3cret")), allowed);
        QCOMPARE(admin::backup::backupPasswordMatches(QStringLiteral("molvet")), !allowed);

        // Any login takes its daily backup.
        answers.expect(widgets::applicationTitle(), kSuccess);
        w->cmd_Ok->click();
        QTRY_VERIFY(!w);
        QVERIFY(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("Daily.bak"))));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
    }

    void restoreWindowLists()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        QDir().mkpath(folder());
        for (const char *name : {"a.BAK", "b.bak1", "c.txt", "D.Bak"}) {
            QFile f(QDir(folder()).filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QDir(folder()).mkdir(QStringLiteral("older"));
        frm_RestoreDB *w = openRestore(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("* Restore Database Utility *"));
        QCOMPARE(w->txt_extension->text(), QStringLiteral("*.Bak*"));
        QCOMPARE(w->folder(), QDir::cleanPath(folder()));
        QStringList listed;
        for (int i = 0; i < w->File->count(); ++i)
            listed << w->File->item(i)->text();
        QCOMPARE(listed, (QStringList{"a.BAK", "b.bak1", "D.Bak"}));
        QVERIFY(!w->Dir->findItems(QStringLiteral("older"), Qt::MatchEndsWith).isEmpty());
        QVERIFY(w->Drive->currentIndex() >= 0);

        answers.expect(QStringLiteral("Backup Validation"), QStringLiteral("Please Select Backup File to Restore."));
        w->cmd_Restore->click();

        w->txt_extension->setText(QStringLiteral("*.TXT"));
        QCOMPARE(w->File->count(), 1);
        QCOMPARE(w->File->item(0)->text(), QStringLiteral("c.txt"));

        // Into the sub-folder and back up to the parent.
        emit w->Dir->itemActivated(w->Dir->findItems(QStringLiteral("older"), Qt::MatchEndsWith).first());
        QCOMPARE(w->folder(), QDir::cleanPath(QDir(folder()).filePath(QStringLiteral("older"))));
        QCOMPARE(w->File->count(), 0);
        emit w->Dir->itemActivated(w->Dir->item(w->Dir->currentRow() - 1));
        QCOMPARE(w->folder(), QDir::cleanPath(folder()));
        QVERIFY(!w->setFolder(QDir(folder()).filePath(QStringLiteral("missing"))));
        QCOMPARE(w->folder(), QDir::cleanPath(folder()));
        QVERIFY(answers.clean());
    }
};

TAVO_TEST_MAIN(TestBackup)
#include "tst_backup.moc"
