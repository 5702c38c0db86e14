#include "platform/widgets/urdubox.h"

#include "platform/widgets/urdukeymap.h"

#include <QKeyEvent>

namespace widgets {

QFont UrduBox::urduFont(int pointSize)
{
    QFont f(QStringLiteral("Noto Naskh Arabic"), pointSize);
    f.setStyleName(QStringLiteral("Regular"));
    return f;
}

UrduBox::UrduBox(QWidget *parent) : QLineEdit(parent)
{
    setFont(urduFont());
    // Without AlignAbsolute a right-to-left text would sit on the left.
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void UrduBox::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    const bool plainKey = typed.size() == 1 && typed.at(0).isPrint()
                          && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plainKey || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QString text = this->text();
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const char16_t answer = UrduKeyMap(typed.at(0).unicode(), text, caret);
    e->accept();
    if (answer == 0) {
        // The map put its letter in itself, or the key types nothing.
        if (text != this->text() && (maxLength() <= 0 || text.size() <= maxLength())) {
            setText(text);
            setCursorPosition(caret);
        }
        return;
    }
    insert(QString(QChar(answer)));
}

} // namespace widgets
