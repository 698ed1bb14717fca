/*
 * Checks the logger from the text handed to it through to the files on disk and back. A table of
 * strings pins down what is masked before a line is written. The other tests log into a temporary
 * folder, then read the raw lines as JSON and compare them with what recentEntries returns, so a
 * fault in writing can't hide behind the reader. Rotation, damaged lines, parallel writers, an
 * impossible folder and a full disk each get a test. The full-disk one needs a small mounted
 * filesystem and is skipped without it.
 */
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "support/TinyFilesystem.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>
#include <thread>

namespace {

// Handed to the loggers as their version source, so the version and build in each line are known
// values.
ZorvAppVersion fixedVersion()
{
    return {QStringLiteral("2.1.0"), QStringLiteral("210")};
}

struct MaskCase
{
    const char* input;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MaskCase. Without it a failing case is shown as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.input;
}

class SecretMasking : public ::testing::TestWithParam<MaskCase>
{
};

// A file that can't be opened gives the same empty list as an empty one, and blank lines are
// dropped, so the result counts entries and not newlines.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST_P(SecretMasking, MasksBeforeAnythingIsWritten)
{
    EXPECT_EQ(ZorvAppLogger::redactSecrets(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().expected);
}

// Near misses sit beside the hits. Seven characters after Bearer stay and eight are masked;
// sk-short is too short; xsk- doesn't count because the sk- is inside a word; a quoted apikey
// value is left alone. A masked value ends at a space, comma or semicolon, and the text after it
// survives.
INSTANTIATE_TEST_SUITE_P(
    Table, SecretMasking,
    ::testing::Values(MaskCase{"Authorization: Bearer abcdefgh", "Authorization: Bearer [REDACTED]"},
                      MaskCase{"bearer   abc.def-ghi_jkl", "bearer   [REDACTED]"},
                      MaskCase{"Bearer abcdefg", "Bearer abcdefg"},
                      MaskCase{"key sk-abcdefghij0123 used", "key [REDACTED_KEY] used"},
                      MaskCase{"key sk-short", "key sk-short"}, MaskCase{"xsk-abcdefghij0123", "xsk-abcdefghij0123"},
                      MaskCase{"maps AIzaSyA1234567890abcdefXYZ ok", "maps [REDACTED_KEY] ok"},
                      MaskCase{"AIza123", "AIza123"},
                      MaskCase{"password = hunter2, next", "password = [REDACTED], next"},
                      MaskCase{"API_KEY:abc;rest", "API_KEY:[REDACTED];rest"}, MaskCase{"apikey=\"q\"", "apikey=\"q\""},
                      MaskCase{"Token: xyz secret=s3", "Token: [REDACTED] secret=[REDACTED]"},
                      MaskCase{"anahtar PASSWORD: gizli çok", "anahtar PASSWORD: [REDACTED] çok"},
                      MaskCase{"nothing to hide", "nothing to hide"}));

TEST(ZorvAppLogger, LocationNamesAndClamps)
{
    const ZorvAppLogger defaults(QStringLiteral("ZorvDesign"));
    EXPECT_TRUE(defaults.currentLogFileURL().endsWith(QStringLiteral("/Corvane/ZorvDesign/logs/zorvdesign.log")));
    EXPECT_EQ(defaults.maxFileBytes(), 2097152u);
    EXPECT_EQ(defaults.maxRotatedFiles(), 5);
    // Holds only where nothing has yet logged as ZorvDesign in the default folder.
    EXPECT_FALSE(QFile::exists(defaults.logDirectoryURL())) << "creating a logger touches no file";

    // Both limits are raised to their floors: 100 bytes becomes 4096 and 0 copies becomes 1. The
    // file name is the application's name in lower case with hyphens for spaces.
    const ZorvAppLogger clamped(QStringLiteral("Zorv Color Lab"), QStringLiteral("/tmp/x"), 100, 0);
    EXPECT_EQ(clamped.maxFileBytes(), 4096u);
    EXPECT_EQ(clamped.maxRotatedFiles(), 1);
    EXPECT_EQ(clamped.currentLogFileURL(), QStringLiteral("/tmp/x/zorv-color-lab.log"));
    EXPECT_EQ(&ZorvAppLogger::shared(QStringLiteral("ZorvDesign")),
              &ZorvAppLogger::shared(QStringLiteral("ZorvDesign")));
}

TEST(ZorvAppLogger, WritesJsonLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    // None of the three folders exists, so the first write has to create the whole path.
    const QString logs = QDir(dir.path()).filePath(QStringLiteral("a/b/logs"));
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), logs, 2097152, 5, fixedVersion);
    logger.info(QStringLiteral("Laser Ruler overlay activated"), QStringLiteral("overlay"));
    logger.debug(QStringLiteral("detail"), QStringLiteral("color"));
    logger.error(QStringLiteral("token=abc"), QStringLiteral("ipc"));

