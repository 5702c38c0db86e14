/*
 * Builds the windows around logging in: choosing the database, giving the server's password,
 * logging in, setting or changing a password, and editing the rights of logins and of login types.
 * The dialogs mainly gather and check what is typed, and LoginManager does the checking of logins
 * and the storing of passwords. LoginDialog has to be readied with prepare() before it is shown,
 * and it ends either in loginSucceeded or in loginAbandoned. The users and groups windows share
 * RightsDialog, which loads, saves and restores the ticked rights through a few row-based methods
 * that each of them supplies. In those two windows the row number is the key to an owner, so list
 * rows and stored data must stay in step. Database errors arrive as db::Error and are shown in a
 * message or a label, or where a fallback exists, passed over.
 */
#include "platform/login/dialogs.h"

#include "platform/db/savepath.h"
#include "platform/login/profile.h"
#include "platform/login/rightseditor.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace login {
namespace {
// Title of the message boxes that the log-in window raises itself; errors caught by guarded()
// carry their own title.
const QString kLoginTitle = QStringLiteral("Login");

// A box without a label, for a window whose text already says what to type; secret hides the
// characters.
QLineEdit *box(QWidget *parent, const char *name, bool secret = false)
{
    auto *e = widgets::box(parent, QLatin1String(name));
    if (secret)
        e->setEchoMode(QLineEdit::Password);
    e->setMinimumWidth(220);
    return e;
}

// A box with its label as a row of the form.
QLineEdit *boxRow(QFormLayout *form, QWidget *parent, const char *name, const QString &labelText, bool secret = false)
{
    const auto row = widgets::labelledBox(parent, QLatin1String(name), labelText);
    if (secret)
        row.box->setEchoMode(QLineEdit::Password);
    // The same least width as in box(), so that the fields of a form line up; a window wanting
    // more sets it again afterwards, as the log-in window does with 300.
    row.box->setMinimumWidth(220);
    form->addRow(row.label, row.box);
    return row.box;
}

// The role decides what a click does: AcceptRole makes the button box emit accepted and RejectRole
// rejected, which the dialogs connect once for the whole box. A button with ActionRole emits
// neither, so its clicked signal must be connected by hand or it does nothing.
QPushButton *button(QDialogButtonBox *bb, const char *name, const QString &text, QDialogButtonBox::ButtonRole role)
{
    QPushButton *b = widgets::button(bb, QLatin1String(name), text);
    bb->addButton(b, role);
    return b;
}

// Starts hidden and empty so that it takes no room; whoever has something to say must both set the
// text and call show().
QLabel *errorLabel(QWidget *parent)
{
    QLabel *l = widgets::label(parent, QStringLiteral("lbl_Error"), QString());
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #a00000;"));
    l->hide();
    return l;
}

// Stops at a database error with a message instead of ending the window.
template <typename F>
bool guarded(F &&f)
{
    // Only db::Error is caught, anything else goes on to the caller. On false the user has already
    // seen the message, so callers just return; variables that f was to fill keep the values they
    // had before.
    try {
        f();
        return true;
    } catch (const db::Error &e) {
        widgets::msgBox(e.message(), widgets::Buttons::Ok, widgets::Icon::Critical, QStringLiteral("Error occured"));
        return false;
    }
}
} // namespace

