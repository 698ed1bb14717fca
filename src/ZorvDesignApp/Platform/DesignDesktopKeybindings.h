#pragma once

// A desktop's own keyboard shortcuts that run a command (GNOME's custom keybindings): the way to
// global shortcuts where the compositor gives a plain client none. Both calls read or write the
// desktop's settings and may block briefly: call them from a worker thread.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class DesignDesktopKeybindings
{
public:
    struct Binding
    {
        QString id;          // stable, names our entry in the desktop's list
        QString name;        // shown in the desktop's shortcut settings
        QString command;     // run on the press
        QString accelerator; // GTK syntax: "<Control><Alt>r"
    };
    enum class Outcome
    {
        added,
        alreadyThere, // ours, from before: left as the user may have changed it
        keyTaken,     // another shortcut of the desktop's list has these keys: left alone
        failed,
    };

    virtual ~DesignDesktopKeybindings() = default;
    // The ids of `bindings` that are in the desktop's list.
    virtual QSet<QString> installed(const QList<Binding>& bindings) = 0;
    // Adds each binding that is neither there nor in conflict; never changes an existing entry.
    virtual QHash<QString, Outcome> add(const QList<Binding>& bindings) = 0;
};
