/*
 * Offers a tray icon over D-Bus and finds out whether a panel shows it. start() exports the
 * object, then three asynchronous calls follow one another: who owns the watcher's name,
 * registering with that watcher, and whether it has a host. The result goes through setShown,
 * which emits shownChanged. A change of watcher or hosts raises m_generation, and a reply that
 * carries an older number is dropped. The adaptor is the side the panel sees: it reads its
 * properties from the item and turns the panel's calls into the item's signals.
 */
#include "StatusNotifierItem.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QtEndian>

#include <utility>

namespace {

constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";

} // namespace

// One picture of IconPixmap: ARGB32 in network byte order.
struct StatusNotifierPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

// The D-Bus form is (sa(iiay)ss), so the order of the fields in the two operators below is part of
// the protocol.
struct StatusNotifierToolTip
{
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(StatusNotifierPixmap)
Q_DECLARE_METATYPE(StatusNotifierToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap)
{
    // Written as the structure (iiay): width, height, bytes. The reading operator must keep the
    // same order.
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType needs both directions, even for a type that is just sent.
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

namespace {

StatusNotifierPixmaps toPixmaps(const QList<QImage>& pictures)
{
    StatusNotifierPixmaps result;
    for (const QImage& picture : pictures) {
        // Gives each pixel as one 32-bit number, 0xAARRGGBB, with colours not multiplied by alpha.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        StatusNotifierPixmap pixmap{argb.width(), argb.height(), {}};
        // Four bytes a pixel: 16 × 16 takes 1024. The cast makes the product qsizetype, so a large
        // picture does not overflow int.
        pixmap.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.bytes.data());
        for (int y = 0; y < argb.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                // The number 0xFF102030 becomes the bytes FF 10 20 30, whatever the byte order of
                // the machine.
                qToBigEndian(line[x], out);
                out += 4;
            }
        }
        result.append(std::move(pixmap));
    }
    return result;
}

} // namespace

// The D-Bus face of StatusNotifierItem. It keeps no state but a pointer to the item, which is its
// parent and so outlives it; properties are worked out anew at each read.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(StatusNotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(StatusNotifierPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(StatusNotifierPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item) : QDBusAbstractAdaptor(item), m_item(item)
    {
        // The item's own signals are not relayed to the bus; it emits the adaptor's signals itself
        // when the icon or the tooltip changes.
        setAutoRelaySignals(false);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("zorvdesign"); }
    QString title() const { return m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // With the icon names empty, the host is left with the pictures in IconPixmap.
    QString emptyText() const { return {}; }
    StatusNotifierPixmaps iconPixmap() const { return toPixmaps(m_item->pictures()); }
    StatusNotifierPixmaps noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const { return {QString(), {}, m_item->toolTipTitle(), m_item->toolTipText()}; }
    // Tells the host that a click is to be sent as Activate, not used to open a menu.
    bool itemIsMenu() const { return false; }
    // No dbusmenu: the host hands every click to us (see the header).
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

public Q_SLOTS:
    // The coordinates are passed on as the host gave them; MenuBarDesignController converts them
    // where needed.
    void Activate(int x, int y) { Q_EMIT m_item->activated(QPoint(x, y)); }
    void SecondaryActivate(int x, int y) { Q_EMIT m_item->secondaryActivated(QPoint(x, y)); }
    void ContextMenu(int x, int y) { Q_EMIT m_item->contextMenuRequested(QPoint(x, y)); }
    // Hosts may call this when the wheel turns over the icon; the call is accepted and has no
    // effect.
    void Scroll(int delta, const QString& orientation)
    {
        Q_UNUSED(delta)
        Q_UNUSED(orientation)
    }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem* m_item;
};

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    // Qt can send these types only once they are registered, so this comes before start() exports
    // the object.
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<StatusNotifierPixmaps>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
    m_adaptor = new StatusNotifierItemAdaptor(this);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Nothing is on the bus unless start() succeeded.
    if (m_exported) {
        m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

bool StatusNotifierItem::start()
{
    // A second call changes nothing and reports success again.
    if (m_exported) {
        return true;
    }
    if (!m_bus.isConnected() ||
        !m_bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        // Without a bus, or with the path already taken, nothing has been set up and no
        // shownChanged will follow; the caller has to act on the false.
        return false;
    }
    m_exported = true;
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(kWatcherService), m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // Raised first, so that replies meant for the previous owner are dropped. An empty
                // new owner means that the watcher has left the bus; a new one knows nothing of
                // this item, which therefore registers again.
                ++m_generation;
                m_watcherOwner = newOwner;
                if (newOwner.isEmpty()) {
                    setShown(false);
                } else {
                    registerWithWatcher();
                }
            });
    // From any sender: a match on the watcher's name would look its owner up and wait for the
    // answer. The slot takes them only from the watcher's owner.
    for (const char* name : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        m_bus.connect(QString(), QString::fromLatin1(kWatcherPath), QString::fromLatin1(kWatcherInterface),
                      QString::fromLatin1(name), this, SLOT(onHostsChanged(QDBusMessage)));
    }
    // Asked after the subscriptions are in place, so a watcher that starts in between is not
    // missed.
    lookForWatcher();
    return true;
}

