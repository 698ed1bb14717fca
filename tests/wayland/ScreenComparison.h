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
