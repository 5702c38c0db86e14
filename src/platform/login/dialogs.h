// The windows of the login component: connection, log-in, passwords, users
// and groups. Control names follow the program's own (txt_, cmd_, lbl_).
#pragma once

#include "platform/db/connection.h"
#include "platform/login/loginmanager.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace login {

// Where the database is: an SQLite file, or a PostgreSQL server. A new
// SQLite database is made only with New Database File.
class ConnectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionDialog(const db::ConnectionProfile &profile, const QString &error = QString(),
                              QWidget *parent = nullptr);
    db::ConnectionProfile profile() const;

private:
    void engineChanged();
    void tryAccept();
    // Makes a new database file (never over an existing one) and takes it.
    void newDatabaseFile();

    QRadioButton *m_sqlite, *m_postgres;
    QLineEdit *m_file, *m_host, *m_port, *m_database, *m_user;
    QPushButton *m_browse, *m_newFile;
    QLabel *m_error;
};

// The PostgreSQL password, asked for when the server wants one; kept in
// memory for this run only.
class ServerPasswordDialog : public QDialog {
    Q_OBJECT
public:
    ServerPasswordDialog(const db::ConnectionProfile &profile, QWidget *parent = nullptr);
    QString password() const;

private:
    QLineEdit *m_password;
};

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(LoginManager &manager);
    void prepare(); // before every showing

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void tryLogin();
    void changeDatabase();

    LoginManager &m_manager;
    QLabel *m_server, *m_hint;
    QLineEdit *m_name, *m_password;
    bool m_done = false;
};

// A new password, typed twice: for a login that has none yet, or set by an
// administrator.
class SetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    SetPasswordDialog(const QString &loginName, const QString &prompt, QWidget *parent = nullptr);
    QString password() const;

private:
    void tryAccept();
    QLineEdit *m_new, *m_confirm;
};

class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(LoginManager &manager, QWidget *parent = nullptr);

private:
    void tryAccept();
    LoginManager &m_manager;
    QLineEdit *m_old, *m_new, *m_confirm;
};

class RightsEditor;

// What the users and groups windows share: a list of logins or login
// types and the rights of the one chosen, which only an administrator may
// change. A save that would leave no administrator able to mend logins and
// rights is refused, nothing written.
class RightsDialog : public QDialog {
    Q_OBJECT
public slots:
    // Offers to save the rights ticked and not saved yet.
    void reject() override;

protected:
    RightsDialog(LoginManager &manager, QWidget *parent);
    // Save Rights and Close at the end of the buttons, the rights editor
    // beside the lists, the window's size; without the program's rights and
    // menu no editor, and the size given.
    void addRightsEditor(QVBoxLayout *layout, QHBoxLayout *lists, QDialogButtonBox *bb, const QSize &withoutRights);
    // Shows the rights of the row, offering first to save those ticked for
    // the row before.
    void showRightsOf(int row);
    bool saveRights();
    // After a refused save: the boxes show the row's rights as stored.
    void showStoredRights(int row);

    // The owner of a row's rights: its name, its stored rights as last
    // read, those read afresh (none when the owner is gone), the
    // statements that write them (run in the save's transaction), and the
    // stored rights kept for the row after a save or a fresh read.
    virtual QString ownerName(int row) const = 0;
    virtual QByteArray storedRights(int row) const = 0;
    virtual std::optional<QByteArray> readStoredRights(int row) const = 0;
    virtual void writeRights(int row, const QByteArray &stored) = 0;
    virtual void keepStoredRights(int row, const QByteArray &stored) = 0;

    LoginManager &m_manager;
    RightsEditor *m_rights = nullptr;
    QPushButton *m_saveRights = nullptr;
    bool m_admin = false;
    int m_shown = -1;
};

// The logins with their employees, types and own rights; an administrator
// sets a login's password and rights here.
class UsersDialog : public RightsDialog {
    Q_OBJECT
public:
    explicit UsersDialog(LoginManager &manager, QWidget *parent = nullptr);

private:
    void load();
    void setPasswordOfSelected();
    QString ownerName(int row) const override;
    QByteArray storedRights(int row) const override;
    std::optional<QByteArray> readStoredRights(int row) const override;
    void writeRights(int row, const QByteArray &stored) override;
    void keepStoredRights(int row, const QByteArray &stored) override;
    QTableWidget *m_list;
    QPushButton *m_setPassword;
};

// The login types (groups), the logins of each, and each type's rights
// template, which a new login of the type starts with.
class GroupsDialog : public RightsDialog {
    Q_OBJECT
public:
    explicit GroupsDialog(LoginManager &manager, QWidget *parent = nullptr);

private:
    void showMembers();
    QString ownerName(int row) const override;
    QByteArray storedRights(int row) const override;
    std::optional<QByteArray> readStoredRights(int row) const override;
    void writeRights(int row, const QByteArray &stored) override;
    void keepStoredRights(int row, const QByteArray &stored) override;
    QTableWidget *m_groups, *m_members;
    struct Group {
        qint64 id;
        QString name;
        QByteArray rights;
        QStringList members;
    };
    QList<Group> m_data;
};

// Whether a connection error means the server wants a password.
bool wantsPassword(const QString &serverMessage);

} // namespace login
