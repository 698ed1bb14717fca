/*
 * Speaks Wayland directly to put one layer-shell surface on each output, paint it through a
 * caller's QPainter callback into shared memory, pass pointer and key events to the owner's
 * callbacks, and copy what the outputs show. connect() binds the globals in two round trips; from
 * then on a socket notifier runs dispatch(), and the other events arrive through it. show() only
 * creates the surfaces: pixels follow once the compositor has configured them, and draw() is the
 * one place that commits a buffer to them. Surfaces, outputs and copies live in std::list because
 * the protocol listeners keep raw pointers to the elements.
 */
#include "WaylandLayerShell.h"

#include "OverlayKeys.h"

// The protocol names an argument "namespace", a C++ keyword.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <linux/input-event-codes.h>
#include <list>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// A logical size in device pixels, as the compositor rounds it.
QSize devicePixels(QSize logical, double scale)
{
    // Halves round away from zero: 1707x1067 at 1.5 is 2560.5x1600.5 and becomes 2561x1601.
    return {int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))};
}

// One shared-memory buffer; the compositor holds it until it sends release.
struct Buffer
{
    wl_buffer* buffer = nullptr;
    // MAP_FAILED, not null, marks memory that is not mapped, since that is what mmap returns on
    // failure; the destructor relies on it.
    void* data = MAP_FAILED;
    size_t bytes = 0;
    QSize size;
    // Set when draw() commits the buffer and cleared by the release event. While it is set the
    // pixels belong to the compositor and must not be painted over.
    bool busy = false;

    // Copes with a half-built buffer, so freeBuffer() and the copy code can drop one at any step.
    // The wl_buffer goes before the memory it describes.
    ~Buffer()
    {
        if (buffer) {
            wl_buffer_destroy(buffer);
        }
        if (data != MAP_FAILED) {
            munmap(data, bytes);
        }
    }
};

