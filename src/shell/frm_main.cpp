/*
 * Runs the main window and the services other windows reach through it: status text, search list,
 * temporary files and a lock for the time it must not be used. The constructor builds the menu,
 * toolbar and status bar from tables and fixed panels; settings wait for the first activation,
 * which either event or a timer from showEvent sets off. Menu and toolbar clicks leave as keys
 * through the dispatcher, and runCommand carries out the keys that belong to this window. LogOff,
 * ShutDown and closeEvent share the closing steps and end in endNow when the program is to stop.
 */
#include "shell/frm_main.h"

#include "core/appconfig.h"
#include "core/menutable.h"
#include "platform/login/loginmanager.h"
#include "platform/searchlist/searchlist.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/program.h"
#include "platform/widgets/statusbar.h"
#include "shell/dispatch.h"
#include "shell/formhelpers.h"
#include "shell/mainwindow.h"
#include "shell/mdi.h"
#include "shell/pictures.h"
#include "shell/printerchoice.h"
#include "shell/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>
#include <QToolBar>

namespace shell {
namespace {

// Set by the constructor and cleared by the destructor; the free functions below test it, as they
// may be called while there is no main window.
frm_Main *gMain = nullptr;

// The C locale gives English day and month names whatever the system's language.
QString dateText(const char *format) { return QLocale::c().toString(wallclock::today(), QLatin1String(format)); }

// The process id keeps two running copies apart: process 4711 uses tavo-4711, and deleting that
// folder leaves the other copy's files alone.
QString temporaryFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tavo-%1").arg(QCoreApplication::applicationPid()));
}

} // namespace

// ---------------------------------------------------------------- what others use

QWidget *mainWindow() { return gMain; }
widgets::StatusBar *mainStatusBar() { return gMain ? gMain->sbStatusBar() : nullptr; }
QString mainStatusDateText() { return dateText("dddd, dd MMMM, yyyy"); }

// Panel 2 holds the date as well as messages, so a message covers the date until
// restoreMainStatusDate is called.
void setMainStatusText(const QString &text)
{
    if (widgets::StatusBar *s = mainStatusBar())
        s->setPanelText(2, text);
}

void restoreMainStatusDate() { setMainStatusText(mainStatusDateText()); }

searchlist::SearchList &mainSearchList()
{
    if (gMain && gMain->Zo_Search())
        return *gMain->Zo_Search();
    // Made at the first call without a main window and kept until the program ends, so the
    // reference returned stays valid.
    static searchlist::SearchList standAlone;
    return standAlone;
}

MainWindowLock::MainWindowLock()
{
    // A window already disabled is left as it is: of two nested locks only the outer one enables
    // it again. Front child and focus are noted before disabling, which takes the focus away.
    if (gMain && gMain->isEnabled()) {
        if (QMdiArea *area = mdiArea())
            m_front = area->activeSubWindow();
        m_focus = QApplication::focusWidget();
        gMain->setEnabled(false);
        m_locked = true;
    }
}

MainWindowLock::~MainWindowLock()
{
    if (!m_locked || !gMain)
        return;
    // Enabling comes first, since a disabled control cannot take the focus; the child comes before
    // the control, since activating a child moves the focus too.
    gMain->setEnabled(true);
    // Enabling again would bring whichever child the area picks to the front.
    if (QMdiArea *area = mdiArea(); area && m_front)
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(m_front.data()));
    if (m_focus)
        m_focus->setFocus();
}

QString temporaryFilePath(const QString &name)
{
    // The folder is made when first needed, and mkpath also succeeds when it is there. Any
    // directory in the name is dropped: a/b.pdf becomes b.pdf in this folder, so equal file names
    // share one path.
    QDir().mkpath(temporaryFolder());
    return QDir(temporaryFolder()).filePath(QFileInfo(name).fileName());
}

