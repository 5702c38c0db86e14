// Small pieces the chart's windows share: their labels and boxes, and the
// pair of an account number box and an account title list that keep each
// other in step.
#pragma once

#include "platform/db/recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace widgets {
class DataCombo;
}

namespace chart {

QLabel *rightLabel(const QString &text, QWidget *parent);
// A bold text box of the window's face.
QLineEdit *boldBox(const char *name, int maxLength, QWidget *parent, int pointSize = 10);
// A command button that Enter does not press by itself.
QPushButton *commandButton(QWidget *parent, const char *name, const QString &caption);

// Active detail accounts (AccountNo, AccountTitle) by title: what an
// account list offers.
db::Recordset detailAccountsByTitle();

// The list's search (F1) is the search of accounts by title; the one
// picked becomes the list's choice.
void searchAccountsByTitle(widgets::DataCombo *list);

// An account chosen by number or by title. Typing a number (while the box
// has the focus) chooses that account in the list, or none; choosing in
// the list writes its number into the box. F1 in the list, or Enter while
// it has no choice, opens the search by title; F1 in the box the search by
// number, when asked for.
class AccountPicker : public QObject {
    Q_OBJECT
public:
    AccountPicker(QLineEdit *number, widgets::DataCombo *title, bool searchByNumber, QObject *parent);

    // The list: active detail accounts by title. Returns its rows, for a
    // second list of the same accounts.
    db::Recordset fill();
    bool hasAccount() const;
    qint64 account() const;
    void clear();
    // Enter in the number box goes on to next when an account is chosen,
    // else to the list. For the window's event filter, which sees Enter
    // first: true when the event was that Enter.
    bool enterInNumber(QObject *o, QEvent *e, QWidget *next);

signals:
    // The choice changed (after the box is in step).
    void changed();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void numberTyped(const QString &text);
    void choiceChanged();

    QPointer<QLineEdit> m_number;
    QPointer<widgets::DataCombo> m_title;
    bool m_byNumber;
    bool m_fromBox = false;
};

} // namespace chart
