// Variation axes, named instances and OpenType features read from real faces, and specimens
// shaped and drawn at chosen settings. The faces come from Debian's fonts-inter-variable and
// fonts-dejavu-core, which the dependency script installs; nothing else on the machine is used.

#include "ZorvDesignCore/Engine/FontShapingFace.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Inter 4's upright and italic in one file: a weight and a slant axis.
const QString kInter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf");
// The face without variation axes, for the cases where axis values must have nothing to act on.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A new fixture object is built for each test, so each one works on a freshly opened Inter face
// and no setting can carry over from another test. The static helpers fill one half of a settings
// object, axes or features, and leave the other empty, so a difference in the result has a single
// cause.
class FontShaping : public ::testing::Test
{
protected:
    // A missing font skips the test instead of failing it. GTEST_SKIP returns from SetUp with
    // inter still null, and the test body is then not run.
    void SetUp() override
    {
        for (const QString& path : {kInter, kDejaVu}) {
            if (!QFile::exists(path)) {
                GTEST_SKIP() << qPrintable(path)
                             << " is missing: scripts/install-deps.sh installs fonts-inter-variable "
                             << "and fonts-dejavu-core";
            }
        }
        inter = FontShapingFace::open(kInter);
        // A fatal failure in SetUp also keeps the body from running, which is why the tests use
        // inter without a null check.
        ASSERT_TRUE(inter);
    }

    static double width(const std::vector<FontShapedGlyph>& glyphs)
    {
        // The start value must be 0.0 and not 0: accumulate takes its running type from it, and an
        // int would cut the fraction off after each glyph. The sum is how far the pen travels, not
        // how wide the ink is.
        return std::accumulate(glyphs.begin(), glyphs.end(), 0.0,
                               [](double sum, const FontShapedGlyph& glyph) { return sum + glyph.xAdvance; });
    }

    static FontVariationSettings axes(std::map<QString, double> values)
    {
        FontVariationSettings settings;
        settings.axisValues = std::move(values);
        return settings;
    }

    static FontVariationSettings features(std::map<QString, bool> values)
    {
        FontVariationSettings settings;
        // True switches a feature on and false switches it off. A tag left out of the map keeps
        // its default, so kern has to be given as false to see text without it.
        settings.features = std::move(values);
        return settings;
    }

    // How much of the image is ink, as the sum of its alpha.
    static double inkOf(const QImage& image)
    {
        // A fully covered pixel counts as 1 and one with alpha 51 as 0.2, so the sum is an area in
        // pixels. Colour plays no part, and a null image would also give 0.
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                sum += qAlpha(image.pixel(x, y)) / 255.0;
            }
        }
        return sum;
    }

    std::unique_ptr<FontShapingFace> inter;
};

TEST_F(FontShaping, ReadsTheAxesAndNamedInstancesFromFvar)
{
    const FontDesignSpace& space = inter->designSpace();
    EXPECT_TRUE(space.isVariable());
    EXPECT_EQ(space.axes,
              (std::vector<FontVariationAxis>{{QStringLiteral("wght"), QStringLiteral("Weight"), 100, 400, 900, false},
                                              {QStringLiteral("slnt"), QStringLiteral("Slant"), -10, 0, 0, false}}));
    // The coordinates follow the order of the axes, weight first and slant second. No style was
    // asked for, so they are the two defaults, 400 and 0.
    EXPECT_EQ(space.startCoordinates, (std::vector<double>{400, 0}));
    ASSERT_EQ(space.namedInstances.size(), 18u);
    EXPECT_EQ(space.namedInstances.front(), (FontNamedInstance{QStringLiteral("Thin"), {100, 0}}));
    const auto boldItalic =
        std::find_if(space.namedInstances.begin(), space.namedInstances.end(),
                     [](const FontNamedInstance& i) { return i.name == QLatin1String("Bold Italic"); });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(boldItalic, space.namedInstances.end());
    EXPECT_EQ(boldItalic->coordinates, (std::vector<double>{700, -10}));
}

