/*
 * Covers the monitors of an X11 desktop with override-redirect windows, paints them through the
 * owner's callback and, for overlays that take input, grabs pointer and keyboard and reports
 * events in logical coordinates. The connection is opened on a worker thread, where waiting for
 * answers does no harm; connected() then takes it over and catches up on what show(),
 * setClipboardText() and whenConnected() were asked meanwhile. After that requests are only sent:
 * the socket notifier runs dispatch(), which drains events into handleEvent() and polls for
 * outstanding replies in checkReplies(). One frame travels at a time, marked by m_frameInFlight,
 * and m_state decides whether the server may be talked to.
 */
#include "X11OverlaySurfaces.h"

#include "OverlayKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <xcb/randr.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// xcb replies come from malloc and belong to the caller. A null reply, which stands for an error,
// is fine here: unique_ptr calls no deleter for it.
template <typename T> std::unique_ptr<T, decltype(&std::free)> ownedX11Reply(T* reply)
{
    return {reply, &std::free};
}

// The cursor font's crosshair and its mask.
constexpr uint16_t x11CrosshairGlyph = 34;
// A grab another client holds (a menu closing) is tried again for a while.
constexpr int x11GrabRetryMs = 30;
// The first try counts too: 60 failures mean 59 waits of 30 ms, so a grab is given up after about
// 1.8 seconds plus the server's answering time.
constexpr int x11GrabAttempts = 60;

// Asked for only on windows that take input; the others select just exposure and structure events.
constexpr uint32_t x11InputEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;

// The order matters beyond this function: createSurfaces() numbers outputs by their place in this
// list, so the primary monitor is output 0. A null reply gives an empty list, which callers treat
// as "keep or make up a layout", not as "no monitors".
QList<QRect> x11MonitorsOf(const xcb_randr_get_monitors_reply_t* reply)
{
    QList<QRect> monitors;
    if (!reply) {
        return monitors;
    }
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        // The primary monitor first, as the desktop lists it.
        const QRect rect(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary) {
            monitors.prepend(rect);
        } else {
            monitors.append(rect);
        }
    }
    return monitors;
}

// "Xft.dpi:\t192" in the root window's resources: the scale X11 clients are asked to draw at.
int x11ResourceScale(const QByteArray& resources)
{
    for (const QByteArray& line : resources.split('\n')) {
        if (line.startsWith("Xft.dpi:")) {
            bool ok = false;
            const double dpi = line.mid(8).trimmed().toDouble(&ok);
            // Rounded to the nearest whole scale: 192 gives 2, 144 gives int(1.5 + 0.5) = 2, 120
            // gives int(1.25 + 0.5) = 1. Below 96, or when the value is no number, the answer is
            // 0, meaning that the resources say nothing and scaleOf() must look elsewhere.
            return ok && dpi >= 96 ? std::max(1, int(dpi / 96.0 + 0.5)) : 0;
        }
    }
    return 0;
}

// X11 reports wheel steps as presses of buttons 4 and up; they become NoButton here, which
// handleEvent() drops.
Qt::MouseButton x11QtButton(uint8_t button)
{
    switch (button) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    default:
        return Qt::NoButton;
    }
}

Qt::MouseButtons x11QtButtons(uint16_t state)
{
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, state & XCB_BUTTON_MASK_1);
    buttons.setFlag(Qt::MiddleButton, state & XCB_BUTTON_MASK_2);
    buttons.setFlag(Qt::RightButton, state & XCB_BUTTON_MASK_3);
    return buttons;
}

} // namespace

// Everything asked of the server once, on the connecting thread; the UI thread only sends requests.
struct X11OverlaySurfaces::Connection
{
    // The connection object owns this and the three xkb objects below; the windows, colormap and
    // cursor are server resources, which the server frees when the connection closes.
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_visualid_t visual = 0;
    uint8_t depth = 0;
    xcb_colormap_t colormap = XCB_NONE;
    xcb_cursor_t cursor = XCB_NONE;
    xcb_atom_t netWmName = XCB_NONE;
    xcb_atom_t utf8String = XCB_NONE;
    xcb_atom_t netWmWindowType = XCB_NONE;
    xcb_atom_t windowTypeNotification = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t text = XCB_NONE;
    xcb_atom_t textPlain = XCB_NONE;
    xcb_window_t selectionWindow = XCB_NONE;
    // Without the shape extension createSurfaces() cannot give a window an empty input region.
    bool shape = false;
    // The number of RandR's first event, since extension events are numbered from a base the
    // server picks. Zero doubles as "do not ask for monitors" in requestMonitors() and
    // handleEvent().
    uint8_t randrEvents = 0; // 0: no RandR 1.5
    QList<QRect> monitors;
    // 0 when the root window's resources hold no usable Xft.dpi; otherwise it applies to every
    // monitor alike.
    int resourceScale = 0;
    uint32_t maxRequestBytes = 0;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    // Stays null when XKB could not be set up; key events are then dropped while the pointer still
    // works.
    xkb_state* keys = nullptr;

    ~Connection()
    {
        if (keys) {
            xkb_state_unref(keys);
        }
        if (keymap) {
            xkb_keymap_unref(keymap);
        }
        if (xkb) {
            xkb_context_unref(xkb);
        }
        // xcb_connect hands out an object even when connecting failed, and that one has to be
        // disconnected as well to be freed. This also covers the early returns of open().
        if (xcb) {
            xcb_disconnect(xcb);
        }
    }

