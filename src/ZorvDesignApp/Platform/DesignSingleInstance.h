#pragma once

// Makes this process the one ZorvDesign of the session: owns com.corvane.zorvdesign on the session
// bus and takes URLs and activate requests from later launches. Only processes of the same user
// reach a session bus.

#include <QDBusContext>
#include <QObject>
#include <QStringList>

// Calls past the bounds of DesignInstanceClient are refused with an error reply; the others are
// answered at once and applied from the event loop, so a caller never waits on the studio.
class DesignSingleInstance : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.corvane.zorvdesign.Instance")
public:
    enum class Claim
    {
        primary,
        taken,
        noBus
    };

    using QObject::QObject;
    ~DesignSingleInstance() override;

    // Owns the name and serves the object, or reports that another process owns it.
    Claim claim();

public Q_SLOTS:
    Q_SCRIPTABLE void OpenURLs(const QStringList& urls, const QString& activationToken);
    Q_SCRIPTABLE void Activate(const QString& activationToken);

Q_SIGNALS:
    void urlsReceived(const QStringList& urls, const QString& activationToken);
    void activationRequested(const QString& activationToken);

private:
    bool admit(const QStringList& urls, const QString& activationToken);

    bool m_registered = false;
};