// A face fontconfig lists as one named instance starts there; an unknown style at the defaults.
TEST_F(FontShaping, AFaceStartsAtTheNamedInstanceOfItsStyle)
{
    // "semi bold" shows that a style is matched without regard to case or spaces. "Condensed"
    // matches no instance, so it gives the default weight 400 and slant 0, not an error.
    const struct
    {
        const char* style;
        std::vector<double> start;
    } cases[] = {
        {"Bold Italic", {700, -10}}, {"semi bold", {600, 0}}, {"ExtraBold Italic", {800, -10}},
        {"Thin", {100, 0}},          {"Condensed", {400, 0}}, {"", {400, 0}},
    };
    for (const auto& row : cases) {
        const auto face = FontShapingFace::open(kInter, {}, QString::fromLatin1(row.style));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->designSpace().startCoordinates, row.start) << row.style;
        // The lookup by tag must agree with the lookup by position: weight is the first axis, so
        // its value is row.start[0].
        EXPECT_EQ(face->designSpace().startValue(QStringLiteral("wght")), row.start[0]) << row.style;
    }
    // Started at Bold, it draws what the default face draws with the weight set to 700.
    const auto bold = FontShapingFace::open(kInter, {}, QStringLiteral("Bold"));
    const FontSpecimenLine line{QStringLiteral("Hamburgefonstiv 0123"), 24};
    EXPECT_EQ(bold->render(line, {}), inter->render(line, axes({{QStringLiteral("wght"), 700}})));
    // Without this check, the comparison above would also pass if the weight had no effect on the
    // drawing.
    EXPECT_NE(bold->render(line, {}), inter->render(line, {}));
}

TEST_F(FontShaping, ListsTheFeaturesAUserCanSwitch)
{
    const std::vector<OpenTypeFeature>& listed = inter->designSpace().features;
    QStringList tags;
    for (const OpenTypeFeature& feature : listed) {
        tags.append(feature.tag);
    }
    for (const char* tag : {"calt", "kern", "tnum", "zero", "frac", "case", "ss01", "ss04", "cv11"}) {
        EXPECT_TRUE(tags.contains(QLatin1String(tag))) << tag << " in " << tags.join(' ').toStdString();
    }
    // What the shaper applies on its own never becomes a switch.
    for (const char* tag : {"ccmp", "locl", "mark", "mkmk", "aalt", "rvrn"}) {
        EXPECT_FALSE(tags.contains(QLatin1String(tag))) << tag;
    }
    // A set drops repeats, so equal sizes mean that no tag is listed twice.
    EXPECT_EQ(tags.size(), QSet<QString>(tags.begin(), tags.end()).size()) << "GSUB and GPOS share kern's tag once";
    // Known features in the panel's order, then sets and variants by number.
    EXPECT_LT(tags.indexOf(QStringLiteral("calt")), tags.indexOf(QStringLiteral("tnum")));
    // A missing tag has index -1, which is less than any real index, so these order checks rely on
    // the first loop having found calt, tnum and ss04.
    EXPECT_LT(tags.indexOf(QStringLiteral("tnum")), tags.indexOf(QStringLiteral("ss01")));
    EXPECT_LT(tags.indexOf(QStringLiteral("ss04")), tags.indexOf(QStringLiteral("cv01")));
    // Pass only tags that are in the list: for others indexOf gives -1, which the cast turns into
    // a huge index. The four tags looked up below are among those the first loop checks.
    const auto find = [&](const char* tag) {
        return listed[static_cast<std::size_t>(tags.indexOf(QLatin1String(tag)))];
    };
    // The label is text from the font itself. ss01 has one, while tnum below has none and its
    // label stays empty.
    EXPECT_EQ(find("ss01").fontLabel, QStringLiteral("Open digits"));
    EXPECT_TRUE(find("kern").isOnByDefault);
    EXPECT_TRUE(find("calt").isOnByDefault);
    EXPECT_FALSE(find("tnum").isOnByDefault);
    EXPECT_TRUE(find("tnum").fontLabel.isEmpty());
}

