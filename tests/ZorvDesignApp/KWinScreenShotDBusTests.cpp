// KWin's screenshot service as the eyedropper uses it, against a fake service on a private bus:
// the picture read from the pipe is the one KWin wrote and stays whole after the call; a refusal
// and a service that never answers give no picture, the latter within the time allowed.

#include "ZorvDesignApp/Platform/KWinScreenShot.h"
#include "ZorvDesignApp/Platform/WaylandLayerShell.h"
#include "support/EventPump.h"
#include "support/FakeBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QImage>
#include <QVariantMap>

#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

const QString service = QStringLiteral("org.kde.KWin.ScreenShot2");

class FakeKWinScreenShot : public FakeBusService
{
public:
    enum class Answer
    {
        picture,
        refusal,
        silence
    };

    explicit FakeKWinScreenShot(Answer answer)
        : FakeBusService(QStringLiteral("fake-kwin"), service, QStringLiteral("/org/kde/KWin/ScreenShot2"), false),
          m_answer(answer)
    {
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"CaptureWorkspace") {
            return false;
        }
        ++calls;
        switch (m_answer) {
        case Answer::refusal:
            connection.send(
                message.createErrorReply(QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                                         QStringLiteral("The process is not authorized to take a screenshot")));
            return true;
        case Answer::silence:
            message.setDelayedReply(true);
            return true;
        case Answer::picture:
            break;
        }
        // Two rows of 3 × 2 pixels, each row padded to 16 bytes, as KWin's stride may be.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(0x33, 0x66, 0xCC));
        picture.setPixel(1, 0, qRgb(0xFF, 0x6B, 0x9D));
        picture.setPixel(2, 0, qRgb(0, 0, 0));
        picture.setPixel(0, 1, qRgb(0xFF, 0xFF, 0xFF));
        picture.setPixel(1, 1, qRgb(0x12, 0x34, 0x56));
        picture.setPixel(2, 1, qRgb(0xAB, 0xCD, 0xEF));
        QByteArray bytes;
        for (int y = 0; y < picture.height(); ++y) {
            bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), 12);
            bytes.append(4, '\0');
        }
        connection.send(message.createReply(QVariantMap{{QStringLiteral("type"), QStringLiteral("raw")},
                                                        {QStringLiteral("width"), 3u},
                                                        {QStringLiteral("height"), 2u},
                                                        {QStringLiteral("stride"), 16u},
                                                        {QStringLiteral("format"), uint(QImage::Format_RGB32)}}));
        const auto pipe = message.arguments().at(1).value<QDBusUnixFileDescriptor>();
        EXPECT_EQ(::write(pipe.fileDescriptor(), bytes.constData(), size_t(bytes.size())), bytes.size());
        return true;
    }

    std::atomic<int> calls = 0;

private:
    Answer m_answer;
};

// The capture waits for KWin, so it runs beside the event loop that serves the fake.
QImage capture(int timeoutMs)
{
    auto result = std::async(std::launch::async, [timeoutMs] {
        return KWinScreenShot::captureWorkspace(QDBusConnection::sessionBus(), timeoutMs);
    });
    pumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeoutMs + 5000);
    return result.get();
}

} // namespace

TEST(KWinScreenShot, ThePictureIsTheOneKWinWroteAndOutlivesTheCall)
{
    FakeKWinScreenShot kwin(FakeKWinScreenShot::Answer::picture);
    if (!kwin.ownsName()) {
        GTEST_SKIP() << "a real KWin holds the name on this bus";
    }
    EXPECT_TRUE(KWinScreenShot::offered());
    const QImage picture = capture(2000);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    ASSERT_EQ(picture.format(), QImage::Format_RGB32);
    // Read here rather than inside Qt, so that AddressSanitizer sees a picture whose bytes went
    // with the call.
    const auto pixel = [&picture](int x, int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]; };
    EXPECT_EQ(pixel(0, 0), qRgb(0x33, 0x66, 0xCC));
    EXPECT_EQ(pixel(1, 0), qRgb(0xFF, 0x6B, 0x9D));
    EXPECT_EQ(pixel(2, 1), qRgb(0xAB, 0xCD, 0xEF)) << "the row padding is skipped";
    EXPECT_EQ(kwin.calls, 1);
}

