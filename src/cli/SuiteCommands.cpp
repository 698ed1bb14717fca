// suite send|peek|tiles|apps|kinds

#include "CliCommand.h"
#include "ZorvKit/System/ZorvSuiteCommandBus.h"
#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QJsonArray>

#include <limits>

namespace Cli {
namespace {

// Turns a name into an application, or prints the usage message and returns empty. Callers then
// return usageError without a message of their own.
std::optional<ZorvSuiteApp> appArgument(const Invocation& invocation, const QString& text)
{
    const auto app = ZorvSuiteApp::fromRawValue(text);
    if (!app) {
        invocation.usage(QStringLiteral("\"%1\" is not an application of the suite (see suite apps)").arg(text));
    }
    return app;
}

// Checks all arguments and builds the complete envelope before the bus is touched, so a usage
// mistake queues nothing.
int suiteSend(const Invocation& invocation)
{
    const auto kind = ZorvSuiteCommandKind::fromRawValue(invocation.positionals.first());
    if (!kind) {
        return invocation.usage(
            QStringLiteral("\"%1\" is not a command kind (see suite kinds)").arg(invocation.positionals.first()));
    }
    const auto to = invocation.option(QStringLiteral("to"));
    if (!to) {
        return invocation.usage(QStringLiteral("suite send needs --to APP"));
    }
    const auto target = appArgument(invocation, *to);
    // Without --from the command is sent in the name of ZorvDesign. Both names are looked up
    // before either is tested, so two wrong ones are both reported in one run.
    const auto source =
        appArgument(invocation, invocation.option(QStringLiteral("from")).value_or(QStringLiteral("ZorvDesign")));
    if (!target || !source) {
        return usageError;
    }
    // Filled by position, so the values must keep the order of the struct's fields. The process id
    // starts out empty and is set below only when --target-pid is given.
    ZorvSuiteCommandEnvelope envelope{QUuid::createUuid(),
                                      QDateTime::currentDateTimeUtc(),
                                      *source,
                                      *target,
                                      *kind,
                                      std::nullopt,
                                      invocation.option(QStringLiteral("target-name")),
                                      invocation.option(QStringLiteral("payload"))};
    if (const auto pid = invocation.option(QStringLiteral("target-pid"))) {
        const auto value = parseInteger(*pid);
        // Tested against the 32-bit range before the cast, which would otherwise change the
        // number: 2147483647 passes, 2147483648 is refused.
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            return invocation.usage(QStringLiteral("--target-pid needs a whole number"));
        }
        envelope.targetPID = static_cast<std::int32_t>(*value);
    }
    const ZorvSuiteCommandBus bus(invocation.option(QStringLiteral("dir")));
    // Queued before the ring, so that an application woken by it finds the command already there.
    // If the write fails nothing is rung.
    if (!bus.enqueue(envelope)) {
        return invocation.fail(QStringLiteral("could not write %1").arg(bus.commandFile(*target)));
    }
    bus.ring(*target);
    // The id of the queued envelope is the sole output, so a script can capture it.
    invocation.out << ZorvStrictJson::uuidText(envelope.id) << '\n';
    return success;
}

// Shows the waiting command and leaves it in place for its application. Having none is reported as
// a failure, so a script can tell from the exit status alone.
int suitePeek(const Invocation& invocation)
{
    const auto app = appArgument(invocation, invocation.positionals.first());
    if (!app) {
        return usageError;
    }
    const ZorvSuiteCommandBus bus(invocation.option(QStringLiteral("dir")));
    const auto envelope = bus.peekPendingCommand(*app, QDateTime::currentDateTimeUtc());
    if (!envelope) {
        return invocation.fail(QStringLiteral("no pending command for %1").arg(app->rawValue()));
    }
    if (invocation.json()) {
        invocation.printJson(envelope->toJson());
    } else {
        // The text form gives kind, sender and time; payload and target are left to --json.
        invocation.out << envelope->kind.rawValue() << " from " << envelope->sourceApp.rawValue() << " at "
                       << ZorvStrictJson::isoDateText(envelope->timestamp) << '\n';
    }
    return success;
}

// Unlike suitePeek, finding nothing counts as success: --json then prints an empty array and the
// text form prints no lines.
int suiteTiles(const Invocation& invocation)
{
    // In seconds. The help text in suiteCommands names the same default, so change both together.
    double maxAge = 30;
    if (const auto text = invocation.option(QStringLiteral("max-age"))) {
        const auto value = parseNumber(*text);
        // Zero is allowed; a negative age or text that is no number is refused.
        if (!value || *value < 0) {
            return invocation.usage(QStringLiteral("--max-age needs a number of seconds"));
        }
        maxAge = *value;
    }
    const ZorvSuiteTelemetryBus bus(invocation.option(QStringLiteral("dir")));
    // The clock is read once, so all tiles are judged against the same moment.
    const auto tiles = bus.readLiveTiles(QDateTime::currentDateTimeUtc(), maxAge);
    if (invocation.json()) {
        QJsonArray array;
        for (const ZorvLiveActivityTile& tile : tiles) {
            array.append(tile.toJson());
        }
        invocation.printJson(array);
        return success;
    }
    for (const ZorvLiveActivityTile& tile : tiles) {
        // The separator is printed together with the second metric, so a tile without one does not
        // end in a stray dot.
        invocation.out << tile.app.rawValue() << "  " << tile.titleEN << " — " << tile.primaryMetric
                       << (tile.secondaryMetric ? QStringLiteral(" · ") + *tile.secondaryMetric : QString()) << '\n';
    }
    return success;
}

// Prints the exact spellings that appArgument accepts, one per line, which is why its error
// message points here.
int suiteApps(const Invocation& invocation)
{
    for (ZorvSuiteApp::Case app : ZorvSuiteApp::allCases) {
        invocation.out << ZorvSuiteApp(app).rawValue() << '\n';
    }
    return success;
}

// The same for the first argument of suite send, taken from the case list so that a new kind
// appears without a change here.
int suiteKinds(const Invocation& invocation)
{
    for (ZorvSuiteCommandKind::Case kind : ZorvSuiteCommandKind::allCases) {
        invocation.out << ZorvSuiteCommandKind(kind).rawValue() << '\n';
    }
    return success;
}

} // namespace

