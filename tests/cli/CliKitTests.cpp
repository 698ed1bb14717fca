// zorvdesign-cli text, log, version, release-log and feedback-url commands.

#include "ZorvKit/Utilities/ZorvBuildInfo.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tuple>

// Drives the command-line tool as a child process and checks its exit status, standard output and
// standard error. The tests build their packs, catalogues and logs in a temporary folder and hand
// it over by argument, so runs within a test share state through those files alone. Order matters
// where one run leaves something for the next: log lines are written, then read back, then
// cleared. Status 2 marks arguments the tool rejects, while 1 marks an accepted request that could
// not be met. The last test starts a copy of the tool through QProcess, to control where it lies
// and what environment it sees.
TEST(CliText, ResolveWithPackFoldersInOrder)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath("first");
    root.mkpath("second");
    // The second pack is LZFSE-compressed and the first is plain JSON, so a lookup across both
    // folders has to cope with either form.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/lzfse/de-small.json.lzfse"),
                            root.filePath("second/de.json.lzfse")));
    QFile first(root.filePath("first/de.json"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(R"({"Ruler":"Erstes Lineal"})");
    // Closing flushes QFile's buffer. The tool is a separate process and could otherwise read an
    // empty or partial pack.
    first.close();

    // The order of the two --packs options is what is under test: swapping them would change which
    // folder is asked first.
    auto resolve = [&](const QStringList& extra) {
        return runCli(QStringList{"text", "resolve", "--lang", "de"} + extra +
                      QStringList{"--packs", root.filePath("first"), "--packs", root.filePath("second")});
    };
    EXPECT_EQ(resolve({"--en", "Ruler"}).out, QStringLiteral("Erstes Lineal\n"));
    // The first pack has no entry for Grid, so the answer has to come from the second folder: a
    // miss in one pack must not end the search.
    EXPECT_EQ(resolve({"--en", "Grid"}).out, QStringLiteral("Raster\n"));
    // The number in the English text has to survive into the translation.
    EXPECT_EQ(resolve({"--en", "Saved 4 colors"}).out, QStringLiteral("4 Farben gespeichert\n"));
    // Text without a translation comes back unchanged.
    EXPECT_EQ(resolve({"--en", "Untranslated"}).out, QStringLiteral("Untranslated\n"));
    // Turkish text arrives with the call through --tr, so this needs no pack.
    EXPECT_EQ(runCli({"text", "resolve", "--lang", "tr", "--en", "Ruler", "--tr", "Cetvel"}).out,
              QStringLiteral("Cetvel\n"));
    EXPECT_EQ(runCli({"text", "resolve", "--lang", "klingon", "--en", "Ruler"}).exitCode, 2);
    EXPECT_EQ(runCli({"text", "resolve", "--en", "Ruler"}).exitCode, 2);

    EXPECT_EQ(runCli({"text", "match", "zh_TW"}).out, QStringLiteral("zh-Hant\n"));
    // No match leaves standard output empty, so a script capturing it cannot take a message for a
    // language code.
    const CliResult none = runCli({"text", "match", "xx"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(CliText, CoverageListsTheCatalogueEntriesAPackLacks)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    QFile catalogue(root.filePath("catalogue.json"));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write(R"({"entries":[{"en":"Zorv fixture ruler","kind":"string"},
        {"en":"Zorv fixture saved {0} colors","kind":"template"},{"en":"Zorv fixture grid","kind":"string"},
        {"en":"Zorv fixture release","kind":"release"}]})");
    catalogue.close();
    QFile pack(root.filePath("de.json"));
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
    // Of the four entries, the ruler and the template have translations, the grid's is empty and
    // the release has none, which gives 2 of 4.
    pack.write(R"({"strings":{"Zorv fixture ruler":"Lineal","Zorv fixture grid":""},
        "templates":{"Zorv fixture saved {0} colors":"{0} Farben gespeichert"}})");
    pack.close();
    const QStringList at{"--packs", root.path(), "--catalogue", catalogue.fileName()};

    const CliResult de = runCli(QStringList{"text", "coverage", "--lang", "de"} + at);
    EXPECT_EQ(de.exitCode, 0);
    EXPECT_EQ(de.out, QStringLiteral("missing string: Zorv fixture grid\nmissing release: Zorv fixture release\n"
                                     "de: 2 of 4 catalogue entries\n"))
        << "an empty translation counts as missing";
    const QJsonObject json =
        QJsonDocument::fromJson(runCli(QStringList{"text", "coverage", "--lang", "de", "--json"} + at).out.toUtf8())
            .object();
    EXPECT_EQ(json.value("covered").toInt(), 2);
    EXPECT_EQ(json.value("missing").toArray().size(), 2);
    // The folder holds no pack for tr, yet Turkish counts as complete.
    EXPECT_EQ(runCli(QStringList{"text", "coverage", "--lang", "tr"} + at).out,
              QStringLiteral("tr: 4 of 4 catalogue entries\n"));
    EXPECT_EQ(runCli({"text", "coverage", "--lang", "de", "--catalogue", root.filePath("none.json"), "--packs",
                      root.filePath("x")})
                  .exitCode,
              0)
        << "the installed catalogue stands in for a missing one";
    EXPECT_EQ(runCli({"text", "coverage"}).exitCode, 2);
}