    // Creates the atom if the server does not know it yet. Waits for a round trip, so it belongs
    // to open() alone; an error gives XCB_NONE.
    xcb_atom_t atom(const char* name) const
    {
        const auto reply = ownedX11Reply(
            xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    // Blocks until the server answers: only on the connecting thread.
    static std::shared_ptr<Connection> open(const QByteArray& display, QString* error)
    {
        auto connection = std::make_shared<Connection>();
        int screenNumber = 0;
        connection->xcb = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
        if (xcb_connection_has_error(connection->xcb)) {
            *error = QStringLiteral("no X server answers at %1")
                         .arg(display.isEmpty() ? qEnvironmentVariable("DISPLAY") : QString::fromLocal8Bit(display));
            return nullptr;
        }
        xcb_connection_t* xcb = connection->xcb;
        // Sends the query for the long request limit now, so that its answer is likely in by the
        // time the limit is read further down.
        xcb_prefetch_maximum_request_length(xcb);
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
        for (int i = 0; i < screenNumber && screens.rem; ++i) {
            xcb_screen_next(&screens);
        }
        const xcb_screen_t* screen = screens.data;
        if (!screen) {
            *error = QStringLiteral("the X server has no screen %1").arg(screenNumber);
            return nullptr;
        }
        connection->root = screen->root;
        // The root's own visual and depth are the fallback for servers without a 32-bit one;
        // draw() then picks an image format without alpha.
        connection->visual = screen->root_visual;
        connection->depth = screen->root_depth;
        // A 32-bit visual, so what the painter leaves transparent shows the desktop.
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != 32) {
                continue;
            }
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    connection->visual = visuals.data->visual_id;
                    connection->depth = 32;
                    break;
                }
            }
        }
        connection->colormap = xcb_generate_id(xcb);
        // A window whose visual differs from its parent's needs a colormap made for that visual;
        // the root's would be refused.
        xcb_create_colormap(xcb, XCB_COLORMAP_ALLOC_NONE, connection->colormap, connection->root, connection->visual);
        connection->netWmName = connection->atom("_NET_WM_NAME");
        connection->utf8String = connection->atom("UTF8_STRING");
        connection->netWmWindowType = connection->atom("_NET_WM_WINDOW_TYPE");
        connection->windowTypeNotification = connection->atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        connection->clipboard = connection->atom("CLIPBOARD");
        connection->targets = connection->atom("TARGETS");
        connection->text = connection->atom("TEXT");
        connection->textPlain = connection->atom("text/plain;charset=utf-8");
        // The limit is counted in units of four bytes. draw() cuts images to this size and
        // takeClipboard() measures the text against it.
        connection->maxRequestBytes = xcb_get_maximum_request_length(xcb) * 4;
        // The clipboard's owner: a window never shown.
        connection->selectionWindow = xcb_generate_id(xcb);
        xcb_create_window(xcb, XCB_COPY_FROM_PARENT, connection->selectionWindow, connection->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

        const xcb_query_extension_reply_t* shape = xcb_get_extension_data(xcb, &xcb_shape_id);
        connection->shape = shape && shape->present;
        const xcb_query_extension_reply_t* randr = xcb_get_extension_data(xcb, &xcb_randr_id);
        if (randr && randr->present) {
            const auto version =
                ownedX11Reply(xcb_randr_query_version_reply(xcb, xcb_randr_query_version(xcb, 1, 5), nullptr));
            if (version && (version->major_version > 1 || version->minor_version >= 5)) {
                connection->randrEvents = randr->first_event;
                // Has the server tell of layout changes; handleEvent() answers such an event by
                // asking for the monitors anew. This selection is RandR's own and separate from
                // the root's core event mask, which watchTopLevels() overwrites.
                xcb_randr_select_input(xcb, connection->root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
                // The last argument asks for active monitors only.
                const auto monitors = ownedX11Reply(
                    xcb_randr_get_monitors_reply(xcb, xcb_randr_get_monitors(xcb, connection->root, 1), nullptr));
                connection->monitors = x11MonitorsOf(monitors.get());
            }
        }
        // Without RandR 1.5, or with no usable reply, the whole X screen counts as one monitor, so
        // an overlay has at least one surface to show.
        if (connection->monitors.isEmpty()) {
            connection->monitors.append(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
        }
        // The length is in units of four bytes, so up to 256 KiB of resources are read.
        const auto resources = ownedX11Reply(xcb_get_property_reply(
            xcb, xcb_get_property(xcb, 0, connection->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 65536),
            nullptr));
        if (resources) {
            connection->resourceScale =
                x11ResourceScale(QByteArray(static_cast<const char*>(xcb_get_property_value(resources.get())),
                                            xcb_get_property_value_length(resources.get())));
        }

        // Key events carry bare key codes; the server's own keymap is what turns them into
        // symbols. Each step depends on the one before, and if one fails the connection is still
        // good, just without keys.
        if (xkb_x11_setup_xkb_extension(xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
            const int32_t device = xkb_x11_get_core_keyboard_device_id(xcb);
            connection->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
            if (connection->xkb && device >= 0) {
                connection->keymap =
                    xkb_x11_keymap_new_from_device(connection->xkb, xcb, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
            }
            if (connection->keymap) {
                connection->keys = xkb_x11_state_new_from_device(connection->keymap, xcb, device);
            }
        }

        // The cursor keeps what it needs from the font, so the font can be closed as soon as the
        // cursor exists. The colours make a black crosshair on a white mask.
        const xcb_font_t font = xcb_generate_id(xcb);
        xcb_open_font(xcb, font, 6, "cursor");
        connection->cursor = xcb_generate_id(xcb);
        xcb_create_glyph_cursor(xcb, connection->cursor, font, font, x11CrosshairGlyph, x11CrosshairGlyph + 1, 0, 0, 0,
                                0xffff, 0xffff, 0xffff);
        xcb_close_font(xcb, font);
        xcb_flush(xcb);
        // Most requests above had no answer checked, but a connection lost on the way stays marked
        // as broken, so this one check at the end covers them.
        if (xcb_connection_has_error(xcb)) {
            *error = QStringLiteral("the X server closed the connection");
            return nullptr;
        }
        return connection;
    }
};

// One window on one monitor. Drawing moves through its flags: an expose event sets exposed and
// dirty, draw() clears dirty and sets sent, and the reply that ends the frame turns sent into
// drawn. Input and painting use logicalSize(): a monitor of 3840x2160 pixels at scale 2 is
// 1920x1080.
struct X11OverlaySurfaces::Surface
{
    int id = 0;
    int output = 0;
    xcb_window_t window = XCB_NONE;
    xcb_gcontext_t gc = XCB_NONE;
    QRect pixels; // X11 coordinates
    int scale = 1;
    bool exposed = false;
    bool dirty = true;
    bool sent = false;  // in the frame on its way
    bool drawn = false; // the server has a whole frame of it
    QSize logicalSize() const { return pixels.size() / scale; }
};

// Opens no connection yet: that waits for show(), setClipboardText(), whenConnected() or a direct
// connectToServer(). The draw timer's interval of 0 gathers the redraws asked for in one pass of
// the event loop into a single draw().
X11OverlaySurfaces::X11OverlaySurfaces(QByteArray display, ScaleOf scaleOf, QObject* parent)
    : QObject(parent), m_display(std::move(display)), m_scaleOf(std::move(scaleOf))
{
    m_connector.setMaxThreadCount(1);
    m_drawTimer = new QTimer(this);
    m_drawTimer->setSingleShot(true);
    m_drawTimer->setInterval(0);
    connect(m_drawTimer, &QTimer::timeout, this, &X11OverlaySurfaces::draw);
    m_grabTimer = new QTimer(this);
    m_grabTimer->setSingleShot(true);
    m_grabTimer->setInterval(x11GrabRetryMs);
    connect(m_grabTimer, &QTimer::timeout, this, &X11OverlaySurfaces::grabInput);
}

X11OverlaySurfaces::~X11OverlaySurfaces()
{
    // Lets a connection attempt under way finish first, which can hold up this thread until the
    // server answers. Its result is queued to the application and finds the QPointer empty.
    m_connector.waitForDone();
    // The owner may be going away itself, so taking the windows down calls nothing back.
    onSurfaceGone = nullptr;
    destroySurfaces();
}

// May be called any number of times: only the first call, from the idle state, starts an attempt.
// A failed connection is not tried again from here.
void X11OverlaySurfaces::connectToServer()
{
    if (m_state != State::idle) {
        return;
    }
    m_state = State::connecting;
    const QPointer<X11OverlaySurfaces> self(this);
    // The worker touches no member: it gets a copy of the display name and merely passes the
    // QPointer along. That pointer is tested in the queued call, which runs on the application's
    // thread and has the application as its context, because this object may no longer exist by
    // then.
    m_connector.start([self, display = m_display] {
        QString error;
        std::shared_ptr<Connection> connection = Connection::open(display, &error);
        // Should the overlay be gone meanwhile, the connection closes with the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, connection = std::move(connection), error] {
                if (self) {
                    self->connected(connection, error);
                }
            },
            Qt::QueuedConnection);
    });
}

// Each callback is told once: right here, before the call returns, if the outcome is known,
// otherwise from connected() or fail(). Asking also starts the connection.
void X11OverlaySurfaces::whenConnected(std::function<void(bool connected)> told)
{
    if (m_state == State::connected || m_state == State::failed) {
        told(m_state == State::connected);
        return;
    }
    m_whenConnected.push_back(std::move(told));
    connectToServer();
}

void X11OverlaySurfaces::connected(std::shared_ptr<Connection> connection, const QString& error)
{
    if (!connection) {
        fail(error);
        return;
    }
    m_connection = std::move(connection);
    m_state = State::connected;
    m_monitors = m_connection->monitors;
    // Replies and events come in over this socket. xcb may also read them into its own queue while
    // it writes or waits, and the notifier does not fire for those, hence the extra dispatch()
    // calls here and in draw().
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection->xcb), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11OverlaySurfaces::dispatch);
    // A show() made while connecting left only its options, its painter and this flag; its windows
    // are made now.
    if (m_shown) {
        createSurfaces();
    }
    dispatch(); // events read while connecting
    // Taken out of the member before calling, so a callback that registers another one does not
    // disturb the loop. Had dispatch() just failed, fail() would already have told them and the
    // list would be empty.
    for (const auto& told : std::exchange(m_whenConnected, {})) {
        told(m_state == State::connected);
    }
    if (!m_clipboardText.isNull()) {
        takeClipboard();
    }
}

