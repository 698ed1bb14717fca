// GNOME's custom keybindings, written through GSettings into a keyfile back end (CTest sets
// GSETTINGS_BACKEND; the file lands in the test run's private home): exactly our four entries
// are added, a second press adds nothing, and keys another entry holds are left to it.

#include "ZorvDesignApp/Platform/GnomeDesktopKeybindings.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace {

using Binding = DesignDesktopKeybindings::Binding;
using Outcome = DesignDesktopKeybindings::Outcome;

// A GSettings path has to begin and end with a slash, so the trailing one stays here and an
// entry's path is this base, its id and one more slash, as in base + "custom0/".
const QString base = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

// The order counts: the first test expects the added entries to be listed in this order. Each row
// holds the id, the name, the command and the key. The id is what add() and installed() report by,
// and it is also the last part of the entry's path.
QList<Binding> ours()
{
    return {
        {QStringLiteral("zorvdesign-ruler"), QStringLiteral("ZorvDesign: Toggle Laser Ruler"),
         QStringLiteral("zorvdesign-cli open zorvdesign://ruler/toggle"), QStringLiteral("<Control><Alt>r")},
        {QStringLiteral("zorvdesign-grid"), QStringLiteral("ZorvDesign: Toggle Screen Grid"),
         QStringLiteral("zorvdesign-cli open zorvdesign://guides/toggle"), QStringLiteral("<Control><Alt>g")},
        {QStringLiteral("zorvdesign-color"), QStringLiteral("ZorvDesign: Pick Screen Color"),
         QStringLiteral("zorvdesign-cli open zorvdesign://color/pick"), QStringLiteral("<Control><Alt>c")},
        {QStringLiteral("zorvdesign-studio"), QStringLiteral("ZorvDesign: Open ZorvDesign Studio"),
         QStringLiteral("zorvdesign-cli open zorvdesign://studio"), QStringLiteral("<Control><Alt>d")},
    };
}

QStringList listed()
{
    // g_settings_new() ends the whole process when the schema is not installed, so this may run
    // only after SetUp has let the test through.
    GSettings* list = g_settings_new("org.gnome.settings-daemon.plugins.media-keys");
    // The array is ours to free and ends in a null pointer, which stops the loop. An empty list is
    // an array holding just that null, and gives an empty result.
    gchar** values = g_settings_get_strv(list, "custom-keybindings");
    QStringList result;
    for (gchar** value = values; *value; ++value) {
        result.append(QString::fromUtf8(*value));
    }
    g_strfreev(values);
    g_object_unref(list);
    return result;
}

// The entry schema is relocatable, with no path of its own, so the path has to be passed in. A key
// nobody has written reads as the schema's default, never as null, and the returned string must be
// freed here.
QString field(const QString& path, const char* key)
{
    GSettings* entry = g_settings_new_with_path("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding",
                                                path.toUtf8().constData());
    gchar* value = g_settings_get_string(entry, key);
    const QString result = QString::fromUtf8(value);
    g_free(value);
    g_object_unref(entry);
    return result;
}

class GnomeKeybindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to come before anything touches GSettings: the reset below would otherwise
        // clear the custom keybindings of whoever runs the binary by hand. An unset variable reads
        // as empty and skips too.
        if (qgetenv("GSETTINGS_BACKEND") != "keyfile") {
            GTEST_SKIP() << "runs only on its own keyfile back end (through CTest)";
        }
        m_bindings = GnomeDesktopKeybindings::create();
        if (!m_bindings) {
            GTEST_SKIP() << "GNOME's keybinding schemas are not installed (gnome-settings-daemon-common)";
        }
        // A clean slate for each test; the back end notices the file going away.
        g_settings_sync();
        GSettings* list = g_settings_new("org.gnome.settings-daemon.plugins.media-keys");
        // Resetting drops the stored value, so the list goes back to the schema's default.
        g_settings_reset(list, "custom-keybindings");
        g_object_unref(list);
        // GSettings writes are handed over asynchronously; the sync waits until the reset has gone
        // through before the test body starts.
        g_settings_sync();
    }

    // GoogleTest builds a new fixture for each test, so no test inherits another's object. It is
    // null when SetUp skipped, and the body does not run then.
    std::unique_ptr<GnomeDesktopKeybindings> m_bindings;
};

} // namespace

