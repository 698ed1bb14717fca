// zorvdesign-cli color format, simulate and scale, run as a user would run them.

#include "support/CliRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses stdout as one JSON object. Text that is malformed or holds an array gives an empty object
// here, so a wrong shape shows up as failed value checks rather than a crash. The simulate test
// parses its four-type output as an array for that reason.
QJsonObject toolsJson(const CliResult& result)
{
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}

} // namespace

TEST(CliColorFormat, NamedFormatsAndTemplatesPrintTheCopiedText)
{
    // Every row is a separate run of the program. In the template row, doubled braces print one
    // literal brace, so {{{token}}} is a brace, the token and a brace: {pink-400}. In the swiftui
    // row, 0x33, 0x66 and 0x99 divided by 255 give 0.200, 0.400 and 0.600.
    const struct
    {
        QStringList arguments;
        // The whole of stdout is compared, so the closing newline belongs to the expected text.
        const char* expected;
    } cases[] = {
        {{"color", "format", "#ff6b9d"}, "#FF6B9D\n"},
        {{"color", "format", "FF6B9D", "--format", "hsl"}, "hsl(340 100% 71%)\n"},
        {{"color", "format", "FF6B9D", "--format", "android-color"}, "Color(0xFFFF6B9D)\n"},
        {{"color", "format", "#336699", "--format", "swiftui"}, "Color(red: 0.200, green: 0.400, blue: 0.600)\n"},
        {{"color", "format", "#FF6B9D", "--template", "{r},{g},{b} {{{token}}}"}, "255,107,157 {pink-400}\n"},
        {{"color", "format", "#FF6B9D", "--format", "custom", "--template", "oklch({L:.2} {C:.3} {H})"},
         "oklch(0.72 0.185 1.8)\n"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(c.arguments);
        // EXPECT lets the remaining rows run after a failure, and the joined arguments in the
        // message tell which row it was.
        EXPECT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << result.err.toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.expected)) << c.arguments.join(' ').toStdString();
    }
}

