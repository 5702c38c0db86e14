#include "platform/widgets/figurebox.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace widgets {

FigureBox::FigureBox(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Text written by other means (a stored figure shown as text, clear())
    // is taken as the figure it reads as.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_setting)
            m_value = money::Money::parse(text).value_or(money::Money());
    });
}

void FigureBox::setValue(money::Money value)
{
    m_setting = true;
    setText(value.toPlainString());
    m_setting = false;
    m_value = value;
}

void FigureBox::clearValue()
{
    m_setting = true;
    clear();
    m_setting = false;
    m_value = money::Money();
}

namespace {

// The width the box draws its text in: inside its frame and text margins,
// less the two pixels it keeps either side.
int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box) - box->textMargins();
    return r.width() - 4;
}

} // namespace

void showFigureWhole(QLineEdit *box, qreal leastPoints)
{
    const QFont own = box->font();
    auto fit = [box, own, leastPoints](const QString &text) {
        QFont face = own;
        qreal points = own.pointSizeF();
        // A fraction of a pixel over, and the box scrolls its text.
        while (points > leastPoints && QFontMetricsF(face).horizontalAdvance(text) > textRoom(box) - 1) {
            points = qMax(leastPoints, points - 0.5);
            face.setPointSizeF(points);
        }
        if (face != box->font())
            box->setFont(face);
    };
    QObject::connect(box, &QLineEdit::textChanged, box, fit);
    fit(box->text());
}

} // namespace widgets
