/*
 * Turns what the session and the overlays report into a set of flags, then words those flags
 * twice: plain lines for the log and one translated note for Settings. The flags are read once
 * into a value, and both texts are built from it without asking the overlays again. Each text is
 * picked by the first test that holds, so the order of the branches is part of their meaning.
 * Outside a Wayland session both come back empty.
 */
#include "DesignDisplayMode.h"

#include "OverlaysViewModel.h"

DesignDisplayMode DesignDisplayMode::of(const OverlaysViewModel& overlays)
{
    DesignDisplayMode mode;
    mode.waylandSession = overlays.desktopSession().wayland;
    // A prefix test, because Qt has more than one Wayland platform name, such as wayland and
    // wayland-egl.
    mode.studioNative = overlays.desktopSession().platform.startsWith(QLatin1String("wayland"));
    mode.rulerOnLayerShell = overlays.rulerIsLayerShellSurface();
    mode.rulerOnXwayland = overlays.rulerIsXwaylandOverlay();
    // Uses the three flags above, so it comes after them. An unset DISPLAY counts the same as an
    // empty one.
    mode.xwaylandMissing = mode.studioNative && !mode.rulerOnLayerShell && !mode.rulerOnXwayland &&
                           overlays.desktopSession().desktop == ZorvDesktopSession::Desktop::gnome &&
                           qEnvironmentVariableIsEmpty("DISPLAY");
    // On a Wayland session only a layer-shell grid lets clicks through to every window.
    mode.gridOnLayerShell = mode.waylandSession && overlays.gridPassesClicksToEveryWindow();
    mode.desktopName = overlays.desktopSession().desktopName();
    return mode;
}

QStringList DesignDisplayMode::logLines() const
{
    if (!waylandSession) {
        return {};
    }
    QStringList lines;
    // Layer shell is tested first because the grid can have it while the ruler is on Xwayland.
    // After that the ruler's flag speaks for the grid too.
    if (gridOnLayerShell) {
        lines << QStringLiteral("Screen grid: layer-shell surfaces; clicks pass through to every window");
    } else if (rulerOnXwayland) {
        lines << QStringLiteral("Screen grid: X11 windows through Xwayland; clicks on it do not reach Wayland windows");
    } else if (studioNative) {
        lines << QStringLiteral("Screen grid: ordinary Wayland windows; the compositor offers no layer shell");
    } else {
        lines << QStringLiteral("Screen grid: X11 windows; clicks on it do not reach Wayland windows");
    }
    // xwaylandMissing implies studioNative, so it has to be tested before it; the other way round
    // the missing DISPLAY would never be named.
    if (rulerOnLayerShell) {
        lines << QStringLiteral("Laser ruler: layer-shell surfaces, one per output");
    } else if (rulerOnXwayland) {
        lines << QStringLiteral(
            "Laser ruler: X11 windows of its own through Xwayland, over every window and the top bar");
    } else if (xwaylandMissing) {
        lines << QStringLiteral("Laser ruler: an ordinary Wayland window; the compositor offers no layer shell and "
                                "DISPLAY names no Xwayland");
    } else if (studioNative) {
        lines << QStringLiteral("Laser ruler: an ordinary Wayland window; the compositor offers no layer shell");
    } else {
        lines << QStringLiteral("Laser ruler: an X11 window through Xwayland");
    }
    return lines;
}

QString DesignDisplayMode::settingsNote(const std::function<QString(const QString& en, const QString& tr)>& text) const
{
    if (!waylandSession) {
        return {};
    }
    const QString studio = studioNative ? text(QStringLiteral("Runs natively under Wayland on %1"),
                                               QStringLiteral("%1 üzerinde doğrudan Wayland altında çalışır"))
                                        : text(QStringLiteral("Runs through Xwayland on %1"),
                                               QStringLiteral("%1 üzerinde Xwayland ile çalışır"));
    QString note;
    // A native studio whose ruler runs on Xwayland falls past the second test and shares the last
    // two notes with a studio that itself runs through Xwayland.
    if (rulerOnLayerShell) {
        note =
            studio + text(QStringLiteral(": the ruler and the grid are layer-shell surfaces over every window, and "
                                         "clicks pass through the grid to every window."),
                          QStringLiteral(": cetvel ve ızgara her pencerenin üzerinde katman yüzeyleridir; tıklamalar "
                                         "ızgaradan her pencereye geçer."));
    } else if (studioNative && !rulerOnXwayland) {
        note =
            studio + text(QStringLiteral(", which offers no layer shell: the ruler and the grid are ordinary windows "
                                         "here."),
                          QStringLiteral("; %1 katman kabuğu sunmaz: cetvel ve ızgara burada sıradan pencerelerdir."));
    } else if (gridOnLayerShell) {
        note =
            studio + text(QStringLiteral(": the ruler and the eyedropper work as on X11; the grid is a layer of %1's "
                                         "own, so clicks pass through it to every window."),
                          QStringLiteral(": cetvel ve damlalık X11'deki gibi çalışır; ızgara %1'in kendi katmanıdır, "
                                         "tıklamalar ondan her pencereye geçer."));
    } else {
        note =
            studio + text(QStringLiteral(": the ruler and the eyedropper work as on X11; the grid does not pass clicks "
                                         "to Wayland windows."),
                          QStringLiteral(": cetvel ve damlalık X11'deki gibi çalışır; ızgara tıklamaları Wayland "
                                         "pencerelerine geçirmez."));
    }
    // One arg call fills every %1, in the opening and in the tail alike, so a note that names the
    // desktop twice needs no second argument.
    return note.arg(desktopName);
}
