#pragma once

// Keys every button answers, application-wide: Return (and Enter) presses the focused button, as
// Space does; Return and Alt+Down open a menu button's menu.

class QObject;

namespace ZorvButtonKeys {

// Installs the filter on the application once; later calls do nothing.
void install();
// What the filter does with one key press on a widget: true when it took the key.
bool handleKeyPress(QObject* receiver, int key, int modifiers);

} // namespace ZorvButtonKeys
