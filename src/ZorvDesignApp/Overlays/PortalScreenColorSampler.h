#pragma once

// The eyedropper under Wayland: the desktop portal's Screenshot.PickColor. The call is asynchronous
// (the portal may hold its reply while another pick is on screen), and the Request's Response is
// subscribed on the path the portal will use before the call goes out, so an early answer is not
// lost. A second pick and the sampler's end close the pending Request.

#include "ZorvDesignApp/Platform/ScreenColorSampler.h"

#include <QDBusConnection>
#include <QDBusMessage>

class QDBusPendingCallWatcher;

class PortalScreenColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    explicit PortalScreenColorSampler(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalScreenColorSampler() override;

    void pick(Handler handler) override;
    QString route() const override { return QStringLiteral("the desktop's color picker portal"); }
    bool isPicking() const { return bool(m_handler); }

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);

private:
    void onCallFinished(QDBusPendingCallWatcher* call);
    void subscribe(const QString& requestPath);
    void unsubscribe();
    // Asks the portal to take its dialog down; the answer is not awaited.
    void closeRequest();
    void finish(const Outcome& outcome);

    QDBusConnection m_bus;
    Handler m_handler;
    QString m_requestPath;
    QDBusPendingCallWatcher* m_call = nullptr;
};
