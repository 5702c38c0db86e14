// The date picker whose value may be empty. Shown as "dd-MMM-yyyy" with
// English month names; an empty box shows nothing. Delete or Backspace over
// the whole text empties it; typing into an empty box starts from today.
#pragma once

#include <QDate>
#include <QDateEdit>

namespace widgets {

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // Invalid while the box is empty.
    QDate value() const;
    // An invalid date empties the box (when it may be empty).
    void setValue(const QDate &date);
    bool isEmpty() const;
    void clearValue() { setValue(QDate()); }

    void setAllowEmpty(bool allow);
    bool allowEmpty() const { return m_allowEmpty; }

    void stepBy(int steps) override;

signals:
    // Every change, emptying included (an empty box gives an invalid date).
    void valueChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    static QDate emptyMark();
    bool m_allowEmpty = true;
};

} // namespace widgets
