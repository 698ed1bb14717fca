// What the log and Settings say about how the studio and its overlays reach the screen: the same
// thing, and what actually runs (a native studio with layer-shell overlays is no "X11 window").

#include "ZorvDesignApp/ViewModels/DesignDisplayMode.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "support/DesignStudioFakes.h"

#include <gtest/gtest.h>

// Pairs each Qt platform, native Wayland and xcb, with and without a layer shell in a sway
// session, and compares the log lines and both translations of the note with the full expected
// text. A change of wording therefore has to be made here as well.
TEST(DesignDisplayMode, TheLogAndSettingsSayWhatRuns)
{
    // settingsNote hands both wordings to a function that picks one. With these two pickers the
    // test reads either language without changing the one set for the process.
    const auto english = [](const QString& en, const QString&) { return en; };
    const auto turkish = [](const QString&, const QString& tr) { return tr; };
    // Platform and layer shell vary independently. The two layer-shell rows expect the same log
    // lines, since what the overlays are does not depend on how the studio's own window runs; the
    // notes differ in their opening, "natively" against "through Xwayland".
    const struct
    {
        // Shown in the failure message to tell which row went wrong.
        const char* what;
        const char* platform;
        // One flag drives both fakes below, the ruler's surfaces and the grid's passing of clicks,
        // so the table has no row where one has the layer shell and the other lacks it.
        bool layerShell; // the ruler and the grid
        QStringList lines;
        const char* noteEN;
        const char* noteTR;
    } cases[] = {
        {"native on sway",
         "wayland",
         true,
         {QStringLiteral("Screen grid: layer-shell surfaces; clicks pass through to every window"),
          QStringLiteral("Laser ruler: layer-shell surfaces, one per output")},
         "Runs natively under Wayland on sway: the ruler and the grid are layer-shell surfaces over every window, and "
         "clicks pass through the grid to every window.",
         "sway üzerinde doğrudan Wayland altında çalışır: cetvel ve ızgara her pencerenin üzerinde katman "
         "yüzeyleridir; "
         "tıklamalar ızgaradan her pencereye geçer."},
        {"native without a layer shell",
         "wayland",
         false,
         {QStringLiteral("Screen grid: ordinary Wayland windows; the compositor offers no layer shell"),
          QStringLiteral("Laser ruler: an ordinary Wayland window; the compositor offers no layer shell")},
         "Runs natively under Wayland on sway, which offers no layer shell: the ruler and the grid are ordinary "
         "windows "
         "here.",
         "sway üzerinde doğrudan Wayland altında çalışır; sway katman kabuğu sunmaz: cetvel ve ızgara burada sıradan "
         "pencerelerdir."},
        {"Xwayland, asked for, with layer-shell overlays",
         "xcb",
         true,
         {QStringLiteral("Screen grid: layer-shell surfaces; clicks pass through to every window"),
          QStringLiteral("Laser ruler: layer-shell surfaces, one per output")},
         "Runs through Xwayland on sway: the ruler and the grid are layer-shell surfaces over every window, and clicks "
         "pass through the grid to every window.",
         "sway üzerinde Xwayland ile çalışır: cetvel ve ızgara her pencerenin üzerinde katman yüzeyleridir; tıklamalar "
         "ızgaradan her pencereye geçer."},
        {"Xwayland with X11 overlays",
         "xcb",
         false,
         {QStringLiteral("Screen grid: X11 windows; clicks on it do not reach Wayland windows"),
          QStringLiteral("Laser ruler: an X11 window through Xwayland")},
         "Runs through Xwayland on sway: the ruler and the eyedropper work as on X11; the grid does not pass clicks to "
         "Wayland windows.",
         "sway üzerinde Xwayland ile çalışır: cetvel ve damlalık X11'deki gibi çalışır; ızgara tıklamaları Wayland "
         "pencerelerine geçirmez."},
    };
    for (const auto& c : cases) {
        DesignStudioHarness harness;
        // The session is described before start(), so the overlays model finds it in place when it
        // is made. Each row gets a harness of its own, and nothing carries over from the one
        // before.
        harness.environment().session.wayland = true;
        harness.environment().session.desktop = ZorvDesktopSession::Desktop::wlroots;
        // This is the name that turns up in the notes, as in "under Wayland on sway".
        harness.environment().session.currentDesktop = QStringLiteral("sway");
        harness.environment().session.platform = QString::fromLatin1(c.platform);
        harness.ruler->layerShell = c.layerShell;
        harness.guides->passesClicks = c.layerShell;
        DesignStudioViewModel& vm = harness.start();
        // Made from the overlays model alone, so the log and Settings draw on one source.
        const DesignDisplayMode mode = DesignDisplayMode::of(vm.overlays());
        EXPECT_EQ(mode.logLines(), c.lines) << c.what;
        // Compared as UTF-8 text, which suits the Turkish literals and keeps a failure readable.
        EXPECT_EQ(mode.settingsNote(english).toStdString(), c.noteEN) << c.what;
        EXPECT_EQ(mode.settingsNote(turkish).toStdString(), c.noteTR) << c.what;
    }

    // An X11 session has nothing to explain.
    DesignStudioHarness x11;
    // The platform is "xcb" as in the two Xwayland rows, but the session is not marked as a
    // Wayland one. That is the difference between a note about Xwayland and none at all.
    x11.environment().session.platform = QStringLiteral("xcb");
    DesignStudioViewModel& vm = x11.start();
    const DesignDisplayMode mode = DesignDisplayMode::of(vm.overlays());
    EXPECT_TRUE(mode.logLines().isEmpty());
    EXPECT_TRUE(mode.settingsNote(english).isEmpty());
}

