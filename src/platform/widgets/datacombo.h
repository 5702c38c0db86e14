// The data combo: shows one column of a row set and holds another, its
// bound value. It has a choice only while its bound value matches a row;
// typed text that names no row leaves it without one, and leaving it
// without a choice empties its text.
#pragma once

#include <QComboBox>
#include <QVariant>

namespace widgets {

class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget *parent = nullptr);

    // The rows: the text the list shows and the value each stands for.
    void setRows(const QStringList &texts, const QVariantList &values);
    void clearRows();
    int rowCount() const { return int(m_values.size()); }

    bool hasChoice() const { return m_choice >= 0; }
    // Invalid without a choice.
    QVariant boundValue() const;
    // Chooses the row of that value; without one the combo has no choice
    // and an empty text. Returns whether a row matched.
    bool setBoundValue(const QVariant &value);
    void clearChoice();

    // By default a combo left without a choice loses its text.
    void setKeepsUnmatchedText(bool keep) { m_keepText = keep; }
    // Where Enter belongs to the window's default button, only F1 looks up.
    void setEnterLooksUp(bool looksUp)
    {
        m_enterLooksUp = looksUp;
        updateOwnsEnter();
    }

signals:
    void choiceChanged();
    // F1, or Enter while nothing is chosen: the window opens the search
    // list of the combo's kind. While a receiver listens and nothing is
    // chosen, the combo keeps Enter from the window's walk ("ownsEnter").
    void lookupRequested();

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void connectNotify(const QMetaMethod &signal) override;

private:
    void setChoice(int row);
    void matchText(const QString &text);
    void updateOwnsEnter();

    QVariantList m_values;
    int m_choice = -1;
    bool m_keepText = false;
    bool m_enterLooksUp = true;
    bool m_updating = false;
};

} // namespace widgets
