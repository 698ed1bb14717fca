// The overlays' own X11 back end on a private Xvfb, read back through a connection of the test's
// own: one override-redirect window per RandR monitor at its place, painted at its scale, holding
// the pointer and keyboard grabs while it takes input (an empty input region while it does not),
// and XTEST input reported in the surface's logical coordinates.

#include "ZorvDesignApp/Platform/X11OverlaySurfaces.h"
#include "support/EventPump.h"

#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

// Takes over a reply that xcb allocated with malloc, so it goes back through free and not delete.
// A null reply, which is what a failed request gives, is fine: unique_ptr calls no deleter on
// null, and the callers test the pointer.
template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return {reply, &std::free};
}

// Blocks for up to five seconds. A tool that is not installed never starts, so waitForFinished
// returns false, just as it does on a timeout. The exit status is checked before the exit code
// because the code means something only after a normal exit.
bool runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool xdotool(const QStringList& arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

bool xrandr(const QStringList& arguments)
{
    return runTool(QStringLiteral("xrandr"), arguments);
}

// The test's view of the server.
class Server
{
public:
    // Connects to the display named by DISPLAY. xcb_connect returns a connection object even when
    // it fails, so the error is asked for in isValid and the destructor can disconnect in either
    // case.
    Server() : m_xcb(xcb_connect(nullptr, nullptr)) {}
    ~Server() { xcb_disconnect(m_xcb); }
    bool isValid() const { return !xcb_connection_has_error(m_xcb); }
    xcb_connection_t* xcb() const { return m_xcb; }
    // The root of the first screen in the setup data, whichever screen the display name asks for.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_xcb)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        return owned(
                   xcb_intern_atom_reply(m_xcb, xcb_intern_atom(m_xcb, 0, uint16_t(std::strlen(name)), name), nullptr))
            ->atom;
    }

    // A RandR 1.5 monitor, as Xwayland lists one per Wayland output; the first holds the screen's
    // output, so the server lists no monitor of its own for it.
    static bool setMonitor(const char* name, QRect rect, bool first)
    {
        // xrandr reads the geometry as width/mm x height/mm + x + y. The millimetres are simply a
        // quarter of the pixels, so the left monitor becomes 640/160x800/200+0+0.
        return xrandr({QStringLiteral("--setmonitor"), QString::fromLatin1(name),
                       QStringLiteral("%1/%2x%3/%4+%5+%6")
                           .arg(rect.width())
                           .arg(rect.width() / 4)
                           .arg(rect.height())
                           .arg(rect.height() / 4)
                           .arg(rect.x())
                           .arg(rect.y()),
                       first ? QStringLiteral("screen") : QStringLiteral("none")});
    }
    static bool deleteMonitor(const char* name)
    {
        return xrandr({QStringLiteral("--delmonitor"), QString::fromLatin1(name)});
    }

    // Whether the server took the requests so far.
    void sync() const { std::free(xcb_get_input_focus_reply(m_xcb, xcb_get_input_focus(m_xcb), nullptr)); }

    // A destroyed window makes the server answer with an error, so the reply is null and the
    // result false. The tests rely on that to see that a window has gone after hide.
    bool isOverrideRedirectAndViewable(xcb_window_t window) const
    {
        const auto attributes =
            owned(xcb_get_window_attributes_reply(m_xcb, xcb_get_window_attributes(m_xcb, window), nullptr));
        return attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The position is relative to the window's parent. It can be compared with a monitor's
    // rectangle only because the overlays are direct children of the root, which the test checks
    // separately.
    QRect geometry(xcb_window_t window) const
    {
        const auto reply = owned(xcb_get_geometry_reply(m_xcb, xcb_get_geometry(m_xcb, window), nullptr));
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }
    xcb_window_t parent(xcb_window_t window) const
    {
        const auto reply = owned(xcb_query_tree_reply(m_xcb, xcb_query_tree(m_xcb, window), nullptr));
        return reply ? reply->parent : xcb_window_t(XCB_NONE);
    }
    int depth(xcb_window_t window) const
    {
        const auto reply = owned(xcb_get_geometry_reply(m_xcb, xcb_get_geometry(m_xcb, window), nullptr));
        return reply ? reply->depth : 0;
    }
    QByteArray windowClass(xcb_window_t window) const
    {
        // The 64 counts 32-bit units, so up to 256 bytes are read. The value holds a NUL after
        // each of its two strings, hence the explicit length when the array is built.
        const auto reply = owned(xcb_get_property_reply(
            m_xcb, xcb_get_property(m_xcb, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
        return reply ? QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                  xcb_get_property_value_length(reply.get()))
                     : QByteArray();
    }
    // Input rectangles; -1 without the shape extension's answer.
    int inputRectangles(xcb_window_t window) const
    {
        // The -1 keeps a failed request apart from 0, which is a real answer: an empty input
        // region.
        const auto reply = owned(xcb_shape_get_rectangles_reply(
            m_xcb, xcb_shape_get_rectangles(m_xcb, window, XCB_SHAPE_SK_INPUT), nullptr));
        return reply ? int(reply->rectangles_len) : -1;
    }
    // Reads one pixel as four bytes, alpha in the top byte for a 32-bit deep window. A failed read
    // gives 0, the same as a fully transparent pixel, so a check for 0 says something only next to
    // one that finds a colour.
    QRgb pixel(xcb_window_t window, QPoint at) const
    {
        const auto reply = owned(xcb_get_image_reply(
            m_xcb, xcb_get_image(m_xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u),
            nullptr));
        if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
            return 0;
        }
        QRgb value = 0;
        std::memcpy(&value, xcb_get_image_data(reply.get()), 4);
        return value;
    }
    // Whether another client holds the pointer: our own grab attempt is refused.
    bool pointerIsGrabbed() const
    {
        const auto reply =
            owned(xcb_grab_pointer_reply(m_xcb,
                                         xcb_grab_pointer(m_xcb, 0, root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                         nullptr));
        // No reply counts as grabbed too, so a broken connection cannot pass for a free pointer.
        const bool grabbed = !reply || reply->status != XCB_GRAB_STATUS_SUCCESS;
        if (!grabbed) {
            // The probe succeeded, so the test itself now holds the pointer and must let go, or
            // the overlays' next grab would be refused. The round trip makes sure the server has
            // handled the release before this returns.
            xcb_ungrab_pointer(m_xcb, XCB_CURRENT_TIME);
            sync();
        }
        return grabbed;
    }

private:
    xcb_connection_t* m_xcb;
};

// The left monitor at scale 1, the right one (as Xwayland shows a scale-2 output) at 2.
const QRect leftMonitor(0, 0, 640, 800);
// Starts where the left monitor ends, so the two cover 1280x800 together. At scale 2 it is 320x400
// logical pixels.
const QRect rightMonitor(640, 0, 640, 800);

int scaleOf(QRect monitor)
{
    return monitor == rightMonitor ? 2 : 1;
}

// Sets up the two monitors before a test shows anything and takes them away afterwards. The server
// connection is separate from the one the surfaces use, so what it reads is what the X server
// really holds.
struct Fixture
{
    Server server;
    X11OverlaySurfaces surfaces{QByteArray(), &scaleOf};
    // Surfaces reported ready and not yet gone, with the size each was given. Being empty after
    // hide shows that each one reported ready was also reported gone.
    std::map<int, QSize> ready;

    // Kept as a flag because gtest's ASSERT macros cannot be used in a constructor; each test
    // asserts it first.
    bool monitorsSet = false;

    Fixture()
    {
        monitorsSet =
            Server::setMonitor("ZORV-LEFT", leftMonitor, true) && Server::setMonitor("ZORV-RIGHT", rightMonitor, false);
        surfaces.onSurfaceReady = [this](int surface, QSize size) { ready[surface] = size; };
        surfaces.onSurfaceGone = [this](int surface) { ready.erase(surface); };
    }
    ~Fixture()
    {
        // Hidden here, in the destructor's body, while the map that the callbacks write to still
        // exists: members go in reverse order, so it is destroyed before the surfaces. The
        // monitors are removed only once nothing is shown on them.
        surfaces.hide();
        Server::deleteMonitor("ZORV-LEFT");
        // The result is ignored: the first test has already deleted this monitor by the time it
        // gets here.
        Server::deleteMonitor("ZORV-RIGHT");
    }
};

} // namespace

// Shows the same surfaces three times in a row: taking input on both monitors, letting input
// through, and with the right monitor removed. Each step starts from the hide before it.
TEST(X11OverlaySurfaces, CoverEachMonitorWithAnOverrideRedirectWindowPaintedAtItsScale)
{
    // Tested before the fixture is made, since its constructor already connects to the server and
    // runs xrandr.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << "needs an X server (run through run-with-xvfb.sh)";
    }
    Fixture f;
    ASSERT_TRUE(f.server.isValid());
    ASSERT_TRUE(f.monitorsSet) << "xrandr is not installed (scripts/install-deps.sh installs it)";
    // Filled in by the painter, indexed by output and not by surface number, so the entries line
    // up with the monitors below.
    QSize painted[2];
    // The left half of each surface's logical width in one colour: where it ends shows the scale.
    f.surfaces.show({QByteArrayLiteral("zorvdesign-test"), true}, [&](QPainter& painter, QSize size, int surface) {
        painted[f.surfaces.outputIndexOf(surface)] = size;
        painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(0x33, 0x66, 0xCC));
    });
    ASSERT_TRUE(f.surfaces.waitUntilDrawn(10000));
    // A copy of the ids, so they can still be asked about after hide.
    const QList<quint32> windows = f.surfaces.windows();
    ASSERT_EQ(windows.size(), 2);
    const QRect monitors[] = {leftMonitor, rightMonitor};
    // The size the painter should be given: 640x800 divided by 1, and by 2.
    const QSize logical[] = {QSize(640, 800), QSize(320, 400)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(f.server.isOverrideRedirectAndViewable(windows[i]));
        EXPECT_EQ(f.server.parent(windows[i]), f.server.root());
        EXPECT_EQ(f.server.geometry(windows[i]), monitors[i]);
        EXPECT_EQ(f.server.depth(windows[i]), 32) << "translucent where the painter leaves it";
        // 22 bytes: two names of ten letters, each with its NUL. Without the length the array
        // would end at the first NUL.
        EXPECT_EQ(f.server.windowClass(windows[i]), QByteArray("zorvdesign\0ZorvDesign\0", 22));
        EXPECT_EQ(painted[i], logical[i]);
        // The colour ends at half the window's width in X11 pixels, whatever the scale.
        EXPECT_EQ(f.server.pixel(windows[i], QPoint(315, 400)), 0xFF3366CCu);
        EXPECT_EQ(f.server.pixel(windows[i], QPoint(325, 400)), 0x00000000u);
    }
    EXPECT_EQ(f.ready.size(), 2u);
    // The position is scaled as well as the size: x is 640 / 2 = 320.
    EXPECT_EQ(f.surfaces.outputGeometries().at(1).logical, QRect(320, 0, 320, 400));
    EXPECT_TRUE(f.server.pointerIsGrabbed()) << "the pointer is the overlay's while it takes input";

    f.surfaces.hide();
    // The release travels over the surfaces' connection and is seen through the test's, so it is
    // polled for and not expected at once.
    EXPECT_TRUE(pumpUntil([&] { return !f.server.pointerIsGrabbed(); }));
    EXPECT_TRUE(f.ready.empty());
    EXPECT_FALSE(f.server.isOverrideRedirectAndViewable(windows[0])) << "the window is gone";

    // One that takes no input lets every click through.
    f.surfaces.show({QByteArrayLiteral("zorvdesign-test"), false}, [](QPainter&, QSize, int) {});
    ASSERT_TRUE(f.surfaces.waitUntilDrawn(10000));
    ASSERT_EQ(f.surfaces.windows().size(), 2);
    EXPECT_EQ(f.server.inputRectangles(f.surfaces.windows().at(0)), 0);
    EXPECT_FALSE(f.server.pointerIsGrabbed());

    // A monitor that went meanwhile (the server says nothing of monitors a client sets) is not
    // covered the next time.
    f.surfaces.hide();
    ASSERT_TRUE(Server::deleteMonitor("ZORV-RIGHT"));
    f.surfaces.show({QByteArrayLiteral("zorvdesign-test"), false}, [](QPainter&, QSize, int) {});
    EXPECT_TRUE(pumpUntil([&] { return f.surfaces.windows().size() == 1; }));
    // value(0) gives 0 on an empty list where at(0) would assert; the check above only records a
    // failure and lets the test go on.
    EXPECT_EQ(f.server.geometry(f.surfaces.windows().value(0)), leftMonitor);
}

