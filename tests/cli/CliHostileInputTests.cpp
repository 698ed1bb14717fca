// zorvdesign-cli against hostile files and arguments: every case ends on its own, in time, with a
// clear message and an honest exit status.

#include "support/CliRunner.h"
#include "support/HostileFiles.h"
#include "support/TinyFilesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Feeds the tool pipes, devices, oversized files, undecodable names, extreme numbers and full
// disks, then checks exit status, both output streams and, where an endless read is the risk,
// elapsed time. The fixture gives each test a temporary folder, which path, write and png fill
// with input and which also takes the libraries and outputs. Most runs go through runCli; timed
// puts a clock around it, and shell is for lines that need redirection, a pipeline or raw bytes.
// The expected statuses are 0 for success, 1 for a run that failed wholly or in part, and 2 for
// arguments refused as usage errors.
class CliHostile : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    // Creates the parent folders first, so a nested name such as packs/de.json needs no setup.
    // WriteOnly truncates a file that already exists. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    void write(const QString& relative, const QByteArray& data) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The destructor flushes and closes the file on return, so a command started afterwards
        // sees all the bytes.
        file.write(data);
    }
    // QImage picks the format from the ending, so the name must end in one that Qt can write.
    void png(const QString& relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0x6B, 0x9D));
        ASSERT_TRUE(image.save(path(relative)));
    }
    // Measures the whole child run, start-up included, so a limit set on it needs room for a slow
    // machine. The pointer must not be null.
    CliResult timed(const QStringList& arguments, qint64* milliseconds, const QByteArray& input = {}) const
    {
        QElapsedTimer timer;
        timer.start();
        CliResult result = runCli(arguments, input);
        *milliseconds = timer.elapsed();
        return result;
    }
    // Runs a shell line with the CLI as $0, for arguments QProcess cannot pass (bytes that are not
    // UTF-8) and output it cannot redirect.
    static CliResult shell(const QString& line)
    {
        QProcess process;
        // After -c and the line, sh takes the next argument as $0. The tool's path is therefore
        // never parsed as shell text, and writing "$0" in quotes keeps a path with spaces whole.
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line, QStringLiteral(ZORV_CLI_PATH)});
        process.waitForFinished(60000);
        // A shell ended by a signal gives -1, which no expectation here uses. For a pipeline the
        // exit code is that of its last command.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
};

} // namespace

// Files that are not what their names say: each fails alone, at once, and says why.
TEST_F(CliHostile, FilesBehindSupportedNamesFailAloneAndInTime)
{
    ASSERT_EQ(mkfifo(path("fifo.png").toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), path("random.svg")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.json")));
    write("big.json", QByteArray(5 * 1024 * 1024, ' '));
    write("packs/de.json", QByteArray());
    QFile::remove(path("packs/de.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("packs/de.json")));
    png("ok.png");
    const QString lib = path("lib");

    const struct
    {
        QStringList arguments;
        QByteArray input;
        int exitCode;
        QString message; // in stderr
    } cases[] = {
        {{"assets", "import", path("fifo.png"), "--dir", lib}, {}, 1, "fifo.png is a pipe, not a regular file"},
        {{"assets", "import", path("random.svg"), "--dir", lib}, {}, 1, "random.svg is a device, not a regular file"},
        {{"mockup", "render", "--config", path("zero.json"), "-o", path("out.png")}, {}, 1, "zero.json is a device"},
        {{"mockup", "render", "--config", path("big.json"), "-o", path("out.png")},
         {},
         1,
         "big.json is larger than 1 MB"},
        {{"mockup", "render", "--source", path("fifo.png"), "-o", path("out.png")}, {}, 1, "is a pipe"},
        {{"config", "save", "--dir", lib}, QByteArray(5 * 1024 * 1024, ' '), 1, "standard input is larger than 4 MB"},
        {{"release-log", path("random.svg")}, {}, 1, "is a device"},
        // A pack that cannot be read is no pack: the English text stands.
        {{"text", "resolve", "--packs", path("packs"), "--lang", "de", "--en", "Hello"}, {}, 0, ""},
    };
    for (const auto& row : cases) {
        qint64 milliseconds = 0;
        const CliResult result = timed(row.arguments, &milliseconds, row.input);
        const std::string what = row.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, row.exitCode) << what << "\n" << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(row.message)) << what << "\n" << result.err.toStdString();
        EXPECT_LT(milliseconds, 20000) << what;
    }
    EXPECT_FALSE(QFile::exists(path("out.png")));

    // The good file of a mixed import still lands.
    const CliResult mixed = runCli({"assets", "import", path("fifo.png"), path("ok.png"), "--dir", lib, "--json"});
    EXPECT_EQ(mixed.exitCode, 1);
    const QJsonArray items = QJsonDocument::fromJson(mixed.out.toUtf8()).array();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toObject().value("name").toString(), QStringLiteral("ok"));
}

