// Possible duplicates: exact copies by the file hash kept at import, near copies by print distance
// through buckets that must find what comparing every pair finds.

#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetDuplicateFinder.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

using namespace AssetFixtures;

namespace {

// Number of values in one view of a test print. The ranking test also makes views of 90 values, to
// get prints that cannot be compared with these.
constexpr std::size_t viewLength = 180;

// A random direction of length 1: each value is drawn between -0.5 and 0.5, then divided by the
// root of the summed squares, which are kept in double to limit rounding. Two such vectors of 180
// values are nearly at right angles, so they lie about 1.41 apart, far beyond the near-copy
// distances planted in these tests.
std::vector<float> randomUnit(QRandomGenerator& random, std::size_t length = viewLength)
{
    std::vector<float> v(length);
    double norm = 0;
    for (float& x : v) {
        x = static_cast<float>(random.generateDouble() - 0.5);
        norm += double(x) * x;
    }
    for (float& x : v) {
        x = static_cast<float>(x / std::sqrt(norm));
    }
    return v;
}

// `view` moved `distance` along a random direction.
std::vector<float> moved(const std::vector<float>& view, double distance, QRandomGenerator& random)
{
    // The direction has length 1, so `distance` is the true distance between input and output, up
    // to float rounding. The result is not scaled back to length 1.
    const std::vector<float> direction = randomUnit(random, view.size());
    std::vector<float> out(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        out[i] = static_cast<float>(view[i] + distance * direction[i]);
    }
    return out;
}

// Repeats one view in every slot of the print, so that two such prints differ by as much as their
// views do. A test can then plant a print distance by moving a single view.
QByteArray archived(const std::vector<float>& view)
{
    ZorvFeaturePrint print;
    for (int copy = 0; copy < ZorvFeaturePrint::viewCount; ++copy) {
        print.values.insert(print.values.end(), view.begin(), view.end());
    }
    return print.archived();
}

// Hashes and prints kept in step: entry i is hashes[i] with prints[i], and i is the index the
// finder reports in its pairs.
struct Library
{
    std::vector<QString> hashes;
    std::vector<QByteArray> prints;

    // An empty hash means that the file hash is not known; such an entry can be matched by its
    // print alone.
    void add(const QByteArray& hash, const QByteArray& print)
    {
        hashes.push_back(QString::fromLatin1(hash));
        prints.push_back(print);
    }
    std::vector<AssetDuplicateFinder::Entry> entries() const
    {
        std::vector<AssetDuplicateFinder::Entry> result;
        for (std::size_t i = 0; i < prints.size(); ++i) {
            result.push_back({hashes[i], prints[i]});
        }
        return result;
    }
};

} // namespace

TEST(AssetDuplicateFinder, ExactCopiesPairWithTheFirstOfTheirGroupAndNearOnesOnlyWhenAsked)
{
    QRandomGenerator random(1);
    const QByteArray print = archived(randomUnit(random));
    Library library;
    // "aa" sits at 0, 2 and 4 and "bb" at 1 and 5, so each group's first entry pairs with its
    // later ones; the empty hash at 3 belongs to no group.
    for (const char* hash : {"aa", "bb", "aa", "", "aa", "bb"}) {
        library.add(hash, print); // one picture throughout: only the hashes tell exact copies
    }
    const std::vector<AssetDuplicatePair> expected{{0, 2, 0, true}, {0, 4, 0, true}, {1, 5, 0, true}};
    EXPECT_EQ(AssetDuplicateFinder::find(library.entries(), false), expected);

    // With near copies: the later exact copies (2, 4, 5) take no part; 0, 1 and the unhashed 3 do,
    // and with prints alike, 1 and 3 each pair with the first.
    const std::vector<AssetDuplicatePair> all = AssetDuplicateFinder::find(library.entries(), true);
    ASSERT_EQ(all.size(), 5u);
    // Exact pairs lead the list, with the near ones behind them.
    EXPECT_EQ(std::vector(all.begin(), all.begin() + 3), expected);
    const std::vector<std::pair<std::size_t, std::size_t>> nearPairs{{0, 1}, {0, 3}};
    for (std::size_t i = 0; i < nearPairs.size(); ++i) {
        EXPECT_FALSE(all[3 + i].exact);
        // The prints are equal byte for byte, so the distance can be compared with 0 exactly.
        EXPECT_EQ(all[3 + i].distance, 0.0f);
        EXPECT_EQ(std::pair(all[3 + i].first, all[3 + i].second), nearPairs[i]);
    }
}

