/*
 * Keeps the chosen row in m_choice, apart from Qt's current index, which can lag behind while the
 * user types. List picks and values set by the program end in setChoice, typed text and
 * completions in matchText; both store the row, refresh "ownsEnter" and then emit choiceChanged if
 * the row differs. m_updating is raised around index changes made here, so that the signals they
 * cause do not come back as choices. Leaving the combo brings its text into line with m_choice.
 */
#include "platform/widgets/datacombo.h"

#include "platform/money/money.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>

namespace widgets {

DataCombo::DataCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchStartsWith);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { matchText(t); });
    connect(this, &QComboBox::activated, this, [this](int row) { setChoice(row); });
    // A negative index is passed over, so clearing the index alone leaves m_choice as it was;
    // setRows and setBoundValue hand -1 to setChoice themselves.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0)
            setChoice(row);
    });
    connect(completer(), qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &t) { matchText(t); });
    setCurrentIndex(-1);
}

void DataCombo::setRows(const QStringList &texts, const QVariantList &values)
{
    // Qt selects row 0 when items enter an empty combo; the flag keeps that from counting as a
    // choice until the index is back at -1.
    m_updating = true;
    clear();
    m_values = values;
    addItems(texts);
    while (m_values.size() < texts.size())
        m_values.append(QVariant());
    setCurrentIndex(-1);
    m_updating = false;
    // Comes after the flag is lowered, or setChoice would return at once and the old row would
    // stay chosen among the new values.
    setChoice(-1);
}

void DataCombo::clearRows() { setRows({}, {}); }

QVariant DataCombo::boundValue() const { return m_choice >= 0 ? m_values.value(m_choice) : QVariant(); }

bool DataCombo::setBoundValue(const QVariant &value)
{
    // Of equal values the first row wins; a null or invalid value is not searched for and ends as
    // no choice.
    int found = -1;
    if (value.isValid() && !value.isNull()) {
        for (int i = 0; i < m_values.size(); ++i)
            if (money::valuesEqual(m_values.at(i), value)) {
                found = i;
                break;
            }
    }
    m_updating = true;
    setCurrentIndex(found);
    if (found < 0)
        setEditText(QString());
    m_updating = false;
    setChoice(found);
    return found >= 0;
}

void DataCombo::clearChoice() { setBoundValue(QVariant()); }

void DataCombo::setChoice(int row)
{
    if (m_updating)
        return;
    if (row >= 0 && row != currentIndex()) {
        m_updating = true;
        setCurrentIndex(row);
        m_updating = false;
    }
    const bool changed = row != m_choice;
    m_choice = row;
    updateOwnsEnter();
    if (changed)
        emit choiceChanged();
}

// Compares whole texts, trimmed and without case: " oslo " finds "Oslo", "Osl" finds nothing. The
// current index is left alone here.
void DataCombo::matchText(const QString &text)
{
    const QString t = text.trimmed();
    int found = -1;
    if (!t.isEmpty())
        for (int i = 0; i < count(); ++i)
            if (itemText(i).trimmed().compare(t, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
    const bool changed = found != m_choice;
    m_choice = found;
    updateOwnsEnter();
    if (changed)
        emit choiceChanged();
}

void DataCombo::updateOwnsEnter()
{
    setProperty("ownsEnter", m_enterLooksUp && m_choice < 0
                                 && isSignalConnected(QMetaMethod::fromSignal(&DataCombo::lookupRequested)));
}

void DataCombo::connectNotify(const QMetaMethod &signal)
{
    QComboBox::connectNotify(signal);
    // The property depends on whether anyone listens, so a new receiver has it worked out again.
    if (signal == QMetaMethod::fromSignal(&DataCombo::lookupRequested))
        updateOwnsEnter();
}

void DataCombo::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter in an open completion list takes its highlighted row: left to
    // the completer, which hands the key here first.
    if (enter && completer() && completer()->popup()->isVisible()) {
        e->ignore();
        return;
    }
    if (e->key() == Qt::Key_F1 || (enter && m_choice < 0 && property("ownsEnter").toBool())) {
        e->accept();
        emit lookupRequested();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DataCombo::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    // A completion popup takes the focus for a moment; the combo is not left.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    if (m_choice < 0 && !m_keepText && !currentText().isEmpty()) {
        m_updating = true;
        setCurrentIndex(-1);
        setEditText(QString());
        m_updating = false;
    } else if (m_choice >= 0 && currentText() != itemText(m_choice)) {
        // A match may differ in case or blanks: "oslo" typed for "Oslo" becomes the row's own
        // text. m_choice stays the same, so choiceChanged is not emitted.
        m_updating = true;
        setCurrentIndex(m_choice);
        setEditText(itemText(m_choice));
        m_updating = false;
    }
}

} // namespace widgets
