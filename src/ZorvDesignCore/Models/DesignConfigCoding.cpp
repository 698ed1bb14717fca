/*
 * Converts the configuration records to JSON objects and back. Encoding goes from the app
 * configuration through the grid to each guide, and one non-finite number on the way leaves the
 * whole result empty. Each decoder wraps its object in a Reader that remembers failures, reads all
 * the fields and asks ok() once at the end. Key strings must match between an encoder and its
 * decoder, since a missing key fails the document.
 */
#include "DesignConfigCoding.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QJsonArray>

#include <cmath>

using ZorvStrictJson::Reader;

namespace DesignConfigCoding {
namespace {

// Tested up front because QJsonValue turns NaN and infinity into null, which the strict decoding
// would then refuse as a number.
bool allFinite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// Decodes every element of an array with `decodeOne`; one bad element fails the reader.
template <typename T, typename Decode> std::vector<T> decodeArray(Reader& reader, const QString& key, Decode decodeOne)
{
    std::vector<T> result;
    const QJsonArray values = reader.array(key);
    for (const QJsonValue& value : values) {
        // An element that is not an object, such as a number or null, never reaches `decodeOne`
        // and counts as bad.
        std::optional<T> item = value.isObject() ? decodeOne(value.toObject()) : std::nullopt;
        if (!item) {
            // The empty vector returned here looks just like the result of an empty array, so the
            // failure has to be left in the caller's reader, where its ok() check finds it.
            reader.fail();
            return {};
        }
        result.push_back(std::move(*item));
    }
    return result;
}

} // namespace

std::optional<QJsonObject> encode(const DesignGuideLine& guide)
{
    // The position is the guide's only floating-point field, so it is the only way this can fail.
    if (!allFinite({guide.positionPx})) {
        return std::nullopt;
    }
    return QJsonObject{
        {QStringLiteral("id"), ZorvStrictJson::uuidText(guide.id)},
        {QStringLiteral("axis"), DesignGuideAxisCases::rawValue(guide.axis)},
        {QStringLiteral("positionPx"), guide.positionPx},
        {QStringLiteral("colorHex"), guide.colorHex},
    };
}

// Holds no numbers, so it cannot fail and returns a plain object; the same goes for font
// collections. The id and date are written as text, which decodePalette() reads back with uuid()
// and date().
QJsonObject encode(const DesignPalette& palette)
{
    return QJsonObject{
        {QStringLiteral("id"), ZorvStrictJson::uuidText(palette.id)},
        {QStringLiteral("name"), palette.name},
        {QStringLiteral("hexColors"), QJsonArray::fromStringList(palette.hexColors)},
        {QStringLiteral("createdAt"), ZorvStrictJson::isoDateText(palette.createdAt)},
    };
}

QJsonObject encode(const FontCollection& collection)
{
    return QJsonObject{
        {QStringLiteral("id"), ZorvStrictJson::uuidText(collection.id)},
        {QStringLiteral("name"), collection.name},
        {QStringLiteral("familyNames"), QJsonArray::fromStringList(collection.familyNames)},
    };
}

std::optional<QJsonObject> encode(const DesignGridConfig& grid)
{
    // The column count is an integer and needs no test; the guides test their own positions below.
    if (!allFinite({grid.gutterPx, grid.marginPx, grid.opacity, grid.baselineStepPx})) {
        return std::nullopt;
    }
    QJsonArray guides;
    for (const DesignGuideLine& guide : grid.customGuides) {
        const auto object = encode(guide);
        if (!object) {
            // One guide that cannot be encoded fails the whole grid, so a guide is never lost
            // without notice.
            return std::nullopt;
        }
        guides.append(*object);
    }
    return QJsonObject{
        {QStringLiteral("columns"), static_cast<qint64>(grid.columns)},
        {QStringLiteral("gutterPx"), grid.gutterPx},
        {QStringLiteral("marginPx"), grid.marginPx},
        {QStringLiteral("opacity"), grid.opacity},
        {QStringLiteral("showColumns"), grid.showColumns},
        {QStringLiteral("showBaselineGrid"), grid.showBaselineGrid},
        {QStringLiteral("baselineStepPx"), grid.baselineStepPx},
        {QStringLiteral("tintHex"), grid.tintHex},
        {QStringLiteral("customGuides"), guides},
    };
}

std::optional<QJsonObject> encode(const DesignAppConfig& config)
{
    // The grid is the only part that can fail, so it goes first, before the lists are built.
    const auto grid = encode(config.grid);
    if (!grid) {
        return std::nullopt;
    }
    QJsonArray palettes;
    for (const DesignPalette& palette : config.savedPalettes) {
        palettes.append(encode(palette));
    }
    QJsonArray collections;
    for (const FontCollection& collection : config.fontCollections) {
        collections.append(encode(collection));
    }
    // Values are written as they stand: an opacity of 2 is stored as 2, and a caller that wants
    // the limits applied calls clamped() itself.
    return QJsonObject{
        {QStringLiteral("grid"), *grid},
        {QStringLiteral("rulerSnapTo8pt"), config.rulerSnapTo8pt},
        {QStringLiteral("rulerAccentHex"), config.rulerAccentHex},
        {QStringLiteral("recentSwatches"), QJsonArray::fromStringList(config.recentSwatches)},
        {QStringLiteral("savedPalettes"), palettes},
        {QStringLiteral("favoriteFonts"), QJsonArray::fromStringList(config.favoriteFonts)},
        {QStringLiteral("fontCollections"), collections},
        {QStringLiteral("hideDockIcon"), config.hideDockIcon},
        {QStringLiteral("startInMenuBarOnly"), config.startInMenuBarOnly},
    };
}

std::optional<DesignGuideLine> decodeGuideLine(const QJsonObject& object)
{
    Reader reader(object);
    DesignGuideLine guide;
    guide.id = reader.uuid(QStringLiteral("id"));
    // An unknown word gives an empty optional without marking the reader, so the axis needs its
    // own test beside ok(). It is copied into the guide only after that test, as reading an empty
    // optional is undefined.
    const auto axis = DesignGuideAxisCases::fromRawValue(reader.string(QStringLiteral("axis")));
    guide.positionPx = reader.number(QStringLiteral("positionPx"));
    guide.colorHex = reader.string(QStringLiteral("colorHex"));
    if (!reader.ok() || !axis) {
        return std::nullopt;
    }
    guide.axis = *axis;
    return guide;
}

std::optional<DesignPalette> decodePalette(const QJsonObject& object)
{
    // Fields are read with no checks in between: after a failure the remaining reads still run,
    // and the half-filled record is thrown away at the end.
    Reader reader(object);
    DesignPalette palette;
    palette.id = reader.uuid(QStringLiteral("id"));
    palette.name = reader.string(QStringLiteral("name"));
    palette.hexColors = reader.stringArray(QStringLiteral("hexColors"));
    palette.createdAt = reader.date(QStringLiteral("createdAt"));
    return reader.ok() ? std::optional(palette) : std::nullopt;
}

std::optional<FontCollection> decodeFontCollection(const QJsonObject& object)
{
    Reader reader(object);
    FontCollection collection;
    collection.id = reader.uuid(QStringLiteral("id"));
    collection.name = reader.string(QStringLiteral("name"));
    collection.familyNames = reader.stringArray(QStringLiteral("familyNames"));
    return reader.ok() ? std::optional(collection) : std::nullopt;
}

std::optional<DesignGridConfig> decodeGridConfig(const QJsonObject& object)
{
    Reader reader(object);
    DesignGridConfig grid;
    grid.columns = reader.integer(QStringLiteral("columns"));
    grid.gutterPx = reader.number(QStringLiteral("gutterPx"));
    grid.marginPx = reader.number(QStringLiteral("marginPx"));
    grid.opacity = reader.number(QStringLiteral("opacity"));
    grid.showColumns = reader.boolean(QStringLiteral("showColumns"));
    grid.showBaselineGrid = reader.boolean(QStringLiteral("showBaselineGrid"));
    grid.baselineStepPx = reader.number(QStringLiteral("baselineStepPx"));
    grid.tintHex = reader.string(QStringLiteral("tintHex"));
    // Passes this grid's own reader along, so one bad guide makes the ok() below false and fails
    // the grid.
    grid.customGuides = decodeArray<DesignGuideLine>(reader, QStringLiteral("customGuides"), decodeGuideLine);
    return reader.ok() ? std::optional(grid) : std::nullopt;
}

std::optional<DesignAppConfig> decodeAppConfig(const QJsonObject& object)
{
    Reader reader(object);
    // Starts out with the default lists and fresh ids, but each field is overwritten below, so no
    // default remains in a decoded result. A field added to the record must be read here as well,
    // or it would silently keep its default.
    DesignAppConfig config;
    // The nested grid is read by a reader of its own, so its failure shows only as an empty
    // optional and not in the outer reader. That is why both are tested before the result is
    // returned.
    const auto grid = decodeGridConfig(reader.object(QStringLiteral("grid")));
    config.rulerSnapTo8pt = reader.boolean(QStringLiteral("rulerSnapTo8pt"));
    config.rulerAccentHex = reader.string(QStringLiteral("rulerAccentHex"));
    config.recentSwatches = reader.stringArray(QStringLiteral("recentSwatches"));
    // The element type is named because it cannot be deduced from the arguments; a bad palette or
    // collection marks the outer reader.
    config.savedPalettes = decodeArray<DesignPalette>(reader, QStringLiteral("savedPalettes"), decodePalette);
    config.favoriteFonts = reader.stringArray(QStringLiteral("favoriteFonts"));
    config.fontCollections =
        decodeArray<FontCollection>(reader, QStringLiteral("fontCollections"), decodeFontCollection);
    config.hideDockIcon = reader.boolean(QStringLiteral("hideDockIcon"));
    config.startInMenuBarOnly = reader.boolean(QStringLiteral("startInMenuBarOnly"));
    if (!reader.ok() || !grid) {
        return std::nullopt;
    }
    config.grid = *grid;
    return config;
}

} // namespace DesignConfigCoding
