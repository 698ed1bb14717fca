/*
 * Tests a command mailbox where a target app has one command file and a named notification serves
 * as its doorbell. Table rows go straight to the JSON decoder, while the fixture tests send
 * envelopes through enqueue and back out through peek, consume or a listener. Peek and consume are
 * handed a fixed clock value, so age limits are tested without waiting; the listener takes no
 * clock, so its envelopes carry the real time. Its deliveries arrive while the event loop is
 * pumped, for as long as the returned token is held.
 */
#include "ZorvKit/System/ZorvSuiteCommandBus.h"
#include "support/EventPump.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// A doorbell inside the process: what is posted is heard at once.
class LoopbackTransport : public ZorvNotificationTransport
{
public:
    void post(const QString& name) override { Q_EMIT notificationReceived(name); }
    bool isAvailable() const override { return true; }
};

const QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0), Qt::UTC);

// Each call draws a fresh id, so two envelopes from here differ even when their other fields
// match. The braces fill the members by position, which ties this list to the order in which the
// envelope declares them.
ZorvSuiteCommandEnvelope envelope(ZorvSuiteApp target = ZorvSuiteApp::zorvDesign, QDateTime at = now)
{
    return {QUuid::createUuid(),
            at,
            ZorvSuiteApp::zorvClip,
            target,
            ZorvSuiteCommandKind::designToggleRuler,
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

// The folder is made first because nothing may have been enqueued yet. A failed ASSERT leaves only
// this helper, not the calling test, and the data is flushed when file closes at the end of the
// scope.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

struct DecodeCase
{
    const char* name;
    const char* json;
    bool decodes;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnvelopeDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

class CommandBus : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    LoopbackTransport transport;
    // Members are destroyed in reverse order, so the bus goes before the transport and the folder
    // it was given. Keep it declared last.
    ZorvSuiteCommandBus bus{dir.path(), &transport};
    QString file() const { return bus.commandFile(ZorvSuiteApp::zorvDesign); }
};

} // namespace

TEST_P(EnvelopeDecoding, RequiredKeysAndKnownNames)
{
    const DecodeCase& c = GetParam();
    // Text that is not valid JSON turns into an empty object here, so a row that should be refused
    // must still be well formed for its own reason to be the one tested.
    const auto decoded = ZorvSuiteCommandEnvelope::fromJson(QJsonDocument::fromJson(c.json).object());
    EXPECT_EQ(decoded.has_value(), c.decodes) << c.json;
}

// Has no opening brace and ends in a comma, so a row wraps it and adds the remaining keys. The
// noTimestamp row spells everything out because it leaves out one of these keys.
#define BASE R"("id":"5F0C1B2A-3D4E-4F60-8A7B-9C0D1E2F3A4B","timestamp":"2026-12-13T10:00:00Z","sourceApp":"ZorvClip",)"

INSTANTIATE_TEST_SUITE_P(
    Table, EnvelopeDecoding,
    ::testing::Values(
        DecodeCase{"minimal", "{" BASE R"("targetApp":"ZorvDesign","kind":"designToggleRuler"})", true},
        DecodeCase{
            "allOptional",
            "{" BASE
            R"("targetApp":"ZorvDesign","kind":"designToggleRuler","targetPID":42,"targetName":"x","payload":"y"})",
            true},
        DecodeCase{"nullOptional", "{" BASE R"("targetApp":"ZorvDesign","kind":"designToggleRuler","payload":null})",
                   true},
        DecodeCase{"unknownKind", "{" BASE R"("targetApp":"ZorvDesign","kind":"designExplode"})", false},
        DecodeCase{"unknownApp", "{" BASE R"("targetApp":"ZorvMystery","kind":"designToggleRuler"})", false},
        DecodeCase{"appWrongCase", "{" BASE R"("targetApp":"zorvdesign","kind":"designToggleRuler"})", false},
        DecodeCase{
            "noTimestamp",
            R"({"id":"5F0C1B2A-3D4E-4F60-8A7B-9C0D1E2F3A4B","sourceApp":"ZorvClip","targetApp":"ZorvDesign","kind":"designToggleRuler"})",
            false},
        DecodeCase{"pidNotInteger", "{" BASE R"("targetApp":"ZorvDesign","kind":"designToggleRuler","targetPID":1.5})",
                   false},
        DecodeCase{"payloadNotText", "{" BASE R"("targetApp":"ZorvDesign","kind":"designToggleRuler","payload":7})",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZorvSuiteTables, AppsKindsAndNames)
{
    EXPECT_EQ(ZorvSuiteApp::allCases.size(), 49u);
    EXPECT_EQ(ZorvSuiteCommandKind::allCases.size(), 139u);
    EXPECT_EQ(ZorvSuiteApp(ZorvSuiteApp::zorvDesign).rawValue(), QStringLiteral("ZorvDesign"));
    EXPECT_EQ(ZorvSuiteApp(ZorvSuiteApp::zorvDesign).bundleIdentifier(), QStringLiteral("com.corvane.zorvdesign"));
    EXPECT_EQ(ZorvSuiteCommandBus::notificationName(ZorvSuiteApp::zorvDesign),
              QStringLiteral("com.corvane.suite.command.zorvdesign"));
    // A set drops repeats, so 49 names for 49 apps means no two share one; a clash would put two
    // apps' commands in the same file.
    QSet<QString> names;
    for (ZorvSuiteApp::Case app : ZorvSuiteApp::allCases) {
        names.insert(ZorvSuiteApp(app).lowercaseName());
    }
    EXPECT_EQ(names.size(), 49) << "lower-case names must be distinct: they name files";
    const ZorvSuiteCommandEnvelope original = envelope();
    EXPECT_EQ(ZorvSuiteCommandEnvelope::fromJson(original.toJson()), original);
}

TEST_F(CommandBus, ConsumesOnceAndOnlyTheNewest)
{
    EXPECT_TRUE(file().endsWith(QStringLiteral("/Commands/zorvdesign-cmd.json")));
    ZorvSuiteCommandEnvelope first = envelope();
    first.payload = QStringLiteral("first");
    ZorvSuiteCommandEnvelope second = envelope();
    second.payload = QStringLiteral("second");
    ASSERT_TRUE(bus.enqueue(first));
    ASSERT_TRUE(bus.enqueue(second));
    EXPECT_EQ(bus.peekPendingCommand(ZorvSuiteApp::zorvDesign, now), second);
    EXPECT_TRUE(QFile::exists(file())) << "peeking leaves the file";
    EXPECT_EQ(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now), second);
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_FALSE(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value());
}

TEST_F(CommandBus, TheTimeWindowIsTwentyFiveSecondsBothWays)
{
    // Seconds relative to the reader's clock. The limit is inclusive: a command 25 seconds old
    // passes and one of 26 does not, and 25 still pass for a sender whose clock runs ahead.
    const std::pair<int, bool> cases[] = {{-25, true}, {-26, false}, {20, true}, {25, true}, {30, false}};
    for (const auto& [offset, accepted] : cases) {
        ASSERT_TRUE(bus.enqueue(envelope(ZorvSuiteApp::zorvDesign, now.addSecs(offset))));
        EXPECT_EQ(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value(), accepted) << offset;
        EXPECT_FALSE(QFile::exists(file())) << "consumed whatever it held";
    }
}

TEST_F(CommandBus, UntrustedFilesAreDeletedAndIgnored)
{
    // Addressed to someone else, but dropped into our slot.
    writeFile(file(), QJsonDocument(envelope(ZorvSuiteApp::zorvClip).toJson()).toJson());
    EXPECT_FALSE(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value());
    EXPECT_FALSE(QFile::exists(file()));

    writeFile(file(), "{ not json");
    EXPECT_FALSE(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value());
    EXPECT_FALSE(QFile::exists(file()));

    QByteArray huge = QJsonDocument(envelope().toJson()).toJson();
    // Index 1 is just behind the opening brace, so the text stays valid JSON with one extra key of
    // 102,400 characters. Size is then the only ground for refusing it.
    huge.insert(1, QByteArray("\"padding\":\"") + QByteArray(100 * 1024, 'x') + "\",");
    writeFile(file(), huge);
    EXPECT_FALSE(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value());
    EXPECT_FALSE(QFile::exists(file()));

    // A link planted in the slot is removed; what it points to is neither read nor touched.
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("precious.json"));
    writeFile(outside, QJsonDocument(envelope().toJson()).toJson());
    // The link can be made because the previous consume emptied the slot. Its target holds an
    // envelope that would pass if read, so an empty result shows the link was not followed.
    ASSERT_TRUE(QFile::link(outside, file()));
    EXPECT_FALSE(bus.consumePendingCommand(ZorvSuiteApp::zorvDesign, now).has_value());
    EXPECT_FALSE(QFileInfo(file()).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(CommandBus, ListeningDeliversOnTheMainThread)
{
    // Written before listening starts: picked up by the start-up check.
    ASSERT_TRUE(bus.enqueue(envelope(ZorvSuiteApp::zorvDesign, QDateTime::currentDateTimeUtc())));
    std::vector<ZorvSuiteCommandEnvelope> received;
    bool onMainThread = true;
    // The handler captures locals by reference. The token is declared after them and so released
    // first, which ends the listening before they go.
    auto token = bus.startListening(ZorvSuiteApp::zorvDesign, [&](const ZorvSuiteCommandEnvelope& e) {
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        received.push_back(e);
    });
    EXPECT_TRUE(received.empty()) << "nothing runs inline";
    pumpUntil([&] { return !received.empty(); }, 2000);
    ASSERT_EQ(received.size(), 1u);

    // A doorbell for someone else does nothing; ours takes the file.
    ASSERT_TRUE(bus.enqueue(envelope(ZorvSuiteApp::zorvDesign, QDateTime::currentDateTimeUtc())));
    bus.ring(ZorvSuiteApp::zorvClip);
    // Nothing is expected, so the full time has to pass. It also shows that enqueue by itself does
    // not wake the listener.
    pumpFor(100);
    EXPECT_EQ(received.size(), 1u);
    bus.ring(ZorvSuiteApp::zorvDesign);
    bus.ring(ZorvSuiteApp::zorvDesign); // the second ring finds no file
    pumpUntil([&] { return received.size() >= 2; }, 2000);
    pumpFor(100);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(onMainThread);

    token.reset();
    ASSERT_TRUE(bus.enqueue(envelope(ZorvSuiteApp::zorvDesign, QDateTime::currentDateTimeUtc())));
    bus.ring(ZorvSuiteApp::zorvDesign);
    pumpFor(200);
    EXPECT_EQ(received.size(), 2u) << "a released listener delivers nothing";
}
