/*
 * Checks the design configuration: its default values, clamping, equality, JSON coding and the
 * detection of changed parts. The coding tests build a configuration with fullConfig, turn it into
 * JSON with encoded, alter that object and pass it to decodeAppConfig. Decoding is all or nothing:
 * a missing key or a value of the wrong type rejects the whole document, while an unknown key is
 * ignored. Decoding does not correct ranges; that is left to clamped(), which has its own table of
 * limits.
 */
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvDesignCore/Models/DesignConfigCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// Each call makes a new random id, so two guides built from the same arguments are unequal. Copy a
// guide when equal ones are needed.
DesignGuideLine guide(DesignGuideAxis axis, double position)
{
    return DesignGuideLine{QUuid::createUuid(), axis, position, QStringLiteral("#47E6C1")};
}

// A configuration with one of everything, so every nested object appears in its JSON.
DesignAppConfig fullConfig()
{
    // A default configuration already has palettes and font collections but no guides, so only
    // those are added. Later tests rely on the order: index 0 is horizontal at 120.5 and index 1
    // is vertical at 64.
    DesignAppConfig config;
    config.grid.customGuides = {guide(DesignGuideAxis::horizontal, 120.5), guide(DesignGuideAxis::vertical, 64)};
    return config;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If encoding fails,
// the failure is recorded and the caller goes on with an empty object.
QJsonObject encoded(const DesignAppConfig& config)
{
    const auto object = DesignConfigCoding::encode(config);
    EXPECT_TRUE(object.has_value());
    return object.value_or(QJsonObject{});
}

} // namespace

TEST(DesignConfig, DefaultsHoldTheDocumentedValues)
{
    const DesignAppConfig config = DesignAppConfig::defaults();
    EXPECT_EQ(config.grid.columns, 12);
    EXPECT_EQ(config.grid.gutterPx, 20);
    EXPECT_EQ(config.grid.marginPx, 64);
    EXPECT_EQ(config.grid.opacity, 0.24);
    EXPECT_TRUE(config.grid.showColumns);
    EXPECT_TRUE(config.grid.showBaselineGrid);
    EXPECT_EQ(config.grid.baselineStepPx, 8);
    EXPECT_EQ(config.grid.tintHex, QStringLiteral("#FF6B9D"));
    EXPECT_TRUE(config.grid.customGuides.empty());
    EXPECT_FALSE(config.rulerSnapTo8pt);
    EXPECT_EQ(config.rulerAccentHex, QStringLiteral("#FF6B9D"));
    // Joining the list into one string checks the content, order and number of entries in a single
    // comparison.
    EXPECT_EQ(config.recentSwatches.join(QLatin1Char(',')),
              QStringLiteral("#FF6B9D,#7A2248,#47E6C1,#5CC4FF,#A98BFF,#FFB84D,#0F172A,#F8FAFC"));
    // ASSERT stops the test here if the size is wrong, since the lines below index into the list.
    ASSERT_EQ(config.savedPalettes.size(), 2u);
    EXPECT_EQ(config.savedPalettes[0].name, QStringLiteral("Deep Crimson Glass"));
    EXPECT_EQ(config.savedPalettes[0].hexColors.join(QLatin1Char(',')),
              QStringLiteral("#7A2248,#4A1634,#240D1D,#FF6B9D,#3EE6A8,#F8FAFC"));
    EXPECT_EQ(config.savedPalettes[1].name, QStringLiteral("Editorial Contrast"));
    EXPECT_EQ(config.savedPalettes[1].hexColors.join(QLatin1Char(',')),
              QStringLiteral("#09090B,#18181B,#F43F5E,#F59E0B,#10B981,#FAFAFA"));
    EXPECT_EQ(config.favoriteFonts.join(QLatin1Char(',')), QStringLiteral("SF Pro,Helvetica Neue,Menlo"));
    ASSERT_EQ(config.fontCollections.size(), 2u);
    EXPECT_EQ(config.fontCollections[0].name, QStringLiteral("UI Sans"));
    EXPECT_EQ(config.fontCollections[0].familyNames.join(QLatin1Char(',')),
              QStringLiteral("Helvetica Neue,Avenir Next"));
    EXPECT_EQ(config.fontCollections[1].name, QStringLiteral("Code Mono"));
    EXPECT_EQ(config.fontCollections[1].familyNames.join(QLatin1Char(',')), QStringLiteral("Menlo,Monaco,Courier New"));
    EXPECT_FALSE(config.hideDockIcon);
    EXPECT_FALSE(config.startInMenuBarOnly);
    // The creation time is taken from the clock when the defaults are made, so it can only be
    // checked to lie close to now. Five seconds either way leaves room for a slow run.
    const qint64 age = config.savedPalettes[0].createdAt.secsTo(QDateTime::currentDateTimeUtc());
    EXPECT_LE(std::abs(age), 5);
}

