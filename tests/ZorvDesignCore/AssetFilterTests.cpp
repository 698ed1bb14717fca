// The library's filter rules, checked against the rules as first written (kept here word for
// word), over random libraries and queries.

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QRandomGenerator>

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Returns the indices of the matching items. An item must pass format, tag and text in turn;
// without a target colour the result keeps list order, with one it is sorted by distance.
std::vector<std::size_t> referenceFilter(const std::vector<DesignAssetItem>& items, const AssetFilter& f)
{
    const QString needle = f.query.trimmed().toLower();
    // A colour that cannot be read leaves no target, so the colour rule is dropped rather than
    // matching nothing.
    const auto target = f.nearColorHex ? DesignRGBColor::fromHex(*f.nearColorHex) : std::nullopt;
    std::vector<std::size_t> result;
    std::vector<std::pair<double, std::size_t>> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DesignAssetItem& item = items[i];
        if (f.format && item.format != *f.format) {
            continue;
        }
        // A tag must match as a whole, ignoring case, while the text search below accepts a part.
        // An empty tag counts as no tag filter.
        if (f.tag && !f.tag->isEmpty() && std::none_of(item.tags.begin(), item.tags.end(), [&](const QString& t) {
                return t.compare(*f.tag, Qt::CaseInsensitive) == 0;
            })) {
            continue;
        }
        auto has = [&](const QString& text) { return text.toLower().contains(needle); };
        // One hit in the name, path, tags or colours is enough: "ff6b" finds an item through its
        // colour "#FF6B9D".
        if (!needle.isEmpty() &&
            !(has(item.name) || has(item.filePath) || std::any_of(item.tags.begin(), item.tags.end(), has) ||
              std::any_of(item.dominantHexColors.begin(), item.dominantHexColors.end(), has))) {
            continue;
        }
        if (target) {
            const OKLabColor lab = ColorAndGeometryEngine::toOKLab(*target);
            // Starts at infinity, so an item without a readable colour stays outside any finite
            // limit. Otherwise the item's closest colour counts.
            double distance = std::numeric_limits<double>::infinity();
            for (const QString& hex : item.dominantHexColors) {
                if (const auto color = DesignRGBColor::fromHex(hex)) {
                    distance = std::min(
                        distance, ColorAndGeometryEngine::labDistance(lab, ColorAndGeometryEngine::toOKLab(*color)));
                }
            }
            if (distance <= f.maxColorDistance) {
                kept.emplace_back(distance, i);
            }
            continue;
        }
        result.push_back(i);
    }
    // Stable, so items at the same distance keep their list order. Ties are common here, since the
    // libraries draw from a few fixed colours.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : kept) {
        result.push_back(entry.second);
    }
    return result;
}

// Needs a list that is not empty.
QString pick(QRandomGenerator& random, const QStringList& from)
{
    return from[int(random.bounded(from.size()))];
}

} // namespace