TEST(AssetDuplicateFinder, NearCopiesRankByDistanceAndUnreadablePrintsAreLeftOut)
{
    QRandomGenerator random(7);
    Library library;
    // Four originals, each followed by one copy at its distance.
    const double planted[] = {0.28, 0.05, 0.45, 0.18};
    // Originals land at 0, 2, 4 and 6, each copy one index later, so planted[original / 2] gives a
    // pair's distance. The distances are out of order, so a result left in input order would not
    // pass.
    for (const double distance : planted) {
        const std::vector<float> original = randomUnit(random);
        library.add({}, archived(original));
        library.add({}, archived(moved(original, distance, random)));
    }
    // Unrelated prints, about 1.41 from each other and from the originals: a pair that includes
    // one of them would be a false match.
    for (int i = 0; i < 20; ++i) {
        library.add({}, archived(randomUnit(random)));
    }
    // The length is passed because the literal holds a zero byte, where QByteArray would otherwise
    // stop reading.
    library.add({}, QByteArray("ZFP\x01\x03\x00\x01\x02\x03", 9)); // an older version's print
    library.add({}, "not a print");
    library.add({}, {});
    // Another length than the rest: comparable with nothing, even a copy of itself.
    const std::vector<float> odd = randomUnit(random, 90);
    library.add({}, archived(odd));
    library.add({}, archived(odd));

    const std::vector<AssetDuplicatePair> pairs = AssetDuplicateFinder::find(library.entries(), true);
    ASSERT_EQ(pairs.size(), 3u);
    const std::size_t expectedOrder[] = {2, 6, 0}; // 0.05, 0.18, 0.28; 0.45 is no near copy
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::size_t original = expectedOrder[i];
        EXPECT_EQ(std::pair(pairs[i].first, pairs[i].second), std::pair(original, original + 1));
        EXPECT_NEAR(pairs[i].distance, planted[original / 2], 0.02) << "int8 storage moves it a little";
    }
}

// Prints that cluster as photos do (mixtures of a few bases), with copies planted at every
// distance up to the threshold: the buckets must not lose one.
TEST(AssetDuplicateFinder, BucketsFindWhatComparingEveryPairFinds)
{
    QRandomGenerator random(20261214);
    std::vector<std::vector<float>> bases;
    // Twelve shared directions. Views mixed from them crowd together, which is harder on buckets
    // than evenly spread random prints.
    for (int i = 0; i < 12; ++i) {
        bases.push_back(randomUnit(random));
    }
    Library library;
    std::vector<std::vector<float>> views;
    for (int i = 0; i < 3000; ++i) {
        std::vector<float> view(viewLength, 0);
        // Three weighted bases are summed; the same base may be drawn more than once.
        for (int part = 0; part < 3; ++part) {
            const auto& base = bases[random.bounded(static_cast<quint32>(bases.size()))];
            const double weight = random.generateDouble();
            for (std::size_t d = 0; d < viewLength; ++d) {
                view[d] += static_cast<float>(weight * base[d]);
            }
        }
        // Back to length 1, so that the moves below have the same relative size for each view.
        double norm = 0;
        for (float x : view) {
            norm += double(x) * x;
        }
        for (float& x : view) {
            x = static_cast<float>(x / std::sqrt(norm));
        }
        // Each 30th view, 100 in all, is an earlier view moved by less than 0.3. The others are
        // moved by 0.6 in random directions, so even two mixtures that came out alike end about
        // 0.85 apart and do not pass for copies. The first copy is made at i = 29, when there are
        // earlier views to draw from.
        views.push_back(i % 30 == 29 ? moved(views[random.bounded(static_cast<quint32>(views.size()))],
                                             0.3 * random.generateDouble(), random)
                                     : moved(view, 0.6, random));
        // Entries 499, 999, 1499, 1999, 2499 and 2999 share the hash "0" with entry 0, which gives
        // six exact pairs; the other hashes are unique.
        library.add(QByteArray::number(i % 500 == 499 ? 0 : i), archived(views.back()));
    }
    const std::vector<AssetDuplicatePair> bucketed = AssetDuplicateFinder::find(library.entries(), true);
    const std::vector<AssetDuplicatePair> everyPair = AssetDuplicateFinder::findByAllPairs(library.entries(), true);
    // Guards against an empty comparison: two empty lists would also be equal. The bound is below
    // 100 because some planted copies drop out, such as 1499 and 2999, which carry the hash "0"
    // and so count as exact copies.
    EXPECT_GE(std::count_if(everyPair.begin(), everyPair.end(), [](const auto& p) { return !p.exact; }), 80);
    EXPECT_EQ(std::count_if(everyPair.begin(), everyPair.end(), [](const auto& p) { return p.exact; }), 6);
    // The lists must agree in length and order too, not just hold the same pairs.
    EXPECT_EQ(bucketed, everyPair);
}

