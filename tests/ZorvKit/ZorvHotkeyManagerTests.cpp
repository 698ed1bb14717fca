/*
 * Drives the global hotkey manager through a backend that only records grabs in memory, so no real
 * shortcut is taken and a press is simulated by emitting the backend's signal. The manager owns
 * the backend, while the tests keep a plain pointer to look inside it and to play the platform.
 * Callbacks arrive through Qt's event loop, so a test has to call processEvents before it can see
 * their effect. The JSON form of a shortcut and the rewriting of Mac key glyphs in texts are
 * checked alongside.
 */
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "ZorvKit/System/ZorvKeyNames.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Remembers what was asked; refuses combinations listed in `taken`.
class RecordingBackend : public ZorvHotkeyBackend
{
public:
    QSet<std::uint32_t> grabbed;
    // Holds key codes, whereas the set above holds registration identifiers. A key listed here is
    // refused whatever its modifiers.
    QSet<std::uint32_t> takenKeys;
    bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString&) override
    {
        if (takenKeys.contains(descriptor.keyCode)) {
            return false;
        }
        grabbed.insert(id);
        return true;
    }
    void ungrab(std::uint32_t id) override { grabbed.remove(id); }
};

// Control and option together make 0x1800, the number that the next descriptor spells out
// directly.
constexpr ZorvHotkeyDescriptor ruler{15, ZorvHotkeyDescriptor::controlKey | ZorvHotkeyDescriptor::optionKey};
constexpr ZorvHotkeyDescriptor grid{5, 0x1800};

} // namespace

TEST(ZorvHotkeyDescriptor, JsonAndConstants)
{
    EXPECT_EQ(ruler.carbonModifiers, 0x1800u);
    EXPECT_EQ(ZorvHotkeyDescriptor::cmdShiftFlags, 0x300u);
    EXPECT_EQ(ZorvHotkeyDescriptor::cmdOptionFlags, 0x900u);
    EXPECT_EQ(ZorvHotkeyDescriptor::fromJson(ruler.toJson()), ruler);
    // A missing modifier field makes the whole object invalid; it is not read as "no modifiers".
    EXPECT_FALSE(ZorvHotkeyDescriptor::fromJson(QJsonObject{{"keyCode", 15}}).has_value());
    EXPECT_FALSE(ZorvHotkeyDescriptor::fromJson(QJsonObject{{"keyCode", -1}, {"carbonModifiers", 0}}).has_value());
}

TEST(ZorvGlobalHotkeyManager, IdentifiersAreNeverReused)
{
    auto backend = std::make_unique<RecordingBackend>();
    // The pointer has to be taken before the move, which leaves the unique_ptr empty. It stays
    // usable only as long as the manager keeps its backend.
    RecordingBackend* platform = backend.get();
    // 5 is the key code of grid, so the second registration below is the one refused.
    platform->takenKeys.insert(5);
    ZorvGlobalHotkeyManager manager(std::move(backend));
    EXPECT_EQ(manager.registerHotkey(ruler, [] {}), 1u);
    EXPECT_FALSE(manager.registerHotkey(grid, [] {}).has_value()) << "taken by another client";
    EXPECT_EQ(manager.nextID(), 3u) << "the refused registration used up 2";
    // The same combination is registered a second time while the first is still active, and gets
    // an identifier of its own.
    EXPECT_EQ(manager.registerHotkey(ruler, [] {}), 3u);
    manager.unregisterAll();
    EXPECT_TRUE(platform->grabbed.isEmpty());
    // Unregistering everything empties the grabs but does not restart the count, so a late press
    // carrying an old identifier cannot reach a newer shortcut.
    EXPECT_EQ(manager.registerHotkey(ruler, [] {}), 4u);
}

TEST(ZorvGlobalHotkeyManager, PressesRunLaterAndOnlyWhileRegistered)
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* platform = backend.get();
    ZorvGlobalHotkeyManager manager(std::move(backend));
    int runs = 0;
    const auto id = manager.registerHotkey(ruler, [&] { ++runs; });
    ASSERT_TRUE(id.has_value());

    Q_EMIT platform->activated(ZorvHotkeyBackend::signature, *id);
    EXPECT_EQ(runs, 0) << "never inside the platform's event handling";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // The identifier is the valid one, so the signature alone causes the refusal.
    EXPECT_FALSE(manager.handleHotkeyEvent(0x41424344, *id)) << "a foreign signature is not ours";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // A press already queued when the shortcut goes away runs nothing.
    EXPECT_TRUE(manager.handleHotkeyEvent(ZorvHotkeyBackend::signature, *id));
    manager.unregister(*id);
    EXPECT_FALSE(platform->grabbed.contains(*id));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(ZorvGlobalHotkeyManager, WithoutAnXServerNothingRegisters)
{
    ZorvGlobalHotkeyManager manager(std::make_unique<NullHotkeyBackend>());
    EXPECT_FALSE(manager.registerHotkey(ruler, [] {}).has_value());
    // The count moves from 1 to 2 although nothing was registered, just as with a refused
    // combination.
    EXPECT_EQ(manager.nextID(), 2u);
}

// Shortcuts named in the system's texts read as this desktop writes them.
TEST(ZorvKeyNames, MacGlyphsBecomeTheDesktopsKeyNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"⌃⌥R", "Ctrl+Alt+R"},
        {"Hide Laser Ruler (⌃⌥R)", "Hide Laser Ruler (Ctrl+Alt+R)"},
        {"press ⌃⌥R and drag, or ⌃⌥G", "press Ctrl+Alt+R and drag, or Ctrl+Alt+G"},
        {"⌃⌥c", "Ctrl+Alt+C"},
        {"→ ← ⌘ ⌥ ⇧ ⌃", "→ ← ⌘ ⌥ ⇧ ⌃"}, // glyphs alone are only glyphs
        {"no shortcut here", "no shortcut here"},
    };
    for (const auto& [mac, expected] : cases) {
        EXPECT_EQ(ZorvKeyNames::nativeText(QString::fromUtf8(mac)), QString::fromUtf8(expected)) << mac;
    }
}
