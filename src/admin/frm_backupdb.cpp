/*
 * Takes a database backup under the configured file name and changes the password that backups
 * carry. Each activation of the window reads the name and the login's rights again; Ok then writes
 * the backup while the window waits, tells the outcome and closes. The password dialog opens only
 * after the right has been checked once more at the click. Files and passwords are handled by the
 * backup functions, whose errors are caught and shown here.
 */
#include "admin/frm_backupdb.h"

#include "admin/backup.h"
#include "core/rights.h"
#include "platform/db/connection.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "shell/formhelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

const QString kPasswordTitle = QStringLiteral("Backup-Set Password");

// The backup-set password decides which backups can be restored, so it is
// changed only by a login that may restore (on a new database, the
// administrator); any login may take a backup.
bool mayChangeBackupPassword()
{
    // The right to the restore menu entry stands for the right to change the password. It is asked
    // anew at each call, so a change of login or rights counts from the next check.
    return !core::isMenuKeyClosed(QStringLiteral("mnuUtilRestoreDatabase"),
                                  login::LoginManager::instance().CurrentLoginID());
}

} // namespace

frm_BackUpDB::frm_BackUpDB(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_BackUpDB"));
    setWindowTitle(QStringLiteral(" Back Up DataBase"));
    setPicture(QStringLiteral("formGraphicsSmall"));
    setBorder(Border::Fixed);
    setFixedSize(470, 250);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(22, 14, 22, 12);
    body->setSpacing(8);
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Back Up DataBase"));
    body->addWidget(lbl_Caption);
    body->addSpacing(6);
    Cbo_BackUpDevice = widgets::box<QComboBox>(this, QStringLiteral("Cbo_BackUpDevice"));
    // The list only displays the one configured name. It is disabled so that nobody expects a
    // choice, and ok() reads the name from it.
    Cbo_BackUpDevice->setEnabled(false);
    QFont bold = Cbo_BackUpDevice->font();
    bold.setBold(true);
    Cbo_BackUpDevice->setFont(bold);
    QLabel *label = widgets::label(this, QString(), QStringLiteral("Database Backup File Name"));
    body->addWidget(label);
    body->addWidget(Cbo_BackUpDevice);
    lbl_Folder = widgets::label(this, QStringLiteral("lbl_Folder"), QString());
    lbl_Folder->setWordWrap(true);
    lbl_Folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(lbl_Folder);
    body->addStretch(1);

    cmd_Password = widgets::button(this, QStringLiteral("cmd_Password"), QStringLiteral("Pass&word..."));
    cmd_Ok = widgets::button(this, QStringLiteral("cmd_Ok"), QStringLiteral("&Ok"));
    cmd_Cancel = widgets::button(this, QStringLiteral("cmd_Cancel"), QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_Password);
    buttons->addStretch(1);
    for (QPushButton *b : {cmd_Ok, cmd_Cancel}) {
        b->setFixedWidth(90);
        buttons->addWidget(b);
    }
    // Ok is the default button of this window, and the password button must not take over that
    // part when it has the focus.
    cmd_Password->setAutoDefault(false);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel();
    layout->addWidget(StatusBar1);

    setDefaultButton(cmd_Ok);
    connect(cmd_Ok, &QPushButton::clicked, this, &frm_BackUpDB::ok);
    connect(cmd_Cancel, &QPushButton::clicked, this, &QWidget::close);
    // Disabled for a login without the right, and refused all the same when
    // it is pressed by other means.
    connect(cmd_Password, &QPushButton::clicked, this, [this] {
        // Starts as false, so the dialog opens only after a check that ran through and said yes.
        // If guardedCall reports a failure, the click ends here.
        bool allowed = false;
        if (!shell::guardedCall([&] { allowed = mayChangeBackupPassword(); }))
            return;
        if (!allowed) {
            cmd_Password->setEnabled(false);
            widgets::msgBox(QStringLiteral("Only a login with rights on Restore Database changes the backup-set "
                                           "password. The administrator gives rights in Users Management."),
                            widgets::Buttons::Ok, widgets::Icon::Information, kPasswordTitle);
            return;
        }
        // exec() returns only when the dialog is closed, so it can live on the stack.
        frm_BackupPassword dialog(this);
        dialog.exec();
    });
}

void frm_BackUpDB::formLoad()
{
    shell::CenterForm(this);
    // There is nothing to choose: the file is the configured one.
    StatusBar1->setPanelText(1, QStringLiteral("Press Ok to back up the database."));
}

// Runs at each activation and not just the first, so a file name or right changed elsewhere shows
// up when the user comes back to this window.
void frm_BackUpDB::formActivate()
{
    try {
        // COALESCE turns a null name into an empty text, so a null, a blank name and an absent row
        // all lead to the default name below.
        db::Recordset r = db::gConnection.query(
            QStringLiteral("SELECT COALESCE(BackUpAlias, '') AS BackUpAlias FROM AppConfig"));
        QString alias = r.recordCount() > 0 ? r.text(QStringLiteral("BackUpAlias")) : QString();
        // A new database has no name configured: the first backup still works.
        if (alias.trimmed().isEmpty())
            alias = backup::defaultBackupAlias();
        // Clearing first keeps repeated activations from piling up names in the list.
        Cbo_BackUpDevice->clear();
        Cbo_BackUpDevice->addItem(alias);
        const bool mayChange = mayChangeBackupPassword();
        cmd_Password->setEnabled(mayChange);
        cmd_Password->setToolTip(
            mayChange
                ? QString()
                : QStringLiteral("Only a login with rights on Restore Database changes the backup-set password."));
    } catch (const std::exception &e) {
        // If the name or the right could not be read, the password button stays disabled. A list
        // that is still empty then makes ok() refuse to start.
        cmd_Password->setEnabled(false);
        shell::ShowErrorMessage(e);
    }
    lbl_Folder->setText(QStringLiteral("Backup folder: %1").arg(QDir::toNativeSeparators(backup::backupFolder())));
    if (cmd_Ok->isEnabled())
        cmd_Ok->setFocus();
}

