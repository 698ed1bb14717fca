// zorvdesign-cli color, measure, ratio and spacing commands, run as a user would run them.

#include "support/CliRunner.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads stdout as a JSON object for the lookups made through at(). Invalid JSON becomes an empty
// object, so the checks on its values fail instead of the test crashing.
QJsonObject jsonObject(const CliResult& result)
{
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}

// Follows a dotted path one key at a time: "rgb.hexString" takes the object under rgb, then its
// hexString. A missing key or a value that is not an object leads to an undefined result, which
// toString() turns into empty text. Keys that contain a dot cannot be reached.
QJsonValue at(const QJsonObject& object, const QString& path)
{
    QJsonValue value = object;
    for (const QString& key : path.split(QLatin1Char('.'))) {
        value = value.toObject().value(key);
    }
    return value;
}

} // namespace

TEST(CliColor, InspectJsonNestsRecordsWithTheirDerivedStrings)
{
    const CliResult result = runCli({"color", "inspect", "#ff6b9d", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = jsonObject(result);
    EXPECT_EQ(at(object, "hex").toString(), QStringLiteral("#FF6B9D"));
    EXPECT_EQ(at(object, "rgbCSS").toString(), QStringLiteral("rgb(255, 107, 157)"));
    EXPECT_EQ(at(object, "rgb.hexString").toString(), QStringLiteral("#FF6B9D"));
    // Channels in this record are fractions of 1, so 255 reads as 1.0, while the CSS strings use 0
    // to 255.
    EXPECT_EQ(at(object, "rgb.red").toDouble(), 1.0);
    EXPECT_EQ(at(object, "hsl.cssString").toString(), QStringLiteral("hsl(340, 100%, 71%)"));
    EXPECT_EQ(at(object, "hsb.formatted").toString(), QStringLiteral("hsb(340°, 58%, 100%)"));
    EXPECT_EQ(at(object, "oklch.cssString").toString(), QStringLiteral("oklch(72.34% 0.1854 1.8)"));
    EXPECT_EQ(at(object, "swiftUICode").toString(), QStringLiteral("Color(hex: 0xFF6B9D)"));
    EXPECT_EQ(at(object, "tailwindMatch.token").toString(), QStringLiteral("pink-400"));
    EXPECT_EQ(at(object, "contrastOnWhite.formattedRatio").toString(), QStringLiteral("2.68:1"));
    EXPECT_EQ(at(object, "contrastOnBlack.gradeLabel").toString(), QStringLiteral("AAA"));
    // The ratio against black is about 21 / 2.68 = 7.84, above the 7 that AAA asks of normal text.
    EXPECT_TRUE(at(object, "contrastOnBlack.aaaNormal").toBool());
    EXPECT_TRUE(at(object, "relativeLuminance").isDouble());
}

TEST(CliColor, TextThatIsNotAColourFailsWithNothingOnStdout)
{
    // The rows try bad hex digits, a word as the second colour after a valid first one, and four
    // digits with --json. Asking for JSON does not put the error on stdout.
    for (const QStringList& arguments :
         {QStringList{"color", "inspect", "#GGGGGG"}, QStringList{"color", "contrast", "#000", "nope"},
          QStringList{"color", "token", "#FFFF", "--json"}}) {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QStringLiteral("not a colour")));
    }
}

TEST(CliColor, ContrastTokenAndOklch)
{
    const CliResult contrast = runCli({"color", "contrast", "#000", "#FFF", "--json"});
    ASSERT_EQ(contrast.exitCode, 0);
    // Black on white is the largest WCAG ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_EQ(at(jsonObject(contrast), "ratio").toDouble(), 21.0);
    EXPECT_EQ(at(jsonObject(contrast), "formattedRatio").toString(), QStringLiteral("21.00:1"));
    EXPECT_TRUE(runCli({"color", "contrast", "#FF6B9D", "white"}).exitCode == 1);
    EXPECT_FALSE(jsonObject(contrast).contains(QStringLiteral("apca"))) << "only when asked";

    // APCA's own reference pair: #888 text on white is Lc 63.06; the WCAG fields stay as they were.
    const CliResult apca = runCli({"color", "contrast", "#888", "#FFF", "--apca", "--json"});
    ASSERT_EQ(apca.exitCode, 0);
    EXPECT_NEAR(at(jsonObject(apca), "apca.lc").toDouble(), 63.056469930209424, 1e-9);
    EXPECT_EQ(at(jsonObject(apca), "apca.formattedLc").toString(), QStringLiteral("Lc 63.1"));
    // The same score is judged per use: about 63 is too low for body text but enough for large
    // text and non-text elements.
    EXPECT_FALSE(at(jsonObject(apca), "apca.bodyText").toBool());
    EXPECT_TRUE(at(jsonObject(apca), "apca.largeText").toBool());
    EXPECT_TRUE(at(jsonObject(apca), "apca.nonText").toBool());
    EXPECT_EQ(at(jsonObject(apca), "formattedRatio").toString(), QStringLiteral("3.54:1"));
    // Order matters to APCA: the first colour is the text and the second the background. Light
    // text on a darker ground gives a negative score, and its size differs from the swapped pair.
    const CliResult apcaText = runCli({"color", "contrast", "#FFF", "#888", "--apca"});
    EXPECT_TRUE(apcaText.out.contains(QStringLiteral("APCA        Lc -68.5\n"))) << apcaText.out.toStdString();

    const CliResult token = runCli({"color", "token", "0x3b82f6"});
    EXPECT_EQ(token.exitCode, 0);
    EXPECT_TRUE(token.out.startsWith(QStringLiteral("blue-500 #3B82F6")));

    // These are the rounded values that inspect prints for #FF6B9D, so four decimals of lightness
    // and chroma are enough to get the same hex back.
    const CliResult oklch = runCli({"color", "from-oklch", "0.7234", "0.1854", "1.8"});
    EXPECT_EQ(oklch.exitCode, 0);
    EXPECT_EQ(oklch.out, QStringLiteral("#FF6B9D\n"));
    // An operand that is not a number is a usage error, whereas text that is not a colour exits
    // with 1.
    EXPECT_EQ(runCli({"color", "from-oklch", "0.5", "x", "10"}).exitCode, 2);
}

