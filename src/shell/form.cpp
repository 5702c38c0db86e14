#include "shell/form.h"

#include "shell/formhelpers.h"
#include "shell/pictures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

namespace shell {

Form::Form(QWidget *parent) : QWidget(parent)
{
    // The window sees the key presses of its own controls before they do,
    // and through its own filter learns of every control added to it.
    installEventFilter(this);
}

Form::~Form() = default;

void Form::watch(QWidget *w)
{
    // Installing again puts the window's filter in front of the control's own.
    w->installEventFilter(this);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->installEventFilter(this);
}

QSize Form::sizeHint() const
{
    if (minimumSize() == maximumSize())
        return minimumSize();
    return QWidget::sizeHint();
}

void Form::setPicture(const QString &key)
{
    m_picture = key;
    update();
}

void Form::setBorder(Border border)
{
    m_border = border;
    attachToSubWindow();
}

void Form::setEnterMovesFocus(bool on) { m_enterMoves = on; }

void Form::attachToSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return;
    if (sub != m_sub) {
        m_sub = sub;
        if (QMdiArea *area = sub->mdiArea()) {
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
                // No child: the main window lost the focus. When it comes back
                // the area activates the same child again, which is no new
                // activation of it.
                if (!w)
                    return;
                if (w != m_sub) {
                    m_inFront = false;
                } else if (!m_inFront) {
                    m_inFront = true;
                    activated();
                }
            });
        }
    }
    switch (m_border) {
    case Border::Sizable: break;
    case Border::Fixed:
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
        sub->setFixedSize(sub->sizeHint());
        break;
    case Border::None: sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint); break;
    }
}

void Form::activated()
{
    // The load always comes before the first activation.
    if (!m_loaded) {
        m_loaded = true;
        attachToSubWindow();
        formLoad();
    }
    m_activatedOnce = true;
    formActivate();
}

bool Form::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange: attachToSubWindow(); break;
    case QEvent::WindowActivate:
        // A window of its own (not a child of the main window).
        if (!m_sub && isWindow())
            activated();
        break;
    default: break;
    }
    return QWidget::event(e);
}

void Form::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        attachToSubWindow();
        if (m_sub && m_border == Border::Fixed)
            m_sub->setFixedSize(m_sub->sizeHint());
        formLoad();
    }
}

void Form::paintEvent(QPaintEvent *e)
{
    if (m_picture.isEmpty()) {
        QWidget::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, formPicture(m_picture, size()));
}

bool Form::handleKey(QWidget *receiver, QKeyEvent *k)
{
    const int key = k->key();
    if (key == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
        if (m_cancel && m_cancel->isEnabled() && m_cancel->isVisible()) {
            m_cancel->animateClick();
            return true;
        }
        return false;
    }
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
        return false;
    // A focused command button is pressed by Enter; a check box is not ticked by it.
    if (auto *b = qobject_cast<QPushButton *>(receiver)) {
        if (b->isEnabled())
            b->animateClick();
        return true;
    }
    if (m_default && m_default->isEnabled() && m_default->isVisible()) {
        m_default->animateClick();
        return true;
    }
    if (!m_enterMoves)
        return false;
    for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
        if (w->property("ownsEnter").toBool())
            return false;
        // A grid's cell editor keeps the focus in the grid.
        if (w != receiver && qobject_cast<QAbstractItemView *>(w))
            return false;
    }
    MoveFocusToNextControl(this, receiver, 0);
    return true;
}

bool Form::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished: {
        // Controls made later, and the parts controls make of themselves.
        QObject *child = static_cast<QChildEvent *>(e)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::FocusIn:
        // A filter the control got after it was shown stays behind the window's.
        if (o != this)
            o->installEventFilter(this);
        break;
    case QEvent::KeyPress:
        // Only this window's own controls: a popup or dialog made by one of
        // them is a window of its own.
        if (o->isWidgetType()) {
            auto *receiver = static_cast<QWidget *>(o);
            if ((receiver == this || isAncestorOf(receiver)) && handleKey(receiver, static_cast<QKeyEvent *>(e)))
                return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace shell
