/*
 * Checks image feature prints from a single picture up to the ranked results of an asset library.
 * The pictures are painted from a seed, so equal seeds give equal pictures and the tests know
 * beforehand which must match. Helpers turn a scene into edited copies; the print tests hold
 * copies under one distance and strangers over another, then check the archived bytes. The
 * similarity tests import such scenes into a library in a temporary folder, search it, and have
 * prints of an older version made again.
 */
#include "AssetFixtures.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"
#include "support/StalePrints.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>

#include <gtest/gtest.h>

using namespace AssetFixtures;

namespace {

// A busy synthetic "photo": gradients, circles and stripes that depend on the seed.
QImage scene(int seed, QSize size = QSize(480, 320))
{
    // A new QImage holds unset pixels. The gradient below covers the whole picture, so nothing but
    // the seed decides what it shows.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // The remainder keeps the hue in the range fromHsv accepts. Seed 3 runs from hue 201 to 341.
    gradient.setColorAt(0, QColor::fromHsv((seed * 67) % 360, 180, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 67 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 31 + i * 50) % 360, 220, 250));
        painter.setPen(Qt::NoPen);
        // The remainders keep the centres inside the picture: for seed 3 the first circle sits at
        // 291, 159. A circle may still run over the edge.
        const int x = (seed * 97 + i * 131) % size.width();
        const int y = (seed * 53 + i * 71) % size.height();
        // The horizontal radius, 30 to 69, depends on the seed; the vertical one, 30 to 65, only
        // on the circle's number.
        painter.drawEllipse(QPoint(x, y), 30 + (i * seed) % 40, 30 + (i * 7) % 50);
    }
    return image;
}

// Dereferences both prints and the distance without a check, so it is only for pictures known to
// print. It prints anew on each call, and the argument order decides whose print is asked.
float printDistance(const QImage& a, const QImage& b)
{
    return *ZorvVisionServices::featurePrint(a)->distance(*ZorvVisionServices::featurePrint(b));
}

// Goes through a buffer in memory, so the copy carries real JPEG losses at the same size and no
// file is written.
QImage recompressed(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return QImage::fromData(data, "jpeg");
}

// The copies designers keep of a picture, each of which must stay near it.
QImage centreCrop(const QImage& image, double fraction)
{
    // The fraction applies to each side, not to the area: 0.6 of 480 x 320 is 288 x 192, taken
    // from 96, 64, which is 36% of the picture.
    const QSize size = (QSizeF(image.size()) * fraction).toSize();
    return image.copy(
        QRect(QPoint(), size).translated((image.width() - size.width()) / 2, (image.height() - size.height()) / 2));
}

QImage rotatedAndCropped(const QImage& image, qreal degrees)
{
    // transformed() grows the image to hold the turned corners, at 7 degrees to about 515 wide.
    // Dividing by that width makes the crop 0.8 of the original's width, 384, whatever the angle,
    // and most of the empty corners go.
    const QImage rotated = image.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    return centreCrop(rotated, 0.8 * image.width() / rotated.width());
}

