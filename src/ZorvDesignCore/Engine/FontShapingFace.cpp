/*
 * Opens one face of a font file and turns text into positioned glyphs at a given size, axis
 * position and feature set. open() picks the face, builds the HarfBuzz font on it and reads the
 * design space once. Each shape call then runs apply(), which puts size and axes on the FreeType
 * face before HarfBuzz measures with it. That face is shared, changing state: it keeps what the
 * last call set, so outlines loaded from it belong to the latest shape call.
 */
#include "FontShapingFace.h"

#include "FontShapingFacePrivate.h"

#include <QFile>

#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <cmath>

// Released in reverse order of creation: the HarfBuzz font holds a reference to the face, and the
// face lives inside the library. The null checks let this also clean up after an open() that
// stopped halfway.
FontShapingFace::Impl::~Impl()
{
    if (font != nullptr) {
        hb_font_destroy(font);
    }
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

std::vector<hb_feature_t> FontShapingFace::Impl::apply(double pixelSize, const FontVariationSettings& settings)
{
    const std::vector<FontVariationAxis>& axes = designSpace.axes;
    if (!axes.empty()) {
        std::vector<FT_Fixed> coordinates(axes.size());
        for (std::size_t i = 0; i < axes.size(); ++i) {
            // Every axis gets a value on every call, the start coordinate or default when the
            // settings don't name it, so nothing lingers from the previous call.
            double value =
                i < designSpace.startCoordinates.size() ? designSpace.startCoordinates[i] : axes[i].defaultValue;
            if (const auto set = settings.axisValues.find(axes[i].tag); set != settings.axisValues.end()) {
                value = std::clamp(set->second, axes[i].minimum, axes[i].maximum);
            }
            // FreeType takes 16.16 fixed point: an axis value of 62.5 becomes 4096000.
            coordinates[i] = static_cast<FT_Fixed>(std::lround(value * 65536.0));
        }
        FT_Set_Var_Design_Coordinates(face, static_cast<FT_UInt>(coordinates.size()), coordinates.data());
    }
    // 72 dpi: a point is a pixel, and sizes keep their fractions in 26.6.
    FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(1, std::lround(pixelSize * 64.0)), 72, 72);
    // HarfBuzz keeps its own scale and variation state, so without this call it would go on
    // shaping at the previous size and axes.
    hb_ft_font_changed(font);

    std::vector<hb_feature_t> features;
    features.reserve(settings.features.size());
    for (const auto& [tag, on] : settings.features) {
        const QByteArray latin = tag.toLatin1();
        hb_feature_t feature;
        feature.tag = hb_tag_from_string(latin.constData(), static_cast<int>(latin.size()));
        feature.value = on ? 1 : 0;
        feature.start = HB_FEATURE_GLOBAL_START;
        feature.end = HB_FEATURE_GLOBAL_END;
        features.push_back(feature);
    }
    return features;
}

hb_buffer_t* FontShapingFace::Impl::shape(const QString& text, double pixelSize, const FontVariationSettings& settings)
{
    const std::vector<hb_feature_t> features = apply(pixelSize, settings);
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text is added in one run from offset 0, which makes the cluster values plain
    // UTF-16 indices into it.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.utf16()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    // Needs the text already in the buffer, since script and direction are guessed from its
    // characters.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, features.data(), static_cast<unsigned int>(features.size()));
    return buffer;
}

FontShapingFace::FontShapingFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FontShapingFace::~FontShapingFace() = default;

std::unique_ptr<FontShapingFace> FontShapingFace::open(const QString& path, const QString& postScriptName,
                                                       const QString& styleName)
{
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        // Reset to null on failure, here and for the face below, so the destructor skips what was
        // not created.
        impl->library = nullptr;
        return nullptr;
    }
    const QByteArray file = QFile::encodeName(path);
    if (FT_New_Face(impl->library, file.constData(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    // A collection's faces are told apart by their PostScript names.
    for (FT_Long index = 1; index < impl->face->num_faces && !postScriptName.isEmpty(); ++index) {
        // Checked before each further face is opened, so the search ends at once if face 0 already
        // matches; if no face matches, face 0 stays.
        const char* first = FT_Get_Postscript_Name(impl->face);
        if (first != nullptr && postScriptName == QLatin1String(first)) {
            break;
        }
        FT_Face candidate = nullptr;
        if (FT_New_Face(impl->library, file.constData(), index, &candidate) != 0) {
            continue;
        }
        const char* name = FT_Get_Postscript_Name(candidate);
        if (name != nullptr && postScriptName == QLatin1String(name)) {
            FT_Done_Face(impl->face);
            impl->face = candidate;
            break;
        }
        FT_Done_Face(candidate);
    }
    // Bitmap-only faces have no outlines to draw at any size.
    if (!FT_IS_SCALABLE(impl->face)) {
        return nullptr;
    }
    // A provisional 16 px size, so the HarfBuzz font starts from a sized face; apply() replaces it
    // on each shape call.
    FT_Set_Char_Size(impl->face, 0, 16 * 64, 72, 72);
    impl->font = hb_ft_font_create_referenced(impl->face);
    // Unhinted, so advances and outlines scale as the design does at every size and ratio.
    hb_ft_font_set_load_flags(impl->font, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    impl->designSpace = readFontDesignSpace(hb_font_get_face(impl->font), impl->face, styleName);
    return std::unique_ptr<FontShapingFace>(new FontShapingFace(std::move(impl)));
}

const FontDesignSpace& FontShapingFace::designSpace() const
{
    return m_impl->designSpace;
}

std::vector<FontShapedGlyph> FontShapingFace::shape(const QString& text, double pixelSize,
                                                    const FontVariationSettings& settings)
{
    hb_buffer_t* buffer = m_impl->shape(text, pixelSize, settings);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<FontShapedGlyph> glyphs(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Positions are in 26.6 units, so an advance of 864 is 13.5 pixels. They are copied out
        // because both arrays belong to the buffer destroyed below.
        glyphs[i] = {infos[i].codepoint, infos[i].cluster, positions[i].x_advance / 64.0, positions[i].x_offset / 64.0,
                     positions[i].y_offset / 64.0};
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}
