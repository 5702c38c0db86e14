/*
 * Judges each typed character by the text it would leave, and swallows the key event when the
 * filter kind or the length limit refuses it. keyAccepted holds the rules and works on plain
 * strings; the event filter feeds it typed keys one character at a time and replays a paste
 * through it from an empty text.
 */
#include "platform/widgets/keyfilters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace widgets {

bool readsAsNumber(const QString &text)
{
    // Needs at least one digit: "." alone and an empty text fail, as does a sign, so the signed
    // filter strips its "-" first.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

bool keyAccepted(KeyFilter filter, const QString &text, QChar typed)
{
    if (typed == u'\r' || typed == u'\n' || typed == u'\b')
        return true;
    if (filter == KeyFilter::Digits)
        return typed >= u'0' && typed <= u'9';
    if (typed.category() == QChar::Other_Control)
        return false;
    // Has to stand before the next check, which refuses "-" for the other filters.
    if (filter == KeyFilter::SignedNumber && typed == u'-')
        return true;
    if (typed == u' ' || typed == u'$' || typed == u'+' || typed == u',' || typed == u'-')
        return false;
    // Lets "1.2." stand, but a digit after it is refused, as "1.2.3" does not read as a number.
    if (filter == KeyFilter::Quantity && typed == u'.')
        return true;
    // The character counts as typed at the end, wherever the caret is.
    const QString after = text + typed;
    if (filter == KeyFilter::SignedNumber && after.trimmed().startsWith(u'-'))
        return readsAsNumber(after.trimmed().mid(1));
    return readsAsNumber(after);
}

namespace {
class Filter : public QObject {
public:
    // The box as parent deletes the filter with itself, so m_box stays valid.
    Filter(QLineEdit *box, KeyFilter kind, int typedLength)
        : QObject(box), m_box(box), m_kind(kind), m_typedLength(typedLength)
    {}

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        // Shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z ...) type nothing of
        // their own: the box handles them as any box does.
        const auto *k = static_cast<QKeyEvent *>(e);
        // A paste must leave text the keys could have typed.
        if (k->matches(QKeySequence::Paste))
            return !pasteAccepted();
        // Comes after the paste check, since Ctrl+V carries Control and would pass unjudged here.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString typed = k->text();
        if (typed.isEmpty())
            return false;
        QString text = m_box->text();
        for (QChar c : typed) {
            if (!keyAccepted(m_kind, text, c))
                return true;
            text += c;
        }
        // Enter and Backspace add nothing.
        return typed.at(0).isPrint() && !fits(m_box->text().size() - m_box->selectedText().size() + typed.size());
    }

private:
    bool pasteAccepted() const
    {
        QString after = m_box->text();
        const int from = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        after.replace(from, m_box->selectedText().size(), QGuiApplication::clipboard()->text());
        QString text;
        for (QChar c : after) {
            if (!keyAccepted(m_kind, text, c))
                return false;
            text += c;
        }
        return fits(after.size());
    }

    // The length given is the one that would result, so a selection frees its room: at limit 5,
    // "12345" with two characters selected and one typed gives 5 - 2 + 1 = 4.
    bool fits(qsizetype length) const { return m_typedLength <= 0 || length <= m_typedLength; }

    QLineEdit *m_box;
    KeyFilter m_kind;
    int m_typedLength;
};
} // namespace

void installKeyFilter(QLineEdit *box, KeyFilter filter, int typedLength)
{
    box->installEventFilter(new Filter(box, filter, typedLength));
}

} // namespace widgets