QImage framedWithCaption(const QImage& image)
{
    // Multiplies before dividing, as 8 / 100 in integers is 0. A width of 480 gives 38.
    const int margin = image.width() * 8 / 100;
    // One margin above the picture and two below it, where the caption goes.
    QImage card(image.width() + 2 * margin, image.height() + 3 * margin, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.drawImage(margin, margin, image);
    QFont font;
    font.setPixelSize(margin * 2 / 3);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    // The wording is the same for every picture, so two framed strangers share the frame and the
    // text and must still print apart.
    painter.drawText(QRect(margin, image.height() + margin, image.width(), 2 * margin),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Moodboard: spring campaign, option B"));
    return card;
}

// Placed turned on a plain board (the board fills the corners), then trimmed a little all round.
QImage tiltedOnBoard(const QImage& image, qreal degrees, QColor board)
{
    // The box around the turned picture, rounded outwards so that no corner is cut off: about 506
    // x 361 for 480 x 320 at 5 degrees.
    const QRect bounds = QTransform().rotate(degrees).mapRect(QRectF(image.rect())).toAlignedRect();
    QImage card(bounds.size(), QImage::Format_RGB32);
    card.fill(board);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the card's centre before the turn, and the picture is drawn centred on
    // it. Turned first, the move itself would swing round and the picture would sit off the card's
    // middle.
    painter.translate(card.width() / 2.0, card.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
    painter.end();
    // Three percent a side is less than the corners take up at the angles used here, so wedges of
    // board remain in the copy.
    const int dx = card.width() * 3 / 100;
    const int dy = card.height() * 3 / 100;
    return card.copy(dx, dy, card.width() - 2 * dx, card.height() - 2 * dy);
}

} // namespace

TEST(ZorvFeaturePrint, APictureTiltedOnABoardMeetsItsOriginal)
{
    // Turns to both sides, on light and dark boards, so neither the direction nor one board colour
    // can be taken for granted.
    const struct
    {
        qreal degrees;
        QColor board;
    } cases[] = {{5, Qt::white}, {-7, Qt::white}, {10, QColor(236, 234, 229)}, {-9, Qt::black}};
    // Copies must stay under 0.2 and the next seed's scene over 0.5, so the gap between is not to
    // be closed by a change that only brings distances down.
    for (int seed : {3, 8, 21}) {
        const QImage original = scene(seed);
        for (const auto& c : cases) {
            const QImage tilted = tiltedOnBoard(original, c.degrees, c.board);
            // Taken as content, the board's corners and the turn put these copies 0.35 to 0.6 away.
            EXPECT_LT(printDistance(original, tilted), 0.2f) << seed << " turned " << c.degrees;
            EXPECT_LT(printDistance(tilted, original), 0.2f)
                << seed << " turned " << c.degrees << ", the other way round";
            EXPECT_GT(printDistance(scene(seed + 1), tilted), 0.5f)
                << seed << " turned " << c.degrees << ": the turn-back makes no stranger alike";
        }
    }
}

TEST(ZorvFeaturePrint, RobustToEditsAndDiscriminativeBetweenImages)
{
    const QImage original = scene(3);
    // Painted on a copy, so the original stays the reference. White at 25 of 255 lifts a channel
    // of 100 to about 115. The unnamed painter ends with its statement, before the picture is
    // used.
    QImage brighter = original.copy();
    QPainter(&brighter).fillRect(brighter.rect(), QColor(255, 255, 255, 25));
    const struct
    {
        const char* edit;
        QImage copy;
    } copies[] = {
        {"resized", original.scaled(200, 133, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)},
        {"JPEG 40", recompressed(original, 40)},
        {"10% crop", original.copy(24, 16, 432, 288)},
        {"brighter", brighter},
        {"centre crop 60%", centreCrop(original, 0.6)},
        {"rotated 7 degrees and cropped", rotatedAndCropped(original, 7)},
        {"white frame and caption", framedWithCaption(original)},
        {"black frame",
         [&] {
             // Adds 30 pixels on each side. The unnamed painter is gone before the card is
             // returned.
             QImage card(original.size() + QSize(60, 60), QImage::Format_RGB32);
             card.fill(Qt::black);
             QPainter(&card).drawImage(30, 30, original);
             return card;
         }()},
    };
    for (const auto& [edit, copy] : copies) {
        // The limit is wider than for the tilted copies, and still well below the 0.5 that
        // strangers must pass.
        EXPECT_LT(printDistance(original, copy), 0.35f) << edit;
        EXPECT_LT(printDistance(copy, original), 0.35f) << edit << ", the other way round";
    }
    for (int other : {5, 11, 17}) {
        EXPECT_GT(printDistance(original, scene(other)), 0.5f) << other;
        EXPECT_GT(printDistance(framedWithCaption(original), framedWithCaption(scene(other))), 0.5f)
            << other << ": a shared frame does not make two pictures alike";
    }
    // Both sides are printed separately, so an exact zero also asks that printing the same picture
    // twice gives the same values.
    EXPECT_EQ(printDistance(original, original), 0.0f);
    // A plain picture has nothing to trim and still prints.
    QImage white(300, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(ZorvVisionServices::featurePrint(white).hasValue());
    // The single pixel is left unset, since only the success of printing so small a picture counts
    // here.
    EXPECT_TRUE(ZorvVisionServices::featurePrint(QImage(1, 1, QImage::Format_ARGB32)).hasValue());
}

TEST(ZorvFeaturePrint, ArchiveIsVersionedAndStrict)
{
    const ZorvFeaturePrint print = *ZorvVisionServices::featurePrint(scene(1));
    // The values are the views one after another, equally long, so their number must divide by the
    // number of views.
    EXPECT_EQ(print.values.size() % ZorvFeaturePrint::viewCount, 0u);
    const QByteArray data = print.archived();
    EXPECT_TRUE(data.startsWith("ZFP"));
    EXPECT_EQ(ZorvFeaturePrint::archivedVersion(data), ZorvFeaturePrint::currentVersion);
    EXPECT_LT(data.size(), 700) << "one byte per value keeps the catalog small";
    const auto restored = ZorvFeaturePrint::unarchive(data);
    ASSERT_TRUE(restored.has_value());
    ASSERT_EQ(restored->values.size(), print.values.size());
    for (std::size_t i = 0; i < print.values.size(); ++i) {
        // A value is stored as a whole step of 1 / 127, so rounding may move it by half a step,
        // about 0.004.
        EXPECT_NEAR(restored->values[i], print.values[i], 0.5f / 127) << i;
    }
    const ZorvFeaturePrint other = *ZorvVisionServices::featurePrint(scene(9));
    // The rounding of single values must not add up to a distance that could change a ranking
    // noticeably.
    EXPECT_NEAR(*restored->distance(*ZorvFeaturePrint::unarchive(other.archived())), *print.distance(other), 0.02f);

    // A print of the first version: "ZFP", 1, a count and float32 values.
    QByteArray first("ZFP\x01\x02\x00", 6);
    // Eight bytes are the two floats that the count of 2 promises, so the print is complete and
    // only its version speaks against it.
    first.append(QByteArray(8, '\0'));
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(first).has_value()) << "an older print is not compared";
    // The version can be read even where the values cannot be used, which is how an old print is
    // told from bytes that are no print.
    EXPECT_EQ(ZorvFeaturePrint::archivedVersion(first), 1);
    // The second version's layout, made before tilted pictures were turned back.
    QByteArray second = data;
    // Byte 3, straight after "ZFP", is the version. The rest stays as written, so nothing else can
    // be the reason for the refusal.
    second[3] = 2;
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(second).has_value()) << "a print of the second version is made again";
    QByteArray future = data;
    future[3] = static_cast<char>(ZorvFeaturePrint::currentVersion + 1);
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(future).has_value()) << "an unknown version is unusable";
    // One byte short, so the count in the header no longer agrees with the values that follow.
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(data.chopped(1)).has_value());
    QByteArray unwritten = data;
    // Byte 6 is the first value, after the signature, the version and a two-byte count. Writing
    // uses -127 to 127, so -128 cannot come from archived().
    unwritten[6] = static_cast<char>(-128);
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(unwritten).has_value());
    QByteArray oddCount("ZFP\x00\x04\x00\x01\x01\x01\x01", 10);
    // Given the current version, and with four values for a count of 4, so that only the division
    // into views fails.
    oddCount[3] = static_cast<char>(ZorvFeaturePrint::currentVersion);
    EXPECT_FALSE(ZorvFeaturePrint::unarchive(oddCount).has_value()) << "not a whole number of views";
    EXPECT_FALSE(ZorvFeaturePrint::archivedVersion(QByteArray("PNG")).has_value());
    EXPECT_FALSE(ZorvVisionServices::featurePrint(QImage()).hasValue());
    EXPECT_EQ(ZorvVisionServices::featurePrint(QImage()).error(),
              QStringLiteral("Could not compute image feature print."));
}