// Thousands of flat pictures at different sizes print alike without being the same file: each
// pairs with the first, not with every other (which would be millions of pairs).
TEST(AssetDuplicateFinder, IdenticalPrintsPairWithTheFirstOnly)
{
    QRandomGenerator random(11);
    const QByteArray flat = archived(randomUnit(random));
    Library library;
    // An unrelated print at index 0, so the group of flat prints starts at 1 and "the first"
    // cannot be mistaken for the first entry of the library.
    library.add({}, archived(randomUnit(random)));
    for (int i = 0; i < 4000; ++i) {
        // Each hash is different, so none of these pairs is exact.
        library.add(QByteArray::number(i), flat);
    }
    const std::vector<AssetDuplicatePair> pairs = AssetDuplicateFinder::find(library.entries(), true);
    // 4000 flat prints give one pair for each print after the first; pairing each with every other
    // would give 7,998,000.
    ASSERT_EQ(pairs.size(), 3999u);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Pair 0 is {1, 2} and the last, pair 3998, is {1, 4000}.
        EXPECT_EQ(pairs[i], (AssetDuplicatePair{1, i + 2, 0, false}));
    }
    EXPECT_EQ(AssetDuplicateFinder::findByAllPairs(library.entries(), true), pairs);
}

TEST(AssetDuplicateFinder, AStoppedSearchKeepsTheExactPairs)
{
    QRandomGenerator random(3);
    const std::vector<float> view = randomUnit(random);
    Library library;
    library.add("same", archived(view));
    library.add("same", archived(view));
    library.add({}, archived(moved(view, 0.1, random)));
    // One exact pair (0, 1) and one near pair (0, 2). This shows that there is a near pair to
    // lose, so its absence below is due to the stop.
    ASSERT_EQ(AssetDuplicateFinder::find(library.entries(), true).size(), 2u);
    // The callback asks to stop at its first call, before near matching can add anything.
    const auto pairs = AssetDuplicateFinder::find(library.entries(), true, AssetDuplicateFinder::defaultNearDistance,
                                                  [] { return true; });
    EXPECT_EQ(pairs, (std::vector<AssetDuplicatePair>{{0, 1, 0, true}}));
}

namespace {

// Gives each test its own temporary folder: source pictures go under files/ and the catalog under
// lib/, so a library can be closed and opened again over the same data.
class AssetDuplicates : public ::testing::Test
{
protected:
    QString file(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("files/") + name); }
    QString library() const { return QDir(dir.path()).filePath(QStringLiteral("lib")); }

    // Bands and a disc: a picture whose print a resize and a re-encode barely move.
    static QImage picture(QColor left, QColor right, QColor disc)
    {
        // The left band ends at x = 128 and the disc starts at 150, so the disc lies wholly within
        // the right band.
        QImage image = bands(QSize(320, 240), left, right, 0.4);
        QPainter painter(&image);
        painter.setBrush(disc);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(150, 60, 110, 110));
        return image;
    }

    QTemporaryDir dir;
};

// A set, for checks where it does not matter which item of the pair comes first.
std::set<QString> namesOf(const AssetDuplicateMatch& match)
{
    return {match.first.name, match.second.name};
}

} // namespace