TEST_F(FontShaping, AStaticFaceHasNoAxesAndSkipsMalformedTags)
{
    const auto dejaVu = FontShapingFace::open(kDejaVu);
    ASSERT_TRUE(dejaVu);
    const FontDesignSpace& space = dejaVu->designSpace();
    EXPECT_FALSE(space.isVariable());
    EXPECT_TRUE(space.namedInstances.empty());
    EXPECT_TRUE(space.startCoordinates.empty());
    QStringList tags;
    for (const OpenTypeFeature& feature : space.features) {
        tags.append(feature.tag);
    }
    // DejaVu Sans also lists a tag " RQD", which is no feature anyone can ask for.
    EXPECT_EQ(tags, (QStringList{"liga", "dlig", "hlig", "kern", "salt", "case"}));
    // Axis values are ignored where there are no axes.
    const FontSpecimenLine line{QStringLiteral("Type"), 20};
    // The two images must match pixel for pixel, so a weight of 900 neither fails nor thickens the
    // strokes.
    EXPECT_EQ(dejaVu->render(line, axes({{QStringLiteral("wght"), 900}})), dejaVu->render(line, {}));
}

TEST_F(FontShaping, FilesThatAreNoFontOpenNothing)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are on disk before the path is opened
    // as a font. The check inside is an EXPECT because the ASSERT macros need a function that
    // returns nothing.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile interFile(kInter);
    ASSERT_TRUE(interFile.open(QIODevice::ReadOnly));
    // The first path is never created. The last file begins like a real font: 64 bytes hold the
    // 12-byte header and three whole 16-byte table records (12 + 3 * 16 = 60), but none of the
    // font's tables.
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing.ttf")),
        write(QStringLiteral("empty.ttf"), QByteArray()),
        write(QStringLiteral("text.ttf"), QByteArray("not a font at all\n")),
        write(QStringLiteral("truncated.ttf"), interFile.read(64)),
    };
    for (const QString& path : paths) {
        EXPECT_FALSE(FontShapingFace::open(path)) << qPrintable(path);
    }
}

// Each switch changes what is set: other glyphs, or other advances.
TEST_F(FontShaping, FeaturesChangeTheShapedGlyphs)
{
    // Each text holds characters its feature acts on. Kerning is the one row switched off, because
    // it is on by default and asking for it would change nothing.
    const struct
    {
        const char* text;
        const char* tag;
        bool on;
    } cases[] = {
        {"0", "zero", true},    {"69", "ss01", true},     {"(x)", "case", true}, {"1/2", "frac", true},
        {"1111", "tnum", true}, {"AV Ta", "kern", false}, {"a", "cv11", true},
    };
    for (const auto& row : cases) {
        const QString text = QString::fromLatin1(row.text);
        const auto plain = inter->shape(text, 32, {});
        const auto switched = inter->shape(text, 32, features({{QString::fromLatin1(row.tag), row.on}}));
        // Comparing the sizes first keeps the loop in range: it runs only when both results have
        // the same number of glyphs, and it stops at the first difference.
        bool differs = plain.size() != switched.size();
        for (std::size_t i = 0; !differs && i < plain.size(); ++i) {
            differs = plain[i].glyphId != switched[i].glyphId || plain[i].xAdvance != switched[i].xAdvance ||
                      plain[i].xOffset != switched[i].xOffset || plain[i].yOffset != switched[i].yOffset;
        }
        EXPECT_TRUE(differs) << row.tag << " on " << row.text;
    }
    // Tabular figures share one advance; proportional ones do not.
    const auto digits = [&](const FontVariationSettings& settings) {
        // Counts the distinct advances of the ten digits. If all ten are equally wide, the set
        // ends up with a single entry.
        std::set<double> advances;
        for (const FontShapedGlyph& glyph : inter->shape(QStringLiteral("0123456789"), 32, settings)) {
            advances.insert(glyph.xAdvance);
        }
        return advances.size();
    };
    EXPECT_GT(digits({}), 1u);
    EXPECT_EQ(digits(features({{QStringLiteral("tnum"), true}})), 1u);
}