// Kept as UTF-8, ready to be handed out. Before the connection stands, the text just waits here
// and connected() takes the clipboard for it.
void X11OverlaySurfaces::setClipboardText(const QString& text)
{
    m_clipboardText = text.toUtf8();
    if (m_state == State::connected) {
        takeClipboard();
    } else {
        connectToServer();
    }
}

void X11OverlaySurfaces::takeClipboard()
{
    Connection& c = *m_connection;
    // Longer texts than one request holds would need the incremental protocol: none we copy is.
    if (uint32_t(m_clipboardText.size()) + 64 > c.maxRequestBytes) {
        m_clipboardText.clear();
        return;
    }
    // Owning the selection copies nothing to the server: other clients ask for the text when they
    // paste, and answerSelectionRequest() serves it from m_clipboardText. The text is thus
    // available only as long as this connection lives.
    xcb_set_selection_owner(c.xcb, c.selectionWindow, c.clipboard, XCB_CURRENT_TIME);
    xcb_flush(c.xcb);
    m_clipboardOwned = true;
}

// Writes the text, in the form asked for, into a property on the requestor's window, then notifies
// the requestor. The property has to be set first, because the requestor reads it as soon as it
// hears of it.
void X11OverlaySurfaces::answerSelectionRequest(const void* generic)
{
    const auto* request = static_cast<const xcb_selection_request_event_t*>(generic);
    Connection& c = *m_connection;
    // Old clients name no property: the target is it.
    const xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
    bool answered = false;
    if (m_clipboardOwned && request->selection == c.clipboard && request->owner == c.selectionWindow) {
        if (request->target == c.targets) {
            // The list of forms must match the branches below: a target offered here but not
            // handled there would be refused when asked for.
            const xcb_atom_t offered[] = {c.targets, c.utf8String, c.textPlain, c.text, XCB_ATOM_STRING};
            xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(std::size(offered)), offered);
            answered = true;
        } else if (request->target == c.utf8String || request->target == c.textPlain || request->target == c.text) {
            xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                request->target == c.text ? c.utf8String : request->target, 8,
                                uint32_t(m_clipboardText.size()), m_clipboardText.constData());
            answered = true;
        } else if (request->target == XCB_ATOM_STRING) {
            // STRING is Latin-1 by convention, so characters beyond it, such as the euro sign, do
            // not survive this form.
            const QByteArray latin1 = QString::fromUtf8(m_clipboardText).toLatin1();
            xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_STRING, 8,
                                uint32_t(latin1.size()), latin1.constData());
            answered = true;
        }
    }
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    // A refusal is an answer too: property XCB_NONE tells the requestor that it gets nothing.
    // Without the notification it would go on waiting.
    notify.property = answered ? property : xcb_atom_t(XCB_NONE);
    xcb_send_event(c.xcb, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c.xcb);
}