TEST(X11OverlaySurfaces, ReportPointerAndKeysInTheSurfacesLogicalCoordinates)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << "needs an X server (run through run-with-xvfb.sh)";
    }
    Fixture f;
    ASSERT_TRUE(f.server.isValid());
    ASSERT_TRUE(f.monitorsSet) << "xrandr is not installed (scripts/install-deps.sh installs it)";
    struct Motion
    {
        int output;
        QPointF position;
        Qt::MouseButtons buttons;
    };
    QList<Motion> motions;
    QList<std::tuple<int, Qt::MouseButton, bool>> buttons;
    QList<std::pair<int, Qt::KeyboardModifiers>> keys;
    f.surfaces.onPointerMotion = [&](int surface, QPointF position, Qt::MouseButtons held, Qt::KeyboardModifiers) {
        motions.append({f.surfaces.outputIndexOf(surface), position, held});
    };
    f.surfaces.onPointerButton = [&](int surface, QPointF, Qt::MouseButton button, bool pressed, Qt::MouseButtons,
                                     Qt::KeyboardModifiers) {
        buttons.append({f.surfaces.outputIndexOf(surface), button, pressed});
    };
    // Releases are dropped, so each key shows up once in the list.
    f.surfaces.onKey = [&](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        if (pressed) {
            keys.append({key, modifiers});
        }
    };
    f.surfaces.show({QByteArrayLiteral("zorvdesign-test"), true}, [](QPainter&, QSize, int) {});
    ASSERT_TRUE(f.surfaces.waitUntilDrawn(10000));
    // Input is sent only once the grab is in place, since the keys reach the overlay through it.
    ASSERT_TRUE(pumpUntil([&] { return f.server.pointerIsGrabbed(); }));

    const struct
    {
        QPoint x11;
        int output;
        QPointF logical;
    } moves[] = {
        {QPoint(100, 200), 0, QPointF(100, 200)},
        {QPoint(700, 100), 1, QPointF(30, 50)}, // (700 - 640) / 2, 100 / 2
        {QPoint(1279, 799), 1, QPointF(319.5, 399.5)},
    };
    for (const auto& move : moves) {
        // Cleared so that a motion from the previous move cannot satisfy the wait.
        motions.clear();
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QString::number(move.x11.x()), QString::number(move.x11.y())}));
        ASSERT_TRUE(pumpUntil([&] { return !motions.isEmpty() && motions.last().position == move.logical; }))
            << move.x11.x() << "," << move.x11.y() << " came as "
            << (motions.isEmpty() ? -1.0 : motions.last().position.x()) << ","
            << (motions.isEmpty() ? -1.0 : motions.last().position.y());
        EXPECT_EQ(motions.last().output, move.output);
    }
    // Pressed where the last move left the pointer, on the right monitor, then dragged to (1270,
    // 790), which is (315, 395) in logical coordinates. The motions are not cleared again, so the
    // drag is looked up among them below.
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("790")}));
    ASSERT_TRUE(
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("click"), QStringLiteral("3")}));
    // Four events: press and release of the left button, then of the right one.
    ASSERT_TRUE(pumpUntil([&] { return buttons.size() == 4; }));
    EXPECT_EQ(buttons.at(0), std::make_tuple(1, Qt::LeftButton, true));
    EXPECT_EQ(buttons.at(1), std::make_tuple(1, Qt::LeftButton, false));
    EXPECT_EQ(buttons.at(2), std::make_tuple(1, Qt::RightButton, true));
    EXPECT_TRUE(std::any_of(motions.begin(), motions.end(), [](const Motion& m) {
        return m.buttons == Qt::LeftButton && m.position == QPointF(315, 395);
    })) << "a drag reports the held button";

    // The keyboard grab brings keys with no window of ours focused; the layout is the server's.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("shift+Right"),
                         QStringLiteral("bracketright"), QStringLiteral("c"), QStringLiteral("Return")}));
    // Five arguments make six presses, because shift+Right presses two keys. Waiting for at least
    // six and then comparing the whole list also catches extra ones that have arrived.
    ASSERT_TRUE(pumpUntil([&] { return keys.size() >= 6; }));
    const QList<std::pair<int, Qt::KeyboardModifiers>> expected = {
        {Qt::Key_Escape, Qt::NoModifier},       {Qt::Key_Shift, Qt::NoModifier}, {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_BracketRight, Qt::NoModifier}, {Qt::Key_C, Qt::NoModifier},     {Qt::Key_Return, Qt::NoModifier},
    };
    EXPECT_EQ(keys, expected);
}

// Needs no X server, so it has no skip: it names a display on which nothing is expected to listen.
TEST(X11OverlaySurfaces, AServerThatDoesNotAnswerIsToldOnceAndNothingWaits)
{
    X11OverlaySurfaces surfaces(QByteArrayLiteral(":987"));
    QStringList told;
    surfaces.onUnavailable = [&](const QString& why) { told.append(why); };
    surfaces.show({QByteArrayLiteral("zorvdesign-test"), true}, [](QPainter&, QSize, int) {});
    EXPECT_EQ(surfaces.state(), X11OverlaySurfaces::State::connecting) << "show returns at once";
    // The failure is reported while this waits, not from show, which is why the state was still
    // connecting just before.
    EXPECT_FALSE(surfaces.waitUntilConnected(10000));
    EXPECT_EQ(surfaces.state(), X11OverlaySurfaces::State::failed);
    // Exactly one message, and asserted because first() needs a list that is not empty.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(), QStringLiteral("no X server answers at :987"));
    // Calls after the failure must do no harm and leave no windows behind.
    surfaces.redraw();
    surfaces.hide();
    EXPECT_TRUE(surfaces.windows().isEmpty());
}
