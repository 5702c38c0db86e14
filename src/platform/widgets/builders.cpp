/*
 * Creates labels, headings, buttons and bold boxes, each owned by the parent it is given. The
 * builders rest on one another: caption restyles what label makes, boldBox restyles a plain box,
 * and a position in twips ends up in place, the one spot where geometry is set.
 */
#include "platform/widgets/builders.h"

#include <QPushButton>

namespace widgets {

void place(QWidget *control, const Twips &at)
{
    if (!at.isEmpty())
        control->setGeometry(at.pixels());
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const CaptionStyle &style, const Twips &at)
{
    QLabel *l = label(parent, name, text, Qt::AlignLeft | Qt::AlignVCenter, at);
    QFont f = l->font();
    // Scales the font the label already has, so the heading follows the window: 10 points at scale
    // 1.5 give 15.
    f.setPointSizeF(f.pointSizeF() * style.scale);
    f.setBold(true);
    l->setFont(f);
    if (style.colour.isValid())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(style.colour.name()));
    return l;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, Qt::Alignment alignment, const Twips &at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(alignment);
    place(l, at);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const Twips &at)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    place(b, at);
    return b;
}

QLineEdit *boldBox(QWidget *parent, const QString &name, int maxLength, int pointSize)
{
    QLineEdit *b = box(parent, name);
    b->setMaxLength(maxLength);
    QFont f = b->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    b->setFont(f);
    return b;
}

} // namespace widgets