// Peek and tiles share the one switch list. Send and peek require exactly one plain word, and
// their handlers take the first without testing for it, so lowering that minimum would need a
// check there.
std::vector<Command> suiteCommands()
{
    const QString group = QStringLiteral("suite");
    const QStringList json{QStringLiteral("json")};
    return {
        {group,
         QStringLiteral("send"),
         QStringLiteral(
             "KIND --to APP [--from APP] [--payload TEXT] [--target-name TEXT] [--target-pid N] [--dir DIR]"),
         QStringLiteral("Queue a command for an application and ring its notification, as a sibling does."),
         {},
         {QStringLiteral("to"), QStringLiteral("from"), QStringLiteral("payload"), QStringLiteral("target-name"),
          QStringLiteral("target-pid"), QStringLiteral("dir")},
         1,
         1,
         suiteSend},
        {group,
         QStringLiteral("peek"),
         QStringLiteral("APP [--json] [--dir DIR]"),
         QStringLiteral("The command waiting for an application, without taking it (exit 1 for none)."),
         json,
         {QStringLiteral("dir")},
         1,
         1,
         suitePeek},
        {group,
         QStringLiteral("tiles"),
         QStringLiteral("[--max-age SECONDS] [--json] [--dir DIR]"),
         QStringLiteral("Live activity tiles of running applications, highest priority first (default 30 s)."),
         json,
         {QStringLiteral("max-age"), QStringLiteral("dir")},
         0,
         0,
         suiteTiles},
        {group, QStringLiteral("apps"), {}, QStringLiteral("The applications of the suite."), {}, {}, 0, 0, suiteApps},
        {group,
         QStringLiteral("kinds"),
         {},
         QStringLiteral("The command kinds of the suite."),
         {},
         {},
         0,
         0,
         suiteKinds},
    };
}

} // namespace Cli
