// The box of a figure a window works out (a line amount, a total, a gross,
// a net): never typed into, never cut to a length, and holding the exact
// value beside its text, so that a figure worked out from it is worked out
// from the value, never read back from what the box shows.
#pragma once

#include "platform/money/money.h"

#include <QLineEdit>

namespace widgets {

class FigureBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FigureBox(QWidget *parent = nullptr);

    money::Money value() const { return m_value; }
    // Shows the value in plain digits ("12.5", "-3").
    void setValue(money::Money value);
    // Empty; its value is 0, as an empty box counts.
    void clearValue();

private:
    money::Money m_value;
    bool m_setting = false;
};

// A figure cut reads as another figure: while the box's text is wider
// than its room, its face gives way, half a point at a time down to
// leastPoints, and takes its own size again when the text fits. Call it
// once the box has its face.
void showFigureWhole(QLineEdit *box, qreal leastPoints = 7);

} // namespace widgets