// Reached when connecting fails and when a standing connection breaks. The state changes first, so
// that destroySurfaces() sends nothing over the dead connection and only clears up on this side.
void X11OverlaySurfaces::fail(const QString& why)
{
    const bool wasConnected = m_state == State::connected;
    m_state = State::failed;
    if (m_notifier) {
        m_notifier->setEnabled(false);
    }
    if (wasConnected) {
        // Nothing of ours is on the screen of a broken connection.
        const bool shown = std::exchange(m_shown, false);
        destroySurfaces();
        m_shown = shown;
    }
    qWarning("An overlay's X11 connection: %s", qPrintable(why));
    if (onUnavailable) {
        onUnavailable(why);
    }
    for (const auto& told : std::exchange(m_whenConnected, {})) {
        told(false);
    }
}

void X11OverlaySurfaces::show(const SurfaceOptions& options, Painter painter)
{
    m_painter = std::move(painter);
    // On an overlay already shown only the painter changes; other options take effect after a
    // hide(). While still connecting nothing more happens here than noting the request, and
    // connected() makes the windows.
    if (m_shown) {
        redraw();
        return;
    }
    m_options = options;
    m_shown = true;
    if (m_state == State::idle) {
        connectToServer();
    } else if (m_state == State::connected) {
        createSurfaces();
        // The monitors as they are now, for a layout the server told no one of (a monitor set by
        // a client): should they differ, the windows follow.
        requestMonitors();
    }
}

// Sends the question without waiting; checkReplies() picks up the answer. While one is outstanding
// no second is sent.
void X11OverlaySurfaces::requestMonitors()
{
    Connection& c = *m_connection;
    if (c.randrEvents && !m_monitorsRequest) {
        m_monitorsRequest = xcb_randr_get_monitors(c.xcb, c.root, 1).sequence;
        xcb_flush(c.xcb);
    }
}

