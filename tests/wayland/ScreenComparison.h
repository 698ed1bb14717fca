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
