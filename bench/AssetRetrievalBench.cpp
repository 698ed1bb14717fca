// How well feature prints find near-duplicates, against the palette distance alone: for every seed
// image, five edits (half size, JPEG at quality 40, 10% crop, brightness +10% and -10%, a slight hue
// shift) form its group; each image queries all others. Prints mean average precision and recall@5.

#include "BenchImages.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvImageCore/ZorvImageCodecEngine.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QImage preview(const QImage& image)
{
    return image.scaled(512, 512, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage jpeg(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return QImage::fromData(data, "jpeg");
}

QImage shifted(const QImage& image, int brightness, int hue)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QColor c = QColor::fromRgb(row[x]).toHsv();
            c.setHsv((c.hue() + hue + 360) % 360, c.saturation(), std::clamp(c.value() + brightness, 0, 255));
            row[x] = c.rgb();
        }
    }
    return out;
}

struct Entry
{
    int group;
    ZorvFeaturePrint print;
    std::vector<DesignRGBColor> palette;
};

struct Scores
{
    double meanAveragePrecision;
    double recallAt5;
};

Scores evaluate(const std::vector<Entry>& entries, const std::function<double(const Entry&, const Entry&)>& distance)
{
    double apSum = 0;
    double recallSum = 0;
    for (std::size_t q = 0; q < entries.size(); ++q) {
        std::vector<std::pair<double, bool>> ranked;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i != q) {
                ranked.emplace_back(distance(entries[q], entries[i]), entries[i].group == entries[q].group);
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const int relevant = static_cast<int>(std::count_if(ranked.begin(), ranked.end(), [](const auto& r) { return r.second; }));
        int hits = 0;
        double precisionSum = 0;
        int inTop5 = 0;
        for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
            if (ranked[rank].second) {
                ++hits;
                precisionSum += static_cast<double>(hits) / static_cast<double>(rank + 1);
                if (rank < 5) {
                    ++inTop5;
                }
            }
        }
        apSum += relevant > 0 ? precisionSum / relevant : 0;
        recallSum += relevant > 0 ? static_cast<double>(inTop5) / std::min(relevant, 5) : 0;
    }
    return {apSum / static_cast<double>(entries.size()), recallSum / static_cast<double>(entries.size())};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QList<QImage> seeds = BenchImages::seeds(48);
    if (seeds.size() < 4) {
        std::printf("Not enough seed images (install gnome-backgrounds and adwaita-icon-theme).\n");
        return 1;
    }
    std::vector<Entry> entries;
    QElapsedTimer printTimer;
    qint64 printNs = 0;
    int printCount = 0;
    for (int group = 0; group < seeds.size(); ++group) {
        const QImage& seed = seeds[group];
        const QImage variants[] = {
            seed,
            seed.scaled(seed.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            jpeg(seed, 40),
            seed.copy(seed.width() / 20, seed.height() / 20, seed.width() * 9 / 10, seed.height() * 9 / 10),
            shifted(preview(seed), 25, 0),
            shifted(preview(seed), -25, 8),
        };
        for (const QImage& variant : variants) {
            const QImage small = preview(variant);
            printTimer.start();
            const ZorvFeaturePrint print = *ZorvVisionServices::featurePrint(small);
            printNs += printTimer.nsecsElapsed();
            ++printCount;
            std::vector<DesignRGBColor> palette;
            for (const QString& hex : ZorvImageCodecEngine::extractDominantHexPalette(small, 6)) {
                palette.push_back(*DesignRGBColor::fromHex(hex));
            }
            entries.push_back({group, print, palette});
        }
    }
    const Scores prints = evaluate(entries, [](const Entry& a, const Entry& b) { return *a.print.distance(b.print); });
    const Scores palettes =
        evaluate(entries, [](const Entry& a, const Entry& b) { return averagePaletteDistance(a.palette, b.palette); });
    std::printf("%zu images in %lld groups; feature print %.2f ms each (512-pixel preview)\n", entries.size(),
                static_cast<long long>(seeds.size()), static_cast<double>(printNs) / printCount / 1e6);
    std::printf("feature print : mAP %.3f  recall@5 %.3f\n", prints.meanAveragePrecision, prints.recallAt5);
    std::printf("palette only  : mAP %.3f  recall@5 %.3f\n", palettes.meanAveragePrecision, palettes.recallAt5);
    return 0;
}