TEST(CliColor, PaletteOfAnImageFile)
{
    QTemporaryDir dir;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(0x7A, 0x22, 0x48));
    // The second colour covers the bottom 50 of 200 rows, a quarter of the image, so the order of
    // the palette by area is unambiguous. PNG is lossless, which lets the test expect the exact
    // hex values.
    for (int y = 150; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            image.setPixelColor(x, y, QColor(0x47, 0xE6, 0xC1));
        }
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(image.save(path));

    const CliResult json = runCli({"color", "palette", path, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray colors = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // More entries may follow, but at least two must exist before they are indexed.
    ASSERT_GE(colors.size(), 2);
    EXPECT_EQ(colors.at(0).toString(), QStringLiteral("#7A2248"));
    EXPECT_EQ(colors.at(1).toString(), QStringLiteral("#47E6C1"));

    const CliResult one = runCli({"color", "palette", path, "--max", "1"});
    EXPECT_EQ(one.out, QStringLiteral("#7A2248\n"));

    const CliResult missing = runCli({"color", "palette", QDir(dir.path()).filePath(QStringLiteral("none.png"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(CliGeometry, MeasureTakesNegativeNumbers)
{
    // The leading minus of -100 must be read as a coordinate and not as an option.
    const CliResult result = runCli({"measure", "0", "0", "100", "-100", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = jsonObject(result);
    EXPECT_EQ(at(object, "dy").toDouble(), -100);
    // The direction (100, -100) is -45 degrees, reported in the range from 0 as 315. The summary
    // below uses the absolute sizes, so it shows no minus sign.
    EXPECT_EQ(at(object, "angleDegrees").toDouble(), 315);
    EXPECT_EQ(at(object, "pixelSummary").toString(), QStringLiteral("100 × 100 px"));
    EXPECT_EQ(at(object, "aspectRatio.compact").toString(), QStringLiteral("1:1"));
    // The key must be present and hold JSON null; for an absent key the value is undefined, and
    // isNull() is false.
    EXPECT_TRUE(at(object, "aspectRatio.commonName").isNull());
    // The distance is 100 × √2 = 141.4. The snap is to multiples of 8: 100 / 8 = 12.5 goes up to
    // 13, giving 104.
    EXPECT_EQ(at(object, "cssDimensionsSnippet").toString(),
              QStringLiteral("width: 100px;\nheight: 100px;\n/* 1:1 · snap 104×104px · dist 141.4px */"));

    const CliResult human = runCli({"measure", "0", "0", "320", "200"});
    EXPECT_TRUE(human.out.startsWith(QStringLiteral("320 × 200 px\n")));
    EXPECT_EQ(runCli({"measure", "0", "0", "1"}).exitCode, 2);
    EXPECT_EQ(runCli({"measure", "0", "0", "1", "wide"}).exitCode, 2);
}

TEST(CliGeometry, RatioAndSpacing)
{
    const CliResult ratio = runCli({"ratio", "1366", "768", "--json"});
    ASSERT_EQ(ratio.exitCode, 0);
    // 1366 and 768 share the factor 2, which leaves 683:384. That is 1.7786, close enough to 16:9
    // at 1.7778 to be given the common name, and the compact form shows only that name.
    EXPECT_EQ(at(jsonObject(ratio), "formatted").toString(), QStringLiteral("683:384 (16:9)"));
    EXPECT_EQ(at(jsonObject(ratio), "compact").toString(), QStringLiteral("16:9"));
    EXPECT_EQ(at(jsonObject(ratio), "numerator").toInt(), 683);

    // 24 / 16 gives 1.5rem and 24 / 8 gives three grid units. 10px is 1.25 units, off the grid, so
    // the next case adds the nearest multiple, 8px.
    EXPECT_EQ(runCli({"spacing", "24"}).out, QStringLiteral("gap: 24px; /* 1.5rem · 3×8pt */\n"));
    EXPECT_EQ(runCli({"spacing", "10", "--property", "padding"}).out,
              QStringLiteral("padding: 10px; /* 0.625rem · 1.25×8pt (snap 8px) */\n"));
    // A negative length is raised to 0 rather than refused.
    EXPECT_EQ(runCli({"spacing", "-5"}).out, QStringLiteral("gap: 0px; /* 0rem · 0×8pt */\n"));
}
