#include "ZorvKit/Localization/ZorvLZFSEDecoder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/lzfse/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class ValidStreams : public ::testing::TestWithParam<const char*>
{
};

} // namespace

// Raw, LZVN, single- and multi-block LZFSE, and a literal-heavy block, each byte for byte.
TEST_P(ValidStreams, DecodeByteExactly)
{
    const QString original = QString::fromLatin1(GetParam());
    const auto decoded = ZorvLZFSEDecoder::decode(fixture(original + QStringLiteral(".lzfse")));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, fixture(original));
}

INSTANTIATE_TEST_SUITE_P(Vectors, ValidStreams,
                         ::testing::Values("tiny.json", "de-small.json", "lzvn-range.json", "fr-medium.json",
                                           "ja-large.json", "random.bin"));

TEST(ZorvLZFSEDecoder, CorruptSamplesAreErrors)
{
    for (const char* name : {"corrupt-truncated.lzfse", "corrupt-badmagic.lzfse", "corrupt-flipped.lzfse"}) {
        EXPECT_FALSE(ZorvLZFSEDecoder::decode(fixture(QString::fromLatin1(name))).has_value()) << name;
    }
}

// One edit per rule, chosen so that only that rule can catch it.
TEST(ZorvLZFSEDecoder, FramingAndBlockRules)
{
    const QByteArray tiny = fixture(QStringLiteral("tiny.json.lzfse"));
    EXPECT_EQ(ZorvLZFSEDecoder::decode(QByteArray("bvx$")), QByteArray());
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(QByteArray()).has_value()) << "no end marker";
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(tiny.chopped(4)).has_value()) << "stream cut before bvx$";
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(tiny.left(10)).has_value()) << "raw data cut short";
    QByteArray bigCount = tiny;
    bigCount[5] = '\x7f'; // declares far more raw bytes than exist
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(bigCount).has_value());
    EXPECT_EQ(ZorvLZFSEDecoder::decode(tiny + "trailing"), fixture(QStringLiteral("tiny.json")))
        << "bytes after bvx$ are not part of the stream";

    const QByteArray lzvn = fixture(QStringLiteral("de-small.json.lzfse"));
    QByteArray wrongSize = lzvn;
    wrongSize[4] = static_cast<char>(wrongSize[4] + 1); // RAW_SIZE one more than END delivers
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(wrongSize).has_value());
    QByteArray badOpcode = lzvn;
    badOpcode[12] = '\x7a';
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(badOpcode).has_value());
    QByteArray farBack = lzvn;
    farBack[12 + 10 + 1] = '\xff'; // the first NEAR match now points before the start
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(farBack).has_value());

    const QByteArray lzfse = fixture(QStringLiteral("fr-medium.json.lzfse"));
    QByteArray headerLength = lzfse;
    headerLength[24] = 32; // HDR_LEN must be above 32
    headerLength[25] = 0;
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(headerLength).has_value());
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(lzfse.left(lzfse.size() - 5)).has_value());
}

TEST(ZorvLZFSEDecoder, OutputLimitIsEnforced)
{
    const QByteArray stream = fixture(QStringLiteral("fr-medium.json.lzfse"));
    EXPECT_FALSE(ZorvLZFSEDecoder::decode(stream, 1000).has_value());
    EXPECT_TRUE(ZorvLZFSEDecoder::decode(stream, 25910).has_value());
}

// Every single-byte inversion of a real stream either decodes or fails; none may crash or hang.
TEST(ZorvLZFSEDecoder, SurvivesEverySingleByteFlip)
{
    const QByteArray stream = fixture(QStringLiteral("de-small.json.lzfse"));
    int rejected = 0;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        QByteArray flipped = stream;
        flipped[i] = static_cast<char>(~flipped[i]);
        rejected += ZorvLZFSEDecoder::decode(flipped).has_value() ? 0 : 1;
    }
    EXPECT_GT(rejected, 0);
}
