#include "platform/widgets/datebox.h"
#include "platform/wallclock/wallclock.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

// The least date the box holds stands for "empty": it shows the blank
// special text and no user types it.
QDate DateBox::emptyMark() { return QDate(1753, 1, 1); }

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setMinimumDate(emptyMark());
    setMaximumDate(QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setDate(wallclock::today());
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { emit valueChanged(d == emptyMark() ? QDate() : d); });
}

QDate DateBox::value() const
{
    const QDate d = date();
    return d == emptyMark() ? QDate() : d;
}

bool DateBox::isEmpty() const { return date() == emptyMark(); }

void DateBox::setValue(const QDate &d)
{
    if (!d.isValid() || d <= emptyMark()) {
        setDate(m_allowEmpty ? emptyMark() : wallclock::today());
        return;
    }
    setDate(d);
}

void DateBox::setAllowEmpty(bool allow)
{
    m_allowEmpty = allow;
    setSpecialValueText(allow ? QStringLiteral(" ") : QString());
    if (!allow && isEmpty())
        setDate(wallclock::today());
}

void DateBox::stepBy(int steps)
{
    if (isEmpty()) {
        setDate(wallclock::today());
        return;
    }
    QDateEdit::stepBy(steps);
}

void DateBox::keyPressEvent(QKeyEvent *e)
{
    const bool wholeSelected = lineEdit()->selectedText() == lineEdit()->text();
    if (m_allowEmpty && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && (isEmpty() || wholeSelected)) {
        setDate(emptyMark());
        e->accept();
        return;
    }
    if (isEmpty() && !e->text().isEmpty() && e->text().at(0).isLetterOrNumber()) {
        // Typing into an empty box fills in today and types over its day.
        setDate(wallclock::today());
        setCurrentSection(QDateTimeEdit::DaySection);
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(e);
}

void DateBox::mousePressEvent(QMouseEvent *e)
{
    const bool wasEmpty = isEmpty();
    QDateEdit::mousePressEvent(e);
    // An empty box opens its calendar on today, not on the empty mark.
    if (wasEmpty && calendarWidget() && calendarWidget()->isVisible()) {
        // Read once: three readings across the midnight of 31 December showed
        // the next year's January.
        const QDate today = wallclock::today();
        calendarWidget()->setSelectedDate(today);
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

} // namespace widgets
