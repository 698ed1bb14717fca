// zorvdesign-cli fonts commands over a private fontconfig configuration.

#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the program against a fontconfig setup of its own, so the listings depend on the four
// copied files and not on the fonts installed for the user. SetUp fills the folder and the
// environment, and run() passes that environment to every call made through it.
class CliFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir root(dir.path());
        root.mkpath(QStringLiteral("fonts"));
        for (const char* file : {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", "firacode/FiraCode-Regular.ttf",
                                 "firacode/FiraCode-Bold.ttf"}) {
            const QString source = QStringLiteral("/usr/share/fonts/truetype/") + QLatin1String(file);
            // The fonts are copied from the system's DejaVu and Fira Code folders, so both must be
            // installed there. A failed copy is fatal in SetUp, and googletest then skips the test
            // body.
            ASSERT_TRUE(QFile::copy(source, root.filePath(QStringLiteral("fonts/")) + QFileInfo(source).fileName()));
        }
        // The file object is local to SetUp. Its destructor flushes and closes it before a test
        // body starts the program.
        QFile config(root.filePath(QStringLiteral("fonts.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>")
                .arg(root.filePath(QStringLiteral("fonts")), root.filePath(QStringLiteral("cache")))
                .toUtf8());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        // Moves the cached listing into the temporary folder too, so that one test cannot read a
        // listing left by another or by the user.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("xdg-cache")));
    }

    CliResult run(const QStringList& arguments) const { return runCli(arguments, {}, environment); }

    QTemporaryDir dir;
    // Starts as a copy of the real environment, so the program still finds what it needs to run;
    // SetUp then overrides two variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_F(CliFonts, ListFiltersAndPrintsRecords)
{
    const CliResult all = run({"fonts", "list"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, QStringLiteral("DejaVu Sans  (Sans-Serif, 2 faces)\nFira Code  (Monospace, 2 faces)\n"));

    const CliResult mono = run({"fonts", "list", "--category", "mono", "--json"});
    const QJsonArray families = QJsonDocument::fromJson(mono.out.toUtf8()).array();
    ASSERT_EQ(families.size(), 1);
    const QJsonObject fira = families.at(0).toObject();
    EXPECT_EQ(fira.value("familyName").toString(), QStringLiteral("Fira Code"));
    EXPECT_EQ(fira.value("classification").toString(), QStringLiteral("mono"));
    // Faces come in a fixed order, with Regular at index 0 and Bold at index 1.
    EXPECT_EQ(fira.value("faces").toArray().at(1).toObject().value("styleName").toString(), QStringLiteral("Bold"));
    EXPECT_TRUE(fira.value("primaryFilePath").toString().endsWith(QStringLiteral("FiraCode-Regular.ttf")));

    // The query is trimmed and ignores case. Neither family is called Bold, so the match comes
    // from their faces and both are listed.
    EXPECT_EQ(run({"fonts", "list", "--query", "  BOLD "}).out.count('\n'), 2);
    // The program takes the favourites from the command line. Without them the category is empty;
    // in the next call the space after the comma is ignored and the unknown name is passed over.
    EXPECT_TRUE(run({"fonts", "list", "--category", "favorites"}).out.isEmpty());
    EXPECT_EQ(run({"fonts", "list", "--category", "favorites", "--favorites", "Fira Code, Nope"}).out,
              QStringLiteral("Fira Code  (Monospace, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--collection", "DejaVu Sans"}).out,
              QStringLiteral("DejaVu Sans  (Sans-Serif, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--category", "cursive"}).exitCode, 2);
}

// DejaVu Sans writes Arabic and Fira Code does not; both write Cyrillic; neither writes Thai.
TEST_F(CliFonts, ListByLanguageCoverage)
{
    EXPECT_EQ(run({"fonts", "list", "--lang", "ar"}).out, QStringLiteral("DejaVu Sans  (Sans-Serif, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--lang", "ru", "--category", "mono"}).out,
              QStringLiteral("Fira Code  (Monospace, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--lang", "ru"}).out.count('\n'), 2);
    // A known language that no font covers is a valid question with an empty answer: exit code 0
    // and an empty array. An unknown language tag is a usage error and is named in the message.
    const CliResult thai = run({"fonts", "list", "--lang", "th", "--json"});
    EXPECT_EQ(thai.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(thai.out.toUtf8()).array().size(), 0);
    const CliResult unknown = run({"fonts", "list", "--lang", "xx-nowhere"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("xx-nowhere")));
}

