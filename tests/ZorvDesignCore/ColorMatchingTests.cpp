/*
 * Exercises colour distances, the search for the nearest Tailwind token and the extraction of
 * dominant colours from an image. The perceptual distance links the three: the token search
 * reports it, and the palette tests use it to establish which colours count as near. Palette tests
 * paint a small image in memory, extract from it and compare hex strings in order, because the
 * order carries the ranking by frequency. Most images are already at thumbnail size, which keeps
 * their pixel counts exact; the last test uses a larger one to bring scaling in.
 */
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace ColorAndGeometryEngine;

namespace {

DesignRGBColor hex(const char* text)
{
    return DesignRGBColor::fromHex(QString::fromLatin1(text)).value();
}

// Keeps the order of the colours, so comparing two lists checks the ranking as well as the
// contents.
QStringList hexes(const std::vector<DesignRGBColor>& colors)
{
    QStringList result;
    for (const DesignRGBColor& color : colors) {
        result.append(color.hexString());
    }
    return result;
}

// A 64 x 64 image (the thumbnail size, so no resampling blends neighbours) made of horizontal bands:
// each band is a number of rows in one colour.
QImage bands(const std::vector<std::pair<int, QColor>>& rows)
{
    // This format stores colour channels without multiplying them by alpha, so a faint colour
    // enters the image exactly as the test gave it.
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels. Filling it first makes rows not covered by a band
    // transparent, and makes bands({}) a fully transparent image.
    image.fill(Qt::transparent);
    int y = 0;
    for (const auto& [count, color] : rows) {
        // y runs on across bands, so each one starts where the previous ended. Rows beyond the
        // 64th are dropped instead of being written outside the image.
        for (int i = 0; i < count && y < 64; ++i, ++y) {
            for (int x = 0; x < 64; ++x) {
                image.setPixelColor(x, y, color);
            }
        }
    }
    return image;
}

} // namespace

TEST(ColorDistances, BlackToWhite)
{
    EXPECT_DOUBLE_EQ(rgbDistance(DesignRGBColor::black, DesignRGBColor::white), 1.0);
    // Needs a tolerance, unlike the RGB distance above, because the perceptual conversion does not
    // put white at exactly 1.
    EXPECT_NEAR(perceptualDistance(DesignRGBColor::black, DesignRGBColor::white), 1.0, 1e-6);
    EXPECT_EQ(perceptualDistance(hex("#FF6B9D"), hex("#FF6B9D")), 0);
    EXPECT_DOUBLE_EQ(perceptualDistance(hex("#FF6B9D"), hex("#0F172A")),
                     perceptualDistance(hex("#0F172A"), hex("#FF6B9D")));
}

// Since a tie goes to the earlier row, this also proves that no two rows share a colour: the later
// one would come back under the earlier one's name.
TEST(TailwindTokens, EveryReferenceColourMatchesItsOwnToken)
{
    const auto& table = tailwindReferencePalette();
    ASSERT_EQ(table.size(), 62u);
    EXPECT_EQ(table.front().name, QStringLiteral("white"));
    EXPECT_EQ(table.back().name, QStringLiteral("fuchsia-500"));
    for (const TailwindEntry& entry : table) {
        const TailwindTokenMatch match = nearestTailwindToken(entry.rgb);
        EXPECT_EQ(match.token, entry.name);
        EXPECT_EQ(match.referenceHex, entry.hex);
        EXPECT_EQ(match.distance, 0);
    }
    EXPECT_EQ(nearestTailwindToken(hex("#3B82F6")).token, QStringLiteral("blue-500"));
}

TEST(TailwindTokens, NearestIsStrictlyCloserSoTheEarlierRowWinsATie)
{
    const DesignRGBColor color = hex("#123456");
    const std::vector<TailwindEntry> twins{{"first", "#223344", hex("#223344")}, {"second", "#223344", hex("#223344")}};
    EXPECT_EQ(nearestTailwindToken(color, twins).token, QStringLiteral("first"));

    // An empty table still yields a usable token, slate-500. The infinite distance is what tells
    // this fallback from a real match.
    const TailwindTokenMatch none = nearestTailwindToken(color, {});
    EXPECT_EQ(none.token, QStringLiteral("slate-500"));
    EXPECT_EQ(none.referenceHex, QStringLiteral("#64748B"));
    EXPECT_TRUE(std::isinf(none.distance));

    const TailwindTokenMatch crimson = nearestTailwindToken(hex("#FF6B9D"));
    EXPECT_EQ(crimson.token, QStringLiteral("pink-400"));
    EXPECT_NEAR(crimson.distance, perceptualDistance(hex("#FF6B9D"), hex("#F472B6")), 1e-15);
}