void DeleteTempFiles()
{
    // Only the folder this run made; failures are of no concern at exit.
    QDir(temporaryFolder()).removeRecursively();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- desktop

DesktopArea::DesktopArea(QWidget *parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("Desktop"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DesktopArea::setPicture(const QPixmap &picture)
{
    m_file = picture;
    viewport()->update();
}

void DesktopArea::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QSize size = viewport()->size();
    if (m_file.isNull()) {
        p.drawPixmap(0, 0, builtInPicture(QStringLiteral("desktop"), size));
        return;
    }
    // The picture covers the whole area and what sticks out is cut evenly. A 1600 x 900 picture in
    // a 1000 x 800 area is scaled to about 1422 x 800 and drawn from x = -211.
    const QPixmap scaled = m_file.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
}

QList<QMdiSubWindow *> DesktopArea::arrangeable() const
{
    QList<QMdiSubWindow *> out;
    // Creation order keeps each window's place when tiling is repeated, whichever was active last.
    // Minimised windows are left to arrangeIcons.
    for (QMdiSubWindow *s : subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized())
            out << s;
    return out;
}

// Horizontal tiles stack full-width bands; vertical ones stand side by side.
void DesktopArea::tile(Qt::Orientation bands)
{
    const QList<QMdiSubWindow *> subs = arrangeable();
    if (subs.isEmpty())
        return;
    const QRect r = viewport()->rect();
    const int n = int(subs.size());
    // Whole-number division leaves the remainder free at the edge: three bands in a height of 800
    // are 266 high, start at 0, 266 and 532, and leave 2 pixels. A window of fixed size is moved
    // but keeps its size.
    for (int i = 0; i < n; ++i) {
        // A maximised window must leave that state before it is given a tile.
        if (subs[i]->isMaximized())
            subs[i]->showNormal();
        if (bands == Qt::Horizontal)
            subs[i]->setGeometry(0, i * (r.height() / n), r.width(), r.height() / n);
        else
            subs[i]->setGeometry(i * (r.width() / n), 0, r.width() / n, r.height());
    }
}

void DesktopArea::tileHorizontally() { tile(Qt::Horizontal); }
void DesktopArea::tileVertically() { tile(Qt::Vertical); }

void DesktopArea::arrangeIcons()
{
    const QRect r = viewport()->rect();
    int x = 0, y = r.height();
    int rowHeight = 0;
    for (QMdiSubWindow *s : subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isMinimized() || !s->isVisible())
            continue;
        const QSize size = s->size();
        // With x at 0 no new row is begun, so an icon wider than the area still gets a place.
        if (x > 0 && x + size.width() > r.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        if (rowHeight == 0)
            y -= size.height();
        s->move(x, y);
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

// ---------------------------------------------------------------- the window

frm_Main *frm_Main::instance() { return gMain; }

bool frm_Main::AppFileExists(const QString &name)
{
    // Looks beside the program, not in the working directory; a folder of that name does not
    // count.
    const QFileInfo f(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    return f.exists() && f.isFile();
}

frm_Main::frm_Main()
{
    // Set before anything is built, so code called during construction can already find the
    // window.
    gMain = this;
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(widgets::applicationTitle());
    setWindowIcon(applicationIcon());
    m_area = new DesktopArea(this);
    // A maximised report viewer closing must not maximise the entry window
    // that comes to the front: those have a fixed size.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_area);
    // Hands the area to the shared mdiArea(), through which MainWindowLock finds the front child;
    // the destructor takes it back.
    setMdiArea(m_area);
    m_search = new searchlist::SearchList(this);
    m_search->setObjectName(QStringLiteral("Zo_Search"));
    buildMenu();
    buildToolbar();
    buildStatusBar();

    // Load: the date in the message panel, then the picture.
    m_status->setPanelText(1, QStringLiteral("Kessan M"));
    m_status->setPanelText(2, mainStatusDateText());
    m_firstActivationDone = false;
    // These events cannot start the first activation, which also requires the window to be
    // visible.
    QCoreApplication::processEvents();
    if (AppFileExists(QStringLiteral("main.jpg"))) {
        const QPixmap own(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("main.jpg")));
        // A file that cannot be read as a picture gives a null pixmap, and the built-in desktop
        // stays.
        if (!own.isNull())
            m_area->setPicture(own);
    }
}

frm_Main::~frm_Main()
{
    if (gMain == this)
        gMain = nullptr;
    // Cleared only while it still names this window's area, so an area registered since then is
    // kept.
    if (mdiArea() == m_area)
        setMdiArea(nullptr);
}

QMenuBar *frm_Main::SmartMenu() const { return menuBar(); }

void frm_Main::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("SmartMenu"));
    // The latest menu at each level. An entry of level n goes into levels[n - 1], so a menu must
    // stand in the table before its entries: a level 0 menu, then a level 1 menu, then a level 2
    // item in it. Separators and items need level 1 or more, as they use their parent untested;
    // menus go no deeper than level 2.
    QMenu *levels[3] = {nullptr, nullptr, nullptr};
    for (const core::MenuEntry &e : core::menuTable()) {
        const QString caption = QString::fromLatin1(e.caption);
        const QString key = QString::fromLatin1(e.key);
        QAction *action = nullptr;
        QMenu *parent = e.level > 0 ? levels[e.level - 1] : nullptr;
        if (e.kind == core::MenuEntry::Menu) {
            QMenu *m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            m->setObjectName(key);
            levels[e.level] = m;
            action = m->menuAction();
        } else if (e.kind == core::MenuEntry::Separator) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(caption);
            // No shortcut is written as an empty string; a null pointer would be read here.
            if (*e.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            // The key is captured by value, as the handler runs long after the loop's own string
            // is gone.
            connect(action, &QAction::triggered, this, [key] { DispatchMenuKey(key); });
        }
        // buildToolbar finds the action by this name, and menus pass through here as well by way
        // of their menuAction.
        action->setObjectName(key);
        action->setData(key);
    }
}

void frm_Main::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Tool Bar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const core::ToolbarEntry &t : core::toolbarTable()) {
        const QString key = QString::fromLatin1(t.key);
        QAction *a = m_toolbar->addAction(toolbarIcon(key), QString::fromLatin1(t.caption));
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromLatin1(t.tooltip));
        connect(a, &QAction::triggered, this, [key] { DispatchToolbarKey(key); });
        // The button opens or closes with its menu item, as the login's rights
        // leave it.
        if (QAction *item = menuBar()->findChild<QAction *>(QString::fromLatin1(t.item))) {
            a->setEnabled(item->isEnabled());
            // The button is the context object, so the connection ends with it and the handler
            // cannot reach a deleted button.
            connect(item, &QAction::changed, a, [a, item] { a->setEnabled(item->isEnabled()); });
        }
    }
    // Hidden until the first activation reads the setting.
    m_toolbar->hide();
}

