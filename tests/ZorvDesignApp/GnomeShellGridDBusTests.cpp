// The screen grid's side of the GNOME Shell extension, on a private bus: which form the shell runs
// and whether it is enabled (from the shell's extension service and its state signal), what the
// application publishes for the extension to draw, and the grid switching between the shell and
// the X11 windows as the extension comes and goes.

#include "ZorvDesignApp/Platform/GnomeShellGridExtension.h"
#include "ZorvDesignApp/Platform/GnomeShellGridOverlay.h"
#include "ZorvDesignApp/Platform/GnomeShellGridPublisher.h"
#include "support/EventPump.h"
#include "support/FakeGnomeShell.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <gtest/gtest.h>

namespace {

using State = GnomeShellGridExtension::State;

// The X11 grid, recorded.
class RecordingOverlay : public DesignGuideOverlay
{
public:
    // Both show() and update() overwrite the recorded settings and hide() leaves them, so a test
    // can still read what arrived last.
    void show(const DesignGridConfig& config) override
    {
        shown = true;
        last = config;
    }
    void update(const DesignGridConfig& config) override { last = config; }
    void hide() override { shown = false; }
    void tearDown() override {}
    // The opposite of what the shell's grid answers, so the overlay's reply tells which of the two
    // is drawing.
    bool passesClicksToEveryWindow() const override { return false; }

    bool shown = false;
    DesignGridConfig last;
};

// PropertiesChanged as another process on the bus hears it.
class PropertiesListener : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // One list item for each signal, so the list's size is the number of signals heard and an
    // item's keys are the properties that signal carried.
    void changed(const QString&, const QVariantMap& values, const QStringList&) { changes.append(values); }

public:
    QList<QVariantMap> changes;
};

const QString importsForm = GnomeShellGridExtension::importsFormUuid;
const QString moduleForm = GnomeShellGridExtension::moduleFormUuid;

} // namespace

