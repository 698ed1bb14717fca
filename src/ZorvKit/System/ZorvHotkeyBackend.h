#pragma once

// The platform side of global shortcuts: grab a combination for an identifier, let it go, and
// report presses. One back end per platform; the loader picks one at run time.

#include "ZorvHotkeyDescriptor.h"

#include <QObject>

#include <memory>

class ZorvHotkeyBackend : public QObject
{
    Q_OBJECT

public:
    // The four-character signature ZORV that marks the manager's own shortcuts.
    static constexpr std::uint32_t signature = 0x5A4F5256;

    using QObject::QObject;

    // False when the platform refuses (for example another client holds the combination).
    virtual bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor) = 0;
    virtual void ungrab(std::uint32_t id) = 0;

    // X11 when the application runs on xcb, otherwise a back end that registers nothing.
    // ZORV_HOTKEY_BACKEND=null forces the latter.
    static std::unique_ptr<ZorvHotkeyBackend> create();

Q_SIGNALS:
    // A registered shortcut was pressed, reported from inside the platform's event handling.
    void activated(std::uint32_t signature, std::uint32_t id);
};

class NullHotkeyBackend : public ZorvHotkeyBackend
{
    Q_OBJECT

public:
    using ZorvHotkeyBackend::ZorvHotkeyBackend;
    bool grab(std::uint32_t, const ZorvHotkeyDescriptor&) override { return false; }
    void ungrab(std::uint32_t) override {}
};
