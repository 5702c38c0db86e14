#include "platform/widgets/figurebox.h"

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

} // namespace widgets
