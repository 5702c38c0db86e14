// The rights of one login or login type as tick boxes: the items of the
// menu the component was handed, grouped as the menu is, with Allowed, Add
// New, Edit, Delete and Print each. The ticks are kept as the program's
// letters; a combination that no letter stands for is never offered.
#pragma once

#include <QHash>
#include <QTreeWidget>
#include <optional>

class QMenuBar;

namespace login {

class RightsRules;

class RightsEditor : public QTreeWidget {
    Q_OBJECT
public:
    enum Right { Allowed = 1, AddNew = 2, Edit = 4, Delete = 8, Print = 16 };

    RightsEditor(QMenuBar *menu, RightsRules &rules, QWidget *parent = nullptr);

    // Shows the letters (not scrambled); the editor is then unmodified.
    void setLetters(const QString &letters);
    // The letters with the ticks as they stand: an untouched item keeps its
    // letter as it was, whatever it was.
    QString letters() const;
    bool isModified() const { return m_modified; }
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // The rights a letter grants, and the letter of a set of rights (none
    // when the program has no letter for it).
    int rightsOf(const QString &letter) const;
    std::optional<QChar> letterFor(int rights) const;

    // The item of a menu key; its rights as ticked.
    QTreeWidgetItem *itemOf(const QString &menuKey) const;
    int rightsOfItem(const QString &menuKey) const;
    // Ticks or unticks one box as a click would (a menu has only Allowed).
    void setTicked(const QString &menuKey, Right right, bool ticked);

signals:
    void modified();

private:
    void addItems(QTreeWidgetItem *parent, const QList<QAction *> &actions);
    void boxChanged(QTreeWidgetItem *item, int column);
    void showTicks(QTreeWidgetItem *item);
    void applyFlags(QTreeWidgetItem *item);

    RightsRules &m_rules;
    QHash<int, QChar> m_letterOf;
    QHash<QString, int> m_positions;
    QHash<QString, QTreeWidgetItem *> m_items;
    QString m_letters;
    bool m_modified = false, m_updating = false, m_editable = true;
};

} // namespace login
