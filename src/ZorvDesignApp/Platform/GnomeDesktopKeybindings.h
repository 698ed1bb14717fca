#pragma once

// GNOME's custom keybindings, through GSettings (the settings daemon's media-keys plugin): a list
// of entry paths, each entry a name, a command and a binding.

#include "DesignDesktopKeybindings.h"

#include <memory>

class GnomeDesktopKeybindings : public DesignDesktopKeybindings
{
public:
    // Nothing when GNOME's keybinding schemas are not installed (GSettings aborts on a missing one).
    static std::unique_ptr<GnomeDesktopKeybindings> create();

    QSet<QString> installed(const QList<Binding>& bindings) override;
    QHash<QString, Outcome> add(const QList<Binding>& bindings) override;

    // "<Primary><Alt>R" and "<Alt><Control>r" name the same keys.
    static QString normalizedAccelerator(const QString& accelerator);

private:
    GnomeDesktopKeybindings() = default;
};
