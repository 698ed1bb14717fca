// The asset grid's thumbnail loader: scaled decodes, the byte cap, withdrawn requests, files
// that cannot give a thumbnail, and a loader destroyed while it decodes.

#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"
#include "support/EventPump.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

namespace {

QString png(const QTemporaryDir& dir, const QString& name, QSize size)
{
    const QString path = QDir(dir.path()).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    // Written beside and renamed, so a loader checking meanwhile never sees half a file (which
    // it would rightly decode once more when it is complete).
    const QString partial = path + QStringLiteral(".part");
    image.save(partial, "PNG");
    QFile::rename(partial, path);
    return path;
}

} // namespace

TEST(AssetThumbnailLoader, DecodesNeverExceedTheRequestedSize)
{
    QTemporaryDir dir;
    QFile svg(QDir(dir.path()).filePath(QStringLiteral("wide.svg")));
    svg.open(QIODevice::WriteOnly);
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='1000'><rect width='4000' height='1000' "
              "fill='#0EA5E9'/></svg>");
    svg.close();
    const struct
    {
        QString path;
        QSize request;
        QSize expected;
    } cases[] = {
        {png(dir, QStringLiteral("photo.png"), QSize(3000, 1500)), QSize(160, 160), QSize(160, 80)},
        {png(dir, QStringLiteral("tall.jpg"), QSize(600, 1200)), QSize(300, 300), QSize(150, 300)},
        {png(dir, QStringLiteral("tiny.png"), QSize(12, 10)), QSize(160, 160), QSize(12, 10)},
        {QDir(dir.path()).filePath(QStringLiteral("missing.png")), QSize(160, 160), QSize(0, 0)},
    };
    for (const auto& c : cases) {
        const QImage image = AssetThumbnailLoader::decode(c.path, c.request);
        EXPECT_EQ(image.size(), c.expected) << c.path.toStdString();
        EXPECT_LE(image.width(), c.request.width());
        EXPECT_LE(image.height(), c.request.height());
    }
    const QImage vector = AssetThumbnailLoader::decode(svg.fileName(), QSize(200, 100));
    EXPECT_FALSE(vector.isNull());
    EXPECT_LE(vector.width(), 200);
    EXPECT_LE(vector.height(), 100);
}

// A small drawing shown large is drawn at that size: a 24 x 16 icon in a 480 x 480 well comes out
// 480 x 320 with an edge one pixel wide, not a small bitmap scaled up with soft edges.
TEST(AssetThumbnailLoader, DrawingsAreDrawnAtTheSizeTheyAreShown)
{
    QTemporaryDir dir;
    QFile svg(QDir(dir.path()).filePath(QStringLiteral("icon.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 16' width='24' height='16'>"
              "<rect width='24' height='16' fill='#FFFFFF'/><rect width='12' height='16' fill='#000000'/></svg>");
    svg.close();
    const QImage image = AssetThumbnailLoader::decode(svg.fileName(), QSize(480, 480));
    ASSERT_EQ(image.size(), QSize(480, 320));
    int soft = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int grey = qGray(image.pixel(x, 160));
        soft += grey > 16 && grey < 240;
    }
    EXPECT_LE(soft, 1) << "the edge at x = 240 is one pixel at most";
}

TEST(AssetThumbnailLoader, CachesUnderItsCapAndDropsWithdrawnRequests)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 8; ++i) {
        files.append(png(dir, QStringLiteral("%1.png").arg(i), QSize(400, 400)));
    }
    const QSize card(128, 128); // 64 KiB per thumbnail
    AssetThumbnailLoader loader(150 * 1024);
    QStringList ready;
    QObject::connect(&loader, &AssetThumbnailLoader::thumbnailReady,
                     [&](const QString& path, QSize, const QImage& image) {
                         EXPECT_EQ(image.size(), QSize(128, 128));
                         ready.append(QFileInfo(path).fileName());
                     });

    loader.setSuspended(true);
    for (const QString& file : files) {
        EXPECT_FALSE(loader.request(file, card).has_value());
    }
    for (int i = 0; i < 4; ++i) {
        loader.cancel(files[i], card); // scrolled away before their turn
    }
    loader.setSuspended(false);
    ASSERT_TRUE(pumpUntil([&] { return ready.size() == 4; })) << ready.join(' ').toStdString();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ready.sort();
    EXPECT_EQ(ready, (QStringList{"4.png", "5.png", "6.png", "7.png"}));
    EXPECT_LE(loader.cachedBytes(), loader.cacheCapacity());
    EXPECT_EQ(loader.cachedBytes(), 2 * 128 * 128 * 4) << "two fit under the cap";

    // The last two to arrive are kept (newest requests are served first, so arrival order
    // runs from 7 down); asking again serves them at once.
    int cached = 0;
    for (int i = 4; i < 8; ++i) {
        loader.setSuspended(true); // so a miss stays a miss here
        const auto hit = loader.request(files[i], card);
        cached += hit.has_value() ? 1 : 0;
        if (hit) {
            EXPECT_EQ(hit->image.size(), card);
        }
    }
    EXPECT_EQ(cached, 2);
}

