#pragma once

// The tray popover and menu of a native Wayland studio, clicked by a test panel (a
// StatusNotifierWatcher on the session bus) at points near each edge of the 800 x 600 output: each
// must be drawn by the compositor beside the point, take clicks on its controls and close on a
// click outside. Pictures are in device pixels at `scale`.

#include "AppSessionHelpers.h"
#include "ScreenComparison.h"
#include "WaylandInput.h"
#include "support/TestStatusNotifierWatcher.h"

#include <QImage>
#include <QRect>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

// Where two pictures differ, in device pixels, outside `skip`; empty when they do not.
inline QRect changedBounds(const QImage& before, const QImage& after, QRect skip = {})
{
    QRect bounds;
    if (before.size() != after.size()) {
        return bounds;
    }
    for (int y = 0; y < before.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (channelDistance(a[x], b[x]) > 24 && !skip.contains(x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Waits until the screen holds still, and gives that picture.
inline QImage settledScreen(const std::function<QImage()>& shot)
{
    QImage last = shot();
    waitFor([&] {
        QThread::msleep(200);
        const QImage now = shot();
        const bool still = !last.isNull() && changedSamples(last, now) == 0;
        last = now;
        return still;
    });
    return last;
}

inline void expectTrayPopoverAtHostPoints(TestStatusNotifierWatcher& watcher, VirtualPointer& pointer,
                                          const std::function<QImage()>& shot, int scale, const QString& prefix)
{
    ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); })) << "the item registers with the watcher";
    // The compositor draws the pointer into the pictures: it waits at the left edge, away from
    // every popover here, and is left out of the comparisons.
    const int s = scale;
    const QRect pointerArea(0, 270 * s, 40 * s, 60 * s);
    auto park = [&] { pointer.moveTo(5, 300); };
    auto changed = [&](const QImage& from, const QImage& to) { return changedBounds(from, to, pointerArea); };
    park();
    const QImage before = settledScreen(shot);
    ASSERT_FALSE(before.isNull());
    // The point stands for an icon from 11 before it to 12 after; the popover keeps 6 from that.
    struct Row
    {
        const char* name;
        QPoint at;
        std::function<bool(QRect)> beside;
    };
    const Row rows[] = {
        {"top",
         {400, 10},
         [s](QRect r) { return std::abs(r.top() - 29 * s) <= s && std::abs(r.center().x() - 400 * s) <= 2 * s; }},
        {"bottom", {700, 590}, [s](QRect r) { return std::abs(r.bottom() + 1 - 573 * s) <= s && r.right() < 800 * s; }},
        {"right",
         {790, 300},
         [s](QRect r) {
             return std::abs(r.right() + 1 - 773 * s) <= s && std::abs(r.center().y() - 300 * s) <= 2 * s;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), row.at));
        QRect drawn;
        EXPECT_TRUE(waitFor([&] {
            drawn = changed(before, settledScreen(shot));
            return row.beside(drawn);
        })) << "drawn at "
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        keep(shot(), QStringLiteral("%1-popover-%2-%3x.png").arg(prefix, QLatin1String(row.name)).arg(scale));
        ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), row.at));
        EXPECT_TRUE(waitFor([&] { return changed(before, shot()).isEmpty(); })) << "a second click closes it";
    }

    // Clicks reach its controls: the grid's button (the second tool row) shows the grid and
    // leaves the popover open; a click outside closes it.
    ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), {400, 10}));
    QRect popover;
    ASSERT_TRUE(waitFor([&] {
        popover = changed(before, settledScreen(shot));
        return std::abs(popover.top() - 29 * s) <= s;
    }));
    const QRect logical(popover.topLeft() / s, popover.size() / s);
    pointer.click(logical.left() + 150, logical.top() + 109);
    park();
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Screen Grid Active"); }))
        << "the click reached the grid's button";
    const QImage withPopover = settledScreen(shot);
    keep(withPopover, QStringLiteral("%1-popover-grid-%2x.png").arg(prefix).arg(scale));
    pointer.click(100, 500);
    park();
    QRect gone;
    EXPECT_TRUE(waitFor([&] {
        gone = changed(withPopover, settledScreen(shot));
        return !gone.isEmpty() && popover.adjusted(-2 * s, -2 * s, 2 * s, 2 * s).contains(gone);
    })) << "a click outside closes it: changed "
        << gone.x() << "," << gone.y() << " " << gone.width() << "x" << gone.height();
    EXPECT_EQ(liveTileTitle(), QStringLiteral("Screen Grid Active")) << "and goes nowhere else";

    // The middle click's menu opens below the point too, from the icon's left edge 4 pixels down,
    // and its second item hides the grid.
    const QImage withGrid = settledScreen(shot);
    ASSERT_TRUE(watcher.click(QStringLiteral("SecondaryActivate"), {400, 10}));
    QRect menu;
    EXPECT_TRUE(waitFor([&] {
        menu = changed(withGrid, settledScreen(shot));
        return std::abs(menu.top() - 27 * s) <= s && std::abs(menu.left() - 389 * s) <= 2 * s;
    })) << "menu at "
        << menu.x() << "," << menu.y() << " " << menu.width() << "x" << menu.height();
    keep(shot(), QStringLiteral("%1-menu-top-%2x.png").arg(prefix).arg(scale));
    const QRect menuLogical(menu.topLeft() / s, menu.size() / s);
    pointer.moveTo(menuLogical.left() + 60, menuLogical.top() + 30);
    pointer.click(menuLogical.left() + 60, menuLogical.top() + 37);
    park();
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }))
        << "the menu item hid the grid";
    EXPECT_TRUE(waitFor([&] { return changed(before, shot()).isEmpty(); })) << "and the menu went";
}