TEST_F(CliFonts, SnippetsForAFamilyOrAFace)
{
    // The family is found without regard to case, and the face is picked by its own name, which
    // leads to the file name and the weight 700 in the rule.
    const CliResult css = run({"fonts", "css", "fira code", "--face", "FiraCode-Bold"});
    ASSERT_EQ(css.exitCode, 0) << css.err.toStdString();
    EXPECT_TRUE(css.out.contains(
        QStringLiteral("url(\"./fonts/FiraCode-Bold.ttf\") format(\"truetype\");\n  font-weight: 700;")));
    EXPECT_TRUE(css.out.endsWith(QStringLiteral("font-family: \"Fira Code\", monospace;\n")));

    // The size is rounded to a whole number in the snippet: 15.5 becomes 16.
    EXPECT_EQ(run({"fonts", "swiftui", "DejaVu Sans", "--size", "15.5"}).out,
              QStringLiteral("Text(\"ZorvDesign Typography\")\n    .font(.custom(\"DejaVuSans\", size: 16))\n"));
    // Text such as nan is refused as a size, since it could not give a usable number.
    EXPECT_EQ(run({"fonts", "swiftui", "DejaVu Sans", "--size", "nan"}).exitCode, 2);

    // A family or face that is not installed is a failed lookup with exit code 1, unlike the
    // malformed size above.
    const CliResult missing = run({"fonts", "css", "Helvetica Neue"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(run({"fonts", "css", "Fira Code", "--face", "Nope"}).exitCode, 1);

    const QJsonArray blocks = QJsonDocument::fromJson(run({"fonts", "blocks", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks.at(0).toObject().value("id").toString(), QStringLiteral("latin"));
}

namespace {

// Moves a folder's modification time on, as adding or removing a file a second later would.
void touchLater(const QString& folder, int seconds)
{
    // The struct keyword is required because stat is also the name of a function. The empty braces
    // zero the record before the call fills it.
    struct stat info
    {
    };
    // ASSERT returns only from this helper, which must be void for that; the calling test carries
    // on after the failure is recorded.
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The access time is written back unchanged and only the seconds of the modification time
    // move, so a time of 100.25 with 2 seconds added becomes 102.25.
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + seconds, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

} // namespace

// Works through the changes in order, each building on the last: first run, repeated run, new
// font, new folder, other configuration, damaged cache. The expected text grows from two families
// to four on the way.
TEST_F(CliFonts, TheCachedListingFollowsFontsAndConfigurationAsTheyChange)
{
    const QDir root(dir.path());
    const QString listingFile = root.filePath(QStringLiteral("xdg-cache/Corvane/ZorvDesign/font-listing.bin"));
    const QString twoFamilies = QStringLiteral("DejaVu Sans  (Sans-Serif, 2 faces)\nFira Code  (Monospace, 2 faces)\n");
    ASSERT_EQ(run({"fonts", "list"}).out, twoFamilies);
    ASSERT_TRUE(QFileInfo::exists(listingFile));
    EXPECT_EQ(run({"fonts", "list"}).out, twoFamilies) << "from the cached listing";

    // A font added to a listed folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"),
                            root.filePath(QStringLiteral("fonts/LiberationMono-Regular.ttf"))));
    // Copying a file straight after a listing may leave the folder's time too close to the
    // recorded one to tell apart. Moving it on by 2 seconds makes the change plain without
    // waiting.
    touchLater(root.filePath(QStringLiteral("fonts")), 2);
    const QString threeFamilies = twoFamilies + QStringLiteral("Liberation Mono  (Monospace, 1 face)\n");
    EXPECT_EQ(run({"fonts", "list"}).out, threeFamilies);

    // A folder the configuration gains.
    root.mkpath(QStringLiteral("more"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"),
                            root.filePath(QStringLiteral("more/LiberationSerif-Regular.ttf"))));
    QFile config(root.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(
        QStringLiteral(
            "<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><dir>%2</dir><cachedir>%3</cachedir></fontconfig>")
            .arg(root.filePath(QStringLiteral("fonts")), root.filePath(QStringLiteral("more")),
                 root.filePath(QStringLiteral("cache")))
            .toUtf8());
    // Closing flushes the text to disk. Without it the next run could read an empty or partial
    // configuration, as this object lives until the end of the test.
    config.close();
    const QString fourFamilies = threeFamilies + QStringLiteral("Liberation Serif  (Serif, 1 face)\n");
    EXPECT_EQ(run({"fonts", "list"}).out, fourFamilies);

    // Another configuration altogether, then a damaged cache: each is listed afresh.
    QProcessEnvironment plain = environment;
    // Only the configuration variable is removed. The cache folder stays the same, so this run
    // meets the listing stored for the private fonts and must not answer from it.
    plain.remove(QStringLiteral("FONTCONFIG_FILE"));
    EXPECT_NE(runCli({"fonts", "list"}, {}, plain).out, fourFamilies);
    // The first case is text that is not a valid listing, the second an empty file. Neither may
    // cause an error or a short list; the four families must come from the fonts themselves.
    for (const QByteArray& damage : {QByteArray("ZFL1 but not really"), QByteArray()}) {
        QFile broken(listingFile);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(damage);
        // The damaged file has to be closed before the run so that the program sees the damage on
        // disk.
        broken.close();
        EXPECT_EQ(run({"fonts", "list"}).out, fourFamilies);
    }
}
