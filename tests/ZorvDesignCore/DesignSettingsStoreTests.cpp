/*
 * Exercises the settings store against real files in temporary folders: what load returns, what
 * save puts on disk, and what happens to a file that does not decode. The tests plant bytes at the
 * store's path, by hand or through save, then read the folder back to compare contents, file names
 * or permission bits. Loading leaves the disk alone; saving is the step that clamps, sets a broken
 * file aside under a time-stamped name and writes the new one. A clock moved by hand makes those
 * names predictable. The last two tests cover a full disk and the file modes of the settings, the
 * catalog and the log.
 */
#include "ZorvDesignCore/Models/DesignConfigCoding.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "support/TinyFilesystem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened and an empty file both come back as an empty array, so callers
    // that must tell them apart check existence or open the file themselves.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Opening for writing does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT_ macros return from the enclosing function without a value, so this helper has to
    // stay void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QStringList setAsideCopies(const QString& directory)
{
    // Sorting by name is also sorting by age, because the suffix is a fixed-width UTC stamp:
    // first() is the oldest copy and last() the newest.
    return QDir(directory).entryList({QStringLiteral("settings.json.corrupt-*")}, QDir::Files, QDir::Name);
}

// A clock the test moves by hand.
struct ManualClock
{
    // The start time is fixed in UTC so that the expected suffix, 20261213T080000Z, does not
    // depend on the machine's time zone.
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0), Qt::UTC);
    DesignSettingsStore::Clock function()
    {
        // The lambda captures this, so the store sees later changes to now, and the ManualClock
        // must outlive the store that holds the function.
        return [this] { return now; };
    }
};

class DesignSettingsStoreTest : public ::testing::Test
{
protected:
    // A new folder for each test, removed with the fixture, so no set-aside copy leaks from one
    // test into the next count.
    QTemporaryDir dir;
    QString settingsPath() const { return QDir(dir.path()).filePath(QStringLiteral("settings.json")); }
};

} // namespace

TEST_F(DesignSettingsStoreTest, FirstLaunchLoadsDefaultsAndFirstSaveCreatesTheFolders)
{
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The variable is redirected just while the store is constructed. The path checks run after it
    // is put back, so they pass only if the constructor has already settled the path.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    DesignSettingsStore store;
    qputenv("XDG_DATA_HOME", previous);

    const QString expected = QDir(dir.path()).filePath(QStringLiteral("Corvane/ZorvDesign/settings.json"));
    EXPECT_EQ(store.fileURL(), expected);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(expected).absolutePath())) << "construction must touch nothing";

    DesignAppConfig loaded = store.load();
    DesignAppConfig defaults = DesignAppConfig::defaults();
    // Fresh identities differ; everything else is the default.
    defaults.savedPalettes = loaded.savedPalettes;
    defaults.fontCollections = loaded.fontCollections;
    EXPECT_EQ(loaded, defaults);
    EXPECT_FALSE(QFileInfo::exists(expected)) << "loading must not write";

    EXPECT_TRUE(store.save(loaded));
    // The Corvane/ZorvDesign folders did not exist before this save, so the file's presence shows
    // that save made them.
    EXPECT_TRUE(QFileInfo::exists(expected));
    EXPECT_TRUE(setAsideCopies(QFileInfo(expected).absolutePath()).isEmpty()) << "a missing file is not broken";
}

TEST_F(DesignSettingsStoreTest, ExplicitDirectoryHoldsTheFileDirectly)
{
    DesignSettingsStore store(dir.path());
    EXPECT_EQ(store.fileURL(), settingsPath());
    DesignAppConfig config;
    config.rulerAccentHex = QStringLiteral("#47E6C1");
    ASSERT_TRUE(store.save(config));
    EXPECT_TRUE(QFileInfo::exists(settingsPath()));
    EXPECT_EQ(store.load().rulerAccentHex, QStringLiteral("#47E6C1"));
}

