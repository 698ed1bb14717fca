#pragma once

// Possible duplicates in a list of assets: exact copies (the same file content hash) and near
// copies (whole-picture feature prints closer than a threshold: a re-encode, a resize, a light
// tone change). Up to 2,000 prints the near pass compares every pair. Beyond, it never does:
// prints are sketched into random-hyperplane signatures and only items that share a bucket in
// some table are compared, so 100,000 prints take seconds. A pair far below the threshold is all
// but certain to be found; one just under it is found with high probability, and the same input
// always gives the same pairs.

#include <QByteArrayView>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <vector>

struct AssetDuplicatePair
{
    std::size_t first = 0; // positions in the list searched, first < second
    std::size_t second = 0;
    float distance = 0; // 0 for exact copies
    bool exact = false;

    bool operator==(const AssetDuplicatePair&) const = default;
};

namespace AssetDuplicateFinder {

// Whole-picture print distance under which two assets are near copies. Re-encodes, half-size
// copies and light tone changes land well below it; distinct photos of one scene above it.
inline constexpr float defaultNearDistance = 0.3f;

struct Entry
{
    QStringView contentHash; // empty: none known
    QByteArrayView print;    // an archived feature print; empty or unreadable: none
};

// Exact pairs first (each later copy with the first of its group, in list order), then, with
// `near`, near pairs by distance. A later exact copy takes no part in the near pass: its original
// stands for it; so does the first of prints that are identical. Stops early, returning what it found so far, once
// `stopRequested` says so.
std::vector<AssetDuplicatePair> find(const std::vector<Entry>& entries, bool near,
                                     float maxDistance = defaultNearDistance,
                                     const std::function<bool()>& stopRequested = {});

// The same answer by comparing every pair: for tests and the benchmark's recall.
std::vector<AssetDuplicatePair> findByAllPairs(const std::vector<Entry>& entries, bool near,
                                               float maxDistance = defaultNearDistance);

} // namespace AssetDuplicateFinder
