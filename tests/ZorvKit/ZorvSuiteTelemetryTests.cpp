/*
 * Tests two separate helpers against temporary folders: a store of live status tiles, one JSON
 * file per app, and the autostart entry that launches the program at login. A published tile goes
 * to its app's file and may announce itself through the transport; reading gathers the files,
 * drops broken ones and those whose writer is gone, and sorts the rest. The login test points
 * XDG_CONFIG_HOME at its own folder before the first call and puts the old value back at the end.
 */
#include "ZorvKit/System/ZorvLaunchAtLogin.h"
#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class SilentTransport : public ZorvNotificationTransport
{
public:
    QStringList posted;
    void post(const QString& name) override { posted.append(name); }
    bool isAvailable() const override { return true; }
};

// Taken once and passed as the reader's clock too, so the offsets below stay exact however long
// the tests take.
const QDateTime testStart = QDateTime::currentDateTimeUtc();

// The default pid is this process, which is certain to be alive; a test passes another to make the
// writer the only thing wrong.
ZorvLiveActivityTile tile(ZorvSuiteApp app, int priority, const QDateTime& at, std::int32_t pid = getpid(),
                          std::optional<double> progress = std::nullopt)
{
    return ZorvLiveActivityTile::make(app, at, pid, "Ruler on", "Cetvel açık", "320 × 200 px", std::nullopt, progress,
                                      std::nullopt, ZorvLiveActivityTile::Tone::active, priority);
}

std::int32_t deadPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return static_cast<std::int32_t>(process.processId() > 0 ? process.processId() : 999999);
}

} // namespace

TEST(ZorvLiveActivityTile, ConstructionClampsAndFillsTheSymbol)
{
    EXPECT_EQ(tile(ZorvSuiteApp::zorvDesign, 0, testStart, 1, 1.7).progress, 1.0);
    EXPECT_EQ(tile(ZorvSuiteApp::zorvDesign, 0, testStart, 1, -0.2).progress, 0.0);
    const ZorvLiveActivityTile none = tile(ZorvSuiteApp::zorvDesign, 0, testStart);
    // Unset optional fields are left out of the JSON altogether, not written as null.
    EXPECT_FALSE(none.toJson().contains(QStringLiteral("progress")));
    EXPECT_FALSE(none.toJson().contains(QStringLiteral("secondaryMetric")));
    EXPECT_EQ(none.symbolName, ZorvSuiteApp(ZorvSuiteApp::zorvDesign).symbolName());
    EXPECT_EQ(none.id(), QStringLiteral("ZorvDesign"));
    const auto decoded = ZorvLiveActivityTile::fromJson(none.toJson());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->primaryMetric, none.primaryMetric);
    QJsonObject badTone = none.toJson();
    badTone.insert(QStringLiteral("tone"), QStringLiteral("loud"));
    EXPECT_FALSE(ZorvLiveActivityTile::fromJson(badTone).has_value());
}

TEST(ZorvLiveActivityTile, FreshnessNeedsATimelyLiveWriter)
{
    EXPECT_TRUE(tile(ZorvSuiteApp::zorvDesign, 0, testStart.addSecs(10)).isFresh(testStart, 30))
        << "future within the window";
    EXPECT_FALSE(tile(ZorvSuiteApp::zorvDesign, 0, testStart.addSecs(-31)).isFresh(testStart, 30));
    // From here the timestamp is ideal, so the pid alone decides. Zero and negative numbers name
    // no single process.
    EXPECT_FALSE(tile(ZorvSuiteApp::zorvDesign, 0, testStart, 0).isFresh(testStart, 30));
    EXPECT_FALSE(tile(ZorvSuiteApp::zorvDesign, 0, testStart, -5).isFresh(testStart, 30));
    EXPECT_FALSE(tile(ZorvSuiteApp::zorvDesign, 0, testStart, deadPid()).isFresh(testStart, 30));
    EXPECT_TRUE(ZorvSuiteTelemetryBus::isPIDAlive(getpid()));
    // To an ordinary user, signalling process 1 is refused for lack of permission, which still
    // proves that it exists.
    EXPECT_TRUE(ZorvSuiteTelemetryBus::isPIDAlive(1)) << "someone else's process is alive too";
}

