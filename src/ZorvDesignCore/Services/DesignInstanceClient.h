#pragma once

// The running application on the session bus: its name and the calls that hand it URLs or ask it
// to bring up the studio. Used by a second launch and by `zorvdesign-cli open`.

#include <QString>
#include <QStringList>

namespace DesignInstanceClient {

inline const QString serviceName = QStringLiteral("com.corvane.zorvdesign");
inline const QString objectPath = QStringLiteral("/com/corvane/zorvdesign");
inline const QString interfaceName = QStringLiteral("com.corvane.zorvdesign.Instance");

// True when a process owns the name on the session bus.
bool isRunning();
// URLs in order, or with none an activate request carrying the startup token. On failure the
// message says why (no session bus, no running instance, the call failed).
bool handOff(const QStringList& urls, const QString& activationToken, QString* error = nullptr);
// The startup token the desktop gave this process (XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID).
QString activationTokenFromEnvironment();

} // namespace DesignInstanceClient
