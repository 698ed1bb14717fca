// The list models: the diffing step that keeps views in place, the asset grid and font list
// following the view model, and their delegates drawing through a proxy.

#include "ZorvDesignApp/ViewModels/AssetFilterResult.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetCardDelegate.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/DiffingListModel.h"
#include "ZorvDesignApp/Views/Fonts/FontFamilyListView.h"
#include "ZorvDesignApp/Views/Fonts/FontListModel.h"
#include "ZorvDesignApp/Views/ListSelectionMirror.h"
#include "support/DesignStudioFakes.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace {

// Two rows are the same row when their keys match; equality also compares the value, so a row with
// a kept key and a new value counts as changed, not as replaced.
struct Row
{
    int key;
    int value;
    bool operator==(const Row&) const = default;
};

// Counts rows, not signals, so an expectation holds however the model groups neighbouring rows
// into ranges. Removing 1, 3 and 5 from five rows adds up to 3 in one signal or in three.
class RowModel : public DiffingListModel<Row, int>
{
public:
    RowModel()
    {
        // The last row in Qt's row signals is inclusive, hence the + 1: rows 2 to 4 are three
        // rows.
        connect(this, &QAbstractItemModel::rowsInserted,
                [this](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
        connect(this, &QAbstractItemModel::rowsRemoved,
                [this](const QModelIndex&, int first, int last) { removed += last - first + 1; });
        connect(this, &QAbstractItemModel::modelReset, [this] { ++resets; });
        connect(this, &QAbstractItemModel::dataChanged,
                [this](const QModelIndex& a, const QModelIndex& b) { changed += b.row() - a.row() + 1; });
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void set(const std::vector<Row>& rows) { setItems(rows); }
    void clearCounts() { inserted = removed = resets = changed = 0; }

    int inserted = 0;
    int removed = 0;
    int resets = 0;
    int changed = 0;

protected:
    int keyOf(const Row& row) const override { return row.key; }
};

// All rows of one list share the value, so giving the same keys with another value makes every row
// an edited one.
std::vector<Row> rows(std::initializer_list<int> keys, int value = 0)
{
    std::vector<Row> result;
    for (const int key : keys) {
        result.push_back({key, value});
    }
    return result;
}

} // namespace

TEST(DiffingListModel, MovesBetweenListsWithTheFewestSignals)
{
    // The four numbers are the rows inserted and removed, the resets and the rows changed while
    // going from the first list to the second.
    const struct
    {
        std::vector<Row> from;
        std::vector<Row> to;
        int inserted, removed, resets, changed;
    } cases[] = {
        {rows({1, 2, 3, 4, 5}), rows({2, 4}), 0, 3, 0, 0}, // typing narrows the list
        {rows({2, 4}), rows({1, 2, 3, 4, 5}), 3, 0, 0, 0}, // and clearing widens it
        {rows({1, 2, 3}), rows({0, 1, 3, 6}), 2, 1, 0, 0}, // both at once
        {rows({1, 2, 3}), rows({1, 2, 3}), 0, 0, 0, 0},    // nothing
        {rows({1, 2, 3}), rows({1, 2, 3}, 7), 0, 0, 0, 3}, // same rows, new contents
        {rows({1, 2, 3}), rows({3, 1, 2}), 0, 0, 1, 0},    // reordered: reset
        {rows({1, 2, 3}), {}, 0, 3, 0, 0},
        {{}, rows({1, 2, 3}), 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RowModel model;
        model.set(c.from);
        // Filling the empty model signals as well, so the counts start again here and cover the
        // second step only.
        model.clearCounts();
        model.set(c.to);
        EXPECT_EQ(model.items(), c.to);
        EXPECT_EQ(model.inserted, c.inserted);
        EXPECT_EQ(model.removed, c.removed);
        EXPECT_EQ(model.resets, c.resets);
        EXPECT_EQ(model.changed, c.changed);
    }
    // Any two lists: the model always ends up holding exactly the new one, and every signal on the
    // way keeps the item model's contract (Qt's own checker aborts the run otherwise).
    QRandomGenerator random(7);
    // One model lives through all rounds, so each random list is the starting point for the next
    // one.
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int round = 0; round < 500; ++round) {
        std::vector<Row> next;
        // Keys go in ascending and unique, each with a chance of one in three, about ten rows a
        // list. The value is 0 or 1, so a key that stays between rounds often changes its contents
        // too.
        for (int key = 0; key < 30; ++key) {
            if (random.bounded(3) == 0) {
                next.push_back({key, static_cast<int>(random.bounded(2))});
            }
        }
        // About one list in five runs backwards, which puts rows shared with the previous list in
        // another order and reaches the reset path as well as the insert and remove path.
        if (random.bounded(5) == 0) {
            std::reverse(next.begin(), next.end());
        }
        model.set(next);
        // Stops at the first wrong round, since the later ones would start from a bad list.
        ASSERT_EQ(model.items(), next) << round;
        ASSERT_EQ(model.rowCount(), static_cast<int>(next.size()));
    }
}

TEST(AssetGridModel, FollowsFiltersEditsAndSimilarity)
{
    DesignStudioHarness harness;
    // Writes an 8 by 8 square of one colour and returns its path. The folder is made first because
    // QFile does not create it, and the file closes when the lambda ends, so its contents are on
    // disk before the import reads them.
    auto svg = [&](const QString& name, const char* fill) {
        const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8' fill='") +
            fill + "'/></svg>");
        return path;
    };
    DesignStudioViewModel& vm = harness.start();
    // Alpha and beta are nearly the same red and gamma is blue, which gives the similarity search
    // below a clear nearest match.
    vm.assets().importAssetURLs({svg("alpha.svg", "#FF0000"), svg("beta.svg", "#FF1010"), svg("gamma.svg", "#0000FF")});
    harness.drain();

    AssetGridModel model(vm.assets());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Removed adds up rows, while resets and changed add one for each signal whatever its range.
    // All three start after the import, so the first fill is not in them.
    int resets = 0;
    int removed = 0;
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int a, int b) { removed += b - a + 1; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    // Reads every row afresh through the display role, so a row left pointing at replaced data
    // would show up here.
    auto names = [&] {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row) {
            result.append(model.data(model.index(row)).toString());
        }
        return result;
    };
    EXPECT_EQ(names(), (QStringList{"gamma", "beta", "alpha"})) << "newest first";

