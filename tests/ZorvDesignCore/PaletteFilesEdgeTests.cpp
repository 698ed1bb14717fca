// Palettes where they meet other programs: names cut where a character ends, files GIMP and
// Tailwind take as they are, and the large palettes Debian ships read whole.

#include "ZorvDesignCore/Engine/PaletteFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using PaletteFiles::exportPalette;
using PaletteFiles::importPalette;

const QStringList twoColours{QStringLiteral("#FF6B9D"), QStringLiteral("#09090B")};

// The group name of an .ase file as its UTF-16 units (the first block is the group's start).
QString aseGroupName(const QByteArray& ase)
{
    const qsizetype at = 12 + 2 + 4;
    const quint16 units = qFromBigEndian<quint16>(ase.constData() + at);
    QString name;
    for (quint16 i = 0; i + 1 < units; ++i) {
        name.append(QChar(qFromBigEndian<quint16>(ase.constData() + at + 2 + 2 * i)));
    }
    return name;
}

} // namespace

// A name longer than the bound loses whole characters: an emoji, a flag, a letter with its
// combining accent or a joined emoji is kept entire or left out, in every file and in the settings.
TEST(PaletteFilesEdges, ALongNameIsCutWhereACharacterEnds)
{
    const QString a199(199, QLatin1Char('a'));
    const struct
    {
        const char* what;
        QString name;
        QString kept;
    } cases[] = {
        {"emoji across the bound", a199 + QStringLiteral("🎨 and more"), a199},
        {"flag across the bound", QString(198, QLatin1Char('a')) + QStringLiteral("🇹🇷 tail"),
         QString(198, QLatin1Char('a'))},
        {"flag that fits", QString(196, QLatin1Char('a')) + QStringLiteral("🇹🇷 tail"),
         QString(196, QLatin1Char('a')) + QStringLiteral("🇹🇷")},
        {"combining accent", a199 + QStringLiteral("e\u0301 x"), a199},
        {"joined emoji", QString(196, QLatin1Char('a')) + QStringLiteral("👩‍💻 x"),
         QString(196, QLatin1Char('a'))},
    };
    for (const auto& c : cases) {
        const QString cut = PaletteFiles::singleLineName(c.name);
        EXPECT_EQ(cut, c.kept) << c.what;
        EXPECT_LE(cut.size(), PaletteFiles::maxNameLength) << c.what;
        for (PaletteFileFormat format : {PaletteFileFormat::gpl, PaletteFileFormat::css, PaletteFileFormat::tailwind3,
                                         PaletteFileFormat::tailwind4, PaletteFileFormat::dtcg}) {
            const QByteArray file = exportPalette(c.name, twoColours, format);
            EXPECT_TRUE(QString::fromUtf8(file).contains(
                format == PaletteFileFormat::gpl    ? QStringLiteral("Name: ") + c.kept + QLatin1Char('\n')
                : format == PaletteFileFormat::dtcg ? QLatin1Char('"') + c.kept + QLatin1Char('"')
                                                    : QStringLiteral("/* ") + c.kept + QStringLiteral(" */")))
                << c.what << " in " << PaletteFileFormatCases::rawValue(format).toStdString();
            EXPECT_FALSE(file.contains('?')) << c.what;
        }
        EXPECT_EQ(aseGroupName(exportPalette(c.name, twoColours, PaletteFileFormat::ase)), c.kept) << c.what;
        // What an import keeps, and so the settings.
        const auto imported = importPalette("GIMP Palette\nName: " + c.name.toUtf8() + "\n1 2 3\n", QString());
        ASSERT_TRUE(imported) << c.what;
        EXPECT_EQ(imported->name, c.kept) << c.what;
    }
}

// GIMP loads "Name: " as a palette named "", which its own API then refuses; without the line it
// names the palette after its file, as our import does.
TEST(PaletteFilesEdges, AnUnnamedPaletteLeavesTheNameLineOut)
{
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("\n\t\r")}) {
        const QByteArray gpl = exportPalette(name, twoColours, PaletteFileFormat::gpl);
        EXPECT_EQ(QString::fromUtf8(gpl),
                  QStringLiteral("GIMP Palette\nColumns: 2\n#\n255 107 157\t#FF6B9D\n  9   9  11\t#09090B\n"))
            << name.toStdString();
        const auto imported = importPalette(gpl, QStringLiteral("brand-colours"));
        ASSERT_TRUE(imported);
        EXPECT_EQ(imported->name, QStringLiteral("brand-colours"));
    }
}

