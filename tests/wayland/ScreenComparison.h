#pragma once

// How far two screenshots differ: the largest channel difference of two pixels, and how many
// sampled pixels differ at all.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

inline int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels that differ, over the part both pictures cover and outside `skip` (the compositor's own
// cursor, drawn into the screenshot).
inline int changedSamples(const QImage& a, const QImage& b, QRect skip = {})
{
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); y += 7) {
        for (int x = 0; x < std::min(a.width(), b.width()); x += 3) {
            if (skip.contains(x, y)) {
                continue;
            }
            changed += channelDistance(a.pixel(x, y), b.pixel(x, y)) > 3;
        }
    }
    return changed;
}

// Of the device columns where a picture changes (a column unlike the one to its left starting at
// an even column), the share whose odd neighbour repeats it whole: 1 for a picture drawn at half
// the resolution and doubled, far less for one drawn at the device's own.
inline double pixelDoubledShare(const QImage& picture)
{
    const auto sameColumns = [&picture](int a, int b) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(a, y) != picture.pixel(b, y)) {
                return false;
            }
        }
        return true;
    };
    int edges = 0;
    int repeated = 0;
    for (int x = 2; x + 1 < picture.width(); x += 2) {
        if (!sameColumns(x, x - 1)) {
            ++edges;
            repeated += sameColumns(x, x + 1);
        }
    }
    return edges == 0 ? 0 : double(repeated) / edges;
}

// How far a picture of text is from the one it should be, both the same size: the pixels more
// than a quarter of the range off, against the reference's glyph edges (its pixels that far from a
// neighbour). Text drawn at the device's resolution in another process lands within a few levels;
// the same text drawn at a lower resolution and enlarged, doubled or smoothed, misses along most
// of those edges.
inline double offTextShare(const QImage& picture, const QImage& reference)
{
    if (picture.size() != reference.size() || picture.isNull()) {
        return 1;
    }
    int off = 0;
    int edges = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = reference.pixel(x, y);
            off += channelDistance(picture.pixel(x, y), expected) > 64;
            edges += (x > 0 && channelDistance(reference.pixel(x - 1, y), expected) > 64) ||
                     (y > 0 && channelDistance(reference.pixel(x, y - 1), expected) > 64);
        }
    }
    return edges == 0 ? 1 : double(off) / edges;
}

// The variance of the picture's Laplacian (on its grey levels): how sharp its edges are. An
// enlarged picture's edges are spread over more pixels, and this falls.
inline double laplacianVariance(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const auto at = [&grey](int x, int y) { return double(grey.constScanLine(y)[x]); };
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (int y = 1; y + 1 < grey.height(); ++y) {
        for (int x = 1; x + 1 < grey.width(); ++x) {
            const double laplacian = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) - 4 * at(x, y);
            sum += laplacian;
            squares += laplacian * laplacian;
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    const double mean = sum / count;
    return squares / count - mean * mean;
}