// Needs a standing connection and no surfaces left from before. The windows are made, mapped and
// flushed first, then the owner hears of each, and the grabs come last. Nothing is painted yet:
// that waits for each window's first expose event.
void X11OverlaySurfaces::createSurfaces()
{
    Connection& c = *m_connection;
    const QByteArray name = QByteArrayLiteral("ZorvDesign");
    // WM_CLASS holds two strings, instance and class, each ended by a zero byte. The literal keeps
    // both zeros in its size, 22 bytes in all.
    const QByteArray windowClass = QByteArrayLiteral("zorvdesign\0ZorvDesign\0");
    int index = 0;
    for (const QRect& monitor : std::as_const(m_monitors)) {
        auto surface = std::make_unique<Surface>();
        // Ids go on counting across layouts and shows, so an id from a destroyed surface does not
        // match a new one.
        surface->id = m_nextSurface++;
        surface->output = index++;
        surface->pixels = monitor;
        surface->scale = scaleOf(monitor);
        surface->window = xcb_generate_id(c.xcb);
        // In the order of the value-mask bits.
        const uint32_t values[] = {
            0,
            0,
            1,
            XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | (m_options.takesInput ? x11InputEvents : 0),
            c.colormap,
            m_options.takesInput ? c.cursor : uint32_t(XCB_NONE)};
        // Border pixel and colormap are not optional: a window of another depth than its parent
        // cannot inherit them, and the server would refuse to create it. Background pixel 0 is
        // fully transparent in a 32-bit visual. Override-redirect keeps the window manager from
        // placing or framing the window.
        xcb_create_window(c.xcb, c.depth, surface->window, c.root, int16_t(monitor.x()), int16_t(monitor.y()),
                          uint16_t(monitor.width()), uint16_t(monitor.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          c.visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                              XCB_CW_COLORMAP | XCB_CW_CURSOR,
                          values);
        xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, surface->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.constData());
        xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, surface->window, c.netWmName, c.utf8String, 8,
                            uint32_t(name.size()), name.constData());
        xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, surface->window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(windowClass.size()), windowClass.constData());
        // Where only the window type is read (compositing managers' shadows), an overlay of no frame.
        xcb_change_property(c.xcb, XCB_PROP_MODE_REPLACE, surface->window, c.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                            &c.windowTypeNotification);
        if (!m_options.takesInput && c.shape) {
            // An empty input region: clicks go to the windows below.
            xcb_shape_rectangles(c.xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                                 surface->window, 0, 0, 0, nullptr);
        }
        surface->gc = xcb_generate_id(c.xcb);
        xcb_create_gc(c.xcb, surface->gc, surface->window, 0, nullptr);
        xcb_map_window(c.xcb, surface->window);
        m_surfaces.push_back(std::move(surface));
    }
    if (m_options.takesInput) {
        watchTopLevels(true);
    }
    xcb_flush(c.xcb);
    for (const auto& surface : m_surfaces) {
        if (onSurfaceReady) {
            onSurfaceReady(surface->id, surface->logicalSize());
        }
    }
    if (m_options.takesInput) {
        m_grabAttempts = 0;
        grabInput();
    }
}

// Used for hiding, for a new layout, after a failure and at the end. Called with nothing to
// destroy, it just resets the state.
void X11OverlaySurfaces::destroySurfaces()
{
    m_grabTimer->stop();
    // Read before the requests are reset below. A grab still unanswered counts, as the server may
    // already have granted it.
    const bool grabbing = m_grabbed || m_pointerGrab || m_keyboardGrab;
    // Moved out first, so an owner called back at the end finds no surfaces here any more:
    // outputIndexOf() answers -1 for the ids it is told of.
    const auto surfaces = std::move(m_surfaces);
    m_surfaces.clear();
    if (m_connection && m_state == State::connected) {
        xcb_connection_t* xcb = m_connection->xcb;
        // Answers nobody waits for any more.
        for (std::optional<unsigned int>* request : {&m_pointerGrab, &m_keyboardGrab, &m_frameInFlight}) {
            if (*request) {
                // Otherwise xcb would keep the answer when it arrives, with nobody left to fetch
                // it.
                xcb_discard_reply(xcb, **request);
            }
        }
        if (grabbing) {
            xcb_ungrab_pointer(xcb, XCB_CURRENT_TIME);
            xcb_ungrab_keyboard(xcb, XCB_CURRENT_TIME);
        }
        if (m_options.takesInput && !surfaces.empty()) {
            watchTopLevels(false);
        }
        for (const auto& surface : surfaces) {
            xcb_free_gc(xcb, surface->gc);
            xcb_destroy_window(xcb, surface->window);
        }
        xcb_flush(xcb);
    }
    m_pointerGrab.reset();
    m_keyboardGrab.reset();
    m_frameInFlight.reset();
    m_grabbed = false;
    m_grabFailed = false;
    // The next set of windows starts afresh and may again rise once above each window mapped
    // later.
    m_mappedAbove.clear();
    for (const auto& surface : surfaces) {
        if (onSurfaceGone) {
            onSurfaceGone(surface->id);
        }
    }
}

// Only sends the two requests; checkReplies() judges the answers and tries again through
// m_grabTimer if need be. The guard keeps a second pair from being sent while one of the first is
// unanswered.
void X11OverlaySurfaces::grabInput()
{
    if (!m_shown || m_surfaces.empty() || m_state != State::connected || m_pointerGrab || m_keyboardGrab) {
        return;
    }
    // Owner events: the pointer is reported on whichever of our windows it is over.
    xcb_connection_t* xcb = m_connection->xcb;
    // A grab needs a viewable window. The first surface was mapped by an earlier request on this
    // same connection, and the server handles those in order.
    const xcb_window_t window = m_surfaces.front()->window;
    m_pointerGrab =
        xcb_grab_pointer(xcb, 1, window,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                             XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, m_connection->cursor, XCB_CURRENT_TIME)
            .sequence;
    m_keyboardGrab =
        xcb_grab_keyboard(xcb, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC).sequence;
    xcb_flush(xcb);
}

void X11OverlaySurfaces::watchTopLevels(bool watch)
{
    // Told of every top-level window mapped, to stay above it while ours hold the pointer.
    const uint32_t mask = watch ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
    // Replaces this client's whole event mask on the root window; other clients' masks are
    // untouched.
    xcb_change_window_attributes(m_connection->xcb, m_connection->root, XCB_CW_EVENT_MASK, &mask);
}

