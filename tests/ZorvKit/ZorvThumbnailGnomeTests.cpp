// The shared thumbnail cache as GNOME reads and writes it: GnomeDesktop's factory (through
// python3-gi) finds our thumbnails under the names it computes, GIO's validator accepts them, and
// we use GNOME's, for file names holding every character a URI escapes and non-ASCII ones.

#include "ZorvKit/Utilities/ZorvThumbnailCache.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString systemPython()
{
    // python3-gi belongs to Debian's interpreter, not to one a version manager put first.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

// The -1 stands until a run ends normally, so a timeout or a crash cannot be taken for the exit
// code 0.
struct GnomeRun
{
    int exitCode = -1;
    QByteArray output;
};

// Runs the helper script in one of its modes and waits up to 60 seconds. The child inherits this
// process's environment, so a cache home set before the call applies to it too.
GnomeRun gnome(const QString& mode, const QStringList& files)
{
    QProcess process;
    process.start(systemPython(), QStringList{QStringLiteral(ZORV_GNOME_THUMBNAILS_SCRIPT), mode} + files);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput()};
}

bool gnomeIsThere()
{
    return !systemPython().isEmpty() && gnome(QStringLiteral("probe"), {}).exitCode == 0;
}

// Every character GLib escapes and Qt does not, those both escape, those both leave, and UTF-8.
QStringList awkwardFiles(const QString& home)
{
    // The folder name is awkward as well, so the escaping of the directory part is tested along
    // with the file name.
    const QDir folder(QDir(home).filePath(QStringLiteral("Designs; [2027] #ü")));
    QDir().mkpath(folder.path());
    const QString names[] = {
        QStringLiteral("a;b.png"),
        QStringLiteral("[draft] v2.png"),
        QStringLiteral("hash #1?.png"),
        QStringLiteral("100% & more=+$,@:!~'()*.png"),
        QStringLiteral("back\\slash{}|^`\"<>.png"),
        QStringLiteral("Çiçek dağı 🎨.png"),
    };
    QStringList files;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // EXPECT and not ASSERT: the fatal form can only be used in functions returning void.
        EXPECT_TRUE(image.save(path, "png")) << name.toStdString();
        files.append(path);
    }
    return files;
}

// Read from the environment at each call, so call it once the test's own home is in place.
QString cacheRoot()
{
    return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/thumbnails");
}

} // namespace

TEST(ZorvThumbnailCacheGnome, GnomeFindsAndAcceptsOurThumbnails)
{
    if (!gnomeIsThere()) {
        GTEST_SKIP() << "python3-gi with GnomeDesktop 3.0 (python3-gi, gir1.2-gnomedesktop-3.0) is not installed: "
                        "GNOME's reading of our thumbnails is not checked here";
    }
    const TempHome home;
    const QStringList files = awkwardFiles(home.path());
    const ZorvThumbnailCache cache(cacheRoot());
    QImage preview(300, 200, QImage::Format_RGB32);
    preview.fill(Qt::darkCyan);
    for (const QString& file : files) {
        // Both flavors are offered, and the lookup below must answer with the large one.
        ASSERT_TRUE(cache.write(file, QFileInfo(file), preview, ZorvThumbnailCache::Flavor::large));
        ASSERT_TRUE(cache.write(file, QFileInfo(file), preview, ZorvThumbnailCache::Flavor::normal));
    }

    const GnomeRun lookup = gnome(QStringLiteral("lookup"), files);
    ASSERT_EQ(lookup.exitCode, 0);
    // The script prints one JSON object per line in the order of the files. Trimming removes the
    // last newline, which would otherwise yield an empty extra line and spoil the count.
    const QList<QByteArray> lines = lookup.output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject found = QJsonDocument::fromJson(lines[i]).object();
        const std::string name = QFileInfo(files[i]).fileName().toStdString();
        // The URIs must agree to the last character: the thumbnail's name is a hash of the URI, so
        // a single differing escape would send GNOME to another file.
        EXPECT_EQ(ZorvThumbnailCache::uriOf(files[i]), found.value(QStringLiteral("uri")).toString()) << name;
        EXPECT_EQ(found.value(QStringLiteral("thumbnail")).toString(),
                  cache.thumbnailPath(files[i], ZorvThumbnailCache::Flavor::large))
            << name;
    }

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        // By now the lookups have been checked; the skip cuts off only the GIO part.
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed: GIO's thumbnail check is not run";
    }
    for (const QString& file : files) {
        QProcess info;
        // GIO works out this attribute itself, so TRUE means that an independent reader found the
        // thumbnail and accepted its keys.
        info.start(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("thumbnail::is-valid"), file});
        ASSERT_TRUE(info.waitForFinished(30'000));
        EXPECT_TRUE(info.readAllStandardOutput().contains("thumbnail::is-valid: TRUE"))
            << QFileInfo(file).fileName().toStdString();
    }
}

TEST(ZorvThumbnailCacheGnome, WeUseTheThumbnailsGnomeWrites)
{
    if (!gnomeIsThere()) {
        GTEST_SKIP() << "python3-gi with GnomeDesktop 3.0 (python3-gi, gir1.2-gnomedesktop-3.0) is not installed: "
                        "our reading of GNOME's thumbnails is not checked here";
    }
    const TempHome home;
    const QStringList files = awkwardFiles(home.path());
    // GNOME's factory writes here and our cache reads below, the reverse of the other test.
    ASSERT_EQ(gnome(QStringLiteral("save"), files).exitCode, 0);
    const ZorvThumbnailCache cache(cacheRoot());
    for (const QString& file : files) {
        const std::optional<QImage> thumbnail = cache.read(file, QFileInfo(file), ZorvThumbnailCache::Flavor::large);
        ASSERT_TRUE(thumbnail.has_value()) << QFileInfo(file).fileName().toStdString();
        // A 300 × 200 source scaled for this flavor would be 256 × 170, so 64 × 40 shows that the
        // picture is the one the script saved.
        EXPECT_EQ(thumbnail->size(), QSize(64, 40));
    }
}
