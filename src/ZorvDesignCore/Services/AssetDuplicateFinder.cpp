#include "AssetDuplicateFinder.h"

#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace {

// The sketch: one sign bit per random hyperplane through the origin. Two prints at angle θ differ
// in each bit with probability θ/π. A table keys its buckets by a random subset of the bits; a
// pair under the threshold shares a bucket in some table with high probability, unrelated prints
// seldom do.
constexpr int sketchBits = 128;
constexpr int tableCount = 64;
constexpr int bitsPerTable = 14;
constexpr std::uint64_t seed = 0x5A6F7276'44757031ull;
// Up to this many prints every pair is compared: it takes a fraction of a second, and it finds
// what the buckets can miss, two prints both close to the library's mean, whose angle after
// centring says little (two prints alone are exact opposites).
constexpr std::size_t allPairsRows = 2000;

struct Sketch
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool bit(int index) const { return ((index < 64 ? low >> index : high >> (index - 64)) & 1u) != 0; }
    int hamming(const Sketch& other) const { return std::popcount(low ^ other.low) + std::popcount(high ^ other.high); }
};

std::uint64_t splitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double uniform(std::uint64_t& state)
{
    return (static_cast<double>(splitMix(state) >> 11) + 0.5) / 9007199254740992.0;
}

// The whole-picture view of an archived print, as its stored bytes; nothing when unreadable.
std::optional<QByteArrayView> wholeView(QByteArrayView print)
{
    const std::optional<QByteArrayView> values = ZorvFeaturePrint::archivedValues(print);
    return values ? std::optional(values->first(values->size() / ZorvFeaturePrint::viewCount)) : std::nullopt;
}

// The distance when it is at most `limit`, else nothing; most pairs are ruled out part way.
std::optional<float> distanceWithin(const std::int8_t* a, const std::int8_t* b, std::size_t length, float limit)
{
    constexpr std::size_t chunk = 32;
    const auto bound = static_cast<std::int32_t>(std::ceil(double(limit) * limit * 127 * 127));
    std::int32_t sum = 0;
    for (std::size_t start = 0; start < length; start += chunk) {
        const std::size_t end = std::min(length, start + chunk);
        for (std::size_t i = start; i < end; ++i) {
            const std::int32_t d = std::int32_t(a[i]) - std::int32_t(b[i]);
            sum += d * d;
        }
        if (sum > bound) {
            return std::nullopt;
        }
    }
    const auto distance = static_cast<float>(std::sqrt(static_cast<double>(sum)) / 127.0);
    return distance <= limit ? std::optional(distance) : std::nullopt;
}

// Exact pairs, and which entries are later copies of an earlier one.
std::vector<AssetDuplicatePair> exactPairs(const std::vector<AssetDuplicateFinder::Entry>& entries,
                                           std::vector<bool>& isLaterCopy)
{
    std::vector<AssetDuplicatePair> pairs;
    QHash<QStringView, std::size_t> firstWith;
    isLaterCopy.assign(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].contentHash.isEmpty()) {
            continue;
        }
        const auto found = firstWith.constFind(entries[i].contentHash);
        if (found == firstWith.cend()) {
            firstWith.insert(entries[i].contentHash, i);
        } else {
            pairs.push_back({*found, i, 0, true});
            isLaterCopy[i] = true;
        }
    }
    return pairs;
}

// The whole views of the entries that take part in the near pass, one row each. Prints of a
// length other than the most common one cannot be compared with it and are left out. A print
// identical to an earlier one (a flat picture at another size, one picture saved twice) is paired
// with the first into `twins` and takes no further part: a thousand of them would otherwise fill
// one bucket with half a million pairs.
struct Rows
{
    std::size_t length = 0;
    std::vector<std::int8_t> values;
    std::vector<std::size_t> positions;

    const std::int8_t* row(std::size_t r) const { return values.data() + r * length; }
    std::size_t size() const { return positions.size(); }
};

