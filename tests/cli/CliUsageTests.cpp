// zorvdesign-cli's help and usage texts, and the bash completion that reads them.

#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "support/CliRunner.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the command line's help and error texts to stored copies, and checks that bash completion
// offers what the program accepts. fixture supplies the stored text, which is compared whole with
// live output. completions runs the packaged script in a real bash and hands it the built program
// as the command being completed. A fixture that cannot be opened is recorded as a failure and
// read as empty text, so the test goes on.
QString fixture(const char* name)
{
    QFile file(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/cli/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// What the completion script offers for the words typed so far (the last one being completed),
// with the two bash-completion helpers it uses stood in for, so the package need not be installed.
QSet<QString> completions(const QStringList& typed)
{
    // The sourced file arrives as $1 and is shifted away, which leaves the typed line with the
    // program's path as its first word. For assets and an empty word that makes three words and
    // COMP_CWORD 2, the index of the last.
    const QString script = QStringLiteral(R"(
_init_completion() {
    words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}
}
_filedir() { COMPREPLY=(FILES); }
source "$1"
shift
COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
_zorvdesign_cli
printf '%s\n' "${COMPREPLY[@]}"
)");
    QProcess bash;
    // With -c, the first argument after the script becomes $0, so the extra bash word is needed to
    // make the completion file $1.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                           QStringLiteral(ZORV_SOURCE_DIR "/packaging/zorvdesign-cli.bash-completion"),
                           QStringLiteral(ZORV_CLI_PATH)} +
                   typed);
    EXPECT_TRUE(bash.waitForFinished(60000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    // printf prints one empty line when nothing is offered; skipping empty parts turns that into
    // an empty set. A set also leaves the order of the offers out of the comparison.
    const QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(lines.cbegin(), lines.cend());
}

} // namespace

// Scripts and the completion read these texts: they change only on purpose.
TEST(CliUsage, TheAssetsHelpAndTheFormatMessageMatchTheirGoldens)
{
    const CliResult help = runCli({QStringLiteral("assets"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, fixture("assets-help.txt"));

    const CliResult bad =
        runCli({QStringLiteral("assets"), QStringLiteral("filter"), QStringLiteral("--format"), QStringLiteral("bmp")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_EQ(bad.err, fixture("assets-filter-bad-format.txt"));
    // An empty library has nothing to match, yet filter must end with 0, so the result depends on
    // whether the format is accepted.
    const QTemporaryDir library;
    // Walking the enum ties it to both message and parser: a format added there but absent from
    // either fails here.
    for (const DesignAssetFormat format : DesignAssetFormatCases::allCases) {
        const QString raw = DesignAssetFormatCases::rawValue(format);
        EXPECT_TRUE(bad.err.contains(raw)) << raw.toStdString();
        const CliResult taken = runCli({QStringLiteral("assets"), QStringLiteral("filter"), QStringLiteral("--format"),
                                        raw, QStringLiteral("--dir"), library.path()});
        EXPECT_EQ(taken.exitCode, 0) << raw.toStdString() << ": " << taken.err.toStdString();
    }
}

TEST(CliUsage, TheCompletionReadsGroupsCommandsOptionsAndChoicesFromTheHelp)
{
    // An empty last word stands for the cursor after a space. The groups are only checked for
    // presence, while the sets below must match exactly.
    const QSet<QString> groups = completions({QString()});
    for (const char* group : {"assets", "color", "palette", "mockup", "fonts", "config", "open", "--help"}) {
        EXPECT_TRUE(groups.contains(QLatin1String(group))) << group;
    }
    EXPECT_EQ(completions({QStringLiteral("assets"), QString()}),
              (QSet<QString>{"import", "list", "filter", "similar", "duplicates", "reprint", "tag", "untag", "remove",
                             "tags", "svg", "--help"}));
    EXPECT_EQ(completions({QStringLiteral("assets"), QStringLiteral("filter"), QStringLiteral("--")}),
              (QSet<QString>{"--query", "--tag", "--format", "--near", "--max-distance", "--json", "--dir"}));
    EXPECT_EQ(completions({QStringLiteral("assets"), QStringLiteral("import"), QStringLiteral("--dir"), QString()}),
              QSet<QString>{"FILES"});

    // Built from the enum, so a new palette format is expected in the completion without a change
    // here.
    QSet<QString> paletteFormats;
    for (const PaletteFileFormat format : PaletteFileFormatCases::allCases()) {
        paletteFormats.insert(PaletteFileFormatCases::rawValue(format));
    }
    EXPECT_EQ(completions({QStringLiteral("palette"), QStringLiteral("export"), QStringLiteral("--format"), QString()}),
              paletteFormats);
}
