// The Wayland eyedropper talks to the desktop portal without ever waiting on it: a portal that
// holds its reply (another pick is on screen) leaves the event loop running, an answer that comes
// before the reply is not lost, a second pick and the sampler's end close the pending request, and
// a desktop with no picker says so instead of doing nothing.

#include "ZorvDesignApp/Overlays/PortalScreenColorSampler.h"
#include "support/EventPump.h"
#include "support/FakeBusService.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The portal, as another process on the bus: it records PickColor calls (held, so the test decides
// when and in which order the reply and the Response go out) and Close calls.
class FakePortal : public FakeDesktopPortal
{
public:
    explicit FakePortal(bool offersScreenshot = true)
        : FakeDesktopPortal(QStringLiteral("fake-portal")), m_offersScreenshot(offersScreenshot)
    {
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == u"Close") {
            closed.append(message.path());
            return true;
        }
        if (message.member() == u"PickColor") {
            if (!m_offersScreenshot) {
                connection.send(
                    message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such interface")));
                return true;
            }
            message.setDelayedReply(true);
            calls.append(message);
            return true;
        }
        return false;
    }

    // The path the portal gives a call's Request: sender and handle_token.
    static QString requestPath(const QDBusMessage& call)
    {
        const QVariantMap options = qdbus_cast<QVariantMap>(call.arguments().at(1));
        return objectPath(call, options.value(QStringLiteral("handle_token")).toString());
    }

    void reply(const QDBusMessage& call)
    {
        m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(requestPath(call)))));
    }

    void respond(const QDBusMessage& call, uint code, double r = 0, double g = 0, double b = 0)
    {
        QVariantMap results;
        if (code == 0) {
            QDBusArgument color;
            color.beginStructure();
            color << r << g << b;
            color.endStructure();
            results.insert(QStringLiteral("color"), QVariant::fromValue(color));
        }
        QDBusMessage signal = QDBusMessage::createSignal(
            requestPath(call), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        m_bus.send(signal);
    }

    QList<QDBusMessage> calls;
    QStringList closed;

private:
    bool m_offersScreenshot;
};

struct Picks
{
    int calls = 0;
    ScreenColorSampler::Outcome last;
    ScreenColorSampler::Handler handler()
    {
        return [this](const ScreenColorSampler::Outcome& outcome) {
            ++calls;
            last = outcome;
        };
    }
};

bool hasBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

// A portal of our own on the session bus, for the tests that talk to one.
class PortalOnTheBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!hasBus()) {
            GTEST_SKIP() << "no session bus";
        }
        ASSERT_TRUE(portal.ownsName());
    }

    // Starts `first` and waits until the portal holds its call.
    ::testing::AssertionResult startFirstPick(PortalScreenColorSampler& sampler)
    {
        sampler.pick(first.handler());
        if (!pumpUntil([&] { return portal.calls.size() == 1; })) {
            return ::testing::AssertionFailure() << "the portal never saw the pick";
        }
        return ::testing::AssertionSuccess();
    }

    FakePortal portal;
    Picks first;
    Picks second;
};

} // namespace

TEST(PortalScreenColorSampler, AnswersArriveWhicheverWayTheyCome)
{
    if (!hasBus()) {
        GTEST_SKIP() << "no session bus";
    }
    using Failure = ScreenColorSampler::Failure;
    const struct
    {
        const char* what;
        bool responseBeforeReply;
        uint code;
        std::optional<QString> hex;
        Failure failure;
    } cases[] = {
        {"reply, then the colour", false, 0, QStringLiteral("#336699"), Failure::none},
        {"the colour before the reply", true, 0, QStringLiteral("#336699"), Failure::none},
        {"the user cancels", false, 1, std::nullopt, Failure::none},
        {"the portal fails", false, 2, std::nullopt, Failure::failed},
    };
    FakePortal portal;
    ASSERT_TRUE(portal.ownsName());
    PortalScreenColorSampler sampler;
    for (const auto& c : cases) {
        portal.calls.clear();
        Picks picks;
        sampler.pick(picks.handler());
        EXPECT_EQ(picks.calls, 0) << c.what << ": pick returns before any answer";
        ASSERT_TRUE(pumpUntil([&] { return !portal.calls.isEmpty(); })) << c.what;
        const QDBusMessage call = portal.calls.first();
        if (c.responseBeforeReply) {
            portal.respond(call, c.code, 0.2, 0.4, 0.6);
            portal.reply(call);
        } else {
            portal.reply(call);
            pumpFor(200);
            portal.respond(call, c.code, 0.2, 0.4, 0.6);
        }
        ASSERT_TRUE(pumpUntil([&] { return picks.calls > 0; })) << c.what;
        pumpFor(200);
        EXPECT_EQ(picks.calls, 1) << c.what;
        EXPECT_EQ(picks.last.color ? std::optional(picks.last.color->hexString()) : std::nullopt, c.hex) << c.what;
        EXPECT_EQ(picks.last.failure, c.failure) << c.what;
        EXPECT_FALSE(sampler.isPicking()) << c.what;
    }
}