void StatusNotifierItem::lookForWatcher()
{
    // The number is taken when the question is asked and compared when the answer comes.
    const int generation = m_generation;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    call << QString::fromLatin1(kWatcherService);
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* self) {
        self->deleteLater();
        // The owner changed while the call was under way, and the handler for that has already
        // taken over.
        if (generation != m_generation) {
            return;
        }
        const QDBusPendingReply<QString> reply = *self;
        if (reply.isError()) {
            setShown(false);
            return;
        }
        m_watcherOwner = reply.value();
        registerWithWatcher();
    });
}

void StatusNotifierItem::registerWithWatcher()
{
    const int generation = m_generation;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath), QString::fromLatin1(kWatcherInterface),
        QStringLiteral("RegisterStatusNotifierItem"));
    // The connection's unique name is enough, so the item needs no bus name of its own.
    call << m_bus.baseService();
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* self) {
        self->deleteLater();
        if (generation != m_generation) {
            return;
        }
        if (QDBusPendingReply<>(*self).isError()) {
            setShown(false);
            return;
        }
        // Being registered does not mean being seen: a watcher can run without any panel, so the
        // hosts are asked about separately.
        askWhetherAHostIsThere();
    });
}

void StatusNotifierItem::askWhetherAHostIsThere()
{
    const int generation = m_generation;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(kWatcherInterface) << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* self) {
        self->deleteLater();
        if (generation != m_generation) {
            return;
        }
        const QDBusPendingReply<QDBusVariant> reply = *self;
        // A watcher too old to say is taken at its word that someone shows what it holds.
        setShown(reply.isError() || reply.value().variant().toBool());
    });
}

void StatusNotifierItem::onHostsChanged(const QDBusMessage& message)
{
    // Both are unique connection names and can be compared directly. While the owner is unknown
    // the signal is ignored; nothing is lost, as registering ends with the same question.
    if (m_watcherOwner.isEmpty() || message.service() != m_watcherOwner) {
        return;
    }
    // Drops an answer about the hosts that was asked for before this change. A registration reply
    // still on its way is dropped too, but the question it would lead to is asked here.
    ++m_generation;
    askWhetherAHostIsThere();
}

void StatusNotifierItem::setShown(bool shown)
{
    // The first answer is emitted even if it equals the starting value, because the controller
    // waits for it. The answers false, false, true emit false, nothing, true.
    const bool first = !m_decided;
    m_decided = true;
    if (shown == m_shown && !first) {
        return;
    }
    // Stored before the signal, since the controller's slot reads isShown().
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}

void StatusNotifierItem::setIcon(const QList<QImage>& pictures)
{
    m_pictures = pictures;
    // The signal carries no picture; it tells the host to read IconPixmap again. Pictures are not
    // compared, so each call sends it.
    Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& title, const QString& text)
{
    // The controller sets the tooltip at each redraw, mostly with the same text, and that should
    // not make the host read it again.
    if (title == m_toolTipTitle && text == m_toolTipText) {
        return;
    }
    m_toolTipTitle = title;
    m_toolTipText = text;
    Q_EMIT m_adaptor->NewToolTip();
}

#include "StatusNotifierItem.moc"