// GNOME has no layer shell: a native studio draws the ruler, the eyedropper and the grid fallback
// as X11 windows of its own through Xwayland, and says so, not "ordinary windows".
TEST(DesignDisplayMode, ANativeStudioOnGnomeSaysItsOverlaysAreX11Windows)
{
    const auto english = [](const QString& en, const QString&) { return en; };
    const auto turkish = [](const QString&, const QString& tr) { return tr; };
    // The two rows differ in the grid alone. The ruler's line is the same in both, because the
    // extension draws the grid and leaves the ruler to the studio's own X11 windows.
    const struct
    {
        const char* what;
        // Stands for the extension by its effect: it is handed to the grid's fake as whether
        // clicks pass through.
        bool extensionDraws;
        QStringList lines;
        const char* noteEN;
        const char* noteTR;
    } cases[] = {
        {"without the grid extension",
         false,
         {QStringLiteral("Screen grid: X11 windows through Xwayland; clicks on it do not reach Wayland windows"),
          QStringLiteral("Laser ruler: X11 windows of its own through Xwayland, over every window and the top bar")},
         "Runs natively under Wayland on GNOME: the ruler and the eyedropper work as on X11; the grid does not pass "
         "clicks to Wayland windows.",
         "GNOME üzerinde doğrudan Wayland altında çalışır: cetvel ve damlalık X11'deki gibi çalışır; ızgara "
         "tıklamaları Wayland pencerelerine geçirmez."},
        {"with the grid extension",
         true,
         {QStringLiteral("Screen grid: layer-shell surfaces; clicks pass through to every window"),
          QStringLiteral("Laser ruler: X11 windows of its own through Xwayland, over every window and the top bar")},
         "Runs natively under Wayland on GNOME: the ruler and the eyedropper work as on X11; the grid is a layer of "
         "GNOME's own, so clicks pass through it to every window.",
         "GNOME üzerinde doğrudan Wayland altında çalışır: cetvel ve damlalık X11'deki gibi çalışır; ızgara GNOME'in "
         "kendi katmanıdır, tıklamalar ondan her pencereye geçer."},
    };
    for (const auto& c : cases) {
        DesignStudioHarness harness;
        harness.environment().session.wayland = true;
        harness.environment().session.desktop = ZorvDesktopSession::Desktop::gnome;
        harness.environment().session.currentDesktop = QStringLiteral("GNOME");
        // The studio's own window is a Wayland one, and the notes say "natively" even though its
        // overlays go through Xwayland.
        harness.environment().session.platform = QStringLiteral("wayland");
        // Set in both rows. This is what makes the ruler's line speak of X11 windows of its own
        // instead of ordinary Wayland windows.
        harness.ruler->xwayland = true;
        harness.guides->passesClicks = c.extensionDraws;
        DesignStudioViewModel& vm = harness.start();
        const DesignDisplayMode mode = DesignDisplayMode::of(vm.overlays());
        // With the extension the grid gets the same log line as on sway, since clicks pass through
        // it in both; the settings note is where GNOME's own layer is named.
        EXPECT_EQ(mode.logLines(), c.lines) << c.what;
        EXPECT_EQ(mode.settingsNote(english).toStdString(), c.noteEN) << c.what;
        EXPECT_EQ(mode.settingsNote(turkish).toStdString(), c.noteTR) << c.what;
    }
}
