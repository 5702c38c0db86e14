/*
 * Holds the text to m_max characters in two stages: keys and pastes are measured against room()
 * beforehand, and enforce() cuts whatever still exceeds the limit after a change.
 */
#include "platform/widgets/multilinebox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace widgets {

MultiLineBox::MultiLineBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Anything that slips past the key and paste checks (an undo, a drop)
    // is cut back to the limit.
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineBox::enforce);
}

void MultiLineBox::setMaxLength(int length)
{
    m_max = length;
    enforce();
}

void MultiLineBox::setText(const QString &text) { setPlainText(text.left(m_max)); }

// Selected text counts as free, since typing replaces it: a full box of 10 with 3 selected has
// room for 3.
int MultiLineBox::room() const { return m_max - int(toPlainText().size()) + int(textCursor().selectedText().size()); }

void MultiLineBox::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    const bool types = !typed.isEmpty() && typed.at(0).isPrint()
                       && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool breaks = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Arrows, Delete and Backspace neither type nor break, so they work in a full box.
    if ((types || breaks) && room() < 1)
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void MultiLineBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const int n = room();
    if (n <= 0)
        return;
    insertPlainText(source->text().left(n));
}

void MultiLineBox::enforce()
{
    const QString t = toPlainText();
    if (t.size() <= m_max)
        return;
    {
        // With signals on, setPlainText would call enforce again from inside the cut. The caret is
        // saved because setPlainText resets it.
        const QSignalBlocker block(this);
        const int at = qMin(textCursor().position(), m_max);
        setPlainText(t.left(m_max));
        QTextCursor c = textCursor();
        c.setPosition(at);
        setTextCursor(c);
    }
    // Tells listeners of the shortened text; enforce runs once more and returns, as the text now
    // fits.
    emit textChanged();
}

} // namespace widgets