TEST(DominantPalette, TransparentAndNullImagesGiveNothing)
{
    EXPECT_TRUE(extractDominantPalette(bands({}), 6).empty());
    EXPECT_TRUE(extractDominantPalette(QImage(), 6).empty());
}

// Counts of -3 and 0 still give one colour, so the lower limit is one. The exact hex also shows
// that extraction does not shift a flat colour by rounding or grouping.
TEST(DominantPalette, OneOpaqueColourGivesExactlyOneWhateverTheCount)
{
    for (int maxColors : {-3, 0, 1, 6, 50}) {
        const auto palette = extractDominantPalette(bands({{64, QColor(0x12, 0x9A, 0xE0)}}), maxColors);
        EXPECT_EQ(hexes(palette), QStringList{QStringLiteral("#129AE0")}) << maxColors;
    }
}

TEST(DominantPalette, AlphaBelow24IsSkippedAnd24Counts)
{
    EXPECT_TRUE(extractDominantPalette(bands({{64, QColor(255, 0, 0, 23)}}), 6).empty());
    EXPECT_EQ(hexes(extractDominantPalette(bands({{64, QColor(255, 0, 0, 24)}}), 6)),
              QStringList{QStringLiteral("#FF0000")});
}

// Red at alpha 128 is held as 128 when premultiplied. Unless it is divided by alpha again, the
// result would be about #800000.
TEST(DominantPalette, HalfTransparentRedIsUnpremultipliedToPureRed)
{
    EXPECT_EQ(hexes(extractDominantPalette(bands({{64, QColor(255, 0, 0, 128)}}), 6)),
              QStringList{QStringLiteral("#FF0000")});
}

TEST(DominantPalette, MostFrequentFirstAndCountClampedTo12)
{
    // 16 clearly different colours, each in 4 rows except the first, which has the most.
    std::vector<std::pair<int, QColor>> rows;
    // Hues are about 22 degrees apart, and brightness alternates between 140 and 255 to separate
    // neighbouring hues further.
    for (int i = 0; i < 16; ++i) {
        rows.emplace_back(4, QColor::fromHsv(i * 360 / 16, 255, i % 2 ? 255 : 140));
    }
    // The first band grows to 8 rows and the last drops to none, so 8 + 14 * 4 = 64 rows fill the
    // image exactly. Fifteen colours remain, still more than the limit of 12.
    rows.front().first = 8;
    rows.back().first = 0;
    const QImage image = bands(rows);
    const auto twelve = extractDominantPalette(image, 50);
    EXPECT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve.front().hexString(), DesignRGBColor::fromQColor(rows.front().second).hexString());
    EXPECT_EQ(extractDominantPalette(image, 3).size(), 3u);
}

TEST(DominantPalette, NearColoursWaitForTheSecondPass)
{
    // #808080 (most rows), #949494 at 0.067 from it, #888888 at 0.027, and far-away teal.
    const QImage image = bands({{28, QColor(0x80, 0x80, 0x80)},
                                {16, QColor(0x14, 0xB8, 0xA6)},
                                {12, QColor(0x94, 0x94, 0x94)},
                                {8, QColor(0x88, 0x88, 0x88)}});
    // These assertions establish the premise. If the distance formula changes, they fail first and
    // show that the greys no longer sit in the intended ranges.
    ASSERT_GT(perceptualDistance(hex("#808080"), hex("#949494")), 0.03);
    ASSERT_LT(perceptualDistance(hex("#808080"), hex("#949494")), 0.085);
    ASSERT_LT(perceptualDistance(hex("#808080"), hex("#888888")), 0.03);

    EXPECT_EQ(hexes(extractDominantPalette(image, 2)), (QStringList{"#808080", "#14B8A6"}));
    // The second pass adds the near grey after the first-pass colours; the nearest one never comes.
    EXPECT_EQ(hexes(extractDominantPalette(image, 6)), (QStringList{"#808080", "#14B8A6", "#949494"}));
}

TEST(DominantPalette, LargeImagesAreScaledAndNeverRepeatAHex)
{
    QImage image(640, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 0);
    gradient.setColorAt(0, QColor(0x7A, 0x22, 0x48));
    gradient.setColorAt(1, QColor(0x47, 0xE6, 0xC1));
    painter.fillRect(image.rect(), gradient);
    // Painted over the gradient, this flat colour covers 200 of 320 rows, or 62.5% of the image,
    // which makes it the expected first entry.
    painter.fillRect(QRect(0, 0, 640, 200), QColor(0x0F, 0x17, 0x2A));
    painter.end();

    const auto palette = extractDominantPalette(image, 12);
    // Stops here on an empty palette, because calling front() on an empty vector is undefined.
    ASSERT_FALSE(palette.empty());
    EXPECT_EQ(palette.front().hexString(), QStringLiteral("#0F172A"));
    const QStringList names = hexes(palette);
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()).size(), palette.size());
}