TEST_F(FontShaping, AxesMoveTheDesignAndStayInTheirRange)
{
    const QString text = QStringLiteral("Hamburgefonstiv");
    // Only the order of the three widths is checked, not their values. The light and black widths
    // then serve as the exact results expected for weights beyond either end of the range.
    const double light = width(inter->shape(text, 32, axes({{QStringLiteral("wght"), 100}})));
    const double regular = width(inter->shape(text, 32, {}));
    const double black = width(inter->shape(text, 32, axes({{QStringLiteral("wght"), 900}})));
    EXPECT_LT(light, regular);
    EXPECT_LT(regular, black);
    // Out of range is the range's end; an axis the face lacks changes nothing.
    EXPECT_EQ(width(inter->shape(text, 32, axes({{QStringLiteral("wght"), 5000}}))), black);
    // A weight of -20 is raised to the axis minimum of 100, so the width equals the light one
    // exactly.
    EXPECT_EQ(width(inter->shape(text, 32, axes({{QStringLiteral("wght"), -20}}))), light);
    EXPECT_EQ(width(inter->shape(text, 32, axes({{QStringLiteral("XOPQ"), 80}}))), regular);

    const FontSpecimenLine line{text, 32};
    // This image is drawn before the calls with other settings and compared again at the end, so
    // the order of the calls is part of the test.
    const QImage upright = inter->render(line, {});
    const QImage slanted = inter->render(line, axes({{QStringLiteral("slnt"), -10}}));
    EXPECT_NE(slanted, upright);
    // The margin of one half shows a real change of weight without tying the test to exact pixel
    // values.
    EXPECT_GT(inkOf(inter->render(line, axes({{QStringLiteral("wght"), 900}}))), 1.5 * inkOf(upright));
    // Settings apply to one call: the next without them is the face as it started.
    EXPECT_EQ(inter->render(line, {}), upright);
}

TEST_F(FontShaping, DrawsAtTheRatioWrapsAtTheWidthInTheColour)
{
    const QString text = QStringLiteral("Hızlı kahverengi tilki tembel köpeğin üstünden atlar");
    const QImage single = inter->render({text, 20}, {});
    const QImage retina = inter->render({text, 20, Qt::black, 2}, {});
    EXPECT_EQ(retina.devicePixelRatio(), 2.0);
    // Image sizes are in device pixels, so a ratio of 2 doubles them. Each size is a whole number
    // of pixels, hence the tolerance of 2.
    EXPECT_NEAR(retina.width(), 2 * single.width(), 2);
    EXPECT_NEAR(retina.height(), 2 * single.height(), 2);

    const QImage wrapped = inter->render({text, 20, Qt::black, 1, 180}, {});
    // The number of lines is worked out from the height, since where the text breaks depends on
    // the font. If one line were 25 pixels high and the wrapped image 99, the quotient 3.96 would
    // round to 4 lines, and the next check would allow 4 pixels around 100.
    const int lines = static_cast<int>(std::lround(double(wrapped.height()) / single.height()));
    EXPECT_GE(lines, 3);
    EXPECT_NEAR(wrapped.height(), lines * single.height(), lines);
    EXPECT_LE(wrapped.width(), 182) << "the ink may reach a pixel past the last advance";
    // Spaces have no ink, so breaking a line at one takes nothing from the sum. A lost or doubled
    // word, one of seven, would go far beyond the 2 percent allowed.
    EXPECT_NEAR(inkOf(wrapped), inkOf(single), 0.02 * inkOf(single)) << "every glyph drawn once";
    // A line feed always breaks; a word wider than the line keeps a line of its own.
    EXPECT_NEAR(inter->render({QStringLiteral("Type\nface"), 20}, {}).height(), 2 * single.height(), 2);
    // The limit of 40 is narrower than the word. The image must grow past it and stay one line
    // high, so the word is neither split nor cut off.
    const QImage longWord = inter->render({QStringLiteral("Donaudampfschifffahrt"), 20, Qt::black, 1, 40}, {});
    EXPECT_NEAR(longWord.height(), single.height(), 1);
    EXPECT_GT(longWord.width(), 40);

    // Every line starts at the left edge, even below a line whose slanted descender reaches left.
    const auto firstInkColumn = [](const QImage& image, int rows) {
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < rows; ++y) {
                if (qAlpha(image.pixel(x, y)) > 0) {
                    return x;
                }
            }
        }
        return -1;
    };
    const FontVariationSettings slanted = axes({{QStringLiteral("slnt"), -10}});
    const QImage alone = inter->render({QStringLiteral("Hamburg"), 40}, slanted);
    const QImage above = inter->render({QStringLiteral("Hamburg jugs"), 40, Qt::black, 1, 100}, slanted);
    // Shows that the text did wrap, so that a second line lies below. It also keeps the row count
    // passed next within the taller image.
    ASSERT_GT(above.height(), alone.height());
    EXPECT_EQ(firstInkColumn(above, alone.height()), firstInkColumn(alone, alone.height()));

    const QColor crimson(0xC8, 0x10, 0x2E);
    const QImage coloured = inter->render({QStringLiteral("H"), 48, crimson}, {});
    int opaque = 0;
    for (int y = 0; y < coloured.height(); ++y) {
        for (int x = 0; x < coloured.width(); ++x) {
            const QRgb pixel = coloured.pixel(x, y);
            // Pixels partly covered at the edges are left out, since their colour may be rounded.
            // QColor built from a QRgb drops the alpha, so the comparison is of colour alone.
            if (qAlpha(pixel) == 255) {
                ++opaque;
                ASSERT_EQ(QColor(pixel), crimson);
            }
        }
    }
    // Keeps the loop from passing on an image without any opaque pixels.
    EXPECT_GT(opaque, 100);
    const QImage empty = inter->render({QString(), 20}, {});
    // A null image would have no ink either, so this has to be checked apart. Empty text still
    // takes up the height of one line.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.height(), single.height());
    EXPECT_EQ(inkOf(empty), 0);
}

