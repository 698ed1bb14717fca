#include "AssetFixtures.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AssetFixtures;

namespace {

// A busy synthetic "photo": gradients, circles and stripes that depend on the seed.
QImage scene(int seed, QSize size = QSize(480, 320))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((seed * 67) % 360, 180, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 67 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 31 + i * 50) % 360, 220, 250));
        painter.setPen(Qt::NoPen);
        const int x = (seed * 97 + i * 131) % size.width();
        const int y = (seed * 53 + i * 71) % size.height();
        painter.drawEllipse(QPoint(x, y), 30 + (i * seed) % 40, 30 + (i * 7) % 50);
    }
    return image;
}

float printDistance(const QImage& a, const QImage& b)
{
    return *ZorvVisionServices::featurePrint(a)->distance(*ZorvVisionServices::featurePrint(b));
}

QImage recompressed(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return QImage::fromData(data, "jpeg");
}

} // namespace

TEST(ZorvFeaturePrint, RobustToEditsAndDiscriminativeBetweenImages)
{
    const QImage original = scene(3);
    const float resized = printDistance(original, original.scaled(200, 133, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const float jpeg = printDistance(original, recompressed(original, 40));
    const float cropped = printDistance(original, original.copy(24, 16, 432, 288));
    QImage brighter = original.copy();
    QPainter(&brighter).fillRect(brighter.rect(), QColor(255, 255, 255, 25));
    const float brightness = printDistance(original, brighter);
    for (float near : {resized, jpeg, cropped, brightness}) {
        EXPECT_LT(near, 0.35f);
    }
    for (int other : {5, 11, 17}) {
        EXPECT_GT(printDistance(original, scene(other)), 0.5f) << other;
    }
    EXPECT_EQ(printDistance(original, original), 0.0f);
}

TEST(ZorvFeaturePrint, ArchiveIsVersionedAndStrict)
{
    const ZorvFeaturePrint print = *ZorvVisionServices::featurePrint(scene(1));
    EXPECT_LE(print.values.size(), 512u);
    const QByteArray data = print.archived();
    EXPECT_TRUE(data.startsWith("ZFP"));
    EXPECT_EQ(ZorvFeaturePrint::unarchive(data)->values, print.values);
    QByteArray future = data;
    future[3] = 2;
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(future).has_value()) << "an unknown version is unusable";
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(data.chopped(1)).has_value());
    EXPECT_FALSE(ZorvVisionServices::featurePrint(QImage()).hasValue());
    EXPECT_EQ(ZorvVisionServices::featurePrint(QImage()).error(), QStringLiteral("Could not compute image feature print."));
}

TEST(VisualSimilarity, PaletteDistanceAndPercentages)
{
    const DesignRGBColor red = *DesignRGBColor::fromHex("#FF0000");
    const DesignRGBColor blue = *DesignRGBColor::fromHex("#0000FF");
    EXPECT_EQ(averagePaletteDistance({red}, {red, blue}), 0);
    const double redToBlue = averagePaletteDistance({red}, {blue});
    EXPECT_NEAR(averagePaletteDistance({red, blue}, {red}), redToBlue / 2, 1e-12);
    EXPECT_EQ(averagePaletteDistance({}, {red}), 1.0);

    EXPECT_NEAR((AssetSimilarityMatch{{}, 0.9f, true}.similarityPercent()), 50.0, 1e-5);
    EXPECT_NEAR((AssetSimilarityMatch{{}, 0.15f, false}.similarityPercent()), 75.0, 1e-5);
    EXPECT_EQ((AssetSimilarityMatch{{}, 0.6f, false}.similarityPercent()), 0.0);
    EXPECT_EQ((AssetSimilarityMatch{{}, 0.0f, true}.similarityPercent()), 100.0);
}

TEST(VisualSimilarity, PrintsRankFirstThenPalettesAndLimits)
{
    QTemporaryDir dir;
    AssetLibraryEngine library(dir.path());
    auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    image(path("ref.png"), scene(3), "png");
    image(path("near.jpg"), recompressed(scene(3), 50), "jpeg");
    image(path("far.png"), scene(11), "png");
    image(path("farther.png"), scene(17), "png");
    image(path("palette-only.png"), scene(3), "png");
    write(path("colourless.svg"), "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>");
    const QUuid reference = library.importFile(path("ref.png"))->id;
    library.importFile(path("near.jpg"));
    library.importFile(path("far.png"));
    library.importFile(path("farther.png"));
    library.importFile(path("palette-only.png"), {}, false);
    library.importFile(path("colourless.svg"), {}, false);

    const auto matches = library.findVisuallySimilar(reference, 16);
    ASSERT_EQ(matches.size(), 4u) << "the colourless SVG without a print is left out";
    EXPECT_EQ(matches[0].asset.name, QStringLiteral("near"));
    EXPECT_TRUE(matches[0].usedVisionAI);
    EXPECT_TRUE(matches[2].usedVisionAI);
    EXPECT_LE(matches[1].distance, matches[2].distance);
    EXPECT_EQ(matches[3].asset.name, QStringLiteral("palette-only"));
    EXPECT_FALSE(matches[3].usedVisionAI) << "print matches come first even when the palette is closer";
    for (const AssetSimilarityMatch& match : matches) {
        EXPECT_NE(match.asset.id, reference);
    }
    EXPECT_EQ(library.findVisuallySimilar(reference, 0).size(), 1u);
    EXPECT_EQ(library.findVisuallySimilar(reference, 2).size(), 2u);
    EXPECT_TRUE(library.findVisuallySimilar(QUuid::createUuid(), 16).empty());
}
