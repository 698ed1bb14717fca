// The laser ruler as layer-shell surfaces in a real (headless) sway: it dims the whole output,
// measures a drag made with a virtual pointer, copies on C and goes away on Esc, with the keys
// typed by wtype. Screenshots are taken with grim.

#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"
#include "GrimScreenshots.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <wayland-client.h>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <cstring>

namespace {

// Runs the event loop (and with it the ruler's connection) for a while.
void pump(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Keys typed as a person would, with the event loop running meanwhile. wtype's keyboard appears
// when it starts: the pause lets the ruler bind it before the key comes.
void type(const QString& key)
{
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-k"), key});
    ASSERT_TRUE(wtype.waitForStarted(5000));
    while (wtype.state() != QProcess::NotRunning) {
        pump(20);
    }
    EXPECT_EQ(wtype.exitCode(), 0) << wtype.readAllStandardError().constData();
    pump(200);
}

// A pointer of the compositor's own making, moved in the output's logical coordinates.
class VirtualPointer
{
public:
    VirtualPointer()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display) {
            return;
        }
        m_registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<VirtualPointer*>(data);
                if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
                    self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
                    self->m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (m_manager && m_seat) {
            m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, m_seat);
            wl_display_roundtrip(m_display);
        }
    }
    ~VirtualPointer()
    {
        if (m_pointer) {
            zwlr_virtual_pointer_v1_destroy(m_pointer);
        }
        if (m_manager) {
            zwlr_virtual_pointer_manager_v1_destroy(m_manager);
        }
        if (m_seat) {
            wl_seat_destroy(m_seat);
        }
        if (m_registry) {
            wl_registry_destroy(m_registry);
        }
        if (m_display) {
            wl_display_disconnect(m_display);
        }
    }

    bool isValid() const { return m_pointer != nullptr; }

    void moveTo(int x, int y)
    {
        zwlr_virtual_pointer_v1_motion_absolute(m_pointer, ++m_time, uint32_t(x), uint32_t(y), 800, 600);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }
    void button(uint32_t code, bool pressed)
    {
        zwlr_virtual_pointer_v1_button(m_pointer, ++m_time, code, pressed ? 1 : 0);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }

private:
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_virtual_pointer_manager_v1* m_manager = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    uint32_t m_time = 0;
};

// Pixels that differ, outside `skip` (the compositor's own cursor, drawn into the screenshot).
int changedPixels(const QImage& a, const QImage& b, QRect skip = {})
{
    int changed = 0;
    for (int y = 0; y < a.height(); y += 7) {
        for (int x = 0; x < a.width(); x += 3) {
            if (skip.contains(x, y)) {
                continue;
            }
            changed += channelDistance(a.pixel(x, y), b.pixel(x, y)) > 3;
        }
    }
    return changed;
}

} // namespace

TEST(WaylandLayerRuler, DimsMeasuresCopiesAndGoesOnEscape)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh)";
    }
    const int scale = qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") > 0 ? qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") : 1;
    QTemporaryDir dir;
    auto ruler = WaylandLayerRulerOverlay::create();
    ASSERT_TRUE(ruler) << "sway offers the layer shell and a seat";
    std::vector<PixelMeasurement> measured;
    std::vector<PixelMeasurement> copied;
    int dismissed = 0;
    ruler->onMeasurementChanged = [&measured](const PixelMeasurement& m) { measured.push_back(m); };
    ruler->onCopyMeasurement = [&copied](const PixelMeasurement& m) { copied.push_back(m); };
    ruler->onDismissed = [&dismissed] { ++dismissed; };

    const QImage before = grimScreenshot(dir, QStringLiteral("before"));
    ASSERT_EQ(before.size(), QSize(800, 600) * scale);
    ruler->show(QStringLiteral("#FF6B9D"), false);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pump(300);
    EXPECT_EQ(ruler->surfaceCount(), 1);
    const QImage shown = grimScreenshot(dir, QStringLiteral("shown"));
    // The whole output is dimmed: the corners too.
    for (const QPoint corner : {QPoint(2, 2), QPoint(shown.width() - 3, 2), QPoint(2, shown.height() - 3)}) {
        EXPECT_LT(qGray(shown.pixel(corner)), qGray(before.pixel(corner))) << corner.x() << "," << corner.y();
    }

    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid()) << "sway offers virtual pointers";
    pointer.moveTo(200, 150);
    pump(100);
    pointer.button(BTN_LEFT, true);
    pointer.moveTo(300, 220);
    pointer.moveTo(400, 300);
    pump(100);
    pointer.button(BTN_LEFT, false);
    pump(300);
    ASSERT_FALSE(measured.empty()) << "the drag measured";
    EXPECT_EQ(measured.back().width, 200);
    EXPECT_EQ(measured.back().height, 150);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pump(200);
    const QImage measuring = grimScreenshot(dir, QStringLiteral("measuring"));
    EXPECT_GT(changedPixels(measuring, shown), 50) << "the selection and its card are drawn";
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        measuring.save(QDir(keep).filePath(QStringLiteral("wayland-ruler-sway-%1x.png").arg(scale)));
    }

    type(QStringLiteral("c"));
    ASSERT_EQ(copied.size(), 1u) << "C copies the measurement";
    EXPECT_EQ(copied.front().width, 200);

    type(QStringLiteral("Escape"));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ruler->isShown());
    pump(300);
    const QRect cursor(QPoint(400 - 8, 300 - 8) * scale, QSize(64, 64) * scale);
    EXPECT_EQ(changedPixels(grimScreenshot(dir, QStringLiteral("hidden")), before, cursor), 0) << "dismissed means gone";

    // Shown again, a right click dismisses too.
    ruler->show(QStringLiteral("#FF6B9D"), true);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pump(200);
    pointer.moveTo(100, 100);
    pointer.button(BTN_RIGHT, true);
    pointer.button(BTN_RIGHT, false);
    pump(300);
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(ruler->isShown());
}
