// What the other windows use of the main window, without its class: the
// status bar's message panel, the search list, the lock of a long save, and
// the program's own temporary files.
#pragma once

#include <QPointer>
#include <QString>

class QWidget;
namespace widgets {
class StatusBar;
}
namespace searchlist {
class SearchList;
}

namespace shell {

QWidget *mainWindow();
widgets::StatusBar *mainStatusBar();
// Panel 2 of the main window's status bar, and the date it shows otherwise.
void setMainStatusText(const QString &text);
void restoreMainStatusDate();
QString mainStatusDateText();

// The program's one search list (the main window's; a stand-alone one while
// there is no main window).
searchlist::SearchList &mainSearchList();

// Disables the main window, and every child window with it, for as long as
// it lives (a long save); it is enabled again however the save ends, with
// the child window and the control that were in front before.
class MainWindowLock {
public:
    MainWindowLock();
    ~MainWindowLock();
    MainWindowLock(const MainWindowLock &) = delete;
    MainWindowLock &operator=(const MainWindowLock &) = delete;

private:
    bool m_locked = false;
    QPointer<QWidget> m_front, m_focus;
};

// A path in the program's own temporary folder, removed when the program
// ends by Shut Down or by closing the main window.
QString temporaryFilePath(const QString &name);
void DeleteTempFiles();

} // namespace shell