TEST(CliColorFormat, JsonNamesTheFormatAndTheTemplate)
{
    const CliResult result = runCli({"color", "format", "#FF69B4", "--template", "{name}", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = toolsJson(result);
    EXPECT_EQ(object.value("hexString").toString(), QStringLiteral("#FF69B4"));
    // Only --template was given, yet the format is reported as custom.
    EXPECT_EQ(object.value("format").toString(), QStringLiteral("custom"));
    EXPECT_EQ(object.value("template").toString(), QStringLiteral("{name}"));
    // #FF69B4 is the CSS colour hotpink, so {name} has an exact name to print.
    EXPECT_EQ(object.value("formatted").toString(), QStringLiteral("hotpink"));
}

// Exit code 1 means the colour or the template text could not be used; 2 means the options
// themselves are wrong, such as an unknown format, custom without a template, or a template beside
// a named format.
TEST(CliColorFormat, BadInputExitsOneForTheValueAndTwoForTheCommandLine)
{
    const struct
    {
        QStringList arguments;
        int exitCode;
        // A fragment that stderr must contain, so the wording around it may change. The position
        // in the {red} row counts from 1, as the brace is the first character.
        const char* message;
    } cases[] = {
        {{"color", "format", "#GG0000"}, 1, "not a colour"},
        {{"color", "format", "#FF6B9D", "--template", "{red}"}, 1, "{red} is not a placeholder at character 1"},
        {{"color", "format", "#FF6B9D", "--template", "{L:.x}"}, 1, "bad precision"},
        {{"color", "format", "#FF6B9D", "--format", "cmyk"}, 2, "\"cmyk\" is not a format"},
        {{"color", "format", "#FF6B9D", "--format", "custom"}, 2, "needs --template"},
        {{"color", "format", "#FF6B9D", "--format", "rgb", "--template", "{r}"}, 2, "not both"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // Errors go to stderr alone, which keeps stdout clean for a caller that pipes it.
        EXPECT_TRUE(result.out.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    }
}

TEST(CliColorSimulate, EachTypeOrAllFourAsTheLabShowsThem)
{
    const struct
    {
        QStringList arguments;
        // With --type the output is the bare hex value. Without it, each line starts with the type
        // name padded to nine columns. For achroma, pure red has a linear luminance of 0.2126,
        // which encodes to about 0.498 in sRGB, or 127, hence #7F7F7F.
        const char* expected;
    } cases[] = {
        {{"color", "simulate", "#FF0000", "--type", "protan"}, "#6D5F00\n"},
        {{"color", "simulate", "#FF0000", "--type", "deutan"}, "#A39000\n"},
        {{"color", "simulate", "#00FF00", "--type", "tritan"}, "#00F7D9\n"},
        {{"color", "simulate", "#FF0000", "--type", "achroma"}, "#7F7F7F\n"},
        {{"color", "simulate", "FF6B9D"}, "protan   #868C9E\ndeutan   #ADA99A\ntritan   #FF5C7E\nachroma  #9E9E9E\n"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << result.err.toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.expected)) << c.arguments.join(' ').toStdString();
    }

    const CliResult one = runCli({"color", "simulate", "#FF0000", "--type", "protan", "--json"});
    ASSERT_EQ(one.exitCode, 0);
    const QJsonObject object = toolsJson(one);
    EXPECT_EQ(object.value("type").toString(), QStringLiteral("protan"));
    EXPECT_EQ(object.value("hexString").toString(), QStringLiteral("#6D5F00"));
    EXPECT_EQ(object.value("b255").toInt(), 0);
    // Leaving out --type changes the JSON from a single object to an array, in the same order as
    // the text lines, so achroma is at index 3.
    const CliResult all = runCli({"color", "simulate", "#FF0000", "--json"});
    const QJsonArray array = QJsonDocument::fromJson(all.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 4);
    EXPECT_EQ(array.at(3).toObject().value("type").toString(), QStringLiteral("achroma"));
}

TEST(CliColorSimulate, AnUnknownTypeIsAUsageError)
{
    // Type names are matched as the short forms only; the longer medical term is refused and the
    // message lists what is accepted.
    const CliResult result = runCli({"color", "simulate", "#FF0000", "--type", "protanopia"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(QStringLiteral("protan|deutan|tritan|achroma")));
    // The type is valid here but the colour is a word instead of hex, so this is a value error
    // with exit code 1.
    EXPECT_EQ(runCli({"color", "simulate", "red", "--type", "protan"}).exitCode, 1);
}

TEST(CliColorScale, ElevenStepsWithTheInputOnItsStep)
{
    const CliResult text = runCli({"color", "scale", "#FF6B9D"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Skipping empty parts drops the piece after the final newline, which would otherwise make
    // twelve.
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11);
    // The steps run 50, 100, 200 and so on to 900, then 950. Index 3 is therefore step 300, index
    // 5 is step 500 and index 10 is step 950.
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("50   #FAE2E7  oklch(93.34% 0.0278 1.8)")));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("300  #FF6B9D")));
    // The input colour is kept unchanged on its own step and marked. A colour's WCAG ratios
    // against white and black multiply to 21, and 2.68 × 7.84 agrees within rounding.
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("white 2.68:1 Fail      black 7.84:1 AAA  (input)")));
    EXPECT_TRUE(lines.at(10).startsWith(QStringLiteral("950  #3D001A")));

    const CliResult json = runCli({"color", "scale", "ff6b9d", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject object = toolsJson(json);
    EXPECT_EQ(object.value("inputStep").toInt(), 300);
    EXPECT_EQ(object.value("input").toObject().value("hexString").toString(), QStringLiteral("#FF6B9D"));
    const QJsonArray steps = object.value("steps").toArray();
    ASSERT_EQ(steps.size(), 11);
    const QJsonObject step500 = steps.at(5).toObject();
    EXPECT_EQ(step500.value("name").toInt(), 500);
    EXPECT_EQ(step500.value("hexString").toString(), QStringLiteral("#CB4073"));
    EXPECT_EQ(step500.value("contrastOnWhite").toObject().value("formattedRatio").toString(), QStringLiteral("4.65:1"));
    // With 4.65 against white, the ratio against black is about 21 / 4.65 = 4.52, just over the
    // 4.5 needed for AA.
    EXPECT_EQ(step500.value("contrastOnBlack").toObject().value("gradeLabel").toString(), QStringLiteral("AA"));
    EXPECT_FALSE(step500.value("isInput").toBool());
    EXPECT_TRUE(steps.at(3).toObject().value("isInput").toBool());
    EXPECT_TRUE(step500.value("oklch").toObject().contains("cssString"));

    // Colour names are not accepted as input, even ones that a palette uses.
    const CliResult bad = runCli({"color", "scale", "pink"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
}
