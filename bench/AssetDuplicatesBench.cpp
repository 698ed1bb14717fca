// The duplicate finder: how far near copies and distinct photos lie apart, and how fast the near pass
// runs at 100,000 prints.
//
// 1. Real photos from Debian's wallpaper packages and the copies a library collects of them (a
//    half-size export, a JPEG re-encode, a light tone change). Prints the whole-picture distance of
//    each kind of copy to its original beside the threshold, and the closest distinct photos.
// 2. 100,000 prints: mixtures of those real prints (so they spread as real prints do) with 1,000
//    planted near copies. Prints the near pass's time on this machine, its recall of the planted
//    copies, and its agreement with comparing all pairs on a 10,000-print subset. Goal: the near
//    pass over 100,000 items in under 10 s on two cores.

#include "BenchImages.h"
#include "ZorvDesignCore/Services/AssetDuplicateFinder.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace {

using BenchImages::jpeg;
using BenchImages::preview;

// Converts to RGB32 first so that each scan line can be read as an array of QRgb; the caller's
// image stays unchanged. Only the top is clamped (250 + 12 gives 255), so amount must not be
// negative.
QImage brighter(const QImage& image, int amount)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            row[x] = qRgb(std::min(255, qRed(row[x]) + amount), std::min(255, qGreen(row[x]) + amount),
                          std::min(255, qBlue(row[x]) + amount));
        }
    }
    return out;
}

// make gets the seed photo itself; main then passes the result through the same preview step as
// the original before taking its print.
struct CopyKind
{
    const char* name;
    std::function<QImage(const QImage&)> make;
};

// The views lie one after another in values, the whole picture first: a 180-value print of three
// views gives values 0 to 59.
std::vector<float> wholeView(const ZorvFeaturePrint& print)
{
    const std::size_t length = print.values.size() / ZorvFeaturePrint::viewCount;
    return {print.values.begin(), print.values.begin() + static_cast<std::ptrdiff_t>(length)};
}

// Euclidean distance; b must be at least as long as a. Between views of length 1 it runs from 0 to
// 2, and two at right angles give about 1.414.
float distance(const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    }
    return static_cast<float>(std::sqrt(sum));
}

// An archived print of three equal views from one whole view, normalised.
QByteArray archive(std::vector<float> view)
{
    // The view is scaled to length 1 before it is repeated, so the print as a whole is longer than
    // 1. The floor of 1e-12 keeps an all-zero view from dividing by zero.
    double norm = 0;
    for (float v : view) {
        norm += double(v) * v;
    }
    norm = std::sqrt(std::max(norm, 1e-12));
    ZorvFeaturePrint print;
    for (int copy = 0; copy < ZorvFeaturePrint::viewCount; ++copy) {
        for (float v : view) {
            print.values.push_back(static_cast<float>(v / norm));
        }
    }
    return print.archived();
}

