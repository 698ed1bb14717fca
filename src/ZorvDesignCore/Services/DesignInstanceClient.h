#pragma once

// The running application on the session bus: its name and the calls that hand it URLs or ask it
// to bring up the studio. Used by a second launch and by `zorvdesign-cli open`.

#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QString>
#include <QStringList>

namespace DesignInstanceClient {

inline const QString serviceName = QStringLiteral("com.corvane.zorvdesign");
inline const QString objectPath = QStringLiteral("/com/corvane/zorvdesign");
inline const QString interfaceName = QStringLiteral("com.corvane.zorvdesign.Instance");

// What one call may carry. Any process of the session can call; past these a call is refused
// whole, so a flood of URLs cannot stall the studio and an outsized token cannot bloat the
// environment every helper process inherits.
inline constexpr qsizetype maxURLsPerCall = 64;
inline constexpr qsizetype maxURLLength = 4096;
inline constexpr qsizetype maxActivationTokenLength = 512;

// Success when a call with these arguments is within bounds; otherwise why it is refused.
ZorvExpected<void, QString> admissible(const QStringList& urls, const QString& activationToken);

// True when a process owns the name on the session bus.
bool isRunning();
// URLs in order (in calls of at most maxURLsPerCall), or with none an activate request carrying
// the startup token; a token past its bound is left out. A failure says why (no session bus, no
// running instance, a URL too long, the call failed).
ZorvExpected<void, QString> handOff(const QStringList& urls, const QString& activationToken);
// The startup token the desktop gave this process (XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID).
QString activationTokenFromEnvironment();

} // namespace DesignInstanceClient
