// The eyedropper on layer-shell surfaces in a real (headless) sway or KWin: each output is copied
// through the compositor (sway's screen copy, KWin's screenshots) and shown frozen; a click picks
// the very pixel a screenshot shows there, keys change the area and pick or cancel, and nothing
// stays on screen after. Where KWin refuses its screenshots, the fallback picks.

#include "CompositorScreenshots.h"
#include "ProbeWindow.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Platform/WaylandLayerColorSampler.h"
#include "ZorvDesignApp/Platform/WaylandLayerGridOverlay.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

TEST(WaylandLayerSampler, PicksTheFrozenPixelUnderThePointer)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    if (qEnvironmentVariable("ZORV_KWIN_SCREENSHOTS") == u"refused") {
        GTEST_SKIP() << "KWin refuses screenshots in this run";
    }

    QTemporaryDir dir;
    const QImage desktop = settledCompositorScreenshot(dir, QStringLiteral("desktop"));
    // Something to pick from: the grid's tinted columns over the desktop.
    auto grid = WaylandLayerGridOverlay::create();
    ASSERT_TRUE(grid);
    DesignGridConfig config;
    config.opacity = 0.6;
    grid->show(config);
    ASSERT_TRUE(grid->waitUntilDrawn(5000));
    pumpEvents(300);
    const QImage screen = compositorScreenshot(dir, QStringLiteral("screen"));

    auto sampler = WaylandLayerColorSampler::create();
    ASSERT_TRUE(sampler) << "the compositor offers the layer shell, a seat and screen copies or its own screenshots";
    std::vector<ScreenColorSampler::Outcome> outcomes;
    const auto handler = [&outcomes](const ScreenColorSampler::Outcome& outcome) { outcomes.push_back(outcome); };

    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    pointer.moveTo(10, 10);
    sampler->pick(handler);
    ASSERT_TRUE(sampler->isPicking()) << "from the press on, while the frames are on their way";
    ASSERT_TRUE(sampler->waitUntilDrawn(5000));
    grid->hide(); // the frozen picture keeps it
    pumpEvents(200);
    const QImage frozen = compositorScreenshot(dir, QStringLiteral("frozen"));
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        pointer.moveTo(250, 200);
        pumpEvents(300);
        compositorScreenshot(dir, QStringLiteral("loupe"))
            .save(QDir(keep).filePath(
                QStringLiteral("wayland-sampler-%1-%2.png").arg(testCompositorName(), testScaleName())));
    }
    // The loupe over the first column's left edge: each enlarged cell is a whole number of device
    // pixels (18 at 150 %) from a device pixel's edge, and shows the one device pixel it stands for
    // (under the faint lines at the cells' edges, twice where they cross); the hairline's cell too.
    {
        const QPoint at(64, 200);
        pointer.moveTo(at.x(), at.y());
        pumpEvents(300);
        ASSERT_TRUE(sampler->waitUntilDrawn(5000));
        pumpEvents(200);
        const QImage loupe = compositorScreenshot(dir, QStringLiteral("loupe-edge"));
        if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
            loupe.save(QDir(keep).filePath(
                QStringLiteral("wayland-sampler-edge-%1-%2.png").arg(testCompositorName(), testScaleName())));
        }
        const double scale = testOutputScale();
        const int cell = int(std::lround(12 * scale));
        const QPoint origin(int(std::lround((at.x() + 24) * scale)), int(std::lround((at.y() + 24) * scale)));
        const QPoint centre = testDevicePixel(at);
        const auto under = [](QRgb c) {
            return qRgb(qRed(c) * 219 / 255, qGreen(c) * 219 / 255, qBlue(c) * 219 / 255);
        };
        int wrong = 0;
        for (int row = 1; row < 14; ++row) {
            for (int column = 1; column < 14; ++column) {
                if (row >= 6 && row <= 8 && column >= 6 && column <= 8) {
                    continue; // the outlined centre
                }
                const QRgb shown = screen.pixel(centre + QPoint(column - 7, row - 7));
                for (int y = 0; y < cell; ++y) {
                    for (int x = 0; x < cell; ++x) {
                        const QRgb drawn = loupe.pixel(origin + QPoint(column * cell + x, row * cell + y));
                        wrong += channelDistance(drawn, shown) > 2 && channelDistance(drawn, under(shown)) > 2 &&
                                 channelDistance(drawn, under(under(shown))) > 2;
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "cells of " << cell << " device pixels from device pixel " << origin.x() << ","
                            << origin.y();
        EXPECT_GT(channelDistance(screen.pixel(centre), screen.pixel(centre - QPoint(1, 0))), 3)
            << "the loupe is over the hairline";
    }
    // The grid, gone from the screen, is still on the frozen surfaces (away from the loupe).
    EXPECT_EQ(frozen.pixel(testDevicePixel(QPointF(700, 500))), screen.pixel(testDevicePixel(QPointF(700, 500))));

    const QPoint spot(123, 321);
    pointer.click(spot.x(), spot.y());
    pumpEvents(300);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].color);
    const QRgb expected = screen.pixel(testDevicePixel(spot));
    EXPECT_EQ(outcomes[0].color->hexString(),
              DesignRGBColor::fromRGB255(qRed(expected), qGreen(expected), qBlue(expected)).hexString());
    EXPECT_FALSE(sampler->isPicking());
    const QRect cursor(testDevicePixel(QPointF(spot.x() - 8, spot.y() - 8)), testDeviceSize(QSize(64, 64)));
    EXPECT_EQ(changedSamplesOnceSettled(dir, QStringLiteral("after"), desktop, cursor), 0) << "picked means gone";

    // Keys: a larger area, then Return picks; Esc cancels.
    sampler->pick(handler);
    ASSERT_TRUE(sampler->waitUntilDrawn(5000));
    pumpEvents(200);
    typeKey(QStringLiteral("bracketright"));
    typeKey(QStringLiteral("Return"));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[1].color.has_value());
    EXPECT_EQ(outcomes[1].area, 3);
    sampler->pick(handler);
    ASSERT_TRUE(sampler->waitUntilDrawn(5000));
    pumpEvents(200);
    typeKey(QStringLiteral("Escape"));
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[2].color.has_value());
    EXPECT_FALSE(sampler->isPicking());

    // Over another application's window, the pick is that window's colour.
    ProbeWindow probe;
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    pumpEvents(300);
    sampler->pick(handler);
    ASSERT_TRUE(sampler->waitUntilDrawn(5000));
    pumpEvents(200);
    pointer.click(400, 300);
    pumpEvents(300);
    ASSERT_EQ(outcomes.size(), 4u);
    ASSERT_TRUE(outcomes[3].color);
    EXPECT_EQ(outcomes[3].color->hexString(), QStringLiteral("#3366CC"));
    EXPECT_EQ(probe.count(QStringLiteral("press")), 0) << "the pick's click stays with the eyedropper";
}