// Registered with the Buffer itself as data, so a buffer must stay at one address for as long as
// its wl_buffer lives.
const wl_buffer_listener bufferListener = {
    [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
};

// NoButton stands for any button not listed here, and pointerButton() drops those.
Qt::MouseButton qtButton(uint32_t button)
{
    switch (button) {
    case BTN_LEFT:
        return Qt::LeftButton;
    case BTN_RIGHT:
        return Qt::RightButton;
    case BTN_MIDDLE:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

} // namespace

// All the Wayland state of one shell: the globals, the outputs and surfaces, and the input
// devices. Listeners get a pointer to this object or to an element of its lists. The owner is null
// until the WaylandLayerShell constructor sets it, which is early enough because surfaces, and
// with them input, begin with show().
struct WaylandLayerShell::Connection
{
    struct Output
    {
        Connection* connection = nullptr;
        wl_output* output = nullptr;
        // The registry's number for this global, the one thing a removal event tells;
        // removeOutput() finds the output by it.
        uint32_t name = 0;
        // The whole-number scale from wl_output. It decides the buffer size only where fractional
        // scales are not offered or not yet known.
        int32_t scale = 1;
        QPoint position;   // in the compositor's logical space
        QSize currentMode; // in device pixels
        // With fractional scales: the logical size xdg-output tells, and the scale (in 120ths)
        // the compositor last preferred for a surface on this output.
        zxdg_output_v1* xdgOutput = nullptr;
        // Empty until xdg-output answers; outputScale() and outputGeometries() check for that
        // before using it.
        QSize logicalSize;
        uint32_t preferredScale = 0;
    };

    struct Surface
    {
        Connection* connection = nullptr;
        int id = 0;
        // Points into the outputs list, so removeOutput() has to drop the surface before it erases
        // the output.
        Output* output = nullptr;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        wl_callback* frame = nullptr; // a frame is on its way to the screen
        wp_fractional_scale_v1* fractionalScale = nullptr;
        wp_viewport* viewport = nullptr;
        uint32_t preferredScale = 0; // in 120ths; 0 until the compositor says
        QSize size;                  // logical, as configured
        // Set by the first configure. A layer surface may not be given a buffer before that, so
        // draw() returns early until then.
        bool configured = false;
        bool drawn = false;
        // A redraw was asked for while a frame was on its way; the frame callback draws it. Any
        // number of requests in between end up as one draw.
        bool dirty = false;
        // Usually a buffer or two: one that the compositor still reads and one to paint next.
        // freeBuffer() adds and removes them.
        std::list<Buffer> buffers;
    };

    WaylandLayerShell* owner = nullptr;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    uint32_t compositorVersion = 0;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    wp_viewporter* viewporter = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    std::list<Output> outputs;
    std::list<Surface> surfaces;
    SurfaceOptions options;
    Painter painter;
    bool shown = false;
    int framesCommitted = 0;
    // Goes up for the whole life of the connection, across hide() and show(), so an id held from
    // an earlier opening never matches a new surface. It starts at 1, so 0 can stand for no
    // surface.
    int nextSurfaceId = 1;

    // Input, for surfaces that take it.
    bool wantsSeat = false;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    // The surface under the pointer, or null. destroySurface() clears it, so motion and button
    // events are not reported for a surface that is gone.
    Surface* pointerSurface = nullptr;
    QPointF pointerPosition;
    Qt::MouseButtons buttons;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    // Null until a keymap has been read. Until then keys are ignored and modifiers() reports none
    // held.
    xkb_state* keyState = nullptr;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_surface* cursorSurface = nullptr;

    // Surfaces go first because they rest on the outputs and globals, and the display goes last
    // because every other object belongs to its connection. Each pointer is tested because
    // connect() may give up halfway and leave some unset. In that case no surface was ever made,
    // so the null owner is not touched.
    ~Connection()
    {
        destroyAllSurfaces();
        for (Output& output : outputs) {
            if (output.xdgOutput) {
                zxdg_output_v1_destroy(output.xdgOutput);
            }
            wl_output_destroy(output.output);
        }
        if (cursorSurface) {
            wl_surface_destroy(cursorSurface);
        }
        if (cursorTheme) {
            wl_cursor_theme_destroy(cursorTheme);
        }
        if (keyState) {
            xkb_state_unref(keyState);
        }
        if (keymap) {
            xkb_keymap_unref(keymap);
        }
        if (xkb) {
            xkb_context_unref(xkb);
        }
        if (pointer) {
            wl_pointer_destroy(pointer);
        }
        if (keyboard) {
            wl_keyboard_destroy(keyboard);
        }
        if (seat) {
            wl_seat_destroy(seat);
        }
        if (layerShell) {
            zwlr_layer_shell_v1_destroy(layerShell);
        }
        if (screencopy) {
            zwlr_screencopy_manager_v1_destroy(screencopy);
        }
        if (fractionalScales) {
            wp_fractional_scale_manager_v1_destroy(fractionalScales);
        }
        if (viewporter) {
            wp_viewporter_destroy(viewporter);
        }
        if (xdgOutputs) {
            zxdg_output_manager_v1_destroy(xdgOutputs);
        }
        if (shm) {
            wl_shm_destroy(shm);
        }
        if (compositor) {
            wl_compositor_destroy(compositor);
        }
        if (registry) {
            wl_registry_destroy(registry);
        }
        if (display) {
            wl_display_disconnect(display);
        }
    }

    // Destroys the protocol objects but leaves the entry in the surfaces list; the caller erases
    // it where needed. The pointers are reset, so a second call for the same surface does nothing
    // and tells nobody.
    void destroySurface(Surface& surface)
    {
        if (pointerSurface == &surface) {
            pointerSurface = nullptr;
        }
        if (surface.frame) {
            wl_callback_destroy(surface.frame);
            surface.frame = nullptr;
        }
        // Destroys the buffers even if the compositor has not released them, since the surface
        // that shows them is going too.
        surface.buffers.clear();
        if (surface.fractionalScale) {
            wp_fractional_scale_v1_destroy(surface.fractionalScale);
            surface.fractionalScale = nullptr;
        }
        if (surface.viewport) {
            wp_viewport_destroy(surface.viewport);
            surface.viewport = nullptr;
        }
        // The layer role, like the viewport and fractional-scale objects above, is an extension of
        // the wl_surface and goes before it.
        if (surface.layer) {
            zwlr_layer_surface_v1_destroy(surface.layer);
        }
        if (surface.surface) {
            wl_surface_destroy(surface.surface);
        }
        // Taken before the pointers are reset, so onSurfaceGone fires once per surface: at the
        // compositor's close event, or at the later clean-up, not at both.
        const bool wasThere = surface.surface != nullptr;
        surface.layer = nullptr;
        surface.surface = nullptr;
        if (wasThere && owner->onSurfaceGone) {
            owner->onSurfaceGone(surface.id);
        }
    }

    // onSurfaceGone runs inside this loop, while the list is being walked, so a handler must not
    // show or hide the shell from there.
    void destroyAllSurfaces()
    {
        for (Surface& surface : surfaces) {
            destroySurface(surface);
        }
        surfaces.clear();
        // With no surface left there is nothing to receive the releases, so a button held at this
        // moment must not count as held at the next show().
        buttons = {};
    }

    // Sets up the surface and commits it without a buffer. That first commit asks the compositor
    // for a size; the configure event answers, and only then does draw() put pixels on it.
    void createSurface(Output& output)
    {
        Surface& surface = surfaces.emplace_back();
        surface.connection = this;
        surface.id = nextSurfaceId++;
        surface.output = &output;
        surface.surface = wl_compositor_create_surface(compositor);
        // The pointer's enter event names only the wl_surface; this is how it finds its way back
        // to the Surface entry.
        wl_surface_set_user_data(surface.surface, &surface);
        if (fractional()) {
            surface.viewport = wp_viewporter_get_viewport(viewporter, surface.surface);
            surface.fractionalScale =
                wp_fractional_scale_manager_v1_get_fractional_scale(fractionalScales, surface.surface);
            // Static, because libwayland keeps the pointer to a listener and does not copy the
            // table. The lambdas capture nothing and reach their object through the data pointer.
            static const wp_fractional_scale_v1_listener scaleListener = {
                [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
                    auto* surface = static_cast<Surface*>(data);
                    // A repeat of the known scale would only cost a redraw, and 0 is the value
                    // kept for not told yet.
                    if (scale == 0 || scale == surface->preferredScale) {
                        return;
                    }
                    surface->preferredScale = scale;
                    // Remembered on the output as well, so that the next surface made there starts
                    // at the right scale, and captures and geometries use it too. A value of 180
                    // means 180 / 120 = 1.5.
                    if (surface->output) {
                        surface->output->preferredScale = scale;
                    }
                    surface->connection->draw(*surface, true);
                },
            };
            wp_fractional_scale_v1_add_listener(surface.fractionalScale, &scaleListener, &surface);
        }
        surface.layer =
            zwlr_layer_shell_v1_get_layer_surface(layerShell, surface.surface, output.output,
                                                  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, options.nameSpace.constData());
        // Anchored to all four edges with no size set, the surface is given the output's full size
        // by the configure event.
        zwlr_layer_surface_v1_set_anchor(surface.layer,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // The whole output, panels included, and nothing moves aside for it.
        zwlr_layer_surface_v1_set_exclusive_zone(surface.layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            surface.layer, options.takesInput ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                              : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        static const zwlr_layer_surface_v1_listener layerListener = {
            [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
                auto* surface = static_cast<Surface*>(data);
                // The acknowledgement has to reach the compositor before the commit that answers
                // this configure, which is the one draw() makes below.
                zwlr_layer_surface_v1_ack_configure(layer, serial);
                const bool first = !surface->configured;
                surface->size = QSize(int(width), int(height));
                surface->configured = true;
                Connection* connection = surface->connection;
                // The owner hears of the surface before its first drawing, so that what the
                // painter looks up by surface id can be in place. Later configures change the size
                // without calling this again.
                if (first && connection->owner->onSurfaceReady) {
                    connection->owner->onSurfaceReady(surface->id, surface->size);
                }
                connection->draw(*surface, true);
            },
            [](void* data, zwlr_layer_surface_v1*) {
                // The compositor took the surface away (its output went): drawn no more.
                auto* surface = static_cast<Surface*>(data);
                // The entry stays in the list with null pointers, and draw() skips it, until
                // hide() or the output's removal clears it.
                surface->connection->destroySurface(*surface);
            },
        };
        zwlr_layer_surface_v1_add_listener(surface.layer, &layerListener, &surface);
        if (!options.takesInput) {
            // An empty input region: every click goes to what lies below.
            wl_region* region = wl_compositor_create_region(compositor);
            wl_surface_set_input_region(surface.surface, region);
            wl_region_destroy(region);
        }
        // Carries the anchors, zone, keyboard mode and input region, with no buffer attached.
        // Without this commit no configure event would come.
        wl_surface_commit(surface.surface);
    }

    // Returns a buffer of exactly this size that the compositor is not using, or null if memory
    // cannot be had. Free buffers of another size, left from before a resize or rescale, are
    // dropped on the way. Busy ones are left alone whatever their size, and a new buffer is made
    // if nothing fits.
    Buffer* freeBuffer(Surface& surface, QSize pixels)
    {
        for (auto it = surface.buffers.begin(); it != surface.buffers.end();) {
            if (!it->busy && it->size != pixels) {
                it = surface.buffers.erase(it);
            } else if (!it->busy) {
                return &*it;
            } else {
                ++it;
            }
        }
        // Four bytes a pixel with no padding: 1920x1080 gives a stride of 7680 and 8294400 bytes.
        // The QImage in draw() assumes the same stride.
        const int stride = pixels.width() * 4;
        const size_t bytes = size_t(stride) * size_t(pixels.height());
        // An anonymous file, gone once the descriptors and mappings are; the name only serves for
        // debugging.
        const int fd = memfd_create(options.nameSpace.constData(), MFD_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        // Built in place in the list, because the release listener below keeps its address.
        Buffer& buffer = surface.buffers.emplace_back();
        buffer.size = pixels;
        buffer.bytes = bytes;
        if (ftruncate(fd, off_t(bytes)) == 0) {
            buffer.data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        }
        // Reached when either ftruncate or mmap fails, since data keeps its MAP_FAILED start value
        // if the file could not be sized.
        if (buffer.data == MAP_FAILED) {
            close(fd);
            surface.buffers.pop_back();
            return nullptr;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
        buffer.buffer =
            wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_ARGB8888);
        // The wl_buffer keeps the pool's memory alive, and both the mapping and the request
        // already sent to the pool outlive the descriptor, so pool and fd can go at once.
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
        return &buffer;
    }

    // Fractional scales want both protocols: the scale, and a viewport to show the buffer at it.
    bool fractional() const { return fractionalScales && viewporter; }

    // Device pixels per logical pixel on an output: the integer scale, or where fractional scales
    // are offered the one last preferred there, else the one its logical size tells.
    double outputScale(const Output& output) const
    {
        // At least 1, so that nothing divides by zero or makes an empty buffer.
        const double integer = std::max(1, int(output.scale));
        if (!fractional()) {
            return integer;
        }
        if (output.preferredScale > 0) {
            return output.preferredScale / 120.0;
        }
        // Used before the compositor has preferred a scale here. A mode 2880 wide shown as 1920
        // logical gives round(120 * 2880 / 1920) = 180, so 1.5. Rounding to whole 120ths takes out
        // the error that the rounded logical size brings in.
        if (!output.logicalSize.isEmpty() && !output.currentMode.isEmpty()) {
            // Compositors scale in 120ths.
            return std::max(1.0, std::round(120.0 * output.currentMode.width() / output.logicalSize.width())) / 120.0;
        }
        return integer;
    }

    // The surface's own preferred scale comes first. Until the compositor has sent one, the
    // output's scale is the best guess, and the event that brings the real one redraws the
    // surface.
    double surfaceScale(const Surface& surface) const
    {
        if (surface.viewport && surface.preferredScale > 0) {
            return surface.preferredScale / 120.0;
        }
        return surface.output ? outputScale(*surface.output) : 1.0;
    }

    // Called from addOutput() and again from connect(), since an output may be announced before
    // the xdg-output manager. The test for an existing object lets both calls be made in any order
    // without asking twice.
    void watchLogicalSize(Output& output)
    {
        if (!xdgOutputs || !fractional() || output.xdgOutput) {
            return;
        }
        output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output.output);
        static const zxdg_output_v1_listener xdgOutputListener = {
            [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
                static_cast<Output*>(data)->position = QPoint(x, y);
            },
            [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
                auto* output = static_cast<Output*>(data);
                if (output->logicalSize != QSize(width, height)) {
                    // Rescaled: a surface there is told its new scale, until then the size tells.
                    output->preferredScale = 0;
                }
                output->logicalSize = QSize(width, height);
            },
            [](void*, zxdg_output_v1*) {},
            [](void*, zxdg_output_v1*, const char*) {},
            [](void*, zxdg_output_v1*, const char*) {},
        };
        zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
    }

    // `now`: draw even while a frame is on its way (a configure, or a surface without input).
    void draw(Surface& surface, bool now = false)
    {
        // Not configured yet, without a size, or already taken away by the compositor: callers can
        // ask for any surface in the list and need not check.
        if (!surface.configured || surface.size.isEmpty() || !surface.surface) {
            return;
        }
        // One frame at a time: fast pointer motion would otherwise paint more frames than the
        // screen can show and need ever more buffers.
        if (surface.frame && !now) {
            surface.dirty = true;
            return;
        }
        // Without a viewport the scale is a whole number, so 1920x1080 at 2 gives a buffer of
        // 3840x2160. With one, 1707x1067 at 1.5 gives 2561x1601, and the viewport maps it back to
        // 1707x1067.
        const double scale = surfaceScale(surface);
        // At a fractional scale the buffer is in device pixels, shown at the logical size.
        const QSize pixels = surface.viewport ? devicePixels(surface.size, scale) : surface.size * int(scale);
        Buffer* buffer = freeBuffer(surface, pixels);
        // The surface keeps showing its last frame; the next request tries again.
        if (!buffer) {
            return;
        }
        surface.dirty = false;
        // ARGB8888 in memory is QImage's premultiplied ARGB32 on a little-endian machine.
        QImage image(static_cast<uchar*>(buffer->data), pixels.width(), pixels.height(), pixels.width() * 4,
                     QImage::Format_ARGB32_Premultiplied);
        // The buffer may be a reused one that still holds an older frame.
        image.fill(Qt::transparent);
        // Lets the painter work in logical coordinates, whatever the scale.
        image.setDevicePixelRatio(scale);
        if (painter) {
            // The block ends the QPainter, so that all drawing is in the buffer before it is
            // attached.
            QPainter canvas(&image);
            painter(canvas, surface.size, surface.id);
        }
        if (surface.viewport) {
            wp_viewport_set_destination(surface.viewport, surface.size.width(), surface.size.height());
        } else if (compositorVersion >= 3) {
            wl_surface_set_buffer_scale(surface.surface, int32_t(scale));
        }
        // Only surfaces with input pace themselves by frame callbacks. If one is already pending
        // (a draw with `now`), it is kept and not doubled, since the surface has room for one
        // pointer.
        if (options.takesInput && !surface.frame) {
            static const wl_callback_listener frameListener = {
                [](void* data, wl_callback* callback, uint32_t) {
                    auto* surface = static_cast<Surface*>(data);
                    wl_callback_destroy(callback);
                    // Cleared before drawing again, or draw() would see a frame still on its way
                    // and only mark the surface dirty.
                    surface->frame = nullptr;
                    if (surface->dirty) {
                        surface->connection->draw(*surface);
                    }
                },
            };
            // Has to be asked for before the commit below, as the callback belongs to the frame
            // that commit makes.
            surface.frame = wl_surface_frame(surface.surface);
            wl_callback_add_listener(surface.frame, &frameListener, &surface);
        }
        // Attach and damage only take effect together at the commit. The damage is the whole
        // surface, in logical units, because every frame is painted from scratch.
        wl_surface_attach(surface.surface, buffer->buffer, 0, 0);
        wl_surface_damage(surface.surface, 0, 0, surface.size.width(), surface.size.height());
        wl_surface_commit(surface.surface);
        // From here until the release event, freeBuffer() passes this buffer over.
        buffer->busy = true;
        surface.drawn = true;
        ++framesCommitted;
        // A frame drawn while events are dispatched (a configure) must not wait for the next request.
        flush();
    }

    // Runs during connect() for the outputs already there, and later for any plugged in. While the
    // overlay is shown, a new output gets its surface right away.
    void addOutput(uint32_t name, uint32_t version)
    {
        Output& output = outputs.emplace_back();
        output.connection = this;
        output.name = name;
        // Version 2 is the first with the scale and done events used below. The name and
        // description events belong to later versions, so their handlers stay empty.
        output.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        static const wl_output_listener outputListener = {
            [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
               int32_t) { static_cast<Output*>(data)->position = QPoint(x, y); },
            [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
                // An output may list several modes; only the one in use counts.
                if (flags & WL_OUTPUT_MODE_CURRENT) {
                    static_cast<Output*>(data)->currentMode = QSize(width, height);
                }
            },
            [](void* data, wl_output*) {
                // Every property of the output is in: redraw at its scale.
                auto* output = static_cast<Output*>(data);
                for (Surface& surface : output->connection->surfaces) {
                    if (surface.output == output) {
                        surface.connection->draw(surface, true);
                    }
                }
            },
            [](void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = factor; },
            [](void*, wl_output*, const char*) {},
            [](void*, wl_output*, const char*) {},
        };
        wl_output_add_listener(output.output, &outputListener, &output);
        watchLogicalSize(output);
        // False during connect(), so no surface is made before show().
        if (shown && layerShell) {
            createSurface(output);
        }
    }

    // Gets the removal of every global, not only of outputs; a name that matches no output falls
    // through the loop without effect.
    void removeOutput(uint32_t name)
    {
        for (auto it = outputs.begin(); it != outputs.end(); ++it) {
            if (it->name != name) {
                continue;
            }
            // The surfaces go before the output is erased, because they point to it. They are
            // erased from the list here as well, unlike after a close event.
            for (auto surface = surfaces.begin(); surface != surfaces.end();) {
                if (surface->output == &*it) {
                    destroySurface(*surface);
                    surface = surfaces.erase(surface);
                } else {
                    ++surface;
                }
            }
            wl_output_destroy(it->output);
            outputs.erase(it);
            return;
        }
    }

    Qt::KeyboardModifiers modifiers() const
    {
        Qt::KeyboardModifiers held;
        if (!keyState) {
            return held;
        }
        // Effective means held, latched or locked, as the last modifiers event put it. An unknown
        // modifier name gives -1, which the comparison counts as not held.
        const auto active = [this](const char* name) {
            return xkb_state_mod_name_is_active(keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
        };
        held.setFlag(Qt::ShiftModifier, active(XKB_MOD_NAME_SHIFT));
        held.setFlag(Qt::ControlModifier, active(XKB_MOD_NAME_CTRL));
        held.setFlag(Qt::AltModifier, active(XKB_MOD_NAME_ALT));
        return held;
    }

    // The compositor forgets the cursor image each time the pointer enters a surface, so this runs
    // at every enter, with that event's serial, which proves to the compositor that the pointer is
    // ours.
    void setCursor(uint32_t serial)
    {
        // Loaded once, at the largest scale among the outputs known at the first enter, so the
        // cursor is sharp on the densest of them.
        if (!cursorTheme) {
            int scale = 1;
            for (const Output& output : outputs) {
                scale = std::max(scale, int(output.scale));
            }
            cursorTheme = wl_cursor_theme_load(nullptr, 24 * scale, shm);
            cursorSurface = wl_compositor_create_surface(compositor);
            if (cursorSurface && compositorVersion >= 3) {
                wl_surface_set_buffer_scale(cursorSurface, scale);
            }
        }
        wl_cursor* cursor = nullptr;
        // The first name the theme has wins: a crosshair if there is one, the plain arrow last.
        for (const char* name : {"crosshair", "cross", "left_ptr"}) {
            if (cursorTheme && !cursor) {
                cursor = wl_cursor_theme_get_cursor(cursorTheme, name);
            }
        }
        // The buffer belongs to the cursor theme and must not be destroyed here.
        wl_buffer* image = cursor && cursor->image_count > 0 ? wl_cursor_image_get_buffer(cursor->images[0]) : nullptr;
        // A null surface hides the pointer, so with no usable cursor image none is shown.
        if (!image || !cursorSurface) {
            wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
            return;
        }
        // The hotspot is told in logical units but stored in image pixels: for an image 48 wide
        // the scale is 2, and a hotspot at 24 becomes 12.
        const int scale = std::max(1, int(cursor->images[0]->width) / 24);
        wl_pointer_set_cursor(pointer, serial, cursorSurface, int32_t(cursor->images[0]->hotspot_x) / scale,
                              int32_t(cursor->images[0]->hotspot_y) / scale);
        wl_surface_attach(cursorSurface, image, 0, 0);
        wl_surface_damage(cursorSurface, 0, 0, int32_t(cursor->images[0]->width), int32_t(cursor->images[0]->height));
        wl_surface_commit(cursorSurface);
    }

    // Comes at the start and whenever a device is plugged in or removed. Pointer and keyboard are
    // each made or dropped only on a change, so a repeated event leaves a working device alone.
    void seatCapabilities(uint32_t capabilities)
    {
        const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
        if (hasPointer && !pointer) {
            pointer = wl_seat_get_pointer(seat);
            static const wl_pointer_listener pointerListener = {
                [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
                    auto* connection = static_cast<Connection*>(data);
                    // The surface can be null if it was destroyed on this side while the event was
                    // on its way.
                    connection->pointerSurface =
                        surface ? static_cast<Surface*>(wl_surface_get_user_data(surface)) : nullptr;
                    connection->setCursor(serial);
                    // The enter event carries a position but no motion event need follow, so it is
                    // handled as the first motion.
                    connection->pointerMoved(QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
                },
                [](void* data, wl_pointer*, uint32_t, wl_surface*) {
                    auto* connection = static_cast<Connection*>(data);
                    // Kept for the id, because the fields are reset before the owner is told. Held
                    // buttons are forgotten too, as no release is sent here once the pointer is
                    // elsewhere.
                    const Surface* left = connection->pointerSurface;
                    connection->pointerSurface = nullptr;
                    connection->buttons = {};
                    if (left && connection->owner->onPointerLeft) {
                        connection->owner->onPointerLeft(left->id);
                    }
                },
                [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
                    static_cast<Connection*>(data)->pointerMoved(QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
                },
                [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
                    static_cast<Connection*>(data)->pointerButton(qtButton(button),
                                                                  state == WL_POINTER_BUTTON_STATE_PRESSED);
                },
                [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
                [](void*, wl_pointer*) {},
                [](void*, wl_pointer*, uint32_t) {},
                [](void*, wl_pointer*, uint32_t, uint32_t) {},
                [](void*, wl_pointer*, uint32_t, int32_t) {},
                [](void*, wl_pointer*, uint32_t, int32_t) {},
            };
            wl_pointer_add_listener(pointer, &pointerListener, this);
        } else if (!hasPointer && pointer) {
            wl_pointer_destroy(pointer);
            pointer = nullptr;
            pointerSurface = nullptr;
        }
        const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (hasKeyboard && !keyboard) {
            keyboard = wl_seat_get_keyboard(seat);
            static const wl_keyboard_listener keyboardListener = {
                [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
                    static_cast<Connection*>(data)->readKeymap(format, fd, size);
                },
                [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
                [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
                [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
                    static_cast<Connection*>(data)->keyChanged(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
                },
                [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                   uint32_t group) {
                    auto* connection = static_cast<Connection*>(data);
                    if (connection->keyState) {
                        // The layout group goes in as the locked layout, the mods as the
                        // compositor split them. Key lookups and modifiers() then both follow the
                        // compositor's state.
                        xkb_state_update_mask(connection->keyState, depressed, latched, locked, 0, 0, group);
                    }
                },
                [](void*, wl_keyboard*, int32_t, int32_t) {},
            };
            wl_keyboard_add_listener(keyboard, &keyboardListener, this);
        } else if (!hasKeyboard && keyboard) {
            wl_keyboard_destroy(keyboard);
            keyboard = nullptr;
        }
    }

    // The descriptor is ours once the event arrives, so it is closed on every path, including an
    // unknown format. A keymap that fails to compile leaves the one in use untouched.
    void readKeymap(uint32_t format, int fd, uint32_t size)
    {
        // The compositor's keymap, so a C is a C on every layout.
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                if (!xkb) {
                    xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
                }
                // strnlen stops at the terminating zero that the size includes, and never reads
                // past the mapping if there is none.
                xkb_keymap* next =
                    xkb ? xkb_keymap_new_from_buffer(xkb, static_cast<const char*>(text),
                                                     strnlen(static_cast<const char*>(text), size),
                                                     XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                        : nullptr;
                munmap(text, size);
                if (next) {
                    if (keyState) {
                        xkb_state_unref(keyState);
                    }
                    if (keymap) {
                        xkb_keymap_unref(keymap);
                    }
                    keymap = next;
                    // A fresh state has no modifiers held until the next modifiers event fills it.
                    keyState = xkb_state_new(keymap);
                }
            }
        }
        close(fd);
    }

    // Wayland leaves key repeat to the client and none is made here, so holding a key down reports
    // one press.
    void keyChanged(uint32_t key, bool pressed)
    {
        if (!keyState || !owner->onKey) {
            return;
        }
        // Wayland sends evdev codes; XKB's are 8 higher.
        const int qt = overlayQtKey(xkb_state_key_get_one_sym(keyState, key + 8));
        if (qt != 0) {
            owner->onKey(qt, modifiers(), pressed);
        }
    }

    void pointerMoved(QPointF position)
    {
        // Kept because button events carry no position; pointerButton() reports this one. It is in
        // the surface's logical coordinates.
        pointerPosition = position;
        if (pointerSurface && owner->onPointerMotion) {
            owner->onPointerMotion(pointerSurface->id, position, buttons, modifiers());
        }
    }

    void pointerButton(Qt::MouseButton button, bool pressed)
    {
        if (button == Qt::NoButton) {
            return;
        }
        // Updated before the owner is told, so a left press reports the left button among those
        // held and its release no longer does.
        buttons.setFlag(button, pressed);
        if (pointerSurface && owner->onPointerButton) {
            owner->onPointerButton(pointerSurface->id, pointerPosition, button, pressed, buttons, modifiers());
        }
    }

    void flush()
    {
        if (display) {
            wl_display_flush(display);
        }
    }
};

// Returns null if there is no display, the connection breaks, or a needed global is absent: the
// compositor, shared memory, the layer shell, and the seat if asked for. Fractional scales and
// screen copies are optional and only change how the rest behaves. On failure the Connection's
// destructor undoes whatever was bound.
std::unique_ptr<WaylandLayerShell> WaylandLayerShell::connect(const QByteArray& display, bool withSeat)
{
    auto connection = std::make_unique<Connection>();
    // With null, libwayland picks the display from the environment.
    connection->display = wl_display_connect(display.isEmpty() ? nullptr : display.constData());
    if (!connection->display) {
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    static const wl_registry_listener registryListener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
            auto* connection = static_cast<Connection*>(data);
            if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
                // The version kept here is the one bound, and draw() and setCursor() test it
                // before they use the buffer scale.
                connection->compositorVersion = std::min(version, 4u);
                connection->compositor = static_cast<wl_compositor*>(
                    wl_registry_bind(registry, name, &wl_compositor_interface, connection->compositorVersion));
            } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
                connection->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
                connection->layerShell = static_cast<zwlr_layer_shell_v1*>(
                    wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 4u)));
            } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
                connection->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
                    wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
            } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
                connection->fractionalScales = static_cast<wp_fractional_scale_manager_v1*>(
                    wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1));
            } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
                connection->viewporter =
                    static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
            } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
                connection->xdgOutputs = static_cast<zxdg_output_manager_v1*>(
                    wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
            } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
                connection->addOutput(name, version);
            } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !connection->seat &&
                       connection->wantsSeat) {
                // Version 1: the pointer and keyboard events overlays use, nothing they must answer.
                connection->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                static const wl_seat_listener seatListener = {
                    [](void* data, wl_seat*, uint32_t capabilities) {
                        static_cast<Connection*>(data)->seatCapabilities(capabilities);
                    },
                    [](void*, wl_seat*, const char*) {},
                };
                wl_seat_add_listener(connection->seat, &seatListener, connection);
            }
        },
        [](void* data, wl_registry*, uint32_t name) { static_cast<Connection*>(data)->removeOutput(name); },
    };
    // Has to be set before the round trip below, which is when the registry listener runs and
    // looks at it.
    connection->wantsSeat = withSeat;
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    // Globals, then the outputs' and seat's own properties: two round trips to a local compositor.
    if (wl_display_roundtrip(connection->display) < 0) {
        return nullptr;
    }
    // Only now is it known whether fractional scales are offered (globals come in any order).
    for (Connection::Output& output : connection->outputs) {
        connection->watchLogicalSize(output);
    }
    if (wl_display_roundtrip(connection->display) < 0) {
        return nullptr;
    }
    if (!connection->compositor || !connection->shm || !connection->layerShell || (withSeat && !connection->seat)) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerShell>(new WaylandLayerShell(std::move(connection)));
}