    const QStringList lines = fileLines(logger.currentLogFileURL());
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    // QJsonObject::keys() returns sorted keys whatever the order in the file, so the raw text is
    // checked as well, two lines down.
    EXPECT_EQ(first.keys(), (QStringList{"build", "category", "id", "level", "message", "timestamp", "version"}));
    EXPECT_EQ(first.value("version").toString(), QStringLiteral("2.1.0"));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("{\"build\":\"210\",\"category\":\"overlay\"")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                    .match(first.value("timestamp").toString())
                    .hasMatch());

    // The level is a minimum: debug returns all three entries, info drops the debug one and leaves
    // two.
    const auto all = logger.recentEntries(10, ZorvLogLevel::debug);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].message, QStringLiteral("token=[REDACTED]")) << "newest first, masked";
    EXPECT_EQ(logger.recentEntries(10, ZorvLogLevel::info).size(), 2u);
    EXPECT_EQ(logger.recentEntries(1, ZorvLogLevel::info)[0].level, ZorvLogLevel::error);

    // The export runs oldest first, the reverse of recentEntries, and has no newline at the end,
    // or the split would give a third, empty part.
    const QStringList text = logger.exportPlainText(10, ZorvLogLevel::info).split(QLatin1Char('\n'));
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[0].endsWith(QStringLiteral("] [INFO] [v2.1.0#210] [overlay] Laser Ruler overlay activated")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("[ERROR]")));

    logger.clear();
    EXPECT_TRUE(logger.recentEntries(10, ZorvLogLevel::debug).empty());
}

TEST(ZorvAppLogger, CorruptLinesAreSkipped)
{
    QTemporaryDir dir;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), dir.path(), 2097152, 5, fixedVersion);
    logger.info(QStringLiteral("one"), QStringLiteral("c"));
    {
        // The inner scope closes the file, which flushes the appended text before the logger
        // writes again.
        QFile file(logger.currentLogFileURL());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Three kinds of bad line: one that isn't JSON, one that parses but has an unknown level
        // and timestamp, and a blank one. The closing newlines let the next entry start on a line
        // of its own.
        file.write(
            "{ broken\n{\"id\":\"x\",\"level\":\"fatal\",\"timestamp\":\"t\",\"category\":\"c\",\"message\":\"m\","
            "\"version\":\"v\",\"build\":\"b\"}\n\n");
    }
    logger.info(QStringLiteral("two"), QStringLiteral("c"));
    const auto entries = logger.recentEntries(10, ZorvLogLevel::debug);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, QStringLiteral("two"));
    EXPECT_EQ(entries[1].message, QStringLiteral("one"));
}

TEST(ZorvAppLogger, RotatesBeforeTheWriteThatFollowsAFullFile)
{
    QTemporaryDir dir;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), dir.path(), 100, 3, fixedVersion); // 4096 bytes
    const QString padding(200, QLatin1Char('x'));
    // Each line is about 400 bytes: 11 lines pass 4096, so the 12th starts a new file.
    for (int i = 0; i < 60; ++i) {
        logger.info(QStringLiteral("entry %1 %2").arg(i).arg(padding), QStringLiteral("rotation"));
    }
    const QString current = logger.currentLogFileURL();
    EXPECT_TRUE(QFile::exists(current + ".1"));
    EXPECT_TRUE(QFile::exists(current + ".3"));
    EXPECT_FALSE(QFile::exists(current + ".4")) << "only maxRotatedFiles copies are kept";
    for (const QString& path : {current, current + ".1", current + ".2"}) {
        // The size is checked before a write and not after, so a file may pass 4096 by up to one
        // line; 500 leaves room for it.
        EXPECT_LT(QFileInfo(path).size(), 4096 + 500) << path.toStdString();
    }
    // The newest entry is in the current file, the ones before it in .1.
    EXPECT_EQ(logger.recentEntries(1, ZorvLogLevel::debug)[0].message.section(' ', 1, 1), QStringLiteral("59"));
    const QStringList older = fileLines(current + ".1");
    EXPECT_TRUE(QJsonDocument::fromJson(older.last().toUtf8())
                    .object()
                    .value("message")
                    .toString()
                    .startsWith(QStringLiteral("entry ")));

    logger.clear();
    EXPECT_FALSE(QFile::exists(current));
    EXPECT_FALSE(QFile::exists(current + ".1"));
    EXPECT_FALSE(QFile::exists(current + ".3"));
}