TEST(GnomeShellGridExtension, CountsTheFormThisShellRuns)
{
    struct Case
    {
        const char* name;
        QHash<QString, int> states;
        State state;
        QString uuid;
    };
    // Read across the rows: a form at 1 is enabled; at 2, 3 or 6 it is disabled but still named;
    // at 4 it is passed over. So imports at 4 with module at 2 yields the module form as disabled,
    // and imports at 4 alone counts as not installed, with an empty uuid.
    const Case cases[] = {
        {"GNOME 43 running the imports form", {{importsForm, 1}, {moduleForm, 4}}, State::enabled, importsForm},
        {"GNOME 46 running the module form", {{importsForm, 4}, {moduleForm, 1}}, State::enabled, moduleForm},
        {"installed, not enabled", {{importsForm, 6}, {moduleForm, 4}}, State::disabled, importsForm},
        {"turned off", {{importsForm, 4}, {moduleForm, 2}}, State::disabled, moduleForm},
        {"failed to load", {{importsForm, 3}}, State::disabled, importsForm},
        {"only the other version's form", {{importsForm, 4}}, State::notInstalled, QString()},
        {"not installed", {}, State::notInstalled, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGnomeShell shell;
        ASSERT_TRUE(shell.ownsName());
        // Set before the extension object exists, so its first question already gets this row's
        // answer.
        shell.states = c.states;
        GnomeShellGridExtension extension;
        // No events have run since the constructor, so no answer can have been taken in yet.
        EXPECT_EQ(extension.state(), State::unknown) << "nothing is known before the shell answers";
        // Waits for any answer and not for the expected one: a wrong state then fails below with
        // its value instead of running into the time limit.
        ASSERT_TRUE(pumpUntil([&] { return extension.state() != State::unknown; }));
        EXPECT_EQ(extension.state(), c.state);
        EXPECT_EQ(extension.uuid(), c.uuid);
    }
}

TEST(GnomeShellGridExtension, FollowsTheShellsStateSignalAndAShellThatIsNotThere)
{
    {
        // This block closes before the fake shell is made, so the object inside meets a bus
        // without a shell. That too must end in a definite state and not stay unknown.
        GnomeShellGridExtension extension;
        ASSERT_TRUE(pumpUntil([&] { return extension.state() != State::unknown; }));
        EXPECT_EQ(extension.state(), State::notInstalled) << "no shell on the bus";
    }
    FakeGnomeShell shell;
    shell.states = {{importsForm, 6}, {moduleForm, 4}};
    GnomeShellGridExtension extension;
    int changes = 0;
    // Connected before any events run, so the first answer is counted as well. The three changes
    // are unknown to disabled, disabled to enabled at 1, and enabled to disabled at 2; the other
    // extension's signal adds none.
    QObject::connect(&extension, &GnomeShellGridExtension::stateChanged, [&] { ++changes; });
    ASSERT_TRUE(pumpUntil([&] { return extension.state() == State::disabled; }));
    shell.change(importsForm, 1);
    EXPECT_TRUE(pumpUntil([&] { return extension.state() == State::enabled; }));
    shell.change(QStringLiteral("other@example.com"), 2);
    shell.change(importsForm, 2);
    EXPECT_TRUE(pumpUntil([&] { return extension.state() == State::disabled; }));
    EXPECT_EQ(changes, 3);
}

TEST(GnomeShellGridPublisher, PublishesTheGridAsTheExtensionReadsItAndTellsEveryChange)
{
    GnomeShellGridPublisher publisher;
    // Another process reading it, as GNOME Shell does.
    QDBusConnection reader = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("shell-reader"));
    ASSERT_TRUE(pumpUntil([&] {
        // This call may block, since the bus daemon answers it and not the publisher in this
        // thread.
        return reader.interface()->isServiceRegistered(GnomeShellGridPublisher::serviceName).value();
    })) << "the name is asked for without waiting";
    PropertiesListener listener;
    // Subscribed before the first publish(), or its signal would be missed. The connection is by
    // slot name, so the listed types must match the slot's signature exactly.
    ASSERT_TRUE(reader.connect(GnomeShellGridPublisher::serviceName, GnomeShellGridPublisher::objectPath,
                               QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                               &listener, SLOT(changed(QString, QVariantMap, QStringList))));
    // Asked without blocking: the publisher answers from this very thread.
    const auto read = [&](const char* name) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(GnomeShellGridPublisher::serviceName, GnomeShellGridPublisher::objectPath,
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << GnomeShellGridPublisher::interfaceName << QString::fromLatin1(name);
        QDBusPendingReply<QDBusVariant> reply = reader.asyncCall(get);
        pumpUntil([&] { return reply.isFinished(); });
        // A failed call gives an invalid QVariant, so the comparison at the caller fails instead
        // of passing on a default value.
        return reply.isValid() ? reply.value().variant() : QVariant();
    };
    EXPECT_EQ(read("Shown"), QVariant(false));

    DesignGridConfig grid;
    grid.columns = 40;
    // Three digits without a hash: each digit is doubled, so "abc" is published as "#AABBCC".
    grid.tintHex = QStringLiteral("abc");
    // An unreadable colour does not cost the guide its place; it is published with the fallback
    // "#FF6B9D".
    grid.customGuides.push_back(
        DesignGuideLine{QUuid::createUuid(), DesignGuideAxis::vertical, 120, QStringLiteral("nonsense")});
    // JSON has no number for NaN, so this guide is the one left out, although its colour is good.
    grid.customGuides.push_back(
        DesignGuideLine{QUuid::createUuid(), DesignGuideAxis::horizontal, std::nan(""), QStringLiteral("#47E6C1")});
    publisher.publish(true, grid);
    // One signal has to carry both properties: were they sent apart, the first change would lack
    // one of them.
    ASSERT_TRUE(pumpUntil([&] { return listener.changes.size() == 1; }));
    EXPECT_EQ(listener.changes.first().value(QStringLiteral("Shown")), QVariant(true));
    EXPECT_TRUE(listener.changes.first().contains(QStringLiteral("Grid")));
    EXPECT_EQ(read("Shown"), QVariant(true));
    const QJsonObject published = QJsonDocument::fromJson(read("Grid").toString().toUtf8()).object();
    EXPECT_EQ(published.value(QStringLiteral("columns")).toInt(), 24) << "clamped as the X11 painter clamps it";
    EXPECT_EQ(published.value(QStringLiteral("tintHex")).toString(), QStringLiteral("#AABBCC"));
    const QJsonArray guides = published.value(QStringLiteral("customGuides")).toArray();
    ASSERT_EQ(guides.size(), 1) << "a guide JSON cannot place is left out, not the whole grid";
    EXPECT_EQ(guides.first().toObject().value(QStringLiteral("colorHex")).toString(), QStringLiteral("#FF6B9D"));

    // The same again tells nothing; hiding tells Shown alone.
    publisher.publish(true, grid);
    publisher.publish(false, grid);
    ASSERT_TRUE(pumpUntil([&] { return listener.changes.size() == 2; }));
    // Signals arrive in the order sent. Had repeating the same grid sent one, it would have come
    // before this one and the second change would not be Shown alone.
    EXPECT_EQ(listener.changes.last(), (QVariantMap{{QStringLiteral("Shown"), false}}));
    // Qt keeps a named connection open until it is dropped by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("shell-reader"));
}