TEST(VisualSimilarity, PaletteDistanceAndPercentages)
{
    const DesignRGBColor red = *DesignRGBColor::fromHex("#FF0000");
    const DesignRGBColor blue = *DesignRGBColor::fromHex("#0000FF");
    // Each colour of the first palette looks for its nearest in the second, so blue, which red has
    // no use for, costs nothing. The next check swaps the sides: red finds itself, blue must go to
    // red, and the mean is half that distance.
    EXPECT_EQ(averagePaletteDistance({red}, {red, blue}), 0);
    const double redToBlue = averagePaletteDistance({red}, {blue});
    EXPECT_NEAR(averagePaletteDistance({red, blue}, {red}), redToBlue / 2, 1e-12);
    // An empty palette has nothing to average and counts as far away, not as a perfect match.
    EXPECT_EQ(averagePaletteDistance({}, {red}), 1.0);

    // The values fit a straight line that reaches 0% at a distance of 1.8 for prints and 0.6 for
    // palettes: 1 - 0.9 / 1.8 = 50%, 1 - 0.15 / 0.6 = 75%. The extra parentheses are needed
    // because the macro would split its arguments at the commas inside the braces.
    EXPECT_NEAR((AssetSimilarityMatch{{}, 0.9f, true}.similarityPercent()), 50.0, 1e-5);
    EXPECT_NEAR((AssetSimilarityMatch{{}, 0.15f, false}.similarityPercent()), 75.0, 1e-5);
    EXPECT_EQ((AssetSimilarityMatch{{}, 0.6f, false}.similarityPercent()), 0.0);
    EXPECT_EQ((AssetSimilarityMatch{{}, 0.0f, true}.similarityPercent()), 100.0);
}