TEST(KWinScreenShot, ARefusalOrNoAnswerGivesNoPicture)
{
    {
        FakeKWinScreenShot kwin(FakeKWinScreenShot::Answer::refusal);
        if (!kwin.ownsName()) {
            GTEST_SKIP() << "a real KWin holds the name on this bus";
        }
        EXPECT_TRUE(capture(2000).isNull());
    }
    FakeKWinScreenShot kwin(FakeKWinScreenShot::Answer::silence);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(capture(300).isNull());
    EXPECT_LT(timer.elapsed(), 3000) << "the eyedropper waits no longer than it allows";
    EXPECT_EQ(kwin.calls, 1);
}

TEST(KWinScreenShot, NotOfferedWithoutKWin)
{
    EXPECT_FALSE(KWinScreenShot::offered(QDBusConnection(QStringLiteral("not connected"))));
}

// The form the eyedropper uses: called on the thread whose event loop also serves the fake KWin,
// so an answer at all shows that nothing waited; the same picture, refusal and silence as above,
// and no answer once the caller is gone.
TEST(KWinScreenShot, WithoutWaitingTheEventLoopRunsUntilThePictureIsIn)
{
    const struct
    {
        FakeKWinScreenShot::Answer answer;
        int timeoutMs;
        bool picture;
    } cases[] = {
        {FakeKWinScreenShot::Answer::picture, 2000, true},
        {FakeKWinScreenShot::Answer::refusal, 2000, false},
        {FakeKWinScreenShot::Answer::silence, 300, false},
    };
    for (const auto& c : cases) {
        FakeKWinScreenShot kwin(c.answer);
        if (!kwin.ownsName()) {
            GTEST_SKIP() << "a real KWin holds the name on this bus";
        }
        QObject context;
        std::optional<QImage> told;
        KWinScreenShot::captureWorkspace(QDBusConnection::sessionBus(), c.timeoutMs, &context,
                                         [&told](const QImage& image) { told = image; });
        EXPECT_FALSE(told.has_value()) << "told from the event loop, not from inside the call";
        ASSERT_TRUE(pumpUntil([&] { return told.has_value(); }, c.timeoutMs + 3000)) << int(c.answer);
        EXPECT_EQ(!told->isNull(), c.picture) << int(c.answer);
        if (c.picture) {
            ASSERT_EQ(told->size(), QSize(3, 2));
            EXPECT_EQ(told->pixel(1, 0), qRgb(0xFF, 0x6B, 0x9D));
            EXPECT_EQ(told->pixel(2, 1), qRgb(0xAB, 0xCD, 0xEF)) << "the row padding is skipped";
        }
        EXPECT_EQ(kwin.calls, 1) << int(c.answer);
    }

    FakeKWinScreenShot kwin(FakeKWinScreenShot::Answer::silence);
    bool toldAfterwards = false;
    {
        QObject context;
        KWinScreenShot::captureWorkspace(QDBusConnection::sessionBus(), 200, &context,
                                         [&toldAfterwards](const QImage&) { toldAfterwards = true; });
        pumpUntil([&] { return kwin.calls == 1; }, 2000);
    }
    pumpUntil([] { return false; }, 500);
    EXPECT_FALSE(toldAfterwards) << "a caller that is gone hears nothing";
}

// KWin's workspace at its highest scale, cut per output: an output at 150 % beside one at 100 %
// gets its device pixels untouched (its captured frame maps logical points with the fractional
// factor), the other its part scaled down to its own pixels.
TEST(KWinScreenShot, TheWorkspaceSplitsIntoOutputsAtFractionalScales)
{
    const QList<WaylandLayerShell::OutputGeometry> outputs = {{QRect(0, 0, 800, 600), 1.5},
                                                              {QRect(800, 0, 640, 480), 1.0}};
    QImage workspace(2160, 900, QImage::Format_RGB32);
    for (int y = 0; y < workspace.height(); ++y) {
        for (int x = 0; x < workspace.width(); ++x) {
            workspace.setPixel(x, y, x < 1200 ? qRgb((x * 73) % 256, (y * 151) % 256, 9) : qRgb(40, 200, 90));
        }
    }
    const QList<QImage> images = WaylandLayerShell::splitWorkspace(workspace, outputs);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].size(), QSize(1200, 900));
    EXPECT_DOUBLE_EQ(images[0].devicePixelRatio(), 1.5);
    EXPECT_EQ(images[0], workspace.copy(0, 0, 1200, 900)) << "device pixels as KWin drew them";
    EXPECT_EQ(images[1].size(), QSize(640, 480));
    EXPECT_DOUBLE_EQ(images[1].devicePixelRatio(), 1.0);
    EXPECT_EQ(images[1].pixel(320, 240), qRgb(40, 200, 90));
}