TEST(GnomeShellGridOverlay, DrawsThroughTheShellWhileTheExtensionIsEnabledAndOnX11Otherwise)
{
    FakeGnomeShell shell;
    shell.states = {{importsForm, 1}, {moduleForm, 4}};
    auto extension = std::make_shared<GnomeShellGridExtension>();
    auto fallback = std::make_unique<RecordingOverlay>();
    // The reference is taken before the overlay takes ownership, and so is the publisher's below.
    // Both are good only as long as the overlay lives. The extension is shared instead, so the
    // test can watch its state.
    RecordingOverlay& x11 = *fallback;
    auto publisher = std::make_unique<GnomeShellGridPublisher>();
    GnomeShellGridPublisher& published = *publisher;
    GnomeShellGridOverlay overlay(std::move(fallback), extension, std::move(publisher));
    // Until the shell has answered the state is unknown, so the checks after show() would not be
    // about an enabled extension.
    ASSERT_TRUE(pumpUntil([&] { return extension->state() == State::enabled; }));

    DesignGridConfig grid;
    grid.columns = 6;
    overlay.show(grid);
    EXPECT_TRUE(published.shown());
    EXPECT_FALSE(x11.shown) << "no window of ours is shown for the shell's grid";
    EXPECT_TRUE(overlay.passesClicksToEveryWindow());
    grid.columns = 8;
    overlay.update(grid);
    EXPECT_EQ(QJsonDocument::fromJson(published.gridText().toUtf8()).object().value(QStringLiteral("columns")).toInt(),
              8);

    // Turned off while shown: the X11 grid takes over, with the settings of the moment.
    shell.change(importsForm, 2);
    ASSERT_TRUE(pumpUntil([&] { return x11.shown; }));
    // No events run between the wait and this check, so the shell's grid must already be withdrawn
    // when the X11 one is up.
    EXPECT_FALSE(published.shown());
    // Both show() with 6 columns and update() with 8 came while the shell was drawing; the X11
    // grid must start from the 8.
    EXPECT_EQ(x11.last.columns, 8);
    EXPECT_FALSE(overlay.passesClicksToEveryWindow());
    // And back.
    shell.change(importsForm, 1);
    ASSERT_TRUE(pumpUntil([&] { return !x11.shown; }));
    EXPECT_TRUE(published.shown());

    overlay.hide();
    EXPECT_FALSE(published.shown());
    EXPECT_FALSE(x11.shown);
    // Enabled while hidden shows nothing.
    shell.change(importsForm, 2);
    shell.change(importsForm, 1);
    // Nothing is expected to happen, so there is no condition to wait for. The predicate never
    // holds, and events run until the limit is used up, which gives both state signals time to
    // arrive.
    pumpUntil([] { return false; }, 200);
    EXPECT_FALSE(published.shown());
    EXPECT_FALSE(x11.shown);
}

#include "GnomeShellGridDBusTests.moc"