// A missing or undecodable file used to be decoded again at every repaint, and every result
// repaints: a card that asks again on each signal spun a core for as long as it was shown.
TEST(AssetThumbnailLoader, AFileThatGivesNoThumbnailIsTriedOnceUntilItChanges)
{
    QTemporaryDir dir;
    const QString garbage = QDir(dir.path()).filePath(QStringLiteral("garbage.png"));
    QFile out(garbage);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(4096, '\x5A'));
    out.close();
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("moved-away.png"));
    const QSize card(128, 128);

    std::atomic<int> garbageDecodes = 0;
    std::atomic<int> missingDecodes = 0;
    AssetThumbnailLoader loader(AssetThumbnailLoader::defaultCacheBytes, nullptr, [&](const QString& path, QSize size) {
        (path == garbage ? garbageDecodes : missingDecodes)++;
        return AssetThumbnailLoader::decode(path, size);
    });
    loader.setRecheckMilliseconds(200); // several checks within the second below
    int signals_ = 0;
    const auto connection = QObject::connect(&loader, &AssetThumbnailLoader::thumbnailReady,
                                             [&](const QString& path, QSize size, const QImage& image) {
                                                 EXPECT_TRUE(image.isNull());
                                                 ++signals_;
                                                 loader.request(path, size); // as the grid does when it repaints
                                             });
    // Asked again and again, as a shown card is, until both answers are in and for a second
    // after (however slowly a loaded machine gives the first answers).
    QElapsedTimer timer;
    timer.start();
    qint64 answeredAt = -1;
    while (timer.elapsed() < 15000 && (answeredAt < 0 || timer.elapsed() - answeredAt < 1000)) {
        // Both asked every round, even once the first has its answer.
        const bool garbageAnswered = loader.request(garbage, card).has_value();
        const bool missingAnswered = loader.request(missing, card).has_value();
        const bool answered = garbageAnswered && missingAnswered;
        if (answered && answeredAt < 0) {
            answeredAt = timer.elapsed();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_GE(answeredAt, 0) << "no answer in 15 s";
    EXPECT_EQ(garbageDecodes.load(), 1);
    EXPECT_EQ(missingDecodes.load(), 0) << "a file that is not there is not opened";
    EXPECT_EQ(signals_, 2);
    const auto unreadable = loader.request(garbage, card);
    const auto gone = loader.request(missing, card);
    ASSERT_TRUE(unreadable && gone);
    EXPECT_EQ(unreadable->state, AssetThumbnail::State::unreadable);
    EXPECT_EQ(gone->state, AssetThumbnail::State::missing);

    // Put back, the file is found at the next check and decoded.
    QObject::disconnect(connection);
    png(dir, QStringLiteral("moved-away.png"), QSize(300, 300));
    ASSERT_TRUE(pumpUntil([&] {
        const auto now = loader.request(missing, card);
        return now && now->state == AssetThumbnail::State::ready;
    }));
    EXPECT_EQ(missingDecodes.load(), 1);
    EXPECT_EQ(loader.request(missing, card)->image.size(), card);
}

TEST(AssetThumbnailLoader, ADecoderThatThrowsFailsItsFileAlone)
{
    QTemporaryDir dir;
    const QString hostile = png(dir, QStringLiteral("hostile.png"), QSize(64, 64));
    AssetThumbnailLoader loader(AssetThumbnailLoader::defaultCacheBytes, nullptr,
                                [](const QString&, QSize) -> QImage { throw std::bad_alloc(); });
    ASSERT_FALSE(loader.request(hostile, QSize(32, 32)));
    ASSERT_TRUE(pumpUntil([&] { return loader.request(hostile, QSize(32, 32)).has_value(); }));
    EXPECT_EQ(loader.request(hostile, QSize(32, 32))->state, AssetThumbnail::State::unreadable);
}

// Closing the asset tab destroys the loader, whatever it is decoding; results that arrive
// afterwards must go nowhere.
TEST(AssetThumbnailLoader, DestroyedInTheMiddleOfADecode)
{
    QTemporaryDir dir;
    const QString slow = png(dir, QStringLiteral("slow.png"), QSize(64, 64));
    std::atomic<bool> started = false;
    int delivered = 0;
    {
        auto loader = std::make_unique<AssetThumbnailLoader>(AssetThumbnailLoader::defaultCacheBytes, nullptr,
                                                             [&](const QString& path, QSize size) {
                                                                 started = true;
                                                                 QThread::msleep(300);
                                                                 return AssetThumbnailLoader::decode(path, size);
                                                             });
        QObject::connect(loader.get(), &AssetThumbnailLoader::thumbnailReady, [&] { ++delivered; });
        loader->request(slow, QSize(32, 32));
        ASSERT_TRUE(pumpUntil([&] { return started.load(); }));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(delivered, 0);
}

// With the desktop's shared cache: a thumbnail a file manager made is used without a decode, what
// one run decodes the next run reads, and a file one run could not read the next does not try.
TEST(AssetThumbnailLoader, TheSharedCacheSparesDecodesAcrossRuns)
{
    QTemporaryDir dir;
    const auto cache =
        std::make_shared<const ZorvThumbnailCache>(QDir(dir.path()).filePath(QStringLiteral("thumbnails")));
    const QString byFileManager = png(dir, QStringLiteral("wallpaper.png"), QSize(1600, 1000));
    const QString fresh = png(dir, QStringLiteral("fresh.png"), QSize(1600, 1000));
    const QString garbage = QDir(dir.path()).filePath(QStringLiteral("garbage.png"));
    {
        QFile out(garbage);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(2048, '\x5A'));
    }
    // Made the way the standard says, in a colour no decode would give.
    {
        QImage made(256, 160, QImage::Format_RGB32);
        made.fill(Qt::yellow);
        made.setText(QStringLiteral("Thumb::URI"), ZorvThumbnailCache::uriOf(byFileManager));
        made.setText(QStringLiteral("Thumb::MTime"),
                     QString::number(QFileInfo(byFileManager).lastModified().toSecsSinceEpoch()));
        QDir().mkpath(QFileInfo(cache->thumbnailPath(byFileManager, ZorvThumbnailCache::Flavor::large)).absolutePath());
        ASSERT_TRUE(made.save(cache->thumbnailPath(byFileManager, ZorvThumbnailCache::Flavor::large)));
    }
    const QSize card(204, 150);
    std::atomic<int> decodes = 0;
    const auto counting = [&](const QString& path, QSize size) {
        ++decodes;
        return AssetThumbnailLoader::decode(path, size);
    };
    const auto answer = [&](AssetThumbnailLoader& loader, const QString& path) {
        std::optional<AssetThumbnail> result;
        pumpUntil([&] {
            result = loader.request(path, card);
            return result.has_value();
        });
        return result;
    };
    for (int run = 0; run < 2; ++run) {
        AssetThumbnailLoader loader(AssetThumbnailLoader::defaultCacheBytes, nullptr, counting);
        loader.setDiskCache(cache);
        const auto made = answer(loader, byFileManager);
        ASSERT_TRUE(made && made->state == AssetThumbnail::State::ready) << "run " << run;
        EXPECT_EQ(made->image.pixelColor(made->image.width() / 2, made->image.height() / 2), QColor(Qt::yellow));
        EXPECT_LE(made->image.width(), card.width());
        const auto decoded = answer(loader, fresh);
        ASSERT_TRUE(decoded && decoded->state == AssetThumbnail::State::ready) << "run " << run;
        const auto broken = answer(loader, garbage);
        ASSERT_TRUE(broken.has_value());
        EXPECT_EQ(broken->state, AssetThumbnail::State::unreadable) << "run " << run;
        EXPECT_EQ(decodes.load(), 2) << "run " << run << ": fresh and garbage, once each, in the first run only";
    }
    EXPECT_TRUE(QFileInfo::exists(cache->thumbnailPath(fresh, ZorvThumbnailCache::Flavor::large)));
    EXPECT_TRUE(QFileInfo::exists(cache->failurePath(garbage)));
}
