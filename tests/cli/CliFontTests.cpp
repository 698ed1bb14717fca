// zorvdesign-cli fonts commands over a private fontconfig configuration.

#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
            ASSERT_TRUE(QFile::copy(source, root.filePath(QStringLiteral("fonts/")) + QFileInfo(source).fileName()));
        }
        QFile config(root.filePath(QStringLiteral("fonts.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>")
                         .arg(root.filePath(QStringLiteral("fonts")), root.filePath(QStringLiteral("cache")))
                         .toUtf8());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("xdg-cache")));
    }

    CliResult run(const QStringList& arguments) const { return runCli(arguments, {}, environment); }

    QTemporaryDir dir;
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
    EXPECT_EQ(fira.value("faces").toArray().at(1).toObject().value("styleName").toString(), QStringLiteral("Bold"));
    EXPECT_TRUE(fira.value("primaryFilePath").toString().endsWith(QStringLiteral("FiraCode-Regular.ttf")));

    EXPECT_EQ(run({"fonts", "list", "--query", "  BOLD "}).out.count('\n'), 2);
    EXPECT_TRUE(run({"fonts", "list", "--category", "favorites"}).out.isEmpty());
    EXPECT_EQ(run({"fonts", "list", "--category", "favorites", "--favorites", "Fira Code, Nope"}).out,
              QStringLiteral("Fira Code  (Monospace, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--collection", "DejaVu Sans"}).out,
              QStringLiteral("DejaVu Sans  (Sans-Serif, 2 faces)\n"));
    EXPECT_EQ(run({"fonts", "list", "--category", "cursive"}).exitCode, 2);
}

TEST_F(CliFonts, SnippetsForAFamilyOrAFace)
{
    const CliResult css = run({"fonts", "css", "fira code", "--face", "FiraCode-Bold"});
    ASSERT_EQ(css.exitCode, 0) << css.err.toStdString();
    EXPECT_TRUE(css.out.contains(QStringLiteral("url(\"./fonts/FiraCode-Bold.ttf\") format(\"woff2\");\n  font-weight: 700;")));
    EXPECT_TRUE(css.out.endsWith(QStringLiteral("font-family: \"Fira Code\", monospace;\n")));

    EXPECT_EQ(run({"fonts", "swiftui", "DejaVu Sans", "--size", "15.5"}).out,
              QStringLiteral("Text(\"ZorvDesign Typography\")\n    .font(.custom(\"DejaVuSans\", size: 16))\n"));
    EXPECT_EQ(run({"fonts", "swiftui", "DejaVu Sans", "--size", "nan"}).exitCode, 2);

    const CliResult missing = run({"fonts", "css", "Helvetica Neue"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(run({"fonts", "css", "Fira Code", "--face", "Nope"}).exitCode, 1);

    const QJsonArray blocks = QJsonDocument::fromJson(run({"fonts", "blocks", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks.at(0).toObject().value("id").toString(), QStringLiteral("latin"));
}