void X11OverlaySurfaces::mapAboveAgain(quint32 mapped)
{
    // mutter keeps override-redirect windows in the order they mapped and follows no restacking:
    // ours map again to be on top. Once per other window, so two overlays never take turns.
    if (m_mappedAbove.contains(mapped)) {
        return;
    }
    m_mappedAbove.append(mapped);
    xcb_connection_t* xcb = m_connection->xcb;
    for (const auto& surface : m_surfaces) {
        xcb_unmap_window(xcb, surface->window);
        xcb_map_window(xcb, surface->window);
    }
    // The grab went with the unmapped window.
    m_grabTimer->stop();
    // Answers to grabs asked for before the unmapping say nothing about the present. Dropping them
    // also lets grabInput() past its guard.
    for (std::optional<unsigned int>* request : {&m_pointerGrab, &m_keyboardGrab}) {
        if (*request) {
            xcb_discard_reply(xcb, **request);
            request->reset();
        }
    }
    m_grabbed = false;
    m_grabFailed = false;
    // The new grab gets the full number of attempts again.
    m_grabAttempts = 0;
    xcb_flush(xcb);
    grabInput();
}

// The connection stays open, so the next show() makes its windows at once and the clipboard text
// can still be served.
void X11OverlaySurfaces::hide()
{
    m_shown = false;
    m_drawTimer->stop();
    destroySurfaces();
}

void X11OverlaySurfaces::redraw()
{
    // Marks only; painting happens in draw(), and not before the window has been exposed.
    for (const auto& surface : m_surfaces) {
        surface->dirty = true;
    }
    scheduleDraw();
}

void X11OverlaySurfaces::redraw(int surface)
{
    for (const auto& shown : m_surfaces) {
        if (shown->id == surface) {
            shown->dirty = true;
        }
    }
    scheduleDraw();
}

void X11OverlaySurfaces::scheduleDraw()
{
    // Once per turn of the event loop, however many events asked.
    if (m_shown && !m_drawTimer->isActive()) {
        m_drawTimer->start();
    }
}

void X11OverlaySurfaces::draw()
{
    // Surfaces stay dirty when this returns early, so nothing is lost: the reply that ends the
    // frame under way schedules the next draw. A slow server therefore gets fewer frames instead
    // of a growing queue.
    if (!m_shown || m_state != State::connected || m_frameInFlight) {
        return;
    }
    Connection& c = *m_connection;
    bool sent = false;
    for (const auto& surface : m_surfaces) {
        if (!surface->dirty || !surface->exposed) {
            continue;
        }
        // Cleared before painting, so a redraw asked for from within the painter marks the surface
        // again and leads to another frame.
        surface->dirty = false;
        const QSize pixels = surface->pixels.size();
        QImage image(pixels, c.depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // A new QImage holds arbitrary memory, and the painter need not cover all of it.
        image.fill(Qt::transparent);
        // Lets the painter work in logical coordinates while the image has the monitor's full
        // resolution.
        image.setDevicePixelRatio(surface->scale);
        if (m_painter) {
            QPainter canvas(&image);
            m_painter(canvas, surface->logicalSize(), surface->id);
        }
        // A 32-bit pixel in the server's order is QImage's ARGB32 on a little-endian machine; rows go
        // in as many requests as the server's request length needs.
        const int rowBytes = int(image.bytesPerLine());
        // The 64 bytes leave room for the request's header. A 3840 pixel row takes 15360 bytes;
        // with a limit of 16777212 bytes, 1092 rows fit, and a height of 2160 goes in two requests
        // of 1092 and 1068 rows. With a limit of 262140 bytes it is 17 rows at a time, in 128
        // requests.
        const int rowsPerRequest = std::max(1, int((c.maxRequestBytes - 64) / uint32_t(rowBytes)));
        for (int top = 0; top < pixels.height(); top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, pixels.height() - top);
            xcb_put_image(c.xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, surface->window, surface->gc, uint16_t(pixels.width()),
                          uint16_t(rows), 0, int16_t(top), 0, c.depth, uint32_t(rowBytes * rows),
                          image.constScanLine(top));
        }
        surface->sent = true;
        sent = true;
    }
    if (!sent) {
        return;
    }
    // The focus itself is of no interest: the server works through requests in order, so the reply
    // to this one means that the images before it have been processed.
    m_frameInFlight = xcb_get_input_focus(c.xcb).sequence;
    xcb_flush(c.xcb);
    // Writing a large frame may have read events the socket no longer signals.
    dispatch();
}

// Runs when the socket is readable, and directly after steps that may have filled xcb's queue.
// Events are handled before replies, and a lost connection is noticed once the queue is empty.
void X11OverlaySurfaces::dispatch()
{
    if (m_state != State::connected) {
        return;
    }
    xcb_connection_t* xcb = m_connection->xcb;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
        handleEvent(event);
        std::free(event);
        if (m_state != State::connected) {
            return; // a handler's owner gave up on us
        }
    }
    if (xcb_connection_has_error(xcb)) {
        fail(QStringLiteral("the X server closed the connection"));
        return;
    }
    checkReplies();
}

