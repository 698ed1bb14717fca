/*
 * Finds an image's main colours by counting the pixels of a small thumbnail in coarse RGB buckets.
 * Each bucket's mean becomes a candidate, ordered by pixel count, and candidates are accepted
 * greedily when they lie far enough from those already taken. A second pass with a smaller
 * distance fills the places left over.
 */
#include "DominantPalette.h"

#include "ColorMatching.h"

#include <QColorSpace>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace ColorAndGeometryEngine {
namespace {

constexpr int thumbnailSide = 64;
constexpr int minimumAlpha = 24;
constexpr double firstPassDistance = 0.085;
constexpr double secondPassDistance = 0.03;

// Sums of unpremultiplied channels on the 0 to 255 scale, kept so that the bucket can yield the
// mean of its pixels rather than a corner of its range.
struct Bucket
{
    int count = 0;
    double rSum = 0;
    double gSum = 0;
    double bSum = 0;
};

// The whole image scaled (not cropped) into a 64 x 64 premultiplied RGBA thumbnail in sRGB,
// bilinear filtering, over transparent black.
QImage thumbnail(const QImage& image)
{
    QImage canvas(thumbnailSide, thumbnailSide, QImage::Format_RGBA8888_Premultiplied);
    // QImage is null when its memory could not be allocated; the caller tests for it again.
    if (canvas.isNull()) {
        return canvas;
    }
    canvas.fill(Qt::transparent);
    // A shared copy: converting it detaches it, so the caller's image stays as it was. An image
    // without a colour space is drawn as if it were sRGB already.
    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        source.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, thumbnailSide, thumbnailSide), source);
    painter.end();
    return canvas;
}

// With nothing accepted yet the test holds for any candidate, so the most frequent colour always
// enters. The second pass also compares hex text, which keeps out two colours that would print the
// same.
bool acceptsCandidate(const DesignRGBColor& candidate, const std::vector<DesignRGBColor>& accepted, bool secondPass)
{
    return std::all_of(accepted.begin(), accepted.end(), [&](const DesignRGBColor& color) {
        if (secondPass) {
            return color.hexString() != candidate.hexString() &&
                   perceptualDistance(candidate, color) >= secondPassDistance;
        }
        return perceptualDistance(candidate, color) >= firstPassDistance;
    });
}

} // namespace

std::vector<DesignRGBColor> extractDominantPalette(const QImage& image, int maxColors)
{
    const std::size_t k = static_cast<std::size_t>(std::clamp(maxColors, 1, 12));
    if (image.isNull()) {
        return {};
    }
    const QImage canvas = thumbnail(image);
    if (canvas.isNull()) {
        return {};
    }

    // Buckets in order of first appearance, so that equal counts sort deterministically.
    std::vector<Bucket> buckets;
    // Maps a key to a position in buckets, not to an address, since push_back may move the
    // elements.
    std::unordered_map<int, std::size_t> bucketIndex;
    buckets.reserve(512);
    bucketIndex.reserve(512);
    for (int y = 0; y < thumbnailSide; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = 0; x < thumbnailSide; ++x) {
            const uchar* pixel = row + x * 4;
            const int alpha = pixel[3];
            if (alpha < minimumAlpha) {
                continue;
            }
            // Undoes the premultiplication: a byte of 64 at alpha 128 gives 127.5. The cap holds
            // the result at 255 should a byte exceed its alpha.
            auto unpremultiply = [alpha](uchar byte) { return std::min(byte * 255.0 / alpha, 255.0); };
            const double r = unpremultiply(pixel[0]);
            const double g = unpremultiply(pixel[1]);
            const double b = unpremultiply(pixel[2]);
            // Eight neighbouring values share a bucket, leaving 32 levels per channel. The colour
            // 255, 107, 157 falls in levels 31, 13 and 19, so its key is 31 * 1024 + 13 * 32 + 19
            // = 32179.
            const int key = (static_cast<int>(r) / 8) * 1024 + (static_cast<int>(g) / 8) * 32 + static_cast<int>(b) / 8;
            // The size is read before the push_back below, so for a new key it is the index the
            // new bucket is about to get.
            const auto [it, inserted] = bucketIndex.try_emplace(key, buckets.size());
            if (inserted) {
                buckets.push_back({});
            }
            Bucket& bucket = buckets[it->second];
            bucket.count += 1;
            bucket.rSum += r;
            bucket.gSum += g;
            bucket.bSum += b;
        }
    }
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const Bucket& a, const Bucket& b) { return a.count > b.count; });

    std::vector<DesignRGBColor> candidates;
    candidates.reserve(buckets.size());
    for (const Bucket& bucket : buckets) {
        const double count = std::max(bucket.count, 1);
        candidates.emplace_back(bucket.rSum / count / 255, bucket.gSum / count / 255, bucket.bSum / count / 255);
    }

    std::vector<DesignRGBColor> accepted;
    // The second pass starts again from the most frequent candidate. What it adds follows the
    // colours of the first pass, whatever the counts.
    for (bool secondPass : {false, true}) {
        for (const DesignRGBColor& candidate : candidates) {
            if (accepted.size() >= k) {
                return accepted;
            }
            if (acceptsCandidate(candidate, accepted, secondPass)) {
                accepted.push_back(candidate);
            }
        }
    }
    return accepted;
}

} // namespace ColorAndGeometryEngine