TEST_F(AssetDuplicates, ImportKeepsTheFileHashAndTheLibraryFindsCopiesEitherWayItIsRead)
{
    const QImage poster = picture(QColor(0xFF, 0x6B, 0x9D), QColor(0x0E, 0xA5, 0xE9), QColor(0xF5, 0xC5, 0x18));
    image(file("poster.png"), poster, "png");
    // A byte copy has the same hash. The half-size JPEG below has other bytes but nearly the same
    // look, so only its print can match.
    QFile::copy(file("poster.png"), file("poster copy.png"));
    image(file("poster small.jpg"), poster.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "jpeg");
    image(file("other.png"), picture(QColor(0x10, 0x20, 0x30), QColor(0xEE, 0xEE, 0xEE), QColor(0x22, 0xAA, 0x44)),
          "png");

    {
        AssetLibraryEngine engine(library());
        // Each import goes to the front, so the list ends up as other, poster small, poster copy,
        // poster. The checks on first and second below rely on this order.
        for (const QString name : {"poster.png", "poster copy.png", "poster small.jpg", "other.png"}) {
            ASSERT_TRUE(engine.importFile(file(name)).hasValue()) << qPrintable(name);
        }
        // The expected hash is worked out here from the file's bytes, apart from the engine.
        QFile bytes(file("poster.png"));
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        const QString sha256 =
            QString::fromLatin1(QCryptographicHash::hash(bytes.readAll(), QCryptographicHash::Sha256).toHex());
        for (const DesignAssetItem& item : engine.allAssets()) {
            ASSERT_TRUE(item.contentHash.has_value());
            // True for the two poster PNGs alone: "other" is a PNG with other bytes, and "poster
            // small" is a JPEG.
            EXPECT_EQ(*item.contentHash == sha256,
                      item.name.startsWith(QStringLiteral("poster")) && item.format == DesignAssetFormat::png)
                << qPrintable(item.name);
        }
    }

    // As the studio reads it (whole) and as the command line does (through the index).
    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        AssetLibraryEngine engine(library(), load);
        const std::vector<AssetDuplicateMatch> exact = engine.findDuplicates(false);
        ASSERT_EQ(exact.size(), 1u);
        EXPECT_TRUE(exact[0].exact);
        EXPECT_EQ(exact[0].first.name, QStringLiteral("poster copy")) << "list order: newest first";
        EXPECT_EQ(exact[0].second.name, QStringLiteral("poster"));

        const std::vector<AssetDuplicateMatch> all = engine.findDuplicates(true);
        // The small JPEG pairs with "poster copy" only. "poster" is the later exact copy and takes
        // no part in near matching, so there is no third match.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_FALSE(all[1].exact);
        EXPECT_EQ(namesOf(all[1]), (std::set<QString>{QStringLiteral("poster small"), QStringLiteral("poster copy")}));
        // Scaling and JPEG compression change the print a little, so a distance of 0 would mean
        // that the prints were not really compared.
        EXPECT_GT(all[1].distance, 0.0f);
        EXPECT_LT(all[1].distance, AssetDuplicateFinder::defaultNearDistance);
    }
}

// A catalog written before hashes were kept loads as it is; its copies still meet by print.
TEST_F(AssetDuplicates, ItemsWithoutAHashAreComparedByPrintOnly)
{
    const QImage poster = picture(QColor(0x30, 0x30, 0x90), QColor(0xF0, 0xE0, 0xD0), QColor(0xE0, 0x40, 0x30));
    image(file("a.png"), poster, "png");
    QFile::copy(file("a.png"), file("b.png"));
    {
        AssetLibraryEngine engine(library());
        ASSERT_TRUE(engine.importFile(file("a.png")).hasValue());
        ASSERT_TRUE(engine.importFile(file("b.png")).hasValue());
        std::vector<DesignAssetItem> items = engine.allAssets();
        // Clears the hashes and writes the list back, to get a catalog like those saved before
        // hashes were kept.
        for (DesignAssetItem& item : items) {
            item.contentHash.reset();
        }
        QFile catalog(engine.catalogFileURL());
        ASSERT_TRUE(catalog.open(QIODevice::WriteOnly | QIODevice::Truncate));
        catalog.write(AssetCatalogWriter::encode(items));
    }
    // Leaves the rewritten catalog as the one source for the next engine; a journal or index from
    // the imports could still carry the hashes.
    QFile::remove(QDir(library()).filePath(QStringLiteral("asset-library.journal")));
    QFile::remove(QDir(library()).filePath(QStringLiteral("asset-library.index")));
    AssetLibraryEngine engine(library());
    // Checked first because a catalog that failed to load would give an empty list, and the check
    // for no exact pairs would pass for the wrong reason.
    ASSERT_EQ(engine.health().kind, AssetCatalogHealth::healthy);
    EXPECT_TRUE(engine.findDuplicates(false).empty());
    const auto near = engine.findDuplicates(true);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_FALSE(near[0].exact);
    // The two files have the same bytes, so their prints are equal and the distance is exactly 0.
    EXPECT_EQ(near[0].distance, 0.0f);
}
