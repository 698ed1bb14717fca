#pragma once

// One face of a font file, opened with FreeType and shaped with HarfBuzz (hb-ft), for what Qt's
// fonts cannot do: set variation axes and switch OpenType features. It reads the face's design
// space and draws a specimen into an image. Not for sharing between threads at once; each
// object owns its FreeType library, so separate objects run side by side.

#include "FontDesignSpace.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

struct FontSpecimenLine
{
    QString text;
    double pixelSize = 16;
    QColor color = Qt::black;
    double devicePixelRatio = 1;
    // Wrapped at line-break opportunities to this logical width; 0 keeps one line (line feeds
    // still break).
    double maxWidth = 0;
};

struct FontShapedGlyph
{
    quint32 glyphId = 0;
    quint32 cluster = 0; // the UTF-16 index the glyph starts at
    double xAdvance = 0; // logical pixels
    double xOffset = 0;
    double yOffset = 0;
};

class FontShapingFace
{
public:
    ~FontShapingFace();
    FontShapingFace(const FontShapingFace&) = delete;
    FontShapingFace& operator=(const FontShapingFace&) = delete;

    // Nothing when FreeType cannot read the file. In a collection the face whose PostScript name
    // matches is taken (else the first); a variable face starts at its named instance called
    // styleName, if it has one.
    static std::unique_ptr<FontShapingFace> open(const QString& path, const QString& postScriptName = {},
                                                 const QString& styleName = {});

    const FontDesignSpace& designSpace() const;
    // The glyphs of text in visual order, at the settings (axis values clamped to their ranges).
    std::vector<FontShapedGlyph> shape(const QString& text, double pixelSize, const FontVariationSettings& settings);
    // The text drawn in the line's colour on transparency, at its device pixel ratio; as tall as
    // its lines and as wide as the widest. Empty text gives one blank line.
    QImage render(const FontSpecimenLine& line, const FontVariationSettings& settings);

private:
    struct Impl;
    explicit FontShapingFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
