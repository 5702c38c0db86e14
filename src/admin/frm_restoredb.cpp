/*
 * Lets the user browse to a backup file and restores the database from it. Every change of place,
 * by drive, by folder or at the start, goes through setFolder, which rebuilds the folder list,
 * records the place in m_folder and m_drive and has fillFiles list the matching files. The chosen
 * file is put together from m_folder and the selected name. Before restoring, the other windows
 * are closed, and the outcome is reported once the wait cursor is gone.
 */
#include "admin/frm_restoredb.h"

#include "admin/backup.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/messagebox.h"
#include "shell/formhelpers.h"
#include "shell/mdi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

namespace admin {
namespace {

// Item data that holds an entry's full path, as the text shown is only an indented name.
constexpr int kPathRole = Qt::UserRole;

// The mount point that holds the path: the longest root that is a prefix.
int driveOf(const QComboBox *drives, const QString &path)
{
    // Stays -1 when no root holds the path. With the roots "/" and "/home", the path "/home/data"
    // fits both, and "/home" wins with length 5 against 1.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemData(i).toString();
        // The slash is added so that only whole folder names match: "/homework" does not lie under
        // "/home". A root that already ends in a slash, such as "/", gets no second one.
        const bool holds = path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace

frm_RestoreDB::frm_RestoreDB(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_RestoreDB"));
    setWindowTitle(QStringLiteral("* Restore Database Utility *"));
    setPicture(QStringLiteral("formGraphicsLarge"));
    setBorder(Border::Fixed);
    setFixedSize(620, 440);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 14);
    layout->setSpacing(6);
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Restore Database"));
    layout->addWidget(lbl_Caption);

    Drive = widgets::box<QComboBox>(this, QStringLiteral("Drive"));
    Dir = widgets::box<QListWidget>(this, QStringLiteral("Dir"));
    File = widgets::box<QListWidget>(this, QStringLiteral("File"));
    txt_extension = widgets::box(this, QStringLiteral("txt_extension"));
    txt_extension->setMaxLength(20);
    // Set before textChanged is connected, so it triggers no listing while m_folder is still
    // unset.
    txt_extension->setText(QStringLiteral("*.Bak*"));
    lbl_Path = widgets::label(this, QStringLiteral("lbl_Path"), QString());
    lbl_Path->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(3);
    auto labelFor = [&](const QString &text, QWidget *buddy) {
        QLabel *l = widgets::label(this, QString(), text);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(labelFor(QStringLiteral("Drives :"), Drive), 0, 0);
    grid->addWidget(Drive, 1, 0);
    grid->addWidget(labelFor(QStringLiteral("Folders &and Sub Folders  :"), Dir), 2, 0);
    grid->addWidget(Dir, 3, 0);
    grid->addWidget(labelFor(QStringLiteral("Select File :"), File), 0, 1);
    grid->addWidget(File, 1, 1, 3, 1);
    grid->addWidget(labelFor(QStringLiteral("Filter Files:"), txt_extension), 4, 0);
    grid->addWidget(txt_extension, 5, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    layout->addLayout(grid, 1);
    layout->addWidget(lbl_Path);

    cmd_Restore = widgets::button(this, QStringLiteral("cmd_Restore"), QStringLiteral("&Restore"));
    cmd_Close = widgets::button(this, QStringLiteral("cmd_Close"), QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmd_Restore, cmd_Close}) {
        b->setFixedWidth(96);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // activated is sent only for a choice made by the user. The setCurrentIndex calls in setFolder
    // and driveChanged therefore do not lead back into driveChanged.
    connect(Drive, &QComboBox::activated, this, &frm_RestoreDB::driveChanged);
    connect(Dir, &QListWidget::itemActivated, this, &frm_RestoreDB::folderActivated);
    connect(txt_extension, &QLineEdit::textChanged, this, &frm_RestoreDB::fillFiles);
    connect(cmd_Restore, &QPushButton::clicked, this, &frm_RestoreDB::restore);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);

    // The drives must be listed before the first setFolder, which looks its folder up among them
    // to set m_drive.
    fillDrives();
    const QString start = backup::backupFolder();
    // Falls back in steps: the backup folder if it exists, else the home folder, and the root if
    // the one tried cannot be read.
    if (!setFolder(QFileInfo(start).isDir() ? start : QDir::homePath()))
        setFolder(QDir::rootPath());
}

void frm_RestoreDB::formLoad() { shell::CenterForm(this); }

void frm_RestoreDB::fillDrives()
{
    Drive->clear();
    QStringList roots;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady())
            continue;
        roots << s.rootPath();
    }
    // The root is added even if the system did not report it as ready, so that there is at least
    // one drive to choose.
    if (!roots.contains(QDir::rootPath()))
        roots << QDir::rootPath();
    roots.removeDuplicates();
    roots.sort();
    // The text is in the platform's notation, while the data keeps Qt's forward slashes, which
    // driveOf and setFolder work with.
    for (const QString &r : std::as_const(roots))
        Drive->addItem(QDir::toNativeSeparators(r), r);
}

// Returns false before anything is changed, so after a failure the lists and m_folder still show
// the previous folder.
bool frm_RestoreDB::setFolder(const QString &path)
{
    // Made absolute and cleaned, so that m_folder can be compared as plain text with the paths of
    // the entries and the roots of the drives.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QDir dir(clean);
    if (!dir.exists() || !dir.isReadable())
        return false;
    // The folders of the path from its root down, then those inside it.
    Dir->clear();
    const QStyle *st = style();
    QStringList chain;
    // Climbs to the root, putting each parent in front: "/srv/backup" gives "/", "/srv",
    // "/srv/backup".
    for (QString p = clean;; p = QFileInfo(p).absolutePath()) {
        chain.prepend(p);
        if (QDir(p).isRoot())
            break;
    }
    int depth = 0;
    for (const QString &p : std::as_const(chain)) {
        // The file name of a root is empty, so a root is shown by its whole path.
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        // Two spaces for each level: in the example above "/" has none, "srv" two and "backup"
        // four. The subfolders added later get six.
        auto *item = new QListWidgetItem(st->standardIcon(QStyle::SP_DirOpenIcon), QString(depth * 2, u' ') + name,
                                         Dir);
        item->setData(kPathRole, p);
        ++depth;
    }
    // The last row is the open folder itself only until its subfolders are appended, so it is
    // selected here.
    Dir->setCurrentRow(Dir->count() - 1);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(st->standardIcon(QStyle::SP_DirClosedIcon), QString(depth * 2, u' ') + sub,
                                         Dir);
        item->setData(kPathRole, dir.filePath(sub));
    }
    // Has to be set before fillFiles, which lists whatever m_folder names.
    m_folder = clean;
    const int drive = driveOf(Drive, clean);
    // If no listed drive holds the folder, the box and m_drive stay as they were.
    if (drive >= 0) {
        Drive->setCurrentIndex(drive);
        m_drive = drive;
    }
    fillFiles();
    return true;
}