// Variable fonts keep overlapping contours (a bar across a stem): filled even-odd, the overlap
// would be a hole and the barred letter lighter than the plain one.
TEST_F(FontShaping, OverlappingContoursFillWhole)
{
    // The heaviest weight has the widest strokes, so bar and stem overlap over a large area and a
    // hole there would cost much ink.
    const FontVariationSettings black = axes({{QStringLiteral("wght"), 900}});
    const std::pair<const char*, const char*> pairs[] = {{"H", "Ħ"}, {"O", "Ø"}, {"l", "ł"}, {"d", "đ"}};
    for (const auto& [plain, barred] : pairs) {
        const double plainInk = inkOf(inter->render({QString::fromUtf8(plain), 80}, black));
        const double barredInk = inkOf(inter->render({QString::fromUtf8(barred), 80}, black));
        // The parts of the bar outside the stem must add more than 4 percent. A hole at the
        // crossing would take ink away instead.
        EXPECT_GT(barredInk, 1.04 * plainInk) << barred;
    }
}

TEST(FontVariationCSS, WritesWhatIsSet)
{
    FontVariationSettings none;
    FontVariationSettings both;
    // The axes are given out of order on purpose: the map sorts them by tag, so the CSS lists
    // opsz, slnt and wght, the same each time.
    both.axisValues = {{QStringLiteral("wght"), 650}, {QStringLiteral("opsz"), 28.5}, {QStringLiteral("slnt"), -7.25}};
    both.features = {{QStringLiteral("tnum"), true}, {QStringLiteral("liga"), false}, {QStringLiteral("ss01"), true}};
    FontVariationSettings featuresOnly;
    featuresOnly.features = {{QStringLiteral("zero"), true}};
    const struct
    {
        const FontVariationSettings& settings;
        QString css;
    } cases[] = {
        {none, QString()},
        {both, QStringLiteral("font-variation-settings: \"opsz\" 28.5, \"slnt\" -7.25, \"wght\" 650;\n"
                              "font-feature-settings: \"liga\" 0, \"ss01\" 1, \"tnum\" 1;")},
        {featuresOnly, QStringLiteral("font-feature-settings: \"zero\" 1;")},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(FontVariationCSS::declarations(row.settings), row.css);
    }
    // Numbers are rounded to two decimals and lose trailing zeros: 100.004 becomes 100.00 and then
    // 100. -0.001 rounds to zero and must not keep its minus sign. 0.125 is exact in binary, so it
    // is a true tie, and it rounds up to 0.13.
    const std::pair<double, const char*> numbers[] = {{650, "650"},     {28.5, "28.5"}, {-7.25, "-7.25"},
                                                      {100.004, "100"}, {-0.001, "0"},  {0.125, "0.13"}};
    for (const auto& [value, text] : numbers) {
        EXPECT_EQ(FontVariationCSS::number(value), QLatin1String(text)) << value;
    }
}

} // namespace