    // The search reads paths too, and the fixture's folder has six random letters: "al" alone
    // was in it about once in a hundred runs.
    vm.assets().setAssetSearchQuery(QStringLiteral("a"));
    harness.drain();
    vm.assets().setAssetSearchQuery(QStringLiteral("alph"));
    harness.drain();
    EXPECT_EQ(names(), QStringList{"alpha"});
    // All three names contain "a", so the first query removes nothing; "alph" then drops gamma and
    // beta, two rows in all.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(resets, 0) << "typing never resets the grid";
    vm.assets().setAssetSearchQuery(QString());
    harness.drain();

    // With the search cleared, row 1 is beta again. The id is kept rather than the row, because
    // edits and searches can move rows.
    const QUuid beta = model.item(1).asset().id;
    vm.assets().setSelectedAssetID(beta);
    // Adding a tag works on the selected asset and the pending tag text, so both have to be set
    // before the call.
    vm.assets().setNewAssetTagText(QStringLiteral("Hero"));
    vm.assets().addTagToSelectedAsset();
    harness.drain();
    // The count runs since the model was connected, so filtering, selecting and typing the tag
    // signalled no change; the edit itself gave exactly one.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(model.data(model.index(model.rowOf(beta)), AssetGridModel::TagsRole).toStringList(),
              (QStringList{"svg", "Hero"}));
    // The rows that did not change now read the new list: the old one is gone.
    EXPECT_EQ(names(), (QStringList{"gamma", "beta", "alpha"}));

    // Row 2 is alpha. In the newest-first order gamma would lead, so beta in front shows that the
    // rows now follow colour distance.
    vm.assets().findVisuallySimilarAssets(model.item(2).asset());
    harness.drain();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.data(model.index(0), AssetGridModel::SimilarityPercentRole).isValid());
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("beta")) << "the nearest to alpha first";
    vm.assets().clearSimilaritySearch();
    // Leaving the similarity search brings the rows back at once, with no drain in between.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.data(model.index(0), AssetGridModel::SimilarityPercentRole).isValid());
}