// Works on a copy, so sorting leaves the caller's order alone. The index is cut down, not
// interpolated: for 100 values, p = 0.95 gives 94.05 and so the value at index 94. A p of 0 is the
// smallest value, 1 the largest.
double percentile(std::vector<float> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * double(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform when it is built; offscreen
    // lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const float threshold = AssetDuplicateFinder::defaultNearDistance;

    std::vector<std::vector<float>> originals;
    const std::vector<CopyKind> kinds = {
        {"half size",
         [](const QImage& s) { return s.scaled(s.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }},
        {"JPEG quality 60", [](const QImage& s) { return jpeg(s, 60); }},
        {"JPEG quality 30", [](const QImage& s) { return jpeg(s, 30); }},
        {"brighter by 12", [](const QImage& s) { return brighter(preview(s), 12); }},
        {"PNG of a JPEG 80 at 3/4",
         [](const QImage& s) {
             return jpeg(s, 80).scaled(s.size() * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
         }},
    };
    std::vector<std::vector<float>> kindDistances(kinds.size());
    for (const BenchImages::SeedSet& set : BenchImages::photoSets(1600)) {
        for (const QImage& seed : set.images) {
            // A photo without a print is skipped before anything is stored, so originals.back()
            // below is the view of this same seed.
            const auto original = ZorvVisionServices::featurePrint(preview(seed));
            if (!original) {
                continue;
            }
            originals.push_back(wholeView(*original));
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                const auto copy = ZorvVisionServices::featurePrint(preview(kinds[k].make(seed)));
                // A copy that yields no print is entered as 2.0, the farthest apart two views of
                // length 1 can be, so it stays in the table instead of vanishing from the share.
                kindDistances[k].push_back(copy ? distance(originals.back(), wholeView(*copy)) : 2.0f);
            }
        }
    }
    // Guards the code below too: past this point originals.front() exists and no kind's list is
    // empty, so the shares do not divide by zero.
    if (originals.size() < 20) {
        std::printf("SKIPPED: too few wallpapers installed (mate-backgrounds, ukui-wallpapers, gnome-backgrounds)\n");
        return 0;
    }
    std::printf("%zu photos; near-copy threshold %.2f (whole-picture print distance)\n", originals.size(), threshold);
    std::printf("%-26s %8s %8s %8s %10s\n", "copy of a photo", "median", "p95", "max", "found");
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto under =
            std::count_if(kindDistances[k].begin(), kindDistances[k].end(), [&](float d) { return d <= threshold; });
        std::printf("%-26s %8.3f %8.3f %8.3f %9.1f%%\n", kinds[k].name, percentile(kindDistances[k], 0.5),
                    percentile(kindDistances[k], 0.95), percentile(kindDistances[k], 1.0),
                    100.0 * double(under) / double(kindDistances[k].size()));
    }
    std::vector<float> distinct;
    for (std::size_t a = 0; a < originals.size(); ++a) {
        float nearest = 2;
        for (std::size_t b = 0; b < originals.size(); ++b) {
            if (a != b) {
                nearest = std::min(nearest, distance(originals[a], originals[b]));
            }
        }
        distinct.push_back(nearest);
    }
    // Counts photos, not pairs: two distinct photos close to each other add two.
    const auto falsePairs = std::count_if(distinct.begin(), distinct.end(), [&](float d) { return d <= threshold; });
    std::printf("%-26s %8.3f %8.3f  min %.3f; %lld of %zu photos have a distinct photo under the threshold\n",
                "nearest distinct photo", percentile(distinct, 0.5), percentile(distinct, 0.05),
                percentile(distinct, 0.0), static_cast<long long>(falsePairs), distinct.size());

    // The library: mixtures of two or three real prints with a little noise, and planted copies.
    QRandomGenerator random(20261214);
    // BENCH_COUNT is the total including the planted copies, so it must be above 1,000. The
    // default makes 99,000 mixtures and then 1,000 copies.
    const int count = qEnvironmentVariableIsSet("BENCH_COUNT") ? qEnvironmentVariableIntValue("BENCH_COUNT") : 100000;
    const int planted = 1000;
    std::vector<std::vector<float>> views;
    views.reserve(count);
    const std::size_t length = originals.front().size();
    while (views.size() < std::size_t(count - planted)) {
        std::vector<float> view(length, 0);
        // Two or three sources, with repeats possible, each weighted from 0.2 to 1.2. The sum is
        // not scaled here; archive brings it to length 1.
        const int parts = 2 + random.bounded(2);
        for (int p = 0; p < parts; ++p) {
            const auto& source = originals[random.bounded(static_cast<quint32>(originals.size()))];
            const double weight = 0.2 + random.generateDouble();
            for (std::size_t i = 0; i < length; ++i) {
                view[i] += static_cast<float>(weight * source[i]);
            }
        }
        for (float& v : view) {
            v += static_cast<float>((random.generateDouble() - 0.5) * 0.1);
        }
        views.push_back(std::move(view));
    }
    std::vector<QByteArray> prints;
    prints.reserve(count);
    for (const auto& view : views) {
        prints.push_back(archive(view));
    }
    // Each planted copy: an earlier print with noise scaled to land between 0.05 and 0.25 from it.
    std::set<std::pair<std::size_t, std::size_t>> plantedPairs;
    for (int p = 0; p < planted; ++p) {
        // Draws only from the mixtures, so a copy is never made of another copy and the source's
        // index is lower than the copy's.
        const std::size_t of = random.bounded(static_cast<quint32>(count - planted));
        const auto source = *ZorvFeaturePrint::unarchive(prints[of]);
        std::vector<float> view = wholeView(source);
        std::vector<float> noise(length);
        double norm = 0;
        for (float& v : noise) {
            v = static_cast<float>(random.generateDouble() - 0.5);
            norm += double(v) * v;
        }
        // Dividing by the noise's own length leaves a step of the chosen length: a draw of 0.5
        // gives 0.05 + 0.1 = 0.15. archive then rescales the sum to length 1, which can shift the
        // distance a little, so it is measured again before recall is counted.
        const double scale = (0.05 + 0.2 * random.generateDouble()) / std::sqrt(norm);
        for (std::size_t i = 0; i < length; ++i) {
            view[i] += static_cast<float>(noise[i] * scale);
        }
        prints.push_back(archive(view));
        // Stored as source, then copy. The recall lookup matches a pair only if the finder reports
        // it in this same order.
        plantedPairs.insert({of, prints.size() - 1});
    }
    // The mixtures should lie as far apart as real photos do: compare the two spreads.
    std::vector<float> realPairs;
    for (std::size_t a = 0; a < originals.size(); ++a) {
        for (std::size_t b = a + 1; b < originals.size(); ++b) {
            realPairs.push_back(distance(originals[a], originals[b]));
        }
    }
    std::vector<float> libraryPairs;
    // Samples random pairs, since 100,000 prints have about 5 billion. Both draws may pick the
    // same print, which adds a distance of 0.
    for (int i = 0; i < 20000; ++i) {
        const auto a = ZorvFeaturePrint::unarchive(prints[random.bounded(static_cast<quint32>(count))]);
        const auto b = ZorvFeaturePrint::unarchive(prints[random.bounded(static_cast<quint32>(count))]);
        libraryPairs.push_back(distance(wholeView(*a), wholeView(*b)));
    }
    std::printf(
        "\npair distances, p1 / p10 / median: real photos %.3f / %.3f / %.3f; the synthetic library %.3f / %.3f / "
        "%.3f\n",
        percentile(realPairs, 0.01), percentile(realPairs, 0.1), percentile(realPairs, 0.5),
        percentile(libraryPairs, 0.01), percentile(libraryPairs, 0.1), percentile(libraryPairs, 0.5));
    std::vector<AssetDuplicateFinder::Entry> entries;
    // Entries keep the order of prints, so positions in the finder's pairs can be matched with
    // those in plantedPairs.
    for (const QByteArray& print : prints) {
        entries.push_back({{}, print});
    }
    QElapsedTimer timer;
    timer.start();
    const auto pairs = AssetDuplicateFinder::find(entries, true);
    const qint64 elapsed = timer.elapsed();
    std::set<std::pair<std::size_t, std::size_t>> found;
    for (const AssetDuplicatePair& pair : pairs) {
        found.insert({pair.first, pair.second});
    }
    int plantedFound = 0;
    int plantedUnder = 0;
    for (const auto& pair : plantedPairs) {
        const auto a = ZorvFeaturePrint::unarchive(prints[pair.first]);
        const auto b = ZorvFeaturePrint::unarchive(prints[pair.second]);
        // Recall is counted only over copies whose measured distance is within the threshold: if
        // 900 of the 1,000 are, the line reads "found" out of 900.
        if (distance(wholeView(*a), wholeView(*b)) <= threshold) {
            ++plantedUnder;
            plantedFound += found.count(pair) ? 1 : 0;
        }
    }
    std::printf("\nnear pass over %d prints: %lld ms (goal under 10000 ms on two cores), %zu pairs; planted copies "
                "found %d of %d\n",
                count, static_cast<long long>(elapsed), pairs.size(), plantedFound, plantedUnder);

    // The copies were added last, so by default the last 10,000 prints hold all 1,000 of them and
    // 9,000 of the 99,000 mixtures. About one copy in eleven then has its source in the subset,
    // some 90 pairs. With fewer than 10,000 prints the subset is the whole library.
    const auto subsetSize = static_cast<std::ptrdiff_t>(std::min<std::size_t>(10000, entries.size()));
    const std::vector<AssetDuplicateFinder::Entry> subset(entries.end() - subsetSize, entries.end());
    timer.restart();
    // Positions here count from the start of the subset, so these pairs cannot be looked up in
    // plantedPairs; the two methods are compared by time and number of pairs.
    const auto bucketed = AssetDuplicateFinder::find(subset, true);
    const qint64 bucketedMs = timer.elapsed();
    timer.restart();
    const auto all = AssetDuplicateFinder::findByAllPairs(subset, true);
    const qint64 allMs = timer.elapsed();
    std::printf("the last %td prints: bucketed %lld ms, %zu pairs; all pairs %lld ms, %zu pairs\n", subsetSize,
                static_cast<long long>(bucketedMs), bucketed.size(), static_cast<long long>(allMs), all.size());
    // The goals are printed, not enforced: the status is 0 whatever the figures.
    return 0;
}
