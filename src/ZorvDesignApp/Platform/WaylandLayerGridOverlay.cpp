#include "WaylandLayerGridOverlay.h"

#include "ZorvDesignApp/Overlays/GuideGridPainter.h"

// The protocol names an argument "namespace", a C++ keyword.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstring>
#include <list>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One shared-memory buffer; the compositor holds it until it sends release.
struct Buffer
{
    wl_buffer* buffer = nullptr;
    void* data = MAP_FAILED;
    size_t bytes = 0;
    QSize size;
    bool busy = false;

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

const wl_buffer_listener bufferListener = {
    [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
};

} // namespace

struct WaylandLayerGridOverlay::Connection
{
    struct Output
    {
        Connection* connection = nullptr;
        wl_output* output = nullptr;
        uint32_t name = 0;
        int32_t scale = 1;
    };

    struct Surface
    {
        Connection* connection = nullptr;
        Output* output = nullptr;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        QSize size; // logical, as configured
        bool configured = false;
        bool drawn = false;
        std::list<Buffer> buffers;
    };

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    uint32_t compositorVersion = 0;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::list<Output> outputs;
    std::list<Surface> surfaces;
    DesignGridConfig config;
    bool shown = false;
    int framesCommitted = 0;

    ~Connection()
    {
        destroyAllSurfaces();
        for (Output& output : outputs) {
            wl_output_destroy(output.output);
        }
        if (layerShell) {
            zwlr_layer_shell_v1_destroy(layerShell);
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

    void destroySurface(Surface& surface)
    {
        surface.buffers.clear();
        if (surface.layer) {
            zwlr_layer_surface_v1_destroy(surface.layer);
        }
        if (surface.surface) {
            wl_surface_destroy(surface.surface);
        }
        surface.layer = nullptr;
        surface.surface = nullptr;
    }

    void destroyAllSurfaces()
    {
        for (Surface& surface : surfaces) {
            destroySurface(surface);
        }
        surfaces.clear();
    }

    void createSurface(Output& output)
    {
        Surface& surface = surfaces.emplace_back();
        surface.connection = this;
        surface.output = &output;
        surface.surface = wl_compositor_create_surface(compositor);
        surface.layer = zwlr_layer_shell_v1_get_layer_surface(layerShell, surface.surface, output.output,
                                                              ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "zorvdesign-grid");
        zwlr_layer_surface_v1_set_anchor(surface.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                                                            | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT
                                                            | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // The whole output, panels included, and nothing moves aside for it.
        zwlr_layer_surface_v1_set_exclusive_zone(surface.layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(surface.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        static const zwlr_layer_surface_v1_listener layerListener = {
            [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
                auto* surface = static_cast<Surface*>(data);
                zwlr_layer_surface_v1_ack_configure(layer, serial);
                surface->size = QSize(int(width), int(height));
                surface->configured = true;
                surface->connection->draw(*surface);
            },
            [](void* data, zwlr_layer_surface_v1*) {
                // The compositor took the surface away (its output went): drawn no more.
                auto* surface = static_cast<Surface*>(data);
                surface->connection->destroySurface(*surface);
            },
        };
        zwlr_layer_surface_v1_add_listener(surface.layer, &layerListener, &surface);
        // An empty input region: every click goes to what lies below.
        wl_region* region = wl_compositor_create_region(compositor);
        wl_surface_set_input_region(surface.surface, region);
        wl_region_destroy(region);
        wl_surface_commit(surface.surface);
    }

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
        const int stride = pixels.width() * 4;
        const size_t bytes = size_t(stride) * size_t(pixels.height());
        const int fd = memfd_create("zorvdesign-grid", MFD_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        Buffer& buffer = surface.buffers.emplace_back();
        buffer.size = pixels;
        buffer.bytes = bytes;
        if (ftruncate(fd, off_t(bytes)) == 0) {
            buffer.data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        }
        if (buffer.data == MAP_FAILED) {
            close(fd);
            surface.buffers.pop_back();
            return nullptr;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
        buffer.buffer = wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
        return &buffer;
    }

    void draw(Surface& surface)
    {
        if (!surface.configured || surface.size.isEmpty() || !surface.surface) {
            return;
        }
        const int scale = std::max(1, surface.output ? surface.output->scale : 1);
        const QSize pixels = surface.size * scale;
        Buffer* buffer = freeBuffer(surface, pixels);
        if (!buffer) {
            return;
        }
        // ARGB8888 in memory is QImage's premultiplied ARGB32 on a little-endian machine.
        QImage image(static_cast<uchar*>(buffer->data), pixels.width(), pixels.height(), pixels.width() * 4,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(scale);
        {
            QPainter painter(&image);
            GuideGridPainter::paint(painter, QSizeF(surface.size), config);
        }
        if (compositorVersion >= 3) {
            wl_surface_set_buffer_scale(surface.surface, scale);
        }
        wl_surface_attach(surface.surface, buffer->buffer, 0, 0);
        wl_surface_damage(surface.surface, 0, 0, surface.size.width(), surface.size.height());
        wl_surface_commit(surface.surface);
        buffer->busy = true;
        surface.drawn = true;
        ++framesCommitted;
        // A frame drawn while events are dispatched (a configure) must not wait for the next request.
        flush();
    }

    void addOutput(uint32_t name, uint32_t version)
    {
        Output& output = outputs.emplace_back();
        output.connection = this;
        output.name = name;
        output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        static const wl_output_listener outputListener = {
            [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {},
            [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
            [](void* data, wl_output*) {
                // Every property of the output is in: redraw at its scale.
                auto* output = static_cast<Output*>(data);
                for (Surface& surface : output->connection->surfaces) {
                    if (surface.output == output) {
                        surface.connection->draw(surface);
                    }
                }
            },
            [](void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = factor; },
            [](void*, wl_output*, const char*) {},
            [](void*, wl_output*, const char*) {},
        };
        wl_output_add_listener(output.output, &outputListener, &output);
        if (shown && layerShell) {
            createSurface(output);
        }
    }

    void removeOutput(uint32_t name)
    {
        for (auto it = outputs.begin(); it != outputs.end(); ++it) {
            if (it->name != name) {
                continue;
            }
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

    void flush()
    {
        if (display) {
            wl_display_flush(display);
        }
    }
};

std::unique_ptr<WaylandLayerGridOverlay> WaylandLayerGridOverlay::create(const QByteArray& display)
{
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(display.isEmpty() ? nullptr : display.constData());
    if (!connection->display) {
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    static const wl_registry_listener registryListener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
            auto* connection = static_cast<Connection*>(data);
            if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
                connection->compositorVersion = std::min(version, 4u);
                connection->compositor = static_cast<wl_compositor*>(
                    wl_registry_bind(registry, name, &wl_compositor_interface, connection->compositorVersion));
            } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
                connection->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
                connection->layerShell = static_cast<zwlr_layer_shell_v1*>(
                    wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 4u)));
            } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
                connection->addOutput(name, version);
            }
        },
        [](void* data, wl_registry*, uint32_t name) { static_cast<Connection*>(data)->removeOutput(name); },
    };
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    // Globals, then the outputs' own properties: two round trips to a compositor on this machine.
    if (wl_display_roundtrip(connection->display) < 0 || wl_display_roundtrip(connection->display) < 0) {
        return nullptr;
    }
    if (!connection->compositor || !connection->shm || !connection->layerShell) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerGridOverlay>(new WaylandLayerGridOverlay(std::move(connection)));
}

WaylandLayerGridOverlay::WaylandLayerGridOverlay(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
    auto* notifier = new QSocketNotifier(wl_display_get_fd(m_connection->display), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &WaylandLayerGridOverlay::dispatch);
}

WaylandLayerGridOverlay::~WaylandLayerGridOverlay() = default;

void WaylandLayerGridOverlay::dispatch()
{
    wl_display* display = m_connection->display;
    // The socket is readable, so reading does not block.
    while (wl_display_prepare_read(display) != 0) {
        wl_display_dispatch_pending(display);
    }
    if (wl_display_read_events(display) < 0) {
        qWarning("The grid's Wayland connection failed: %s", std::strerror(wl_display_get_error(display)));
        if (auto* notifier = findChild<QSocketNotifier*>()) {
            notifier->setEnabled(false);
        }
        return;
    }
    wl_display_dispatch_pending(display);
    m_connection->flush();
}

void WaylandLayerGridOverlay::show(const DesignGridConfig& config)
{
    Connection& connection = *m_connection;
    connection.config = config.clamped();
    if (!connection.shown) {
        connection.shown = true;
        for (Connection::Output& output : connection.outputs) {
            connection.createSurface(output);
        }
    } else {
        for (Connection::Surface& surface : connection.surfaces) {
            connection.draw(surface);
        }
    }
    connection.flush();
}

void WaylandLayerGridOverlay::update(const DesignGridConfig& config)
{
    m_connection->config = config.clamped();
    if (m_connection->shown) {
        for (Connection::Surface& surface : m_connection->surfaces) {
            m_connection->draw(surface);
        }
        m_connection->flush();
    }
}

void WaylandLayerGridOverlay::hide()
{
    m_connection->shown = false;
    m_connection->destroyAllSurfaces();
    m_connection->flush();
}

void WaylandLayerGridOverlay::tearDown()
{
    hide();
}

int WaylandLayerGridOverlay::outputCount() const
{
    return int(m_connection->outputs.size());
}

int WaylandLayerGridOverlay::framesCommitted() const
{
    return m_connection->framesCommitted;
}

bool WaylandLayerGridOverlay::waitUntilDrawn(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    const auto drawn = [this] {
        for (const Connection::Surface& surface : m_connection->surfaces) {
            if (!surface.drawn) {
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
