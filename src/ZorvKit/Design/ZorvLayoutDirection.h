#pragma once

// Right-to-left layout for Arabic, Persian and Hebrew. The whole application follows the interface
// language (windows, popover, menus and dialogs take the application's direction); values that
// read left to right in every script — numbers, hex, CSS, measurements — opt out.

#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QWidget>

#include <initializer_list>

Qt::LayoutDirection zorvLayoutDirection(ZorvLanguage language);

// Sets the application's layout direction for the language; every widget that has not chosen its
// own follows at once.
void zorvApplyLayoutDirection(ZorvLanguage language);

// Keeps these widgets (and what they hold) left to right whatever the language; a label among them
// still sits at the leading edge of its cell.
void zorvKeepLeftToRight(std::initializer_list<QWidget*> widgets);