// A pipe where a library file belongs is no file of it: reading it never waits for a writer.
TEST_F(CliHostile, APipeInTheLibraryIsNotWaitedOn)
{
    png("files/a.png");
    png("files/b.png");
    const QString lib = path("lib");
    ASSERT_EQ(runCli({"assets", "import", path("files"), "--dir", lib}).exitCode, 0);
    const auto quoted = [](const QString& text) { return QStringLiteral("'%1'").arg(text); };
    const struct
    {
        const char* name;
        int exitCode;
        const char* message;
    } cases[] = {
        {"asset-library.journal", 0, ""},
        {"asset-library.index", 0, ""},
        {"asset-library.json", 1, "not a regular file"},
    };
    for (const auto& row : cases) {
        const QString file = QDir(lib).filePath(QString::fromLatin1(row.name));
        const QString kept = file + QStringLiteral(".kept");
        const bool existed = QFile::rename(file, kept);
        ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        // The guard only ends a wait that would otherwise last for ever.
        const CliResult result = shell(QStringLiteral("timeout 20 \"$0\" assets list --dir %1").arg(quoted(lib)));
        EXPECT_EQ(result.exitCode, row.exitCode) << row.name << "\n" << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(row.message))) << row.name << "\n" << result.err.toStdString();
        if (row.exitCode == 0) {
            EXPECT_EQ(result.out.count(QLatin1Char('\n')), 2) << row.name;
        }
        QFile::remove(file);
        if (existed) {
            ASSERT_TRUE(QFile::rename(kept, file));
        }
    }
}

