/*
 * Reads a face's variation axes, named instances and switchable features through HarfBuzz into a
 * FontDesignSpace. readFontDesignSpace runs readAxes only when FreeType reports multiple masters,
 * then readFeatures for every face. readAxes starts from the axis defaults and replaces them when
 * an instance bears the opened style's name, so axes must be read before instances.
 */
#include "FontShapingFacePrivate.h"
#include "OpenTypeFeatureNames.h"

#include <QSet>

#include <algorithm>

namespace {

QString tagText(hb_tag_t tag)
{
    // HarfBuzz writes exactly four characters and no terminator, hence the explicit length below.
    char text[4];
    hb_tag_to_string(tag, text);
    return QString::fromLatin1(text, 4);
}

// Printable ASCII, padded with spaces only at the end; some fonts carry stray tags such as " RQD".
bool isWellFormedTag(const QString& tag)
{
    return !tag.isEmpty() && tag.at(0).isLetterOrNumber() &&
           std::all_of(tag.begin(), tag.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// The name table's entry, in English where the font has it.
QString nameText(hb_face_t* face, hb_ot_name_id_t id)
{
    if (id == HB_OT_NAME_ID_INVALID) {
        return QString();
    }
    // Called without a buffer, this only reports the length, which does not count the terminator;
    // the buffer is therefore one unit longer. The second call sets size to the units written.
    const unsigned int length = hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
    if (length == 0) {
        return QString();
    }
    std::vector<std::uint16_t> text(length + 1);
    unsigned int size = length + 1;
    hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, &size, text.data());
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), size);
}

// "Semi Bold", "SemiBold" and "semibold" name one style.
bool sameStyle(QString a, QString b)
{
    a.remove(QLatin1Char(' '));
    b.remove(QLatin1Char(' '));
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void readAxes(hb_face_t* face, FontDesignSpace& space, const QString& styleName)
{
    unsigned int count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> infos(count);
    // count goes in as the room available and comes back as the number of axes written; the loops
    // below rely on the latter.
    hb_ot_var_get_axis_infos(face, 0, &count, infos.data());
    for (unsigned int i = 0; i < count; ++i) {
        const hb_ot_var_axis_info_t& info = infos[i];
        FontVariationAxis axis;
        axis.tag = tagText(info.tag);
        axis.name = nameText(face, info.name_id);
        // A font may leave the name out, and the tag then serves as the label.
        if (axis.name.isEmpty()) {
            axis.name = axis.tag;
        }
        axis.minimum = info.min_value;
        axis.defaultValue = info.default_value;
        axis.maximum = info.max_value;
        axis.isHidden = (info.flags & HB_OT_VAR_AXIS_FLAG_HIDDEN) != 0;
        space.axes.push_back(axis);
        // Pushed together with the axis so that both vectors share one index, as startValue
        // expects.
        space.startCoordinates.push_back(axis.defaultValue);
    }
    const unsigned int instances = hb_ot_var_get_named_instance_count(face);
    for (unsigned int i = 0; i < instances; ++i) {
        FontNamedInstance instance;
        instance.name = nameText(face, hb_ot_var_named_instance_get_subfamily_name_id(face, i));
        std::vector<float> coordinates(count);
        unsigned int written = count;
        hb_ot_var_named_instance_get_design_coords(face, i, &written, coordinates.data());
        // HarfBuzz delivers floats and the record holds doubles, so the values are copied across,
        // never more than the buffer holds.
        instance.coordinates.assign(coordinates.begin(), coordinates.begin() + std::min(written, count));
        // An instance is kept only if it has a name and one coordinate for each axis, so later
        // code can pair the two by index.
        if (instance.name.isEmpty() || written != count) {
            continue;
        }
        // If several instances match the style, the last one sets the start. An empty style name
        // leaves the defaults in place.
        if (!styleName.isEmpty() && sameStyle(instance.name, styleName)) {
            space.startCoordinates = instance.coordinates;
        }
        space.namedInstances.push_back(std::move(instance));
    }
}

void readFeatures(hb_face_t* face, FontDesignSpace& space)
{
    // Shared by both tables: a tag that occurs in each, or several times in one, is listed once,
    // with the substitution table read first.
    QSet<QString> seen;
    for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        // With no buffer the call just returns the total, which sizes the vector for the second
        // call.
        unsigned int count = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
        std::vector<hb_tag_t> tags(count);
        hb_ot_layout_table_get_feature_tags(face, table, 0, &count, tags.data());
        for (unsigned int index = 0; index < count; ++index) {
            const QString tag = tagText(tags[index]);
            if (seen.contains(tag) || !isWellFormedTag(tag) || OpenTypeFeatureNames::isShaperOnly(tag)) {
                continue;
            }
            seen.insert(tag);
            OpenTypeFeature feature;
            feature.tag = tag;
            feature.isOnByDefault = OpenTypeFeatureNames::isOnByDefault(tag);
            // Stylistic sets and character variants may carry a name of their own.
            if (tag.startsWith(QLatin1String("ss")) || tag.startsWith(QLatin1String("cv"))) {
                hb_ot_name_id_t label = HB_OT_NAME_ID_INVALID;
                // The position in tags doubles as the feature's index in this table, because the
                // tags were fetched from offset 0 and skipped ones still count.
                if (hb_ot_layout_feature_get_name_ids(face, table, index, &label, nullptr, nullptr, nullptr, nullptr)) {
                    feature.fontLabel = nameText(face, label);
                }
            }
            space.features.push_back(feature);
        }
    }
    // Stable, so features that listsBefore does not tell apart stay in the order they were found.
    std::stable_sort(space.features.begin(), space.features.end(),
                     [](const OpenTypeFeature& a, const OpenTypeFeature& b) {
                         return OpenTypeFeatureNames::listsBefore(a.tag, b.tag);
                     });
}

} // namespace

FontDesignSpace readFontDesignSpace(hb_face_t* face, FT_Face ftFace, const QString& styleName)
{
    FontDesignSpace space;
    // FreeType's view decides whether the axes can be set at all.
    if (FT_HAS_MULTIPLE_MASTERS(ftFace)) {
        // When this is skipped, axes and start coordinates stay empty and isVariable is false,
        // even if the HarfBuzz face has axes.
        readAxes(face, space, styleName);
    }
    readFeatures(face, space);
    return space;
}
