// FontShapingFace::render: the shaped text broken into lines at the width, and each glyph's
// FreeType outline filled with QPainter.

#include "FontShapingFacePrivate.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct BufferCloser
{
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// FreeType's y grows upwards; the path's downwards.
int moveTo(const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->moveTo(to->x / 64.0, -to->y / 64.0);
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->lineTo(to->x / 64.0, -to->y / 64.0);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->quadTo(control->x / 64.0, -control->y / 64.0, to->x / 64.0, -to->y / 64.0);
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->cubicTo(control1->x / 64.0, -control1->y / 64.0, control2->x / 64.0,
                                              -control2->y / 64.0, to->x / 64.0, -to->y / 64.0);
    return 0;
}

QPainterPath glyphOutline(FT_Face face, quint32 glyph)
{
    QPainterPath path;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return path;
    }
    static const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &path);
    path.closeSubpath();
    // Variable fonts keep overlapping contours, which only the non-zero rule fills whole.
    path.setFillRule((face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0 ? Qt::OddEvenFill : Qt::WindingFill);
    return path;
}

// UTF-16 ranges [begin, end) of the lines: greedy at the finder's break opportunities, so a word
// longer than the width keeps a line of its own.
std::vector<std::pair<int, int>> breakLines(const QString& text, const std::vector<double>& advanceAt, double maxWidth)
{
    const auto width = [&](int begin, int end) {
        // Spaces at a line's end take no room.
        while (end > begin && text.at(end - 1).isSpace()) {
            --end;
        }
        double sum = 0;
        for (int i = begin; i < end; ++i) {
            sum += advanceAt[static_cast<std::size_t>(i)];
        }
        return sum;
    };
    std::vector<std::pair<int, int>> lines;
    const int length = static_cast<int>(text.size());
    int lineStart = 0;
    int lastBreak = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (int at = finder.toNextBoundary(); at > 0 && at <= length; at = finder.toNextBoundary()) {
        if (maxWidth > 0 && lastBreak > lineStart && width(lineStart, at) > maxWidth) {
            lines.emplace_back(lineStart, lastBreak);
            lineStart = lastBreak;
        }
        lastBreak = at;
        if (at == length || finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak)) {
            lines.emplace_back(lineStart, at);
            lineStart = at;
        }
    }
    if (lines.empty()) {
        lines.emplace_back(0, length);
    }
    return lines;
}

} // namespace

QImage FontShapingFace::render(const FontSpecimenLine& line, const FontVariationSettings& settings)
{
    Impl& d = *m_impl;
    const QString& text = line.text;
    const std::unique_ptr<hb_buffer_t, BufferCloser> buffer(d.shape(text, line.pixelSize, settings));
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);

    hb_font_extents_t extents{};
    hb_font_get_h_extents(d.font, &extents);
    const double ascender = extents.ascender / 64.0;
    double lineHeight = (extents.ascender - extents.descender + extents.line_gap) / 64.0;
    if (!(lineHeight > 0)) {
        lineHeight = line.pixelSize * 1.2;
    }

    std::vector<double> advanceAt(static_cast<std::size_t>(text.size()) + 1, 0.0);
    for (unsigned int i = 0; i < count; ++i) {
        advanceAt[std::min<std::size_t>(infos[i].cluster, advanceAt.size() - 1)] += positions[i].x_advance / 64.0;
    }
    const std::vector<std::pair<int, int>> lines = breakLines(text, advanceAt, line.maxWidth);
    const auto lineOf = [&](quint32 cluster) {
        const auto after = std::upper_bound(lines.begin(), lines.end(), static_cast<int>(cluster),
                                            [](int at, const std::pair<int, int>& range) { return at < range.first; });
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, std::distance(lines.begin(), after) - 1));
    };

    // Glyphs come in visual order; each line's pen starts at the left edge.
    std::vector<double> pen(lines.size(), 0.0);
    QHash<quint32, QPainterPath> outlines;
    // Filled glyph by glyph: one path of every glyph rasterises several times slower.
    std::vector<std::pair<QPainterPath, QPointF>> placed;
    // A slanted or swash glyph reaches past its advance on the right. What reaches left of the
    // first pen position is cut, as a label cuts it: every line keeps its origin at the left edge.
    double right = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const std::size_t lineIndex = lineOf(infos[i].cluster);
        const QChar character =
            infos[i].cluster < static_cast<quint32>(text.size()) ? text.at(infos[i].cluster) : QChar();
        if (!character.isSpace()) {
            auto outline = outlines.constFind(infos[i].codepoint);
            if (outline == outlines.constEnd()) {
                outline = outlines.insert(infos[i].codepoint, glyphOutline(d.face, infos[i].codepoint));
            }
            const double baseline = ascender + lineHeight * static_cast<double>(lineIndex);
            const QPointF at(pen[lineIndex] + positions[i].x_offset / 64.0, baseline - positions[i].y_offset / 64.0);
            if (!outline->isEmpty()) {
                right = std::max(right, at.x() + outline->controlPointRect().right());
            }
            placed.emplace_back(*outline, at);
        }
        pen[lineIndex] += positions[i].x_advance / 64.0;
    }

    const double width = std::max(1.0, right);
    const double height = lineHeight * static_cast<double>(lines.size());
    const double ratio = line.devicePixelRatio > 0 ? line.devicePixelRatio : 1.0;
    QImage image(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(line.color);
    for (const auto& [path, at] : placed) {
        painter.setTransform(QTransform::fromTranslate(at.x(), at.y()));
        painter.drawPath(path);
    }
    return image;
}