void X11OverlaySurfaces::checkReplies()
{
    xcb_connection_t* xcb = m_connection->xcb;
    // Does not wait: false means that the answer is not in yet or that none is expected. On true
    // the request is cleared and the reply and error, either of which may be null, are the
    // caller's to free.
    const auto poll = [xcb](std::optional<unsigned int>& request, void** reply, xcb_generic_error_t** error) {
        if (!request || !xcb_poll_for_reply(xcb, *request, reply, error)) {
            return false;
        }
        request.reset();
        return true;
    };
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (poll(m_frameInFlight, &reply, &error)) {
        std::free(reply);
        std::free(error);
        bool dirty = false;
        for (const auto& surface : m_surfaces) {
            // Only surfaces in the finished frame become drawn. One marked dirty while the frame
            // was on its way waits for the next, scheduled here because draw() turned it away.
            if (std::exchange(surface->sent, false)) {
                surface->drawn = true;
            }
            dirty = dirty || surface->dirty;
        }
        if (dirty) {
            scheduleDraw();
        }
    }
    bool answered = false;
    for (std::optional<unsigned int>* grab : {&m_pointerGrab, &m_keyboardGrab}) {
        reply = nullptr;
        error = nullptr;
        if (poll(*grab, &reply, &error)) {
            answered = true;
            // Both replies share the layout: the status after the response type.
            const uint8_t status = reply ? static_cast<xcb_grab_pointer_reply_t*>(reply)->status : 0xff;
            std::free(reply);
            std::free(error);
            // The two answers can arrive in different calls, so the failure is remembered in a
            // member until both are in.
            m_grabFailed = m_grabFailed || status != XCB_GRAB_STATUS_SUCCESS;
        }
    }
    if (answered && !m_pointerGrab && !m_keyboardGrab) {
        if (!std::exchange(m_grabFailed, false)) {
            m_grabbed = true;
        } else {
            // Both or neither: a ruler with the pointer but not Esc would be a trap.
            xcb_ungrab_pointer(xcb, XCB_CURRENT_TIME);
            xcb_ungrab_keyboard(xcb, XCB_CURRENT_TIME);
            xcb_flush(xcb);
            if (++m_grabAttempts < x11GrabAttempts) {
                m_grabTimer->start();
            } else {
                qWarning("An overlay could not take the pointer and the keyboard: another X11 client holds them");
            }
        }
    }
    // Comes after the grabs because monitorsChanged() may replace the windows and ask for new
    // grabs.
    reply = nullptr;
    error = nullptr;
    if (poll(m_monitorsRequest, &reply, &error)) {
        const QList<QRect> monitors = x11MonitorsOf(static_cast<xcb_randr_get_monitors_reply_t*>(reply));
        std::free(reply);
        std::free(error);
        // A failed query leaves the present layout as it is.
        if (!monitors.isEmpty()) {
            monitorsChanged(monitors);
        }
    }
}

void X11OverlaySurfaces::monitorsChanged(const QList<QRect>& monitors)
{
    // Every show() asks for the monitors, and a screen change need not alter them. Without this
    // test the windows would be torn down and made again each time.
    if (monitors == m_monitors) {
        return;
    }
    m_monitors = monitors;
    if (m_shown) {
        // New windows for the new layout; the owner hears of each.
        destroySurfaces();
        createSurfaces();
    }
}

X11OverlaySurfaces::Surface* X11OverlaySurfaces::surfaceOf(quint32 window)
{
    for (const auto& surface : m_surfaces) {
        if (surface->window == window) {
            return surface.get();
        }
    }
    return nullptr;
}

// The resources' Xft.dpi wins over the owner's callback, whose answer is raised to at least 1. The
// result is used as a divisor, so it must not be 0.
int X11OverlaySurfaces::scaleOf(QRect monitor) const
{
    if (m_connection && m_connection->resourceScale > 0) {
        return m_connection->resourceScale;
    }
    return m_scaleOf ? std::max(1, m_scaleOf(monitor)) : 1;
}

Qt::KeyboardModifiers X11OverlaySurfaces::modifiersOf(quint16 state) const
{
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, state & XCB_MOD_MASK_SHIFT);
    held.setFlag(Qt::ControlModifier, state & XCB_MOD_MASK_CONTROL);
    // Alt is taken to be Mod1, its usual place.
    held.setFlag(Qt::AltModifier, state & XCB_MOD_MASK_1);
    return held;
}