// Identities are generated on each call, not fixed in the defaults. As ids count in equality, two
// default configurations are never equal, so a test that needs equal ones must copy.
TEST(DesignConfig, EachDefaultConfigurationGetsFreshIdentities)
{
    const DesignAppConfig first = DesignAppConfig::defaults();
    const DesignAppConfig second = DesignAppConfig::defaults();
    EXPECT_NE(first.savedPalettes[0].id, second.savedPalettes[0].id);
    EXPECT_NE(first.savedPalettes[0].id, first.savedPalettes[1].id);
    EXPECT_NE(first.fontCollections[0].id, second.fontCollections[0].id);
    EXPECT_NE(first, second);
}

// One row per field and input. The setter and getter are plain function pointers, which lambdas
// convert to only while they capture nothing, and values travel as double so that one row type
// serves every numeric field.
struct GridClampCase
{
    const char* field;
    void (*set)(DesignGridConfig&, double);
    double (*get)(const DesignGridConfig&);
    double input;
    double expected;
};

[[maybe_unused]] void PrintTo(const GridClampCase& c, std::ostream* os)
{
    *os << c.field << " = " << c.input;
}

class GridClamping : public ::testing::TestWithParam<GridClampCase>
{
};

TEST_P(GridClamping, ForcesEachFieldIntoItsRange)
{
    const GridClampCase& c = GetParam();
    DesignGridConfig grid;
    c.set(grid, c.input);
    const DesignGridConfig clamped = grid.clamped();
    EXPECT_EQ(c.get(clamped), c.expected) << c.field << " from " << c.input;

    // The other fields are copied unchanged.
    DesignGridConfig expected = grid;
    // Starting from the unclamped grid and overwriting just the tested field shows that clamped()
    // touched nothing else. It also makes the NaN rows work: the NaN is replaced before the
    // comparison, where it would never equal itself.
    c.set(expected, c.expected);
    EXPECT_EQ(clamped, expected);
}

// NaN compares false with everything, so a clamp built on comparisons can let it through. The
// table requires it to become the lower limit of its field.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Expands to the first three initialisers of a GridClampCase: the field's name as text, a setter
// and a getter. GRID_FIELD(columns), 30, 24 therefore fills all five members. The cast to the
// field's own type lets the same setter serve fields that are not double.
#define GRID_FIELD(name)                                                                                               \
#name, [](DesignGridConfig & g,                                                                                    \
              double v) { g.name = static_cast<decltype(g.name)>(v); },                                                \
                                                                     [](const DesignGridConfig&                        \
                                                                            g) { return static_cast<double>(g.name); }

// The rows fix these ranges: columns up from 1 to 24, gutter 0 to 96, margin 0 to 400, opacity
// 0.05 to 0.85 and baseline step 4 to 64. A limit itself (24 columns) and a value inside (margin
// 33.5) must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, GridClamping,
    ::testing::Values(
        GridClampCase{GRID_FIELD(columns), 0, 1}, GridClampCase{GRID_FIELD(columns), -7, 1},
        GridClampCase{GRID_FIELD(columns), 30, 24}, GridClampCase{GRID_FIELD(columns), 24, 24},
        GridClampCase{GRID_FIELD(gutterPx), -5, 0}, GridClampCase{GRID_FIELD(gutterPx), 200, 96},
        GridClampCase{GRID_FIELD(gutterPx), notANumber, 0}, GridClampCase{GRID_FIELD(marginPx), 500, 400},
        GridClampCase{GRID_FIELD(marginPx), notANumber, 0}, GridClampCase{GRID_FIELD(marginPx), 33.5, 33.5},
        GridClampCase{GRID_FIELD(opacity), 1.0, 0.85}, GridClampCase{GRID_FIELD(opacity), 0.0, 0.05},
        GridClampCase{GRID_FIELD(opacity), notANumber, 0.05}, GridClampCase{GRID_FIELD(baselineStepPx), 2, 4},
        GridClampCase{GRID_FIELD(baselineStepPx), 100, 64}, GridClampCase{GRID_FIELD(baselineStepPx), notANumber, 4}));

