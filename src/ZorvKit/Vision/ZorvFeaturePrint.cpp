/*
 * Packs a feature print into a compact byte form, unpacks it, and measures how far apart two
 * prints are. The header checks sit in archivedValues, which unarchive builds on before turning
 * bytes into floats. Values are rounded to signed bytes, so an unpacked print is close to the
 * original but not identical.
 */
#include "ZorvFeaturePrint.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maxValues = 4096;
constexpr int headerSize = 6;

// A match through a centre view costs a little, so a whole copy ranks above a crop of it.
constexpr double crossViewPenalty = 0.08;

double viewDistance(const float* a, const float* b, std::size_t length)
{
    double sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace

QByteArray ZorvFeaturePrint::archived() const
{
    QByteArray data("ZFP");
    data.append(static_cast<char>(currentVersion));
    const auto count = static_cast<quint16>(values.size());
    // Low byte first: a count of 540 (0x021C) is stored as 1C 02.
    data.append(static_cast<char>(count & 0xFF)).append(static_cast<char>(count >> 8));
    for (float v : values) {
        // 0.5 becomes 64 and reads back as about 0.504. The clamp keeps -128 unused, which lets
        // unarchive treat it as damage.
        data.append(static_cast<char>(std::clamp(static_cast<int>(std::lround(v * 127.0f)), -127, 127)));
    }
    return data;
}

std::optional<quint8> ZorvFeaturePrint::archivedVersion(const QByteArray& data)
{
    // Four bytes are enough here, so the version can be read without the rest of the header being
    // valid.
    if (data.size() < 4 || !data.startsWith("ZFP")) {
        return std::nullopt;
    }
    return static_cast<quint8>(data.at(3));
}

std::optional<QByteArrayView> ZorvFeaturePrint::archivedValues(QByteArrayView data)
{
    if (data.size() < headerSize || !data.startsWith("ZFP") || static_cast<quint8>(data.at(3)) != currentVersion) {
        return std::nullopt;
    }
    const quint16 count = qFromLittleEndian<quint16>(data.constData() + 4);
    // The length must match exactly: 540 values need 546 bytes, 180 for each view.
    if (count == 0 || count > maxValues || count % viewCount != 0 || data.size() != headerSize + count) {
        return std::nullopt;
    }
    // The result points into the caller's bytes, which must outlive it.
    return data.sliced(headerSize);
}

std::optional<ZorvFeaturePrint> ZorvFeaturePrint::unarchive(const QByteArray& data)
{
    const std::optional<QByteArrayView> stored = archivedValues(data);
    if (!stored) {
        return std::nullopt;
    }
    ZorvFeaturePrint print;
    print.values.resize(static_cast<std::size_t>(stored->size()));
    for (qsizetype i = 0; i < stored->size(); ++i) {
        const auto byte = static_cast<signed char>(stored->at(i));
        if (byte == -128) {
            return std::nullopt; // never written
        }
        print.values[static_cast<std::size_t>(i)] = static_cast<float>(byte) / 127.0f;
    }
    return print;
}

std::optional<float> ZorvFeaturePrint::distance(const ZorvFeaturePrint& other) const
{
    if (values.empty() || values.size() != other.values.size() || values.size() % viewCount != 0) {
        return std::nullopt;
    }
    const std::size_t length = values.size() / viewCount;
    const float* a = values.data();
    const float* b = other.values.data();
    double best = viewDistance(a, b, length);
    // Either picture may be a crop of the other: its whole against the other's centre views.
    for (std::size_t view = 1; view < static_cast<std::size_t>(viewCount); ++view) {
        // Centre views are compared with the other print's whole, not with each other. A whole
        // distance of 0.50 loses to a centre match of 0.30 + 0.08, but 0.35 would win.
        best = std::min(best, viewDistance(a + view * length, b, length) + crossViewPenalty);
        best = std::min(best, viewDistance(a, b + view * length, length) + crossViewPenalty);
    }
    return static_cast<float>(best);
}