TEST(CliLog, WriteTailAndClear)
{
    QTemporaryDir dir;
    const QStringList at{"--dir", dir.path()};
    ASSERT_EQ(runCli(QStringList{"log", "write", "info", "overlay", "Ruler shown"} + at).exitCode, 0);
    // The level is accepted in upper case, and the value after password= must be masked by the
    // time the line is read back.
    ASSERT_EQ(runCli(QStringList{"log", "write", "WARN", "ipc", "password=hunter2"} + at).exitCode, 0);
    // A rejected level must also write nothing: the tail below expects two lines, not three.
    EXPECT_EQ(runCli(QStringList{"log", "write", "loud", "x", "y"} + at).exitCode, 2);

    const QStringList lines = runCli(QStringList{"log", "tail"} + at).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the end of the line is compared, leaving out what the log puts before the level.
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral("[INFO] [v" ZORV_VERSION "#" ZORV_BUILD_NUMBER "] [overlay] Ruler shown")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[ipc] password=[REDACTED]")));

    // The filter drops the info line, and JSON spells the level in lower case although it was
    // written as WARN.
    const QJsonArray warnings =
        QJsonDocument::fromJson(runCli(QStringList{"log", "tail", "--level", "warn", "--json"} + at).out.toUtf8())
            .array();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.at(0).toObject().value("level").toString(), QStringLiteral("warn"));
    EXPECT_EQ(runCli(QStringList{"log", "tail", "--limit", "0"} + at).exitCode, 2);

    ASSERT_EQ(runCli(QStringList{"log", "clear"} + at).exitCode, 0);
    EXPECT_TRUE(runCli(QStringList{"log", "tail"} + at).out.isEmpty());
}

TEST(CliVersionAndReleases, VersionReleaseLogAndFeedback)
{
    const QJsonObject version = QJsonDocument::fromJson(runCli({"version", "--json"}).out.toUtf8()).object();
    EXPECT_EQ(version.value("detailedDisplay").toString(), QStringLiteral("v" ZORV_VERSION " (" ZORV_BUILD_NUMBER ")"));

    QTemporaryDir dir;
    QFile log(QDir(dir.path()).filePath("release-log.jsonl"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // The older record comes first in the file, while the checks below expect the newest first.
    log.write(
        R"JSON({"timestamp":"2026-11-01T10:00:00Z","app":"ZorvDesign","toVersion":"1.0.0","toBuild":100,"summary":"First","summary_i18n":{"de":"Erste"}}
{"timestamp":"2026-12-01T10:00:00Z","app":"ZorvDesign","toVersion":"1.1.0","toBuild":110,"summary":"Second","details":["More"]}
)JSON");
    log.close();
    const QJsonArray records =
        QJsonDocument::fromJson(runCli({"release-log", log.fileName(), "--lang", "de", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(records.size(), 2);
    // The id joins timestamp, app, version and build with hyphens.
    EXPECT_EQ(records.at(0).toObject().value("id").toString(),
              QStringLiteral("2026-12-01T10:00:00Z-ZorvDesign-1.1.0-110"));
    EXPECT_EQ(records.at(1).toObject().value("localizedSummary").toString(), QStringLiteral("Erste"));
    EXPECT_EQ(records.at(1).toObject().value("shortDate").toString(), QStringLiteral("2026-11-01"));
    EXPECT_EQ(runCli({"release-log", QDir(dir.path()).filePath("none.jsonl")}).exitCode, 1);

    // The base has spaces around it and a trailing slash. Both must go, or the address would
    // contain a blank or a double slash before de.
    const CliResult url = runCli({"feedback-url", "--lang", "de", "--base", " https://example.org/ "});
    EXPECT_TRUE(
        url.out.startsWith(QStringLiteral("https://example.org/de/feedback?type=feature&source=desktop_app&os=")));
    // The value of os depends on the machine, so the address is checked from both ends around it.
    EXPECT_TRUE(url.out.trimmed().endsWith(QStringLiteral("&app=zorvdesign&version=" ZORV_VERSION)));
    EXPECT_EQ(runCli({"feedback-url", "--kind", "praise"}).exitCode, 2);
}

// The tool copied where its commands module cannot be found: what needs only Qt Core still runs,
// the rest fails clearly, and ZORV_CLI_MODULE points it at the module.
TEST(CliModule, CommandsOutsideTheToolComeFromItsModule)
{
    QTemporaryDir dir;
    const QString tool = QDir(dir.path()).filePath(QStringLiteral("bin/zorvdesign-cli"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    // QFile::copy carries the permissions over, so the copy stays executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_CLI_PATH), tool));
    const auto run = [&](const QStringList& arguments, const QProcessEnvironment& environment) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished(30000);
        return std::make_tuple(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                               QString::fromUtf8(process.readAllStandardError()));
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value inherited from the caller's environment would let the copy find its module, and the
    // failure expected below would not occur.
    environment.remove(QStringLiteral("ZORV_CLI_MODULE"));
    for (const QStringList& builtIn : {QStringList{"version"}, QStringList{"color", "inspect", "#FF6B9D"},
                                       QStringList{"measure", "0", "0", "3", "4"}}) {
        EXPECT_EQ(std::get<0>(run(builtIn, environment)), 0) << builtIn.join(' ').toStdString();
    }
    const auto [code, out, err] = run({"assets", "tags", "--dir", dir.path()}, environment);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.startsWith(QStringLiteral("zorvdesign-cli: cannot load its commands module: ")))
        << err.toStdString();

    // The path is worked out from the built tool's folder, not the copy's, since the module lies
    // in lib beside that folder.
    environment.insert(
        QStringLiteral("ZORV_CLI_MODULE"),
        QFileInfo(QStringLiteral(ZORV_CLI_PATH)).dir().filePath(QStringLiteral("../lib/libzorvdesigncli.so")));
    // The same command that failed above now succeeds, with the variable as the one difference.
    EXPECT_EQ(std::get<0>(run({"assets", "tags", "--dir", dir.path()}, environment)), 0);
    EXPECT_TRUE(std::get<1>(run({"--help"}, environment)).contains(QStringLiteral("zorvdesign-cli assets reprint")));
}
