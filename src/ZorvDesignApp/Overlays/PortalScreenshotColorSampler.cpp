/*
 * Takes a screenshot over D-Bus and lets the user pick from it, or hands the pick to a fallback
 * sampler when no usable picture comes. Control runs from pick, through a permission lookup if one
 * is still needed, to requestScreenshot, onResponse, read on a worker thread, showFrame and
 * showFrameOn, which starts m_frozen. Failures along the way lead to fallBack, and both routes end
 * in finish. pick raises m_pick, and later callbacks compare their copy of it to drop results of
 * an earlier pick; a stored handler means a pick is running.
 */
#include "PortalScreenshotColorSampler.h"

#include "ZorvKit/System/ZorvPortalRequest.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QUuid>

namespace {

using Permissions = QMap<QString, QStringList>;

// The consent dialog may stay up for as long as the user reads it.
constexpr int consentTimeoutMs = 300'000;

} // namespace

// fallback must not be null, since its notices are forwarded and fallBack calls it directly.
// m_frozen gets a function that reads m_frame when called, so the frame can be filled in later.
PortalScreenshotColorSampler::PortalScreenshotColorSampler(std::unique_ptr<ScreenColorSampler> fallback,
                                                           QDBusConnection bus, QObject* parent)
    : ScreenColorSampler(parent), m_bus(std::move(bus)), m_fallback(std::move(fallback)),
      m_frozen([this] { return m_frame; })
{
    // QtDBus can only unpack the permission map in the Lookup reply once its type is registered.
    qDBusRegisterMetaType<Permissions>();
    // With a single thread, pictures are read one after another.
    m_reader.setMaxThreadCount(1);
    connect(m_fallback.get(), &ScreenColorSampler::notice, this, &ScreenColorSampler::notice);
}

PortalScreenshotColorSampler::~PortalScreenshotColorSampler()
{
    // Raising the number makes outstanding callbacks stale, so none of them reaches finish during
    // destruction. waitForDone then lets a running read complete, file removal included; its
    // queued result finds the guard null.
    ++m_pick;
    unsubscribe();
    delete m_call;
    m_reader.waitForDone();
}

void PortalScreenshotColorSampler::pick(Handler handler)
{
    if (isPicking()) {
        // While the loupe is up the pick is ended through m_frozen, whose callback from
        // showFrameOn runs finish. In the other stages finish is called here, after a Close for a
        // Request still waited for, because finish clears the path.
        if (m_frozen.isPicking()) {
            m_frozen.finish(std::nullopt);
        } else {
            if (!m_requestPath.isEmpty()) {
                m_bus.send(QDBusMessage::createMethodCall(ZorvPortalRequest::service, m_requestPath,
                                                          ZorvPortalRequest::requestInterface,
                                                          QStringLiteral("Close")));
            }
            finish(Outcome::cancelled());
        }
    }
    // Raised once the old pick has ended and before any new step starts, so callbacks from here on
    // carry the new number.
    ++m_pick;
    m_handler = std::move(handler);
    if (!m_bus.isConnected()) {
        fallBack(false);
    } else if (m_granted || m_explainedPermission) {
        requestScreenshot();
    } else {
        checkPermission();
    }
}

void PortalScreenshotColorSampler::checkPermission()
{
    // Unsandboxed applications are "" in the portal's screenshot table.
    QDBusMessage lookup = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                         QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                                                         QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                         QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(lookup), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, pick = m_pick] {
        watcher->deleteLater();
        if (pick != m_pick) {
            return;
        }
        const QDBusPendingReply<Permissions, QDBusVariant> reply = *watcher;
        // A failed lookup counts as no grant. That only decides whether the notice appears; the
        // screenshot is requested either way.
        m_granted = reply.isValid() && reply.argumentAt<0>().value(QString()).contains(QStringLiteral("yes"));
        if (!m_granted) {
            m_explainedPermission = true;
            Q_EMIT notice(
                QStringLiteral("GNOME asks once whether ZorvDesign may take screenshots: choose Allow to get the "
                               "eyedropper's loupe over the frozen screen"),
                QStringLiteral("GNOME, ZorvDesign'ın ekran görüntüsü alıp alamayacağını bir kez sorar: donmuş ekran "
                               "üzerinde damlalık büyutecini almak için İzin Ver'i seçin"));
        }
        requestScreenshot();
    });
}

