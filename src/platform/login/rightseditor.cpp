/*
 * Builds a tree from the menu's actions and turns a string of letters, one per position, into tick
 * boxes and back. Each item holds its position in the string, its rights as bits, and the rights
 * it was loaded with. setLetters() fills these, boxChanged() keeps them to combinations that have
 * a letter, and letters() writes back only the items whose rights differ from the loaded ones.
 * Changes made by the code itself run under m_updating, so that they don't count as the user's.
 */
#include "platform/login/rightseditor.h"

#include "platform/login/rightsrules.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>

namespace login {
namespace {

// A position of 0 marks an item without a letter. ShownRole keeps the rights as loaded and
// RightsRole the current ones; an item counts as touched when the two differ.
enum Role { KeyRole = Qt::UserRole, PositionRole, RightsRole, ShownRole };

// The rights a permission text names; -1 for a text this editor does not know.
int parseRights(const QString &text)
{
    if (text == QLatin1String("NOTHING"))
        return 0;
    static const QHash<QString, int> kWords{{QStringLiteral("ALLOWED"), RightsEditor::Allowed},
                                            {QStringLiteral("ADD NEW"), RightsEditor::AddNew},
                                            {QStringLiteral("EDIT"), RightsEditor::Edit},
                                            {QStringLiteral("DELETE"), RightsEditor::Delete},
                                            {QStringLiteral("PRINT"), RightsEditor::Print}};
    int rights = 0;
    // The words are joined as bits: "ALLOWED, EDIT" gives 1 | 4 = 5. One unknown word spoils the
    // whole text, and an empty text gives -1 as well, because it splits into one empty word.
    for (const QString &word : text.split(QStringLiteral(", "))) {
        const auto it = kWords.constFind(word.trimmed());
        if (it == kWords.constEnd())
            return -1;
        rights |= it.value();
    }
    return rights;
}

QString plainCaption(QString text)
{
    // A doubled ampersand is a real one and a single one marks the shortcut letter, so the doubled
    // ones are parked as character 1 while the others go: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(u'&');
    text.replace(QChar(1), u'&');
    return text.trimmed();
}

bool isMenuRow(const QTreeWidgetItem *item) { return item->childCount() > 0; }

} // namespace

RightsEditor::RightsEditor(QMenuBar *menu, RightsRules &rules, QWidget *parent) : QTreeWidget(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("tre_Rights"));
    setColumnCount(6);
    setHeaderLabels({QStringLiteral("Menu Item"), QStringLiteral("Allowed"), QStringLiteral("Add New"),
                     QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("Print")});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 6; ++c)
        header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);

    // The letter of every set of rights, read off the program's own texts:
    // the first letter that names a set stands for it ("N" for nothing).
    for (char c = 'A'; c <= 'Z'; ++c) {
        const int rights = parseRights(m_rules.letterText(QString(QChar::fromLatin1(c))));
        if (rights >= 0 && !m_letterOf.contains(rights))
            m_letterOf.insert(rights, QChar::fromLatin1(c));
    }
    // addItems() looks positions up in this table, so it has to be filled first.
    m_positions = m_rules.positions();
    if (menu)
        addItems(nullptr, menu->actions());
    expandAll();
    // Connected last, so that filling the tree doesn't reach boxChanged().
    connect(this, &QTreeWidget::itemChanged, this, &RightsEditor::boxChanged);
}

void RightsEditor::addItems(QTreeWidgetItem *parent, const QList<QAction *> &actions)
{
    for (QAction *a : actions) {
        const QString key = a->data().toString();
        // An action without a key is left out together with its whole submenu, since the recursion
        // below is then not reached.
        if (a->isSeparator() || key.isEmpty())
            continue;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, plainCaption(a->text()));
        item->setData(0, KeyRole, key);
        // A key missing from the table gets position 0, which keeps it without boxes. Keys are
        // upper-cased here and in itemOf(), so lookups ignore case.
        item->setData(0, PositionRole, m_positions.value(key.toUpper()));
        m_items.insert(key.toUpper(), item);
        if (QMenu *sub = a->menu()) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            addItems(item, sub->actions());
        }
    }
}

// A letter with an unknown text grants nothing: the -1 of parseRights() becomes 0.
int RightsEditor::rightsOf(const QString &letter) const { return qMax(0, parseRights(m_rules.letterText(letter))); }

std::optional<QChar> RightsEditor::letterFor(int rights) const
{
    const auto it = m_letterOf.constFind(rights);
    return it == m_letterOf.constEnd() ? std::nullopt : std::optional<QChar>(it.value());
}

QTreeWidgetItem *RightsEditor::itemOf(const QString &menuKey) const { return m_items.value(menuKey.toUpper()); }

