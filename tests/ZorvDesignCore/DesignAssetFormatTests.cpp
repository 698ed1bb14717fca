// The lists of asset formats (picker, file dialogs, desktop entries) are made from the format
// table: each covers every case, and the texts stay as they were.

#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace DesignAssetFormatCases;

// Collects the file types from the first MimeType line of a desktop entry. An unreadable file or a
// missing line records a failure and returns an empty set, so the calling test carries on and
// reports the other entry as well.
QSet<QString> desktopEntryMimeTypes(const char* name)
{
    // ZORV_SOURCE_DIR must expand to a string literal, because it is joined to the path by literal
    // concatenation. The entries are read from the source tree, not from an installed copy.
    QFile file(QStringLiteral(ZORV_SOURCE_DIR "/packaging/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name;
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("MimeType=")) {
            QSet<QString> types;
            // mid(9) drops the nine characters of "MimeType=". Skipping empty parts allows for a
            // closing semicolon: "a;b;" gives a and b, without an empty third type.
            for (const QString& type : QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                // URL scheme handlers share this line with the file types but have no counterpart
                // in the format table, so they would fail the comparison if kept.
                if (!type.startsWith(QLatin1String("x-scheme-handler/"))) {
                    types.insert(type);
                }
            }
            return types;
        }
    }
    ADD_FAILURE() << name << " has no MimeType line";
    return {};
}

} // namespace

TEST(DesignAssetFormatTable, EveryCaseHasFileTypesWhoseSuffixesLeadBackToIt)
{
    // Counts each suffix as often as the table lists it, for comparison with supportedExtensions
    // once the loops are done.
    qsizetype suffixes = 0;
    for (const DesignAssetFormat format : allCases) {
        const FormatInfo& entry = info(format);
        const std::string raw = entry.rawValue.toStdString();
        EXPECT_EQ(fromRawValue(entry.rawValue), format) << raw;
        EXPECT_EQ(displayBadge(format), entry.rawValue.toUpper()) << raw;
        ASSERT_FALSE(entry.fileTypes.isEmpty()) << raw;
        for (const FileType& type : entry.fileTypes) {
            EXPECT_FALSE(type.name.isEmpty()) << raw;
            EXPECT_FALSE(type.mimeTypes.isEmpty()) << type.name.toStdString();
            ASSERT_FALSE(type.suffixes.isEmpty()) << type.name.toStdString();
            for (const QString& suffix : type.suffixes) {
                EXPECT_EQ(suffix, suffix.toLower());
                EXPECT_TRUE(supportedExtensions().contains(suffix)) << suffix.toStdString();
                EXPECT_EQ(fromFileExtension(suffix), format) << suffix.toStdString();
                // Files may arrive with names such as PHOTO.JPG, so the lookup has to ignore case
                // although the table itself holds lower case only.
                EXPECT_EQ(fromFileExtension(suffix.toUpper()), format) << suffix.toStdString();
                ++suffixes;
            }
        }
    }
    // No suffix belongs to two cases, and nothing outside the table is importable.
    EXPECT_EQ(supportedExtensions().size(), suffixes);
    // The fixed number means that adding or dropping a suffix in the table also needs a change
    // here.
    EXPECT_EQ(suffixes, 11);
}

// The format other has file types and can be imported, yet it must be missing from the picker.
TEST(DesignAssetFormatTable, ThePickerOffersEveryCaseButOtherInTheirOrder)
{
    const QList<DesignAssetFormat> offered = offeredFormats();
    qsizetype next = 0;
    for (const DesignAssetFormat format : allCases) {
        const bool isOffered = offered.contains(format);
        EXPECT_EQ(isOffered, format != DesignAssetFormat::other) << rawValue(format).toStdString();
        if (isOffered) {
            // next advances only for offered formats, so skipping one leaves no gap in the
            // expected positions. indexOf finds the first occurrence, which is why a repeated
            // format shows up only in the size check at the end.
            EXPECT_EQ(offered.indexOf(format), next++) << rawValue(format).toStdString();
        }
    }
    EXPECT_EQ(offered.size(), next);
}

TEST(DesignAssetFormatTable, FileDialogFiltersNameEveryFileTypeInOrder)
{
    // The exact text fixes the order of names and patterns; the loops further down then tie both
    // filters to the table, so a new file type cannot be left out unnoticed.
    EXPECT_EQ(importFileFilter(),
              QStringLiteral("PNG, JPEG, WebP, SVG, PDF, HEIC, GIF, TIFF (*.png *.jpg *.jpeg *.webp "
                             "*.svg *.pdf *.heic *.heif *.gif *.tiff *.tif)"));
    EXPECT_EQ(screenshotFileFilter(),
              QStringLiteral("PNG, JPEG, WebP, HEIC, TIFF (*.png *.jpg *.jpeg *.webp *.heic *.heif *.tiff *.tif)"));
    const QStringList importNames = importFileFilter().section(QStringLiteral(" ("), 0, 0).split(QStringLiteral(", "));
    // chopped(1) removes the closing bracket. Otherwise the last pattern would read "*.tif)" and
    // the search for "*.tif" would fail.
    const QStringList importPatterns =
        importFileFilter().section(QStringLiteral(" ("), 1).chopped(1).split(QLatin1Char(' '));
    const QStringList shotNames =
        screenshotFileFilter().section(QStringLiteral(" ("), 0, 0).split(QStringLiteral(", "));
    const QStringList shotPatterns =
        screenshotFileFilter().section(QStringLiteral(" ("), 1).chopped(1).split(QLatin1Char(' '));
    for (const DesignAssetFormat format : allCases) {
        for (const FileType& type : info(format).fileTypes) {
            EXPECT_TRUE(importNames.contains(type.name)) << type.name.toStdString();
            // Comparing with the flag checks both directions: a type marked for screenshots must
            // be listed, and one that is not, such as SVG, PDF or GIF, must be absent.
            EXPECT_EQ(shotNames.contains(type.name), type.screenshot) << type.name.toStdString();
            for (const QString& suffix : type.suffixes) {
                EXPECT_TRUE(importPatterns.contains(QStringLiteral("*.") + suffix)) << suffix.toStdString();
                EXPECT_EQ(shotPatterns.contains(QStringLiteral("*.") + suffix), type.screenshot)
                    << suffix.toStdString();
            }
        }
    }
}

// File managers offer the app for exactly the types it imports.
TEST(DesignAssetFormatTable, TheDesktopEntriesOfferEveryMimeTypeAndNoOther)
{
    // A set, because the order of the types in a desktop entry does not matter and a type listed
    // twice in the table counts once.
    QSet<QString> table;
    for (const DesignAssetFormat format : allCases) {
        for (const FileType& type : info(format).fileTypes) {
            table.unite(QSet<QString>(type.mimeTypes.cbegin(), type.mimeTypes.cend()));
        }
    }
    for (const char* entry : {"com.corvane.zorvdesign.desktop", "zorvdesign-add-to-library.desktop"}) {
        const QSet<QString> offered = desktopEntryMimeTypes(entry);
        EXPECT_FALSE(offered.isEmpty()) << entry;
        // The two loops together demand equal sets. Going type by type lets a failure name the
        // exact type and the entry it concerns.
        for (const QString& type : table) {
            EXPECT_TRUE(offered.contains(type)) << entry << " lacks " << type.toStdString();
        }
        for (const QString& type : offered) {
            EXPECT_TRUE(table.contains(type)) << entry << " offers " << type.toStdString() << ", which is not imported";
        }
    }
}