void PortalScreenshotColorSampler::requestScreenshot()
{
    // A fresh token gives each request its own path, so a late Response to an earlier request
    // fails the path check in onResponse.
    const QString token = QStringLiteral("zorv") + QUuid::createUuid().toString(QUuid::Id128);
    m_requestPath = ZorvPortalRequest::requestPath(m_bus, token);
    // Filtered by the portal's bus name, so only the portal can answer.
    m_bus.connect(ZorvPortalRequest::service, m_requestPath, ZorvPortalRequest::requestInterface,
                  QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(ZorvPortalRequest::service, ZorvPortalRequest::desktopPath,
                                                       QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    m_call = new QDBusPendingCallWatcher(m_bus.asyncCall(call, consentTimeoutMs), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &PortalScreenshotColorSampler::onCallFinished);
}

void PortalScreenshotColorSampler::onCallFinished(QDBusPendingCallWatcher* call)
{
    if (call != m_call) {
        return;
    }
    // Cleared first, since a fallback that answers at once would reach finish, which deletes
    // m_call while this watcher is still emitting.
    m_call = nullptr;
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    // Only an error is acted on here; after a successful reply the pick goes on waiting for
    // onResponse. The handler stays stored, so the fallback's outcome can still reach it.
    if (reply.isError()) {
        unsubscribe();
        fallBack(false);
    }
}

void PortalScreenshotColorSampler::onResponse(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (!isPicking() || message.path() != m_requestPath || arguments.size() < 2) {
        return;
    }
    // Clears the path, so a repeated Response is ignored and a replacing pick does not send Close
    // to a Request that has already answered.
    unsubscribe();
    const uint response = arguments.at(0).toUInt();
    const QUrl uri(qdbus_cast<QVariantMap>(arguments.at(1)).value(QStringLiteral("uri")).toString());
    // A missing uri gives an empty URL, which is not a local file and takes this branch too. With
    // response 0 that is passed on as not refused, which selects the other notice.
    if (response != 0 || !uri.isLocalFile()) {
        // 1: the user said no; 2: refused (a "no" in the permission store) or failed.
        fallBack(response != 0);
        return;
    }
    read(uri.toLocalFile());
}

void PortalScreenshotColorSampler::read(const QString& path)
{
    // The worker uses only copies: the guard, the path and the pick number. The guard is
    // dereferenced only in the function queued to the application's thread, where this object can
    // be checked and used without a race.
    QPointer<PortalScreenshotColorSampler> guard(this);
    m_reader.start([guard, path, pick = m_pick] {
        QImage frame;
        // Only the portal's own picture file is read and removed, never what a link points at.
        const QFileInfo file(path);
        // A path that fails these tests leaves the frame null and the file untouched. The null
        // frame still travels on, and cut turns it into an empty list that leads to fallBack. A
        // file that passes is removed even when it cannot be decoded.
        if (file.isFile() && !file.isSymLink() &&
            file.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
            frame = QImage(path);
            QFile::remove(path);
        }
        QMetaObject::invokeMethod(
            qApp,
            [guard, frame = std::move(frame), pick] {
                if (guard && guard->m_pick == pick) {
                    guard->showFrame(frame);
                }
            },
            Qt::QueuedConnection);
    });
}

QList<FrozenScreenColorSampler::ScreenCapture> PortalScreenshotColorSampler::cut(const QImage& frame,
                                                                                 const QList<QRect>& screens)
{
    // The bounding rectangle of all screens may start at negative coordinates, which is why its
    // origin is subtracted below.
    QRect desktop;
    for (const QRect& screen : screens) {
        desktop = desktop.united(screen);
    }
    QList<FrozenScreenColorSampler::ScreenCapture> captures;
    if (frame.isNull() || desktop.isEmpty()) {
        return captures;
    }
    // The frame holds the whole desktop in device pixels.
    const double ratio = double(frame.width()) / desktop.width();
    // One ratio, taken from the widths, serves both axes and all screens. Two 1920 by 1080 screens
    // side by side with a frame 5760 wide give 5760 / 3840 = 1.5, so the second screen is cut at x
    // = 2880 with a size of 2880 by 1620.
    for (const QRect& screen : screens) {
        const QRectF part((screen.x() - desktop.x()) * ratio, (screen.y() - desktop.y()) * ratio,
                          screen.width() * ratio, screen.height() * ratio);
        // toAlignedRect rounds outwards, so pixels partly covered at a fractional edge are kept.
        // The ratio set next gives the piece a logical size matching its screen.
        QImage image = frame.copy(part.toAlignedRect());
        image.setDevicePixelRatio(ratio);
        captures.append({screen, image});
    }
    return captures;
}

void PortalScreenshotColorSampler::showFrame(const QImage& frame)
{
    // Without a provider, Qt's own screens are used and the frame is shown at once.
    if (!m_screens) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.append(screen->geometry());
        }
        showFrameOn(frame, screens);
        return;
    }
    const QPointer<PortalScreenshotColorSampler> self(this);
    m_screens([self, frame, pick = m_pick](const QList<QRect>& screens) {
        // The provider may answer late. The number rules out a newer pick, and isPicking rules out
        // one that ended with no successor, because finish does not raise m_pick.
        if (self && self->m_pick == pick && self->isPicking()) {
            self->showFrameOn(frame, screens);
        }
    });
}