WaylandLayerShell::WaylandLayerShell(std::unique_ptr<Connection> connection) : m_connection(std::move(connection))
{
    // Needed before the first surface exists, since configure and input handlers go through the
    // owner.
    m_connection->owner = this;
    auto* notifier = new QSocketNotifier(wl_display_get_fd(m_connection->display), QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, &WaylandLayerShell::dispatch);
}

WaylandLayerShell::~WaylandLayerShell()
{
    // Surfaces going now tell nobody.
    onSurfaceGone = nullptr;
}

// Runs when the socket has data. The owner's callbacks are called from inside it, and the
// connection is used again afterwards, so a callback must not delete the shell; it has to put that
// off to the event loop.
void WaylandLayerShell::dispatch()
{
    wl_display* display = m_connection->display;
    // The socket is readable, so reading does not block.
    while (wl_display_prepare_read(display) != 0) {
        wl_display_dispatch_pending(display);
    }
    if (wl_display_read_events(display) < 0) {
        qWarning("An overlay's Wayland connection failed: %s", std::strerror(wl_display_get_error(display)));
        // A broken socket stays readable, and the notifier would otherwise fire without end.
        if (auto* notifier = findChild<QSocketNotifier*>()) {
            notifier->setEnabled(false);
        }
        return;
    }
    wl_display_dispatch_pending(display);
    // Sends what the handlers asked for; libwayland only collects requests until a flush.
    m_connection->flush();
}

