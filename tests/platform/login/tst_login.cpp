// The login component: password hashes, the connection profile, the log-in
// check, the connection dialog on failures, and the password windows.
#include "answerer.h"
#include "core/schema.h"
#include "core/scrambler.h"
#include "modal.h"
#include "platform/login/dialogs.h"
#include "platform/login/loginmanager.h"
#include "platform/login/password.h"
#include "platform/login/profile.h"
#include "platform/settings/settings.h"
#include "platform/widgets/program.h"
#include "serverrelay.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using db::gConnection;
using login::LoginCheck;
using login::LoginManager;

namespace {
// The manager is one object for the whole process, shared by all the tests together with
// gConnection and the settings store. What one test leaves in them the next would see, which is
// why init() and cleanup() reset them.
LoginManager &manager() { return LoginManager::instance(); }

// Resets the manager first and then installs the two callbacks the log-in code works through: one
// turns scrambled bytes back into text, the other brings a database to the program's schema.
// cleanup() leaves the manager without this set-up, so a test that resets it midway has to call
// this again.
void prepareManager()
{
    manager().reset();
    manager().setUnscrambler([](const QByteArray &b) { return core::UnscrambleText(b); });
    manager().setDatabasePreparer([](db::Connection &c) { core::schema::prepareDatabase(c); });
}

// Reads the stored value straight from the table, past the manager, so that a test can see whether
// the hash itself changed. A NULL password comes back as an empty string.
QString storedPassword(int loginId)
{
    return gConnection.scalar(QStringLiteral("SELECT Password FROM LoginInfo WHERE LoginId = :id"), {{"id", loginId}})
        .toString();
}

// The code serves as employee code and as login id alike, so addLogin(7, ...) makes login 7 of
// employee 7, and checkLogin() is then expected to report employee 7. The password starts as NULL:
// until setPassword() is called for this id, the login answers NeedsPassword.
void addLogin(int code, const QString &name, const QString &type)
{
    gConnection.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (:c, :n)"),
                        {{"c", code}, {"n", name}});
    // Name and type are stored scrambled, as the log-in code expects to find them. Plain text here
    // would not be recognised when the manager unscrambles the row.
    gConnection.execute(QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType) "
                                       "VALUES (:c, :n, :c, NULL, :t)"),
                        {{"c", code}, {"n", core::ScrambleText(name, 50)}, {"t", core::ScrambleText(type, 50)}});
}

// A file that cannot be opened gives a marker text instead of empty bytes, so an unreadable file
// is not mistaken for an empty one when contents are compared before and after.
QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Gives the nine permission bits alone: a regular file with st_mode 0100600 yields 0600. When stat
// fails the answer is -1, which equals no mode, so a comparison with a missing file fails.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A database file that is not the program's, or no database at all.
void makeFile(const QString &file, const QString &kind)
{
    // The kind picks one of four files: a valid SQLite database with someone else's table, the
    // program's own database marked as newer, 4096 letters x, or, for any other word, a file of no
    // bytes. A failed QVERIFY here returns from this helper alone; the calling test goes on.
    if (kind == QLatin1String("foreign")) {
        QVERIFY(db::createSqliteDatabase(file, [](db::Connection &c) {
            c.execute(QStringLiteral("CREATE TABLE Customers (id INTEGER, name TEXT)"));
            c.execute(QStringLiteral("INSERT INTO Customers VALUES (1, 'Ali')"));
        }));
    } else if (kind == QLatin1String("newer")) {
        QVERIFY(db::createSqliteDatabase(file, [](db::Connection &c) {
            core::schema::prepareDatabase(c);
            // The schema has to be prepared first, since UPDATE changes a row that must exist
            // already. The version 99 then stands above what this build knows.
            c.execute(
                QStringLiteral("UPDATE SystemSettings SET SettingValue = '99' WHERE SettingName = 'SchemaVersion'"));
            // SQLite records WAL mode in the file's header. A start that switched this file to WAL
            // before looking at its version would change its bytes, and refusedFilesUnchanged()
            // would notice.
            c.query(QStringLiteral("PRAGMA journal_mode = DELETE")); // as another build may leave it
        }));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write(QByteArray(4096, 'x'));
    }
}

// Connect refused: the connection window shows the reason and is cancelled.
QString refusedConnect()
{
    // Filled by the script step while the window is open, and returned after Connect() has come
    // back.
    QString shown;
    testsupport::ModalScript script;
    // The step is registered before Connect() is called, because the window runs its own event
    // loop inside that call and nothing after the call runs until it closes. The label is read
    // before Cancel, while the window still shows it.
    script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
        shown = d->findChild<QLabel *>(QStringLiteral("lbl_Error"))->text();
        testsupport::click(d, QStringLiteral("cmd_Cancel"));
    });
    // A connection that succeeds against expectation gives a text of its own. The callers look for
    // a reason in the result, so they fail and print this text instead.
    if (manager().Connect())
        return QStringLiteral("(connected)");
    // When the window did not appear as scripted, the script's problems are returned in place of
    // the reason, so the calling test's failure tells what happened.
    if (!script.done())
        return script.problems().join(u'\n');
    return shown;
}

// The file dialog of New Database File, answered with a path.
testsupport::ModalScript::Action chooseFile(const QString &path)
{
    // The path is captured by value: the action runs later, inside the file dialog's event loop,
    // when chooseFile() has long returned and its parameter may be gone.
    return [path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        QVERIFY(fd);
        // Typed as a user would: the whole path in the name box.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The name belongs to the edit box inside Qt's own file dialog. A native dialog of the
        // desktop has no such child, and the step would stop here.
        QVERIFY(name);
        name->setText(path);
        // QFileDialog declares accept() protected, while QDialog has it public and virtual.
        // Calling through the QDialog pointer therefore compiles and still runs the file dialog's
        // checks on the typed name.
        d->accept(); // QFileDialog's own accept, through the dialog
    };
}

// A file this process may not write: immutable for root, who may write any
// file whatever its mode; read-only by its mode otherwise.
struct ReadOnlyFile {
    // Empty means that there is nothing to undo; make() sets it and undo() clears it.
    QString file;
    // True once make() has really set the flag, so that undo() takes away only what was added
    // here.
    bool immutable = false;
    // Returns whether the file ended up unwritable. The caller has to look at the answer and skip
    // its test on false, for instance on a file system that has no immutable flag.
    bool make(const QString &f)
    {
        file = f;
        if (::geteuid() == 0) {
            // Opening for reading is enough here: the flags belong to the inode and are changed by
            // ioctl, not by writing to the file.
            const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // The flag is added to those read just before. Setting it alone would drop any
                // other flag the file carries.
                flags |= FS_IMMUTABLE_FL;
                immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            if (fd >= 0)
                ::close(fd);
        } else {
            QFile::setPermissions(f, QFileDevice::ReadOwner);
        }
        // The outcome is tested by trying, not concluded from the calls above. ReadWrite without
        // Truncate leaves the contents alone if the open does succeed.
        QFile probe(f);
        return !probe.open(QIODevice::ReadWrite);
    }
    // May be called early by the test and again by the destructor: clearing the name at the end
    // makes the second call do nothing.
    void undo()
    {
        if (file.isEmpty())
            return;
        // The flag has to go first. While a file is immutable its mode cannot be changed and it
        // cannot be deleted, so setPermissions() below and the removal of the temporary folder
        // would both fail.
        if (immutable) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
            immutable = false;
        }
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.clear();
    }
    // Undoing in the destructor covers the tests that leave early through a failed QVERIFY.
    ~ReadOnlyFile() { undo(); }
};

// A folder in which this process may make no file: immutable for root, who
// may write in any folder whatever its mode; by its mode otherwise.
struct ReadOnlyFolder {
    QString folder;
    // Tells undo() whether there is a flag to clear, or just a mode to put back.
    bool immutable = false;
    // Sets or clears the flag on a folder and keeps its other flags. True means that the new flags
    // were accepted; a folder that cannot be opened, or a file system without such flags, gives
    // false.
    static bool setImmutable(const QString &path, bool on)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    bool make(const QString &f)
    {
        folder = f;
        // For an ordinary login the mode becomes 0500. The right to enter stays, so a database
        // inside can still be reached, but no journal can be made beside it.
        if (::geteuid() == 0)
            immutable = setImmutable(f, true);
        else
            QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // A file is really created to find out, since the result depends on the login and the file
        // system. If it could be made it is removed at once, and the test is skipped with the
        // folder clean.
        QFile probe(QDir(f).filePath(QStringLiteral("probe")));
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return !writable;
    }
    void undo()
    {
        if (folder.isEmpty())
            return;
        // An immutable folder takes no change of mode, so the flag is cleared before the write
        // right is given back. Without both steps the temporary folder could not be emptied and
        // deleted.
        if (immutable)
            setImmutable(folder, false);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        folder.clear();
    }
    ~ReadOnlyFolder() { undo(); }
};

