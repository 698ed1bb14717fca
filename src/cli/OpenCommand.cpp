// zorvdesign-cli open: hands zorvdesign:// URLs to the running application, as a second launch of
// the application does.

#include "CliCommand.h"
#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvDesignCore/Services/DesignInstanceClient.h"

#include <QUrl>

namespace Cli {

namespace {

// All URLs are parsed before the first is handed over, so one bad URL among three means none is
// sent. With no URL the loop does nothing and the empty list is still handed off, which brings up
// the studio.
int openURLs(const Invocation& invocation)
{
    for (const QString& text : invocation.positionals) {
        if (!DesignURLCommand::parse(QUrl(text))) {
            return invocation.usage(QStringLiteral("Not a ZorvDesign command URL: ") + text);
        }
    }
    const auto handed =
        DesignInstanceClient::handOff(invocation.positionals, DesignInstanceClient::activationTokenFromEnvironment());
    if (!handed) {
        return invocation.fail(handed.error());
    }
    return success;
}

} // namespace

// The second name is empty because open has no subcommand; any number of URLs is accepted, none
// included.
std::vector<Command> openCommands()
{
    return {
        {QStringLiteral("open"),
         {},
         QStringLiteral("[URL...]"),
         QStringLiteral("Hand zorvdesign:// URLs to the running ZorvDesign (none: bring up its studio)."),
         {},
         {},
         0,
         -1,
         openURLs},
    };
}

} // namespace Cli
