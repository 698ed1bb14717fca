#pragma once

// What a click on the tray icon does: a left click toggles the popover; a right click closes the
// popover and toggles the ruler; a middle click, Ctrl + right click or Alt + right click (where the
// window manager lets it through) shows the context menu.

#include <QSystemTrayIcon>

enum class TrayClickAction
{
    togglePopover,
    toggleRuler,
    showContextMenu,
    none
};

TrayClickAction routeTrayClick(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);
