/*
 * Holds the grid's visibility and its JSON text and serves both on the session bus through a small
 * adaptor that reads them back from the publisher. The constructor exports the object and requests
 * the service name, publish stores new values and signals those that differ, and the destructor
 * withdraws both. Because the text comes from encode, two configurations that normalize to the
 * same JSON count as no change.
 */
#include "GnomeShellGridPublisher.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Models/DesignConfigCoding.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QJsonDocument>

#include <cmath>

namespace {

// Text that does not parse as a colour becomes the zorvCrimson default, so readers get one
// spelling and need no error handling.
QString normalizedHex(const QString& hex)
{
    return DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson).hexString();
}

// QtDBus answers Get, GetAll and Introspect from these properties.
class ScreenGridAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.corvane.zorvdesign.ScreenGrid1")
    Q_PROPERTY(bool Shown READ shown)
    Q_PROPERTY(QString Grid READ grid)

public:
    explicit ScreenGridAdaptor(GnomeShellGridPublisher* publisher)
        : QDBusAbstractAdaptor(publisher), m_publisher(publisher)
    {
    }
    bool shown() const { return m_publisher->shown(); }
    QString grid() const { return m_publisher->gridText(); }

private:
    GnomeShellGridPublisher* m_publisher;
};

} // namespace

// The text starts as the encoded default grid, so a client that reads Grid before the first
// publish gets that rather than an unset string.
GnomeShellGridPublisher::GnomeShellGridPublisher(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_gridText(encode({}))
{
    // ExportAdaptors serves the adaptors that are children of the registered object; being a child
    // also means it is deleted with the publisher.
    new ScreenGridAdaptor(this);
    m_bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);
    // DBUS_NAME_FLAG_DO_NOT_QUEUE: a second instance never waits in line for the name.
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // The suffix matters: RequestName takes an unsigned 32-bit flags argument, and a plain 4 would
    // be sent as a signed one.
    request << serviceName << 4u;
    m_bus.asyncCall(request);
}

GnomeShellGridPublisher::~GnomeShellGridPublisher()
{
    m_bus.unregisterObject(objectPath);
    QDBusMessage release =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release << serviceName;
    m_bus.send(release);
}

void GnomeShellGridPublisher::publish(bool shown, const DesignGridConfig& grid)
{
    const QString text = encode(grid);
    QVariantMap changed;
    if (shown != m_shown) {
        changed.insert(QStringLiteral("Shown"), shown);
    }
    if (text != m_gridText) {
        changed.insert(QStringLiteral("Grid"), text);
    }
    // Stored after the comparisons, which need the old values, and before the signal, so a client
    // that reads the properties on receiving it gets the new ones.
    m_shown = shown;
    m_gridText = text;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list is the signal's third argument, the properties invalidated without a value;
    // here the new values travel in the map.
    signal << interfaceName << changed << QStringList();
    m_bus.send(signal);
}

QString GnomeShellGridPublisher::encode(const DesignGridConfig& grid)
{
    DesignGridConfig published = grid.clamped();
    published.tintHex = normalizedHex(published.tintHex);
    // A guide JSON cannot place is left out rather than the whole grid.
    std::erase_if(published.customGuides,
                  [](const DesignGuideLine& guide) { return !std::isfinite(guide.positionPx); });
    for (DesignGuideLine& guide : published.customGuides) {
        guide.colorHex = normalizedHex(guide.colorHex);
    }
    const auto object = DesignConfigCoding::encode(published);
    // A configuration that cannot be encoded gives an empty text.
    return object ? QString::fromUtf8(QJsonDocument(*object).toJson(QJsonDocument::Compact)) : QString();
}

#include "GnomeShellGridPublisher.moc"