void frm_RestoreDB::driveChanged(int index)
{
    const QString root = Drive->itemData(index).toString();
    if (setFolder(root))
        return;
    shell::ShowErrorMessage(QStringLiteral("The drive %1 cannot be read.").arg(QDir::toNativeSeparators(root)));
    // The box already shows the drive that failed, so it is put back to the one the folder list
    // still belongs to.
    Drive->setCurrentIndex(m_drive);
}

void frm_RestoreDB::folderActivated(QListWidgetItem *item)
{
    // Copied out of the item, because setFolder clears the list and deletes the item with it, and
    // the message below still needs the path.
    const QString path = item->data(kPathRole).toString();
    if (path == m_folder)
        return;
    if (!setFolder(path))
        shell::ShowErrorMessage(QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
}

void frm_RestoreDB::fillFiles()
{
    File->clear();
    // Several patterns may be given, parted by semicolons: "*.Bak*; *.old" becomes "*.Bak*" and
    // "*.old" once trimmed. Pieces of nothing but spaces are dropped, and with no pattern left
    // every file is listed.
    QStringList patterns = txt_extension->text().split(u';', Qt::SkipEmptyParts);
    for (QString &p : patterns)
        p = p.trimmed();
    patterns.removeAll(QString());
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    QDir dir(m_folder);
    // Names are matched without regard to case: "*.Bak*" lists "day.bak".
    dir.setFilter(QDir::Files);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    File->addItems(dir.entryList());
    lbl_Path->setText(QDir::toNativeSeparators(m_folder));
}

QString frm_RestoreDB::chosenFile() const
{
    const QListWidgetItem *item = File->currentItem();
    // A list can keep a current item that is no longer selected; that does not count as a choice,
    // and the result is empty.
    if (!item || !item->isSelected())
        return QString();
    return QDir(m_folder).filePath(item->text());
}

void frm_RestoreDB::restore()
{
    const QString file = chosenFile();
    if (file.isEmpty()) {
        widgets::msgBox(QStringLiteral("Please Select Backup File to Restore."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Backup Validation"));
        return;
    }
    // Windows that hold rows of the database as it is now go first, by
    // their own rules: an entry under way is not written into the restored
    // one, nor dropped unasked.
    if (QMdiArea *area = shell::mdiArea()) {
        // Guarded pointers, because closing one window may destroy another in the list; one that
        // is gone reads as null and is skipped. If a window refuses to close, the restore is given
        // up before the database is touched.
        QList<QPointer<QMdiSubWindow>> others;
        for (QMdiSubWindow *s : area->subWindowList())
            if (s->widget() != this)
                others << s;
        for (const QPointer<QMdiSubWindow> &s : others)
            if (s && !s->close())
                return;
    }
    // Each override must be undone once. Both handlers below only note the error and fall through,
    // so the cursor is back to normal before a message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Zero stands for success. A BackupError brings its own number and text, and any other
    // standard exception is reported under the number Failed.
    int number = 0;
    QString description;
    try {
        backup::restoreDatabase(file);
    } catch (const backup::BackupError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception &e) {
        number = backup::BackupError::Failed;
        description = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (number != 0) {
        widgets::msgBox(QStringLiteral("Error# %1\n\n%2").arg(number).arg(description), widgets::Buttons::Ok,
                        widgets::Icon::Critical, QStringLiteral("Restore Error"));
        // The window stays open after an error, so another file can be tried.
        return;
    }
    widgets::msgBox(QStringLiteral("Restore Operation was Successful"), widgets::Buttons::Ok,
                    widgets::Icon::Information, QStringLiteral("Restore Database"));
    close();
}

} // namespace admin
