// The controls every window is made of, made one way: the heading, labels,
// boxes with their labels, command buttons. Each gets its object name and,
// when a place in twips is given, its place on the window; without one the
// window's layout places it.
#pragma once

#include "platform/widgets/twips.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>

class QPushButton;

namespace widgets {

// A place on a window in twips, as window designs give them. One without a
// size leaves the control to a layout.
struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    QRect pixels() const { return QRect(twips(left), twips(top), twips(width), twips(height)); }
};

void place(QWidget *control, const Twips &at);

// The heading of a window: bold, `scale` times the window's font, in
// `colour` (an invalid colour keeps the palette's).
struct CaptionStyle {
    qreal scale = 1.5;
    QColor colour = QColor(0x1f, 0x3f, 0x6f);
};
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const CaptionStyle &style = {},
                const Twips &at = {});

QLabel *label(QWidget *parent, const QString &name, const QString &text,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const Twips &at = {});

// A bold text box of at most maxLength characters.
QLineEdit *boldBox(QWidget *parent, const QString &name, int maxLength, int pointSize = 10);

// A command button; "&" in the caption marks its access key.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const Twips &at = {});

// An entry box of any kind: a line edit, a data combo, a date box.
template <typename Box = QLineEdit>
Box *box(QWidget *parent, const QString &name, const Twips &at = {})
{
    auto *b = new Box(parent);
    b->setObjectName(name);
    place(b, at);
    return b;
}

// A box and its label ("Area Name :"). The box is the label's buddy: the
// label's access key gives the box the focus.
template <typename Box = QLineEdit>
struct Labelled {
    QLabel *label;
    Box *box;
};

template <typename Box = QLineEdit>
Labelled<Box> labelledBox(QWidget *parent, const QString &name, const QString &labelText, const Twips &boxAt = {},
                          const Twips &labelAt = {})
{
    Box *b = box<Box>(parent, name, boxAt);
    QLabel *l = label(parent, QString(), labelText, Qt::AlignLeft | Qt::AlignVCenter, labelAt);
    l->setBuddy(b);
    return {l, b};
}

} // namespace widgets
