/*
 * Reduces an image to the average colours of its most populated colour cells. The image is
 * stretched onto a 48 by 48 canvas, each pixel that is opaque enough is added to one of 4096
 * cells, and the fullest cells come back as hex strings. No state is kept between calls.
 */
#include "ZorvImageCodecEngine.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace ZorvImageCodecEngine {

QStringList extractDominantHexPalette(const QImage& image, int maxColors)
{
    if (image.isNull()) {
        return {};
    }
    QImage canvas(48, 48, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull()) {
        return {};
    }
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false); // low interpolation quality
        painter.drawImage(QRect(0, 0, 48, 48), image);
    }
    struct Bucket
    {
        // The sums fit an int: 48 * 48 pixels times 255 is 587,520 at most.
        int count = 0;
        int r = 0;
        int g = 0;
        int b = 0;
        int firstSeen = 0;
    };
    std::vector<Bucket> buckets(4096);
    int order = 0;
    for (int y = 0; y < 48; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = 0; x < 48; ++x) {
            const uchar* p = row + x * 4;
            // An image with no pixel above this alpha fills no bucket and yields an empty list.
            if (p[3] <= 32) {
                continue;
            }
            // The top four bits of each channel form the index: (200, 100, 50) gives 12 * 256 + 6
            // * 16 + 3 = 3171.
            Bucket& bucket = buckets[static_cast<std::size_t>((p[0] / 16) * 256 + (p[1] / 16) * 16 + p[2] / 16)];
            if (bucket.count == 0) {
                bucket.firstSeen = order++;
            }
            bucket.count += 1;
            bucket.r += p[0];
            bucket.g += p[1];
            bucket.b += p[2];
        }
    }
    std::vector<Bucket> used;
    std::copy_if(buckets.begin(), buckets.end(), std::back_inserter(used), [](const Bucket& b) { return b.count > 0; });
    // Equal counts in the order first met, for a stable result.
    std::sort(used.begin(), used.end(), [](const Bucket& a, const Bucket& b) {
        return a.count != b.count ? a.count > b.count : a.firstSeen < b.firstSeen;
    });
    QStringList colors;
    // A maxColors of zero or less still asks for one colour.
    const std::size_t take = std::min(used.size(), static_cast<std::size_t>(std::max(maxColors, 1)));
    for (std::size_t i = 0; i < take; ++i) {
        const Bucket& b = used[i];
        // The count is at least 1 here, because empty buckets were filtered out above.
        colors.append(QStringLiteral("#%1%2%3")
                          .arg(std::min(b.r / b.count, 255), 2, 16, QLatin1Char('0'))
                          .arg(std::min(b.g / b.count, 255), 2, 16, QLatin1Char('0'))
                          .arg(std::min(b.b / b.count, 255), 2, 16, QLatin1Char('0'))
                          .toUpper());
    }
    return colors;
}

} // namespace ZorvImageCodecEngine
