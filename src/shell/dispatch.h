// The menu and toolbar dispatch, and the registry of the windows it opens.
// Every subsystem registers its own windows by name from one function that
// main calls; opening a window shows its single program-wide instance as a
// child of the main window, created on first use and brought to the front
// afterwards. A name nobody registered opens nothing.
//
//     shell::registerWindow("frm_RegionInfo", [] { return new frm_RegionInfo; });
//     shell::openWindow("frm_RegionInfo");      // what "mnuRegionInfo" does
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace shell {

using WindowFactory = std::function<QWidget *()>;

void registerWindow(const QString &windowName, WindowFactory factory);
bool isWindowRegistered(const QString &windowName);
// Shows the window's one instance; nullptr when no such window is registered,
// and, with a message, when the logged-in login's rights close every menu
// item that opens it.
// A new window whose load or first activation throws is removed and the
// error passed on to the caller.
QWidget *openWindow(const QString &windowName);
// The open instance, if any.
QWidget *openedWindow(const QString &windowName);
// Forgets every registration (tests).
void clearWindowRegistry();

// The window a menu or toolbar key opens (empty for the keys with an
// action of their own, and for unknown keys). "mnuSaleInvoice" and
// "mnuAccOpeningBal" depend on the settings as they stand.
QString windowForMenuKey(const QString &key);
QString windowForToolbarKey(const QString &key);
// The menu item a toolbar button stands for: the button follows its rights.
QString menuKeyForToolbarKey(const QString &key);

// The handlers of the menu's and the toolbar's click. A key whose rights
// answer "NOTHING" for the logged-in login is refused with a message; Log
// Off and Shut Down run without reading the rights (they must work with the
// database server gone), and only the menu's greying follows them.
void DispatchMenuKey(const QString &key);
void DispatchToolbarKey(const QString &key);

// The shell's own windows.
void registerShellWindows();

} // namespace shell