// A search applies its result as row ranges worked out off the UI thread: the selected card stays
// selected while it is among the results, and the rows are those of the result.
TEST(AssetGridModel, AppliesResultsAsRowRangesAndKeepsTheSelection)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    // The start-up read has to finish before the test puts its own list in place.
    harness.drain(); // the catalog read
    std::vector<DesignAssetItem> list(40);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].id = QUuid::createUuid();
        // Every third index is a hero: 0, 3 and so on up to 39 make 14 heroes and 26 icons. The
        // path repeats the name and adds only "/w/", so a search that reads paths finds no extra
        // rows.
        list[i].name = QStringLiteral("%1-%2").arg(i % 3 == 0 ? QStringLiteral("hero") : QStringLiteral("icon")).arg(i);
        list[i].filePath = QStringLiteral("/w/") + list[i].name;
    }
    vm.assets().setAllAssets(list);
    harness.drain();
    QListView view;
    AssetGridModel model(vm.assets());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.setModel(&model);
    // The two callbacks translate between view rows and asset ids: the first gives the row of the
    // chosen asset, or -1 when none is chosen, and the second stores the id found at an index.
    new ListSelectionMirror(
        &view, [&] { return vm.assets().selectedAssetID() ? model.rowOf(*vm.assets().selectedAssetID()) : -1; },
        [&](const QModelIndex& index) { vm.assets().setSelectedAssetID(index.data(AssetGridModel::IdRole).toUuid()); });
    ASSERT_EQ(model.rowCount(), 40);
    const QUuid chosen = list[21].id; // "hero-21"
    vm.assets().setSelectedAssetID(chosen);
    // Connected after the choice was made, so that first change does not pass through here; the
    // view's row is selected by hand further down.
    QObject::connect(&vm.assets(), &AssetLibraryViewModel::selectedAssetIDChanged, view.selectionModel(), [&] {
        QModelIndex at = model.index(model.rowOf(chosen));
        view.selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
    });
    int resets = 0;
    int removals = 0;
    int insertions = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    // Gives an empty string unless exactly one row is selected, so a lost selection and a doubled
    // one both fail the comparison.
    auto selectedName = [&] {
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected.front().data().toString() : QString();
    };
    view.selectionModel()->select(model.index(model.rowOf(chosen)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selectedName(), QStringLiteral("hero-21"));

    // Each step starts with the row count the previous one left: 40, 14, 3, 14, 40. "hero-2"
    // matches 21, 24 and 27, since index 2 itself is an icon. Hero-21 is in every result, so its
    // selection should survive all four.
    const struct
    {
        const char* query;
        int rows;
        int before;
    } steps[] = {{"hero", 14, 40}, {"hero-2", 3, 14}, {"her", 14, 3}, {"", 40, 14}};
    for (const auto& step : steps) {
        vm.assets().setAssetSearchQuery(QString::fromLatin1(step.query));
        EXPECT_EQ(model.rowCount(), step.before) << "the rows wait for the result";
        harness.drain();
        ASSERT_EQ(model.rowCount(), step.rows) << step.query;
        EXPECT_EQ(selectedName(), QStringLiteral("hero-21")) << step.query;
        // The chosen card's row moves with each result: 21 in the full list, 7 among the heroes, 0
        // for "hero-2". Looking it up by id has to follow.
        EXPECT_EQ(model.data(model.index(model.rowOf(chosen))).toString(), QStringLiteral("hero-21"));
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_TRUE(model.data(model.index(row)).toString().contains(QString::fromLatin1(step.query)));
        }
    }
    EXPECT_EQ(resets, 0);
    // These count signals, not rows. Going from 40 rows to the heroes takes out 13 separate pairs
    // of icons, so the rows leave in many ranges and not as one block.
    EXPECT_GT(removals, 2);
    EXPECT_GT(insertions, 2);

    // A result the selected card is not in clears the view's selection, not the choice.
    vm.assets().setAssetSearchQuery(QStringLiteral("icon"));
    harness.drain();
    EXPECT_EQ(model.rowOf(chosen), -1);
    EXPECT_EQ(vm.assets().selectedAssetID(), chosen);
    vm.assets().setAssetSearchQuery(QString());
    harness.drain();
    EXPECT_EQ(model.rowOf(chosen), 21);
}

