#pragma once

// Our own eyedropper for X11: every screen is captured once and shown frozen, full-screen, with a
// magnifier loupe around the pointer (enlarged pixels, the sampled square outlined, its hex and
// size beside it). A pick averages a square of 1, 3, 5 or 11 pixels a side; [ and ] change it.
// Arrow keys move by one pixel, Shift+arrow by ten; click or Return picks; Esc or right click
// cancels.

#include "ZorvDesignApp/Platform/ScreenColorSampler.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QTimer;
class SamplerScreenWindow;

class FrozenScreenColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    struct ScreenCapture
    {
        QRect geometry; // logical, virtual-desktop coordinates
        QImage image;   // device pixels; its device pixel ratio maps them to the geometry
    };
    using Capture = std::function<QList<ScreenCapture>()>;

    explicit FrozenScreenColorSampler(Capture capture = {}, QObject* parent = nullptr);
    ~FrozenScreenColorSampler() override;

    void pick(Handler handler) override;
    static constexpr int areas[] = {1, 3, 5, 11};
    // The nearest allowed size at or above `pixels` (the largest beyond it).
    void setArea(int pixels) override;
    int area() const override { return m_area; }
    // One size up or down the list, within it.
    void stepArea(int direction);

    // Where the screens' windows are shown: as X11 overlay windows unless a presenter is set
    // (the Wayland layer shell draws them on its own surfaces and forwards their input), told
    // again when the pick ends.
    using Presenter = std::function<void(const QList<SamplerScreenWindow*>& windows)>;
    void setPresenter(Presenter present, std::function<void()> dismiss);

    bool isPicking() const { return !m_windows.isEmpty(); }
    QList<QWidget*> windows() const;

    // Ends the pick: closes the windows and calls the handler once.
    void finish(std::optional<DesignRGBColor> color);

private:
    Capture m_capture;
    Presenter m_present;
    std::function<void()> m_dismiss;
    Handler m_handler;
    int m_area = 1;
    QList<QPointer<QWidget>> m_windows;
};

// One screen's frozen image with the loupe.
class SamplerScreenWindow : public QWidget
{
    Q_OBJECT

public:
    SamplerScreenWindow(FrozenScreenColorSampler& sampler, FrozenScreenColorSampler::ScreenCapture capture);

    // The pixel under a logical position of this window.
    std::optional<DesignRGBColor> colorAt(QPointF position) const;
    QPointF pointer() const { return m_pointer; }
    void setPointer(QPointF position);
    // What the loupe shows, as assistive technology reads it (its accessible name, which follows
    // the pointer at most every readoutMilliseconds).
    QString readout() const;
    static constexpr int readoutMilliseconds = 150;

    // Input from whichever surface shows this screen: its own X11 window, or a layer-shell
    // surface that reads the compositor's pointer and keys. A right click cancels, a left one picks.
    void buttonPressed(Qt::MouseButton button, QPointF position);
    enum class KeyResult
    {
        ignored,
        handled,
        pointerMoved, // an arrow key: the pointer stepped by one device pixel (ten with Shift)
    };
    KeyResult keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint devicePixel(QPointF position) const;

    FrozenScreenColorSampler& m_sampler;
    FrozenScreenColorSampler::ScreenCapture m_capture;
    QPointF m_pointer;
    QTimer* m_readout = nullptr;
};