// The first call creates the surfaces and returns before anything is visible. While already shown,
// a call swaps the painter and redraws, and its options are not looked at: they are fixed until
// hide().
void WaylandLayerShell::show(const SurfaceOptions& options, Painter painter)
{
    Connection& connection = *m_connection;
    connection.painter = std::move(painter);
    if (!connection.shown) {
        connection.options = options;
        connection.shown = true;
        for (Connection::Output& output : connection.outputs) {
            connection.createSurface(output);
        }
    } else {
        redraw();
    }
    connection.flush();
}

void WaylandLayerShell::redraw()
{
    if (!m_connection->shown) {
        return;
    }
    for (Connection::Surface& surface : m_connection->surfaces) {
        // Surfaces with input wait for their frame callback, so many calls in a row cost one
        // drawing a frame. Surfaces without input ask for no callback and draw at once.
        m_connection->draw(surface, !m_connection->options.takesInput);
    }
    m_connection->flush();
}

// Redraws one surface, and does nothing for an id that is no longer there.
void WaylandLayerShell::redraw(int surface)
{
    if (!m_connection->shown) {
        return;
    }
    for (Connection::Surface& shown : m_connection->surfaces) {
        if (shown.id == surface) {
            m_connection->draw(shown, !m_connection->options.takesInput);
        }
    }
    m_connection->flush();
}

