// How well feature prints find edited copies. Each seed photo gets the edits designers make (a
// re-encode, tone changes, a tight crop, a slight rotation with a crop, a white moodboard frame with
// a caption, a picture placed tilted on a plain board, a heavy blur); the photo and its edits form one group, and every
// image queries all the others. Prints mean average precision, recall@5 and, per edit kind, how often the original
// lands in the edit's top 5 among the other photos and their edits — over all seeds and per seed set, so a gain on one
// set shows whether it holds on the other. Also the time of one print of a 512-pixel preview.

#include "BenchImages.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvImageCore/ZorvImageCodecEngine.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

using BenchImages::jpeg;
using BenchImages::preview;

// Brightness, contrast and saturation on every pixel, as a photo editor's sliders would.
QImage toned(const QImage& image, int brightness, double contrast, double saturation, int hue)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QColor c = QColor::fromRgb(row[x]).toHsv();
            const int value = static_cast<int>(std::lround((c.value() - 128) * contrast + 128)) + brightness;
            c.setHsv((c.hue() + hue + 360) % 360, std::clamp(static_cast<int>(c.saturation() * saturation), 0, 255),
                     std::clamp(value, 0, 255));
            row[x] = c.rgb();
        }
    }
    return out;
}

QImage centreCrop(const QImage& image, double fraction)
{
    const int w = static_cast<int>(image.width() * fraction);
    const int h = static_cast<int>(image.height() * fraction);
    return image.copy((image.width() - w) / 2, (image.height() - h) / 2, w, h);
}

// Rotated, then cropped to the largest centred rectangle of the same shape with no empty corner.
QImage rotatedAndCropped(const QImage& image, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    const double aspect = static_cast<double>(image.width()) / image.height();
    const double scale = 1 / (std::cos(radians) + std::sin(radians) * std::max(aspect, 1 / aspect));
    const QImage rotated = image.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    const int w = static_cast<int>(image.width() * scale);
    const int h = static_cast<int>(image.height() * scale);
    return rotated.copy((rotated.width() - w) / 2, (rotated.height() - h) / 2, w, h);
}

