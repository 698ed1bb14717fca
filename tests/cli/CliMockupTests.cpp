// zorvdesign-cli mockup commands, as scripts for store screenshots use them.

#include "ZorvDesignCore/Engine/MockupTypes.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Drives the mockup commands through runCli and judges them by exit code, by what lands on each
// output stream and by the image files left behind. Each test gets its own temporary folder, so
// names such as x.png can be reused without meeting. Inputs are made on the spot: plain QImages
// saved as pictures, and configurations taken from the JSON of the presets command or serialised
// from a MockupRenderConfig. Results are read back with QImage, which gives a 0 by 0 image for an
// unreadable file, so a size check also proves that the picture was written.
class CliMockup : public ::testing::Test
{
protected:
    // Only joins names: nothing is created or checked, so a nested name such as presets/field.png
    // needs its folder made with mkpath first.
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Deleted with its contents when the fixture goes, and googletest builds a new fixture for
    // each test.
    QTemporaryDir dir;
};

} // namespace

TEST_F(CliMockup, RendersWithOverridesAndAPreviewMaximum)
{
    QImage screenshot(300, 200, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill gives the screenshot defined content.
    screenshot.fill(Qt::white);
    ASSERT_TRUE(screenshot.save(path("shot.png")));

    const CliResult full = runCli({"mockup", "render", "--source", path("shot.png"), "--frame", "iPadPro", "--canvas",
                                   "portrait4x5", "--backdrop", "arcticGlass", "--headline", "", "-o", path("a.png")});
    ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
    EXPECT_TRUE(full.out.startsWith(QStringLiteral("Wrote ")));
    EXPECT_TRUE(full.err.isEmpty()) << full.err.toStdString();
    // Without --preview the canvas comes out at full size: 1440 by 1800 is the 4:5 of portrait4x5.
    EXPECT_EQ(QImage(path("a.png")).size(), QSize(1440, 1800));

    // No --source and no --canvas: the render still succeeds, on a 16:9 canvas. --preview caps the
    // longer side, so 1200 wide gives 1200 * 9 / 16 = 675 high. The -30 must be read as the value
    // of --tilt although it starts with a dash.
    const CliResult preview = runCli({"mockup", "render", "--preview", "1200", "--tilt", "-30", "--frame",
                                      "floatingCard", "--output", path("b.png")});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_EQ(QImage(path("b.png")).size(), QSize(1200, 675));
}

TEST_F(CliMockup, ConfigFileThenOptions)
{
    // The printed defaults are a complete configuration that --config accepts, so the test changes
    // just the key it is about. Output that is not JSON would turn into an empty object here,
    // which the check of windowTitle then catches.
    QJsonObject config = QJsonDocument::fromJson(runCli({"mockup", "presets", "--json"}).out.toUtf8())
                             .object()
                             .value("defaults")
                             .toObject();
    ASSERT_EQ(config.value("windowTitle").toString(), QStringLiteral("corvane.com/zorvdesign"));
    config.insert("canvasPreset", "square1x1");
    QFile file(path("config.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(config).toJson());
    // QFile buffers what is written, so the file is closed before a command reads it.
    file.close();

    ASSERT_EQ(runCli({"mockup", "render", "--config", file.fileName(), "-o", path("c.png")}).exitCode, 0);
    EXPECT_EQ(QImage(path("c.png")).size(), QSize(1600, 1600));
    // An option beside --config wins over the file: square1x1 alone gave 1600 by 1600, and
    // --canvas twitterCard turns that into 1600 by 900.
    ASSERT_EQ(runCli({"mockup", "render", "--config", file.fileName(), "--canvas", "twitterCard", "-o", path("d.png")})
                  .exitCode,
              0);
    EXPECT_EQ(QImage(path("d.png")).size(), QSize(1600, 900));

    // A configuration lacking one key is refused rather than filled up from the defaults, and no
    // picture is left.
    config.remove("tiltDegrees");
    // The shorter text has to replace the old one completely. Bytes left at the end would break
    // the JSON, and the command would fail for another reason than the missing key.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(config).toJson());
    file.close();
    const CliResult incomplete = runCli({"mockup", "render", "--config", file.fileName(), "-o", path("e.png")});
    EXPECT_EQ(incomplete.exitCode, 1);
    EXPECT_FALSE(QFile::exists(path("e.png")));
}

TEST_F(CliMockup, BadInputIsReportedAndWritesNothing)
{
    // A command line and the exit code it must end with: 2 when the arguments themselves are
    // refused, 1 when well-formed arguments fail on a file or folder.
    struct Case
    {
        QStringList arguments;
        int exitCode;
    };
    // nan and inf are tried beside 12deg because number parsers commonly accept them as values. A
    // gradient is refused with one colour and with four. The --blur -3 case names a picture that
    // does not exist, yet expects 2 and not the 1 of a missing picture, so the bad number has to
    // win.
    const Case cases[] = {
        {{"mockup", "render"}, 2},
        {{"mockup", "render", "--frame", "pixel9", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--padding", "nan", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--shadow", "inf", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--tilt", "12deg", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--preview", "0", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--source", path("missing.png"), "-o", path("x.png")}, 1},
        {{"mockup", "render", "-o", path("no/such/folder/x.png")}, 1},
        {{"mockup", "render", "--gradient", "#FF0000", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--gradient", "#FF0000,#00FF00,#0000FF,#FFFFFF", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--gradient", "#FF0000,blueish", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--picture", path("x.png"), "--blur", "-3", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--shadow-offset", "12", "-o", path("x.png")}, 2},
        {{"mockup", "render", "--picture", path("missing.jpg"), "-o", path("x.png")}, 1},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // The cases share x.png and nothing deletes it in between, so one look after the loop catches
    // a file written by an earlier case.
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

// A preset names its backdrop picture beside itself; --transparent and --gradient replace it.
TEST_F(CliMockup, BackdropsFromAPresetAndFromOptions)
{
    // One flat colour stays the same however the picture is scaled or cropped, and PNG is
    // lossless, so the backdrop can be compared exactly.
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    QDir().mkpath(path("presets"));
    ASSERT_TRUE(picture.save(path("presets/field.png")));
    MockupRenderConfig config;
    config.canvasPreset = MockupCanvasPreset::twitterCard;
    config.backdrop.kind = MockupBackdropKind::picture;
    config.backdrop.picturePath = QStringLiteral("field.png");
    QFile file(path("presets/green.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(config.toJson()).toJson());
    file.close();

    // Run from another folder: the picture is still found beside the preset.
    const CliResult framed = runCli({"mockup", "render", "--config", file.fileName(), "-o", path("green.png")});
    ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
    // A pixel in the corner lies outside the framed content and shows the backdrop alone.
    EXPECT_EQ(QImage(path("green.png")).pixelColor(1, 1), QColor(0, 200, 0));

    ASSERT_EQ(
        runCli({"mockup", "render", "--config", file.fileName(), "--transparent", "-o", path("clear.png")}).exitCode,
        0);
    const QImage clear(path("clear.png"));
    // Tells a file saved without any alpha channel from one that has the channel but a painted
    // backdrop.
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(clear.pixelColor(1, 1).alpha(), 0);

    // The space after the comma must be tolerated in the colour list. At 90 degrees the gradient
    // runs from left to right, first colour at the left.
    ASSERT_EQ(runCli({"mockup", "render", "--gradient", "#FF0000, #0000FF", "--angle", "90", "--frame", "terminal",
                      "-o", path("red-blue.png")})
                  .exitCode,
              0);
    const QImage redBlue(path("red-blue.png"));
    // Both points lie near a side edge at the same height. The limit is 240 and not 255 because
    // the blend may have moved slightly off its end colour there.
    EXPECT_GT(redBlue.pixelColor(1, 540).red(), 240);
    EXPECT_GT(redBlue.pixelColor(1918, 540).blue(), 240);
}

TEST_F(CliMockup, PresetsListEveryChoice)
{
    const CliResult json = runCli({"mockup", "presets", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The counts are pinned, so adding a frame, backdrop or canvas means changing this test too.
    EXPECT_EQ(object.value("frames").toArray().size(), 8);
    EXPECT_EQ(object.value("backdrops").toArray().size(), 7);
    const QJsonArray canvases = object.value("canvases").toArray();
    ASSERT_EQ(canvases.size(), 5);
    // The order counts as well: this is the fourth canvas of the list.
    EXPECT_EQ(canvases.at(3).toObject().value("width").toInt(), 2880);
    EXPECT_TRUE(runCli({"mockup", "presets"}).out.contains(QStringLiteral("glassBrowser  macOS Glass Browser")));
}

// A folder of screenshots framed in one go: every picture gets NAME.png (two that would meet keep
// their endings), a file that is no picture is reported without stopping the rest, and the run
// then ends with 1 and nothing on stdout. The configuration comes from a preset file.
TEST_F(CliMockup, FramesAFolderInOneRun)
{
    QDir().mkpath(path("shots"));
    QImage screenshot(320, 200, QImage::Format_RGB32);
    screenshot.fill(Qt::darkCyan);
    for (const char* name : {"shots/home.png", "shots/list.png", "shots/same.png", "shots/same.jpg"}) {
        // The format is the last three characters of the name: for shots/same.jpg the pointer
        // lands on jpg. A name added to the list needs a three-letter ending.
        ASSERT_TRUE(screenshot.save(path(QString::fromLatin1(name)), name + std::strlen(name) - 3));
    }
    // Its ending gets it picked up as a picture, and it then fails when read.
    QFile broken(path("shots/broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QFile notes(path("shots/notes.txt")); // not a picture by its ending: left alone
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    QFile preset(path("preset.json"));
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    const CliResult defaults = runCli({"mockup", "presets", "--json"});
    QJsonObject config = QJsonDocument::fromJson(defaults.out.toUtf8()).object().value("defaults").toObject();
    config.insert("canvasPreset", "portrait4x5");
    preset.write(QJsonDocument(config).toJson());
    preset.close();

    const CliResult run = runCli({"mockup", "render", "--source", path("shots"), "--out-dir", path("out"), "--config",
                                  path("preset.json"), "--preview", "300"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // Five files are taken, the four screenshots and broken.png. Each has a progress mark on
    // stderr, the failing one included, so the total of 5 appears five times.
    EXPECT_EQ(run.err.count(QStringLiteral("/5] ")), 5) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("failed: cannot read ") + path("shots/broken.png")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Rendered 4 of 5 mockups"))) << run.err.toStdString();
    QStringList written = QDir(path("out")).entryList(QDir::Files, QDir::Name);
    // home and list are unique and become NAME.png. same.png and same.jpg would both become
    // same.png, so they turn into same.png.png and same.jpg.png. broken.png leaves no file.
    EXPECT_EQ(written, (QStringList{"home.png", "list.png", "same.jpg.png", "same.png.png"}));
    // The 1440 by 1800 canvas is capped at 300 on its longer side, the height, and the width
    // follows as 300 * 4 / 5 = 240.
    EXPECT_EQ(QImage(path("out/home.png")).size(), QSize(240, 300)) << "the preset's 4:5 canvas";

    // Files named one by one, as a shell glob gives them.
    const CliResult listed = runCli({"mockup", "render", "--source", path("shots/home.png"), path("shots/list.png"),
                                     "--out-dir", path("out2"), "--preview", "200"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // When all pictures succeed the summary goes to stdout and the exit code is 0; in the run
    // above, with one failure, it went to stderr.
    EXPECT_EQ(listed.out, QStringLiteral("Rendered 2 of 2 mockups into %1\n").arg(path("out2")));
    EXPECT_EQ(QDir(path("out2")).entryList(QDir::Files, QDir::Name), (QStringList{"home.png", "list.png"}));

    // Three refused combinations: --out-dir without a source, --out-dir together with -o, and
    // several sources for a single -o file.
    for (const QStringList& arguments :
         {QStringList{"mockup", "render", "--out-dir", path("x")},
          QStringList{"mockup", "render", "--source", path("shots"), "--out-dir", path("x"), "-o", path("x.png")},
          QStringList{"mockup", "render", "--source", path("shots/home.png"), path("shots/list.png"), "-o",
                      path("x.png")}}) {
        const CliResult bad = runCli(arguments);
        EXPECT_EQ(bad.exitCode, 2) << arguments.join(' ').toStdString();
        // The refusal has to come before the output folder is made, so neither path may exist.
        EXPECT_FALSE(QFileInfo::exists(path("x")) || QFileInfo::exists(path("x.png")));
    }
}
