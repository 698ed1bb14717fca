/*
 * Maps an xkb keysym to the Qt key code the overlays compare against, by offset for letters and by
 * a table for the rest.
 */
#include "OverlayKeys.h"

#include <qnamespace.h>

#include <xkbcommon/xkbcommon-keysyms.h>

int overlayQtKey(std::uint32_t sym)
{
    // Qt has one key code for both cases of a letter, so c and C, each two past their A, both give
    // Key_A + 2, which is Key_C.
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) {
        return Qt::Key_A + int(sym - XKB_KEY_a);
    }
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) {
        return Qt::Key_A + int(sym - XKB_KEY_A);
    }
    switch (sym) {
    case XKB_KEY_Escape:
        return Qt::Key_Escape;
    case XKB_KEY_Return:
    // Keypad Enter is reported as Key_Return, not Qt's separate Key_Enter, so a handler tests one
    // code.
    case XKB_KEY_KP_Enter:
        return Qt::Key_Return;
    case XKB_KEY_Left:
        return Qt::Key_Left;
    case XKB_KEY_Right:
        return Qt::Key_Right;
    case XKB_KEY_Up:
        return Qt::Key_Up;
    case XKB_KEY_Down:
        return Qt::Key_Down;
    case XKB_KEY_bracketleft:
        return Qt::Key_BracketLeft;
    case XKB_KEY_bracketright:
        return Qt::Key_BracketRight;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return Qt::Key_Shift;
    case XKB_KEY_space:
        return Qt::Key_Space;
    case XKB_KEY_BackSpace:
        return Qt::Key_Backspace;
    case XKB_KEY_plus:
    case XKB_KEY_KP_Add:
        return Qt::Key_Plus;
    case XKB_KEY_equal:
        return Qt::Key_Equal;
    case XKB_KEY_minus:
    case XKB_KEY_KP_Subtract:
        return Qt::Key_Minus;
    case XKB_KEY_underscore:
        return Qt::Key_Underscore;
    case XKB_KEY_Tab:
        return Qt::Key_Tab;
    // Shift with Tab commonly arrives as this keysym instead of Tab.
    case XKB_KEY_ISO_Left_Tab:
        return Qt::Key_Backtab;
    default:
        return 0;
    }
}
