// The live tile is written on a lane of its own: in the order asked, the newest state winning,
// and everything asked for on disk once the publisher is gone.

#include "ZorvDesignApp/Platform/SuiteLiveTilePublisher.h"
#include "ZorvKit/System/ZorvNotificationTransport.h"
#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class CountingTransport : public ZorvNotificationTransport
{
public:
    // Atomic because tiles are written on the publisher's own lane while the test thread reads the
    // count.
    std::atomic<int> posted = 0;
    void post(const QString&) override { ++posted; }
    bool isAvailable() const override { return true; }
};

// Each tile differs mainly in its detail text, so finding that text in the file tells which
// request was written last.
ZorvLiveActivityTile tile(const QString& detail)
{
    return ZorvLiveActivityTile::make(ZorvSuiteApp::zorvDesign, QDateTime::currentDateTimeUtc(), getpid(), "Ruler on",
                                      "Cetvel açık", detail, std::nullopt, std::nullopt, std::nullopt,
                                      ZorvLiveActivityTile::Tone::active, 1);
}

} // namespace

TEST(SuiteLiveTilePublisher, TheLastRequestIsWhatIsOnDisk)
{
    QTemporaryDir dir;
    CountingTransport transport;
    const ZorvSuiteTelemetryBus bus(dir.path(), &transport);
    const QString file = bus.tileFile(ZorvSuiteApp::zorvDesign);
    // A file that can't be opened gives an empty object, so a missing tile fails the text check
    // instead of stopping the test.
    const auto writtenDetail = [&file] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll()).object() : QJsonObject();
    };

    {
        // The inner scope is what makes the test wait: the publisher's end finishes the pending
        // work, so the file can be read straight after the brace without any polling.
        SuiteLiveTilePublisher publisher(&bus);
        for (int i = 1; i <= 50; ++i) {
            publisher.publish(tile(QStringLiteral("%1 px").arg(i)));
        }
    }
    EXPECT_TRUE(QJsonDocument(writtenDetail()).toJson().contains("50 px")) << "the newest tile";
    // How many of the 50 requests reach the disk depends on timing: a slow lane may write only the
    // last, a fast one all of them. Only the bounds 1 and 50 are fixed.
    EXPECT_GE(transport.posted.load(), 1);
    EXPECT_LE(transport.posted.load(), 50) << "tiles overtaken before their turn are never written";

    {
        SuiteLiveTilePublisher publisher(&bus);
        publisher.publish(tile(QStringLiteral("51 px")));
        // The file still holds "50 px" from the block above, so the clear has to remove that tile
        // as well as beat the "51 px" just requested.
        publisher.clear(ZorvSuiteApp::zorvDesign);
    }
    EXPECT_FALSE(QFile::exists(file)) << "a clear after a publish leaves no tile";

    {
        // The file is gone at this point, so "52 px" on disk can only come from the publish that
        // follows the clear.
        SuiteLiveTilePublisher publisher(&bus);
        publisher.clear(ZorvSuiteApp::zorvDesign);
        publisher.publish(tile(QStringLiteral("52 px")));
    }
    EXPECT_TRUE(QJsonDocument(writtenDetail()).toJson().contains("52 px")) << "a publish after a clear is kept";
}