TEST(VisualSimilarity, PrintsRankFirstThenPalettesAndLimits)
{
    // Declared before the library, so the folder is removed only after the library is gone.
    QTemporaryDir dir;
    AssetLibraryEngine library(dir.path());
    auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    image(path("ref.png"), scene(3), "png");
    image(path("near.jpg"), recompressed(scene(3), 50), "jpeg");
    image(path("far.png"), scene(11), "png");
    image(path("farther.png"), scene(17), "png");
    // The same scene as the reference, so its palette is the closest there is; imported without a
    // print below, it must still come last.
    image(path("palette-only.png"), scene(3), "png");
    write(path("colourless.svg"), "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>");
    const QUuid reference = library.importFile(path("ref.png"))->id;
    library.importFile(path("near.jpg"));
    library.importFile(path("far.png"));
    library.importFile(path("farther.png"));
    library.importFile(path("palette-only.png"), {}, false);
    library.importFile(path("colourless.svg"), {}, false);

    const auto matches = library.findVisuallySimilar(reference, 16);
    // Six files, less the reference itself and the SVG, which has neither a print nor colours to
    // compare.
    ASSERT_EQ(matches.size(), 4u) << "the colourless SVG without a print is left out";
    EXPECT_EQ(matches[0].asset.name, QStringLiteral("near"));
    EXPECT_TRUE(matches[0].usedVisionAI);
    EXPECT_TRUE(matches[2].usedVisionAI);
    // Which of the two strangers is nearer is left open; only the order by distance is fixed.
    EXPECT_LE(matches[1].distance, matches[2].distance);
    EXPECT_EQ(matches[3].asset.name, QStringLiteral("palette-only"));
    EXPECT_FALSE(matches[3].usedVisionAI) << "print matches come first even when the palette is closer";
    for (const AssetSimilarityMatch& match : matches) {
        EXPECT_NE(match.asset.id, reference);
    }
    // A limit of 0 still gives the best match, so the limit is taken as at least 1.
    EXPECT_EQ(library.findVisuallySimilar(reference, 0).size(), 1u);
    EXPECT_EQ(library.findVisuallySimilar(reference, 2).size(), 2u);
    // An unknown reference gives an empty list, not an error.
    EXPECT_TRUE(library.findVisuallySimilar(QUuid::createUuid(), 16).empty());
}