// Placed tilted on a plain moodboard: rotated within the picture's bounding box, its corners
// filled with the board's colour, then trimmed a little on every side. The angle runs from 5 to
// 10 degrees either way, by seed.
QImage tiltedOnBoard(const QImage& image, int index)
{
    const double degrees = (5 + index % 6) * (index % 2 == 0 ? 1 : -1);
    const QTransform rotation = QTransform().rotate(degrees);
    const QRect bounds = rotation.mapRect(QRectF(image.rect())).toAlignedRect();
    QImage board(bounds.size(), QImage::Format_RGB32);
    board.fill(index % 3 == 0 ? QColor(244, 242, 238) : QColor(Qt::white));
    QPainter painter(&board);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(board.width() / 2.0, board.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
    painter.end();
    const int dx = board.width() * 4 / 100;
    const int dy = board.height() * 4 / 100;
    return board.copy(dx, dy, board.width() - 2 * dx, board.height() - 2 * dy);
}

// A moodboard card: an 8% white margin and a line of caption under the photo.
QImage framedWithCaption(const QImage& image, int index)
{
    const int margin = image.width() * 8 / 100;
    const int captionHeight = image.width() * 7 / 100;
    QImage card(image.width() + 2 * margin, image.height() + 2 * margin + captionHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.drawImage(margin, margin, image);
    QFont font;
    font.setPixelSize(std::max(8, captionHeight * 6 / 10));
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRect(margin, margin + image.height() + margin / 2, image.width(), captionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Moodboard %1 — client review, v2").arg(index));
    return card;
}

QImage heavyBlur(const QImage& image)
{
    return image.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct EditKind
{
    const char* name;
    std::function<QImage(const QImage&, int)> make;
};

const std::vector<EditKind>& editKinds()
{
    static const std::vector<EditKind> kinds = {
        {"half size",
         [](const QImage& s, int) { return s.scaled(s.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }},
        {"JPEG quality 40", [](const QImage& s, int) { return jpeg(s, 40); }},
        {"brightness +10%", [](const QImage& s, int) { return toned(preview(s), 25, 1.0, 1.0, 0); }},
        {"brightness -10%, hue +8", [](const QImage& s, int) { return toned(preview(s), -25, 1.0, 1.0, 8); }},
        {"tone + saturation + JPEG 20",
         [](const QImage& s, int) { return jpeg(toned(preview(s), 10, 1.25, 0.6, 0), 20); }},
        {"heavy blur (120 px)", [](const QImage& s, int) { return heavyBlur(s); }},
        {"centre crop 60%", [](const QImage& s, int) { return centreCrop(s, 0.6); }},
        {"rotation 7 deg + crop", [](const QImage& s, int) { return rotatedAndCropped(s, 7); }},
        {"white frame 8% + caption", [](const QImage& s, int i) { return framedWithCaption(s, i); }},
        {"tilted 5-10 deg on a board + trim", [](const QImage& s, int i) { return tiltedOnBoard(s, i); }},
    };
    return kinds;
}

struct Entry
{
    int group;
    int set;
    int kind; // -1 for the original
    QString file;
    ZorvFeaturePrint print;
    std::vector<DesignRGBColor> palette;
};

using Distance = std::function<double(const Entry&, const Entry&)>;

struct Scores
{
    double meanAveragePrecision = 0;
    double recallAt5 = 0;
    std::vector<double> originalInTop5;       // per edit kind
    std::vector<double> kindAveragePrecision; // mean average precision of each edit kind's queries
};

// Over the queries of `set` (all sets for -1), ranked against every other image of every set.
Scores evaluate(const std::vector<Entry>& entries, const Distance& distance, int set)
{
    Scores scores;
    std::vector<int> kindQueries(editKinds().size(), 0);
    std::vector<int> kindHits(editKinds().size(), 0);
    std::vector<double> kindPrecision(editKinds().size(), 0);
    int queries = 0;
    for (std::size_t q = 0; q < entries.size(); ++q) {
        if (set >= 0 && entries[q].set != set) {
            continue;
        }
        ++queries;
        struct Ranked
        {
            double distance;
            bool relevant;
            bool original;
        };
        std::vector<Ranked> ranked;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i != q) {
                const bool relevant = entries[i].group == entries[q].group;
                ranked.push_back({distance(entries[q], entries[i]), relevant, relevant && entries[i].kind < 0});
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
        const auto relevant = std::count_if(ranked.begin(), ranked.end(), [](const Ranked& r) { return r.relevant; });
        // The edit's own original against the other photos and their edits; the original's other
        // edits stand aside, since finding them first is no miss.
        double originalDistance = 0;
        for (const Ranked& r : ranked) {
            originalDistance = r.original ? r.distance : originalDistance;
        }
        const auto closerStrangers = std::count_if(ranked.begin(), ranked.end(), [&](const Ranked& r) {
            return !r.relevant && r.distance <= originalDistance;
        });
        const bool originalInTop5 = closerStrangers < 5;
        int hits = 0;
        int inTop5 = 0;
        double precisionSum = 0;
        for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
            if (ranked[rank].relevant) {
                ++hits;
                precisionSum += static_cast<double>(hits) / static_cast<double>(rank + 1);
                inTop5 += rank < 5 ? 1 : 0;
            }
        }
        const double averagePrecision = relevant > 0 ? precisionSum / static_cast<double>(relevant) : 0;
        scores.meanAveragePrecision += averagePrecision;
        scores.recallAt5 += relevant > 0 ? inTop5 / static_cast<double>(std::min<long>(relevant, 5)) : 0;
        if (entries[q].kind >= 0 && !originalInTop5 && set < 0 && qEnvironmentVariableIsSet("ZORV_BENCH_MISSES")) {
            std::printf("  miss: %s, %s\n", qPrintable(entries[q].file),
                        editKinds()[static_cast<std::size_t>(entries[q].kind)].name);
        }
        if (entries[q].kind >= 0) {
            ++kindQueries[static_cast<std::size_t>(entries[q].kind)];
            kindHits[static_cast<std::size_t>(entries[q].kind)] += originalInTop5 ? 1 : 0;
            kindPrecision[static_cast<std::size_t>(entries[q].kind)] += averagePrecision;
        }
    }
    scores.meanAveragePrecision /= std::max(queries, 1);
    scores.recallAt5 /= std::max(queries, 1);
    for (std::size_t k = 0; k < kindQueries.size(); ++k) {
        scores.originalInTop5.push_back(kindQueries[k] > 0 ? static_cast<double>(kindHits[k]) / kindQueries[k] : 0);
        scores.kindAveragePrecision.push_back(kindQueries[k] > 0 ? kindPrecision[k] / kindQueries[k] : 0);
    }
    return scores;
}

void report(const char* title, const std::vector<Entry>& entries, const Distance& distance, const QStringList& sets)
{
    std::vector<Scores> columns = {evaluate(entries, distance, -1)};
    for (int s = 0; s < sets.size(); ++s) {
        columns.push_back(evaluate(entries, distance, s));
    }
    std::printf("\n%s — original found in the edit's top 5\n%-34s %8s", title, "edit", "all");
    for (const QString& set : sets) {
        std::printf(" %10s", qPrintable(set));
    }
    std::printf(" %10s\n", "mAP (all)");
    for (std::size_t k = 0; k < editKinds().size(); ++k) {
        std::printf("%-34s %8.2f", editKinds()[k].name, columns[0].originalInTop5[k]);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            std::printf(" %10.2f", columns[c].originalInTop5[k]);
        }
        std::printf(" %10.3f\n", columns[0].kindAveragePrecision[k]);
    }
    std::printf("%-34s %8.3f", "mAP", columns[0].meanAveragePrecision);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        std::printf(" %10.3f", columns[c].meanAveragePrecision);
    }
    std::printf("\n%-34s %8.3f", "recall@5", columns[0].recallAt5);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        std::printf(" %10.3f", columns[c].recallAt5);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QList<BenchImages::SeedSet> sets = BenchImages::photoSets(1600);
    QStringList setNames;
    for (const BenchImages::SeedSet& set : sets) {
        setNames.append(set.name);
        std::printf("%s: %lld images\n", qPrintable(set.name), static_cast<long long>(set.images.size()));
    }
    if (setNames.isEmpty()) {
        std::printf("No seed photos (install mate-backgrounds, ukui-wallpapers and gnome-backgrounds).\n");
        return 1;
    }
    std::vector<Entry> entries;
    QElapsedTimer printTimer;
    qint64 printNs = 0;
    int printCount = 0;
    int group = 0;
    for (int s = 0; s < sets.size(); ++s) {
        const int firstGroup = group;
        for (const QImage& seed : sets[s].images) {
            for (int kind = -1; kind < static_cast<int>(editKinds().size()); ++kind) {
                const QImage variant = kind < 0 ? seed : editKinds()[static_cast<std::size_t>(kind)].make(seed, group);
                const QImage small = preview(variant);
                printTimer.start();
                const ZorvFeaturePrint print = *ZorvVisionServices::featurePrint(small);
                printNs += printTimer.nsecsElapsed();
                ++printCount;
                std::vector<DesignRGBColor> palette;
                for (const QString& hex : ZorvImageCodecEngine::extractDominantHexPalette(small, 6)) {
                    palette.push_back(*DesignRGBColor::fromHex(hex));
                }
                entries.push_back({group, s, kind, sets[s].files[group - firstGroup], print, palette});
            }
            ++group;
        }
    }
    std::printf("%zu images in %d groups; feature print %.3f ms each (512-pixel preview, one core)\n", entries.size(),
                group, static_cast<double>(printNs) / printCount / 1e6);
    report(
        "feature print", entries, [](const Entry& a, const Entry& b) { return *a.print.distance(b.print); }, setNames);
    report(
        "palette only", entries,
        [](const Entry& a, const Entry& b) { return averagePaletteDistance(a.palette, b.palette); }, setNames);
    return 0;
}
