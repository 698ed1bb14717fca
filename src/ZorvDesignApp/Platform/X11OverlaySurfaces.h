#pragma once

// Overlays as override-redirect X11 windows, one per RandR monitor, on an X connection of their
// own made with xcb rather than through Qt's platform: for a studio that is a native Wayland client
// on a compositor without a layer shell (GNOME), whose Xwayland shows such windows above its own
// top bar. A surface that takes input grabs the pointer and the keyboard, so Esc and the arrows
// reach it, and stays above X11 windows mapped while it is shown (a popup over the grid); one that
// does not lets every click through to X11 windows. Painted with QPainter at
// the monitor's scale into 32-bit windows. The connection is made on a thread of its own the first
// time a surface is shown (GNOME starts Xwayland on demand), then read from the event loop; no
// request waits for its reply on the UI thread.

#include "OverlaySurfaces.h"

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSocketNotifier;
class QTimer;

class X11OverlaySurfaces : public QObject, public OverlaySurfaces
{
    Q_OBJECT

public:
    // A monitor's scale, from its place in X11 pixels, where the X server names none (no Xft.dpi).
    using ScaleOf = std::function<int(QRect monitorPixels)>;
    // `display` empty: DISPLAY's.
    explicit X11OverlaySurfaces(QByteArray display = {}, ScaleOf scaleOf = {}, QObject* parent = nullptr);
    ~X11OverlaySurfaces() override;

    void show(const SurfaceOptions& options, Painter painter) override;
    void redraw() override;
    void redraw(int surface) override;
    void hide() override;
    bool isShown() const override { return m_shown; }
    int outputIndexOf(int surface) const override;
    QList<OutputGeometry> outputGeometries() const override;
    bool offersScreenCopy() const override { return false; }
    void captureOutputs(std::function<void(QList<QImage>)> done, int timeoutMs) override;
    bool waitUntilDrawn(int timeoutMs) override;
    bool isReady() const override { return m_state == State::connected; }
    void whenReady(std::function<void(bool ready)> told) override { whenConnected(std::move(told)); }

    enum class State
    {
        idle, // not connected yet: the first show connects
        connecting,
        connected,
        failed,
    };
    State state() const { return m_state; }
    // Told once when the X server cannot be reached or the connection breaks, with why.
    std::function<void(const QString& why)> onUnavailable;

    // Connects now rather than at the first show.
    void connectToServer();
    // Told whether the connection is made, once it is (at once when it is known); connects.
    void whenConnected(std::function<void(bool connected)> told);
    // Offers `text` as the X11 clipboard's (CLIPBOARD) from this connection, connecting first if
    // need be; GNOME hands it to Wayland clients too. A native studio without the keyboard focus
    // (the overlay had it) may not set the Wayland clipboard itself.
    void setClipboardText(const QString& text);
    bool ownsClipboard() const { return m_clipboardOwned; }

    // For tests: the windows shown, in output order, and waiting (with the event loop) until connected.
    QList<quint32> windows() const;
    bool waitUntilConnected(int timeoutMs);

    struct Connection;

private:
    struct Surface;
    void connected(std::shared_ptr<Connection> connection, const QString& error);
    void fail(const QString& why);
    void dispatch();
    void handleEvent(const void* event);
    void checkReplies();
    void createSurfaces();
    void destroySurfaces();
    void grabInput();
    void watchTopLevels(bool watch);
    void mapAboveAgain(quint32 mapped);
    void scheduleDraw();
    void draw();
    void requestMonitors();
    void monitorsChanged(const QList<QRect>& monitors);
    Surface* surfaceOf(quint32 window);
    int scaleOf(QRect monitor) const;
    Qt::KeyboardModifiers modifiersOf(quint16 state) const;

    QByteArray m_display;
    ScaleOf m_scaleOf;
    State m_state = State::idle;
    std::shared_ptr<Connection> m_connection;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_drawTimer = nullptr;
    QTimer* m_grabTimer = nullptr;
    QList<QRect> m_monitors; // X11 pixels
    bool m_shown = false;
    SurfaceOptions m_options;
    Painter m_painter;
    std::vector<std::unique_ptr<Surface>> m_surfaces;
    int m_nextSurface = 1;
    int m_grabAttempts = 0;
    QList<quint32> m_mappedAbove; // other windows ours went back above, each once
    bool m_grabbed = false;
    bool m_grabFailed = false;
    // A frame's requests end with one that has a reply: the next frame waits for it.
    std::optional<unsigned int> m_frameInFlight;
    std::optional<unsigned int> m_pointerGrab;
    std::optional<unsigned int> m_keyboardGrab;
    std::optional<unsigned int> m_monitorsRequest;
    std::vector<std::function<void(bool)>> m_whenConnected;
    QByteArray m_clipboardText;
    bool m_clipboardOwned = false;
    void takeClipboard();
    void answerSelectionRequest(const void* event);
    QThreadPool m_connector; // last: its thread ends before the rest goes
};
