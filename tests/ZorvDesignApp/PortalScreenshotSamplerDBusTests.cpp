// The GNOME eyedropper with its loupe, against a stand-in Screenshot portal and permission store
// on a private bus: with the grant, the portal's frame is shown frozen with the loupe, the exact
// colour under it is picked and the portal's file is gone; the first pick without a grant says
// that GNOME will ask before the portal is asked; a refusal or no portal hands the pick to the
// colour picker portal and says once why the loupe is missing.

#include "ZorvDesignApp/Overlays/PortalScreenshotColorSampler.h"
#include "support/EventPump.h"
#include "support/FakeBusService.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

using Permissions = QMap<QString, QStringList>;
// Used both for the marked pixel in the portal's frame and for the fallback's answer. The colour
// alone therefore doesn't tell which of the two picked; the fallback's pick count does.
const DesignRGBColor probe = *DesignRGBColor::fromHex(QStringLiteral("#12AB34"));

// Screenshot answers with `respond`: 0 writes the frame where the real portal would, and names it.
class FakeScreenshotPortal : public FakeDesktopPortal
{
public:
    FakeScreenshotPortal() : FakeDesktopPortal(QStringLiteral("fake-screenshot-portal")) {}

    // Answers in one go: the method reply with the request path, then the Response signal on that
    // same path. The frame is saved before the signal goes out, so the file exists by the time the
    // sampler learns its address. With a non-zero response no file is written and the results stay
    // empty.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"Screenshot") {
            return false;
        }
        calls.append(message);
        // Records how many notices had been given when this call came in, which lets a test check
        // that an explanation preceded the request. Without a counter attached it records 0.
        noticesAtCall.append(noticesSoFar ? *noticesSoFar : 0);
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        // The request path is built from the caller and the handle_token in the second argument,
        // so the signal reaches the path the caller can work out for itself.
        const QString path = objectPath(message, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        QVariantMap results;
        if (response == 0) {
            frame.save(file);
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
        }
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        m_bus.send(signal);
        return true;
    }

    uint response = 0;
    QImage frame;
    QString file;
    QList<QDBusMessage> calls;
    QList<int> noticesAtCall;
    // Borrowed from the fixture, not owned; it is read at each Screenshot call.
    const int* noticesSoFar = nullptr;
};

// The permission store's screenshot table; none: the table does not exist yet.
class FakePermissionStore : public FakeBusService
{
public:
    FakePermissionStore()
        : FakeBusService(QStringLiteral("fake-permission-store"),
                         QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                         QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), false)
    {
    }

    // Handles Lookup alone. With no table set it sends a NotFound error, which is an answer too,
    // so the call counts as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"Lookup") {
            return false;
        }
        if (!screenshot) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("No entry")));
            return true;
        }
        QDBusMessage reply = message.createReply();
        // A Lookup reply carries two values, the permissions map and a variant with the entry's
        // data. The map can only be marshalled once its type is registered, which the fixture's
        // constructor does.
        reply << QVariant::fromValue(*screenshot) << QVariant::fromValue(QDBusVariant(QString()));
        connection.send(reply);
        return true;
    }

    std::optional<Permissions> screenshot;
};

// The colour picker portal behind it, recorded.
class RecordingSampler : public ScreenColorSampler
{
public:
    // Calls the handler before returning, so the outcome of a handed-over pick is there as soon as
    // the fallback is asked.
    void pick(Handler handler) override
    {
        ++picks;
        handler(Outcome::picked(probe));
    }
    int picks = 0;
};