void X11OverlaySurfaces::handleEvent(const void* generic)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(generic);
    // The top bit only marks events that another client sent; the type is in the other seven.
    const uint8_t type = event->response_type & 0x7f;
    Connection& c = *m_connection;
    if (c.randrEvents && type == c.randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
        requestMonitors();
        return;
    }
    switch (type) {
    case XCB_SELECTION_REQUEST:
        answerSelectionRequest(event);
        return;
    case XCB_SELECTION_CLEAR:
        // Another client's copy (GNOME's own, for a Wayland one) is the clipboard now.
        m_clipboardOwned = false;
        m_clipboardText.clear();
        return;
    // What a window showed is not kept when it is unmapped, so the windows that mapAboveAgain()
    // maps anew are painted again through here. Several expose events in a row still end in one
    // draw.
    case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (Surface* surface = surfaceOf(expose->window)) {
            surface->exposed = true;
            surface->dirty = true;
            scheduleDraw();
        }
        return;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        // Only reports through the root are meant: each of our windows also reports its own
        // mapping, with itself as the event window. Our windows are left out, or mapping them
        // again would set this off without end.
        if (map->event == c.root && m_options.takesInput && !m_surfaces.empty() && !surfaceOf(map->window)) {
            mapAboveAgain(map->window);
        }
        return;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        // Coordinates are relative to the window named in the event and in device pixels: (300,
        // 150) at scale 2 is told as (150, 75).
        if (Surface* surface = surfaceOf(motion->event); surface && onPointerMotion) {
            onPointerMotion(surface->id, QPointF(motion->event_x, motion->event_y) / surface->scale,
                            x11QtButtons(motion->state), modifiersOf(motion->state));
        }
        return;
    }
    // Told as a motion, so the owner knows the position as soon as the pointer arrives, even if it
    // then rests.
    case XCB_ENTER_NOTIFY: {
        const auto* enter = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        if (Surface* surface = surfaceOf(enter->event); surface && onPointerMotion) {
            onPointerMotion(surface->id, QPointF(enter->event_x, enter->event_y) / surface->scale,
                            x11QtButtons(enter->state), modifiersOf(enter->state));
        }
        return;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* leave = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        // Only the pointer's own moves: a grab starting or ending leaves it where it is.
        if (Surface* surface = surfaceOf(leave->event);
            surface && leave->mode == XCB_NOTIFY_MODE_NORMAL && onPointerLeft) {
            onPointerLeft(surface->id);
        }
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        // Press and release events share one layout, so one cast serves both.
        const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
        const Qt::MouseButton which = x11QtButton(button->detail);
        Surface* surface = surfaceOf(button->event);
        if (!surface || which == Qt::NoButton || !onPointerButton) {
            return;
        }
        const bool pressed = type == XCB_BUTTON_PRESS;
        // The state is from before the event.
        Qt::MouseButtons buttons = x11QtButtons(button->state);
        // When the left button goes down the state does not have it yet, and when it comes up the
        // state still does; setting the flag gives the buttons held after the event.
        buttons.setFlag(which, pressed);
        onPointerButton(surface->id, QPointF(button->event_x, button->event_y) / surface->scale, which, pressed,
                        buttons, modifiersOf(button->state));
        return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (!c.keys || !onKey) {
            return;
        }
        // The event's own state: the real modifiers are xkb's first eight, the group above them.
        xkb_state_update_mask(c.keys, key->state & 0xff, 0, 0, 0, 0, (key->state >> 13) & 3);
        const int qt = overlayQtKey(xkb_state_key_get_one_sym(c.keys, key->detail));
        // A key that overlayQtKey() answers with 0 is not reported.
        if (qt != 0) {
            onKey(qt, modifiersOf(key->state), type == XCB_KEY_PRESS);
        }
        return;
    }
    // Errors of requests that nobody checks arrive among the events with type 0. They are logged
    // and the connection goes on.
    case 0: {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        qWarning("An overlay's X11 request %u failed with error %u", unsigned(error->major_code),
                 unsigned(error->error_code));
        return;
    }
    default:
        return;
    }
}

// -1 for an id that is not shown now, such as one from before a layout change.
int X11OverlaySurfaces::outputIndexOf(int surface) const
{
    for (const auto& shown : m_surfaces) {
        if (shown->id == surface) {
            return shown->output;
        }
    }
    return -1;
}

QList<OverlaySurfaces::OutputGeometry> X11OverlaySurfaces::outputGeometries() const
{
    QList<OutputGeometry> geometries;
    for (const QRect& monitor : m_monitors) {
        // A monitor of 3840x2160 at (3840, 0) with scale 2 becomes 1920x1080 at (1920, 0). This
        // works while nothing is shown, from the last known layout.
        const int scale = scaleOf(monitor);
        geometries.append({QRect(monitor.topLeft() / scale, monitor.size() / scale), double(scale)});
    }
    return geometries;
}

void X11OverlaySurfaces::captureOutputs(std::function<void(QList<QImage>)> done, int)
{
    // No pictures are taken here: the callback gets an empty list. It is still called from the
    // event loop, not from within this call, and not at all if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
}

QList<quint32> X11OverlaySurfaces::windows() const
{
    QList<quint32> windows;
    for (const auto& surface : m_surfaces) {
        windows.append(surface->window);
    }
    return windows;
}

namespace {

// Runs the event loop until `done` or the time is up, woken at least every few milliseconds.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    // processEvents() below sleeps until something happens. Without these ticks a quiet event loop
    // would keep it asleep past the timeout.
    wake.start(10);
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Asked once more, so a condition met in the very last pass still counts.
    return done();
}

} // namespace

bool X11OverlaySurfaces::waitUntilConnected(int timeoutMs)
{
    // A failure ends the wait early but gives false. Nothing here starts a connection: if none was
    // asked for, this runs into the timeout.
    return runEventLoopUntil([this] { return m_state == State::connected || m_state == State::failed; }, timeoutMs) &&
           m_state == State::connected;
}

bool X11OverlaySurfaces::waitUntilDrawn(int timeoutMs)
{
    return runEventLoopUntil(
               [this] {
                   if (m_state == State::failed) {
                       return true;
                   }
                   // Shown without surfaces means that they are still to come, so an empty list
                   // must not pass as drawn. When nothing is shown on a standing connection, the
                   // empty list is the right answer and the wait ends at once.
                   if (m_state != State::connected || (m_shown && m_surfaces.empty())) {
                       return false;
                   }
                   // A surface drawn earlier but marked dirty since does not count, and the last
                   // frame must be confirmed by the server.
                   return std::all_of(m_surfaces.begin(), m_surfaces.end(),
                                      [](const auto& surface) { return surface->drawn && !surface->dirty; }) &&
                          !m_frameInFlight;
               },
               timeoutMs) &&
           m_state == State::connected;
}