// The steps from one result to the next: by position within one list, by id across two (a
// changed item is signalled), none when the rows that stay change their order or the change
// comes in more pieces than a view should take at once.
TEST(AssetRowSteps, MatchRowsByPositionOrIdAndGiveUpWhenOrderOrPiecesSaySo)
{
    // Every item needs an id of its own, because rows from two different lists are matched by id.
    auto library = [](int count) {
        auto list = std::make_shared<std::vector<DesignAssetItem>>(static_cast<std::size_t>(count));
        for (DesignAssetItem& item : *list) {
            item.id = QUuid::createUuid();
        }
        return list;
    };
    const auto list = library(10);
    // The rows are indexes into the list, in display order.
    AssetFilterResult before{list, {1, 2, 3, 7}};
    using S = AssetRowStep;
    EXPECT_EQ(assetRowSteps(nullptr, *list, {0, 1}), (std::vector<S>{{S::insert, 2}}));
    EXPECT_EQ(assetRowSteps(&before, *list, {}), (std::vector<S>{{S::remove, 4}}));
    // Going from 1, 2, 3, 7 to 0, 2, 3, 8: row 1 goes, 0 comes in, 2 and 3 stay as one step, 7
    // goes and 8 comes in. Where both happen at one place, the removal is given first.
    EXPECT_EQ(assetRowSteps(&before, *list, {0, 2, 3, 8}),
              (std::vector<S>{{S::remove, 1}, {S::insert, 1}, {S::keep, 2}, {S::remove, 1}, {S::insert, 1}}));
    EXPECT_EQ(assetRowSteps(&before, *list, {1, 2, 3, 7}), (std::vector<S>{{S::keep, 4}}));
    EXPECT_FALSE(assetRowSteps(&before, *list, {7, 1}).has_value()) << "sorted by colour distance";

    // Another list (a tag was added): the same ids stay, the edited one changes.
    auto edited = std::make_shared<std::vector<DesignAssetItem>>(*list);
    (*edited)[2].tags = {QStringLiteral("Hero")};
    // The edited item has index 2, the second of the four rows shown, so one row is kept before it
    // and two after it.
    EXPECT_EQ(assetRowSteps(&before, *edited, {1, 2, 3, 7}),
              (std::vector<S>{{S::keep, 1}, {S::change, 1}, {S::keep, 2}}));

    // Dropping every second row alternates keep and remove one row at a time. With four times the
    // limit in rows, that makes far more steps than the limit allows.
    const auto large = library(int(maxAssetRowSteps) * 4);
    AssetFilterResult all{large, {}};
    std::vector<std::size_t> everyOther;
    for (std::size_t i = 0; i < large->size(); ++i) {
        all.rows.push_back(i);
        if (i % 2 == 0) {
            everyOther.push_back(i);
        }
    }
    EXPECT_FALSE(assetRowSteps(&all, *large, everyOther).has_value()) << "too many pieces";
    // The same rows would otherwise give a short answer (one kept, one changed, two removed), so
    // the missing result comes from the callback asking to stop.
    EXPECT_FALSE(assetRowSteps(&before, *edited, {1, 2}, [] { return true; }).has_value()) << "stopped";
}

TEST(FontListModel, FollowsTheFilterAndFavourites)
{
    DesignStudioHarness harness;
    harness.fontCatalogLoader = [] {
        std::vector<FontFamilyRecord> families(3);
        families[0].familyName = QStringLiteral("Alpha Sans");
        families[1].familyName = QStringLiteral("Beta Serif");
        families[2].familyName = QStringLiteral("Gamma Mono");
        return families;
    };
    DesignStudioViewModel& vm = harness.start();
    FontListModel model(vm.fonts());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    // Starting the view model loads no fonts: the list stays empty until this call and the drain
    // after it.
    vm.fonts().ensureFontsLoaded();
    harness.drain();
    ASSERT_EQ(model.rowCount(), 3);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The font filter acts within the call, so unlike the asset search no drain is needed before
    // counting. The lower-case query still finds "Beta Serif".
    vm.fonts().setFontSearchQuery(QStringLiteral("serif"));
    EXPECT_EQ(model.rowCount(), 1);
    vm.fonts().setFontSearchQuery(QString());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(resets, 0);
    // The test compares with the state read beforehand instead of assuming one. Row 2 is read both
    // times, so toggling a favourite must also leave the order alone.
    const bool before = model.data(model.index(2), FontListModel::IsFavoriteRole).toBool();
    vm.fonts().toggleFavoriteFont(QStringLiteral("Gamma Mono"));
    EXPECT_EQ(model.data(model.index(2), FontListModel::IsFavoriteRole).toBool(), !before);
}

