#pragma once

// The declarative description of the application's menus: items, dividers and submenus whose
// titles, enabling and visibility are functions evaluated each time a menu opens.

#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

struct ZorvMenuElement
{
    enum class Kind
    {
        item,
        divider,
        submenu
    };

    Kind kind = Kind::item;
    std::function<QString()> title;
    // ⌘ of the original is Ctrl here; empty for no shortcut.
    QKeySequence keyEquivalent;
    std::function<bool()> isEnabled;
    std::function<bool()> isHidden;
    bool skipWhenEditingText = false;
    std::function<void()> action;
    std::function<std::vector<ZorvMenuElement>()> items; // submenus: rebuilt on every opening

    static ZorvMenuElement item(std::function<QString()> title, QKeySequence keyEquivalent,
                                std::function<void()> action, std::function<bool()> isEnabled = {},
                                std::function<bool()> isHidden = {}, bool skipWhenEditingText = false);
    static ZorvMenuElement divider(std::function<bool()> isHidden = {});
    static ZorvMenuElement submenu(std::function<QString()> title, std::function<std::vector<ZorvMenuElement>()> items);
    // "Language" with the system entry, a divider and every language; a tick marks the choice.
    static ZorvMenuElement languageSubmenu(std::function<ZorvLanguage()> current,
                                           std::function<void(ZorvLanguage)> onSelect);
};

struct ZorvCustomMenu
{
    std::function<QString()> title;
    std::vector<ZorvMenuElement> elements;
};

// Replacements for the Edit commands while no text field is being edited.
struct ZorvEditMenuOverrides
{
    std::function<void()> undo;
    std::function<bool()> canUndo;
    std::function<void()> redo;
    std::function<bool()> canRedo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> duplicate;
    std::function<void()> selectAll;
};
