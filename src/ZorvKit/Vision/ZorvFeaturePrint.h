#pragma once

// An image feature print: a few views of one picture (the whole, and its centre at two smaller
// scales), each a small L2-normalised descriptor. Two prints are as far apart as their best
// aligned views, so a tight crop of a photo meets the photo's own centre. Distances run from 0
// (the same picture) to 2; unrelated images land around 1 to 1.8.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

struct ZorvFeaturePrint
{
    // Version 1 held one view as float32; version 2 took the board around a tilted picture for
    // content. Their prints are unusable here and get made again.
    static constexpr quint8 currentVersion = 3;
    static constexpr int viewCount = 3;

    // viewCount views of equal length, one after the other.
    std::vector<float> values;

    // "ZFP", version, little-endian value count, one signed byte per value (value × 127).
    QByteArray archived() const;
    // Nothing for damaged data or a version other than the current one.
    static std::optional<ZorvFeaturePrint> unarchive(const QByteArray& data);
    // The stored bytes of the values (one signed byte each, views one after the other) without
    // decoding them; nothing where unarchive gives nothing but for the byte never written (-128).
    static std::optional<QByteArrayView> archivedValues(QByteArrayView data);
    // The version stored data claims, whether or not this build can read it; nothing if it is no print.
    static std::optional<quint8> archivedVersion(const QByteArray& data);
    // Nothing when the prints are not comparable.
    std::optional<float> distance(const ZorvFeaturePrint& other) const;
};