TEST(PortalScreenColorSampler, ADesktopWithoutAPickerSaysSo)
{
    if (!hasBus()) {
        GTEST_SKIP() << "no session bus";
    }
    using Failure = ScreenColorSampler::Failure;
    // (A bus with no portal at all is not tried: the bus would start the real one if installed.)
    {
        FakePortal portal(false); // a portal without the Screenshot interface
        ASSERT_TRUE(portal.ownsName());
        PortalScreenColorSampler sampler;
        Picks picks;
        sampler.pick(picks.handler());
        ASSERT_TRUE(pumpUntil([&] { return picks.calls > 0; }));
        EXPECT_EQ(picks.last.failure, Failure::unavailable);
    }
    {
        PortalScreenColorSampler sampler(QDBusConnection(QStringLiteral("never-connected")));
        Picks picks;
        sampler.pick(picks.handler());
        EXPECT_EQ(picks.calls, 1);
        EXPECT_EQ(picks.last.failure, Failure::unavailable);
    }
}

// The portal holds its reply while another pick is on screen: the event loop keeps running, a
// second pick cancels the first and closes its request, and the first's late answer is ignored.
TEST_F(PortalOnTheBus, AHeldReplyNeverBlocksAndASecondPickClosesTheFirst)
{
    PortalScreenColorSampler sampler;
    ASSERT_TRUE(startFirstPick(sampler)) << "the loop runs while the reply is held";
    EXPECT_EQ(first.calls, 0);

    sampler.pick(second.handler());
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last.color.has_value());
    EXPECT_EQ(first.last.failure, ScreenColorSampler::Failure::none);
    ASSERT_TRUE(pumpUntil([&] { return portal.calls.size() == 2 && !portal.closed.isEmpty(); }));
    EXPECT_EQ(portal.closed, QStringList{FakePortal::requestPath(portal.calls.at(0))});

    portal.reply(portal.calls.at(0));
    portal.respond(portal.calls.at(0), 0, 1, 0, 0);
    pumpFor(200);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0) << "the first request's answer is not the second's";

    portal.reply(portal.calls.at(1));
    portal.respond(portal.calls.at(1), 0, 0, 1, 0);
    ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(second.last.color->hexString(), QStringLiteral("#00FF00"));
}

// The first pick's answer already on its way (received, not yet delivered) when a second pick
// starts is still not the second pick's.
TEST_F(PortalOnTheBus, AnAnswerQueuedBeforeASecondPickIsNotTheSecondsAnswer)
{
    PortalScreenColorSampler sampler;
    ASSERT_TRUE(startFirstPick(sampler));
    portal.reply(portal.calls.at(0));
    portal.respond(portal.calls.at(0), 0, 1, 0, 0);
    // QtDBus's own thread takes the answer in and queues it for this one, which is not running.
    QThread::msleep(300);
    sampler.pick(second.handler());
    pumpFor(200);
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last.color.has_value()) << "the first pick was replaced, not answered";
    EXPECT_EQ(second.calls, 0) << "the first request's answer is not the second's";
    ASSERT_TRUE(pumpUntil([&] { return portal.calls.size() == 2; }));
    portal.reply(portal.calls.at(1));
    portal.respond(portal.calls.at(1), 0, 0, 1, 0);
    ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(second.last.color->hexString(), QStringLiteral("#00FF00"));
}

TEST_F(PortalOnTheBus, EndingMidPickClosesTheRequestAndCallsNothing)
{
    {
        PortalScreenColorSampler sampler;
        ASSERT_TRUE(startFirstPick(sampler));
    }
    ASSERT_TRUE(pumpUntil([&] { return !portal.closed.isEmpty(); }));
    portal.reply(portal.calls.first());
    portal.respond(portal.calls.first(), 0, 1, 1, 1);
    pumpFor(200);
    EXPECT_EQ(first.calls, 0);
}