// Closes the window after the attempt whether the backup worked or not, since StartBackUp has by
// then told the user the outcome.
void frm_BackUpDB::ok()
{
    if (Cbo_BackUpDevice->currentText().trimmed().isEmpty()) {
        widgets::msgBox(QStringLiteral("Please. Select A Valid Back Up Device From Combo Box....."),
                        widgets::Buttons::Ok, widgets::Icon::Information);
        return;
    }
    StatusBar1->setPanelText(1, QStringLiteral("Please Wait While Taking Backup..."));
    // Draws the message at once. The backup runs in this same call, so an ordinary queued update
    // could wait until it is over.
    StatusBar1->repaint();
    StartBackUp();
    close();
}

// Reports each failure itself and returns nothing, so the caller cannot tell success from failure.
void frm_BackUpDB::StartBackUp()
{
    // Override cursors are stacked, so this one needs exactly one restore. Each path below calls
    // done() once, and does so before its message box, so that the box does not appear under a
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait is over when the outcome is told, whichever it is.
    auto done = [this] {
        QApplication::restoreOverrideCursor();
        StatusBar1->setPanelText(1, QString());
    };
    try {
        backup::writeBackup(backup::backupFilePath(Cbo_BackUpDevice->currentText()));
        done();
        widgets::msgBox(QStringLiteral("Backup of Accounts Data Base Completed Successfully"), widgets::Buttons::Ok,
                        widgets::Icon::Information);
    } catch (const backup::BackupError &e) {
        // A BackupError is caught apart from the others because its text comes from description().
        done();
        shell::ShowErrorMessage(e.description());
    } catch (const std::exception &e) {
        done();
        shell::ShowErrorMessage(e);
    }
}

// Asks for the current password and twice for the new one. The dialog is accepted only when
// change() has stored the new password, and Cancel leaves the old one in force.
frm_BackupPassword::frm_BackupPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_BackupPassword"));
    setWindowTitle(kPasswordTitle);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *note = widgets::label(this, QString(),
                                QStringLiteral("Every backup carries the backup-set password, and a backup is restored "
                                               "only while the same password is set."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    auto box = [&](const char *name, const char *text) {
        QLineEdit *b = widgets::box(this, QLatin1String(name));
        b->setEchoMode(QLineEdit::Password);
        b->setMaxLength(150);
        // The form layout makes the text a label with the box as its buddy, so the access key
        // marked by & leads to the box.
        form->addRow(QLatin1String(text), b);
        return b;
    };
    txt_OldPassword = box("txt_OldPassword", "&Current Password :");
    txt_NewPassword = box("txt_NewPassword", "&New Password :");
    txt_ConfirmPassword = box("txt_ConfirmPassword", "Con&firm Password :");
    layout->addLayout(form);
    cmd_Ok = widgets::button(this, QStringLiteral("cmd_Ok"), QStringLiteral("&Ok"));
    cmd_Cancel = widgets::button(this, QStringLiteral("cmd_Cancel"), QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Ok);
    buttons->addWidget(cmd_Cancel);
    layout->addLayout(buttons);
    cmd_Ok->setDefault(true);
    connect(cmd_Ok, &QPushButton::clicked, this, &frm_BackupPassword::change);
    connect(cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(420);
}

// Checks the current password, then that the new one is not empty, then that both entries agree,
// and stores it only after all three. The first failed check ends the method with the dialog still
// open.
void frm_BackupPassword::change()
{
    const QString &title = kPasswordTitle;
    // Selects the refused entry and puts the focus on it, so that the next typing replaces it.
    auto refuse = [&](const QString &text, QLineEdit *box) {
        widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Information, title);
        box->selectAll();
        box->setFocus();
    };
    try {
        if (!backup::backupPasswordMatches(txt_OldPassword->text()))
            return refuse(QStringLiteral("The current backup-set password is not correct."), txt_OldPassword);
        if (txt_NewPassword->text().isEmpty())
            return refuse(QStringLiteral("Please enter the new backup-set password."), txt_NewPassword);
        if (txt_NewPassword->text() != txt_ConfirmPassword->text())
            return refuse(QStringLiteral("The new password and its confirmation differ."), txt_ConfirmPassword);
        backup::setBackupPassword(txt_NewPassword->text());
    } catch (const backup::BackupError &e) {
        // Covers errors from checking the current password as well as from storing the new one.
        // The dialog stays open with its entries, so the user can try again.
        shell::ShowErrorMessage(e.description());
        return;
    }
    widgets::msgBox(QStringLiteral("The backup-set password is changed. Backups taken from now on are restored with "
                                   "it; older ones need the password they were taken under."),
                    widgets::Buttons::Ok, widgets::Icon::Information, title);
    // Reached only after the password has been stored.
    accept();
}

} // namespace admin