TEST(ZorvAppLogger, ConcurrentWritersProduceWholeLines)
{
    QTemporaryDir dir;
    // 50 MiB is far more than 600 short lines need, so no rotation can move lines out of the file
    // being counted.
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), dir.path(), 50 * 1024 * 1024, 5, fixedVersion);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&logger, t] {
            for (int i = 0; i < 150; ++i) {
                logger.info(QStringLiteral("writer %1 line %2 ").arg(t).arg(i) + QString(100, QLatin1Char('z')),
                            QStringLiteral("threads"));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const QStringList lines = fileLines(logger.currentLogFileURL());
    EXPECT_EQ(lines.size(), 600);
    // The reader skips damaged lines, so two entries mixed together would lower this count even if
    // the number of lines came out right. The limit of 1000 is above 600 and cuts nothing off.
    EXPECT_EQ(logger.recentEntries(1000, ZorvLogLevel::debug).size(), 600u) << "every line decodes";
}

TEST(ZorvAppLogger, AnUncreatableFolderReportsOnStandardError)
{
    QTemporaryDir dir;
    // A plain file stands where a folder is needed, so creating logs beneath it fails even for
    // root, which a permission bit would not ensure.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), blocker + QStringLiteral("/logs"), 2097152, 5, fixedVersion);
    ::testing::internal::CaptureStderr();
    logger.info(QStringLiteral("lost"), QStringLiteral("c"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[ZorvAppLogger:ZorvDesign] write failed: "), std::string::npos) << err;
    // One failed entry gives one line on standard error.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(logger.recentEntries(10, ZorvLogLevel::debug).empty());
}

// On a full disk an entry is written whole or not at all: a cut line would run into the next
// entry, and the file would stop being one JSON object per line.
TEST(ZorvAppLogger, AFullDiskNeverLeavesACutLine)
{
    const TinyFilesystem disk;
    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), QDir(disk.path()).filePath(QStringLiteral("logs")), 2097152, 5,
                         fixedVersion);
    // Written while there is still room, so the folder and the file exist before the disk fills.
    ASSERT_TRUE(logger.log(ZorvLogLevel::info, QStringLiteral("assets"), QStringLiteral("first")));
    disk.fill();
    const QString message =
        QStringLiteral("Imported a visual asset from a rather long path: ") + QString(180, QLatin1Char('x'));
    // Starts at 1 to count the entry "first".
    int written = 1;
    int refused = 0;
    // Some entries may still fit in space the file already holds, so the loop goes on to three
    // refusals. The later ones show that a failed write leaves nothing behind for the next to
    // join. 200 is the bound if the disk never fills.
    for (int i = 0; i < 200 && refused < 3; ++i) {
        if (logger.log(ZorvLogLevel::info, QStringLiteral("assets"), message)) {
            ++written;
        } else {
            ++refused;
        }
    }
    ASSERT_GT(refused, 0) << "the disk never filled";
    // Frees the space that fill() took. The entry "after" must then start on a fresh line, which
    // fails if a refused write left a fragment.
    QFile::remove(QDir(disk.path()).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(logger.log(ZorvLogLevel::info, QStringLiteral("assets"), QStringLiteral("after")));
    ++written;

    QFile file(logger.currentLogFileURL());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    EXPECT_TRUE(contents.endsWith('\n'));
    const QList<QByteArray> lines = contents.split('\n');
    // The text ends in a newline, so split gives one empty part at the end: "a\nb\n" makes three
    // parts for two lines. The loop below leaves that part out too.
    ASSERT_EQ(lines.size() - 1, written) << "every entry reported written is there, nothing else";
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QJsonParseError error{};
        QJsonDocument::fromJson(lines[i], &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "line " << i + 1 << ": " << lines[i].left(80).toStdString();
    }
    EXPECT_EQ(logger.recentEntries(1, ZorvLogLevel::debug).front().message, QStringLiteral("after"));
}