struct SamplerOnTheBus
{
    explicit SamplerOnTheBus(bool withPortal = true)
    {
        qDBusRegisterMetaType<Permissions>();
        if (withPortal) {
            portal.emplace();
        }
        auto recording = std::make_unique<RecordingSampler>();
        // Ownership moves to the sampler on the next line; this plain pointer keeps the pick count
        // readable and is valid only while the sampler lives.
        fallback = recording.get();
        sampler = std::make_unique<PortalScreenshotColorSampler>(std::move(recording));
        // Keeps the English text of each notice in order. It leaves noticeCount alone, so a test
        // that needs the count at call time connects its own counter.
        QObject::connect(sampler.get(), &ScreenColorSampler::notice,
                         [this](const QString& en, const QString&) { notices.append(en); });
        if (portal) {
            portal->file = QDir(dir.path()).filePath(QStringLiteral("Screenshot-1.png"));
            portal->frame = QImage(800, 600, QImage::Format_RGB32);
            portal->frame.fill(QColor(0x33, 0x66, 0xCC));
            // One pixel in an otherwise even #3366CC frame carries the probe colour, so a pick
            // that is off by a single pixel gives a different result.
            portal->frame.setPixelColor(205, 155,
                                        QColor::fromRgbF(float(probe.red), float(probe.green), float(probe.blue)));
            portal->noticesSoFar = &noticeCount;
        }
    }
    void pick()
    {
        sampler->pick([this](const ScreenColorSampler::Outcome& outcome) {
            ++outcomes;
            last = outcome;
        });
    }
    QTemporaryDir dir;
    std::optional<FakeScreenshotPortal> portal;
    FakePermissionStore store;
    RecordingSampler* fallback = nullptr;
    std::unique_ptr<PortalScreenshotColorSampler> sampler;
    QStringList notices;
    int noticeCount = 0;
    int outcomes = 0;
    ScreenColorSampler::Outcome last;
};

// Compared word for word with the notice the sampler gives, so a change of wording there has to be
// made here too.
const QString explainsDialog =
    QStringLiteral("GNOME asks once whether ZorvDesign may take screenshots: choose Allow to get the "
                   "eyedropper's loupe over the frozen screen");

} // namespace

TEST(PortalScreenshotColorSampler, ShowsThePortalsFrameWithTheLoupeAndPicksTheExactPixel)
{
    SamplerOnTheBus setup;
    ASSERT_TRUE(setup.portal->ownsName() && setup.store.ownsName());
    setup.store.screenshot = Permissions{{QString(), {QStringLiteral("yes")}}};
    QElapsedTimer timer;
    timer.start();
    setup.pick();
    // The frozen sampler is picking only once the frame has been fetched and shown, so the checks
    // on the call and the deleted file can follow directly.
    ASSERT_TRUE(pumpUntil([&] { return setup.sampler->frozen().isPicking(); }));
    std::cout << "Screenshot portal (stand-in) to the loupe: " << timer.elapsed() << " ms" << std::endl;
    ASSERT_EQ(setup.portal->calls.size(), 1);
    const QVariantMap options = qdbus_cast<QVariantMap>(setup.portal->calls.first().arguments().value(1));
    EXPECT_EQ(options.value(QStringLiteral("interactive")), QVariant(false));
    EXPECT_FALSE(QFile::exists(setup.portal->file)) << "the portal's file is deleted once read";
    EXPECT_TRUE(setup.notices.isEmpty()) << "with the grant there is nothing to explain";

    const QList<QWidget*> windows = setup.sampler->frozen().windows();
    ASSERT_EQ(windows.size(), 1);
    auto* screen = static_cast<SamplerScreenWindow*>(windows.first());
    // The centre of pixel (205, 155), the one holding the probe colour, with the frame shown one
    // to one. Half a pixel in from each edge keeps rounding from moving it to a neighbour.
    screen->setPointer(QPointF(205.5, 155.5));
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &returnKey);
    ASSERT_TRUE(pumpUntil([&] { return setup.outcomes == 1; }));
    ASSERT_TRUE(setup.last.color);
    EXPECT_EQ(setup.last.color->hexString(), QStringLiteral("#12AB34"));
    // The fallback would have answered with the same colour, so this check is what proves that it
    // came from the frame.
    EXPECT_EQ(setup.fallback->picks, 0);
    EXPECT_FALSE(setup.sampler->frozen().isPicking());
}