TEST(DesignConfig, ClampingCutsRecentSwatchesToTheFirst24)
{
    DesignAppConfig config;
    config.recentSwatches.clear();
    for (int i = 0; i < 30; ++i) {
        // Every entry is different, from #000000 to #000029, so the comparison shows which ones
        // were kept: #000000 to #000023, the front of the list.
        config.recentSwatches.append(QStringLiteral("#%1").arg(i, 6, 10, QLatin1Char('0')));
    }
    const DesignAppConfig clamped = config.clamped();
    EXPECT_EQ(clamped.recentSwatches, config.recentSwatches.first(24));

    // Exactly 24 entries is the boundary and must pass through untouched.
    config.recentSwatches = config.recentSwatches.first(24);
    EXPECT_EQ(config.clamped(), config);
}

TEST(DesignConfig, EqualityCoversIdentityAndEveryField)
{
    DesignGuideLine a = guide(DesignGuideAxis::vertical, 10);
    DesignGuideLine b = a;
    EXPECT_EQ(a, b);
    // Only the id changes here, so the inequality proves that identity counts even when axis,
    // position and colour agree.
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);

    const DesignAppConfig config = fullConfig();
    // For a configuration within its limits, clamped() has to be a faithful copy, ids and dates
    // included; fresh ids would break this equality.
    EXPECT_EQ(config.clamped(), config);
    DesignAppConfig changed = config;
    // Moves one guide from 64 to 65, which shows that equality reaches through the grid into the
    // elements of its list.
    changed.grid.customGuides[1].positionPx = 65;
    EXPECT_NE(changed, config);
}

TEST(DesignConfigCoding, WritesTheDocumentedKeysAndForms)
{
    const DesignAppConfig config = fullConfig();
    const QJsonObject object = encoded(config);
    // QJsonObject returns its keys sorted, so the expected lists are alphabetical whatever order
    // the encoder inserts them in. A key too many fails just as a missing one does.
    EXPECT_EQ(object.keys().join(QLatin1Char(',')),
              QStringLiteral("favoriteFonts,fontCollections,grid,hideDockIcon,recentSwatches,rulerAccentHex,"
                             "rulerSnapTo8pt,savedPalettes,startInMenuBarOnly"));
    const QJsonObject grid = object.value(QStringLiteral("grid")).toObject();
    EXPECT_EQ(grid.keys().join(QLatin1Char(',')),
              QStringLiteral("baselineStepPx,columns,customGuides,gutterPx,marginPx,opacity,showBaselineGrid,"
                             "showColumns,tintHex"));
    const QJsonObject guideObject = grid.value(QStringLiteral("customGuides")).toArray().at(0).toObject();
    EXPECT_EQ(guideObject.keys().join(QLatin1Char(',')), QStringLiteral("axis,colorHex,id,positionPx"));
    EXPECT_EQ(guideObject.value(QStringLiteral("axis")).toString(), QStringLiteral("horizontal"));
    EXPECT_EQ(guideObject.value(QStringLiteral("positionPx")).toDouble(), 120.5);

    const QJsonObject palette = object.value(QStringLiteral("savedPalettes")).toArray().at(0).toObject();
    EXPECT_EQ(palette.keys().join(QLatin1Char(',')), QStringLiteral("createdAt,hexColors,id,name"));
    const QString id = palette.value(QStringLiteral("id")).toString();
    // Ids are written in upper case without braces. QUuid's own default text is lower case with
    // braces, so the encoder has to convert it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    // Dates are written in UTC with a closing Z and no fraction of a second.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(palette.value(QStringLiteral("createdAt")).toString())
                    .hasMatch());
    const QJsonObject collection = object.value(QStringLiteral("fontCollections")).toArray().at(1).toObject();
    EXPECT_EQ(collection.keys().join(QLatin1Char(',')), QStringLiteral("familyNames,id,name"));
}