TEST_F(DesignSettingsStoreTest, EqualConfigurationsGiveByteIdenticalPrettySortedFiles)
{
    DesignSettingsStore store(dir.path());
    DesignAppConfig config;
    // A guide with a random identity is added once; both saves then use the same object, so any
    // difference in the bytes would come from the writing.
    config.grid.customGuides.push_back({QUuid::createUuid(), DesignGuideAxis::horizontal, 240, "#FF6B9D"});
    ASSERT_TRUE(store.save(config));
    const QByteArray first = readFile(settingsPath());
    ASSERT_TRUE(store.save(config));
    EXPECT_EQ(readFile(settingsPath()), first);

    // A line break and four spaces before the key match a member one level deep in indented JSON;
    // compact output would have neither.
    EXPECT_TRUE(first.contains("\n    \"favoriteFonts\"")) << "pretty-printed";
    EXPECT_LT(first.indexOf("\"favoriteFonts\""), first.indexOf("\"startInMenuBarOnly\""));
    EXPECT_LT(first.indexOf("\"baselineStepPx\""), first.indexOf("\"columns\""));
}

TEST_F(DesignSettingsStoreTest, SaveWritesTheClampedConfiguration)
{
    DesignSettingsStore store(dir.path());
    DesignAppConfig config;
    // 0.9 lies above the upper limit for opacity, so the file must hold 0.85.
    config.grid.opacity = 0.9;
    ASSERT_TRUE(store.save(config));
    const QJsonObject written = QJsonDocument::fromJson(readFile(settingsPath())).object();
    EXPECT_EQ(written.value(QStringLiteral("grid")).toObject().value(QStringLiteral("opacity")).toDouble(), 0.85);
    EXPECT_EQ(config.grid.opacity, 0.9) << "the caller's value is untouched";
}