// The delegates read rows only through the models' roles, so a proxy may sort or filter in
// between: a row drawn through a reversing proxy is the same picture as drawn from the model.
TEST(ListDelegates, DrawTheSameRowThroughAProxy)
{
    DesignStudioHarness harness;
    harness.fontCatalogLoader = [] {
        // The families differ in more than their names, and one becomes a favourite below, so
        // several roles have to come through the proxy correctly.
        std::vector<FontFamilyRecord> families(2);
        families[0].familyName = QStringLiteral("Alpha Sans");
        families[0].isMonospace = true;
        families[0].glyphCount = 420;
        families[1].familyName = QStringLiteral("Beta Serif");
        families[1].isVariable = true;
        return families;
    };
    DesignStudioViewModel& vm = harness.start();
    const QString folder = QDir(harness.folder.path()).filePath(QStringLiteral("files"));
    QDir().mkpath(folder);
    QStringList files;
    for (const char* name : {"red.svg", "blue.svg"}) {
        QFile out(QDir(folder).filePath(QString::fromLatin1(name)));
        out.open(QIODevice::WriteOnly);
        out.write(
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8' fill='") +
            (name[0] == 'r' ? "#FF0000" : "#0000FF") + "'/></svg>");
        files << out.fileName();
    }
    vm.assets().importAssetURLs(files);
    vm.fonts().ensureFontsLoaded();
    harness.drain();
    vm.fonts().toggleFavoriteFont(QStringLiteral("Alpha Sans"));

    AssetGridModel assets(vm.assets());
    // An empty thumbnail for every card keeps image loading out of the picture; the cards are
    // compared by the rest of what the delegate draws.
    AssetCardDelegate card(vm.assets(), [](const QString&, QSize) { return AssetCardDelegate::Thumbnail{}; });
    FontFamilyListView fonts(vm.fonts());
    QAbstractItemDelegate* row = fonts.itemDelegate();
    // Paints one row into an image of its own. The black fill matters because a new QImage has
    // undefined pixels, and any the delegate leaves untouched could differ between two drawings of
    // the same row.
    const auto draw = [](QAbstractItemDelegate& delegate, const QModelIndex& index, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), size);
        delegate.paint(&painter, option, index);
        return image;
    };
    const struct
    {
        QAbstractItemModel* model;
        QAbstractItemDelegate* delegate;
        QSize size;
    } lists[] = {{&assets, &card, {180, AssetCardDelegate::cardHeight()}},
                 {fonts.model(), row, {320, FontFamilyListView::rowHeight()}}};
    for (const auto& list : lists) {
        ASSERT_EQ(list.model->rowCount(), 2);
        QSortFilterProxyModel reversed;
        reversed.setSourceModel(list.model);
        // Sorts by display text, descending. The font rows Alpha, Beta become Beta, Alpha, and the
        // asset rows have to swap likewise.
        reversed.sort(0, Qt::DescendingOrder);
        for (int sourceRow = 0; sourceRow < 2; ++sourceRow) {
            const QModelIndex source = list.model->index(sourceRow, 0);
            const QModelIndex proxied = reversed.mapFromSource(source);
            // If the proxy kept the order, a delegate that used the proxy's row number directly on
            // the source model would still draw the right row and go unnoticed.
            ASSERT_NE(proxied.row(), sourceRow) << "the proxy reorders";
            EXPECT_EQ(draw(*list.delegate, proxied, list.size), draw(*list.delegate, source, list.size))
                << list.model->data(source).toString().toStdString();
        }
        EXPECT_NE(draw(*list.delegate, list.model->index(0, 0), list.size),
                  draw(*list.delegate, list.model->index(1, 0), list.size))
            << "the two rows differ, so the comparison means something";
    }
}