TEST(AssetFilter, MatchesTheFirstRulesOverRandomLibrariesAndNarrowsWithoutChangingResults)
{
    // A fixed seed repeats the same libraries and queries on each run. The item ids do differ, but
    // the filter rules do not look at them.
    QRandomGenerator random(20270104);
    // The Turkish words test case rules beyond ASCII: "ışık" in upper case starts with a plain I,
    // which folds to i and not to ı, so as a tag filter it does not find the original word.
    const QStringList words{"Hero", "logo", "İkon", "banner", "ışık", "Kit", "shot"};
    // The first two colours differ by one step of blue, which gives nearly equal distances;
    // "nonsense" cannot be read, either as an item's colour or as a target.
    const QStringList hexes{"#FF6B9D", "#FF6B9E", "#0EA5E9", "#111111", "#FAFAFA", "#12AB34", "nonsense"};
    const DesignAssetFormat formats[] = {DesignAssetFormat::png, DesignAssetFormat::svg, DesignAssetFormat::jpg};
    for (int library = 0; library < 40; ++library) {
        std::vector<DesignAssetItem> items(random.bounded(1, 200));
        for (DesignAssetItem& item : items) {
            item.id = QUuid::createUuid();
            item.name = pick(random, words) + QString::number(random.bounded(100));
            item.filePath = QStringLiteral("/w/") + pick(random, words) + QStringLiteral("/") + item.name;
            item.format = formats[random.bounded(3)];
            for (int t = int(random.bounded(3)); t > 0; --t) {
                item.tags.append(pick(random, words));
            }
            for (int c = int(random.bounded(4)); c > 0; --c) {
                item.dominantHexColors.append(pick(random, hexes));
            }
        }
        // Search texts made once per item, in the same order as the items, because the filter
        // looks them up by index.
        std::vector<QByteArray> texts;
        for (const DesignAssetItem& item : items) {
            texts.push_back(AssetLibraryEngine::searchText(item));
        }
        for (int query = 0; query < 25; ++query) {
            AssetFilter filter;
            // Adds an empty query, a piece of a colour code and "/w/", which is in each item's
            // path.
            const QString word =
                pick(random, words + QStringList{QString(), QStringLiteral("ff6b"), QStringLiteral("/w/")});
            // A beginning of the word, from no letters up to the whole of it.
            filter.query = word.left(int(random.bounded(word.size() + 1)));
            if (random.bounded(4) == 0) {
                filter.tag = pick(random, words).toUpper();
            }
            if (random.bounded(4) == 0) {
                filter.format = formats[random.bounded(3)];
            }
            if (random.bounded(3) == 0) {
                filter.nearColorHex = pick(random, hexes);
                filter.maxColorDistance = random.bounded(1, 40) / 100.0;
            }
            const std::vector<std::size_t> expected = referenceFilter(items, filter);
            // The same answer is required with and without the prepared texts, so they may change
            // the speed but not the result.
            EXPECT_EQ(AssetLibraryEngine::filterIndices(items, filter), expected) << filter.query.toStdString();
            EXPECT_EQ(AssetLibraryEngine::filterIndices(items, filter, &texts), expected) << filter.query.toStdString();
            // A longer text over the shorter one's result, as typing does.
            AssetFilter longer = filter;
            // One to three letters more, cut off at the end of the word, so the text can also stay
            // the same; that must count as narrowing too.
            longer.query = word.left(int(filter.query.size()) + 1 + int(random.bounded(3)));
            ASSERT_TRUE(longer.narrows(filter));
            // Searches only within the earlier result. With a colour filter those indices come in
            // distance order, not list order, and the outcome must still equal a full search.
            const auto narrowed = AssetLibraryEngine::filterIndices(items, longer, &texts, &expected);
            EXPECT_EQ(narrowed, referenceFilter(items, longer)) << longer.query.toStdString();
        }
    }
}

TEST(AssetFilter, StopsWhenAskedAndKnowsWhatNarrows)
{
    std::vector<DesignAssetItem> items(10000);
    int checks = 0;
    // The callback lets the first check pass and stops at the second. A stopped search gives no
    // value, which differs from an empty result; 10000 items are enough for a second check to
    // happen.
    EXPECT_FALSE(AssetLibraryEngine::filterIndices(items, {}, nullptr, nullptr, [&] { return ++checks > 1; }));
    // An empty filter keeps each item when the search is not stopped.
    EXPECT_EQ(AssetLibraryEngine::filterIndices(items, {}, nullptr, nullptr, [] { return false; })->size(),
              items.size());
    const AssetFilter hero{QStringLiteral("Hero")};
    // Space and case are set aside first: "heroes" contains "hero", so its matches lie within the
    // earlier ones. The shorter "her" can match more and needs a full search.
    EXPECT_TRUE((AssetFilter{QStringLiteral(" heroes")}).narrows(hero));
    EXPECT_FALSE((AssetFilter{QStringLiteral("her")}).narrows(hero));
    EXPECT_FALSE((AssetFilter{QStringLiteral("hero"), QStringLiteral("kit")}).narrows(hero)) << "another tag";
}
