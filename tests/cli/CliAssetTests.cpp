// zorvdesign-cli assets commands.

#include "support/CliRunner.h"
#include "support/StalePrints.h"
#include "support/TinyFilesystem.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test has a folder of its own: the sources lie under files and the library under lib, which
// SetUp does not create. Two pictures sit in files/brand, so one path imports both, and an SVG
// lies beside that folder.
class CliAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("files/brand");
        QImage crimson(40, 30, QImage::Format_RGB32);
        // The same colour as the SVG's fill, #FF6B9D, so a search near it finds these two and
        // leaves the blue ocean out.
        crimson.fill(QColor(0xFF, 0x6B, 0x9D));
        crimson.save(path("files/brand/Logo.png"));
        QImage ocean(40, 30, QImage::Format_RGB32);
        ocean.fill(QColor(0x0E, 0xA5, 0xE9));
        ocean.save(path("files/brand/ocean.png"));
        QFile svg(path("files/icon.svg"));
        svg.open(QIODevice::WriteOnly);
        svg.write(
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='#FF6B9D' d='M0 0h24v24z'/></svg>");
    }

    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    // Adding --dir to each call keeps the user's own library out of the tests.
    CliResult run(QStringList arguments) const
    {
        arguments << "--dir" << path("lib");
        return runCli(arguments);
    }
    static QJsonArray array(const CliResult& result) { return QJsonDocument::fromJson(result.out.toUtf8()).array(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CliAssets, ImportListFilterAndSimilar)
{
    const CliResult imported =
        run({"assets", "import", path("files/brand"), path("files/icon.svg"), "--tags", "Kit", "--json"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QJsonArray items = array(imported);
    ASSERT_EQ(items.size(), 3);
    const QJsonObject logo = items.at(0).toObject();
    EXPECT_EQ(logo.value("name").toString(), QStringLiteral("Logo"));
    EXPECT_EQ(logo.value("dimensionsText").toString(), QStringLiteral("40 × 30"));
    EXPECT_TRUE(logo.value("hasVisionFeaturePrint").toBool());
    // The name of the folder the file came from is added as a tag without being asked for; only
    // Kit was given.
    EXPECT_EQ(logo.value("tags").toArray().at(1).toString(), QStringLiteral("brand"));
    EXPECT_TRUE(logo.value("formattedSize").toString().endsWith(QStringLiteral(" B")));

    EXPECT_EQ(array(run({"assets", "list", "--json"})).size(), 3);
    const QJsonArray near = array(run({"assets", "filter", "--near", "#FF6B9D", "--json"}));
    ASSERT_EQ(near.size(), 2);
    EXPECT_EQ(array(run({"assets", "filter", "--format", "svg", "--json"})).size(), 1);
    // Exit code 2 is for a call that is wrong in itself, such as an unknown format; 1 further down
    // is for a valid id that the library does not hold.
    EXPECT_EQ(run({"assets", "filter", "--format", "bmp"}).exitCode, 2);

    const QString id = logo.value("id").toString();
    // Two other assets are in the library, so the single result shows the limit at work.
    const QJsonArray similar = array(run({"assets", "similar", id, "--limit", "1", "--json"}));
    ASSERT_EQ(similar.size(), 1);
    EXPECT_TRUE(similar.at(0).toObject().contains("similarityPercent"));
    EXPECT_TRUE(similar.at(0).toObject().value("asset").toObject().contains("id"));
    EXPECT_EQ(run({"assets", "similar", "5F0C1B2A-3D4E-4F60-8A7B-9C0D1E2F3A4B"}).exitCode, 1);
}

// An import from the command line fills the desktop's thumbnail cache as the studio's does, so
// file managers and the studio show the new items without decoding them again.
TEST_F(CliAssets, ImportWritesTheDesktopThumbnails)
{
    const QDir thumbnails(QDir(qEnvironmentVariable("XDG_CACHE_HOME")).filePath("thumbnails/normal"));
    // The cache folder is not part of the test's own directory and may already hold thumbnails, so
    // the difference is checked, not the total.
    const int before = int(thumbnails.entryList({"*.png"}, QDir::Files).size());
    const CliResult imported = run({"assets", "import", path("files/brand/Logo.png"), path("files/brand/ocean.png")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QStringList written = thumbnails.entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(int(written.size()), before + 2);
    for (const QString& name : written) {
        const QImage thumbnail(thumbnails.filePath(name));
        EXPECT_FALSE(thumbnail.isNull()) << name.toStdString();
        EXPECT_TRUE(thumbnail.text("Thumb::URI").startsWith("file://")) << name.toStdString();
    }
}

TEST_F(CliAssets, DuplicatesListExactCopiesAndWithNearTheCloseOnes)
{
    // The copy lies in files, outside files/brand, so the first import does not take it in and the
    // library has no duplicates until it is imported by name.
    ASSERT_TRUE(QFile::copy(path("files/brand/Logo.png"), path("files/Logo copy.png")));
    ASSERT_EQ(run({"assets", "import", path("files/brand"), path("files/icon.svg")}).exitCode, 0);
    EXPECT_EQ(run({"assets", "duplicates"}).out, QString()) << "no copies yet";
    ASSERT_EQ(run({"assets", "import", path("files/Logo copy.png")}).exitCode, 0);

    const CliResult text = run({"assets", "duplicates"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out,
              QStringLiteral("exact       %1  %2\n").arg(path("files/Logo copy.png"), path("files/brand/Logo.png")));

    const QJsonArray pairs = array(run({"assets", "duplicates", "--near", "--json"}));
    // Looser than the text output above: with --near other close pictures may join the exact pair,
    // which has to stay first with distance 0.
    ASSERT_GE(pairs.size(), 1);
    const QJsonObject first = pairs.at(0).toObject();
    EXPECT_TRUE(first.value("exact").toBool());
    EXPECT_EQ(first.value("distance").toDouble(), 0.0);
    EXPECT_EQ(first.value("first").toObject().value("name").toString(), QStringLiteral("Logo copy"));
    EXPECT_EQ(first.value("second").toObject().value("contentHash"),
              first.value("first").toObject().value("contentHash"));
    for (const QJsonValue& pair : pairs) {
        EXPECT_LE(pair.toObject().value("distance").toDouble(), 0.3);
    }
    EXPECT_EQ(run({"assets", "duplicates", "extra"}).exitCode, 2);
}

TEST_F(CliAssets, TagsRemovalSvgAndErrors)
{
    const QJsonArray items = array(run({"assets", "import", path("files/icon.svg"), "--no-vision", "--json"}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items.at(0).toObject().value("hasVisionFeaturePrint").toBool());
    const QString id = items.at(0).toObject().value("id").toString();
    // The format is already there as a tag, and the new one goes behind it. Removal ignores case:
    // HERO takes away Hero.
    EXPECT_EQ(run({"assets", "tag", id, "Hero"}).out, QStringLiteral("svg, Hero\n"));
    EXPECT_EQ(run({"assets", "untag", id, "HERO"}).out, QStringLiteral("svg\n"));
    EXPECT_EQ(run({"assets", "tags"}).out, QStringLiteral("svg\n"));
    EXPECT_TRUE(run({"assets", "svg", id}).out.startsWith(QStringLiteral("<svg")));
    ASSERT_EQ(run({"assets", "remove", id}).exitCode, 0);
    EXPECT_TRUE(array(run({"assets", "list", "--json"})).isEmpty());

    const CliResult missing = run({"assets", "import", path("files/none.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Asset file not found: ")));
    QFile bmp(path("files/photo.bmp"));
    bmp.open(QIODevice::WriteOnly);
    // Two bytes are enough, since the message blames the extension and not the content.
    bmp.write("BM");
    bmp.close();
    EXPECT_TRUE(run({"assets", "import", path("files/photo.bmp")})
                    .err.contains(QStringLiteral("Unsupported visual asset format: .bmp")));
    EXPECT_EQ(run({"assets", "tag", "not-an-id", "x"}).exitCode, 2);
}

// Several command-line calls at once (or the app and a call) share one catalog: none is lost.
// Three workers import 20 files each, one call per file, so their saves interleave.
TEST_F(CliAssets, ThreeProcessesImportingAtOnceAllLand)
{
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int p = 0; p < 3; ++p) {
        QStringList files;
        for (int i = 0; i < 20; ++i) {
            const QString file = path(QStringLiteral("files/p%1/%2.svg").arg(p).arg(i));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile svg(file);
            svg.open(QIODevice::WriteOnly);
            // All 60 files have the same content, so the final count also shows that equal files
            // are kept as separate items.
            svg.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>");
            files.append(file);
        }
        workers.push_back(std::make_unique<QProcess>());
        // The word worker fills $0, so the program and the library become $1 and $2; after shift 2
        // the loop runs over the files alone. Each file is a separate call of the program, and the
        // first that fails ends the worker with 1.
        workers.back()->start(
            QStringLiteral("sh"),
            QStringList{"-c",
                        "cli=$1; dir=$2; shift 2; for f; do \"$cli\" assets import \"$f\" --no-vision "
                        "--dir \"$dir\" >/dev/null || exit 1; done",
                        "worker", QStringLiteral(ZORV_CLI_PATH), path("lib")} +
                files);
    }
    // Waiting starts only after all three have been started, otherwise they would work one after
    // another and never compete for the catalog.
    for (const auto& worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        EXPECT_EQ(worker->exitCode(), 0) << worker->readAllStandardError().toStdString();
    }
    EXPECT_EQ(array(run({"assets", "list", "--json"})).size(), 60);
}

// A change that cannot be saved fails loudly and prints nothing as imported.
TEST_F(CliAssets, ASaveThatFailsExitsWithOneAndSaysSo)
{
    // The same demands hold for two causes: a disk with no room left and one turned read-only. One
    // asset is stored while saving still works, so there is something to tag, untag and remove.
    for (const bool readOnly : {false, true}) {
        TinyFilesystem disk;
        if (!disk.isMounted()) {
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
        }
        auto onDisk = [&](QStringList arguments) {
            arguments << "--dir" << disk.path();
            return runCli(arguments);
        };
        const QJsonArray items = array(onDisk({"assets", "import", path("files/icon.svg"), "--json"}));
        ASSERT_EQ(items.size(), 1);
        const QString id = items.at(0).toObject().value("id").toString();
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        } else {
            disk.fill();
        }
        const CliResult imported = onDisk({"assets", "import", path("files/brand"), path("files/icon.svg"), "--json"});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_TRUE(imported.err.contains(QStringLiteral("The asset catalog could not be saved: ")))
            << imported.err.toStdString();
        EXPECT_TRUE(array(imported).isEmpty());
        for (const QStringList& change :
             {QStringList{"assets", "tag", id, "Hero"}, QStringList{"assets", "untag", id, "svg"},
              QStringList{"assets", "remove", id}}) {
            const CliResult result = onDisk(change);
            EXPECT_EQ(result.exitCode, 1) << change.join(' ').toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
        // Reading still works, and the single item shows that neither the failed import nor the
        // failed removal reached the catalog.
        EXPECT_EQ(array(onDisk({"assets", "list", "--json"})).size(), 1);
    }
}

TEST_F(CliAssets, UnreadableAndPartlyMalformedCatalogs)
{
    QDir().mkpath(path("lib/asset-library.json")); // a folder where the file should be
    for (const QStringList& command :
         {QStringList{"assets", "list"}, QStringList{"assets", "import", path("files/icon.svg")}}) {
        // A command that only reads and one that writes must both stop; treating the unreadable
        // catalog as empty would let the import replace it.
        const CliResult result = run(command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("zorvdesign-cli: The asset catalog cannot be read (")))
            << result.err.toStdString();
    }
    QDir(path("lib")).removeRecursively();

    ASSERT_EQ(run({"assets", "import", path("files/brand"), "--no-vision"}).exitCode, 0);
    QFile file(path("lib/asset-library.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonArray catalog = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    QJsonObject broken = catalog.at(0).toObject();
    // Text where a number belongs spoils one of the two entries. The other is still listed with
    // exit code 0, and the warning goes to the error stream, so the JSON output can still be
    // parsed.
    broken.insert("pixelWidth", "wide");
    catalog.replace(0, broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(catalog).toJson());
    file.close();
    const CliResult listed = run({"assets", "list", "--json"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(array(listed).size(), 1);
    EXPECT_TRUE(listed.err.startsWith(
        QStringLiteral("zorvdesign-cli: warning: 1 item of the asset catalog could not be read and was skipped: ")))
        << listed.err.toStdString();
}

TEST_F(CliAssets, ReprintMakesOlderPrintsCurrentAndReportsFilesItCannotRead)
{
    const QJsonArray items = array(run({"assets", "import", path("files/brand"), path("files/icon.svg"), "--json"}));
    ASSERT_EQ(items.size(), 3);
    // Turns all three stored prints into those of an older version, which is what gives reprint
    // something to do.
    ASSERT_EQ(rewritePrintsAsFirstVersion(path("lib/asset-library.json")), 3);
    const QString logo = items.at(0).toObject().value("id").toString();
    for (const QJsonValue& match : array(run({"assets", "similar", logo, "--json"}))) {
        EXPECT_FALSE(match.toObject().value("usedVisionAI").toBool()) << "prints of another version are not compared";
    }

    // The library remembers the old path, so after the move this asset's print cannot be made.
    ASSERT_TRUE(QFile::rename(path("files/brand/ocean.png"), path("files/ocean.png")));
    const CliResult partly = run({"assets", "reprint", "--json"});
    EXPECT_EQ(partly.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(partly.out.toUtf8()).object();
    // A file that cannot be read counts as failed, not as remaining, yet the exit code is 1 all
    // the same. The progress still reaches 3 of 3 because failures are counted as handled.
    EXPECT_EQ(report, (QJsonObject{{"reprinted", 2}, {"failed", 1}, {"remaining", 0}}));
    EXPECT_TRUE(partly.err.contains("printing 3 assets again")) << partly.err.toStdString();
    EXPECT_TRUE(partly.err.contains("3 of 3")) << partly.err.toStdString();
    EXPECT_TRUE(partly.err.contains("ocean.png")) << partly.err.toStdString();
    bool anyByPrint = false;
    for (const QJsonValue& match : array(run({"assets", "similar", logo, "--json"}))) {
        anyByPrint = anyByPrint || match.toObject().value("usedVisionAI").toBool();
    }
    EXPECT_TRUE(anyByPrint);

    ASSERT_TRUE(QFile::rename(path("files/ocean.png"), path("files/brand/ocean.png")));
    // Only the asset that failed is still outdated, so a single one is printed; the run after that
    // has nothing to do and writes no progress either.
    const CliResult rest = run({"assets", "reprint"});
    EXPECT_EQ(rest.exitCode, 0) << rest.err.toStdString();
    EXPECT_EQ(rest.out, QStringLiteral("1 asset printed again\n"));
    const CliResult nothing = run({"assets", "reprint"});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.out, QStringLiteral("0 assets printed again\n"));
    EXPECT_TRUE(nothing.err.isEmpty()) << nothing.err.toStdString();
}

TEST_F(CliAssets, AStoppedReprintKeepsWhatItDidAndTheNextRunGoesOn)
{
    const int count = 120;
    QDir(dir.path()).mkpath("files/many");
    for (int i = 0; i < count; ++i) {
        QImage image(640, 400, QImage::Format_RGB32);
        // Three degrees of hue per picture: the last, number 119, gets 357, so no two of the 120
        // share a colour.
        image.fill(QColor::fromHsv(i * 3 % 360, 200, 200));
        image.save(path(QStringLiteral("files/many/%1.png").arg(i)));
    }
    ASSERT_EQ(run({"assets", "import", path("files/many")}).exitCode, 0);
    ASSERT_EQ(rewritePrintsAsFirstVersion(path("lib/asset-library.json")), count);
    // As the library stands: the catalog with the journal's changes.
    const auto stalePrints = [&] {
        return static_cast<int>(run({"assets", "list", "--json"}).out.count(QStringLiteral("\"WkZQAQ")));
    };

    QProcess reprint;
    // waitForReadyRead reacts only to the current channel, and the progress appears on the error
    // stream.
    reprint.setReadChannel(QProcess::StandardError);
    reprint.start(QStringLiteral(ZORV_CLI_PATH), {"assets", "reprint", "--json", "--dir", path("lib")});
    ASSERT_TRUE(reprint.waitForStarted());
    QByteArray err;
    // Waits for the opening message so that the signal arrives after the work has begun. Ten
    // seconds of silence end the loop, and the check behind it then reports the failure.
    while (!err.contains("again\n") && reprint.waitForReadyRead(10000)) {
        err += reprint.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("printing 120 assets again")) << err.toStdString();
    ::kill(static_cast<pid_t>(reprint.processId()), SIGINT);
    ASSERT_TRUE(reprint.waitForFinished(30000));
    err += reprint.readAllStandardError();
    const QJsonObject report = QJsonDocument::fromJson(reprint.readAllStandardOutput()).object();
    const int remaining = report.value("remaining").toInt();
    // Where the signal lands varies from run to run, so only the sum is fixed: with 37 done, 83
    // must be left. If the work ended before the signal, remaining is 0 and so is the exit code.
    EXPECT_EQ(report.value("reprinted").toInt() + remaining, count) << err.toStdString();
    EXPECT_EQ(reprint.exitStatus(), QProcess::NormalExit) << "stopped, not killed";
    EXPECT_EQ(reprint.exitCode(), remaining > 0 ? 1 : 0);
    if (remaining > 0) {
        EXPECT_TRUE(err.contains(QStringLiteral("stopped with %1 left").arg(remaining).toUtf8())) << err.toStdString();
    }
    // Counted from the library itself and not from the report, so finished prints must have been
    // stored before the exit.
    EXPECT_EQ(stalePrints(), remaining) << "what was done is saved";

    const CliResult rest = run({"assets", "reprint", "--json"});
    EXPECT_EQ(rest.exitCode, 0) << rest.err.toStdString();
    // The second run does just what was left, 83 in the same example, and repeats none of the
    // finished ones.
    EXPECT_EQ(QJsonDocument::fromJson(rest.out.toUtf8()).object().value("reprinted").toInt(), remaining);
    EXPECT_EQ(stalePrints(), 0);
}