TEST(DesignConfigCoding, RoundTripsAConfiguration)
{
    DesignAppConfig config = fullConfig();
    // The file keeps whole seconds.
    for (DesignPalette& palette : config.savedPalettes) {
        palette.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    }
    const auto decoded = DesignConfigCoding::decodeAppConfig(encoded(config));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, config);
}

// Out-of-range values survive decoding: clamped() would turn these into 24 and 0.85, but the
// decoder returns 40 and 0.99. Code that needs values in range has to call clamped() afterwards.
TEST(DesignConfigCoding, DecodesWithoutClampingAndIgnoresUnknownKeys)
{
    DesignAppConfig config = fullConfig();
    config.grid.columns = 40;
    config.grid.opacity = 0.99;
    QJsonObject object = encoded(config);
    object.insert(QStringLiteral("someFutureSetting"), true);
    const auto decoded = DesignConfigCoding::decodeAppConfig(object);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->grid.columns, 40);
    EXPECT_EQ(decoded->grid.opacity, 0.99);
}

// Removing any single key, at any level, fails the whole document.
TEST(DesignConfigCoding, EveryKeyAtEveryLevelIsRequired)
{
    const QJsonObject document = encoded(fullConfig());
    int checked = 0;
    // Counts every attempt, so that the total at the end can show the loops really ran; a loop
    // over an empty object would otherwise pass without checking anything.
    auto expectFails = [&](const QJsonObject& broken, const QString& where) {
        EXPECT_FALSE(DesignConfigCoding::decodeAppConfig(broken).has_value()) << where.toStdString();
        ++checked;
    };
    for (const QString& key : document.keys()) {
        QJsonObject broken = document;
        broken.remove(key);
        expectFails(broken, key);
    }
    const QJsonObject grid = document.value(QStringLiteral("grid")).toObject();
    for (const QString& key : grid.keys()) {
        // Works on copies at both levels, so document stays complete and each attempt lacks
        // exactly one key.
        QJsonObject brokenGrid = grid;
        brokenGrid.remove(key);
        QJsonObject broken = document;
        broken.insert(QStringLiteral("grid"), brokenGrid);
        expectFails(broken, QStringLiteral("grid.") + key);
    }
    // replace serves two purposes. With true it ignores its first argument and returns the
    // original element, whose keys are then listed; with false it returns a whole document holding
    // the given element. Both results are wrapped in QJsonValue because a lambda with a deduced
    // return type must return the same type on every path.
    auto checkArrayElement = [&](const QString& path, auto replace) {
        const QJsonObject element = replace(QJsonObject{}, true).toObject();
        for (const QString& key : element.keys()) {
            QJsonObject brokenElement = element;
            brokenElement.remove(key);
            expectFails(replace(brokenElement, false).toObject(), path + key);
        }
    };
    // Each lambda returns the original element (probe) or the document with element 0 replaced.
    checkArrayElement(QStringLiteral("grid.customGuides[0]."), [&](const QJsonObject& element, bool probe) {
        QJsonObject g = grid;
        QJsonArray guides = g.value(QStringLiteral("customGuides")).toArray();
        if (probe) {
            return QJsonValue(guides.at(0));
        }
        // QJsonObject::value returns a copy, so the changed array has to be put back into the
        // grid, and the grid into the document, or the removal would be lost.
        guides.replace(0, element);
        g.insert(QStringLiteral("customGuides"), guides);
        QJsonObject d = document;
        d.insert(QStringLiteral("grid"), g);
        return QJsonValue(d);
    });
    for (const QString& arrayKey : {QStringLiteral("savedPalettes"), QStringLiteral("fontCollections")}) {
        checkArrayElement(arrayKey + QStringLiteral("[0]."), [&](const QJsonObject& element, bool probe) {
            QJsonArray items = document.value(arrayKey).toArray();
            if (probe) {
                return QJsonValue(items.at(0));
            }
            items.replace(0, element);
            QJsonObject d = document;
            d.insert(arrayKey, items);
            return QJsonValue(d);
        });
    }
    // Nine top-level keys, nine in the grid, four in a guide, four in a palette and three in a
    // font collection: 29 attempts. A new key in any of these objects changes the sum.
    EXPECT_EQ(checked, 9 + 9 + 4 + 4 + 3);
}

