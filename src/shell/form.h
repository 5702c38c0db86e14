// The frame of the program's own windows: a background picture from the
// main window's picture list, a load step once the window has its place, an
// activation step each time it comes to the front, and the keyboard rules:
// Enter presses the default button or walks the tab order, Esc presses the
// cancel button. A control that handles Enter itself sets the property
// "ownsEnter".
#pragma once

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace shell {

class Form : public QWidget {
    Q_OBJECT
public:
    enum class Border { Sizable, Fixed, None };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    void setPicture(const QString &key);
    QString picture() const { return m_picture; }
    void setBorder(Border border);
    void setDefaultButton(QAbstractButton *button) { m_default = button; }
    void setCancelButton(QAbstractButton *button) { m_cancel = button; }
    QAbstractButton *defaultButton() const { return m_default; }
    // The window sees Enter before its controls and moves the focus on.
    void setEnterMovesFocus(bool on);
    bool isActivatedOnce() const { return m_activatedOnce; }
    // A window of fixed size asks for that size, whatever its layout would
    // like: its frame is sized from it.
    QSize sizeHint() const override;

protected:
    // Once, when the window is first shown in its place.
    virtual void formLoad() {}
    // Every time the window becomes the active one.
    virtual void formActivate() {}

    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void attachToSubWindow();
    void activated();
    void watch(QWidget *w);
    bool handleKey(QWidget *receiver, class QKeyEvent *k);

    QString m_picture;
    Border m_border = Border::Sizable;
    QPointer<QAbstractButton> m_default, m_cancel;
    QPointer<QMdiSubWindow> m_sub;
    bool m_enterMoves = false;
    bool m_loaded = false;
    bool m_activatedOnce = false;
    bool m_inFront = false; // this child is the MDI area's front one
};

} // namespace shell