void WaylandLayerShell::hide()
{
    // Cleared first, so that isShown() is already false when onSurfaceGone is called for each
    // surface, and an output plugged in later gets none.
    m_connection->shown = false;
    m_connection->destroyAllSurfaces();
    m_connection->flush();
}

bool WaylandLayerShell::isShown() const
{
    return m_connection->shown;
}

// The index counts in the same order as outputGeometries() and the images of captureOutputs(), so
// it picks the matching entry in either: 0 for a surface on the first output, 1 on the second. It
// is -1 for an unknown id.
int WaylandLayerShell::outputIndexOf(int surface) const
{
    for (const Connection::Surface& shown : m_connection->surfaces) {
        if (shown.id != surface) {
            continue;
        }
        int index = 0;
        for (const Connection::Output& output : m_connection->outputs) {
            if (&output == shown.output) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

QList<WaylandLayerShell::OutputGeometry> WaylandLayerShell::outputGeometries() const
{
    QList<OutputGeometry> geometries;
    for (const Connection::Output& output : m_connection->outputs) {
        // xdg-output tells the logical size itself. Otherwise it follows from the mode: 3840x2160
        // at scale 2 is 1920x1080.
        if (m_connection->fractional() && !output.logicalSize.isEmpty()) {
            geometries.append({QRect(output.position, output.logicalSize), m_connection->outputScale(output)});
            continue;
        }
        const int scale = std::max(1, int(output.scale));
        geometries.append({QRect(output.position, output.currentMode / scale), double(scale)});
    }
    return geometries;
}

int WaylandLayerShell::outputCount() const
{
    return int(m_connection->outputs.size());
}

int WaylandLayerShell::framesCommitted() const
{
    return m_connection->framesCommitted;
}

struct WaylandScreenCopies;

namespace {

// One output's copy on its way: the compositor names the buffer it wants, we hand one over, and
// it says when the picture is in.
struct Copy
{
    // Points back to the capture this copy belongs to, whose timer the listeners start.
    WaylandScreenCopies* pending = nullptr;
    wl_shm* shm = nullptr;
    zwlr_screencopy_frame_v1* frame = nullptr;
    Buffer buffer;
    double scale = 1;
    uint32_t format = 0;
    uint32_t stride = 0;
    bool yInverted = false;
    bool done = false;
    bool failed = false;

    // The frame goes first; the buffer it was to fill is a member and is destroyed after this
    // body.
    ~Copy()
    {
        if (frame) {
            zwlr_screencopy_frame_v1_destroy(frame);
        }
    }
};

// Wayland names these formats by 32-bit little-endian words, Qt's RGBA8888 kinds by byte order, so
// ABGR8888 in memory is R, G, B, A. A format not listed gives Format_Invalid, which makes the copy
// fail before any memory is mapped.
QImage::Format imageFormat(uint32_t shmFormat)
{
    switch (shmFormat) {
    case WL_SHM_FORMAT_ARGB8888:
        return QImage::Format_ARGB32_Premultiplied;
    case WL_SHM_FORMAT_XRGB8888:
        return QImage::Format_RGB32;
    case WL_SHM_FORMAT_ABGR8888:
        return QImage::Format_RGBA8888_Premultiplied;
    case WL_SHM_FORMAT_XBGR8888:
        return QImage::Format_RGBX8888;
    default:
        return QImage::Format_Invalid;
    }
}

QImage pictureOf(const Copy& copy)
{
    // A null image, so that finishCapture() still has one entry per output and the order holds.
    if (!copy.done || copy.failed) {
        return {};
    }
    // Only wraps the mapped memory, with the compositor's own stride, which may be larger than
    // four bytes a pixel.
    const QImage shared(static_cast<const uchar*>(copy.buffer.data), copy.buffer.size.width(),
                        copy.buffer.size.height(), qsizetype(copy.stride), imageFormat(copy.format));
    // A picture of its own: the shared memory goes with the copy.
    QImage image =
        shared.format() == QImage::Format_RGB32 ? shared.copy() : shared.convertToFormat(QImage::Format_RGB32);
    if (copy.yInverted) {
        // The compositor may deliver the rows bottom first.
        image.mirror(false, true);
    }
    image.setDevicePixelRatio(copy.scale);
    return image;
}

} // namespace

// The copies of one capture, answered as the compositor's events come in on this connection.
struct WaylandScreenCopies
{
    std::list<Copy> copies;
    std::function<void(QList<QImage>)> done;
    QTimer timer;

    bool finished() const
    {
        // A failed copy counts as answered, or one failing output would hold up the rest until the
        // timeout.
        return std::none_of(copies.begin(), copies.end(), [](const Copy& copy) { return !copy.done && !copy.failed; });
    }
};

bool WaylandLayerShell::offersScreenCopy() const
{
    return m_connection->screencopy != nullptr;
}

// Asks for a copy of every output at once and answers once, later, through `done`: one image per
// output in output order, null where a copy failed. The list is empty if copies are not offered or
// there are no outputs.
void WaylandLayerShell::captureOutputs(std::function<void(QList<QImage>)> done, int timeoutMs)
{
    Connection& connection = *m_connection;
    if (!connection.screencopy || connection.outputs.empty()) {
        // Queued, so the caller is never called back before this function has returned, just as
        // with a real capture.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // A capture asked for while one is on its way replaces it: the first caller hears nothing.
    m_copies = std::make_unique<WaylandScreenCopies>();
    WaylandScreenCopies& pending = *m_copies;
    pending.done = std::move(done);
    for (Connection::Output& output : connection.outputs) {
        Copy& copy = pending.copies.emplace_back();
        copy.pending = &pending;
        copy.shm = connection.shm;
        copy.scale = connection.outputScale(output);
        // The 0 leaves the mouse cursor out of the picture.
        copy.frame = zwlr_screencopy_manager_v1_capture_output(connection.screencopy, 0, output.output);
        static const zwlr_screencopy_frame_v1_listener frameListener = {
            [](void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
               uint32_t stride) {
                auto* copy = static_cast<Copy*>(data);
                // The compositor dictates the stride, so the size comes from it and not from the
                // width.
                const size_t bytes = size_t(stride) * height;
                const int fd = memfd_create("zorvdesign-sampler", MFD_CLOEXEC);
                if (imageFormat(format) == QImage::Format_Invalid || fd < 0 || ftruncate(fd, off_t(bytes)) != 0) {
                    if (fd >= 0) {
                        close(fd);
                    }
                    copy->failed = true;
                    copy->pending->timer.start(0);
                    return;
                }
                copy->buffer.data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (copy->buffer.data == MAP_FAILED) {
                    close(fd);
                    copy->failed = true;
                    copy->pending->timer.start(0);
                    return;
                }
                copy->buffer.bytes = bytes;
                copy->buffer.size = QSize(int(width), int(height));
                copy->format = format;
                copy->stride = stride;
                wl_shm_pool* pool = wl_shm_create_pool(copy->shm, fd, int32_t(bytes));
                copy->buffer.buffer =
                    wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height), int32_t(stride), format);
                wl_shm_pool_destroy(pool);
                close(fd);
                // At version 1 the buffer event is the only offer, so the copy can be asked for at
                // once. The ready or failed event then tells how it went.
                zwlr_screencopy_frame_v1_copy(frame, copy->buffer.buffer);
            },
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
                static_cast<Copy*>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
            },
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
                auto* copy = static_cast<Copy*>(data);
                copy->done = true;
                // Answered from the event loop, not from inside this connection's dispatch.
                if (copy->pending->finished()) {
                    // Restarts the same single-shot timer at 0 ms, which also replaces the running
                    // timeout, so finishCapture() runs once.
                    copy->pending->timer.start(0);
                }
            },
            [](void* data, zwlr_screencopy_frame_v1*) {
                auto* copy = static_cast<Copy*>(data);
                copy->failed = true;
                if (copy->pending->finished()) {
                    copy->pending->timer.start(0);
                }
            },
        };
        zwlr_screencopy_frame_v1_add_listener(copy.frame, &frameListener, &copy);
    }
    // A copy takes the compositor's next frame; past the time, the copies not in count as failed.
    pending.timer.setSingleShot(true);
    QObject::connect(&pending.timer, &QTimer::timeout, this, &WaylandLayerShell::finishCapture);
    // Also bounds the wait if the compositor never answers, for example for an output that is
    // switched off.
    pending.timer.start(timeoutMs);
    connection.flush();
}