TEST(ZorvSuiteTelemetryBus, PublishReadOrderAndClear)
{
    QTemporaryDir dir;
    SilentTransport transport;
    const ZorvSuiteTelemetryBus bus(dir.path(), &transport);
    EXPECT_TRUE(bus.tileFile(ZorvSuiteApp::zorvDesign).endsWith(QStringLiteral("/LiveTiles/zorvdesign.json")));

    bus.publishLiveTile(tile(ZorvSuiteApp::zorvDesign, 4, testStart.addSecs(-5)), true);
    bus.publishLiveTile(tile(ZorvSuiteApp::zorvDesign, 4, testStart.addSecs(-2)), true); // replaces the first
    bus.publishLiveTile(tile(ZorvSuiteApp::zorvClip, 4, testStart.addSecs(-1)), false);
    bus.publishLiveTile(tile(ZorvSuiteApp::zorvColor, 5, testStart.addSecs(-9)), true);
    bus.publishLiveTile(tile(ZorvSuiteApp::zorvNotes, 9, testStart, deadPid()), true);
    QFile garbage(QDir(bus.tilesDirectory()).filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("{");
    garbage.close();
    // Five tiles were published but the zorvClip one passed false, so four announcements remain;
    // replacing a tile announces it again.
    EXPECT_EQ(transport.posted.count(ZorvSuiteTelemetryBus::telemetryUpdatedNotification()), 4);
    EXPECT_EQ(ZorvSuiteTelemetryBus::telemetryUpdatedNotification(),
              QStringLiteral("com.corvane.suite.telemetryUpdated"));

    const auto tiles = bus.readLiveTiles(testStart, 30);
    QStringList order;
    for (const ZorvLiveActivityTile& t : tiles) {
        order.append(t.app.rawValue());
    }
    // Higher priority comes first, then the newer time: zorvColor has 5, and of the two with 4
    // zorvClip is one second old and zorvDesign two. zorvNotes would lead with 9 but its writer is
    // gone, and broken.json is skipped.
    EXPECT_EQ(order, (QStringList{"ZorvColor", "ZorvClip", "ZorvDesign"}));
    EXPECT_EQ(tiles[2].timestamp.toSecsSinceEpoch(), testStart.addSecs(-2).toSecsSinceEpoch())
        << "the second publication";

    bus.clearLiveTile(ZorvSuiteApp::zorvDesign);
    // The second call finds no file and must pass quietly.
    bus.clearLiveTile(ZorvSuiteApp::zorvDesign);
    EXPECT_FALSE(QFile::exists(bus.tileFile(ZorvSuiteApp::zorvDesign)));
    EXPECT_EQ(bus.readLiveTiles(testStart, 30).size(), 2u);
}

TEST(ZorvLaunchAtLogin, AutostartEntryWrittenHiddenAndRemoved)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_TRUE(ZorvLaunchAtLogin::entryPath().endsWith(QStringLiteral("/autostart/com.corvane.zorvdesign.desktop")));
    EXPECT_FALSE(ZorvLaunchAtLogin::isEnabled());

    ASSERT_TRUE(ZorvLaunchAtLogin::setEnabled(true, QStringLiteral("/opt/zorv design/bin/zorvdesign")));
    EXPECT_TRUE(ZorvLaunchAtLogin::isEnabled());
    QFile entry(ZorvLaunchAtLogin::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=\"/opt/zorv design/bin/zorvdesign\"\n"));
    entry.close();

    ASSERT_TRUE(entry.open(QIODevice::Append));
    // The blanks around the equals sign are part of the test: the key must be recognised with
    // them.
    entry.write("Hidden = true\n");
    entry.close();
    EXPECT_FALSE(ZorvLaunchAtLogin::isEnabled()) << "a hidden entry does not start anything";

    EXPECT_TRUE(ZorvLaunchAtLogin::setEnabled(false));
    EXPECT_FALSE(QFile::exists(ZorvLaunchAtLogin::entryPath()));
    EXPECT_TRUE(ZorvLaunchAtLogin::setEnabled(false)) << "already off";

    // A file where the autostart folder should be: the change fails and says so.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("autostart")));
    // A directory of this name would keep the plain file from being opened, so it goes first.
    QDir(QDir(dir.path()).filePath(QStringLiteral("autostart"))).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(ZorvLaunchAtLogin::setEnabled(true, QStringLiteral("/usr/bin/zorvdesign")));
    EXPECT_FALSE(ZorvLaunchAtLogin::isEnabled());
    // If the variable was unset, this leaves it empty, which the XDG base directory rules treat
    // the same way.
    qputenv("XDG_CONFIG_HOME", previous);
}
