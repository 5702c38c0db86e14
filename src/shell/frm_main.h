// The main window: the MDI frame of every other window, with the menu bar
// built from the menu table, the toolbar, the status bar and the search
// list; log off, shut down, the printer choice and the window arrangements.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>

class QToolBar;
namespace widgets {
class StatusBar;
}
namespace searchlist {
class SearchList;
}

namespace shell {

// The client area: the background picture and the arrangements of the
// child windows.
class DesktopArea : public QMdiArea {
    Q_OBJECT
public:
    explicit DesktopArea(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    bool hasOwnPicture() const { return !m_file.isNull(); }

    // Stacked one above the other, each the full width.
    void tileHorizontally();
    // Side by side, each the full height.
    void tileVertically();
    // The minimized windows in rows along the bottom edge.
    void arrangeIcons();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QList<QMdiSubWindow *> arrangeable() const;
    void tile(Qt::Orientation bands);
    QPixmap m_file;
};

class frm_Main : public QMainWindow {
    Q_OBJECT
public:
    frm_Main();
    ~frm_Main() override;
    static frm_Main *instance();

    QMenuBar *SmartMenu() const;
    QToolBar *Toolbar1() const { return m_toolbar; }
    widgets::StatusBar *sbStatusBar() const { return m_status; }
    searchlist::SearchList *Zo_Search() const { return m_search; }
    DesktopArea *desktop() const { return m_area; }

    // The menu commands with an action of their own; false for the others.
    bool runCommand(const QString &key);
    void LogOff();
    void ShutDown();
    void ChoosePrinter();
    void showInformationBox();
    // Closes every child window by its own closing rules; false, with the
    // rest left open, as soon as one refuses.
    bool closeChildWindows();

    QString buildCaption() const;
    bool isFirstActivationDone() const { return m_firstActivationDone; }
    static bool AppFileExists(const QString &name);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void firstActivation();
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void loadSettings();
    void endNow();

    DesktopArea *m_area = nullptr;
    QToolBar *m_toolbar = nullptr;
    widgets::StatusBar *m_status = nullptr;
    searchlist::SearchList *m_search = nullptr;
    bool m_firstActivationDone = false;
    bool m_ending = false;
};

} // namespace shell