TEST_F(DesignSettingsStoreTest, LoadClampsWhatTheFileHolds)
{
    DesignAppConfig config;
    config.grid.columns = 40;
    config.recentSwatches.clear();
    for (int i = 0; i < 30; ++i) {
        // Pads the decimal counter to two digits, giving #000000 to #000029: thirty distinct
        // colours whose order can be checked after the cut to 24.
        config.recentSwatches.append(QStringLiteral("#0000%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Written around the store on purpose, since save would clamp the 40 columns and 30 swatches
    // before they reached the file.
    writeFile(settingsPath(), QJsonDocument(*DesignConfigCoding::encode(config)).toJson());

    DesignSettingsStore store(dir.path());
    const DesignAppConfig loaded = store.load();
    EXPECT_EQ(loaded.grid.columns, 24);
    // The cut keeps the head of the list, #000000 to #000023, and drops the last six.
    EXPECT_EQ(loaded.recentSwatches, config.recentSwatches.first(24));

    ASSERT_TRUE(store.save(loaded));
    const QJsonObject written = QJsonDocument::fromJson(readFile(settingsPath())).object();
    EXPECT_EQ(written.value(QStringLiteral("grid")).toObject().value(QStringLiteral("columns")).toInt(), 24);
    EXPECT_EQ(written.value(QStringLiteral("recentSwatches")).toArray().size(), 24);
}

TEST_F(DesignSettingsStoreTest, AFileMissingOneKeyLoadsAsTheWholeDefaults)
{
    DesignAppConfig config;
    config.rulerAccentHex = QStringLiteral("#123456");
    config.savedPalettes.resize(1);
    QJsonObject object = *DesignConfigCoding::encode(config);
    // The remaining object is valid JSON with usable values. One absent key is still enough to
    // make the load fall back as a whole, so the custom accent and the single palette are not
    // merged in.
    object.remove(QStringLiteral("startInMenuBarOnly"));
    writeFile(settingsPath(), QJsonDocument(object).toJson());

    const DesignAppConfig loaded = DesignSettingsStore(dir.path()).load();
    EXPECT_EQ(loaded.rulerAccentHex, QStringLiteral("#FF6B9D"));
    EXPECT_EQ(loaded.savedPalettes.size(), 2u);
}

struct BrokenFileCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits or underscores.
    const char* name;
    QByteArray content;
};

// Adds the parameter through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class DesignSettingsStoreBrokenFile : public DesignSettingsStoreTest,
                                      public ::testing::WithParamInterface<BrokenFileCase>
{
};

TEST_P(DesignSettingsStoreBrokenFile, IsSetAsideBeforeTheFirstSaveAndNeverLost)
{
    const QByteArray original = GetParam().content;
    writeFile(settingsPath(), original);
    ManualClock clock;
    DesignSettingsStore store(dir.path(), clock.function());

    const DesignAppConfig loaded = store.load();
    EXPECT_EQ(readFile(settingsPath()), original) << "loading leaves the broken file alone";

    ASSERT_TRUE(store.save(loaded));
    const QStringList copies = setAsideCopies(dir.path());
    // The suffix is the clock's time at the save, 08:00:00 UTC on 13 December 2026, in compact
    // form.
    ASSERT_EQ(copies, QStringList{QStringLiteral("settings.json.corrupt-20261213T080000Z")});
    EXPECT_EQ(readFile(QDir(dir.path()).filePath(copies.first())), original);

    // The new file decodes, so later saves set nothing more aside.
    clock.now = clock.now.addSecs(60);
    // The minute's step matters: a second set-aside would be stamped 080100Z and raise the count
    // to 2 instead of hiding behind the first name.
    ASSERT_TRUE(store.save(loaded));
    EXPECT_EQ(setAsideCopies(dir.path()).size(), 1);
}

// The inputs fail at different depths: text that does not parse, no bytes, an array where an
// object is needed, and an object that lacks required keys.
INSTANTIATE_TEST_SUITE_P(Table, DesignSettingsStoreBrokenFile,
                         ::testing::Values(BrokenFileCase{"notJson", "{ this is not json"}, BrokenFileCase{"empty", ""},
                                           BrokenFileCase{"array", "[1, 2, 3]"},
                                           BrokenFileCase{"missingKey", "{\"hideDockIcon\": true}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignSettingsStoreTest, KeepsOnlyTheNewestFiveSetAsideCopies)
{
    ManualClock clock;
    DesignSettingsStore store(dir.path(), clock.function());
    QList<QByteArray> contents;
    for (int i = 0; i < 7; ++i) {
        contents.append(QByteArray("broken #") + QByteArray::number(i));
        // Each save leaves a file that decodes, so it has to be broken again in every round to
        // force another copy.
        writeFile(settingsPath(), contents.last());
        ASSERT_TRUE(store.save(DesignAppConfig{}));
        // Stamps count whole seconds, so one second per round yields names from 080000Z to
        // 080006Z.
        clock.now = clock.now.addSecs(1);
    }
    const QStringList copies = setAsideCopies(dir.path());
    ASSERT_EQ(copies.size(), 5);
    // Seven copies were made and five stay, so 080000Z and 080001Z are gone and 080002Z is the
    // oldest left.
    EXPECT_EQ(copies.first(), QStringLiteral("settings.json.corrupt-20261213T080002Z"));
    EXPECT_EQ(readFile(QDir(dir.path()).filePath(copies.last())), contents.last());
}

TEST_F(DesignSettingsStoreTest, TwoFailuresInOneSecondKeepBothCopies)
{
    ManualClock clock;
    DesignSettingsStore store(dir.path(), clock.function());
    writeFile(settingsPath(), "first");
    // The clock stands still in this test, so both copies would get the same stamp; the second
    // must take another name that still sorts after the first.
    ASSERT_TRUE(store.save(DesignAppConfig{}));
    writeFile(settingsPath(), "second");
    ASSERT_TRUE(store.save(DesignAppConfig{}));
    const QStringList copies = setAsideCopies(dir.path());
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(readFile(QDir(dir.path()).filePath(copies.at(0))), "first");
    EXPECT_EQ(readFile(QDir(dir.path()).filePath(copies.at(1))), "second");
}

TEST_F(DesignSettingsStoreTest, AConfigurationJsonCannotHoldIsNotWritten)
{
    DesignSettingsStore store(dir.path());
    ASSERT_TRUE(store.save(DesignAppConfig{}));
    const QByteArray before = readFile(settingsPath());
    DesignAppConfig config;
    // JSON has no notation for NaN, so the encoding has to fail before the existing file is
    // touched.
    config.grid.customGuides.push_back(
        {QUuid::createUuid(), DesignGuideAxis::vertical, std::numeric_limits<double>::quiet_NaN(), "#FFFFFF"});
    EXPECT_FALSE(store.save(config));
    EXPECT_EQ(readFile(settingsPath()), before);
}

// A disk that fills up during a save: the save fails and the file keeps its old contents.
TEST(DesignSettingsStoreDiskFull, FailedSaveKeepsTheOldFile)
{
    TinyFilesystem disk;
    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    DesignSettingsStore store(disk.path());
    DesignAppConfig config;
    config.grid.columns = 7;
    ASSERT_TRUE(store.save(config));
    QFile before(store.fileURL());
    // Opened here with an assertion instead of through readFile, so that a failed open cannot pass
    // for empty contents.
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();

    // The disk is filled only after the first save, which needs room to create the file that must
    // survive.
    disk.fill();
    config.grid.columns = 9;
    EXPECT_FALSE(store.save(config));
    QFile after(store.fileURL());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
    EXPECT_EQ(store.load().grid.columns, 7);
}

// The settings, the catalog (every imported path and name) and the log are the user's alone,
// in folders only the user can list; a file an older version left readable to all is
// tightened by the next write.
TEST(PrivateFiles, SettingsCatalogAndLogAreOwnerOnly)
{
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Corvane/ZorvDesign"));
    // Returns the nine permission bits, or -1 when stat fails, so a missing file can never match
    // an expected mode.
    const auto mode = [](const QString& path) {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };

    ASSERT_TRUE(DesignSettingsStore(folder).save(DesignAppConfig::defaults()));
    // The store, the library and the logger share one folder, so the folder's mode must hold
    // whichever of them created it.
    AssetLibraryEngine library(folder);
    QFile svg(QDir(home.path()).filePath(QStringLiteral("a.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8'/></svg>");
    svg.close();
    ASSERT_TRUE(library.importFile(svg.fileName(), {}, false).hasValue());
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), QDir(folder).filePath(QStringLiteral("logs")));
    ASSERT_TRUE(logger.log(ZorvLogLevel::info, QStringLiteral("assets"), QStringLiteral("Imported 1 visual assets")));

    const QString settings = QDir(folder).filePath(QStringLiteral("settings.json"));
    const struct
    {
        QString path;
        int mode;
    } expected[] = {
        {QDir(home.path()).filePath(QStringLiteral("Corvane")), 0700},
        {folder, 0700},
        {QDir(folder).filePath(QStringLiteral("logs")), 0700},
        {settings, 0600},
        {library.catalogFileURL(), 0600},
        {logger.currentLogFileURL(), 0600},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(mode(e.path), e.mode) << e.path.toStdString();
    }

    // Loosens the three files to 0644 to imitate the older state; each writer then runs once more
    // and must bring its own file back to 0600.
    for (const QString& path : {settings, library.catalogFileURL(), logger.currentLogFileURL()}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    ASSERT_TRUE(DesignSettingsStore(folder).save(DesignAppConfig::defaults()));
    ASSERT_TRUE(library.save());
    ASSERT_TRUE(logger.log(ZorvLogLevel::info, QStringLiteral("assets"), QStringLiteral("again")));
    for (const QString& path : {settings, library.catalogFileURL(), logger.currentLogFileURL()}) {
        EXPECT_EQ(mode(path), 0600) << path.toStdString();
    }
}