TEST_F(CliHostile, AFolderImportSkipsCountsAndGoesOn)
{
    png("folder/a.png");
    ASSERT_EQ(mkfifo(path("folder/b.png").toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("folder/c.svg")));
    png("folder/d.png");
    // A name that is not UTF-8 cannot be opened through any path here; it is reported by its bytes.
    const QByteArray raw = QFile::encodeName(path("folder")) + "/e\xff.png";
    // Qt cannot name it either, so the temporary folder could not remove it by itself.
    const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    {
        FILE* out = std::fopen(raw.constData(), "wb");
        ASSERT_NE(out, nullptr);
        std::fclose(out);
    }
    const CliResult result = runCli({"assets", "import", path("folder"), "--dir", path("lib"), "--json"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 2);
    EXPECT_TRUE(result.err.contains("b.png is a pipe, not a regular file")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("c.svg is a device, not a regular file"));
    EXPECT_TRUE(result.err.contains("not valid UTF-8 and cannot be opened: " + path("folder") + "/e\\xFF.png"));
    EXPECT_TRUE(result.err.contains("3 files of " + path("folder") + " skipped"));
}

TEST_F(CliHostile, ANameThatIsNotUtf8IsReportedByItsBytes)
{
    png("ok.png");
    const CliResult result =
        shell(QStringLiteral("\"$0\" assets import \"$(printf '%1/caf\\351.png')\" '%2' --dir '%3'")
                  .arg(dir.path(), path("ok.png"), path("lib")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("not valid UTF-8 and cannot be opened: " + dir.path() + "/caf\\xE9.png"))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("  ok  ")); // the other file imported
}

// Names are shown escaped to a terminal and exact in JSON.
TEST_F(CliHostile, ControlCharactersInNamesAreEscapedForTerminalsOnly)
{
    const QString evil = QStringLiteral("evil\x1b]0;owned\x07\x1b[31m\u202Egnp");
    png(evil + ".png");
    const CliResult text = runCli({"assets", "import", path(evil + ".png"), "--dir", path("lib")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_FALSE(text.out.contains(QChar(0x1b)));
    EXPECT_TRUE(text.out.contains("evil\\x1B]0;owned\\x07\\x1B[31m\\u202Egnp")) << text.out.toStdString();
    const CliResult json = runCli({"assets", "list", "--dir", path("lib"), "--json"});
    // Parsing undoes JSON's own escapes, so this compares the stored name, control characters
    // included, and not the way it was printed.
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array().at(0).toObject().value("name").toString(), evil);
}

TEST_F(CliHostile, NumbersBeyondWhatTheOutputShowsAreUsageErrors)
{
    // Some rows sit on each side of a limit: measure takes 10000000 and refuses 10000001. Others
    // overflow in the arithmetic: 1e308 minus -1e308 exceeds the largest double, and the smallest
    // 64-bit integer divided by -1 has no 64-bit result. The property with ;} would close its CSS
    // rule and open another, while --space-4 is a valid custom property and must not be taken for
    // an option.
    const struct
    {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{"measure", "1e308", "1e308", "-1e308", "-1e308"}, 2},
        {{"measure", "0", "0", "10000000", "-10000000"}, 0},
        {{"measure", "0", "0", "10000001", "0"}, 2},
        {{"ratio", "-9223372036854775808", "-1"}, 2},
        {{"ratio", "1000000001", "1"}, 2},
        {{"ratio", "1920", "1080"}, 0},
        {{"spacing", "1e300"}, 2},
        {{"spacing", "24", "--property", "gap;}body{x:y"}, 2},
        {{"spacing", "24", "--property", "margin-top"}, 0},
        {{"spacing", "24", "--property", "--space-4"}, 0},
        {{"fonts", "swiftui", "DejaVu Sans", "--size", "-1e308"}, 2},
        {{"fonts", "swiftui", "DejaVu Sans", "--size", "0"}, 2},
        {{"fonts", "swiftui", "DejaVu Sans", "--size", "20000"}, 2},
    };
    for (const auto& row : cases) {
        const CliResult result = runCli(row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode) << row.arguments.join(' ').toStdString() << "\n"
                                                 << result.err.toStdString() << result.out.toStdString();
        if (row.exitCode == 2) {
            // A refused value must not leave a partial result that a script could read as the
            // answer.
            EXPECT_TRUE(result.out.isEmpty()) << row.arguments.join(' ').toStdString();
        }
    }
    // Keeps the text before the first colon, so only the property name is compared and not its
    // value.
    EXPECT_EQ(runCli({"spacing", "24", "--property", "margin-top"}).out.trimmed().section(':', 0, 0),
              QStringLiteral("margin-top"));
}

// A failed write is a failure, whether the file, the terminal or the log is full.
TEST_F(CliHostile, FailedWritesAreReportedAndExitOne)
{
    const CliResult render = runCli({"mockup", "render", "--preview", "64", "-o", "/dev/full"});
    EXPECT_EQ(render.exitCode, 1);
    EXPECT_TRUE(render.err.contains("cannot write /dev/full: No space left on device")) << render.err.toStdString();
    EXPECT_FALSE(render.out.contains("Wrote"));

    const CliResult stdoutFull = shell(QStringLiteral("\"$0\" color inspect '#FF6B9D' > /dev/full"));
    EXPECT_EQ(stdoutFull.exitCode, 1);
    EXPECT_TRUE(stdoutFull.err.contains("cannot write to standard output: No space left on device"))
        << stdoutFull.err.toStdString();

    // Writing through a device that takes the bytes is fine.
    const CliResult toStdout =
        shell(QStringLiteral("\"$0\" mockup render --preview 64 -o /dev/stdout | head -c 8 | od -An -c"));
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_TRUE(toStdout.out.contains("P   N   G")) << toStdout.out.toStdString();

    write("empty.jsonl", "");
    EXPECT_EQ(runCli({"release-log", path("empty.jsonl")}).exitCode, 0); // empty is an empty log
    write("binary.pdf", HostileFiles::plainPDF());
    const CliResult notALog = runCli({"release-log", path("binary.pdf")});
    EXPECT_EQ(notALog.exitCode, 1);
    EXPECT_TRUE(notALog.err.contains("holds no release record")) << notALog.err.toStdString();
}

// A listing that cannot be written says so, whichever form it takes; the index is not blamed.
TEST_F(CliHostile, AListingThatCannotBeWrittenSaysWhy)
{
    // More than the listing holds back before it writes.
    for (int i = 0; i < 240; ++i) {
        write(QStringLiteral("files/%1.svg").arg(i),
              QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect fill='#%1' width='8' "
                             "height='8'/></svg>")
                  .arg(i * 4567, 6, 16, QLatin1Char('0'))
                  .toUtf8());
    }
    const QString lib = path("lib");
    ASSERT_EQ(runCli({"assets", "import", path("files"), "--dir", lib, "--no-vision"}).exitCode, 0);
    for (const QString& form : {QString(), QStringLiteral(" --json")}) {
        const CliResult full = shell(QStringLiteral("\"$0\" assets list --dir '%1'%2 > /dev/full").arg(lib, form));
        EXPECT_EQ(full.exitCode, 1) << form.toStdString();
        EXPECT_TRUE(full.err.contains("cannot write to standard output"))
            << form.toStdString() << full.err.toStdString();
        EXPECT_FALSE(full.err.contains("index")) << form.toStdString() << full.err.toStdString();
    }
}