TEST_F(GnomeKeybindings, AddsExactlyOurFourOnceAndKeepsTheirEntries)
{
    // Somebody's own shortcut on Ctrl+Alt+G, written as GNOME's settings panel may write it.
    const QString theirs = base + QStringLiteral("custom0/");
    GSettings* entry = g_settings_new_with_path("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding",
                                                theirs.toUtf8().constData());
    g_settings_set_string(entry, "name", "Screenshot tool");
    g_settings_set_string(entry, "command", "flameshot gui");
    // The same combination as our "<Control><Alt>g" in another spelling. Comparing the raw strings
    // would find no clash, and the grid entry would be added on a key that is already held.
    g_settings_set_string(entry, "binding", "<Primary><Alt>G");
    g_object_unref(entry);
    GSettings* list = g_settings_new("org.gnome.settings-daemon.plugins.media-keys");
    const QByteArray theirsUtf8 = theirs.toUtf8();
    // The array only borrows the bytes, so they are kept in a named variable until the call below
    // is done. The closing null tells GSettings where the list ends.
    const gchar* initial[] = {theirsUtf8.constData(), nullptr};
    g_settings_set_strv(list, "custom-keybindings", initial);
    g_object_unref(list);

    // One entry is listed by now, but it is not among the bindings asked about, so it does not
    // count.
    EXPECT_TRUE(m_bindings->installed(ours()).isEmpty());
    const QHash<QString, Outcome> first = m_bindings->add(ours());
    EXPECT_EQ(first.value(QStringLiteral("zorvdesign-ruler")), Outcome::added);
    EXPECT_EQ(first.value(QStringLiteral("zorvdesign-grid")), Outcome::keyTaken);
    EXPECT_EQ(first.value(QStringLiteral("zorvdesign-color")), Outcome::added);
    EXPECT_EQ(first.value(QStringLiteral("zorvdesign-studio")), Outcome::added);
    // Theirs keeps its place at the front, ours follow in the order of ours(), and the refused
    // grid leaves no path behind. The extra parentheses keep the macro from splitting the braced
    // list at its commas.
    EXPECT_EQ(listed(),
              (QStringList{theirs, base + QStringLiteral("zorvdesign-ruler/"),
                           base + QStringLiteral("zorvdesign-color/"), base + QStringLiteral("zorvdesign-studio/")}));
    EXPECT_EQ(field(base + QStringLiteral("zorvdesign-studio/"), "binding"), QStringLiteral("<Control><Alt>d"));
    EXPECT_EQ(field(theirs, "command"), QStringLiteral("flameshot gui"));
    // Still in their spelling: normalizing serves the comparison and is not written back.
    EXPECT_EQ(field(theirs, "binding"), QStringLiteral("<Primary><Alt>G"));
    const QString ruler = base + QStringLiteral("zorvdesign-ruler/");
    EXPECT_EQ(field(ruler, "name"), QStringLiteral("ZorvDesign: Toggle Laser Ruler"));
    EXPECT_EQ(field(ruler, "command"), QStringLiteral("zorvdesign-cli open zorvdesign://ruler/toggle"));
    EXPECT_EQ(field(ruler, "binding"), QStringLiteral("<Control><Alt>r"));

    // The user rebinds ours in GNOME's panel; pressing the button again changes nothing.
    entry = g_settings_new_with_path("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding",
                                     ruler.toUtf8().constData());
    // From here on no entry holds "<Control><Alt>r". The second add() must therefore know the
    // ruler by its entry and not by its key, or it would add it again or put the old key back.
    g_settings_set_string(entry, "binding", "<Super>r");
    g_object_unref(entry);
    const QHash<QString, Outcome> second = m_bindings->add(ours());
    EXPECT_EQ(second.value(QStringLiteral("zorvdesign-ruler")), Outcome::alreadyThere);
    EXPECT_EQ(second.value(QStringLiteral("zorvdesign-color")), Outcome::alreadyThere);
    EXPECT_EQ(second.value(QStringLiteral("zorvdesign-grid")), Outcome::keyTaken);
    // Theirs plus three of ours; a duplicate from the second press would make it five or more.
    EXPECT_EQ(listed().size(), 4);
    EXPECT_EQ(field(ruler, "binding"), QStringLiteral("<Super>r"));
    // The rebound ruler still counts as installed, while the grid, refused both times, does not.
    EXPECT_EQ(m_bindings->installed(ours()),
              (QSet<QString>{QStringLiteral("zorvdesign-ruler"), QStringLiteral("zorvdesign-color"),
                             QStringLiteral("zorvdesign-studio")}));
}

// A suite of its own without the fixture, because the function is static and needs neither schemas
// nor a back end. It runs even where the test above is skipped.
TEST(GnomeKeybindingsAccelerators, OneSpellingPerCombination)
{
    // Control, Ctrl and Primary are one modifier, the order of modifiers is free, and the letter's
    // case does not matter. Shift has to be written out to count, so "<Primary><Alt>R" equals
    // "<Control><Alt>r" but "<Control><Alt><Shift>r" does not.
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"<Control><Alt>r", "<Primary><Alt>R", true},
        {"<Alt><Ctrl>r", "<Control><Alt>r", true},
        {"<Control><Alt>r", "<Control><Alt><Shift>r", false},
        {"<Control><Alt>r", "<Control><Alt>g", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GnomeDesktopKeybindings::normalizedAccelerator(QString::fromUtf8(c.a)) ==
                      GnomeDesktopKeybindings::normalizedAccelerator(QString::fromUtf8(c.b)),
                  c.same)
            << c.a << " vs " << c.b;
    }
}