// The whole settings file as text, so that a test can search it for something that must not be
// stored under any key. A file that does not exist gives an empty string.
QString registryFileText()
{
    QFile f(settings::storePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Whether other logins may pass through the folder and every one above it.
bool othersMayEnter(const QString &folder)
{
    // Goes up from the folder to the root. For /tmp/a it looks at /tmp/a, then /tmp, then /, and
    // one of them without the execute bit for others is enough for false, because a path can be
    // followed only if each folder on it lets the login through.
    for (QDir d(folder);;) {
        struct stat st;
        if (::stat(QFile::encodeName(d.absolutePath()).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        // Reached after the current folder has passed, so arriving at the root means that the
        // whole way is open.
        if (d.isRoot() || !d.cdUp())
            return true;
    }
}

} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after every data row.
// A slot ending in _data fills the rows that its namesake reads with QFETCH by column name. A
// failed QVERIFY or QCOMPARE returns from the test at once, so whatever has to be put back is left
// to destructors, scope guards or cleanup().
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        prepareManager();
        gConnection.close();
        // With the section deleted and the file removed, a test begins as on a workstation where
        // no connection was ever chosen. The tests of the first start and of the default profile
        // depend on that.
        settings::deleteSetting(QStringLiteral("Connection"), QString());
        QFile::remove(settings::storePath());
    }
    void cleanup()
    {
        // The handler goes first. The one in givingUp() refers to a local variable of that test,
        // which no longer exists by now, so calling it later would write to dead memory.
        widgets::setEndProgramHandler({});
        gConnection.close();
        manager().reset();
    }

    // Each row is a stored value that the password "secret" must not open.
    void passwordHashes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        // The stored text equals the typed password. It must still be refused: a column that holds
        // the password itself is not a hash.
        QTest::newRow("plain text") << QStringLiteral("secret");
        // These rows have the right number of parts between the dollar signs, with one part wrong:
        // a count that is no number, a count beyond reason, and a scheme the program does not use.
        // Taken at its word, the huge count would keep the check computing for a very long time.
        QTest::newRow("bad iterations") << QStringLiteral("pbkdf2-sha256$x$c2FsdA==$a2V5");
        QTest::newRow("absurd iterations") << QStringLiteral("pbkdf2-sha256$999999999$c2FsdA==$a2V5");
        QTest::newRow("other scheme") << QStringLiteral("md5$1$c2FsdA==$a2V5");
    }
    void passwordHashes()
    {
        QFETCH(QString, stored);
        // The same password is hashed twice. The results must differ and yet both verify, so what
        // makes them differ has to be readable from the stored text itself.
        const QString a = login::hashPassword(QStringLiteral("secret"));
        const QString b = login::hashPassword(QStringLiteral("secret"));
        QVERIFY(a.startsWith(QLatin1String("pbkdf2-sha256$")));
        QVERIFY(!a.contains(QLatin1String("secret")));
        QVERIFY(a != b);          // a salt of its own
        QVERIFY(a.size() <= 200); // fits LoginInfo.Password
        QVERIFY(login::verifyPassword(QStringLiteral("secret"), a));
        QVERIFY(login::verifyPassword(QStringLiteral("secret"), b));
        // One capital letter is enough to be refused: passwords, unlike login names, are compared
        // with regard to case.
        QVERIFY(!login::verifyPassword(QStringLiteral("Secret"), a));
        QVERIFY(!login::verifyPassword(QString(), a));
        QVERIFY(!login::verifyPassword(QStringLiteral("secret"), stored));
    }

    // A stored hash weaker than today's is made anew at the next good log-in,
    // and only then; the hashes of an earlier build (20,000) count as weak.
    void weakHashRenewedAtLogin()
    {
        // The new database is open as gConnection from here on. It holds one login, ADMINISTRATOR
        // with id 1, who has no password yet.
        testsupport::FreshDatabase fresh;
        const int today = login::passwordIterations();
        QVERIFY(today < login::kDefaultPasswordIterations); // lowered for the tests
        // The count is halved just for making this hash. If today's count were 1000, the stored
        // text would begin with pbkdf2-sha256$500$, and after the renewal with
        // pbkdf2-sha256$1000$.
        login::setPasswordIterations(today / 2);
        manager().setPassword(1, QStringLiteral("pw"));
        const QString weak = storedPassword(1);
        QVERIFY(weak.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(today / 2)));
        login::setPasswordIterations(today);
        // A wrong password must leave the row alone. A hash cannot be turned into a stronger one
        // without the password, and at this moment the program does not have it.
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("wrong")).result,
                 LoginCheck::Refused);
        QCOMPARE(storedPassword(1), weak);
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw")).result, LoginCheck::Ok);
        QVERIFY(storedPassword(1).startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(today)));
        QVERIFY(login::verifyPassword(QStringLiteral("pw"), storedPassword(1)));
        // Each hashing takes a new salt, so even a renewal with the same count would change the
        // text. Equal text after the second log-in shows that nothing was written.
        const QString renewed = storedPassword(1);
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw")).result, LoginCheck::Ok);
        QCOMPARE(storedPassword(1), renewed); // strong enough: left alone

        // The real default is set for this one question, since the lowered count of the tests lies
        // too low to tell whether 20000 is still enough.
        login::setPasswordIterations(login::kDefaultPasswordIterations);
        QVERIFY(login::hashNeedsRenewal(QStringLiteral("pbkdf2-sha256$20000$c2FsdHNhbHRzYWx0$a2V5a2V5a2V5")));
        // The count belongs to the process, not to the test. Left at the default, it would make
        // all later hashing slower.
        login::setPasswordIterations(today);
    }

    // Every answer about a name costs one hash, so the time it takes says
    // nothing about whether the name exists (the time itself is measured
    // by the shell benchmark).
    void everyNamePaysOneHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::newRow("known, wrong password") << "ADMINISTRATOR"
                                               << "nope" << int(LoginCheck::Refused);
        QTest::newRow("known, right password") << "ADMINISTRATOR"
                                               << "s3cret" << int(LoginCheck::Ok);
        QTest::newRow("unknown") << "NOBODY"
                                 << "nope" << int(LoginCheck::Refused);
        // A login without a password has no stored hash to check against, and still has to cost
        // one derivation like the others.
        QTest::newRow("known, no password yet") << "CLERK"
                                                << "" << int(LoginCheck::NeedsPassword);
    }
    void everyNamePaysOneHash()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, result);
        testsupport::FreshDatabase fresh;
        // Setting the password derives a hash too, so this has to come before the counter is read.
        manager().setPassword(1, QStringLiteral("s3cret"));
        addLogin(7, QStringLiteral("CLERK"), QStringLiteral("Operator"));
        // The counter runs on through the whole process, so only the difference counts: exactly
        // one derivation must fall between here and the end of checkLogin().
        const quint64 before = login::passwordDerivations();
        QCOMPARE(int(manager().checkLogin(name, password).result), result);
        QCOMPARE(login::passwordDerivations() - before, quint64(1));
    }

    // The first password is written only while the login has none: someone
    // who opened the dialog early cannot overwrite the password the
    // administrator set meanwhile on another workstation.
    void firstPasswordRace()
    {
        testsupport::FreshDatabase fresh;
        // A second connection to the same database, under its own name, plays the other
        // workstation. What it writes reaches the manager through the database alone.
        db::Connection other(QStringLiteral("workstation2"));
        other.open(fresh.profile());
        // Writes the hash by SQL, past the manager, as a program elsewhere would. The comparison
        // with 1 makes sure that the row was really found. It is used twice, once against the
        // manager directly and once while the dialog is open.
        auto adminSetsPassword = [&] {
            QCOMPARE(other.execute(QStringLiteral("UPDATE LoginInfo SET Password = :p WHERE LoginId = 1"),
                                   {{"p", login::hashPassword(QStringLiteral("admin's"))}}),
                     1);
        };

        // The order is the point of the test: this workstation learns that no password exists, the
        // other one sets it, and then this one tries to write.
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QString()).result, LoginCheck::NeedsPassword);
        adminSetsPassword();
        try {
            manager().setFirstPassword(1, QStringLiteral("intruder's"));
            QFAIL("a password set meanwhile must not be overwritten");
        } catch (const db::Error &e) {
            // The refusal arrives as a db::Error whose text tells the user what happened, and the
            // two log-ins below confirm that the first writer's password stayed in place.
            QVERIFY(e.message().contains(QLatin1String("set in the meantime")));
        }
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("admin's")).result,
                 LoginCheck::Ok);
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("intruder's")).result,
                 LoginCheck::Refused);

        // The same through the login form: the dialog was opened before.
        gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Password = NULL"));
        // The expected message is registered before the click, because it appears and is answered
        // inside the click.
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Error occured"),
                       QStringLiteral("The password of this login has been set in the "
                                      "meantime. Nothing was changed: log in with that password."));
        QWidget mainForm;
        manager().SetMainForm(&mainForm);
        QDialog *form = manager().LoginForm();
        form->show();
        testsupport::ModalScript script;
        // Runs inside the click on Log in, while the form waits for the dialog. The other
        // workstation writes after the dialog has opened and before OK, which is just the gap that
        // the check at writing time has to cover.
        script.then(QStringLiteral("frm_SetPassword"), [&](QDialog *d) {
            adminSetsPassword();
            testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("intruder's"));
            testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("intruder's"));
            testsupport::click(d, QStringLiteral("cmd_OK"));
        });
        testsupport::fill(form, QStringLiteral("txt_LoginName"), QStringLiteral("ADMINISTRATOR"));
        testsupport::click(form, QStringLiteral("cmd_Login"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // The refusal ends the attempt without logging anyone in: the form stays, the main window
        // stays hidden and the login id is still 0.
        QVERIFY(form->isVisible());
        QVERIFY(!mainForm.isVisible());
        QCOMPARE(manager().CurrentLoginID(), 0);
        QVERIFY(login::verifyPassword(QStringLiteral("admin's"), storedPassword(1)));
        form->hide();
        other.close();
    }

    void profileKeepsNoPassword()
    {
        // Holds because init() has removed the store; storedProfile() then falls back on the
        // default, a local SQLite file.
        QVERIFY(!login::hasStoredProfile());
        const db::ConnectionProfile def = login::storedProfile();
        QCOMPARE(def.engine, db::Engine::SQLite);
        QVERIFY(def.file.endsWith(QLatin1String("/tavo.db")));
        QCOMPARE(def.file, login::defaultProfile().file);

        login::storeProfile(db::ConnectionProfile::postgres(QStringLiteral("books.example"), 5433,
                                                            QStringLiteral("shop"), QStringLiteral("clerk"),
                                                            QStringLiteral("Very-Secret-9")));
        const db::ConnectionProfile p = login::storedProfile();
        QCOMPARE(p.engine, db::Engine::PostgreSQL);
        QCOMPARE(p.host, QStringLiteral("books.example"));
        QCOMPARE(p.port, 5433);
        QCOMPARE(p.database, QStringLiteral("shop"));
        QCOMPARE(p.user, QStringLiteral("clerk"));
        // The profile was stored with a password and comes back with an empty one, while its other
        // parts return unchanged.
        QCOMPARE(p.password, QString());
        QVERIFY(!registryFileText().contains(QLatin1String("Very-Secret-9")));
        // Looks for the name of a setting as well as for its value: without the first letter the
        // word matches both Password and password, so not even an empty entry of that name may be
        // written.
        QVERIFY(!registryFileText().contains(QLatin1String("assword")));
    }

    // Refused rows carry 0 in the employee column, but the test does not compare it for them.
    void checkLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("employee");
        QTest::newRow("right") << "ADMINISTRATOR"
                               << "s3cret!" << int(LoginCheck::Ok) << 1;
        // The name has small letters and a space at either end, and must still find ADMINISTRATOR.
        QTest::newRow("name without regard to case") << " administrator "
                                                     << "s3cret!" << int(LoginCheck::Ok) << 1;
        QTest::newRow("wrong password") << "ADMINISTRATOR"
                                        << "S3CRET!" << int(LoginCheck::Refused) << 0;
        QTest::newRow("empty password") << "ADMINISTRATOR"
                                        << "" << int(LoginCheck::Refused) << 0;
        QTest::newRow("unknown login") << "NOBODY"
                                       << "s3cret!" << int(LoginCheck::Refused) << 0;
        QTest::newRow("no name") << ""
                                 << "s3cret!" << int(LoginCheck::Refused) << 0;
        // NeedsPassword is the answer whatever was typed, and the employee is already known at
        // that point.
        QTest::newRow("no password yet") << "clerk"
                                         << "anything" << int(LoginCheck::NeedsPassword) << 7;
        QTest::newRow("second login") << "Saleem"
                                      << "pw2" << int(LoginCheck::Ok) << 8;
        // This row and the next belong together. Both names have three letters, and if letters
        // outside the scrambler's reach were all turned into one replacement character, the two
        // would become equal and the second name would open the first one's login.
        QTest::newRow("Urdu name") << QStringLiteral("علی") << "urdu pw" << int(LoginCheck::Ok) << 9;
        QTest::newRow("another Urdu name, as long")
            << QStringLiteral("جان") << "urdu pw" << int(LoginCheck::Refused) << 0;
    }
    void checkLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(int, employee);
        testsupport::FreshDatabase fresh;
        // The first start is judged by the database and not by the settings: it is true while the
        // administrator has no password and false as soon as one is set.
        QVERIFY(manager().isFirstStart());
        QCOMPARE(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("x")).result,
                 LoginCheck::NeedsPassword);
        manager().setPassword(1, QStringLiteral("s3cret!"));
        QVERIFY(!manager().isFirstStart());
        QVERIFY(storedPassword(1).startsWith(QLatin1String("pbkdf2-sha256$")));
        // CLERK is left without a password on purpose, for the row that expects NeedsPassword. The
        // other logins get theirs by id, once their rows exist.
        addLogin(7, QStringLiteral("CLERK"), QStringLiteral("Operator"));
        addLogin(8, QStringLiteral("SALEEM"), QStringLiteral("Operator"));
        manager().setPassword(8, QStringLiteral("pw2"));
        addLogin(9, QStringLiteral("علی"), QStringLiteral("Operator"));
        manager().setPassword(9, QStringLiteral("urdu pw"));
        const LoginCheck who = manager().checkLogin(name, password);
        QCOMPARE(int(who.result), result);
        // For a refused log-in the result alone is checked. The caller has no use for an employee
        // it may not let in.
        if (result != LoginCheck::Refused)
            QCOMPARE(who.employeeCode, employee);
        QVERIFY(manager().isAdministrator(1));
        QVERIFY(!manager().isAdministrator(7));
    }

    void firstStartSetsThePassword()
    {
        testsupport::FreshDatabase fresh;
        testsupport::ScriptedAnswerer answers;
        // The title carries the name as the database has it, although the test types it in small
        // letters below.
        answers.expect(QStringLiteral("Set Password - ADMINISTRATOR"),
                       QStringLiteral("The two passwords are not the same."));
        QWidget mainForm;
        manager().SetMainForm(&mainForm);
        manager().SetStartingUp(true);
        QDialog *form = manager().LoginForm();
        form->show();
        // The hint about the first password is there because no password is stored yet.
        // isVisibleTo() asks whether the label would show within the form, whatever the state of
        // the form itself.
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisibleTo(form));
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lbl_Server"))->text().contains(gConnection.serverName()));
        testsupport::ModalScript script;
        QString leftAfterRefusal;
        // Both attempts happen in one step, because the dialog has to stay open after the refusal.
        // The message about the two differing passwords is answered inside the first click on OK.
        script.then(QStringLiteral("frm_SetPassword"), [&](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("open sesame"));
            testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("open sesam"));
            testsupport::click(d, QStringLiteral("cmd_OK")); // refused: the two differ
            // The two boxes are joined into one string, so that the single comparison with an
            // empty string further down covers both.
            leftAfterRefusal = d->findChild<QLineEdit *>(QStringLiteral("txt_NewPassword"))->text()
                               + d->findChild<QLineEdit *>(QStringLiteral("txt_ConfirmPassword"))->text();
            testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("open sesame"));
            testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("open sesame"));
            testsupport::click(d, QStringLiteral("cmd_OK"));
        });
        testsupport::fill(form, QStringLiteral("txt_LoginName"), QStringLiteral("administrator"));
        testsupport::click(form, QStringLiteral("cmd_Login"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
        QCOMPARE(leftAfterRefusal, QString()); // both are typed again
        // One click on Log in has led through the password dialog to a finished log-in: nobody is
        // asked to type the new password a second time.
        QVERIFY(!form->isVisible());
        QVERIFY(mainForm.isVisible()); // the component shows the main window
        QCOMPARE(manager().CurrentLoginID(), 1);
        QVERIFY(login::verifyPassword(QStringLiteral("open sesame"), storedPassword(1)));
    }

    void badLoginKeepsTheFormOpen()
    {
        testsupport::FreshDatabase fresh;
        manager().setPassword(1, QStringLiteral("right"));
        testsupport::ScriptedAnswerer answers;
        // One text for a wrong password and for an unknown name, so that the message does not tell
        // which names exist. It is expected twice, once for each name in the loop.
        const QString refused = QStringLiteral("The login name or the password is not correct.");
        answers.expect(QStringLiteral("Login"), refused);
        answers.expect(QStringLiteral("Login"), refused);
        answers.expect(QStringLiteral("Login"), QStringLiteral("Please enter the login name."));
        QWidget mainForm;
        manager().SetMainForm(&mainForm);
        QDialog *form = manager().LoginForm();
        form->show();
        const QString before = storedPassword(1);
        // The first name exists and the second does not; the password is wrong for both.
        for (const char *name : {"ADMINISTRATOR", "SOMEONE"}) {
            testsupport::fill(form, QStringLiteral("txt_LoginName"), QLatin1String(name));
            testsupport::fill(form, QStringLiteral("txt_Password"), QStringLiteral("wrong"));
            testsupport::click(form, QStringLiteral("cmd_Login"));
        }
        testsupport::fill(form, QStringLiteral("txt_LoginName"), QString());
        testsupport::click(form, QStringLiteral("cmd_Login"));
        QVERIFY(answers.clean());
        QVERIFY(form->isVisible());
        QVERIFY(!mainForm.isVisible());
        QCOMPARE(manager().CurrentLoginID(), 0);
        QCOMPARE(storedPassword(1), before);
        // The password box has been emptied by the refusal, so the next attempt begins with typing
        // it again.
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("txt_Password"))->text(), QString());
    }

    void givingUp()
    {
        testsupport::FreshDatabase fresh;
        // The value -1 stands for "not called", since 0 is a code that the handler may really
        // receive.
        int ended = -1;
        // Takes the place of ending the process, which would end the test run with it.
        widgets::setEndProgramHandler([&](int code) { ended = code; });
        QDialog *form = manager().LoginForm();
        form->show();
        testsupport::click(form, QStringLiteral("cmd_Exit"));
        QCOMPARE(ended, 0); // at start-up the program ends
        QVERIFY(manager().ExitRequested());

        // Log off: the form only reports that the user chose to leave.
        ended = -1;
        // From here on the form is the one shown after logging off, where leaving is left to the
        // caller. Fetching it again must also have cleared the earlier request to exit, as the
        // next check shows.
        manager().SetRelogin(true);
        form = manager().LoginForm();
        QVERIFY(!manager().ExitRequested());
        testsupport::ModalScript script;
        // The step is set up before exec(), which does not return until the form is closed.
        // Closing the window counts as leaving, like the button.
        script.then(QStringLiteral("frm_Login"), [](QDialog *d) { d->close(); });
        form->exec();
        QVERIFY(script.done());
        QVERIFY(manager().ExitRequested());
        // The handler was not called: after a log-off the form raises ExitRequested() and ends
        // nothing by itself.
        QCOMPARE(ended, -1);
    }

    void unreachableServer()
    {
        // Nothing is expected to listen on port 1 of this machine, so the attempt is turned down
        // at once instead of running into a time limit.
        login::storeProfile(db::ConnectionProfile::postgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("tavo"),
                                                            QStringLiteral("tavo")));
        QString shownError;
        testsupport::ModalScript script;
        script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
            shownError = d->findChild<QLabel *>(QStringLiteral("lbl_Error"))->text();
            // The window opens on the kind of database that failed, so that the user can mend the
            // settings in place.
            QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("opt_PostgreSQL"))->isChecked());
            testsupport::click(d, QStringLiteral("cmd_Cancel"));
        });
        QVERIFY(!manager().Connect());
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(shownError.startsWith(QLatin1String("The database could not be opened:")));
        // The opening words alone take 33 characters, so more than 40 means that some reason
        // follows them.
        QVERIFY(shownError.size() > 40); // with the server's own words
        // libpq indents parts of some messages with a tab, which a label would show as a gap.
        QVERIFY(!shownError.contains(u'\t'));
        QVERIFY(!gConnection.isOpen());
        // A workstation of a server makes no database file of its own.
        QVERIFY(!QFileInfo::exists(login::defaultProfile().file));
    }

    // What the connection window says when the database cannot be opened:
    // the engine's refusal in plain words with what to do, and the engine's
    // own words on a line of their own.
    void refusalsInPlainWords_data()
    {
        // The setup word decides what refusalsInPlainWords() prepares. The texts in words may end
        // where a value known only at run time begins, such as the port or the process id in a
        // database name.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("words"); // each shown
        QTest::addColumn<QString>("engineWords");
        QTest::newRow("server not running")
            << "server stopped" << QStringList{"No PostgreSQL server answers at 127.0.0.1, port ", "Start the server"}
            << "Connection refused";
        QTest::newRow("host unknown") << "host unknown"
                                      << QStringList{"The server name no-such-host.invalid is not known",
                                                     "Check the host"}
                                      << "could not translate host name";
        QTest::newRow("wrong password") << "wrong password"
                                        << QStringList{"The server refused the password of the user ",
                                                       "Type the password again"}
                                        << "password authentication failed";
        QTest::newRow("no password given")
            << "no password"
            << QStringList{"The server asks for the password of the user ", "type the password when it is asked for"}
            << "no password supplied";
        QTest::newRow("refused by the server's rules")
            << "rules refuse"
            << QStringList{"The server's rules refuse the user ", " from this workstation to the database ",
                           "Ask the server's administrator to allow it."}
            << "pg_hba.conf rejects connection";
        QTest::newRow("missing database") << "missing database"
                                          << QStringList{"The database tavo_missing_", "does not exist on the server",
                                                         "Tavo does not make a PostgreSQL database", "createdb -O "}
                                          << "does not exist";
        QTest::newRow("read-only folder")
            << "read-only folder"
            << QStringList{"Tavo cannot write in the folder ", "Give your login the right to write"}
            << "unable to open database file";
        // Empty engine words leave out the check of the last line: this row is about the plain
        // explanation alone.
        QTest::newRow("read-only folder, a rollback journal")
            << "read-only folder, rollback" << QStringList{"Tavo cannot write in the folder "} << "";
        QTest::newRow("not a database") << "text file"
                                        << QStringList{" is not a database", "Browse...", "New Database File..."}
                                        << "file is not a database";
        QTest::newRow("truncated database") << "truncated" << QStringList{" is damaged", "restore the last backup"}
                                            << "database disk image is malformed";
    }
    void refusalsInPlainWords()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, words);
        QFETCH(QString, engineWords);
        // Sorts the rows by their setup word. "text file", the two "read-only folder" rows and
        // "truncated" are SQLite cases, the rest need a server. A new row for a server must not
        // have "file" in its setup word, or it would be taken for a SQLite case.
        const bool server = !setup.contains(QLatin1String("file"))
                            && !setup.startsWith(QLatin1String("read-only folder"))
                            && setup != QLatin1String("truncated");
        if (server && testsupport::testEngine() != db::Engine::PostgreSQL)
            QSKIP("needs the PostgreSQL run");
        QTemporaryDir dir;
        // Declared after the temporary folder and therefore destroyed before it. The folder must
        // be writable again by the time it is deleted.
        ReadOnlyFolder readOnly;
        std::unique_ptr<testsupport::ServerRelay> relay;
        std::unique_ptr<testsupport::RefusingServer> refusing;
        const QByteArray oldPassFile = qgetenv("PGPASSFILE");
        // Points libpq at a file in the temporary folder that does not exist yet. Otherwise a
        // password file of the person running the tests could answer, and the rows about missing
        // passwords would connect.
        qputenv("PGPASSFILE", dir.filePath(QStringLiteral("pgpass")).toLocal8Bit());
        // A scope guard, because the test can leave at many places through QVERIFY or QSKIP. A
        // variable that was not set before is removed again, not left empty.
        const auto restorePassFile = qScopeGuard([&] {
            if (oldPassFile.isEmpty())
                qunsetenv("PGPASSFILE");
            else
                qputenv("PGPASSFILE", oldPassFile);
        });
        db::ConnectionProfile p;
        if (server) {
            p = testsupport::newEmptyDatabase();
            if (setup == QLatin1String("server stopped")) {
                relay = std::make_unique<testsupport::ServerRelay>(p.host, p.port);
                // The relay had a port of its own and gives it up here. Connecting to that port
                // then meets no listener, while the real server stays up for the other tests.
                relay->stop();
                p.host = QStringLiteral("127.0.0.1");
                p.port = relay->port();
            } else if (setup == QLatin1String("rules refuse")) {
                // A line "host all <user> 127.0.0.1/32 reject" turns the user
                // away before any password is asked for.
                refusing = std::make_unique<testsupport::RefusingServer>(
                    QStringLiteral("pg_hba.conf rejects connection for host \"127.0.0.1\", user \"%1\", database "
                                   "\"%2\", no encryption")
                        .arg(p.user, p.database)
                        .toUtf8());
                QVERIFY(refusing->port());
                p.host = QStringLiteral("127.0.0.1");
                p.port = refusing->port();
            } else if (setup == QLatin1String("host unknown")) {
                p.host = QStringLiteral("no-such-host.invalid");
            } else if (setup == QLatin1String("missing database")) {
                // The process id keeps the name apart from databases that may exist on the server,
                // so it is really missing.
                p.database = QStringLiteral("tavo_missing_%1").arg(QCoreApplication::applicationPid());
            }
            // The stored profile keeps no password, so without this file the server would ask for
            // one and the row would end in the password window. A missing database, for example,
            // is reported only after the user has been let in.
            if (!setup.contains(QLatin1String("password"))) {
                // The password from libpq's own file; the other rows type it.
                QFile f(dir.filePath(QStringLiteral("pgpass")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The fields are host, port, database, user and password. The stars match any
                // value, because the rows change host, port and database.
                f.write(QStringLiteral("*:*:*:%1:%2\n").arg(p.user, p.password).toUtf8());
                f.close();
                // libpq ignores a password file that its group or others can read, so the mode
                // must be 0600.
                f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
        } else {
            const QString file = dir.filePath(QStringLiteral("books.db"));
            if (setup == QLatin1String("text file")) {
                makeFile(file, QStringLiteral("text"));
            } else {
                QVERIFY(db::createSqliteDatabase(file, [&](db::Connection &c) {
                    core::schema::prepareDatabase(c);
                    // The file is put back to a rollback journal, which takes no file beside the
                    // database just to open it. The refusal then has to come from the attempt to
                    // write.
                    if (setup.endsWith(QLatin1String("rollback")))
                        c.query(QStringLiteral("PRAGMA journal_mode = DELETE"));
                }));
                if (setup == QLatin1String("truncated")) {
                    QFile f(file);
                    // The first half still begins with SQLite's header, so the file is recognised
                    // as a database but its pages are missing. That is what separates "damaged"
                    // from "not a database".
                    QVERIFY(f.resize(f.size() / 2));
                } else if (!readOnly.make(dir.path())) {
                    QSKIP("the folder cannot be made read-only here");
                }
            }
            p = db::ConnectionProfile::sqlite(file);
        }
        // Stored without its password, whatever the profile held, so Connect() has to get one from
        // the file or from the user.
        login::storeProfile(p);
        QString shown;
        testsupport::ModalScript script;
        // The order of the steps is the order of the windows: the server's password is asked for
        // first, and the connection window follows when that did not help.
        if (setup == QLatin1String("wrong password"))
            script.then(QStringLiteral("frm_ServerPassword"), [](QDialog *d) {
                testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("not the password"));
                testsupport::click(d, QStringLiteral("cmd_OK"));
            });
        if (setup == QLatin1String("no password"))
            script.then(QStringLiteral("frm_ServerPassword"),
                        [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Cancel")); });
        bool whole = false;
        script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
            const QLabel *label = d->findChild<QLabel *>(QStringLiteral("lbl_Error"));
            shown = label->text();
            // Measured while the window is on the screen. For a wrapping label heightForWidth()
            // gives the height its text needs at the present width, and a smaller height would
            // mean that the end of the message is cut off.
            whole = label->height() >= label->heightForWidth(label->width());
            testsupport::click(d, QStringLiteral("cmd_Cancel"));
        });
        QVERIFY(!manager().Connect());
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(whole); // no line cut off
        for (const QString &w : words)
            QVERIFY2(shown.contains(w), qPrintable(shown));
        // section with -1 takes the last line, so the engine's own words must stand there and not
        // be mixed into the explanation above.
        if (!engineWords.isEmpty())
            QVERIFY2(shown.section(u'\n', -1).contains(engineWords), qPrintable(shown));
    }

    // The server's host, port and database show their defaults as hints:
    // what is typed is the whole value, and a box left empty means the
    // default it shows; a stored server's values are the boxes' text.
    void serverBoxesShowTheDefaultsAsHints_data()
    {
        QTest::addColumn<bool>("storedServer");
        QTest::addColumn<QString>("typedPort");
        // The text has the form that serverName() gives. With 5433 typed and the other boxes empty
        // it is localhost:5433/tavo, the typed port between two defaults.
        QTest::addColumn<QString>("expected"); // host:port/database
        QTest::newRow("from a file, the port typed") << false << "5433"
                                                     << "localhost:5433/tavo";
        QTest::newRow("from a file, nothing typed") << false << ""
                                                    << "localhost:5432/tavo";
        QTest::newRow("a stored server") << true << ""
                                         << "books.example:6543/shop";
    }
    void serverBoxesShowTheDefaultsAsHints()
    {
        QFETCH(bool, storedServer);
        QFETCH(QString, typedPort);
        QFETCH(QString, expected);
        // Either a stored server or a stored file opens the dialog. In the second case there are
        // no server values, and the boxes show hints alone.
        login::ConnectionDialog dlg(storedServer ? db::ConnectionProfile::postgres(QStringLiteral("books.example"),
                                                                                   6543, QStringLiteral("shop"),
                                                                                   QStringLiteral("clerk"))
                                                 : db::ConnectionProfile::sqlite(QStringLiteral("/tmp/books.db")));
        dlg.show();
        dlg.findChild<QRadioButton *>(QStringLiteral("opt_PostgreSQL"))->setChecked(true);
        const auto box = [&](const char *name) { return dlg.findChild<QLineEdit *>(QLatin1String(name)); };
        QCOMPARE(box("txt_Host")->placeholderText(), QStringLiteral("localhost"));
        QCOMPARE(box("txt_Port")->placeholderText(), QStringLiteral("5432"));
        QCOMPARE(box("txt_Database")->placeholderText(), QStringLiteral("tavo"));
        // A hint is not text. If the defaults were real contents, the box would not be empty here.
        if (!storedServer)
            for (const char *name : {"txt_Host", "txt_Port", "txt_Database"})
                QCOMPARE(box(name)->text(), QString());
        box("txt_Port")->setFocus();
        // Keys are typed one by one, as a user would. A box that held 5432 as its text could end
        // up with 54325433, and with a mere hint the result is 5433.
        QTest::keyClicks(box("txt_Port"), typedPort);
        QTest::keyClicks(box("txt_User"), QStringLiteral("clerk"));
        QCOMPARE(dlg.profile().serverName(), expected);
        testsupport::click(&dlg, QStringLiteral("cmd_Connect"));
        // Connect accepts the dialog without opening the database; the caller does that with the
        // profile.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // Files that are not the program's database are refused and left byte
    // for byte as they were, with no file added beside them.
    void refusedFilesUnchanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another program's database") << "foreign"
                                                    << "another program";
        QTest::newRow("a newer Tavo's database") << "newer"
                                                 << "newer version";
        QTest::newRow("an empty file") << "empty"
                                       << "not a database";
        QTest::newRow("a text file") << "text"
                                     << "not a database";
    }
    void refusedFilesUnchanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("books.db"));
        makeFile(file, kind);
        // Contents and listing are taken before anything is opened, to be compared afterwards.
        const QByteArray before = fileBytes(file);
        // Hidden files are listed too, so a journal, a lock or a half-made file left beside the
        // database would show.
        const QStringList listing = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        login::storeProfile(db::ConnectionProfile::sqlite(file));
        const QString shown = refusedConnect();
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(fileBytes(file) == before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), listing);
        QVERIFY(!gConnection.isOpen());
    }

    // Only the very first start makes a database by itself; a path that
    // names nothing is refused, and nothing is made there.
    void missingFilesNotMade_data()
    {
        // One path has a wrong name in an existing folder, the other a folder that does not exist.
        // The message must tell the two apart.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("mistyped file") << "bokos.db"
                                       << "does not exist";
        QTest::newRow("missing folder") << "shop/books.db"
                                        << "The folder";
    }
    void missingFilesNotMade()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(path);
        login::storeProfile(db::ConnectionProfile::sqlite(file));
        const QString shown = refusedConnect();
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        // The temporary folder must be quite empty: neither the file nor the folder "shop" may
        // have been made on the way to the refusal.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // The very first start, with no connection stored: the data folder and
    // the database are made for the user alone, whatever the umask, and the
    // choice is stored, so a database that later goes missing is refused
    // instead of being made anew.
    void firstStartMakesTheOwnersDatabase()
    {
        const QString file = login::defaultProfile().file;
        const QString folder = QFileInfo(file).absolutePath();
        // The folder goes as well as the file, so that the program has to make both and its choice
        // of modes can be checked.
        QDir(folder).removeRecursively();
        QVERIFY(!login::hasStoredProfile());
        // With a umask of 0 nothing is masked away. Files made with the usual defaults would come
        // out open to everybody, so 0700 and 0600 below can come only from modes set on purpose.
        const mode_t oldMask = ::umask(0);
        // The result is kept in a variable so that the old umask is back before any check can
        // leave the test.
        const bool connected = manager().Connect();
        ::umask(oldMask);
        QVERIFY(connected);
        QCOMPARE(gConnection.serverName(), file);
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Discontinue = 0")); // the WAL files are made
        QCOMPARE(modeOf(folder), 0700);
        // The empty suffix is the database itself. The other two hold its data while it is in use,
        // so they need the same mode.
        for (const char *suffix : {"", "-wal", "-shm"}) {
            QVERIFY2(QFile::exists(file + QLatin1String(suffix)), suffix);
            QCOMPARE(modeOf(file + QLatin1String(suffix)), 0600);
        }
        QVERIFY(login::hasStoredProfile());
        QCOMPARE(login::storedProfile().file, file);
        // No file left behind from the making.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tavo-new")), QStringList());

        gConnection.close();
        // The manager remembers the session's database and would go back to it. Forgetting it here
        // makes the next Connect() read the stored choice, as a newly started program does.
        manager().reset();
        prepareManager();
        QDir(folder).removeRecursively();
        // The same missing file that was made at the first start is refused now, because a stored
        // profile names it.
        QVERIFY(refusedConnect().contains(QLatin1String("does not exist")));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A new database is made with its own button, in a folder that exists,
    // never over a file that exists.
    void newDatabaseFile_data()
    {
        // An empty refusal marks the row that must succeed. "notes.db" is the name of the file
        // that the test puts there beforehand.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("new name") << "branch.db"
                                  << "";
        QTest::newRow("an existing file") << "notes.db"
                                          << "exists already";
        QTest::newRow("missing folder") << "shop/branch.db"
                                        << "does not exist";
    }
    void newDatabaseFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("notes.db"));
        makeFile(existing, QStringLiteral("text"));
        const QByteArray before = fileBytes(existing);
        const QString file = dir.filePath(path);
        // Starts from a server profile, so the row that succeeds also shows that the result takes
        // the engine and the file from the new choice.
        login::ConnectionDialog dlg(
            db::ConnectionProfile::postgres(QStringLiteral("h"), 5432, QStringLiteral("d"), QStringLiteral("u")));
        dlg.show();
        dlg.findChild<QRadioButton *>(QStringLiteral("opt_SQLite"))->setChecked(true);
        testsupport::ModalScript script;
        script.then(QStringLiteral("dlg_NewDatabaseFile"), chooseFile(file));
        testsupport::click(&dlg, QStringLiteral("cmd_NewDatabaseFile"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        // Checked in all rows, before the ways part: an existing file is not to be touched whether
        // the dialog accepts or refuses.
        QVERIFY(fileBytes(existing) == before);
        if (!refusal.isEmpty()) {
            QVERIFY(dlg.isVisible());
            const QString shown = dlg.findChild<QLabel *>(QStringLiteral("lbl_Error"))->text();
            QVERIFY2(shown.contains(refusal), qPrintable(shown));
            // For "shop/branch.db" the folder must not have appeared, which settles it. For
            // "notes.db" the folder is there, the file exists and is the existing one, so both
            // sides of the comparison are true. A new file made in spite of a refusal would make
            // them differ.
            QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath())
                    || QFileInfo(file).isFile() == (file == existing));
            return;
        }
        // The dialog has closed itself after making the file; no click on Connect is needed.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.profile().engine, db::Engine::SQLite);
        QCOMPARE(dlg.profile().file, file);
        QCOMPARE(modeOf(file), 0600);
        // Opened through a connection of its own, because the dialog returns a profile and leaves
        // gConnection closed.
        db::Connection c(QStringLiteral("check"));
        c.open(db::ConnectionProfile::sqlite(file));
        QCOMPARE(core::schema::schemaVersion(c), core::schema::kCurrentVersion);
        c.close();
    }

    // A database that takes no changes is refused at start-up, in plain
    // words, and not after the log-in.
    void readOnlyOrLockedAtStart_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << false << "can only be read";
        QTest::newRow("locked") << true << "is locked by another program";
    }
    void readOnlyOrLockedAtStart()
    {
        QFETCH(bool, locked);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("books.db"));
        QVERIFY(db::createSqliteDatabase(file, [](db::Connection &c) { core::schema::prepareDatabase(c); }));
        login::storeProfile(db::ConnectionProfile::sqlite(file));
        std::unique_ptr<db::Connection> other;
        std::unique_ptr<db::Transaction> hold;
        // The order of these declarations matters, as they are destroyed in reverse: the file
        // becomes writable again first, then the transaction ends before its connection goes, and
        // the folder is deleted last.
        ReadOnlyFile readOnly;
        if (locked) {
            other = std::make_unique<db::Connection>(QStringLiteral("other program"));
            other->open(db::ConnectionProfile::sqlite(file));
            hold = std::make_unique<db::Transaction>(*other);
            // The update inside the open transaction holds SQLite's write lock until the
            // transaction ends. Reading is still possible in WAL mode, so the start can find out
            // only by trying to write.
            other->execute(QStringLiteral("UPDATE LoginInfo SET Discontinue = 0"));
        } else if (!readOnly.make(file)) {
            QSKIP("the file cannot be made read-only here");
        }
        // Listed after the other connection has written, so that the journal files it made count
        // as part of the folder.
        const QStringList folderBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const QString shown = refusedConnect();
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(!gConnection.isOpen());
        // Refused, the folder is as it was: no journal files made for a
        // database that was not taken.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), folderBefore);
        // Ends the transaction before its connection is closed, which lets the lock go.
        hold.reset();
        if (other)
            other->close();
        readOnly.undo();
        // With the obstacle gone the same stored profile connects, so it was this and nothing else
        // in the file that caused the refusal.
        QVERIFY(manager().Connect());
    }

    // Another login's database in a folder both may write (a shared
    // folder): that login's start refuses it and leaves the folder exactly
    // as it was, so the owner's next start still works.
    void refusedForAnotherLoginLeavesTheFolder()
    {
        // Only root can start a process under another login, so an ordinary run of the tests skips
        // this.
        if (::geteuid() != 0)
            QSKIP("starting the program as another login needs root; the read-only case covers this login");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const struct passwd *nobody = ::getpwnam("nobody");
        if (setpriv.isEmpty() || !nobody)
            QSKIP("no setpriv or no login \"nobody\" here");
        if (!othersMayEnter(QDir::tempPath()))
            QSKIP(qPrintable(QStringLiteral("other logins cannot enter the temporary folder %1 (set TMPDIR to one "
                                            "they can)")
                                 .arg(QDir::tempPath())));
        QTemporaryDir shared, home;
        // QTemporaryDir makes a folder for its owner alone. The mode is set with chmod afterwards,
        // which the umask does not reduce.
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
        const QString file = shared.filePath(QStringLiteral("books.db"));
        QVERIFY(db::createSqliteDatabase(file, [](db::Connection &c) { core::schema::prepareDatabase(c); }));
        // Readable by others, writable by its owner only.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
        // The mode is now 0644 in a folder of mode 0777: the other login can read the database and
        // can make files beside it, but cannot write the database itself.
        const QByteArray bytes = fileBytes(file);
        {
            // The inner block ends the life of the settings object, which writes the file. It has
            // to exist before chown below changes its owner.
            QSettings store(home.filePath(QStringLiteral("config/tavo_firststart.ini")), QSettings::IniFormat);
            store.setValue(QStringLiteral("Connection/Driver"), QStringLiteral("SQLite"));
            store.setValue(QStringLiteral("Connection/File"), file);
        }
        // The other login's own folders and settings, naming the database.
        for (const char *sub : {"share", "cache", "run"})
            QVERIFY(QDir(home.path()).mkpath(QLatin1String(sub)));
        // The empty entry is the home folder itself. All of it must belong to the other login,
        // since a temporary folder lets nobody but its owner in.
        for (const char *sub : {"", "/config", "/config/tavo_firststart.ini", "/share", "/cache", "/run"})
            QVERIFY(
                ::chown(QFile::encodeName(home.path() + QLatin1String(sub)).constData(), nobody->pw_uid, nobody->pw_gid)
                == 0);
        // Home, settings, data, cache and run-time folders all lead into the prepared home, so the
        // started program neither reads nor writes the folders of the login that runs the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        const QStringList before = QDir(shared.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The build may sit below a folder other logins cannot enter (a
        // checkout in root's home): the other login runs a copy of the
        // program, with the program's own libraries, from a folder it can.
        QTemporaryDir runnable;
        // Others need to enter and read this folder to run what is in it, but not to write there.
        QVERIFY(::chmod(QFile::encodeName(runnable.path()).constData(), 0755) == 0);
        const QString program = runnable.filePath(QStringLiteral("tavo_firststart"));
        QVERIFY(QFile::copy(QStringLiteral(TAVO_FIRSTSTART), program));
        const QDir libraries(QStringLiteral(TAVO_BIN_DIR));
        // The libraries are copied too and found through LD_LIBRARY_PATH. Those in the build
        // folder may be out of reach for the other login.
        for (const QString &lib : libraries.entryList({QStringLiteral("lib*.so")}, QDir::Files))
            QVERIFY(QFile::copy(libraries.filePath(lib), runnable.filePath(lib)));
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), runnable.path());
        QProcess start;
        start.setProcessEnvironment(env);
        // setpriv changes user and group and then runs the program in its own place. Clearing the
        // supplementary groups matters because root's groups would otherwise stay and could give
        // rights that the other login does not have.
        start.start(setpriv,
                    {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                     QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
        QVERIFY(start.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(start.readAllStandardError());
        // The code 1 is the program's own refusal, and the text checked next makes sure that it
        // refused for the right reason and not because it could not start.
        QCOMPARE(start.exitCode(), 1);
        QVERIFY2(said.contains(QLatin1String("can only be read")), qPrintable(said));
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QCOMPARE(fileBytes(file), bytes);
        // The owner still starts on it.
        login::storeProfile(db::ConnectionProfile::sqlite(file));
        // Runs as the owner. Had the refused start left journal files that belong to the other
        // login, this one could fail on them.
        QVERIFY(manager().Connect());
    }

    // Programs that start together on a new data folder make one database
    // between them, and every one of them starts on it.
    void simultaneousFirstStarts()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // Data and settings lie in a new folder shared by all the processes, so each finds no
        // stored connection and no database, and they all take the way of a first start.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        std::vector<std::unique_ptr<QProcess>> starts;
        // All processes are prepared first and started in a loop of their own, which brings their
        // starts as close together as possible. The vector owns them, so leaving the test early
        // ends those still running.
        for (int i = 0; i < 24; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProgram(QStringLiteral(TAVO_FIRSTSTART));
            starts.push_back(std::move(p));
        }
        for (auto &p : starts)
            p->start();
        for (auto &p : starts) {
            QVERIFY(p->waitForFinished(60000));
            // A crash has no meaningful exit code, so the way the process ended is checked before
            // its code. On failure the process's own message is shown.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
        }
        // The last part is the application name that the started program gives itself.
        const QString folder = home.filePath(QStringLiteral("share/tavo"));
        const QString file = folder + QStringLiteral("/tavo.db");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tavo-new")), QStringList());
        QCOMPARE(modeOf(file), 0600);
        db::Connection c(QStringLiteral("check"));
        c.open(db::ConnectionProfile::sqlite(file));
        QCOMPARE(core::schema::schemaVersion(c), core::schema::kCurrentVersion);
        // One login and one session row show that the database was filled once. Had two processes
        // prepared it one over the other, there could be more.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")).toInt(), 1);
        c.close();
    }

    // After the connection is lost, the session goes on with its own
    // database: not the one stored meanwhile (by another window of the
    // program), nor a new local file when nothing is stored.
    void reconnectsToTheSessionsDatabase_data()
    {
        QTest::addColumn<bool>("otherStored");
        QTest::newRow("another database stored") << true;
        QTest::newRow("nothing stored") << false;
    }
    void reconnectsToTheSessionsDatabase()
    {
        QFETCH(bool, otherStored);
        testsupport::FreshDatabase session;
        // A second, different database for the settings to name while the session stays on the
        // first.
        const db::ConnectionProfile other = testsupport::newEmptyDatabase();
        // The connection is open already, so this opens nothing; it makes the manager take that
        // database as the session's.
        QVERIFY(manager().Connect()); // the open connection is the session's
        if (otherStored)
            login::storeProfile(other);
        // Checks the name of the database and also asks it something, since a name alone does not
        // show that the connection works.
        auto onTheSessionsDatabase = [&] {
            QCOMPARE(gConnection.serverName(), session.profile().serverName());
            QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")).toInt(), 1);
        };
        if (testsupport::testEngine() == db::Engine::PostgreSQL) {
            // The server ends the session's connection.
            const qint64 pid = gConnection.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            // A second connection ends the first from the server's side, as a restart of the
            // server would. The session itself is told nothing.
            db::Connection admin(QStringLiteral("admin"));
            admin.open(session.profile());
            QVERIFY(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{"p", pid}}).toBool());
            admin.close();
            // The loss shows at the next query, which throws. After that Connect() has to notice
            // that the connection is dead, though nobody closed it.
            QVERIFY_THROWS_EXCEPTION(db::Error, gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")));
            QVERIFY(manager().Connect());
            onTheSessionsDatabase();
        }
        // A reconnect that failed leaves the connection closed: the next
        // try still goes to the session's database.
        gConnection.close();
        QVERIFY(manager().Connect());
        onTheSessionsDatabase();
        QVERIFY(!QFileInfo::exists(login::defaultProfile().file));
        // Going back to the session's database must not write it over the other choice in the
        // settings.
        if (otherStored)
            QCOMPARE(login::storedProfile().serverName(), other.serverName());
    }

    void connectionDialogMendsTheProfile()
    {
        // Begins with a server that cannot be reached, so that Connect() has to open the
        // connection window.
        login::storeProfile(db::ConnectionProfile::postgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("tavo"),
                                                            QStringLiteral("tavo")));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("books.db"));
        testsupport::ModalScript script;
        script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
            d->findChild<QRadioButton *>(QStringLiteral("opt_SQLite"))->setChecked(true);
            testsupport::click(d, QStringLiteral("cmd_NewDatabaseFile"));
        });
        // A script of its own: the file dialog opens inside the step above.
        testsupport::ModalScript fileDialog;
        fileDialog.then(QStringLiteral("dlg_NewDatabaseFile"), chooseFile(file));
        // One call covers the whole way: the failed attempt, the window, the new file and the
        // second attempt on it.
        QVERIFY(manager().Connect());
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY2(fileDialog.done(), qPrintable(fileDialog.problems().join(u'\n')));
        QVERIFY(gConnection.isOpen());
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        // The choice made in the window is stored, so the next start goes to the new file and not
        // to the unreachable server.
        QCOMPARE(login::storedProfile().file, file);
        QCOMPARE(manager().ServerName(), file);
        // Connected already: Connect says so without asking anything.
        QVERIFY(manager().Connect());
        // Neither this SQLite choice nor the server before it made the data
        // folder's database.
        QVERIFY(!QFileInfo::exists(login::defaultProfile().file));
    }

    void postgresPasswordFromItsFileOrAsked()
    {
        if (testsupport::testEngine() != db::Engine::PostgreSQL)
            QSKIP("needs the PostgreSQL run");
        db::ConnectionProfile p = testsupport::newEmptyDatabase();
        // Kept aside before the profile's own copy is cleared; the test types it later and writes
        // it to the password file.
        const QString password = p.password;
        p.password.clear();
        login::storeProfile(p);
        QTemporaryDir dir;
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        const QByteArray oldPassFile = qgetenv("PGPASSFILE");

        // First the server asks, and the password typed is used for this run only.
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
        testsupport::ModalScript script;
        script.then(QStringLiteral("frm_ServerPassword"), [&](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_Password"), password);
            testsupport::click(d, QStringLiteral("cmd_OK"));
        });
        QVERIFY(manager().Connect());
        QVERIFY(script.done());
        // The password was typed and worked, and still the settings file must not contain it.
        QVERIFY(!registryFileText().contains(password));
        // Closed so that the next Connect() has to open the database again and does not just
        // report the open one.
        gConnection.close();

        // Then libpq's own password file gives it, and nobody is asked.
        {
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                QStringLiteral("%1:%2:%3:%4:%5\n").arg(p.host).arg(p.port).arg(p.database, p.user, password).toUtf8());
            // Without this mode libpq would pass over the file. The block around it closes the
            // file, so the line is written before the connection is tried.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // A script without steps merely records the windows that open, and none may.
        testsupport::ModalScript none;
        QVERIFY(manager().Connect());
        QVERIFY(none.seen().isEmpty());
        QVERIFY(gConnection.isOpen());
        if (oldPassFile.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", oldPassFile);
    }

    void databaseFromTheLoginForm()
    {
        testsupport::FreshDatabase fresh;
        const QString before = gConnection.serverName();
        QTemporaryDir dir;
        const QString junk = dir.filePath(QStringLiteral("junk.db"));
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file of plain letters, closed at the end of the block so that its contents are on
            // disk when the dialog's choice is opened.
            f.write(QByteArray(2048, 'j'));
        }
        const QString other = dir.filePath(QStringLiteral("branch.db"));
        QDialog *form = manager().LoginForm();
        form->show();
        testsupport::ScriptedAnswerer answers;
        // The message is accepted as it comes, and its title and text are checked at the end.
        answers.expectAny();
        testsupport::ModalScript script;
        script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
            d->findChild<QRadioButton *>(QStringLiteral("opt_SQLite"))->setChecked(true);
            testsupport::fill(d, QStringLiteral("txt_File"), junk);
            testsupport::click(d, QStringLiteral("cmd_Connect"));
        });
        // Refused: the message, and the dialog again; the first database stays.
        script.then(QStringLiteral("frm_Connection"), [&](QDialog *d) {
            // By the second showing the bad file has been tried and refused. The form must still
            // be connected to its first database, so the user can give up here without losing it.
            QVERIFY(gConnection.isOpen());
            QCOMPARE(gConnection.serverName(), before);
            testsupport::click(d, QStringLiteral("cmd_NewDatabaseFile"));
        });
        // The file dialog opens while the second step above is still running, so it needs a script
        // that is not waiting for that step to finish.
        testsupport::ModalScript fileDialog;
        fileDialog.then(QStringLiteral("dlg_NewDatabaseFile"), chooseFile(other));
        testsupport::click(form, QStringLiteral("cmd_Database"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY2(fileDialog.done(), qPrintable(fileDialog.problems().join(u'\n')));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().title, QStringLiteral("Database Connection"));
        QVERIFY(answers.shown().first().text.contains(QLatin1String("not a database")));
        QCOMPARE(gConnection.serverName(), other);
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        QCOMPARE(login::storedProfile().file, other);
        // The form stays open throughout, so its line with the database has to be renewed when the
        // connection changes.
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lbl_Server"))->text().endsWith(other));
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisibleTo(form)); // a new database
        form->hide();
    }

    // Within one window no two controls share an access key.
    void accessKeysOnePerLetter()
    {
        testsupport::FreshDatabase fresh;
        manager().setPassword(1, QStringLiteral("pw"));
        // Logs the administrator in without the form, since the windows made below belong to a
        // user who is logged in.
        manager().loginSucceeded(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw")));
        // These dialogs belong to whoever asks for them and are deleted at the end of the test.
        // The login form is kept by the manager, so it goes only into the plain list and is hidden
        // afterwards.
        std::vector<std::unique_ptr<QDialog>> owned;
        owned.emplace_back(new login::ConnectionDialog(gConnection.profile()));
        owned.emplace_back(new login::ServerPasswordDialog(gConnection.profile()));
        owned.emplace_back(new login::SetPasswordDialog(QStringLiteral("CLERK"), QStringLiteral("The new password:")));
        owned.emplace_back(manager().ChangePasswordForm());
        owned.emplace_back(manager().UsersForm());
        owned.emplace_back(manager().GroupsForm());
        QList<QDialog *> dialogs{manager().LoginForm()};
        for (auto &d : owned)
            dialogs << d.get();
        for (QDialog *d : dialogs) {
            QMap<QChar, QString> keys;
            QStringList texts;
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                texts << b->text();
            // A label's access key works through its buddy, the control that receives the focus.
            // Labels without one have no key and are left out.
            for (QLabel *l : d->findChildren<QLabel *>())
                if (l->buddy())
                    texts << l->text();
            for (const QString &t : std::as_const(texts)) {
                // Finds an ampersand with another character after it. In "Ch&ange" it stands at 2
                // and the key is the character at 3, the letter a. Texts without one are passed
                // over.
                const qsizetype at = t.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (at < 0)
                    continue;
                // Alt+A and Alt+a are the same key, so the letters are compared in lower case.
                const QChar key = t.at(at + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("%1: \"%2\" and \"%3\" share Alt+%4")
                                                             .arg(d->objectName(), keys.value(key), t, key)));
                keys.insert(key, t);
            }
        }
        manager().LoginForm()->hide();
    }

    // The login form keeps the size of its content: it cannot be stretched
    // or maximised, with or without the first-start hint.
    void loginFormKeepsItsSize()
    {
        testsupport::FreshDatabase fresh;
        // The order is fixed: the hint shows while no password exists, and once the second round
        // has set one the first state does not come back.
        for (bool first : {true, false}) {
            if (!first)
                manager().setPassword(1, QStringLiteral("pw"));
            QDialog *form = manager().LoginForm();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QCOMPARE(form->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisible(), first);
            // Equal smallest and largest sizes are what fixes a window's size. The attempt to
            // double it below shows that the limit holds in practice.
            QCOMPARE(form->minimumSize(), form->maximumSize());
            QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
            const QSize before = form->size();
            form->resize(before * 2);
            QCOMPARE(form->size(), before);
            form->hide();
        }
    }

    // The group's logins are shown with their whole names.
    void groupsShowWholeNames()
    {
        testsupport::FreshDatabase fresh;
        addLogin(7, QStringLiteral("MUHAMMAD-ABDULLAH-TRADERS"), QStringLiteral("Operator"));
        std::unique_ptr<QDialog> groups(manager().GroupsForm());
        groups->show();
        QVERIFY(QTest::qWaitForWindowExposed(groups.get()));
        auto *types = groups->findChild<QTableWidget *>(QStringLiteral("lst_Groups"));
        auto *members = groups->findChild<QTableWidget *>(QStringLiteral("lst_Members"));
        // Row 0 is the Administrator group, so row 1 is that of the operators. Choosing it fills
        // the list of members.
        types->setCurrentCell(1, 0);
        QCOMPARE(members->item(0, 0)->text(), QStringLiteral("MUHAMMAD-ABDULLAH-TRADERS"));
        // The column must be wider than the text alone, because a cell also has margins; at equal
        // width the end of the name would be cut.
        QVERIFY(members->columnWidth(0) > members->fontMetrics().horizontalAdvance(members->item(0, 0)->text()));
        // Both columns together fit the visible part, so the long name does not push the second
        // one out of sight.
        QVERIFY(members->columnWidth(0) + members->columnWidth(1) <= members->viewport()->width());
    }

    void changePassword()
    {
        testsupport::FreshDatabase fresh;
        manager().setPassword(1, QStringLiteral("old"));
        manager().loginSucceeded(manager().checkLogin(QStringLiteral("ADMINISTRATOR"), QStringLiteral("old")));
        testsupport::ScriptedAnswerer answers;
        // The three messages come in the order of the three clicks on OK below: a wrong current
        // password, a right one with the new boxes empty, and at last everything filled in.
        answers.expect(QStringLiteral("Change Password"), QStringLiteral("The current password is not correct."));
        answers.expect(QStringLiteral("Change Password"), QStringLiteral("The password may not be empty."));
        answers.expect(QStringLiteral("Change Password"), QStringLiteral("The password has been changed."));
        QDialog *d = manager().ChangePasswordForm();
        testsupport::fill(d, QStringLiteral("txt_OldPassword"), QStringLiteral("OLD"));
        testsupport::click(d, QStringLiteral("cmd_OK"));
        QVERIFY(login::verifyPassword(QStringLiteral("old"), storedPassword(1)));
        testsupport::fill(d, QStringLiteral("txt_OldPassword"), QStringLiteral("old"));
        testsupport::click(d, QStringLiteral("cmd_OK"));
        // The current password is not typed again: after the refusal of an empty new one its box
        // still holds what was entered.
        testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("new one"));
        testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("new one"));
        testsupport::click(d, QStringLiteral("cmd_OK"));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().at(1).icon, widgets::Icon::Critical);
        QVERIFY(login::verifyPassword(QStringLiteral("new one"), storedPassword(1)));
        // The form belongs to the caller, unlike the login form, so it is deleted here.
        delete d;
    }

    void onlyAnAdministratorSetsOthersPasswords()
    {
        testsupport::FreshDatabase fresh;
        addLogin(7, QStringLiteral("CLERK"), QStringLiteral("Operator"));
        manager().setPassword(7, QStringLiteral("clerk pw"));
        // The clerk logs in first. The same window is then opened for both kinds of user to
        // compare what it allows.
        manager().loginSucceeded(manager().checkLogin(QStringLiteral("clerk"), QStringLiteral("clerk pw")));
        std::unique_ptr<QDialog> users(manager().UsersForm());
        QVERIFY(!users->findChild<QPushButton *>(QStringLiteral("cmd_SetPassword"))->isEnabled());
        auto *list = users->findChild<QTableWidget *>(QStringLiteral("lst_Users"));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("ADMINISTRATOR"));
        // The list tells that a password is missing, and not the password or its hash.
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("not set yet"));

        manager().setPassword(1, QStringLiteral("boss"));
        manager().loginSucceeded(manager().checkLogin(QStringLiteral("administrator"), QStringLiteral("boss")));
        // A new form is made after the administrator has logged in. The old one is deleted by
        // this, and the list inside it with it, so the pointer has to be fetched again.
        users.reset(manager().UsersForm());
        list = users->findChild<QTableWidget *>(QStringLiteral("lst_Users"));
        // Row 1 is CLERK. The button acts on the chosen row, so the choice comes before the click.
        list->setCurrentCell(1, 0);
        testsupport::ModalScript script;
        // The administrator gives the new password twice and is not asked for the clerk's present
        // one.
        script.then(QStringLiteral("frm_SetPassword"), [](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("fresh"));
            testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("fresh"));
            testsupport::click(d, QStringLiteral("cmd_OK"));
        });
        testsupport::click(users.get(), QStringLiteral("cmd_SetPassword"));
        QVERIFY(script.done());
        QVERIFY(login::verifyPassword(QStringLiteral("fresh"), storedPassword(7)));

        std::unique_ptr<QDialog> groups(manager().GroupsForm());
        auto *types = groups->findChild<QTableWidget *>(QStringLiteral("lst_Groups"));
        QCOMPARE(types->rowCount(), 2);
        QCOMPARE(types->item(0, 0)->text(), QStringLiteral("Administrator"));
        // The second column counts the logins of a type: one administrator and one operator here.
        QCOMPARE(types->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(types->item(1, 1)->text(), QStringLiteral("1"));
    }
};

TAVO_TEST_MAIN(TestLogin)
#include "tst_login.moc"