int RightsEditor::rightsOfItem(const QString &menuKey) const
{
    const QTreeWidgetItem *item = itemOf(menuKey);
    return item ? item->data(0, RightsRole).toInt() : 0;
}

void RightsEditor::setLetters(const QString &letters)
{
    m_letters = letters;
    m_updating = true;
    for (QTreeWidgetItem *item : std::as_const(m_items)) {
        const int at = item->data(0, PositionRole).toInt();
        // Positions count from 1 and mid() from 0. With "NA", position 2 reads "A", while position
        // 3 lies past the end and gives no rights.
        const int rights = at >= 1 && at <= letters.size() ? rightsOf(letters.mid(at - 1, 1)) : 0;
        item->setData(0, RightsRole, rights);
        item->setData(0, ShownRole, rights);
        applyFlags(item);
        showTicks(item);
    }
    m_updating = false;
    m_modified = false;
}

QString RightsEditor::letters() const
{
    QString out = m_letters;
    for (const QTreeWidgetItem *item : std::as_const(m_items)) {
        const int at = item->data(0, PositionRole).toInt();
        const int rights = item->data(0, RightsRole).toInt();
        // Rights are compared, not letters: a letter this editor can't read loads as 0 and
        // survives unless the item's rights change.
        if (at < 1 || rights == item->data(0, ShownRole).toInt())
            continue;
        // A string too short for the position is filled up with the letter for no rights: with
        // "AB" and position 5, three letters are added before the fifth is set.
        if (out.size() < at)
            out += QString(at - out.size(), letterFor(0).value_or(u'N'));
        out[at - 1] = letterFor(rights).value_or(out[at - 1]);
    }
    return out;
}

void RightsEditor::setEditable(bool editable)
{
    m_editable = editable;
    // Changing flags also fires itemChanged, hence the guard.
    m_updating = true;
    for (QTreeWidgetItem *item : std::as_const(m_items))
        applyFlags(item);
    m_updating = false;
}

// Items that no rights object carries have no boxes; a menu has only
// Allowed (it opens or closes what it holds), an item all five.
void RightsEditor::applyFlags(QTreeWidgetItem *item)
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The flag holds for the whole row. Without it the ticks stay visible but can't be clicked,
    // because the check states are stored separately.
    if (m_editable && item->data(0, PositionRole).toInt() > 0)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
}

void RightsEditor::showTicks(QTreeWidgetItem *item)
{
    if (item->data(0, PositionRole).toInt() < 1)
        return;
    const int rights = item->data(0, RightsRole).toInt();
    const int columns = isMenuRow(item) ? 1 : 5;
    // Column c stands for bit c - 1, so column 4 (Delete) tests 1 << 3 = 8, matching the Right
    // values.
    for (int c = 1; c <= columns; ++c)
        item->setCheckState(c, rights & (1 << (c - 1)) ? Qt::Checked : Qt::Unchecked);
}

void RightsEditor::boxChanged(QTreeWidgetItem *item, int column)
{
    if (m_updating || column < 1 || column > 5 || item->data(0, PositionRole).toInt() < 1)
        return;
    const int right = 1 << (column - 1);
    const bool ticked = item->checkState(column) == Qt::Checked;
    const int before = item->data(0, RightsRole).toInt();
    int after = ticked ? before | right : before & ~right;
    // Suppose no letter stands for Edit alone: ticking Edit on an item with no rights gives 4,
    // which is raised to 5. Unticking Allowed on 5 leaves 4, which drops to 0. If the adjusted set
    // has no letter either, the click is undone.
    if (!letterFor(after)) {
        // A right is had only on an allowed item; an item no longer allowed
        // keeps no other right. Anything else no letter stands for stays
        // as it was.
        if (ticked)
            after |= Allowed;
        else if (right == Allowed)
            after = 0;
        if (!letterFor(after))
            after = before;
    }
    item->setData(0, RightsRole, after);
    m_updating = true;
    // The whole row is redrawn, since the adjustment may have changed boxes other than the one
    // clicked, or refused the click.
    showTicks(item);
    m_updating = false;
    if (after != before) {
        m_modified = true;
        emit modified();
    }
}

void RightsEditor::setTicked(const QString &menuKey, Right right, bool ticked)
{
    QTreeWidgetItem *item = itemOf(menuKey);
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable) || (isMenuRow(item) && right != Allowed))
        return;
    int column = 1;
    // Finds the column of a single bit: Edit (4) stops at column 3. A value that is not exactly
    // one of the five rights must not be passed in.
    while ((1 << (column - 1)) != right)
        ++column;
    // This fires itemChanged, so boxChanged() applies the same rules as for a click; a box already
    // in that state changes nothing.
    item->setCheckState(column, ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace login
