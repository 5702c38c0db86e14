// The restore window: a backup file picked by drive (mount point), folder
// and name pattern, checked and put in place of the database.
#pragma once

#include "shell/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace admin {

class frm_RestoreDB : public shell::Form {
    Q_OBJECT
public:
    explicit frm_RestoreDB(QWidget *parent = nullptr);

    QLabel *lbl_Caption, *lbl_Path;
    QComboBox *Drive;
    QListWidget *Dir, *File;
    QLineEdit *txt_extension;
    QPushButton *cmd_Restore, *cmd_Close;

    // The folder whose files are listed.
    QString folder() const { return m_folder; }
    // Shows the folder (and its drive); false, with nothing changed, when
    // it cannot be read.
    bool setFolder(const QString &path);
    // The file's path, or empty when none is chosen.
    QString chosenFile() const;
    void restore();

protected:
    void formLoad() override;

private:
    void fillDrives();
    void driveChanged(int index);
    void fillFiles();
    void folderActivated(QListWidgetItem *item);

    QString m_folder;
    int m_drive = -1;
};

} // namespace admin
