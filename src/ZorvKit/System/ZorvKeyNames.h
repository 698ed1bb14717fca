#pragma once

// Shortcuts as Linux desktops write them. The system's texts name keys with the Mac's modifier
// glyphs ("⌃⌥R"); people here read "Ctrl+Alt+R", which is also what menus show for their
// shortcuts (QKeySequence's native text).

#include <QString>

namespace ZorvKeyNames {

// Every run of modifier glyphs (⌃ ⌥ ⇧ ⌘) that ends in a key ("⌃⌥R") becomes the native text of
// that key sequence; glyphs standing alone ("⌘ ⌥") are left as they are.
QString nativeText(const QString& text);
// Control + Option + `key` (the system's hotkeys) as the desktop writes it: "Ctrl+Alt+R".
QString controlOption(QChar key);

} // namespace ZorvKeyNames