void frm_Main::buildStatusBar()
{
    m_status = new widgets::StatusBar(this);
    m_status->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(m_status);
    using P = widgets::StatusBar::Panel;
    // setPanelText addresses panels by number, so one added in front would shift the product name
    // and the message text.
    m_status->addPanel(P::Text, QString(), 160);
    m_status->addPanel(P::Text);
    m_status->addPanel(P::Time, QString(), 90);
    m_status->addPanel(P::CapsLock, QString(), 50);
    m_status->addPanel(P::NumLock, QString(), 50);
    m_status->addPanel(P::Insert, QString(), 50);
    m_status->addPanel(P::ScrollLock, QString(), 50);
}

QString frm_Main::buildCaption() const
{
    return QStringLiteral("Kessan M < Version : ") + versionText() + QStringLiteral(" > - < Server :  ")
           + login::LoginManager::instance().ServerName() + QStringLiteral(" >");
}

void frm_Main::loadSettings()
{
    // A failure is shown and goes no further: the first activation or the new login carries on
    // after it.
    try {
        core::LoadAppConfig();
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
}

bool frm_Main::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !m_firstActivationDone && isVisible())
        firstActivation();
    return QMainWindow::event(e);
}

void frm_Main::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Without a window manager, or with one that keeps new windows from the
    // focus, the window may never be activated: shown after the login is
    // as good as activated.
    if (!m_firstActivationDone)
        QTimer::singleShot(0, this, [this] {
            // Asked again because a real activation may have come between the showing and the
            // timer.
            if (!m_firstActivationDone && isVisible())
                firstActivation();
        });
}

void frm_Main::firstActivation()
{
    m_firstActivationDone = true; // set first: a message box below re-activates the window
    loadSettings();
    // The caption is built here and not in the constructor because it names the login's server.
    setWindowTitle(buildCaption());
    // Any value other than 1 leaves the toolbar hidden. LogOff loads the settings again but does
    // not come through here, so the bar stays as it was.
    m_toolbar->setVisible(core::gShowMyToolBar == 1);
    QCoreApplication::processEvents();
}

bool frm_Main::closeChildWindows()
{
    // Guarded pointers, since closing one window may delete another in the list. The first refusal
    // stops the loop, and windows closed by then stay closed.
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow *s : m_area->subWindowList())
        subs << s;
    for (const QPointer<QMdiSubWindow> &s : subs) {
        if (s && !s->close())
            return false;
    }
    return true;
}

void frm_Main::endNow()
{
    // Raised before the program ends, so that a closeEvent on the way out accepts at once instead
    // of asking again.
    m_ending = true;
    widgets::endProgram(0);
}

