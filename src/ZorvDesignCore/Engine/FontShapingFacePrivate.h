#pragma once

// The FreeType and HarfBuzz objects behind FontShapingFace, shared by its reading, shaping and
// drawing files.

#include "FontShapingFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

struct FontShapingFace::Impl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    FontDesignSpace designSpace;

    ~Impl();
    // Sets the axes and size on the FreeType face and tells HarfBuzz; the features to shape with.
    std::vector<hb_feature_t> apply(double pixelSize, const FontVariationSettings& settings);
    // Shapes text into a buffer the caller destroys.
    hb_buffer_t* shape(const QString& text, double pixelSize, const FontVariationSettings& settings);
};

// Reads fvar, the names and the GSUB/GPOS feature lists of an opened face.
FontDesignSpace readFontDesignSpace(hb_face_t* face, FT_Face ftFace, const QString& styleName);
