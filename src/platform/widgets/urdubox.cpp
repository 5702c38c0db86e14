#include "platform/widgets/urdubox.h"

#include "platform/nastaliq/nastaliq.h"
#include "platform/widgets/urdukeymap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <cmath>

namespace widgets {

double urduPixelSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return font.pointSizeF() * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
}

namespace {
// The height a Nastaliq line at that em needs, in pixels.
int urduLineHeight(double em) { return int(std::ceil(em * nastaliq::kLineHeight)); }
} // namespace

QFont UrduBox::urduFont(int pointSize)
{
    QFont f(QStringLiteral("Noto Nastaliq Urdu"), pointSize);
    f.setStyleName(QStringLiteral("Regular"));
    return f;
}

QFont UrduBox::typingFont(const QFont &shown)
{
    QFont f(QStringLiteral("Noto Naskh Arabic"));
    f.setPointSizeF(shown.pointSizeF() > 0 ? shown.pointSizeF() : 14);
    f.setStyleName(QStringLiteral("Regular"));
    return f;
}

UrduBox::UrduBox(QWidget *parent) : QLineEdit(parent), m_shown(urduFont())
{
    setFont(m_shown);
    // Without AlignAbsolute a right-to-left text would sit on the left.
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

bool UrduBox::isTyping() const { return hasFocus() && isEnabled() && !isReadOnly(); }

void UrduBox::useFace()
{
    const QFont wanted = isTyping() ? typingFont(m_shown) : m_shown;
    if (font() != wanted) {
        m_switching = true;
        setFont(wanted);
        m_switching = false;
    }
    update();
}

void UrduBox::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    switch (e->type()) {
    case QEvent::FontChange:
        // A face set from outside is the one shown.
        if (!m_switching) {
            m_shown = font();
            useFace();
        }
        break;
    case QEvent::ReadOnlyChange:
    case QEvent::EnabledChange: useFace(); break;
    default: break;
    }
}

void UrduBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    useFace();
}

void UrduBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    useFace();
}

// The box asks for the height of a Nastaliq line at its face's size, and
// at least that of the least readable one; it keeps it in either face, so it
// does not jump when it starts or stops taking keys.
QSize UrduBox::fitted(QSize hint, double em) const
{
    // Qt's line of either face is replaced by the drawn Nastaliq line, in
    // which the typing face fits.
    hint.setHeight(hint.height() - fontMetrics().height() + urduLineHeight(em));
    return hint;
}

QSize UrduBox::sizeHint() const { return fitted(QLineEdit::sizeHint(), urduPixelSize(m_shown)); }

QSize UrduBox::minimumSizeHint() const
{
    return fitted(QLineEdit::minimumSizeHint(), qMin(urduPixelSize(m_shown), kLeastUrduPixels));
}

void UrduBox::paintEvent(QPaintEvent *e)
{
    if (isTyping() || text().isEmpty() || echoMode() != Normal || !nastaliq::available()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins();
    // Nastaliq rises above and falls below its line: it may use the whole
    // inside of the frame, never the frame itself.
    p.setClipRect(inside.adjusted(0, -inside.top() + 2, 0, height() - inside.bottom() - 3));
    const QRect line = inside.adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const double em = qMin(urduPixelSize(m_shown), (height() - 4) / nastaliq::kLineHeight);
    nastaliq::drawUrdu(p, line, text(), em, alignment() & Qt::AlignHorizontal_Mask);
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

UrduLabel::UrduLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFont(UrduBox::urduFont(11));
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

QSize UrduLabel::sizeHint() const
{
    if (!nastaliq::available())
        return QLabel::sizeHint();
    const double em = urduPixelSize(font());
    const QMargins m = contentsMargins();
    return QSize(int(std::ceil(nastaliq::textWidth(text(), em))) + m.left() + m.right() + 2 * margin() + 4,
                 urduLineHeight(em) + m.top() + m.bottom() + 2 * margin());
}

QSize UrduLabel::minimumSizeHint() const
{
    const QSize full = sizeHint();
    if (!nastaliq::available())
        return full;
    const QMargins m = contentsMargins();
    return QSize(full.width(),
                 urduLineHeight(qMin(urduPixelSize(font()), kLeastUrduPixels)) + m.top() + m.bottom() + 2 * margin());
}

void UrduLabel::paintEvent(QPaintEvent *e)
{
    if (text().isEmpty() || !nastaliq::available()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect inside = contentsRect().adjusted(margin() + 2, margin(), -margin() - 2, -margin());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const double em = qMin(urduPixelSize(font()), inside.height() / nastaliq::kLineHeight);
    nastaliq::drawUrdu(p, inside, text(), em, alignment() & Qt::AlignHorizontal_Mask);
}

} // namespace widgets