// mutate damages one value in an otherwise valid document, so the rejection can have no other
// cause. The name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
struct WrongValueCase
{
    const char* name;
    void (*mutate)(QJsonObject& document);
};

class DesignConfigWrongValues : public ::testing::TestWithParam<WrongValueCase>
{
};

TEST_P(DesignConfigWrongValues, FailTheWholeDocument)
{
    QJsonObject document = encoded(fullConfig());
    GetParam().mutate(document);
    EXPECT_FALSE(DesignConfigCoding::decodeAppConfig(document).has_value());
}

// Takes the grid out, changes the copy and stores it back, because value() does not give access to
// the object inside the document. An existing key is overwritten.
void setGridValue(QJsonObject& document, const char* key, const QJsonValue& value)
{
    QJsonObject grid = document.value(QStringLiteral("grid")).toObject();
    grid.insert(QLatin1String(key), value);
    document.insert(QStringLiteral("grid"), grid);
}

// Does the same two levels deeper and leaves the last step to setGridValue. It needs a document
// with at least one guide, as fullConfig provides.
void setFirstGuideValue(QJsonObject& document, const char* key, const QJsonValue& value)
{
    QJsonObject grid = document.value(QStringLiteral("grid")).toObject();
    QJsonArray guides = grid.value(QStringLiteral("customGuides")).toArray();
    QJsonObject first = guides.at(0).toObject();
    first.insert(QLatin1String(key), value);
    guides.replace(0, first);
    setGridValue(document, "customGuides", guides);
}

// Values are not converted: "false" is no bool, 1 is no bool and "12" is no number. Column counts
// must also be whole, and axis names must match in case.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignConfigWrongValues,
    ::testing::Values(
        WrongValueCase{"boolAsString", [](QJsonObject& d) { d.insert(QStringLiteral("hideDockIcon"), "false"); }},
        WrongValueCase{"boolAsNumber", [](QJsonObject& d) { d.insert(QStringLiteral("rulerSnapTo8pt"), 1); }},
        WrongValueCase{"stringAsNumber", [](QJsonObject& d) { d.insert(QStringLiteral("rulerAccentHex"), 255); }},
        WrongValueCase{"swatchNotString",
                       [](QJsonObject& d) {
                           // One wrong element after a valid one is enough; the decoder may not
                           // skip it and keep the rest.
                           d.insert(QStringLiteral("recentSwatches"), QJsonArray{"#FFFFFF", 3});
                       }},
        WrongValueCase{"gridNotObject", [](QJsonObject& d) { d.insert(QStringLiteral("grid"), QJsonArray{}); }},
        WrongValueCase{"columnsFractional", [](QJsonObject& d) { setGridValue(d, "columns", 12.5); }},
        WrongValueCase{"columnsString", [](QJsonObject& d) { setGridValue(d, "columns", "12"); }},
        WrongValueCase{"opacityNull", [](QJsonObject& d) { setGridValue(d, "opacity", QJsonValue::Null); }},
        WrongValueCase{"guidesNotArray", [](QJsonObject& d) { setGridValue(d, "customGuides", QJsonObject{}); }},
        WrongValueCase{"unknownAxis", [](QJsonObject& d) { setFirstGuideValue(d, "axis", "diagonal"); }},
        WrongValueCase{"axisWrongCase", [](QJsonObject& d) { setFirstGuideValue(d, "axis", "Vertical"); }},
        WrongValueCase{"badUuid", [](QJsonObject& d) { setFirstGuideValue(d, "id", "not-a-uuid"); }},
        WrongValueCase{"paletteBadDate",
                       [](QJsonObject& d) {
                           QJsonArray palettes = d.value(QStringLiteral("savedPalettes")).toArray();
                           QJsonObject first = palettes.at(0).toObject();
                           first.insert(QStringLiteral("createdAt"), "yesterday");
                           palettes.replace(0, first);
                           d.insert(QStringLiteral("savedPalettes"), palettes);
                       }}),
    [](const ::testing::TestParamInfo<WrongValueCase>& info) { return std::string(info.param.name); });