TEST_F(CliHostile, ALogThatCannotBeWrittenIsAFailure)
{
    TinyFilesystem disk;
    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    // This write has to succeed first: it shows that the folder works, so the later failure can be
    // put down to the switch to read-only.
    EXPECT_EQ(runCli({"log", "write", "info", "test", "first", "--dir", disk.path()}).exitCode, 0);
    ASSERT_TRUE(disk.makeReadOnly());
    const CliResult result = runCli({"log", "write", "info", "test", "second", "--dir", disk.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("could not write the log entry")) << result.err.toStdString();
}

// A PDF whose one stream inflates to a gigabyte, drawn ten times: the decode is stopped at its
// budget and the file imports with its size and no preview.
TEST_F(CliHostile, ADecompressionBombImportsWithoutAPreviewWithinItsBudget)
{
    write("bomb.pdf", HostileFiles::streamBombPDF(1024, 10));
    write("plain.pdf", HostileFiles::plainPDF());
    qint64 milliseconds = 0;
    const CliResult result =
        timed({"assets", "import", path("bomb.pdf"), path("plain.pdf"), "--dir", path("lib"), "--json"}, &milliseconds);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_LT(milliseconds, 20000);
    EXPECT_TRUE(result.err.contains("bomb.pdf took more than 5000 ms or 512 MB")) << result.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(items.size(), 2);
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.value("name").toString() == u"bomb") {
            EXPECT_GT(item.value("fileSizeBytes").toInteger(), 1000000);
            EXPECT_TRUE(item.value("dominantHexColors").toArray().isEmpty());
        } else {
            EXPECT_EQ(item.value("pixelWidth").toInt(), 600); // an ordinary PDF still decodes
            EXPECT_EQ(item.value("pixelHeight").toInt(), 800);
            EXPECT_FALSE(item.value("dominantHexColors").toArray().isEmpty());
        }
    }
}

// A helper that cannot start (an environment too large to pass on, no processes left) must not
// switch the sandbox off: the PDF imports without a preview and says why, and is never decoded
// in this process without a budget.
TEST_F(CliHostile, AHelperThatCannotStartMeansNoPreviewNeverAnInProcessDecode)
{
    write("plain.pdf", HostileFiles::plainPDF());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child gets this environment. The path lies in the temporary folder where nothing
    // was created, so starting the helper must fail.
    environment.insert(QStringLiteral("ZORV_DECODER_HELPER"), path("no-such-helper"));
    const CliResult result =
        runCli({"assets", "import", path("plain.pdf"), "--dir", path("lib"), "--json"}, {}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("the decoding helper could not start")) << result.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first().toObject().value("dominantHexColors").toArray().isEmpty()) << "decoded in process";
}
