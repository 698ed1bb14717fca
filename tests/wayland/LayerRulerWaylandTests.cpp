// The laser ruler as layer-shell surfaces in a real (headless) sway: it dims the whole output,
// measures a drag made with a virtual pointer, copies on C and goes away on Esc, with the keys
// typed by wtype. Screenshots are taken with grim.

#include "CompositorScreenshots.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"
#include "ZorvDesignApp/Platform/WaylandLayerShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

TEST(WaylandLayerRuler, DimsMeasuresCopiesAndGoesOnEscape)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    QTemporaryDir dir;
    auto ruler = WaylandLayerRulerOverlay::create();
    ASSERT_TRUE(ruler) << "sway offers the layer shell and a seat";
    std::vector<PixelMeasurement> measured;
    std::vector<PixelMeasurement> copied;
    int dismissed = 0;
    ruler->onMeasurementChanged = [&measured](const PixelMeasurement& m) { measured.push_back(m); };
    ruler->onCopyMeasurement = [&copied](const PixelMeasurement& m) { copied.push_back(m); };
    ruler->onDismissed = [&dismissed] { ++dismissed; };

    // KWin's empty desktop is black, which no dimming darkens: a light surface stands in for a
    // window under the ruler.
    std::unique_ptr<WaylandLayerShell> backdrop;
    if (testCompositorIsKWin()) {
        backdrop = WaylandLayerShell::connect();
        ASSERT_TRUE(backdrop);
        backdrop->show({QByteArrayLiteral("zorvdesign-test-backdrop"), false}, [](QPainter& painter, QSize size, int) {
            painter.fillRect(QRect(QPoint(), size), QColor(0xC8C8C8));
        });
        ASSERT_TRUE(backdrop->waitUntilDrawn(5000));
        pumpEvents(300);
    }
    const QImage before = settledCompositorScreenshot(dir, QStringLiteral("before"));
    ASSERT_EQ(before.size(), testDeviceSize(QSize(800, 600)));
    ruler->show(QStringLiteral("#FF6B9D"), false);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pumpEvents(300);
    EXPECT_EQ(ruler->surfaceCount(), 1);
    const QImage shown = compositorScreenshot(dir, QStringLiteral("shown"));
    // The whole output is dimmed: the corners too.
    for (const QPoint corner : {QPoint(2, 2), QPoint(shown.width() - 3, 2), QPoint(2, shown.height() - 3)}) {
        EXPECT_LT(qGray(shown.pixel(corner)), qGray(before.pixel(corner))) << corner.x() << "," << corner.y();
    }

    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid()) << "sway offers virtual pointers";
    pointer.moveTo(200, 150);
    pumpEvents(100);
    pointer.button(BTN_LEFT, true);
    pointer.moveTo(300, 220);
    pointer.moveTo(400, 300);
    pumpEvents(100);
    pointer.button(BTN_LEFT, false);
    pumpEvents(300);
    ASSERT_FALSE(measured.empty()) << "the drag measured";
    EXPECT_EQ(measured.back().width, 200);
    EXPECT_EQ(measured.back().height, 150);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pumpEvents(200);
    const QImage measuring = compositorScreenshot(dir, QStringLiteral("measuring"));
    EXPECT_GT(changedSamples(measuring, shown), 50) << "the selection and its card are drawn";
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        measuring.save(
            QDir(keep).filePath(QStringLiteral("wayland-ruler-%1-%2.png").arg(testCompositorName(), testScaleName())));
    }

    typeKey(QStringLiteral("c"));
    ASSERT_EQ(copied.size(), 1u) << "C copies the measurement";
    EXPECT_EQ(copied.front().width, 200);

    typeKey(QStringLiteral("Escape"));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ruler->isShown());
    const QRect cursor(testDevicePixel(QPointF(400 - 8, 300 - 8)), testDeviceSize(QSize(64, 64)));
    EXPECT_EQ(changedSamplesOnceSettled(dir, QStringLiteral("hidden"), before, cursor), 0) << "dismissed means gone";

    // Shown again, a right click dismisses too.
    ruler->show(QStringLiteral("#FF6B9D"), true);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pumpEvents(200);
    pointer.click(100, 100, BTN_RIGHT);
    pumpEvents(300);
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(ruler->isShown());
}