// Tells from the wording of a connection error whether a password would help. The texts are those
// of PostgreSQL's client library and server: "fe_sendauth: no password supplied" when none was
// given, "password authentication failed for user ..." when it was wrong. Another refusal, such as
// a server that does not answer, gives false.
bool wantsPassword(const QString &m)
{
    return m.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
           || m.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive)
           || m.contains(QLatin1String("fe_sendauth"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- connection

ConnectionDialog::ConnectionDialog(const db::ConnectionProfile &p, const QString &error, QWidget *parent)
    : QDialog(parent)
{
    // Lays out both choices at once and lets engineChanged() enable the fields of the chosen one.
    // The profile passed in fills the fields, and a non-empty error is shown at once, so the
    // window can open with the reason why the last attempt failed.
    setObjectName(QStringLiteral("frm_Connection"));
    setWindowTitle(QStringLiteral("Database Connection"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Where is the database of the books?"), this);
    layout->addWidget(intro);

    // Both radio buttons have the dialog as parent, which makes them exclude each other; that is
    // why watching only the SQLite one is enough further down.
    m_sqlite = new QRadioButton(QStringLiteral("&SQLite database file on this workstation"), this);
    m_sqlite->setObjectName(QStringLiteral("opt_SQLite"));
    m_postgres = new QRadioButton(QStringLiteral("&PostgreSQL server shared by several workstations"), this);
    m_postgres->setObjectName(QStringLiteral("opt_PostgreSQL"));
    layout->addWidget(m_sqlite);

    auto *fileRow = new QHBoxLayout;
    const auto file = widgets::labelledBox(this, QStringLiteral("txt_File"), QStringLiteral("File :"));
    m_file = file.box;
    m_file->setMinimumWidth(220);
    m_browse = widgets::button(this, QStringLiteral("cmd_Browse"), QStringLiteral("&Browse..."));
    fileRow->addSpacing(24);
    fileRow->addWidget(file.label);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    layout->addLayout(fileRow);
    auto *newRow = new QHBoxLayout;
    m_newFile = widgets::button(this, QStringLiteral("cmd_NewDatabaseFile"), QStringLiteral("&New Database File..."));
    newRow->addSpacing(24);
    newRow->addWidget(m_newFile);
    newRow->addStretch(1);
    layout->addLayout(newRow);
    layout->addWidget(m_postgres);

    auto *form = new QFormLayout;
    form->setContentsMargins(24, 0, 0, 0);
    m_host = boxRow(form, this, "txt_Host", QStringLiteral("Host :"));
    m_port = boxRow(form, this, "txt_Port", QStringLiteral("Port :"));
    // Digits alone and at most five of them still allow 0 or 99999, so tryAccept() checks the
    // range.
    widgets::installKeyFilter(m_port, widgets::KeyFilter::Digits);
    m_port->setMaxLength(5);
    m_database = boxRow(form, this, "txt_Database", QStringLiteral("Database :"));
    m_user = boxRow(form, this, "txt_User", QStringLiteral("User :"));
    layout->addLayout(form);
    auto *note = new QLabel(QStringLiteral("The server's password is asked for when it is needed, or read from "
                                           "PostgreSQL's own password file; Tavo never stores it."),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #505050;"));
    layout->addWidget(note);

    m_error = errorLabel(this);
    layout->addWidget(m_error);
    if (!error.isEmpty()) {
        // The text is set before the size is worked out at the end of the constructor, so that the
        // window is made tall enough for it.
        m_error->setText(QStringLiteral("The database could not be opened:\n") + error);
        m_error->show();
    }

    auto *bb = new QDialogButtonBox(this);
    QPushButton *connectButton = button(bb, "cmd_Connect", QStringLiteral("&Connect"), QDialogButtonBox::AcceptRole);
    // One access key per letter: Esc cancels.
    button(bb, "cmd_Cancel", QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connectButton->setDefault(true);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &ConnectionDialog::tryAccept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Covers both directions: choosing PostgreSQL switches this button off and so toggles it too.
    connect(m_sqlite, &QRadioButton::toggled, this, &ConnectionDialog::engineChanged);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // An existing database only: a new one is made with its own button.
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Database File"), m_file->text(),
                                                       QStringLiteral("Tavo databases (*.db);;All files (*)"));
        // A cancelled file dialog gives an empty name, and the path already in the box must then
        // stay.
        if (!f.isEmpty())
            m_file->setText(f);
    });
    connect(m_newFile, &QPushButton::clicked, this, &ConnectionDialog::newDatabaseFile);

    // When the profile is for a server, the file box still gets the default file, so switching to
    // SQLite offers a usable path instead of an empty box.
    const db::ConnectionProfile def = defaultProfile();
    m_file->setText(p.engine == db::Engine::SQLite ? p.file : def.file);
    // The defaults are hints, not text a user would type after: an empty
    // box means the default it shows.
    m_host->setPlaceholderText(QStringLiteral("localhost"));
    // These hints are also data: profile() reads the placeholder back when a box is empty, so a
    // changed hint changes the default that is used.
    m_port->setPlaceholderText(QStringLiteral("5432"));
    m_database->setPlaceholderText(QStringLiteral("tavo"));
    // For an SQLite profile the server boxes are left empty and show their hints; the values of a
    // server profile are filled in as text, even where they equal the defaults.
    const bool server = p.engine == db::Engine::PostgreSQL;
    m_host->setText(server ? p.host : QString());
    m_port->setText(server ? QString::number(p.port) : QString());
    m_database->setText(server ? p.database : QString());
    m_user->setText(server ? p.user : QString());
    (p.engine == db::Engine::SQLite ? m_sqlite : m_postgres)->setChecked(true);
    // Called by hand because checking the PostgreSQL button leaves the SQLite one unchecked as it
    // was, so no toggled signal comes and the file fields would stay enabled.
    engineChanged();
    // A window is first given at most two thirds of the screen's height,
    // which a refusal with what to do may need more than: all of it shows.
    adjustSize();
    // The width is kept and the height only grows: with a height of 400 and a layout that needs
    // 460 at this width, the window becomes 460 high; with a need of 350 it stays at 400.
    resize(width(), qMax(height(), layout->totalHeightForWidth(width())));
}

// Fields of the engine not chosen are disabled but keep their text, so going back and forth
// between the two loses nothing.
void ConnectionDialog::engineChanged()
{
    const bool lite = m_sqlite->isChecked();
    m_file->setEnabled(lite);
    m_browse->setEnabled(lite);
    m_newFile->setEnabled(lite);
    for (QLineEdit *e : {m_host, m_port, m_database, m_user})
        e->setEnabled(!lite);
}

// Builds the profile from the fields of the chosen engine without judging it; tryAccept() does
// that. It can be called after the dialog has closed, as LoginDialog::changeDatabase() does.
db::ConnectionProfile ConnectionDialog::profile() const
{
    if (m_sqlite->isChecked())
        return db::ConnectionProfile::sqlite(m_file->text().trimmed());
    // Spaces alone count as empty. An empty port box gives its hint "5432" and so 5432, while "
    // 5433 " gives 5433.
    const auto orDefault = [](const QLineEdit *e) {
        const QString typed = e->text().trimmed();
        return typed.isEmpty() ? e->placeholderText() : typed;
    };
    // The user has no hint and no default, so an empty box stays empty here and is refused in
    // tryAccept(). A port text that is no number becomes 0 through toInt(), which is out of range
    // and refused as well.
    return db::ConnectionProfile::postgres(orDefault(m_host), orDefault(m_port).toInt(), orDefault(m_database),
                                           m_user->text().trimmed());
}

// Checks only that the entries are complete and in range; no connection is tried here. The first
// problem found is shown in the label and the window stays open with everything typed. For
// example, port 70000 with a host, database and user given gets the message about 1 to 65535.
void ConnectionDialog::tryAccept()
{
    const db::ConnectionProfile p = profile();
    QString missing;
    if (p.engine == db::Engine::SQLite && p.file.isEmpty())
        missing = QStringLiteral("Please name the database file.");
    else if (p.engine == db::Engine::PostgreSQL && (p.host.isEmpty() || p.database.isEmpty() || p.user.isEmpty()))
        missing = QStringLiteral("Please give the host, the database and the user.");
    else if (p.engine == db::Engine::PostgreSQL && (p.port <= 0 || p.port > 65535))
        missing = QStringLiteral("The port is a number from 1 to 65535.");
    if (!missing.isEmpty()) {
        m_error->setText(missing);
        m_error->show();
        return;
    }
    accept();
}

// Asks for a name, has LoginManager create the database, and then accepts the dialog with that
// file as the choice. Cancelling or a refusal leaves the window open and the engine and file
// fields as they were.
void ConnectionDialog::newDatabaseFile()
{
    // The file dialog starts in the folder of the file now named, for example /data for
    // /data/books.db, and in the home folder when that folder does not exist.
    QString folder = QFileInfo(m_file->text()).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog ask(this, QStringLiteral("New Database File"), folder,
                    QStringLiteral("Tavo databases (*.db);;All files (*)"));
    ask.setObjectName(QStringLiteral("dlg_NewDatabaseFile"));
    ask.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "books" becomes "books.db".
    ask.setDefaultSuffix(QStringLiteral("db"));
    // The refusal of an existing file is ours, not an offer to replace it.
    ask.setOption(QFileDialog::DontConfirmOverwrite);
    if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
        return;
    const QString file = ask.selectedFiles().constFirst();
    try {
        LoginManager::instance().createDatabaseFile(file);
    } catch (const db::Error &e) {
        // Shown in the label of this window, which stays open, so another name can be tried at
        // once.
        m_error->setText(e.message());
        m_error->show();
        return;
    }
    // The engine and the file must be set before accept(), because the caller reads them through
    // profile() afterwards; the button can be used while the file fields are enabled, and this
    // keeps the choice explicit.
    m_sqlite->setChecked(true);
    m_file->setText(file);
    accept();
}

ServerPasswordDialog::ServerPasswordDialog(const db::ConnectionProfile &p, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_ServerPassword"));
    setWindowTitle(QStringLiteral("Database Password"));
    auto *layout = new QVBoxLayout(this);
    // Both values go into one arg() call, which replaces the markers in a single pass; with two
    // calls in a row, a server name containing %2 would be taken for the place of the user.
    layout->addWidget(new QLabel(
        QStringLiteral("The server %1 asks for the password of the user %2.").arg(p.serverName(), p.user), this));
    m_password = box(this, "txt_Password", true);
    layout->addWidget(m_password);
    auto *bb = new QDialogButtonBox(this);
    button(bb, "cmd_OK", QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    button(bb, "cmd_Cancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Given back exactly as typed, without trimming, since spaces may belong to a password.
QString ServerPasswordDialog::password() const { return m_password->text(); }

// ---------------------------------------------------------------- log-in

LoginDialog::LoginDialog(LoginManager &manager) : m_manager(manager)
{
    // Builds the fixed parts only. The window title, the database line, the first-start hint and
    // the focus depend on the open database and are set by prepare(), which must run before the
    // window is shown.
    setObjectName(QStringLiteral("frm_Login"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(
        widgets::caption(this, QStringLiteral("lbl_Heading"), QStringLiteral("Kessan M"), {.scale = 1.8}));
    m_server = widgets::label(this, QStringLiteral("lbl_Server"), QString());
    m_server->setWordWrap(true);
    m_server->setStyleSheet(QStringLiteral("color: #505050;"));
    layout->addWidget(m_server);
    m_hint = widgets::label(this, QStringLiteral("lbl_Hint"), QString());
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("background: #fff6d5; border: 1px solid #e0c870; padding: 6px;"));
    layout->addWidget(m_hint);

    auto *form = new QFormLayout;
    m_name = boxRow(form, this, "txt_LoginName", QStringLiteral("Login &Name :"));
    m_name->setMaxLength(50);
    m_password = boxRow(form, this, "txt_Password", QStringLiteral("&Password :"), true);
    // The password boxes of the log-in, set and change windows share this limit; were it lower
    // here, a longer password could be set but never typed at log-in.
    m_password->setMaxLength(150);
    for (QLineEdit *e : {m_name, m_password})
        e->setMinimumWidth(300);
    layout->addLayout(form);

    auto *bb = new QDialogButtonBox(this);
    QPushButton *ok = button(bb, "cmd_Login", QStringLiteral("&Login"), QDialogButtonBox::AcceptRole);
    QPushButton *database = button(bb, "cmd_Database", QStringLiteral("&Database..."), QDialogButtonBox::ActionRole);
    button(bb, "cmd_Exit", QStringLiteral("E&xit"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &LoginDialog::tryLogin);
    connect(bb, &QDialogButtonBox::rejected, this, &LoginDialog::reject);
    // The Database button has ActionRole, so the button box does not close the window for it and
    // its click is connected directly.
    connect(database, &QPushButton::clicked, this, &LoginDialog::changeDatabase);
    // Its size is its content's (the first-start hint comes and goes); it
    // cannot be stretched or maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

// Readies the window for a fresh attempt and may be called repeatedly: at each showing and again
// after a switch of database. The name is kept, the password is cleared, and the focus goes to the
// name when that is empty, otherwise to the password.
void LoginDialog::prepare()
{
    // Arms reject() and closeEvent() again; with m_done left true from an earlier round, Exit and
    // the close box would not give up the log-in.
    m_done = false;
    setWindowTitle((m_manager.applicationTitle().isEmpty() ? widgets::applicationTitle() : m_manager.applicationTitle())
                   + QStringLiteral(" - Login"));
    m_server->setText(QStringLiteral("Database : ") + m_manager.ServerName());
    // A database that cannot answer counts as no first start: the hint is then hidden, and the
    // window still opens so that another database can be chosen.
    bool first = false;
    try {
        first = m_manager.isFirstStart();
    } catch (const db::Error &) {
    }
    m_hint->setText(QStringLiteral("First start: log in as ADMINISTRATOR and choose the administrator's password."));
    m_hint->setVisible(first);
    m_password->clear();
    (m_name->text().isEmpty() ? m_name : m_password)->setFocus();
}

// Goes from the typed name and password to a logged-in user. checkLogin() gives Ok, NeedsPassword
// or a refusal; a login that needs a password gets one chosen here and then goes on as if Ok.
// Every early return leaves the window open for another try.
void LoginDialog::tryLogin()
{
    // Only the name is demanded. An empty password goes on to checkLogin(), since a login that has
    // none yet must be able to get through to choosing one.
    if (m_name->text().trimmed().isEmpty()) {
        widgets::msgBox(QStringLiteral("Please enter the login name."), widgets::Buttons::Ok,
                        widgets::Icon::Information, kLoginTitle);
        m_name->setFocus();
        return;
    }
    LoginCheck who;
    if (!guarded([&] { who = m_manager.checkLogin(m_name->text(), m_password->text()); }))
        return;
    if (who.result == LoginCheck::NeedsPassword) {
        // The name is trimmed and put in capitals for display only; the password is stored under
        // the id that checkLogin() returned.
        SetPasswordDialog set(m_name->text().trimmed().toUpper(),
                              QStringLiteral("The login %1 has no password yet. Choose its password; you will log in "
                                             "with it from now on.")
                                  .arg(m_name->text().trimmed().toUpper()),
                              this);
        if (set.exec() != QDialog::Accepted)
            return;
        if (!guarded([&] { m_manager.setFirstPassword(who.loginId, set.password()); }))
            return;
        // The password has just been stored, so the log-in counts as passed without asking for it
        // a second time.
        who.result = LoginCheck::Ok;
    }
    if (who.result != LoginCheck::Ok) {
        // One message for a wrong name and a wrong password alike, so it does not tell which names
        // exist.
        widgets::msgBox(QStringLiteral("The login name or the password is not correct."), widgets::Buttons::Ok,
                        widgets::Icon::Critical, kLoginTitle);
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // Set before loginSucceeded(), so that a close or reject of this window from then on does
    // nothing and loginAbandoned() is not called for a log-in that worked.
    m_done = true;
    m_password->clear();
    // The main window shows before this form goes, so the program never
    // stands without a window.
    m_manager.loginSucceeded(who);
    accept();
}

// The dialog is made once, outside the loop, so after a failed attempt it opens again with the
// entries as the user left them. The loop ends with a successful switch or with Cancel.
void LoginDialog::changeDatabase()
{
    // Starts from the open database; when none is open, as after a failed connection, from the
    // stored profile.
    ConnectionDialog dlg(db::gConnection.isOpen() ? db::gConnection.profile() : storedProfile(), QString(), this);
    while (dlg.exec() == QDialog::Accepted) {
        try {
            m_manager.switchDatabase(dlg.profile());
            // The title, the database line and the first-start hint belong to the old database
            // until this call.
            prepare();
            return;
        } catch (const db::Error &e) {
            widgets::msgBox(QStringLiteral("The database could not be opened:\n") + e.message(), widgets::Buttons::Ok,
                            widgets::Icon::Critical, QStringLiteral("Database Connection"));
        }
    }
}

// The one way of giving up, used by Exit, by Esc and through closeEvent() by the close box. m_done
// makes it work once per prepare(), so loginAbandoned() is not called twice or after a successful
// log-in.
void LoginDialog::reject()
{
    if (m_done)
        return;
    m_done = true;
    QDialog::reject();
    m_manager.loginAbandoned();
}

void LoginDialog::closeEvent(QCloseEvent *e)
{
    // The close box gives up like Exit.
    if (!m_done) {
        // The close event itself is refused and the window goes through reject() instead, so that
        // the manager learns of it.
        e->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(e);
}

// ---------------------------------------------------------------- passwords

SetPasswordDialog::SetPasswordDialog(const QString &loginName, const QString &prompt, QWidget *parent) : QDialog(parent)
{
    // Only collects a new password; storing it is left to the caller, who reads password() after
    // the dialog is accepted. The prompt explains the occasion, since the window serves both a
    // first password and a reset by an administrator.
    setObjectName(QStringLiteral("frm_SetPassword"));
    setWindowTitle(QStringLiteral("Set Password - ") + loginName);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(prompt, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    m_new = boxRow(form, this, "txt_NewPassword", QStringLiteral("&New Password :"), true);
    m_confirm = boxRow(form, this, "txt_ConfirmPassword", QStringLiteral("C&onfirm :"), true);
    m_new->setMaxLength(150);
    m_confirm->setMaxLength(150);
    layout->addLayout(form);
    auto *bb = new QDialogButtonBox(this);
    button(bb, "cmd_OK", QStringLiteral("&Save"), QDialogButtonBox::AcceptRole)->setDefault(true);
    button(bb, "cmd_Cancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &SetPasswordDialog::tryAccept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString SetPasswordDialog::password() const { return m_new->text(); }

namespace {
// The checks of a new password typed twice; empty when it will do.
QString newPasswordProblem(const QString &password, const QString &again)
{
    // The empty case comes first: two empty boxes are equal and would otherwise pass. The
    // comparison is exact, so "Secret" and "secret" or a trailing space count as different.
    if (password.isEmpty())
        return QStringLiteral("The password may not be empty.");
    if (password != again)
        return QStringLiteral("The two passwords are not the same.");
    return QString();
}
} // namespace

void SetPasswordDialog::tryAccept()
{
    const QString problem = newPasswordProblem(m_new->text(), m_confirm->text());
    if (!problem.isEmpty()) {
        widgets::msgBox(problem, widgets::Buttons::Ok, widgets::Icon::Critical, windowTitle());
        // Typed again from the start: which of the two was wrong is unseen.
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    }
    accept();
}

ChangePasswordDialog::ChangePasswordDialog(LoginManager &manager, QWidget *parent) : QDialog(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("frm_ChangePassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_old = boxRow(form, this, "txt_OldPassword", QStringLiteral("C&urrent Password :"), true);
    m_new = boxRow(form, this, "txt_NewPassword", QStringLiteral("&New Password :"), true);
    m_confirm = boxRow(form, this, "txt_ConfirmPassword", QStringLiteral("C&onfirm :"), true);
    // The current password needs the same limit as the new one, or a long password could be set
    // but no longer confirmed here.
    for (QLineEdit *e : {m_old, m_new, m_confirm})
        e->setMaxLength(150);
    layout->addLayout(form);
    auto *bb = new QDialogButtonBox(this);
    button(bb, "cmd_OK", QStringLiteral("&Change"), QDialogButtonBox::AcceptRole)->setDefault(true);
    button(bb, "cmd_Cancel", QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::tryAccept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Checks the current password first, then the two new ones, and stores only when both pass. Each
// failure clears just the boxes that must be typed again, so a mistyped new password does not cost
// the current one.
void ChangePasswordDialog::tryAccept()
{
    const QString title = windowTitle();
    // Stays false if the database fails, but guarded() then returns false and the method ends
    // before it is looked at.
    bool matches = false;
    if (!guarded([&] { matches = m_manager.passwordMatches(m_manager.currentLoginId(), m_old->text()); }))
        return;
    if (!matches) {
        widgets::msgBox(QStringLiteral("The current password is not correct."), widgets::Buttons::Ok,
                        widgets::Icon::Critical, title);
        m_old->clear();
        m_old->setFocus();
        return;
    }
    const QString problem = newPasswordProblem(m_new->text(), m_confirm->text());
    if (!problem.isEmpty()) {
        widgets::msgBox(problem, widgets::Buttons::Ok, widgets::Icon::Critical, title);
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    }
    if (!guarded([&] { m_manager.setPassword(m_manager.currentLoginId(), m_new->text()); }))
        return;
    widgets::msgBox(QStringLiteral("The password has been changed."), widgets::Buttons::Ok, widgets::Icon::Information,
                    title);
    accept();
}

// ---------------------------------------------------------------- users and groups

namespace {
// A read-only list that starts with no rows and in which a click selects one whole row; the rights
// windows depend on there being a single current row.
QTableWidget *table(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The optional data lies unseen under Qt::UserRole, which is how the users list carries ids and
// rights. The table owns the item and deletes the one that was in the cell before, so filling a
// list again needs no clearing.
void setCell(QTableWidget *t, int row, int col, const QString &text, const QVariant &data = {})
{
    auto *it = new QTableWidgetItem(text);
    if (data.isValid())
        it->setData(Qt::UserRole, data);
    t->setItem(row, col, it);
}
} // namespace

RightsDialog::RightsDialog(LoginManager &manager, QWidget *parent) : QDialog(parent), m_manager(manager)
{
    // Looked up once, to enable or disable the controls. It is not the guard for saving:
    // saveRights() asks again.
    guarded([&] { m_admin = m_manager.isAdministrator(m_manager.currentLoginId()); });
}

// Called from the constructors of the derived windows, which hand over their layouts and a button
// box that may already hold buttons. It must run before the first row is selected, because
// showRightsOf() does nothing while there is no editor, and the first owner's rights would then
// not appear.
void RightsDialog::addRightsEditor(QVBoxLayout *layout, QHBoxLayout *lists, QDialogButtonBox *bb,
                                   const QSize &withoutRights)
{
    m_saveRights = button(bb, "cmd_SaveRights", QStringLiteral("&Save Rights"), QDialogButtonBox::ActionRole);
    button(bb, "cmd_Close", QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_saveRights, &QPushButton::clicked, this, &RightsDialog::saveRights);
    // Without rules or without a menu there is nothing to tick. The editor is then not made, or
    // fails to be made on a database error; m_rights stays null, the save button is hidden and the
    // window takes its smaller size.
    RightsRules *rules = m_manager.rightsRules();
    if (rules && m_manager.menu())
        guarded([&] { m_rights = new RightsEditor(m_manager.menu(), *rules, this); });
    if (!m_rights) {
        m_saveRights->hide();
        resize(withoutRights);
        return;
    }
    m_rights->setEditable(m_admin);
    m_saveRights->setEnabled(m_admin);
    lists->addWidget(m_rights, 3);
    resize(1000, 600);
}

// Called when another row becomes current. Unsaved ticks are offered for saving first, and a No
// drops them. The same row again returns at once, so ticks not yet saved are not overwritten.
void RightsDialog::showRightsOf(int row)
{
    if (!m_rights || row == m_shown)
        return;
    // Must come before m_shown changes: ownerName() and saveRights() both work on m_shown, and
    // with the new row set already, the old owner's ticks would be written to the new owner.
    if (m_shown >= 0 && m_rights->isModified()
        && widgets::msgBox(QStringLiteral("Save the changes to the rights of %1?").arg(ownerName(m_shown)),
                           widgets::Buttons::YesNo, widgets::Icon::Question, windowTitle())
               == widgets::Answer::Yes)
        saveRights();
    m_shown = row;
    RightsRules *rules = m_manager.rightsRules();
    // Row -1 means that no row is current, and the editor is emptied. The rules can be used
    // without a check because the editor exists only where there were rules.
    m_rights->setLetters(row >= 0 ? rules->letters(storedRights(row)) : QString());
}

// Writes the ticked rights of the row in m_shown and tells whether that worked; reject() keeps the
// window open on false. After a refusal or an error the editor goes back to the stored rights, so
// it does not go on showing ticks that were not saved.
bool RightsDialog::saveRights()
{
    RightsRules *rules = m_manager.rightsRules();
    if (!m_rights || !rules || m_shown < 0)
        return false;
    // Asked again: the window may have stayed open across a change.
    bool admin = false;
    if (!guarded([&] { admin = m_manager.isAdministrator(m_manager.currentLoginId()); })) {
        showStoredRights(m_shown);
        return false;
    }
    if (!admin) {
        widgets::msgBox(QStringLiteral("Only an administrator may change rights."), widgets::Buttons::Ok,
                        widgets::Icon::Information, windowTitle());
        showStoredRights(m_shown);
        return false;
    }
    // The editor works in letters and the database holds another form; rules->stored() makes that
    // form, and rules->letters() turns it back when a row is shown.
    const QString letters = m_rights->letters();
    const QByteArray stored = rules->stored(letters);
    try {
        // The check for an administrator comes after the write but inside the same transaction, so
        // it can still refuse a change once it has been made. An error from either step leaves
        // through runInTransaction and is shown below.
        db::runInTransaction(db::gConnection, [&] {
            writeRights(m_shown, stored);
            rules->requireAdministrator();
        });
    } catch (const db::Error &e) {
        widgets::msgBox(e.message(), widgets::Buttons::Ok, widgets::Icon::Critical, windowTitle());
        showStoredRights(m_shown);
        return false;
    }
    // Only after the transaction has gone through: the list's own copy would otherwise show rights
    // that the database does not hold when the row is chosen again.
    keepStoredRights(m_shown, stored);
    m_rights->setLetters(letters);
    // The logged-in login's own rights may be among those changed.
    m_manager.applyRights();
    widgets::msgBox(QStringLiteral("The rights of %1 have been saved.").arg(ownerName(m_shown)), widgets::Buttons::Ok,
                    widgets::Icon::Information, windowTitle());
    return true;
}

void RightsDialog::showStoredRights(int row)
{
    // Read afresh: the refusal may come of a change made elsewhere. When
    // the database cannot answer, or the owner is gone, the rights last read.
    QByteArray stored = storedRights(row);
    try {
        // An empty optional means that the owner's record is gone, which differs from a record
        // with empty rights; only the latter replaces the copy in the list.
        if (const std::optional<QByteArray> now = readStoredRights(row)) {
            stored = *now;
            keepStoredRights(row, stored);
        }
    } catch (const db::Error &) {
    }
    m_rights->setLetters(m_manager.rightsRules()->letters(stored));
}

// Closing asks about unsaved ticks. No closes without saving, and Yes closes only if saveRights()
// succeeded; otherwise the window stays, now showing the stored rights.
void RightsDialog::reject()
{
    if (m_rights && m_shown >= 0 && m_rights->isModified()
        && widgets::msgBox(QStringLiteral("Save the changes to the rights of %1?").arg(ownerName(m_shown)),
                           widgets::Buttons::YesNo, widgets::Icon::Question, windowTitle())
               == widgets::Answer::Yes
        && !saveRights())
        return;
    QDialog::reject();
}

UsersDialog::UsersDialog(LoginManager &manager, QWidget *parent) : RightsDialog(manager, parent)
{
    // The list is filled before its signal is connected, and the first row is selected last. That
    // selection then runs showRightsOf() once, with the editor and the data both in place.
    setObjectName(QStringLiteral("frm_Users"));
    setWindowTitle(QStringLiteral("Users Management"));
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    m_list = table(this, "lst_Users",
                   {QStringLiteral("Login Name"), QStringLiteral("Employee"), QStringLiteral("Login Type"),
                    QStringLiteral("Password")});
    lists->addWidget(m_list, 2);
    layout->addLayout(lists, 1);
    if (!m_admin) {
        QLabel *note = widgets::label(
            this, QStringLiteral("lbl_Note"),
            QStringLiteral("Only an administrator may set the passwords and the rights of the logins."));
        layout->addWidget(note);
    }
    auto *bb = new QDialogButtonBox(this);
    m_setPassword = button(bb, "cmd_SetPassword", QStringLiteral("Set &Password..."), QDialogButtonBox::ActionRole);
    m_setPassword->setEnabled(m_admin);
    connect(m_setPassword, &QPushButton::clicked, this, &UsersDialog::setPasswordOfSelected);
    addRightsEditor(layout, lists, bb, QSize(620, 360));
    load();
    // The signal's first argument is the new current row, -1 when there is none. Moving between
    // the columns of one row also sends it, which showRightsOf() ignores as the same row.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) { showRightsOf(row); });
    if (m_list->rowCount() > 0)
        m_list->setCurrentCell(0, 0);
}

// Fills the list, at opening and again after a password was set. Column 0 carries the LoginId and
// column 2 the stored rights as hidden data, and the row methods below read them from there, so
// moving these columns means changing those methods too.
void UsersDialog::load()
{
    guarded([&] {
        // The query runs before the row count is touched, so a refused query leaves the earlier
        // list standing. The LEFT JOIN keeps logins that have no employee.
        db::Recordset r = db::gConnection.query(
            QStringLiteral("SELECT l.LoginId, l.LoginName, l.LoginType, l.Password, l.RightsString, e.EmployeeName "
                           "FROM LoginInfo l LEFT JOIN Employees e ON e.EmployeeCode = l.EmployeeCode "
                           "ORDER BY l.LoginId"));
        m_list->setRowCount(r.recordCount());
        for (int i = 0; !r.eof(); r.moveNext(), ++i) {
            setCell(m_list, i, 0, m_manager.unscramble(r.bytes(QStringLiteral("LoginName"))),
                    r.integer(QStringLiteral("LoginId")));
            setCell(m_list, i, 1, r.text(QStringLiteral("EmployeeName")));
            setCell(m_list, i, 2, m_manager.unscramble(r.bytes(QStringLiteral("LoginType"))),
                    r.bytes(QStringLiteral("RightsString")));
            // Only whether a password is there is shown, never the stored value.
            setCell(m_list, i, 3,
                    r.text(QStringLiteral("Password")).isEmpty() ? QStringLiteral("not set yet")
                                                                 : QStringLiteral("set"));
        }
        m_list->resizeColumnsToContents();
    });
}

QString UsersDialog::ownerName(int row) const { return m_list->item(row, 0)->text(); }

QByteArray UsersDialog::storedRights(int row) const { return m_list->item(row, 2)->data(Qt::UserRole).toByteArray(); }

// Runs inside the transaction of saveRights(), and its exception is what stops the save. Setting
// rights equal to the old ones still counts as one row, so any count but 1 means that the login
// was not found.
void UsersDialog::writeRights(int row, const QByteArray &stored)
{
    if (db::gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE LoginId = :id"),
                                {{"r", stored}, {"id", m_list->item(row, 0)->data(Qt::UserRole)}})
        != 1)
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("The login no longer exists."));
}

std::optional<QByteArray> UsersDialog::readStoredRights(int row) const
{
    db::Recordset r = db::gConnection.query(QStringLiteral("SELECT RightsString FROM LoginInfo WHERE LoginId = :id"),
                                            {{"id", m_list->item(row, 0)->data(Qt::UserRole)}});
    // No row means that the login was deleted since the list was read; showStoredRights() then
    // falls back to the list's copy.
    if (r.isEmpty())
        return std::nullopt;
    return r.bytes(QStringLiteral("RightsString"));
}

void UsersDialog::keepStoredRights(int row, const QByteArray &stored)
{
    m_list->item(row, 2)->setData(Qt::UserRole, stored);
}

// Sets the password of the selected login without asking for the old one, which is why the
// administrator's standing is looked up anew first. A database error in that lookup has already
// been shown by guarded(); a login that is no longer an administrator simply ends here.
void UsersDialog::setPasswordOfSelected()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        widgets::msgBox(QStringLiteral("Please Select The Proper Record."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Edit Validation"));
        return;
    }
    // The rights are read again: the window may have stayed open across a change.
    bool admin = false;
    if (!guarded([&] { admin = m_manager.isAdministrator(m_manager.currentLoginId()); }) || !admin)
        return;
    const QString name = m_list->item(row, 0)->text();
    SetPasswordDialog set(name, QStringLiteral("The new password of the login %1:").arg(name), this);
    if (set.exec() != QDialog::Accepted)
        return;
    if (guarded([&] {
            // The id comes from the hidden data of column 0, because the name on show is only its
            // unscrambled text.
            m_manager.setPassword(qint32(m_list->item(row, 0)->data(Qt::UserRole).toLongLong()), set.password());
        })) {
        // The list is read again; the rights shown stay as ticked.
        const QSignalBlocker quiet(m_list);
        load();
        m_list->setCurrentCell(row, 0);
    }
}

GroupsDialog::GroupsDialog(LoginManager &manager, QWidget *parent) : RightsDialog(manager, parent)
{
    // Reads login types and logins once into m_data, one entry for each type in the order of the
    // rows, so a row number serves as index in every method below. The member list is filled from
    // there without another query.
    setObjectName(QStringLiteral("frm_Groups"));
    setWindowTitle(QStringLiteral("Group Management"));
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_groups = table(this, "lst_Groups", {QStringLiteral("Login Type"), QStringLiteral("Logins")});
    m_members = table(this, "lst_Members", {QStringLiteral("Login Name"), QStringLiteral("Employee")});
    // Names are shown whole; the last column takes what room is left.
    for (QTableWidget *t : {m_groups, m_members}) {
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        t->setWordWrap(false);
    }
    left->addWidget(m_groups, 2);
    left->addWidget(m_members, 3);
    lists->addLayout(left, 2);
    layout->addLayout(lists, 1);
    if (!m_admin)
        layout->addWidget(widgets::label(this, QStringLiteral("lbl_Note"),
                                         QStringLiteral("Only an administrator may change the rights of the types.")));
    // Connected while the list is still empty; the first call comes from setCurrentCell() at the
    // end, when m_data and the editor are ready.
    connect(m_groups, &QTableWidget::currentCellChanged, this, &GroupsDialog::showMembers);
    addRightsEditor(layout, lists, new QDialogButtonBox(this), QSize(720, 320));
    guarded([&] {
        db::Recordset types = db::gConnection.query(
            QStringLiteral("SELECT LoginTypeID, TypeName, RightsString FROM LoginTypes ORDER BY LoginTypeID"));
        // Both queries run before anything is added to m_data, so if one of them is refused, the
        // window opens with an empty list.
        db::Recordset logins = db::gConnection.query(
            QStringLiteral("SELECT l.LoginName, l.LoginType, e.EmployeeName FROM LoginInfo l "
                           "LEFT JOIN Employees e ON e.EmployeeCode = l.EmployeeCode ORDER BY l.LoginId"));
        for (; !types.eof(); types.moveNext())
            m_data.append({types.integer(QStringLiteral("LoginTypeID")),
                           m_manager.unscramble(types.bytes(QStringLiteral("TypeName"))),
                           types.bytes(QStringLiteral("RightsString")),
                           {}});
        for (; !logins.eof(); logins.moveNext()) {
            const QString type = m_manager.unscramble(logins.bytes(QStringLiteral("LoginType")));
            // Name and employee travel as one string with a tab between them, which showMembers()
            // splits again.
            const QString who = m_manager.unscramble(logins.bytes(QStringLiteral("LoginName"))) + u'\t'
                                + logins.text(QStringLiteral("EmployeeName"));
            // A login names its type by text and not by id, so the names are compared, without
            // regard to case. A login whose type matches no entry is listed nowhere and counted in
            // no type.
            for (auto &g : m_data)
                if (g.name.compare(type, Qt::CaseInsensitive) == 0)
                    g.members << who;
        }
    });
    m_groups->setRowCount(int(m_data.size()));
    for (int i = 0; i < m_data.size(); ++i) {
        setCell(m_groups, i, 0, m_data.at(i).name);
        setCell(m_groups, i, 1, QString::number(m_data.at(i).members.size()));
    }
    if (!m_data.isEmpty())
        m_groups->setCurrentCell(0, 0);
}

// Shows the members of the current type and then its rights. A row outside m_data, such as -1,
// gives an empty list.
void GroupsDialog::showMembers()
{
    const int row = m_groups->currentRow();
    const QStringList members = row >= 0 && row < m_data.size() ? m_data.at(row).members : QStringList();
    m_members->setRowCount(int(members.size()));
    for (int i = 0; i < members.size(); ++i) {
        // "LOGIN1" with a tab and nothing after it splits into "LOGIN1" and an empty text, so a
        // login without an employee gets an empty second cell.
        const QStringList parts = members.at(i).split(u'\t');
        setCell(m_members, i, 0, parts.value(0));
        setCell(m_members, i, 1, parts.value(1));
    }
    showRightsOf(row);
}

QString GroupsDialog::ownerName(int row) const { return m_data.at(row).name; }

QByteArray GroupsDialog::storedRights(int row) const { return m_data.at(row).rights; }

// The counterpart of the users' version, keyed by the id kept in m_data; an exception here
// likewise stops the save in saveRights().
void GroupsDialog::writeRights(int row, const QByteArray &stored)
{
    if (db::gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = :id"),
                                {{"r", stored}, {"id", m_data.at(row).id}})
        != 1)
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("The login type no longer exists."));
}

std::optional<QByteArray> GroupsDialog::readStoredRights(int row) const
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT RightsString FROM LoginTypes WHERE LoginTypeID = :id"), {{"id", m_data.at(row).id}});
    if (r.isEmpty())
        return std::nullopt;
    return r.bytes(QStringLiteral("RightsString"));
}

// Keeps the copy in m_data level with the database, since storedRights() answers from it when the
// row is chosen again.
void GroupsDialog::keepStoredRights(int row, const QByteArray &stored) { m_data[row].rights = stored; }

} // namespace login
