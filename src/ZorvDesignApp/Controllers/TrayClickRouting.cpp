#include "TrayClickRouting.h"

TrayClickAction routeTrayClick(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // Control + click counts as a secondary click, as on the original.
        if (modifiers & Qt::ControlModifier) {
            return (modifiers & Qt::AltModifier) ? TrayClickAction::showContextMenu : TrayClickAction::toggleRuler;
        }
        return TrayClickAction::togglePopover;
    case QSystemTrayIcon::Context:
        // Alt + right click is taken by most window managers before it reaches us; Ctrl + right
        // click and a middle click open the menu everywhere.
        return (modifiers & (Qt::AltModifier | Qt::ControlModifier)) ? TrayClickAction::showContextMenu
                                                                     : TrayClickAction::toggleRuler;
    case QSystemTrayIcon::MiddleClick:
        return TrayClickAction::showContextMenu;
    case QSystemTrayIcon::DoubleClick:
        // The two single clicks that make it up already toggled the popover twice.
        return TrayClickAction::none;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayClickAction::togglePopover;
}