TEST(PortalScreenshotColorSampler, ExplainsTheDialogFirstAndSaysOnceWhyTheLoupeIsMissing)
{
    SamplerOnTheBus setup;
    ASSERT_TRUE(setup.portal->ownsName() && setup.store.ownsName());
    // Has to be connected before the first pick, as the portal copies this count when the call
    // arrives. The store is left without a table, so no grant is found.
    QObject::connect(setup.sampler.get(), &ScreenColorSampler::notice, [&] { ++setup.noticeCount; });
    setup.portal->response = 2; // Deny in GNOME's dialog
    // The second round is refused like the first and must reach the fallback again, but without
    // adding a notice.
    for (int round = 1; round <= 2; ++round) {
        setup.pick();
        ASSERT_TRUE(pumpUntil([&] { return setup.outcomes == round; }));
        ASSERT_TRUE(setup.last.color) << "the colour picker portal picks";
        EXPECT_EQ(setup.fallback->picks, round);
    }
    ASSERT_EQ(setup.portal->calls.size(), 2);
    // Exactly 1: the explanation has been given, while the notice about the refusal can only
    // follow the portal's answer.
    EXPECT_EQ(setup.portal->noticesAtCall.first(), 1) << "the dialog is explained before the portal shows it";
    EXPECT_EQ(
        setup.notices,
        (QStringList{explainsDialog,
                     QStringLiteral("Screenshots are not allowed, so GNOME's own picker picks, without the loupe")}))
        << "each said once";
}

TEST(PortalScreenshotColorSampler, WithoutAPortalThePickerPicksAndSaysWhy)
{
    SamplerOnTheBus setup(false); // no portal on this bus
    ASSERT_TRUE(setup.store.ownsName());
    // With the grant in place the dialog needs no explaining, so the only notice expected is the
    // one about the missing screenshot.
    setup.store.screenshot = Permissions{{QString(), {QStringLiteral("yes")}}};
    setup.pick();
    ASSERT_TRUE(pumpUntil([&] { return setup.outcomes == 1; }));
    EXPECT_EQ(setup.fallback->picks, 1);
    EXPECT_EQ(setup.notices, QStringList{QStringLiteral(
                                 "No screenshot from the desktop portal, so its own picker picks, without the loupe")});
}

TEST(PortalScreenshotColorSampler, CutsTheFrameToEachScreenAtItsRatio)
{
    // The two screens below span 1200 by 600 together, so a frame of 2400 by 1200 has a ratio of
    // 2.
    QImage frame(2400, 1200, QImage::Format_RGB32);
    frame.fill(Qt::black);
    // The second screen starts at x 800, which at ratio 2 is column 1600 of the frame.
    frame.setPixelColor(1600, 0, Qt::white); // the second screen's first pixel
    const auto captures = PortalScreenshotColorSampler::cut(frame, {QRect(0, 0, 800, 600), QRect(800, 0, 400, 600)});
    ASSERT_EQ(captures.size(), 2);
    // 800 by 600 at ratio 2 gives 1600 by 1200 image pixels; the geometry stays in the screens'
    // own units.
    EXPECT_EQ(captures[0].image.size(), QSize(1600, 1200));
    EXPECT_EQ(captures[0].image.devicePixelRatio(), 2.0);
    EXPECT_EQ(captures[1].geometry, QRect(800, 0, 400, 600));
    EXPECT_EQ(captures[1].image.size(), QSize(800, 1200));
    // White at the origin shows that the cut starts at column 1600 exactly; one column either way
    // would give black.
    EXPECT_EQ(captures[1].image.pixelColor(0, 0), QColor(Qt::white));
    // A null frame yields no captures at all, rather than one empty image for each screen.
    EXPECT_TRUE(PortalScreenshotColorSampler::cut(QImage(), {QRect(0, 0, 800, 600)}).isEmpty());
}