TEST(VisualSimilarity, OlderPrintsAreNotComparedAndArePrintedAgainResumably)
{
    QTemporaryDir dir;
    auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    AssetLibraryEngine library(dir.path());
    library.setFolderProgressSaveInterval(0);
    // More than one probing batch (one file per thread), so a stopped run leaves some to do.
    const int count = 2 * std::max(2, QThread::idealThreadCount()) + 2;
    // With 8 threads the count is 18, so a first batch of 8 leaves 10 for the next run.
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Even numbers are copies of scene 3 and odd ones are other scenes, which gives the
        // duplicate search below something to find.
        files.append(image(path(QStringLiteral("scene%1.png").arg(i)), scene(i % 2 == 0 ? 3 : 11 + i), "png"));
    }
    // takeFirst() also removes the reference from the list, so the batch import does not bring it
    // in a second time.
    const QUuid reference = library.importFile(files.takeFirst())->id;
    ASSERT_TRUE(library.importFiles(files).hasValue());
    image(path("no-print.png"), scene(3), "png");
    library.importFile(path("no-print.png"), {}, false);
    // Changes the catalog on disk behind the open library, so the old prints are only seen after
    // the reload below.
    ASSERT_EQ(rewritePrintsAsFirstVersion(library.catalogFileURL()), count);
    library.reload();
    EXPECT_EQ(library.stalePrintCount(), count) << "an item imported without a print has nothing to print again";
    for (const AssetSimilarityMatch& match : library.findVisuallySimilar(reference, 16)) {
        EXPECT_FALSE(match.usedVisionAI) << "prints of another version are never compared";
    }
    EXPECT_TRUE(library.findDuplicates(true).empty()) << "no hashes yet, and no print to compare";

    // Stopped after its first batch: what it did is saved, and a new run goes on from there.
    const auto stopped = library.reprintStalePrints([](int, int) { return false; });
    ASSERT_TRUE(stopped.hasValue());
    EXPECT_GT(stopped->reprinted, 0);
    // The batch under way when the callback says stop is finished and counted, and none of its
    // files failed.
    EXPECT_EQ(stopped->reprinted + stopped->remaining, count);
    // A second library on the same folder reads the saved catalog, so the number does not come
    // from the first one's memory.
    EXPECT_EQ(AssetLibraryEngine(dir.path()).stalePrintCount(), stopped->remaining) << "saved when stopped";

    QString unreadable;
    for (const DesignAssetItem& item : library.allAssets()) {
        // Leaves the reference out, since the search at the end needs its file printed again.
        if (unreadable.isEmpty() && item.hasStalePrint() && item.id != reference) {
            unreadable = item.filePath;
        }
    }
    ASSERT_FALSE(unreadable.isEmpty());
    QFile::remove(unreadable);
    std::vector<std::pair<int, int>> progress;
    const auto finished = library.reprintStalePrints([&](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(finished.hasValue());
    // A file that failed counts as dealt with in this run, so nothing remains, although the item
    // stays stale in the library.
    EXPECT_EQ(finished->remaining, 0);
    ASSERT_EQ(finished->failed.size(), 1u);
    EXPECT_TRUE(finished->failed.front().errorDescription().contains(unreadable));
    EXPECT_EQ(finished->reprinted, stopped->remaining - 1);
    ASSERT_FALSE(progress.empty());
    // The failed file counts towards progress too; otherwise the last report would stop one short
    // of the total.
    EXPECT_EQ(progress.back(), std::make_pair(stopped->remaining, stopped->remaining));
    EXPECT_EQ(library.stalePrintCount(), 1) << "a file that cannot be read keeps its old print for a later run";
    // Printing again also keeps the hash an older import lacked: the copies of scene 3 meet exactly.
    for (const DesignAssetItem& item : library.allAssets()) {
        // The hash comes with the new print, so two items have none: the one whose file was
        // removed, still stale, and the one imported without a print.
        EXPECT_EQ(item.contentHash.has_value(), !item.hasStalePrint() && item.featurePrintData.has_value())
            << qPrintable(item.name);
    }
    // Without prints, only equal hashes pair up. There are at least three copies of scene 3 and at
    // most one was removed, so a pair is left.
    const auto exact = library.findDuplicates(false);
    EXPECT_FALSE(exact.empty());
    for (const AssetDuplicateMatch& match : exact) {
        EXPECT_EQ(match.first.contentHash, match.second.contentHash);
    }

    const auto matches = library.findVisuallySimilar(reference, 16);
    ASSERT_FALSE(matches.empty());
    EXPECT_TRUE(matches.front().usedVisionAI);
    EXPECT_LT(matches.front().distance, 0.01f) << "a copy of the same picture ranks first again";
}
