#pragma once

// What the screen grid's GNOME Shell extension draws, published on the session bus as the
// read-only properties of com.corvane.zorvdesign.ScreenGrid1 (Shown, and Grid as the settings
// file's JSON), with PropertiesChanged on every change. It offers no method: nothing on it reads
// the screen or moves the pointer.

#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QDBusConnection>
#include <QObject>

class GnomeShellGridPublisher : public QObject
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("com.corvane.zorvdesign.ScreenGrid");
    static inline const QString objectPath = QStringLiteral("/com/corvane/zorvdesign/ScreenGrid");
    static inline const QString interfaceName = QStringLiteral("com.corvane.zorvdesign.ScreenGrid1");

    // Serves the object at once and asks for the name without waiting for the bus.
    explicit GnomeShellGridPublisher(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~GnomeShellGridPublisher() override;

    void publish(bool shown, const DesignGridConfig& grid);
    bool shown() const { return m_shown; }
    QString gridText() const { return m_gridText; }

    // The grid as the extension reads it: clamped, colours as #RRGGBB.
    static QString encode(const DesignGridConfig& grid);

private:
    QDBusConnection m_bus;
    bool m_shown = false;
    QString m_gridText;
};
