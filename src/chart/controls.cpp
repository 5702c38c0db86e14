/*
 * Keeps an account number box and an account title list on the same account, and builds the plain
 * controls the chart's windows use around them. A typed number goes through the ledger look-up to
 * the list's choice, and a choice goes back to the box as text. Two guards, the box's focus and
 * m_fromBox, stop one change from coming back as another. A change of choice ends in changed(),
 * which is what a window listens to.
 */
#include "chart/controls.h"

#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace chart {

QLabel *rightLabel(const QString &text, QWidget *parent)
{
    return widgets::label(parent, QString(), text, Qt::AlignRight | Qt::AlignVCenter);
}

QLineEdit *boldBox(const char *name, int maxLength, QWidget *parent, int pointSize)
{
    return widgets::boldBox(parent, QLatin1String(name), maxLength, pointSize);
}

QPushButton *commandButton(QWidget *parent, const char *name, const QString &caption)
{
    QPushButton *b = widgets::button(parent, QLatin1String(name), caption);
    b->setAutoDefault(false);
    return b;
}

void searchAccountsByTitle(widgets::DataCombo *list)
{
    // An invalid result, as from a search given up, leaves the present choice alone. The list is
    // also the context object, so the connection ends with it.
    QObject::connect(list, &widgets::DataCombo::lookupRequested, list, [list] {
        shell::guardedCall([list] {
            const QVariant picked = shell::SearchAccountsByTitle();
            if (picked.isValid())
                list->setBoundValue(picked);
        });
    });
}

AccountPicker::AccountPicker(QLineEdit *number, widgets::DataCombo *title, bool searchByNumber, QObject *parent)
    : QObject(parent), m_number(number), m_title(title), m_byNumber(searchByNumber)
{
    connect(number, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The box's text also changes when choiceChanged() writes to it; only text that arrives
        // while the box has the focus counts as typed.
        if (m_number && m_number->hasFocus())
            numberTyped(t);
    });
    connect(title, &widgets::DataCombo::choiceChanged, this, [this] { choiceChanged(); });
    searchAccountsByTitle(title);
    number->installEventFilter(this);
}

db::Recordset detailAccountsByTitle()
{
    return db::gConnection.query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 "
                                                "AND AccountNature = 'Detail' ORDER BY ")
                                 + db::dialect::ci(QStringLiteral("AccountTitle")));
}

db::Recordset AccountPicker::fill()
{
    const db::Recordset rows = detailAccountsByTitle();
    shell::fillCombo(m_title, rows, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    return rows;
}

bool AccountPicker::hasAccount() const { return m_title->hasChoice(); }

qint64 AccountPicker::account() const { return m_title->hasChoice() ? m_title->boundValue().toLongLong() : 0; }

void AccountPicker::clear()
{
    m_title->clearChoice();
    m_number->clear();
}

bool AccountPicker::enterInNumber(QObject *o, QEvent *e, QWidget *next)
{
    if (o != m_number || e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The cast gives both branches one pointer type. Enter is used up even when the target is
    // disabled, and the focus then stays where it is.
    QWidget *to = hasAccount() ? next : static_cast<QWidget *>(m_title.data());
    if (to->isEnabled())
        to->setFocus();
    return true;
}

void AccountPicker::numberTyped(const QString &text)
{
    // Setting the choice runs choiceChanged(), which would replace the text being typed with the
    // found account's number; the flag holds that off.
    m_fromBox = true;
    if (text.trimmed().isEmpty())
        m_title->clearChoice();
    else
        m_title->setBoundValue(ledger::FindAccountNo(text));
    m_fromBox = false;
}

void AccountPicker::choiceChanged()
{
    // While the user types the number, the box keeps what is typed.
    if (!m_fromBox)
        m_number->setText(m_title->hasChoice() ? ledger::GetAccountNoText(account()) : QString());
    emit changed();
}

bool AccountPicker::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o == m_number && m_byNumber
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        shell::guardedCall([this] {
            const QVariant picked = shell::SearchAccountsByNumber();
            if (picked.isValid()) {
                m_number->setText(picked.toString());
                // Called as well as setText(), which gives no signal for an unchanged text and is
                // not taken as typing when the box lacks the focus.
                numberTyped(picked.toString());
            }
        });
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace chart
