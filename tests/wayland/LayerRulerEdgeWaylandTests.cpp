// The ruler's edge mode on layer-shell surfaces in a headless sway or KWin: E freezes the outputs
// through the compositor (the ruler's own surfaces left clear for the copy) and the edges around
// the pointer are measured on that frame, in logical pixels at either scale.

#include "CompositorScreenshots.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Overlays/ScreenRulerInteraction.h"
#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"
#include "ZorvDesignApp/Platform/WaylandLayerShell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

TEST(WaylandLayerRuler, EdgeModeMeasuresOnTheFrozenOutputs)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    // A window stand-in under the ruler: light grey with a dark 200 x 100 box at (100, 100).
    auto backdrop = WaylandLayerShell::connect();
    ASSERT_TRUE(backdrop);
    backdrop->show({QByteArrayLiteral("zorvdesign-test-backdrop"), false}, [](QPainter& painter, QSize size, int) {
        painter.fillRect(QRect(QPoint(), size), QColor(0xC8C8C8));
        painter.fillRect(QRect(100, 100, 200, 100), QColor(0x1F2A44));
    });
    ASSERT_TRUE(backdrop->waitUntilDrawn(5000));
    pump(300);

    auto ruler = WaylandLayerRulerOverlay::create();
    ASSERT_TRUE(ruler);
    ruler->show(QStringLiteral("#FF6B9D"), false);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pump(200);
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    pointer.moveTo(150, 130);
    pump(200);
    ASSERT_NE(ruler->pointerRuler(), nullptr);

    typeKey(QStringLiteral("e"));
    QElapsedTimer waited;
    waited.start();
    while (!ruler->pointerRuler()->hasFrozenFrame() && waited.elapsed() < 5000) {
        pump(50);
    }
    const ScreenRulerInteraction& state = *ruler->pointerRuler();
    ASSERT_TRUE(state.hasFrozenFrame()) << "the outputs were copied";
    ASSERT_TRUE(state.isEdgeMode());
    // A headless compositor draws its cursor into the copy: measure away from where it was.
    pointer.moveTo(250, 185);
    pump(200);
    ASSERT_TRUE(state.edges().has_value());
    EXPECT_DOUBLE_EQ(state.edges()->left, 150);
    EXPECT_DOUBLE_EQ(state.edges()->right, 50);
    EXPECT_DOUBLE_EQ(state.edges()->up, 85);
    EXPECT_DOUBLE_EQ(state.edges()->down, 15);

    // The keys reach the model: + (= unshifted) steps the tolerance on every output, Return pins.
    typeKey(QStringLiteral("equal"));
    typeKey(QStringLiteral("Return"));
    pump(200);
    EXPECT_EQ(state.edgeTolerance(), 6);
    EXPECT_EQ(state.pins().size(), 1u);

    typeKey(QStringLiteral("Escape"));
    pump(200);
    EXPECT_FALSE(ruler->isShown());
}
