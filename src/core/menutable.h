// The main menu as one constant table: the menu bar is built from it and
// the rights objects are numbered from it, so the two cannot drift apart.
#pragma once

#include <QString>
#include <span>

namespace core {

struct MenuEntry {
    enum Kind { Menu, Item, Separator };
    int level;            // 0 top menu, 1 its item, 2 an item of a sub-menu
    Kind kind;            // a Menu at level 1 is a sub-menu
    const char *caption;  // as the menu shows it, ampersands and blanks included
    const char *key;      // "" for the separators that have none
    const char *shortcut; // QKeySequence text, "" for none
};

// Depth-first menu order: entry i is rights object i + 1.
std::span<const MenuEntry> menuTable();

struct ToolbarEntry {
    const char *caption;
    const char *key;
    const char *tooltip;
    const char *item; // the menu item the button stands for: its rights are the button's
};
std::span<const ToolbarEntry> toolbarTable();

// Keys the dispatch knows although no menu item carries them.
std::span<const char *const> hiddenMenuKeys();

} // namespace core
