/*
 * Takes a user from start-up into the program: it opens the database, checks a login against
 * LoginInfo and enables the menu by that login's rights. Connect tries openSessionDatabase first
 * and falls back to the connection dialog; both go through open, which fills the shared
 * gConnection and records the profile in m_session. The login and password queries run on
 * gConnection, so it has to be open before them. checkLogin answers with a LoginCheck, and
 * loginSucceeded turns that into the current login and employee, from which applyRights sets the
 * menu.
 */
#include "platform/login/loginmanager.h"

#include "platform/login/connectionwords.h"
#include "platform/login/dialogs.h"
#include "platform/login/password.h"
#include "platform/login/profile.h"
#include "platform/settings/settings.h"
#include "platform/widgets/program.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>
#include <sys/stat.h>

namespace login {

namespace {
// The folder and those above it, for the owner alone.
void makeOwnFolder(const QString &path)
{
    // The helper answers with the folder that failed, or nothing on success. Thrown as a
    // db::Error, the failure is caught in open like any other refused connection.
    if (const QString failed = settings::makeOwnFolder(path); !failed.isEmpty())
        throw db::Error(db::Error::Kind::Connection, QStringLiteral("Tavo cannot make the folder %1.").arg(failed));
}

// Opens or closes each action of the list by the closed keys; a menu is open
// when its own key is and some item in it is. Answers whether any is open.
bool applyToActions(const QList<QAction *> &actions, const QSet<QString> &closed, bool parentOpen)
{
    // Works from the innermost menus outwards. If a menu's own key is open but its two items are
    // both closed, the inner call answers false and the menu is disabled too.
    bool anyOpen = false;
    for (QAction *a : actions) {
        // The action's key is put in upper case and the set is searched as it stands, so the
        // closed keys must be in upper case to match.
        bool open = parentOpen && !closed.contains(a->data().toString().toUpper());
        // The recursive call stands before the && so that it runs for a closed menu as well; its
        // items then get parentOpen false and are disabled one by one.
        if (QMenu *sub = a->menu())
            open = applyToActions(sub->actions(), closed, open) && open;
        a->setEnabled(open);
        // A separator is no way into anything.
        if (!a->isSeparator())
            anyOpen = anyOpen || open;
    }
    return anyOpen;
}
} // namespace

LoginManager &LoginManager::instance()
{
    static LoginManager m;
    return m;
}

// Defined here, where dialogs.h makes LoginDialog a complete type; the header only declares it,
// and unique_ptr needs the full type to delete the form.
LoginManager::~LoginManager() = default;

QDialog *LoginManager::LoginForm()
{
    // Built at the first request and kept; prepare runs at each request, so the kept form is made
    // ready again. The exit flag is cleared so that an earlier abandoned log-in is not taken for
    // this one.
    if (!m_loginForm)
        m_loginForm = std::make_unique<LoginDialog>(*this);
    m_exitRequested = false;
    m_loginForm->prepare();
    return m_loginForm.get();
}

QDialog *LoginManager::ChangePasswordForm()
{
    // A new dialog for each call, owned by the main form when there is one. The caller must not
    // use the pointer after the dialog has closed.
    auto *d = new ChangePasswordDialog(*this, m_mainForm);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

QDialog *LoginManager::UsersForm()
{
    auto *d = new UsersDialog(*this, m_mainForm);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

QDialog *LoginManager::GroupsForm()
{
    auto *d = new GroupsDialog(*this, m_mainForm);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

QString LoginManager::ServerName() const
{
    // With no open connection the name comes from the stored profile, not from m_session.
    return db::gConnection.isOpen() ? db::gConnection.serverName() : storedProfile().serverName();
}

QString LoginManager::unscramble(const QByteArray &b) const
{
    // Until an unscrambler is set, the bytes are read as plain Latin-1.
    return m_unscramble ? m_unscramble(b) : QString::fromLatin1(b);
}

// The profile is taken by value: a password typed during the attempt reaches gConnection and
// m_session but not the caller's copy, which is the one the callers store.
bool LoginManager::open(db::ConnectionProfile profile, QString *error, bool firstStart)
{
    // A second pass happens only after a password was typed. The profile's password is then no
    // longer empty, so another refusal returns false instead of asking again.
    for (;;) {
        try {
            if (profile.engine == db::Engine::SQLite && firstStart) {
                // The very first start: the data folder and the database in
                // it are made now, for the user alone. Several programs
                // starting at once make one database between them.
                makeOwnFolder(QFileInfo(db::sqliteFilePath(profile.file)).absolutePath());
                // The result is not looked at: a file that another program made first is simply
                // opened below.
                db::createSqliteDatabase(profile.file, [this](db::Connection &c) {
                    if (m_prepare)
                        m_prepare(c);
                });
            }
            db::gConnection.open(profile);
            try {
                // The preparer also runs on a database just created and prepared above, and again
                // whenever a live session is checked, so it must bear being repeated on the same
                // database.
                db::gConnection.checkWritable();
                if (m_prepare)
                    m_prepare(db::gConnection);
            } catch (...) {
                // Callers read isOpen to tell a lost connection from a live one, so a database
                // that failed its checks must not stay open.
                db::gConnection.close();
                throw;
            }
            m_session = profile;
            m_hasSession = true;
            return true;
        } catch (const db::Error &e) {
            *error = connectionRefusal(profile, e);
            // Asks only when no password was given and the server's message wants one. Cancelling
            // or leaving it empty returns false, with *error still holding the refusal.
            if (profile.engine == db::Engine::PostgreSQL && profile.password.isEmpty()
                && e.kind() == db::Error::Kind::Connection && wantsPassword(e.message())) {
                ServerPasswordDialog ask(profile, m_mainForm && m_mainForm->isVisible() ? m_mainForm.data() : nullptr);
                if (ask.exec() == QDialog::Accepted && !ask.password().isEmpty()) {
                    profile.password = ask.password();
                    continue;
                }
            }
            return false;
        }
    }
}

bool LoginManager::openSessionDatabase(QString *error, db::ConnectionProfile *tried)
{
    db::Connection &c = db::gConnection;
    if (c.isOpen()) {
        bool alive = false;
        try {
            // A small query finds out whether the connection still answers, since isOpen alone
            // does not show that the server has gone. What fails after it is the database
            // refusing, not the connection.
            c.scalar(QStringLiteral("SELECT 1"));
            alive = true;
            // A connection opened by other means than open is adopted as the session's, so that a
            // later loss reconnects to the same database.
            if (!m_hasSession) {
                m_session = c.profile();
                m_hasSession = true;
            }
            if (m_prepare)
                m_prepare(c);
            return true;
        } catch (const db::Error &e) {
            *error = connectionRefusal(c.profile(), e);
            // A live connection to a database that now refuses stays as it
            // is (a log off carries on under it); a lost one is opened afresh.
            if (alive) {
                *tried = c.profile();
                return false;
            }
        }
    }
    // The database of this session, even when the stored choice changed
    // meanwhile; before any, the stored one; with none stored, the very
    // first start, which makes the database in the data folder.
    const bool firstStart = !m_hasSession && !hasStoredProfile();
    *tried = m_hasSession ? m_session : storedProfile();
    if (!open(*tried, error, firstStart))
        return false;
    // Stored only after the opening succeeded, so a failed first start is still a first start the
    // next time.
    if (firstStart)
        storeProfile(*tried);
    return true;
}

bool LoginManager::Connect()
{
    QString error;
    db::ConnectionProfile profile;
    if (openSessionDatabase(&error, &profile))
        return true;
    // Still open means that the live database refused its preparation; the connection dialog is
    // not offered and the connection is kept.
    if (db::gConnection.isOpen())
        return false;
    // Each round shows the profile last tried with its error. Here open is called without
    // firstStart, so its step that creates a database file is skipped.
    for (;;) {
        ConnectionDialog dlg(profile, error, m_mainForm && m_mainForm->isVisible() ? m_mainForm.data() : nullptr);
        if (dlg.exec() != QDialog::Accepted) {
            // Given up during a session (a log off with the server gone): the
            // next command still connects again by itself, to the session's
            // database, once the server is back.
            if (m_hasSession && !db::gConnection.isOpen())
                db::gConnection.keepLost(m_session);
            return false;
        }
        profile = dlg.profile();
        if (open(profile, &error)) {
            storeProfile(profile);
            return true;
        }
    }
}

void LoginManager::switchDatabase(const db::ConnectionProfile &profile)
{
    // The old profile and the open state are read before open changes them. m_session comes first
    // because it holds a password typed for the session, which spares asking for it again.
    const db::ConnectionProfile old = m_hasSession ? m_session : db::gConnection.profile();
    const bool wasOpen = db::gConnection.isOpen();
    QString error;
    if (open(profile, &error)) {
        storeProfile(profile);
        return;
    }
    if (wasOpen) {
        QString ignored;
        // The error of going back is kept apart, so that the exception tells why the new profile
        // failed.
        open(old, &ignored);
    }
    throw db::Error(db::Error::Kind::Connection, error);
}

void LoginManager::createDatabaseFile(const QString &file)
{
    const QString path = db::sqliteFilePath(file);
    // A false answer from the creation is treated like an existing file, which covers one that
    // appears after the first test. gConnection is not used, so the current session goes on
    // undisturbed.
    if (QFileInfo::exists(path) || !db::createSqliteDatabase(path, [this](db::Connection &c) {
            if (m_prepare)
                m_prepare(c);
        }))
        throw db::Error(
            db::Error::Kind::Connection,
            QStringLiteral("The file %1 exists already. Tavo never overwrites a file: choose a new name.").arg(path));
}

LoginCheck LoginManager::checkLogin(const QString &loginName, const QString &password)
{
    LoginCheck out;
    const QString wanted = loginName.trimmed();
    if (wanted.isEmpty())
        return out;
    // The names are stored scrambled, so they are compared here row by row, without regard to case
    // or outer spaces, and not in SQL.
    db::Recordset rows = db::gConnection.query(
        QStringLiteral("SELECT LoginId, LoginName, EmployeeCode, Password FROM LoginInfo ORDER BY LoginId"));
    // Rows may share a name, so one without a password is only remembered and the search goes on.
    // If login 3 has none and login 7 has one, the password of 7 logs in as 7, although 3 comes
    // first.
    const LoginCheck *firstWithout = nullptr;
    LoginCheck without;
    bool checked = false;
    for (; !rows.eof(); rows.moveNext()) {
        if (rows.isNull(QStringLiteral("LoginName")))
            continue;
        if (unscramble(rows.bytes(QStringLiteral("LoginName"))).trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        LoginCheck who;
        who.loginId = qint32(rows.integer(QStringLiteral("LoginId")));
        who.employeeCode = qint32(rows.integer(QStringLiteral("EmployeeCode")));
        const QString stored = rows.text(QStringLiteral("Password"));
        if (rows.isNull(QStringLiteral("Password")) || stored.isEmpty()) {
            if (!firstWithout) {
                without = who;
                without.result = LoginCheck::NeedsPassword;
                firstWithout = &without;
            }
            continue;
        }
        checked = true;
        if (verifyPassword(password, stored)) {
            who.result = LoginCheck::Ok;
            // Done here because the plain password is at hand and has just been verified; a
            // database error in it does not stop the log-in.
            renewHash(who.loginId, password, stored);
            return who;
        }
    }
    // Whether the name is known or not, the answer takes one hash.
    if (!checked)
        verifyAgainstNothing(password);
    return firstWithout ? without : out;
}

void LoginManager::renewHash(qint32 loginId, const QString &password, const QString &stored)
{
    if (!hashNeedsRenewal(stored))
        return;
    // Only over the hash just checked; a failure leaves the old one, which
    // still works.
    try {
        db::Transaction t(db::gConnection);
        // If the password was changed since it was read, the old hash no longer matches, no row is
        // updated and the newer password stands.
        db::gConnection.execute(
            QStringLiteral("UPDATE LoginInfo SET Password = :new WHERE LoginId = :id AND Password = :old"),
            {{"new", hashPassword(password)}, {"id", loginId}, {"old", stored}});
        t.commit();
    } catch (const db::Error &) {
    }
}

void LoginManager::setPassword(qint32 loginId, const QString &password)
{
    db::Transaction t(db::gConnection);
    const int n = db::gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Password = :p WHERE LoginId = :id"),
                                          {{"p", hashPassword(password)}, {"id", loginId}});
    // No row updated means the login was deleted meanwhile; the exception leaves before the
    // commit.
    if (n != 1)
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("The login no longer exists."));
    t.commit();
}

void LoginManager::setFirstPassword(qint32 loginId, const QString &password)
{
    db::Transaction t(db::gConnection);
    // Only while the login still has none: a password set meanwhile (by the
    // login's owner, elsewhere) is never overwritten.
    const int n = db::gConnection.execute(
        QStringLiteral(
            "UPDATE LoginInfo SET Password = :p WHERE LoginId = :id AND (Password IS NULL OR Password = '')"),
        {{"p", hashPassword(password)}, {"id", loginId}});
    // No row updated has two causes, a deleted login or a password already set; the count tells
    // them apart for the message.
    if (n != 1) {
        const bool exists = db::gConnection
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE LoginId = :id"),
                                        {{"id", loginId}})
                                .toLongLong()
                            > 0;
        throw db::Error(db::Error::Kind::Usage,
                        exists ? QStringLiteral("The password of this login has been set in the meantime. Nothing was "
                                                "changed: log in with that password.")
                               : QStringLiteral("The login no longer exists."));
    }
    t.commit();
}

bool LoginManager::passwordMatches(qint32 loginId, const QString &password)
{
    const QVariant stored = db::gConnection.scalar(QStringLiteral("SELECT Password FROM LoginInfo WHERE LoginId = :id"),
                                                   {{"id", loginId}});
    // A missing login or a Null password answers false before any hash is checked.
    return stored.isValid() && !stored.isNull() && verifyPassword(password, stored.toString());
}

bool LoginManager::isAdministrator(qint32 loginId)
{
    // Read from the database at each call, so a changed type counts from the next check. A missing
    // login or a Null type is no administrator.
    db::Recordset r = db::gConnection.query(QStringLiteral("SELECT LoginType FROM LoginInfo WHERE LoginId = :id"),
                                            {{"id", loginId}});
    return !r.isEmpty() && !r.isNull(QStringLiteral("LoginType"))
           && unscramble(r.bytes(QStringLiteral("LoginType")))
                      .trimmed()
                      .compare(QLatin1String("Administrator"), Qt::CaseInsensitive)
                  == 0;
}

bool LoginManager::isFirstStart()
{
    // Null and empty passwords both count as none, and a table without logins also answers true.
    return db::gConnection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE Password IS NOT NULL AND Password <> ''"))
               .toLongLong()
           == 0;
}

void LoginManager::applyRights()
{
    if (!m_menu || !m_rules)
        return;
    // Unreadable rights close everything: the dispatch would refuse it all.
    QSet<QString> closed;
    bool read = true;
    try {
        // The rights are looked up by employee code, not by login id, so m_currentEmployee must be
        // set before.
        closed = m_rules->closedMenuKeys(m_currentEmployee);
    } catch (const db::Error &) {
        read = false;
    }
    applyToActions(m_menu->actions(), closed, read);
}

void LoginManager::loginSucceeded(const LoginCheck &who)
{
    // Both ids are set before applyRights, which reads the employee.
    m_currentLogin = who.loginId;
    m_currentEmployee = who.employeeCode;
    m_exitRequested = false;
    applyRights();
    // After a log-in again the main form is left as it is. The flag is cleared only below, once
    // this test has used it.
    if (!m_relogin && m_mainForm) {
        m_mainForm->showMaximized();
        m_mainForm->activateWindow();
    }
    m_relogin = false;
    m_startingUp = false;
}

void LoginManager::loginAbandoned()
{
    m_exitRequested = true;
    // Giving up at start-up ends the program; during a log-in again only the exit flag is set, for
    // the caller to read through ExitRequested.
    if (!m_relogin)
        widgets::endProgram(0);
    m_relogin = false;
}

void LoginManager::reset()
{
    // The login form is owned here and is destroyed; the other windows and the menu are only let
    // go, not deleted.
    m_loginForm.reset();
    m_title.clear();
    m_path.clear();
    m_mainForm = nullptr;
    m_splash = nullptr;
    m_menu = nullptr;
    m_rules.reset();
    m_exitRequested = m_relogin = m_startingUp = false;
    m_currentLogin = m_currentEmployee = 0;
    m_session = db::ConnectionProfile();
    m_hasSession = false;
}

} // namespace login