// Tailwind 3 merges extend.colors into its own: a palette keyed "white" replaces the colour white
// (and .bg-white goes), one keyed "red" overwrites red-100 and the rest. Every name Tailwind
// defines is renamed, and the file says so.
TEST(PaletteFilesEdges, TailwindThreeKeepsItsOwnColours)
{
    const char* const tailwindsOwn[] = {"inherit", "current", "transparent", "black",   "white",  "slate", "gray",
                                        "zinc",    "neutral", "stone",       "red",     "orange", "amber", "yellow",
                                        "lime",    "green",   "emerald",     "teal",    "cyan",   "sky",   "blue",
                                        "indigo",  "violet",  "purple",      "fuchsia", "pink",   "rose"};
    for (const char* own : tailwindsOwn) {
        // As a user names it: capitalised, with the spacing identifiers drop.
        QString name = QString::fromLatin1(own);
        name[0] = name[0].toUpper();
        const QString file = QString::fromUtf8(
            exportPalette(QStringLiteral(" ") + name + QStringLiteral(" "), twoColours, PaletteFileFormat::tailwind3));
        const QString key = QString::fromLatin1(own) + QStringLiteral("-palette");
        EXPECT_FALSE(file.contains(QStringLiteral("'%1': {").arg(QString::fromLatin1(own)))) << own;
        EXPECT_TRUE(file.contains(QStringLiteral("        '%1': {\n          1: '#FF6B9D',").arg(key)))
            << own << "\n"
            << file.toStdString();
        EXPECT_TRUE(file.contains(QStringLiteral("/* Renamed \"%1\" to \"%2\": Tailwind defines \"%1\" itself. */\n")
                                      .arg(QString::fromLatin1(own), key)))
            << own << "\n"
            << file.toStdString();
        // Tailwind 4's theme variables sit beside its own and are left as they are.
        EXPECT_TRUE(QString::fromUtf8(exportPalette(name, twoColours, PaletteFileFormat::tailwind4))
                        .contains(QStringLiteral("--color-%1-1: #FF6B9D;").arg(QString::fromLatin1(own))))
            << own;
    }
    // Names that only begin like one of Tailwind's keep theirs.
    for (const char* other : {"Red Velvet", "Whitespace", "Sky 2"}) {
        const QString file =
            QString::fromUtf8(exportPalette(QString::fromLatin1(other), twoColours, PaletteFileFormat::tailwind3));
        EXPECT_FALSE(file.contains(QStringLiteral("Renamed"))) << other;
        EXPECT_TRUE(file.contains(QStringLiteral("'%1': {").arg(PaletteFiles::identifier(QString::fromLatin1(other)))))
            << other;
    }
}

// A palette is bounded by its file's bytes, not by a count real files pass: Inkscape's Munsell
// chart holds 5,414 colours, and a file of the largest size holds hundreds of thousands.
TEST(PaletteFilesEdges, LargePalettesAreReadWhole)
{
    for (const qsizetype count : {qsizetype(4097), qsizetype(5414), (PaletteFiles::maxFileBytes - 64) / 12}) {
        QByteArray gpl = "GIMP Palette\nName: Large\nColumns: 15\n#\n";
        QStringList expected;
        for (qsizetype i = 0; i < count; ++i) {
            const int r = int(i % 256), g = int(i / 256 % 256), b = int(i / 65536 % 256);
            gpl += QByteArray::number(r) + ' ' + QByteArray::number(g) + ' ' + QByteArray::number(b) + '\n';
            expected.append(QStringLiteral("#%1%2%3")
                                .arg(r, 2, 16, QLatin1Char('0'))
                                .arg(g, 2, 16, QLatin1Char('0'))
                                .arg(b, 2, 16, QLatin1Char('0'))
                                .toUpper());
        }
        ASSERT_LE(gpl.size(), PaletteFiles::maxFileBytes);
        const auto imported = importPalette(gpl, QString());
        ASSERT_TRUE(imported) << count << ": " << imported.error().message.toStdString();
        EXPECT_EQ(imported->hexColors, expected) << count;
    }
}

// Every palette Debian's GIMP and Inkscape data ship, read as GIMP reads it: each "R G B [name]"
// line one colour, in order, and the Name: line the palette's name.
TEST(PaletteFilesEdges, ReadsEveryPaletteDebianShipsExactly)
{
    const QStringList folders{QStringLiteral("/usr/share/gimp/2.0/palettes"),
                              QStringLiteral("/usr/share/inkscape/palettes")};
    const QRegularExpression colourLine(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    int files = 0;
    bool munsell = false;
    for (const QString& folder : folders) {
        for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.gpl")}, QDir::Files)) {
            QFile file(info.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
            const QByteArray data = file.readAll();
            QString name;
            QStringList expected;
            const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines[i].startsWith(QStringLiteral("Name:"))) {
                    name = lines[i].mid(5).trimmed();
                } else if (const auto match = colourLine.match(lines[i]);
                           match.hasMatch() && !lines[i].startsWith(QLatin1Char('#'))) {
                    expected.append(QStringLiteral("#%1%2%3")
                                        .arg(match.captured(1).toInt(), 2, 16, QLatin1Char('0'))
                                        .arg(match.captured(2).toInt(), 2, 16, QLatin1Char('0'))
                                        .arg(match.captured(3).toInt(), 2, 16, QLatin1Char('0'))
                                        .toUpper());
                }
            }
            const auto imported = importPalette(data, info.completeBaseName());
            ASSERT_TRUE(imported) << info.filePath().toStdString() << ": " << imported.error().message.toStdString();
            EXPECT_EQ(imported->name, name.isEmpty() ? info.completeBaseName() : name) << info.filePath().toStdString();
            EXPECT_EQ(imported->hexColors, expected) << info.filePath().toStdString();
            munsell = munsell ||
                      (info.fileName() == QStringLiteral("MunsellChart.gpl") && imported->hexColors.size() == 5414);
            ++files;
        }
    }
    if (files == 0) {
        GTEST_SKIP() << "Debian's palettes (packages gimp-data and inkscape) are not installed";
    }
    if (QFileInfo::exists(QStringLiteral("/usr/share/inkscape/palettes/MunsellChart.gpl"))) {
        EXPECT_TRUE(munsell) << "Inkscape's MunsellChart.gpl, 5,414 colours";
    }
}