Rows nearRows(const std::vector<AssetDuplicateFinder::Entry>& entries, const std::vector<bool>& isLaterCopy,
              std::vector<AssetDuplicatePair>& twins)
{
    std::vector<std::optional<QByteArrayView>> views(entries.size());
    QHash<qsizetype, int> lengths;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!isLaterCopy[i] && (views[i] = wholeView(entries[i].print))) {
            ++lengths[views[i]->size()];
        }
    }
    Rows rows;
    int best = 0;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) {
        if (it.value() > best || (it.value() == best && std::size_t(it.key()) < rows.length)) {
            best = it.value();
            rows.length = static_cast<std::size_t>(it.key());
        }
    }
    rows.values.reserve(static_cast<std::size_t>(best) * rows.length);
    rows.positions.reserve(static_cast<std::size_t>(best));
    QHash<QByteArrayView, std::size_t> firstWith;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (views[i] && std::size_t(views[i]->size()) == rows.length) {
            const auto twin = firstWith.constFind(*views[i]);
            if (twin != firstWith.cend()) {
                twins.push_back({*twin, i, 0, false});
                continue;
            }
            firstWith.insert(*views[i], i);
            const auto* bytes = reinterpret_cast<const std::int8_t*>(views[i]->data());
            rows.values.insert(rows.values.end(), bytes, bytes + rows.length);
            rows.positions.push_back(i);
        }
    }
    return rows;
}

// Prints share a large common part (they are all photos described the same way); hyperplanes
// through the origin would cut that little. The sketch is of each print less the mean of all, and
// records how long that difference is, which bounds the angle between two of them.
struct Sketches
{
    std::vector<Sketch> signs;
    std::vector<float> norms;
};

Sketches sketches(const Rows& rows)
{
    std::vector<double> sum(rows.length, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows.length; ++i) {
            sum[i] += rows.row(r)[i];
        }
    }
    std::vector<float> mean(rows.length);
    for (std::size_t i = 0; i < rows.length; ++i) {
        mean[i] = static_cast<float>(sum[i] / double(rows.size()));
    }
    // Gaussian hyperplanes (Box-Muller), the same in every run.
    std::uint64_t state = seed;
    // Stored dimension by dimension, so the inner loop runs over the 128 planes at once.
    std::vector<float> planes(sketchBits * rows.length);
    for (float& value : planes) {
        value = static_cast<float>(std::sqrt(-2 * std::log(uniform(state))) *
                                   std::cos(2 * std::numbers::pi * uniform(state)));
    }
    Sketches result{std::vector<Sketch>(rows.size()), std::vector<float>(rows.size())};
    std::vector<float> centred(rows.length);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int8_t* row = rows.row(r);
        double norm = 0;
        for (std::size_t i = 0; i < rows.length; ++i) {
            centred[i] = static_cast<float>(row[i]) - mean[i];
            norm += double(centred[i]) * centred[i];
        }
        result.norms[r] = static_cast<float>(std::sqrt(norm) / 127.0);
        std::array<float, sketchBits> dots{};
        for (std::size_t i = 0; i < rows.length; ++i) {
            const float* plane = planes.data() + i * sketchBits;
            for (std::size_t bit = 0; bit < sketchBits; ++bit) {
                dots[bit] += plane[bit] * centred[i];
            }
        }
        Sketch& sketch = result.signs[r];
        for (int bit = 0; bit < sketchBits; ++bit) {
            if (dots[static_cast<std::size_t>(bit)] >= 0) {
                (bit < 64 ? sketch.low : sketch.high) |= std::uint64_t(1) << (bit % 64);
            }
        }
    }
    return result;
}

// The most bits in which the sketches of two prints at most `maxDistance` apart differ, but for a
// chance of about one in 30,000: the mean plus four standard deviations, for the widest angle two
// vectors that far apart can make, the longer of them `longer` long.
int hammingBound(float maxDistance, float longer)
{
    const double angle = maxDistance < longer ? std::asin(double(maxDistance) / longer) : std::numbers::pi / 2;
    const double p = angle / std::numbers::pi;
    return static_cast<int>(std::ceil(sketchBits * p + 4 * std::sqrt(sketchBits * p * (1 - p))));
}

void compareEveryPair(const Rows& rows, float maxDistance, std::vector<AssetDuplicatePair>& into)
{
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (const auto distance = distanceWithin(rows.row(a), rows.row(b), rows.length, maxDistance)) {
                into.push_back({rows.positions[a], rows.positions[b], *distance, false});
            }
        }
    }
}

void rankNear(std::vector<AssetDuplicatePair>& near)
{
    std::sort(near.begin(), near.end(), [](const AssetDuplicatePair& a, const AssetDuplicatePair& b) {
        return std::tie(a.distance, a.first, a.second) < std::tie(b.distance, b.first, b.second);
    });
}

} // namespace