void PortalScreenshotColorSampler::showFrameOn(const QImage& frame, const QList<QRect>& screens)
{
    // Has to be filled before m_frozen.pick, which gets its captures through the function given in
    // the constructor, and is emptied afterwards so the pictures are not held here. This order
    // relies on the captures being taken during that call.
    m_frame = cut(frame, screens);
    if (m_frame.isEmpty()) {
        fallBack(false);
        return;
    }
    // A frame that could be shown proves the grant, so later picks go straight to
    // requestScreenshot.
    m_granted = true;
    m_frozen.pick([this](const Outcome& outcome) { finish(outcome); });
    m_frame.clear();
}

void PortalScreenshotColorSampler::fallBack(bool refused)
{
    // One flag covers both reasons, so only the first fallback of this sampler is explained,
    // whichever reason it had.
    if (!m_toldWhy) {
        m_toldWhy = true;
        if (refused) {
            Q_EMIT notice(
                QStringLiteral("Screenshots are not allowed, so GNOME's own picker picks, without the loupe"),
                QStringLiteral(
                    "Ekran görüntüsüne izin verilmedi; bu yüzden büyüteç olmadan GNOME'un kendi seçicisi seçer"));
        } else {
            Q_EMIT notice(
                QStringLiteral("No screenshot from the desktop portal, so its own picker picks, without the loupe"),
                QStringLiteral("Masaüstü portalından ekran görüntüsü gelmedi; bu yüzden büyüteç olmadan portalın kendi "
                               "seçicisi seçer"));
        }
    }
    // The caller's handler stays in m_handler, and the fallback gets its own callback. If a new
    // pick falls back while an earlier fallback is still open, the old outcome carries the old
    // number and cannot end the new pick.
    m_fallback->pick([this, pick = m_pick](const Outcome& outcome) {
        if (pick == m_pick) {
            finish(outcome);
        }
    });
}

void PortalScreenshotColorSampler::unsubscribe()
{
    // An empty path means nothing is subscribed, so repeated calls, such as from onResponse and
    // later finish, do no harm.
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(ZorvPortalRequest::service, m_requestPath, ZorvPortalRequest::requestInterface,
                         QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
        m_requestPath.clear();
    }
}

void PortalScreenshotColorSampler::finish(const Outcome& outcome)
{
    unsubscribe();
    delete std::exchange(m_call, nullptr);
    // Moved out before the call, so the handler finds isPicking false and can start the next pick
    // at once.
    Handler handler = std::exchange(m_handler, {});
    if (handler) {
        handler(outcome);
    }
}
