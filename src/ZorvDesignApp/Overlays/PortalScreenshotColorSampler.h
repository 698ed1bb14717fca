#pragma once

// The eyedropper on GNOME's Wayland session, with the loupe: the Screenshot portal (interactive
// false, so no dialog after the first consent) gives a frame of the whole desktop, Wayland windows
// included, which is shown frozen and full screen on the X11 overlay through Xwayland with the
// same loupe, keys and areas as on X11. The portal's file is deleted as soon as it is read (off the
// UI thread). The first pick without a grant in the permission store says in a notice that GNOME
// will ask once. When the user refuses, the portal fails or there is none, the fallback (the
// portal's PickColor) picks, and a notice says once why the loupe is missing.

#include "FrozenScreenColorSampler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QThreadPool>

#include <functional>
#include <memory>

class QDBusPendingCallWatcher;

class PortalScreenshotColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    explicit PortalScreenshotColorSampler(std::unique_ptr<ScreenColorSampler> fallback,
                                          QDBusConnection bus = QDBusConnection::sessionBus(),
                                          QObject* parent = nullptr);
    ~PortalScreenshotColorSampler() override;

    void pick(Handler handler) override;
    void setArea(int pixels) override { m_frozen.setArea(pixels); }
    int area() const override { return m_frozen.area(); }
    QString route() const override
    {
        return QStringLiteral("the Screenshot portal's frozen screen, the color picker portal when it is refused");
    }

    // The screens the frame is cut to (logical), told to `ready` when known: Qt's screens unless
    // set (the frame shown on overlay windows of another display connection takes their monitors).
    using Screens = std::function<void(std::function<void(QList<QRect>)> ready)>;
    void setScreens(Screens screens) { m_screens = std::move(screens); }

    // For tests: the frozen screens while the loupe is up.
    FrozenScreenColorSampler& frozen() { return m_frozen; }
    bool isPicking() const { return bool(m_handler); }

    // The portal's frame cut to the screens it covers, their geometry in `screens` (logical).
    static QList<FrozenScreenColorSampler::ScreenCapture> cut(const QImage& frame, const QList<QRect>& screens);

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);

private:
    void checkPermission();
    void requestScreenshot();
    void onCallFinished(QDBusPendingCallWatcher* call);
    void read(const QString& path);
    void showFrame(const QImage& frame);
    void showFrameOn(const QImage& frame, const QList<QRect>& screens);
    void fallBack(bool refused);
    void unsubscribe();
    void finish(const Outcome& outcome);

    QDBusConnection m_bus;
    std::unique_ptr<ScreenColorSampler> m_fallback;
    FrozenScreenColorSampler m_frozen;
    QList<FrozenScreenColorSampler::ScreenCapture> m_frame;
    QThreadPool m_reader;
    Screens m_screens;
    Handler m_handler;
    quint64 m_pick = 0;
    QString m_requestPath;
    QDBusPendingCallWatcher* m_call = nullptr;
    bool m_granted = false;
    bool m_explainedPermission = false;
    bool m_toldWhy = false;
};