void frm_Main::LogOff()
{
    login::LoginManager &lm = login::LoginManager::instance();
    // Tried before anything is closed: without a connection the user keeps the open windows and
    // the present login.
    if (!lm.Connect()) {
        widgets::msgBox(QStringLiteral("Connection Cann't Established with the DB Server"));
        return;
    }
    if (!closeChildWindows())
        return;
    // Set before the login form runs, so the form starts already knowing that this is a repeated
    // login.
    lm.SetRelogin(true);
    lm.LoginForm()->exec();
    setWindowTitle(QString());
    QCoreApplication::processEvents();
    setWindowTitle(buildCaption());
    // Leaving from the login form ends the program here, before any settings are loaded for a new
    // user.
    if (lm.ExitRequested()) {
        endNow();
        return;
    }
    // The connection is the component's and stays the program's gConnection.
    loadSettings();
}

void frm_Main::ShutDown()
{
    if (widgets::msgBox(QStringLiteral("Are You Sure You Want to Exit....."), widgets::Buttons::YesNo,
                        widgets::Icon::Question, QStringLiteral("Exit Confirmation"))
        != widgets::Answer::Yes)
        return;
    // The question is the guard: the windows' own closing, which keeps a
    // window in New or Edit open, is not asked.
    DeleteTempFiles();
    endNow();
}

void frm_Main::closeEvent(QCloseEvent *e)
{
    if (m_ending) {
        e->accept();
        return;
    }
    // Refused from the start, so each early return below keeps the window open; the accept after
    // Yes overrides it. The child windows close before the question, so after a No they are gone
    // while the main window stays.
    e->ignore();
    if (!closeChildWindows())
        return;
    if (widgets::msgBox(QStringLiteral("Are You Sure You Want To Exit....."), widgets::Buttons::YesNo,
                        widgets::Icon::Question, QStringLiteral("Exit Confirmation"))
        != widgets::Answer::Yes)
        return;
    DeleteTempFiles();
    e->accept();
    endNow();
}

void frm_Main::ChoosePrinter()
{
    // The dialog starts on the printer chosen in the program, or on the system's default when none
    // was chosen.
    PrinterDialog dlg(QPrinterInfo::availablePrinterNames(),
                      defaultPrinterName().isEmpty() ? QPrinterInfo::defaultPrinterName() : defaultPrinterName(), this);
    // An accepted dialog without a printer leaves the earlier choice in force.
    if (dlg.exec() == QDialog::Accepted && !dlg.printer().isEmpty())
        setDefaultPrinterName(dlg.printer());
}

void frm_Main::showInformationBox()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Kessan") + crlf + u' ' + crlf + QStringLiteral(" Product Version : ")
                         + versionText() + u' ' + crlf + u' ' + crlf + QStringLiteral(" Current Date : ")
                         + dateText("dddd dd-MMMM-yyyy") + u' ';
    widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Information);
}

bool frm_Main::runCommand(const QString &key)
{
    // True means the key belongs to this window, even when the user cancelled what it started;
    // false tells the caller that nothing was done.
    login::LoginManager &lm = login::LoginManager::instance();
    if (key == QLatin1String("mnuGeneral_Logoff"))
        LogOff();
    else if (key == QLatin1String("mnu_General_ShutDown"))
        ShutDown();
    else if (key == QLatin1String("mnuSecurityChangePassword"))
        lm.ChangePasswordForm()->exec();
    else if (key == QLatin1String("mnuSecurityGroupsManagement")) {
        // exec returns when the form is closed, so the cascade comes after it.
        lm.GroupsForm()->exec();
        m_area->cascadeSubWindows();
    } else if (key == QLatin1String("mnuSecurityLoginInfo")) {
        lm.UsersForm()->exec();
        m_area->cascadeSubWindows();
    } else if (key == QLatin1String("mnwincascade"))
        m_area->cascadeSubWindows();
    else if (key == QLatin1String("mnuwinhorizontal"))
        m_area->tileHorizontally();
    else if (key == QLatin1String("mnuwinvertical"))
        m_area->tileVertically();
    else if (key == QLatin1String("mnuwinArrange"))
        m_area->arrangeIcons();
    else if (key == QLatin1String("mnuWinNew"))
        showInformationBox();
    else if (key == QLatin1String("mnuSysDefaultPrinter"))
        ChoosePrinter();
    else
        return false;
    return true;
}

} // namespace shell