namespace {

// The desktop's picker as the fallback sees it: it records each pick and answers when told.
class RecordingSampler : public ScreenColorSampler
{
public:
    void pick(Handler handler) override
    {
        if (pending) {
            pending(Outcome::cancelled());
        }
        ++picks;
        pending = std::move(handler);
    }
    QString route() const override { return QStringLiteral("the desktop's color picker portal"); }
    int picks = 0;
    Handler pending;
};

} // namespace

TEST(WaylandLayerSampler, WhereKWinRefusesItsScreenshotTheFallbackPicks)
{
    if (!testCompositorIsKWin() || qEnvironmentVariable("ZORV_KWIN_SCREENSHOTS") != u"refused") {
        GTEST_SKIP() << "needs a KWin that refuses screenshots (run-in-kwin.sh with ZORV_KWIN_SCREENSHOTS=refused)";
    }
    RecordingSampler* fallback = nullptr;
    auto sampler = WaylandLayerColorSampler::create({}, [&fallback] {
        auto made = std::make_unique<RecordingSampler>();
        fallback = made.get();
        return made;
    });
    ASSERT_TRUE(sampler) << "KWin offers its screenshot service, if not to us";
    ASSERT_TRUE(fallback);
    RecordingSampler& portal = *fallback;
    EXPECT_EQ(
        sampler->route(),
        QStringLiteral("frozen outputs on layer-shell surfaces, through KWin's screenshots, else the desktop's color "
                       "picker portal"));
    std::vector<ScreenColorSampler::Outcome> outcomes;
    sampler->pick([&outcomes](const ScreenColorSampler::Outcome& outcome) { outcomes.push_back(outcome); });
    // KWin's refusal comes back without the pick waiting for it.
    for (int waited = 0; waited < 5000 && portal.picks == 0; waited += 20) {
        pumpEvents(20);
    }
    EXPECT_FALSE(sampler->isPicking()) << "no frozen picture without a screenshot";
    ASSERT_EQ(portal.picks, 1);
    // A second pick goes to the picker too, which drops its first.
    sampler->pick([&outcomes](const ScreenColorSampler::Outcome& outcome) { outcomes.push_back(outcome); });
    ASSERT_EQ(portal.picks, 2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].color.has_value());
    portal.pending(ScreenColorSampler::Outcome::picked(DesignRGBColor::fromRGB255(0x33, 0x66, 0xCC)));
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_TRUE(outcomes[1].color);
    EXPECT_EQ(outcomes[1].color->hexString(), QStringLiteral("#3366CC"));
}