TEST(DesignConfigCoding, LowerCaseUuidsAndZoneOffsetsAreAccepted)
{
    QJsonObject document = encoded(fullConfig());
    // The same id is expected below in upper case: ids are compared by value, so the case of the
    // text is lost when it is parsed.
    setFirstGuideValue(document, "id", "5f0c1b2a-3d4e-4f60-8a7b-9c0d1e2f3a4b");
    QJsonArray palettes = document.value(QStringLiteral("savedPalettes")).toArray();
    QJsonObject first = palettes.at(0).toObject();
    // 08:06:07 at three hours ahead of UTC is 05:06:07 UTC. QDateTime compares moments in time, so
    // the offset must be applied and not merely dropped.
    first.insert(QStringLiteral("createdAt"), "2026-03-04T08:06:07+03:00");
    palettes.replace(0, first);
    document.insert(QStringLiteral("savedPalettes"), palettes);

    const auto decoded = DesignConfigCoding::decodeAppConfig(document);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->grid.customGuides[0].id,
              QUuid::fromString(QStringLiteral("5F0C1B2A-3D4E-4F60-8A7B-9C0D1E2F3A4B")));
    EXPECT_EQ(decoded->savedPalettes[0].createdAt, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
}

// JSON has no infinity, and Qt writes one as null, which the decoder refuses for a number. Failing
// at encoding prevents a document that could not be read back.
TEST(DesignConfigCoding, NumbersJsonCannotHoldFailEncoding)
{
    DesignAppConfig config = fullConfig();
    config.grid.customGuides[0].positionPx = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(DesignConfigCoding::encode(config).has_value());
}

// Each field belongs to exactly one part: an edit names that part and no other.
TEST(DesignConfigChanges, EachEditNamesItsOwnPart)
{
    // The combined check at the end picks edits by index, 0 for the grid and 4 for the swatches,
    // so new rows belong at the end of the list.
    const std::pair<DesignConfigKey, std::function<void(DesignAppConfig&)>> edits[] = {
        {DesignConfigKey::grid, [](DesignAppConfig& c) { c.grid.marginPx += 8; }},
        {DesignConfigKey::grid, [](DesignAppConfig& c) { c.grid.customGuides.push_back({}); }},
        {DesignConfigKey::ruler, [](DesignAppConfig& c) { c.rulerSnapTo8pt = !c.rulerSnapTo8pt; }},
        {DesignConfigKey::ruler, [](DesignAppConfig& c) { c.rulerAccentHex = QStringLiteral("#00FF00"); }},
        {DesignConfigKey::swatches, [](DesignAppConfig& c) { c.recentSwatches.prepend(QStringLiteral("#123456")); }},
        {DesignConfigKey::palettes, [](DesignAppConfig& c) { c.savedPalettes.front().name += QLatin1Char('!'); }},
        {DesignConfigKey::favourites, [](DesignAppConfig& c) { c.favoriteFonts.append(QStringLiteral("Inter")); }},
        {DesignConfigKey::collections, [](DesignAppConfig& c) { c.fontCollections.front().familyNames.clear(); }},
        {DesignConfigKey::preferences, [](DesignAppConfig& c) { c.hideDockIcon = !c.hideDockIcon; }},
        {DesignConfigKey::preferences, [](DesignAppConfig& c) { c.startInMenuBarOnly = !c.startInMenuBarOnly; }},
    };
    const DesignAppConfig before = fullConfig();
    EXPECT_EQ(designConfigChanges(before, before), DesignConfigKeys());
    for (const auto& [key, edit] : edits) {
        // A fresh copy for each edit keeps the changes from adding up; otherwise later rows would
        // report the parts of earlier ones too.
        DesignAppConfig after = before;
        edit(after);
        // The whole set is compared, so an extra part fails as surely as a missing one.
        EXPECT_EQ(designConfigChanges(before, after), DesignConfigKeys(key)) << int(key);
    }
    DesignAppConfig both = before;
    edits[0].second(both);
    edits[4].second(both);
    // Two edits in different parts must give the union of both flags, not just the first or last
    // difference found.
    EXPECT_EQ(designConfigChanges(before, both), DesignConfigKey::grid | DesignConfigKey::swatches);
}
