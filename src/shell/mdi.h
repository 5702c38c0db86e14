// Where child windows live: the main window's MDI area once it exists
// (tests and tools without a main window get top-level windows).
#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace shell {

void setMdiArea(QMdiArea *area);
QMdiArea *mdiArea();

// Shows the window as a child of the main window, without waiting. The
// window is deleted when it closes.
QMdiSubWindow *showChild(QWidget *window);

} // namespace shell
