#include "shell/mdi.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace shell {
namespace {
QPointer<QMdiArea> &area()
{
    static QPointer<QMdiArea> a;
    return a;
}
} // namespace

void setMdiArea(QMdiArea *a) { area() = a; }
QMdiArea *mdiArea() { return area().data(); }

QMdiSubWindow *showChild(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (QMdiArea *a = area().data()) {
        QMdiSubWindow *sub = a->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Ctrl+W is the menu's Shut Down: the frame's own close, which takes
        // it too, would make the key ambiguous and so do nothing at all.
        for (QAction *action : sub->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                action->setShortcuts(keys);
        }
        // A window that closes itself takes its frame with it.
        QObject::connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
        window->show();
        sub->show();
        return sub;
    }
    window->show();
    return nullptr;
}

} // namespace shell
