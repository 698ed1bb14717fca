// zorvdesign-cli palette export|import, run as a user would run them.

#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends palettes through the command line's import and export and compares colours, messages and
// saved state. The first test imports the Tango fixture, keeps the JSON printed by that import as
// the reference, then exports the palette in each readable format and imports it again. The second
// runs refused command lines and unreadable files against a folder in which no settings may
// appear. Saved state is looked at through a further config load command, so it shows what reached
// the disk. Commands meant to work on saved palettes get --dir, which points them at the test's
// temporary folder.
const QString tango = QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/palettes/Tango.gpl");

// Returns the palettes in their listed order. A failed load is not reported here: its output
// parses to an empty array, which the callers' size checks catch.
QJsonArray savedPalettes(const QString& dir)
{
    const CliResult load = runCli(
        {QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("--dir"), dir, QStringLiteral("--json")});
    return QJsonDocument::fromJson(load.out.toUtf8()).object().value(QStringLiteral("savedPalettes")).toArray();
}

} // namespace

// Import saves the palette first in the list; each readable format exported from it imports
// back to the same colours.
TEST(CliPalette, ImportSavesAndEveryExportReadsBack)
{
    QTemporaryDir dir;
    const CliResult imported = runCli({QStringLiteral("palette"), QStringLiteral("import"), tango,
                                       QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QJsonObject printed = QJsonDocument::fromJson(imported.out.toUtf8()).object();
    EXPECT_EQ(printed.value(QStringLiteral("name")).toString(), QStringLiteral("Tango Icon Theme"));
    EXPECT_EQ(printed.value(QStringLiteral("format")).toString(), QStringLiteral("gpl"));
    const QJsonArray colors = printed.value(QStringLiteral("hexColors")).toArray();
    // ASSERT, because this array is the reference for the round trips below and a wrong one would
    // make them meaningless.
    ASSERT_EQ(colors.size(), 27);
    EXPECT_EQ(colors.first().toString(), QStringLiteral("#FCE94F"));

    // A folder without settings already lists two default palettes, so one import makes three.
    const QJsonArray saved = savedPalettes(dir.path());
    ASSERT_EQ(saved.size(), 3); // before the two default palettes
    QJsonObject stored = printed;
    stored.remove(QStringLiteral("format")); // printed, not stored
    // Comparing whole objects and not picked fields also catches a field that is printed but not
    // stored, or stored but not printed.
    EXPECT_EQ(saved.first().toObject(), stored);

    // Each pass exports by name from the library that earlier passes imported into. Should that
    // name be there more than once by then, the colours are the same, so the check holds whichever
    // palette is taken.
    for (const char* format : {"gpl", "ase", "dtcg"}) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("out.") + QLatin1String(format));
        const CliResult exported =
            runCli({QStringLiteral("palette"), QStringLiteral("export"), QStringLiteral("--format"),
                    QLatin1String(format), QStringLiteral("--name"), QStringLiteral("Tango Icon Theme"),
                    QStringLiteral("-o"), file, QStringLiteral("--dir"), dir.path()});
        ASSERT_EQ(exported.exitCode, 0) << format << ": " << exported.err.toStdString();
        // With -o the palette goes into the file and stdout stays empty.
        EXPECT_TRUE(exported.out.isEmpty());
        const CliResult again = runCli({QStringLiteral("palette"), QStringLiteral("import"), file,
                                        QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        ASSERT_EQ(again.exitCode, 0) << format << ": " << again.err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(again.out.toUtf8()).object().value(QStringLiteral("hexColors")).toArray(),
                  colors)
            << format;
    }
    // Importing equal colours again adds a palette and does not merge: three before the loop and
    // one for each of the three formats make six.
    EXPECT_EQ(savedPalettes(dir.path()).size(), 6);

    // Without -o the file goes to standard output; given colours need no saved palette.
    const CliResult css =
        runCli({QStringLiteral("palette"), QStringLiteral("export"), QStringLiteral("--format"),
                QStringLiteral("tailwind4"), QStringLiteral("--colors"), QStringLiteral("#fff, 0x09090b")});
    ASSERT_EQ(css.exitCode, 0) << css.err.toStdString();
    // Both spellings are brought to one form: #fff widens to #FFFFFF and 0x09090b becomes #09090B.
    // Colours given without a name are numbered from 1.
    EXPECT_EQ(
        css.out,
        QStringLiteral("/* Palette */\n@theme {\n  --color-palette-1: #FFFFFF;\n  --color-palette-2: #09090B;\n}\n"));
}

TEST(CliPalette, BadInvocationsAndFilesChangeNothing)
{
    QTemporaryDir dir;
    const QString hostile = QDir(dir.path()).filePath(QStringLiteral("hostile.ase"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before a command
        // reads them.
        QFile file(hostile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length must be given because the data holds zero bytes, at which a plain string
        // literal would end. A reader that reserved memory by the stated count, before looking for
        // the blocks, would ask for far too much.
        file.write(QByteArray("ASEF\0\1\0\0\x7f\xff\xff\xff", 12)); // two billion blocks, none there
    }
    // The words shared by the export cases; each case appends its own options to a copy.
    const QStringList exportWords{QStringLiteral("palette"), QStringLiteral("export")};
    // message is a part that stderr must contain, not the whole text. Code 2 stands for arguments
    // that are refused and 1 for well-formed commands that fail on the library or a file.
    // /dev/zero never reaches an end, so an import that read its input without a limit would not
    // return.
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {exportWords + QStringList{QStringLiteral("--colors"), QStringLiteral("#fff")}, 2, "needs --format"},
        {exportWords + QStringList{QStringLiteral("--format"), QStringLiteral("aco"), QStringLiteral("--colors"),
                                   QStringLiteral("#fff")},
         2, "unknown format aco"},
        {exportWords + QStringList{QStringLiteral("--format"), QStringLiteral("css")}, 2, "either --name"},
        {exportWords + QStringList{QStringLiteral("--format"), QStringLiteral("css"), QStringLiteral("--colors"),
                                   QStringLiteral("#fff"), QStringLiteral("--name"), QStringLiteral("x")},
         2, "either --name"},
        {exportWords + QStringList{QStringLiteral("--format"), QStringLiteral("css"), QStringLiteral("--colors"),
                                   QStringLiteral("#fff,crimson")},
         2, "not a colour: crimson"},
        {exportWords + QStringList{QStringLiteral("--format"), QStringLiteral("css"), QStringLiteral("--name"),
                                   QStringLiteral("Missing"), QStringLiteral("--dir"), dir.path()},
         1, "no saved palette is named \"Missing\" (saved: \"Deep Crimson Glass\", \"Editorial Contrast\")"},
        {{QStringLiteral("palette"), QStringLiteral("import")}, 2, "wrong number of arguments"},
        {{QStringLiteral("palette"), QStringLiteral("import"), hostile, QStringLiteral("--dir"), dir.path()},
         1,
         "cannot import hostile.ase: it is a damaged Adobe Swatch Exchange file"},
        {{QStringLiteral("palette"), QStringLiteral("import"), QStringLiteral("/dev/zero"), QStringLiteral("--dir"),
          dir.path()},
         1,
         "/dev/zero"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(c.arguments);
        const std::string words = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << words;
        EXPECT_TRUE(result.out.isEmpty()) << words;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << words << ": " << result.err.toStdString();
    }
    // Saving would create this file. The lookup of Missing even lists the two default palettes in
    // its message, and that must not write them out either.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("settings.json"))));
}