void WaylandLayerShell::finishCapture()
{
    // Taken out of the member first, so a `done` that starts another capture gets a fresh one that
    // this function does not destroy. The copies live until the end of this function, and
    // pictureOf() needs them that long.
    const std::unique_ptr<WaylandScreenCopies> pending = std::move(m_copies);
    if (!pending) {
        return;
    }
    QList<QImage> images;
    for (const Copy& copy : pending->copies) {
        images.append(pictureOf(copy));
    }
    if (pending->done) {
        pending->done(images);
    }
}

// Runs the Wayland events itself, without the Qt event loop. With no surfaces there is nothing to
// wait for and it returns true. The time is checked between round trips, and a broken connection
// returns false at once.
bool WaylandLayerShell::waitUntilDrawn(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    const auto drawn = [this] {
        for (const Connection::Surface& surface : m_connection->surfaces) {
            // A dirty surface has a newer picture still to come, so it does not count as drawn.
            if (!surface.drawn || surface.dirty) {
                return false;
            }
        }
        return true;
    };
    while (!drawn() && timer.elapsed() < timeoutMs) {
        if (wl_display_roundtrip(m_connection->display) < 0) {
            return false;
        }
    }
    return drawn();
}

// Cuts one picture of the whole desktop into one image per output, each at its output's own scale.
// The list is empty without a picture or without any output area.
QList<QImage> WaylandLayerShell::splitWorkspace(const QImage& workspace, const QList<OutputGeometry>& outputs)
{
    QRect bounds;
    for (const auto& output : outputs) {
        bounds |= output.logical;
    }
    QList<QImage> images;
    if (workspace.isNull() || bounds.isEmpty()) {
        return images;
    }
    // Picture pixels per logical unit, over the whole desktop. Two outputs of 1920x1080 side by
    // side are 3840 wide, so a picture 7680 wide gives 2.
    const double scale = double(workspace.width()) / bounds.width();
    for (const auto& output : outputs) {
        // Positions count from the desktop's top left corner, which may be negative: an output at
        // x = -1920 starts at 0 in the picture. In the example above, the second output is cut
        // from x = 3840.
        const QRectF from(QPointF(output.logical.topLeft() - bounds.topLeft()) * scale,
                          QSizeF(output.logical.size()) * scale);
        QImage image = workspace.copy(from.toAlignedRect());
        const QSize pixels = devicePixels(output.logical.size(), output.scale);
        // If the second output has scale 1, its cut of 3840x2160 is brought down to 1920x1080, as
        // a copy from the output itself would be.
        if (image.size() != pixels) {
            image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        image.setDevicePixelRatio(output.scale);
        images.append(image);
    }
    return images;
}
