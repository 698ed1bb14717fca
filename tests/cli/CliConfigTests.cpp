// zorvdesign-cli url and config commands, run as a user would run them.

#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The scheme, host and path are matched without regard to case, and the output is the case name
// rather than the address.
TEST(CliUrl, PrintsTheCaseNameOrNothing)
{
    const CliResult show =
        runCli({QStringLiteral("url"), QStringLiteral("parse"), QStringLiteral("ZORVDESIGN://Ruler/ON")});
    EXPECT_EQ(show.exitCode, 0);
    EXPECT_EQ(show.out, QStringLiteral("rulerShow\n"));

    // An address with no matching case is a failed lookup, not a usage error: exit code 1, a
    // message on stderr and nothing on stdout.
    const CliResult none =
        runCli({QStringLiteral("url"), QStringLiteral("parse"), QStringLiteral("zorvdesign://settings")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_FALSE(none.err.isEmpty());
}

TEST(CliUsage, BadInvocationsExitWithTwo)
{
    // The rows cover no command at all, an unknown command, a missing subcommand, a missing
    // operand, an unknown option and an option without its value.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("nonsense")}, QStringList{QStringLiteral("url")},
          QStringList{QStringLiteral("url"), QStringLiteral("parse")},
          QStringList{QStringLiteral("config"), QStringLiteral("defaults"), QStringLiteral("--bogus")},
          QStringList{QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("--dir")}}) {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Help that was asked for is a success and goes to stdout, unlike the usage errors above.
    const CliResult help = runCli({QStringLiteral("config"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("config save")));
}

TEST(CliConfig, DefaultsSaveAndLoadRoundTripThroughADirectory)
{
    // A temporary folder passed through --dir keeps the test away from the user's own settings.
    QTemporaryDir dir;
    const CliResult defaults = runCli({QStringLiteral("config"), QStringLiteral("defaults"), QStringLiteral("--json")});
    ASSERT_EQ(defaults.exitCode, 0);
    QJsonObject document = QJsonDocument::fromJson(defaults.out.toUtf8()).object();
    EXPECT_EQ(document.value(QStringLiteral("grid")).toObject().value(QStringLiteral("columns")).toInt(), 12);

    // QJsonObject hands out nested objects by value, so the grid is taken out, changed and
    // inserted again. Changing the copy alone would leave the document at 12 columns.
    QJsonObject grid = document.value(QStringLiteral("grid")).toObject();
    // 99 is beyond the accepted range. Save still succeeds, and the later load reports 24, so an
    // excessive count is brought down to the limit rather than refused.
    grid.insert(QStringLiteral("columns"), 99);
    document.insert(QStringLiteral("grid"), grid);
    // The edited document is the second argument of runCli, apart from the command line. Starting
    // from the full defaults means that no key is missing.
    const CliResult save =
        runCli({QStringLiteral("config"), QStringLiteral("save"), QStringLiteral("--dir"), dir.path()},
               QJsonDocument(document).toJson());
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    EXPECT_TRUE(save.out.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("settings.json"))));

    const CliResult load = runCli({QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("--dir"),
                                   dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(load.exitCode, 0);
    const QJsonObject loaded = QJsonDocument::fromJson(load.out.toUtf8()).object();
    EXPECT_EQ(loaded.value(QStringLiteral("grid")).toObject().value(QStringLiteral("columns")).toInt(), 24);
    // Parts that were not edited must come back exactly as they were saved.
    EXPECT_EQ(loaded.value(QStringLiteral("savedPalettes")), document.value(QStringLiteral("savedPalettes")));

    const CliResult human =
        runCli({QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("--dir"), dir.path()});
    EXPECT_EQ(human.exitCode, 0);
    EXPECT_TRUE(human.out.contains(QStringLiteral("24 columns")));
}

// A document that parses as JSON but lacks the expected content is refused with exit code 1. The
// last check matters most: a failed save must not leave a settings file behind.
TEST(CliConfig, SaveRefusesADocumentThatDoesNotDecode)
{
    QTemporaryDir dir;
    const CliResult result =
        runCli({QStringLiteral("config"), QStringLiteral("save"), QStringLiteral("--dir"), dir.path()},
               QByteArray("{\"hideDockIcon\": true}"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(result.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("settings.json"))));
}
