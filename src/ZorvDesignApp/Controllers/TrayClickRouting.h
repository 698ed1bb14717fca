#pragma once

// What a click on the tray icon does: a left click toggles the popover; a right click closes the
// popover and toggles the ruler; Alt + right click or a middle click shows the context menu.

#include <QSystemTrayIcon>

enum class TrayClickAction { togglePopover, toggleRuler, showContextMenu, none };

TrayClickAction routeTrayClick(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);
