// The backup window: backs the database up into the file the configured
// backup alias names in the backup folder, and, for a login that may
// restore, changes the backup-set password that every backup carries and
// every restore checks.
#pragma once

#include "shell/form.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class StatusBar;
}

namespace admin {

class frm_BackUpDB : public shell::Form {
    Q_OBJECT
public:
    explicit frm_BackUpDB(QWidget *parent = nullptr);

    QLabel *lbl_Caption, *lbl_Folder;
    QComboBox *Cbo_BackUpDevice;
    QPushButton *cmd_Ok, *cmd_Cancel, *cmd_Password;
    widgets::StatusBar *StatusBar1;

    // Backs the database up to the device (the alias) shown.
    void StartBackUp();

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void ok();
};

// Asks for the backup-set password now in force and the new one twice.
class frm_BackupPassword : public QDialog {
    Q_OBJECT
public:
    explicit frm_BackupPassword(QWidget *parent = nullptr);

    QLineEdit *txt_OldPassword, *txt_NewPassword, *txt_ConfirmPassword;
    QPushButton *cmd_Ok, *cmd_Cancel;

private:
    void change();
};

} // namespace admin
