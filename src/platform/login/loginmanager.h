// The login and connection component: the program hands it its windows,
// asks it to connect, and leaves the log-in to it. Logins are the LoginInfo
// rows (names scrambled, passwords salted hashes); a login whose password is
// still Null chooses one at its first log-in.
#pragma once

#include "platform/db/connection.h"
#include "platform/login/rightsrules.h"

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace login {

class LoginDialog;

struct LoginCheck {
    enum Result { Ok, NeedsPassword, Refused };
    Result result = Refused;
    qint32 loginId = 0;
    qint32 employeeCode = 0;
};

class LoginManager : public QObject {
    Q_OBJECT
public:
    static LoginManager &instance();
    ~LoginManager() override;

    // The operations the program calls, in the order of the component's
    // interface. The forms are shown by the caller; each is deleted when it
    // closes, except the login form, which lives as long as the component.
    QDialog *ChangePasswordForm();
    QDialog *LoginForm();
    QDialog *UsersForm();
    QDialog *GroupsForm();
    void SetApplicationTitle(const QString &title) { m_title = title; }
    void SetApplicationPath(const QString &path) { m_path = path; }
    void SetMainForm(QWidget *form) { m_mainForm = form; }
    void SetSplashForm(QWidget *form) { m_splash = form; }
    void SetMenu(QMenuBar *menu) { m_menu = menu; }
    // True once the connection is open and the database is ready. A failure
    // opens the connection dialog, where the user may change the profile
    // and try again, or give up (false).
    bool Connect();
    // What Connect does before any window: the session's database (opened
    // again when the connection was lost), else the stored one, else, on
    // the very first start, a new database in the data folder, which then
    // becomes the stored one. On failure *tried is the profile that failed.
    bool openSessionDatabase(QString *error, db::ConnectionProfile *tried);
    QString ServerName() const;
    db::Connection &Connection() { return db::gConnection; }
    bool ExitRequested() const { return m_exitRequested; }
    void SetRelogin(bool relogin) { m_relogin = relogin; }
    void SetStartingUp(bool startingUp) { m_startingUp = startingUp; }
    qint32 CurrentLoginID() const { return m_currentEmployee; }

    QString applicationTitle() const { return m_title; }
    QString applicationPath() const { return m_path; }
    QWidget *mainForm() const { return m_mainForm; }
    bool isRelogin() const { return m_relogin; }

    // How this component reads the program's data: the scrambled login
    // names and types, and the preparation of a newly opened database.
    void setUnscrambler(std::function<QString(const QByteArray &)> f) { m_unscramble = std::move(f); }
    void setDatabasePreparer(std::function<void(db::Connection &)> f) { m_prepare = std::move(f); }
    // The program's rights; without them the menu is left as it is and the
    // users and groups windows show no rights.
    void setRightsRules(std::shared_ptr<RightsRules> rules) { m_rules = std::move(rules); }
    RightsRules *rightsRules() const { return m_rules.get(); }
    QMenuBar *menu() const { return m_menu; }
    // Disables every menu item the logged-in login's rights close, with all
    // a closed menu holds and every menu left without an enabled item;
    // enables the rest. Done after every log-in.
    void applyRights();

    // The log-in check behind the login form.
    LoginCheck checkLogin(const QString &loginName, const QString &password);
    // Stores a login's new password as a salted hash.
    void setPassword(qint32 loginId, const QString &password);
    // The first password of a login that has none; refused (db::Error) when
    // one was set meanwhile.
    void setFirstPassword(qint32 loginId, const QString &password);
    // Whether the current password of a login is this one.
    bool passwordMatches(qint32 loginId, const QString &password);
    // Whether a login's type is "Administrator".
    bool isAdministrator(qint32 loginId);
    qint32 currentLoginId() const { return m_currentLogin; }
    // True while no login has a password yet: the very first start.
    bool isFirstStart();

    // Opens the database of another profile in place of the current one
    // and stores the profile; on failure the current one stays (throws
    // db::Error).
    void switchDatabase(const db::ConnectionProfile &profile);
    // Makes a new, prepared SQLite database file; refuses (db::Error) a
    // name that exists and a folder that does not.
    void createDatabaseFile(const QString &file);

    // The login form's outcomes.
    void loginSucceeded(const LoginCheck &who);
    void loginAbandoned();

    QString unscramble(const QByteArray &b) const;

    // Back to the state before start-up (tests).
    void reset();

private:
    LoginManager() = default;
    // Opens the profile on gConnection and prepares the database; asks for
    // a PostgreSQL password when the server wants one that libpq has not.
    bool open(db::ConnectionProfile profile, QString *error, bool firstStart = false);
    // A hash weaker than today's is made anew once its password is known.
    void renewHash(qint32 loginId, const QString &password, const QString &stored);

    QString m_title, m_path;
    QPointer<QWidget> m_mainForm, m_splash;
    QPointer<QMenuBar> m_menu;
    bool m_exitRequested = false, m_relogin = false, m_startingUp = false;
    qint32 m_currentLogin = 0, m_currentEmployee = 0;
    std::function<QString(const QByteArray &)> m_unscramble;
    std::function<void(db::Connection &)> m_prepare;
    std::shared_ptr<RightsRules> m_rules;
    std::unique_ptr<LoginDialog> m_loginForm;
    // The database of this session, with a password typed for it.
    db::ConnectionProfile m_session;
    bool m_hasSession = false;
};

} // namespace login
