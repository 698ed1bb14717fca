// The desktop's shared thumbnail cache, as the freedesktop Thumbnail Managing Standard lays it
// out: names from the MD5 of the file URI, the Thumb:: keys checked before a thumbnail is used,
// private files written whole, failures remembered until the file changes.

#include "ZorvKit/Utilities/ZorvThumbnailCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString png(const QTemporaryDir& dir, const QString& name, QSize size)
{
    const QString path = QDir(dir.path()).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}

// Changing a file time needs an open file; ReadWrite is used because, unlike WriteOnly alone, it
// does not empty it, so content and size stay.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A thumbnail as a file manager writes one: only the two required keys.
void writeAsAFileManagerWould(const QString& root, const QString& path, const QString& uri, const QString& mtime,
                              QColor colour)
{
    // The name comes from uri, not from path, so a foreign uri lands under its own name and the
    // test has to move it to the photo's.
    const QByteArray md5 = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    QDir().mkpath(root + QStringLiteral("/large"));
    // What a 1200 × 750 photo becomes in the 256 square: 750 × 256 / 1200 = 160.
    QImage thumbnail(256, 160, QImage::Format_ARGB32);
    thumbnail.fill(colour);
    thumbnail.setText(QStringLiteral("Thumb::URI"), uri);
    thumbnail.setText(QStringLiteral("Thumb::MTime"), mtime);
    ASSERT_TRUE(thumbnail.save(root + QStringLiteral("/large/") + QString::fromLatin1(md5) + QStringLiteral(".png")));
    Q_UNUSED(path);
}

// Keeps the nine permission bits and drops the file type. A failed stat gives -1, so a missing
// file can never pass for one with the expected mode.
int mode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

TEST(ZorvThumbnailCache, NamesAndFlavorsAreTheStandardsOwn)
{
    // The standard's own example: file:///home/jens/photos/me.png.
    const ZorvThumbnailCache cache(QStringLiteral("/cache/thumbnails"));
    EXPECT_EQ(ZorvThumbnailCache::uriOf(QStringLiteral("/home/jens/photos/me.png")),
              QStringLiteral("file:///home/jens/photos/me.png"));
    EXPECT_EQ(cache.thumbnailPath(QStringLiteral("/home/jens/photos/me.png"), ZorvThumbnailCache::Flavor::normal),
              QStringLiteral("/cache/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png"));
    // Escapes are made from UTF-8 bytes: ü is two bytes, hence %C3%BC, while the slashes stay.
    EXPECT_EQ(ZorvThumbnailCache::uriOf(QStringLiteral("/tmp/a b/ü.png")),
              QStringLiteral("file:///tmp/a%20b/%C3%BC.png"));
    const struct
    {
        QSize request;
        ZorvThumbnailCache::Flavor flavor;
    } cases[] = {
        {{128, 90}, ZorvThumbnailCache::Flavor::normal},     {{204, 150}, ZorvThumbnailCache::Flavor::large},
        {{408, 300}, ZorvThumbnailCache::Flavor::xLarge},    {{536, 340}, ZorvThumbnailCache::Flavor::xxLarge},
        {{4000, 3000}, ZorvThumbnailCache::Flavor::xxLarge},
    };
    // The smallest flavor that holds the request is picked: 204 × 150 is over 128 and takes the
    // 256 of large, 408 × 300 the 512 of xLarge. A request beyond every flavor, such as 4000 ×
    // 3000, gets the biggest one.
    for (const auto& c : cases) {
        EXPECT_EQ(ZorvThumbnailCache::flavorFor(c.request), c.flavor) << c.request.width();
    }
}

