#include "ZorvVisionServices.h"

#include <QPainter>
#include <QtEndian>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int side = 32;

struct Lab
{
    float l;
    float a;
    float b;
};

float toLinear(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

Lab oklab(QRgb pixel)
{
    const float r = toLinear(qRed(pixel) / 255.0f);
    const float g = toLinear(qGreen(pixel) / 255.0f);
    const float b = toLinear(qBlue(pixel) / 255.0f);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

void normalise(std::vector<float>& block, float weight)
{
    double sum = 0;
    for (float v : block) {
        sum += static_cast<double>(v) * v;
    }
    const float norm = sum > 1e-12 ? static_cast<float>(std::sqrt(sum)) : 1.0f;
    for (float& v : block) {
        v = v / norm * weight;
    }
}

void append(std::vector<float>& into, std::vector<float> block, float weight)
{
    normalise(block, weight);
    into.insert(into.end(), block.begin(), block.end());
}

} // namespace

QByteArray ZorvFeaturePrint::archived() const
{
    QByteArray data("ZFP");
    data.append(static_cast<char>(currentVersion));
    const auto count = static_cast<quint16>(values.size());
    data.append(static_cast<char>(count & 0xFF)).append(static_cast<char>(count >> 8));
    for (float v : values) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        data.append(bytes, 4);
    }
    return data;
}

std::optional<ZorvFeaturePrint> ZorvFeaturePrint::unarchive(const QByteArray& data)
{
    if (data.size() < 6 || !data.startsWith("ZFP") || static_cast<quint8>(data.at(3)) != currentVersion) {
        return std::nullopt;
    }
    const quint16 count = qFromLittleEndian<quint16>(data.constData() + 4);
    if (count == 0 || count > 512 || data.size() != 6 + 4 * static_cast<qsizetype>(count)) {
        return std::nullopt;
    }
    ZorvFeaturePrint print;
    print.values.resize(count);
    for (quint16 i = 0; i < count; ++i) {
        print.values[i] = qFromLittleEndian<float>(data.constData() + 6 + 4 * i);
        if (!std::isfinite(print.values[i])) {
            return std::nullopt;
        }
    }
    return print;
}

std::optional<float> ZorvFeaturePrint::distance(const ZorvFeaturePrint& other) const
{
    if (values.empty() || values.size() != other.values.size()) {
        return std::nullopt;
    }
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double d = static_cast<double>(values[i]) - other.values[i];
        sum += d * d;
    }
    return static_cast<float>(std::sqrt(sum));
}

namespace ZorvVisionServices {

ZorvExpected<ZorvFeaturePrint, QString> featurePrint(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return featurePrintError;
    }
    // Transparent parts count as white, as the image would usually be seen.
    QImage small(side, side, QImage::Format_RGB32);
    small.fill(Qt::white);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage reduced = image.width() > 2 * side || image.height() > 2 * side
                                   ? image.scaled(side * 2, side * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   : image;
        painter.drawImage(QRect(0, 0, side, side), reduced);
    }

    std::array<Lab, side * side> lab{};
    double meanL = 0;
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            lab[static_cast<std::size_t>(y * side + x)] = oklab(row[x]);
            meanL += lab[static_cast<std::size_t>(y * side + x)].l;
        }
    }
    meanL /= side * side;
    double varianceL = 0;
    for (const Lab& p : lab) {
        varianceL += (p.l - meanL) * (p.l - meanL);
    }
    const double stdL = std::sqrt(varianceL / (side * side)) + 0.02;

    std::vector<float> values;
    values.reserve(180);

    // Colour layout: 4 x 4 cells of mean OKLab, lightness relative to the whole image.
    std::vector<float> layout;
    for (int cy = 0; cy < 4; ++cy) {
        for (int cx = 0; cx < 4; ++cx) {
            double l = 0, a = 0, b = 0;
            for (int y = cy * 8; y < cy * 8 + 8; ++y) {
                for (int x = cx * 8; x < cx * 8 + 8; ++x) {
                    const Lab& p = lab[static_cast<std::size_t>(y * side + x)];
                    l += p.l;
                    a += p.a;
                    b += p.b;
                }
            }
            layout.push_back(static_cast<float>(l / 64 - meanL));
            layout.push_back(static_cast<float>(2 * a / 64));
            layout.push_back(static_cast<float>(2 * b / 64));
        }
    }
    layout.push_back(0.05f); // keeps a flat grey image from normalising a zero vector
    append(values, std::move(layout), 1.0f);

    // Luminance structure: 8 x 8 cells, contrast-normalised.
    std::vector<float> structure;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            double l = 0;
            for (int y = cy * 4; y < cy * 4 + 4; ++y) {
                for (int x = cx * 4; x < cx * 4 + 4; ++x) {
                    l += lab[static_cast<std::size_t>(y * side + x)].l;
                }
            }
            structure.push_back(static_cast<float>((l / 16 - meanL) / stdL));
        }
    }
    structure.push_back(0.05f);
    append(values, std::move(structure), 1.0f);

    // Edge orientations: 2 x 2 cells of 8 unsigned orientation bins, magnitude-weighted.
    std::vector<float> edges(32 + 8, 0.0f);
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            const float gx = lab[static_cast<std::size_t>(y * side + x + 1)].l - lab[static_cast<std::size_t>(y * side + x - 1)].l;
            const float gy = lab[static_cast<std::size_t>((y + 1) * side + x)].l - lab[static_cast<std::size_t>((y - 1) * side + x)].l;
            const float magnitude = std::sqrt(gx * gx + gy * gy);
            if (magnitude < 1e-4f) {
                continue;
            }
            double angle = std::atan2(gy, gx);
            if (angle < 0) {
                angle += std::numbers::pi;
            }
            const int bin = std::min(7, static_cast<int>(angle / std::numbers::pi * 8));
            const int cell = (y / 16) * 2 + x / 16;
            edges[static_cast<std::size_t>(cell * 8 + bin)] += magnitude;
            edges[static_cast<std::size_t>(32 + bin)] += magnitude;
        }
    }
    for (float& e : edges) {
        e = std::sqrt(e);
    }
    edges.push_back(0.05f);
    append(values, std::move(edges), 0.8f);

    // Colour distribution: chroma in 4 x 4 bins of (a, b) and lightness in 4 bins (Hellinger).
    std::vector<float> histogram(20, 0.0f);
    for (const Lab& p : lab) {
        const int ai = std::clamp(static_cast<int>((p.a + 0.2f) / 0.1f), 0, 3);
        const int bi = std::clamp(static_cast<int>((p.b + 0.2f) / 0.1f), 0, 3);
        const int li = std::clamp(static_cast<int>(p.l * 4), 0, 3);
        histogram[static_cast<std::size_t>(ai * 4 + bi)] += 1;
        histogram[static_cast<std::size_t>(16 + li)] += 1;
    }
    for (float& h : histogram) {
        h = std::sqrt(h / (side * side));
    }
    append(values, std::move(histogram), 0.8f);

    ZorvFeaturePrint print;
    print.values = std::move(values);
    normalise(print.values, 1.0f);
    return print;
}

} // namespace ZorvVisionServices
