#pragma once

// What the glass widgets tell assistive technology beyond what Qt derives: the kind of a button
// (a toggle, one of several choices, a tab), the role of a container (a tab list, a radio group),
// and state changes the views make by hand. Buttons without text take their tooltip as name.

#include <QAccessible>

class QAbstractButton;
class QLineEdit;
class QWidget;

enum class ZorvButtonKind
{
    action, // pressed to do something
    toggle, // on or off: reports checked while active
    choice, // one of several: a radio button, checked while chosen
    tab,    // a page tab, selected while its page shows
};

namespace ZorvAccessibility {

// Puts the kit's descriptions in front of Qt's; the glass widgets call it as they are made.
void install();

// Set before the button is first shown (assistive technology keeps the interface it was given).
void setButtonKind(QAbstractButton* button, ZorvButtonKind kind);
ZorvButtonKind buttonKind(const QAbstractButton* button);
// A container's role (QAccessible::PageTabList, QAccessible::Grouping for a radio group).
void setRole(QWidget* widget, QAccessible::Role role);
// Tells assistive technology that a button's checked (or selected) state changed.
void notifyCheckedChanged(QAbstractButton* button);
// Names a field without a label of its own by its placeholder ("Add tag..." reads "Add tag").
void nameByPlaceholder(QLineEdit* field);
// Whether a toggle, choice or tab is on: checked, or drawn active by the glass style.
bool isButtonOn(const QAbstractButton* button);

} // namespace ZorvAccessibility