// A file manager's thumbnail is used while it describes the file as it is; a changed file, or a
// thumbnail of another file under the same name, is not.
TEST(ZorvThumbnailCache, AThumbnailIsUsedOnlyWhileItDescribesTheFile)
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath(QStringLiteral("thumbnails"));
    const QString photo = png(dir, QStringLiteral("photo.png"), QSize(1200, 750));
    // A whole second, so it can be written as Thumb::MTime exactly. The second row is one second
    // short of it, and that is enough to be refused.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    setModified(photo, stamp);
    const ZorvThumbnailCache cache(root);
    const QString uri = ZorvThumbnailCache::uriOf(photo);
    const struct
    {
        const char* what;
        QString uri;
        QString mtime;
        bool used;
    } cases[] = {
        {"current", uri, QStringLiteral("1700000000"), true},
        {"made before the file changed", uri, QStringLiteral("1699999999"), false},
        {"another file's", QStringLiteral("file:///elsewhere/photo.png"), QStringLiteral("1700000000"), false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, or an earlier good thumbnail could answer for a later one.
        QDir(root).removeRecursively();
        writeAsAFileManagerWould(root, photo, c.uri, c.mtime, Qt::yellow);
        if (c.uri != uri) {
            // Under our file's name, as a collision or a stale copy would be.
            QDir().rename(
                QDir(root).filePath(
                    QStringLiteral("large/") +
                    QString::fromLatin1(QCryptographicHash::hash(c.uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
                    QStringLiteral(".png")),
                cache.thumbnailPath(photo, ZorvThumbnailCache::Flavor::large));
        }
        // In the last row the file name and time are right, so the refusal rests on the Thumb::URI
        // stored inside.
        const std::optional<QImage> read = cache.read(photo, QFileInfo(photo), ZorvThumbnailCache::Flavor::large);
        EXPECT_EQ(read.has_value(), c.used) << c.what;
        // A larger flavor serves a smaller request; a smaller one never serves a larger.
        EXPECT_EQ(cache.read(photo, QFileInfo(photo), ZorvThumbnailCache::Flavor::normal).has_value(), c.used)
            << c.what;
        EXPECT_FALSE(cache.read(photo, QFileInfo(photo), ZorvThumbnailCache::Flavor::xLarge).has_value()) << c.what;
    }
}

TEST(ZorvThumbnailCache, WritesArePrivateWholeAndCarryTheKeys)
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath(QStringLiteral("thumbnails"));
    const QString photo = png(dir, QStringLiteral("photo.png"), QSize(1200, 750));
    const ZorvThumbnailCache cache(root);
    // Twice the size of the flavor with the same proportions, so write has to halve it to 256 ×
    // 160.
    QImage decoded(512, 320, QImage::Format_RGB32);
    decoded.fill(Qt::darkCyan);
    ASSERT_TRUE(cache.write(photo, QFileInfo(photo), decoded, ZorvThumbnailCache::Flavor::large));
    const QString written = cache.thumbnailPath(photo, ZorvThumbnailCache::Flavor::large);
    const QImage reader(written);
    EXPECT_EQ(reader.text(QStringLiteral("Thumb::URI")), ZorvThumbnailCache::uriOf(photo));
    EXPECT_EQ(reader.text(QStringLiteral("Thumb::MTime")),
              QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    EXPECT_EQ(reader.text(QStringLiteral("Thumb::Size")), QString::number(QFileInfo(photo).size()));
    EXPECT_EQ(reader.size(), QSize(256, 160)) << "fits the flavor's square";
    // Other users could learn from a thumbnail what a private picture shows, so the folder is
    // closed to them as well as the file.
    EXPECT_EQ(mode(written), 0600);
    EXPECT_EQ(mode(QFileInfo(written).absolutePath()), 0700);
    // Hidden files are listed too because temporary names often start with a dot.
    EXPECT_TRUE(QDir(QFileInfo(written).absolutePath()).entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "no temporary left";

    // The same file saved again within the second, as an export loop does: not the old picture.
    QImage changed(1200, 750, QImage::Format_RGB32);
    changed.fill(Qt::red);
    changed.save(photo);
    const qint64 before = reader.text(QStringLiteral("X-ZorvDesign::MTimeMs")).toLongLong();
    // Moves the time by one millisecond without leaving the second: a time ending in 500 goes to
    // 501, but one ending in 999 goes back to 998, since adding one would roll over to the next
    // second.
    setModified(photo, QDateTime::fromMSecsSinceEpoch(before % 1000 == 999 ? before - 1 : before + 1));
    ASSERT_EQ(QFileInfo(photo).lastModified().toSecsSinceEpoch(), before / 1000) << "the same second";
    // Thumb::MTime counts whole seconds and still matches, so it cannot be what tells the two
    // pictures apart.
    EXPECT_FALSE(cache.read(photo, QFileInfo(photo), ZorvThumbnailCache::Flavor::large).has_value());
}

TEST(ZorvThumbnailCache, OneImportPreviewFillsEveryFlavorItIsSharpEnoughFor)
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath(QStringLiteral("thumbnails"));
    const ZorvThumbnailCache cache(root);
    using Flavor = ZorvThumbnailCache::Flavor;
    // A flavor is written when the preview's longer side reaches its size: 512 × 320 serves up to
    // xLarge, and 200 × 200 only normal. When the preview is the whole image there is no more
    // detail to be had, so 300 × 200 also goes into xLarge, at its own size and not enlarged.
    // Heights round down: 200 × 256 / 300 = 170.67 becomes 170.
    const struct
    {
        const char* what;
        QSize preview;
        bool whole;
        QList<std::pair<Flavor, QSize>> written;
    } cases[] = {
        {"a 512 preview of a large photo",
         {512, 320},
         false,
         {{Flavor::normal, {128, 80}}, {Flavor::large, {256, 160}}, {Flavor::xLarge, {512, 320}}}},
        {"a small image, whole",
         {300, 200},
         true,
         {{Flavor::normal, {128, 85}}, {Flavor::large, {256, 170}}, {Flavor::xLarge, {300, 200}}}},
        {"a small preview of a drawing", {200, 200}, false, {{Flavor::normal, {128, 128}}}},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A new name per row gives a new URI and so separate thumbnails. The file is 40 × 40
        // throughout, so the expected sizes can come only from the preview and the whole flag.
        const QString path = png(dir, QStringLiteral("%1.png").arg(index++), QSize(40, 40));
        QImage preview(c.preview, QImage::Format_RGB32);
        preview.fill(Qt::blue);
        cache.writeAll(path, QFileInfo(path), preview, c.whole);
        // xxLarge is in no row, so asking for it checks that nothing is written beyond what was
        // expected.
        for (const Flavor flavor : {Flavor::normal, Flavor::large, Flavor::xLarge, Flavor::xxLarge}) {
            const auto expected =
                std::find_if(c.written.begin(), c.written.end(), [flavor](const auto& w) { return w.first == flavor; });
            QImageReader reader(cache.thumbnailPath(path, flavor));
            EXPECT_EQ(reader.canRead(), expected != c.written.end()) << c.what << " flavor " << int(flavor);
            if (expected != c.written.end()) {
                EXPECT_EQ(reader.size(), expected->second) << c.what << " flavor " << int(flavor);
            }
        }
    }
}

TEST(ZorvThumbnailCache, AFailureIsRememberedUntilTheFileChanges)
{
    QTemporaryDir dir;
    // The second argument names the program's own folder under fail, which keeps its failures
    // apart from those of other programs.
    const ZorvThumbnailCache cache(QDir(dir.path()).filePath(QStringLiteral("thumbnails")),
                                   QStringLiteral("zorvdesign-test"));
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    file.open(QIODevice::WriteOnly);
    file.write("not a png");
    file.close();
    setModified(broken, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    EXPECT_FALSE(cache.hasFailed(broken, QFileInfo(broken)));
    ASSERT_TRUE(cache.recordFailure(broken, QFileInfo(broken)));
    EXPECT_TRUE(cache.failurePath(broken).contains(QStringLiteral("/fail/zorvdesign-test/")));
    EXPECT_TRUE(cache.hasFailed(broken, QFileInfo(broken)));
    // Only the time moves, by sixty seconds; the content is as broken as before. That alone voids
    // the record.
    setModified(broken, QDateTime::fromSecsSinceEpoch(1'700'000'060));
    EXPECT_FALSE(cache.hasFailed(broken, QFileInfo(broken))) << "changed: worth another try";
}