namespace AssetDuplicateFinder {

std::vector<AssetDuplicatePair> find(const std::vector<Entry>& entries, bool near, float maxDistance,
                                     const std::function<bool()>& stopRequested)
{
    std::vector<bool> isLaterCopy;
    std::vector<AssetDuplicatePair> pairs = exactPairs(entries, isLaterCopy);
    if (!near) {
        return pairs;
    }
    std::vector<AssetDuplicatePair> nearPairs;
    const Rows rows = nearRows(entries, isLaterCopy, nearPairs);
    if (rows.size() <= allPairsRows) {
        if (!stopRequested || !stopRequested()) {
            compareEveryPair(rows, maxDistance, nearPairs);
        }
        rankNear(nearPairs);
        pairs.insert(pairs.end(), nearPairs.begin(), nearPairs.end());
        return pairs;
    }
    const Sketches sketch = sketches(rows);
    // The bounds for lengths in steps of 1/64, so the inner loop does not call asin.
    std::array<int, 129> bounds{};
    for (std::size_t step = 0; step < bounds.size(); ++step) {
        bounds[step] = hammingBound(maxDistance, static_cast<float>(step) / 64);
    }
    struct Member
    {
        Sketch sketch;
        float norm;
        std::uint32_t row;
    };
    std::vector<Member> bucket;

    std::uint64_t state = seed ^ 0xB0C4E75ull;
    std::vector<std::uint32_t> keys(rows.size());
    std::vector<std::uint32_t> order(rows.size());
    std::vector<std::uint32_t> starts((1u << bitsPerTable) + 1);
    for (int table = 0; table < tableCount; ++table) {
        if (stopRequested && stopRequested()) {
            break;
        }
        // A random subset of the sketch's bits (a partial shuffle of 0..127).
        std::array<int, sketchBits> bits{};
        for (int i = 0; i < sketchBits; ++i) {
            bits[static_cast<std::size_t>(i)] = i;
        }
        for (int i = 0; i < bitsPerTable; ++i) {
            const auto j = static_cast<std::size_t>(i) + splitMix(state) % static_cast<std::uint64_t>(sketchBits - i);
            std::swap(bits[static_cast<std::size_t>(i)], bits[j]);
        }
        // Rows ordered by bucket (a counting sort), then every pair within a bucket.
        std::fill(starts.begin(), starts.end(), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::uint32_t key = 0;
            for (int i = 0; i < bitsPerTable; ++i) {
                key = (key << 1) | (sketch.signs[r].bit(bits[static_cast<std::size_t>(i)]) ? 1u : 0u);
            }
            keys[r] = key;
            ++starts[key + 1];
        }
        for (std::size_t k = 1; k < starts.size(); ++k) {
            starts[k] += starts[k - 1];
        }
        std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            order[fill[keys[r]]++] = static_cast<std::uint32_t>(r);
        }
        for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
            if (starts[k + 1] - starts[k] < 2) {
                continue;
            }
            // The bucket's sketches side by side: the pairs within it are read many times.
            bucket.clear();
            for (std::uint32_t at = starts[k]; at < starts[k + 1]; ++at) {
                bucket.push_back({sketch.signs[order[at]], sketch.norms[order[at]], order[at]});
            }
            for (std::size_t a = 0; a < bucket.size(); ++a) {
                for (std::size_t b = a + 1; b < bucket.size(); ++b) {
                    const float longer = std::max(bucket[a].norm, bucket[b].norm);
                    const int bound =
                        bounds[std::min<std::size_t>(bounds.size() - 1, static_cast<std::size_t>(longer * 64))];
                    if (bucket[a].sketch.hamming(bucket[b].sketch) > bound) {
                        continue;
                    }
                    // Rows in a bucket keep their order: a's is the earlier.
                    const std::uint32_t low = bucket[a].row;
                    const std::uint32_t high = bucket[b].row;
                    if (const auto distance = distanceWithin(rows.row(low), rows.row(high), rows.length, maxDistance)) {
                        nearPairs.push_back({rows.positions[low], rows.positions[high], *distance, false});
                    }
                }
            }
        }
    }
    // A pair that shares buckets in several tables was found in each.
    rankNear(nearPairs);
    nearPairs.erase(std::unique(nearPairs.begin(), nearPairs.end()), nearPairs.end());
    pairs.insert(pairs.end(), nearPairs.begin(), nearPairs.end());
    return pairs;
}

std::vector<AssetDuplicatePair> findByAllPairs(const std::vector<Entry>& entries, bool near, float maxDistance)
{
    std::vector<bool> isLaterCopy;
    std::vector<AssetDuplicatePair> pairs = exactPairs(entries, isLaterCopy);
    if (!near) {
        return pairs;
    }
    std::vector<AssetDuplicatePair> nearPairs;
    compareEveryPair(nearRows(entries, isLaterCopy, nearPairs), maxDistance, nearPairs);
    rankNear(nearPairs);
    pairs.insert(pairs.end(), nearPairs.begin(), nearPairs.end());
    return pairs;
}

} // namespace AssetDuplicateFinder
