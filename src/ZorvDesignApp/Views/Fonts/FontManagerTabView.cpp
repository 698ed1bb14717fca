/*
 * Builds the font tab, a sidebar of search, filters, collections and family list beside a specimen
 * stage, and keeps it in step with the view model. User input is written to the view model, and
 * its change signals then run small refresh methods that update the widgets, so changes made
 * elsewhere arrive by the same path. The widgets are created without texts; retranslate fills
 * these in and also rebuilds the collection chips. Families dragged from the list are taken by an
 * event filter on those chips.
 */
#include "FontManagerTabView.h"

#include "FontFamilyListView.h"
#include "FontManagerLocalState.h"
#include "FontSpecimenStage.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Fonts/FontListModel.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct CategoryLabel
{
    FontFilterCategory category;
    const char* en;
    const char* tr;
};

// The order is shared with m_categoryChips: one chip is made per entry, and retranslate and
// refreshChips pair the two by position.
const CategoryLabel kCategories[] = {
    {FontFilterCategory::all, "All", "Tümü"},
    {FontFilterCategory::sans, "Sans", "Sans"},
    {FontFilterCategory::serif, "Serif", "Serif"},
    {FontFilterCategory::mono, "Mono", "Mono"},
    {FontFilterCategory::variable, "Variable", "Değişken"},
    {FontFilterCategory::favorites, "Favorites", "Favoriler"},
};

} // namespace

// Creates the widgets in sidebar order, connects the view model, and only then fills in texts and
// state. The refresh methods use nearly every widget, the list's model included, so they cannot
// run earlier.
FontManagerTabView::FontManagerTabView(FontLibraryViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_state(new FontManagerLocalState(this))
{
    setObjectName(QStringLiteral("FontManagerTabView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("fontSidebar"));
    sidebar->setFixedWidth(zorvTextPixels(sidebarWidth));
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(16, 16, 12, 0);
    side->setSpacing(10);

    m_count = zorvLabel(QString(), zorvUIFont(12, QFont::DemiBold), ZorvGlassTokens::textSecondary(), sidebar);
    m_count->setObjectName(QStringLiteral("familyCount"));
    side->addWidget(m_count);

    m_search = new StudioSearchField(sidebar);
    m_search->setObjectName(QStringLiteral("fontSearch"));
    // textEdited fires for the user's typing only, so text set from the view model does not come
    // back as a new query.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setFontSearchQuery(text); });
    side->addWidget(m_search);

    auto* chipBox = new QWidget(sidebar);
    auto* chips = new ZorvFlowLayout(chipBox, 6, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const CategoryLabel& entry : kCategories) {
        QPushButton* chip =
            studioChip(QStringLiteral("category_") + FontFilterCategoryCases::rawValue(entry.category), chipBox);
        const FontFilterCategory category = entry.category;
        connect(chip, &QPushButton::clicked, this, [this, category] { m_viewModel.setFontCategory(category); });
        chips->addWidget(chip);
        m_categoryChips.push_back(chip);
    }
    side->addWidget(chipBox);

    // Families that write a script, by fontconfig's language coverage.
    m_script = new QComboBox(sidebar);
    m_script->setObjectName(QStringLiteral("fontScript"));
    m_script->setFont(zorvUIFont(12));
    // Item 0 stands for all scripts and carries no data. The scripts follow from item 1 with their
    // language as data, and the visible names are set in retranslate.
    m_script->addItem(QString());
    for (const FontScript& script : FontScriptCoverage::scripts()) {
        m_script->addItem(QString(), script.language);
    }
    // activated fires only when the user picks an item, so refreshScript can move the index
    // without writing to the view model. Item 0 reads back as an empty string, which becomes
    // nullopt, meaning no script filter.
    connect(m_script, &QComboBox::activated, this, [this](int index) {
        const QString language = m_script->itemData(index).toString();
        m_viewModel.setFontLanguage(language.isEmpty() ? std::nullopt : std::optional<QString>(language));
    });
    side->addWidget(m_script);

    m_collectionsHeading = studioSectionHeading(sidebar);
    side->addWidget(m_collectionsHeading);
    auto* create = new QHBoxLayout();
    create->setSpacing(6);
    m_collectionName = new QLineEdit(sidebar);
    m_collectionName->setObjectName(QStringLiteral("collectionName"));
    m_collectionName->setFixedWidth(zorvTextPixels(110));
    m_collectionName->setFont(zorvUIFont(12));
    connect(m_collectionName, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setNewFontCollectionName(text); });
    connect(m_collectionName, &QLineEdit::returnPressed, this, [this] { m_viewModel.createFontCollection(); });
    create->addWidget(m_collectionName);
    m_newCollection = studioChip(QStringLiteral("newCollection"), sidebar);
    m_collectionName->setFixedHeight(m_newCollection->sizeHint().height()); // one line with "+ New"
    // A blank name, spaces included, moves the focus to the name field. The view model is asked to
    // create the collection in either case.
    connect(m_newCollection, &QPushButton::clicked, this, [this] {
        if (m_viewModel.newFontCollectionName().trimmed().isEmpty()) {
            m_collectionName->setFocus(Qt::OtherFocusReason); // where the missing name goes
        }
        m_viewModel.createFontCollection();
    });
    create->addWidget(m_newCollection);
    create->addStretch(1);
    side->addLayout(create);
    m_collectionBox = new QWidget(sidebar);
    m_collectionFlow = new ZorvFlowLayout(m_collectionBox, 6, 6);
    m_collectionFlow->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_collectionBox);
    side->addWidget(zorvDivider(sidebar));

    // Two pages, the busy bar and the family list, share one place; refreshLoading picks the one
    // that shows.
    m_listStack = new QStackedWidget(sidebar);
    m_loading = new QWidget(m_listStack);
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 24, 0, 0);
    auto* bar = new QProgressBar(m_loading);
    bar->setRange(0, 0); // busy: the catalog does not report how far it is
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    loading->addWidget(bar);
    m_loadingText = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), m_loading);
    m_loadingText->setObjectName(QStringLiteral("fontLoadingText"));
    m_loadingText->setWordWrap(true);
    loading->addWidget(m_loadingText);
    loading->addStretch(1);
    m_listStack->addWidget(m_loading);
    m_list = new FontFamilyListView(viewModel, m_listStack);
    connect(m_list, &FontFamilyListView::familyChosen, this, &FontManagerTabView::chooseFamily);
    m_listStack->addWidget(m_list);
    side->addWidget(m_listStack, 1);
    row->addWidget(sidebar);

    row->addWidget(zorvDivider(this, Qt::Vertical));

    // The stage works on the same state object that chooseFamily writes to, so a newly chosen
    // family's face reaches it without a direct call.
    m_stage = new FontSpecimenStage(viewModel, *m_state, this);
    row->addWidget(m_stage, 1);

    // The count depends only on the number of rows, so it listens for rows added, rows removed and
    // a full reset. Moved or altered rows leave it as it is.
    FontListModel* model = m_list->fontModel();
    connect(model, &QAbstractItemModel::rowsInserted, this, &FontManagerTabView::refreshCount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FontManagerTabView::refreshCount);
    connect(model, &QAbstractItemModel::modelReset, this, &FontManagerTabView::refreshCount);
    connect(&viewModel, &FontLibraryViewModel::fontCategoryChanged, this, &FontManagerTabView::refreshChips);
    connect(&viewModel, &FontLibraryViewModel::selectedFontCollectionIDChanged, this,
            &FontManagerTabView::refreshChips);
    connect(&viewModel, &FontLibraryViewModel::fontLanguageChanged, this, &FontManagerTabView::refreshScript);
    connect(&viewModel, &FontLibraryViewModel::fontCollectionsChanged, this, &FontManagerTabView::rebuildCollections);
    connect(&viewModel, &FontLibraryViewModel::isLoadingFontsChanged, this, &FontManagerTabView::refreshLoading);
    // The search placeholder contains the total number of families, so a changed catalog needs the
    // texts set again even though the language is the same.
    connect(&viewModel, &FontLibraryViewModel::allFontFamiliesChanged, this, &FontManagerTabView::retranslate);
    connect(&viewModel, &FontLibraryViewModel::fontSearchQueryChanged, this,
            [this] { m_search->showText(m_viewModel.fontSearchQuery()); });
    // The comparison keeps typing undisturbed: an edit goes to the view model and comes back as
    // this signal with equal text, and calling setText then would throw the cursor to the end.
    connect(&viewModel, &FontLibraryViewModel::newFontCollectionNameChanged, this, [this] {
        if (m_collectionName->text() != m_viewModel.newFontCollectionName()) {
            m_collectionName->setText(m_viewModel.newFontCollectionName());
        }
    });
    connect(&viewModel, &FontLibraryViewModel::languageChanged, this, &FontManagerTabView::retranslate);
    // Brings the new widgets up to what the view model already holds, as no signal will announce
    // that. The chips need no call of their own, because retranslate rebuilds the collections and
    // that ends in refreshChips.
    retranslate();
    m_search->showText(viewModel.fontSearchQuery());
    m_collectionName->setText(viewModel.newFontCollectionName());
    refreshLoading();
    refreshScript();
}

// Asking for the fonts on show, not in the constructor, means that building the tab does not by
// itself start a catalog scan.
void FontManagerTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_viewModel.ensureFontsLoaded(); // the catalog itself loads once
}

// Selects the family and resets the face to its primary one. Between the two calls the state still
// names the old family's face, but activeFace finds no such face in the new family and falls back
// to its primary. A name missing from the catalog clears the face.
void FontManagerTabView::chooseFamily(const QString& familyName)
{
    m_viewModel.setSelectedFontFamilyName(familyName);
    std::optional<QString> primary;
    for (const FontFamilyRecord& family : m_viewModel.allFontFamilies()) {
        if (family.familyName == familyName) {
            primary = family.primaryPostScriptName;
            break;
        }
    }
    m_state->setSelectedFacePostScript(primary);
}

// Sets every text the tab shows outside the list and the stage, and can run any number of times.
// With 412 families in the catalog the English placeholder reads "Search 412 fonts...", whatever
// the current filter lets through.
void FontManagerTabView::retranslate()
{
    const FontLibraryViewModel& vm = m_viewModel;
    const QString total = QString::number(vm.allFontFamilies().size());
    m_search->setPlaceholderText(vm.t(QStringLiteral("Search ") + total + QStringLiteral(" fonts..."),
                                      total + QStringLiteral(" font içinde ara...")));
    ZorvAccessibility::nameByPlaceholder(m_search);
    for (std::size_t i = 0; i < m_categoryChips.size(); ++i) {
        // The table holds UTF-8 bytes, and the Turkish labels have letters outside ASCII, so they
        // are decoded as such.
        m_categoryChips[i]->setText(vm.t(QString::fromUtf8(kCategories[i].en), QString::fromUtf8(kCategories[i].tr)));
    }
    m_script->setItemText(0, vm.t(QStringLiteral("All Scripts"), QStringLiteral("Tüm Yazı Sistemleri")));
    for (std::size_t i = 0; i < FontScriptCoverage::scripts().size(); ++i) {
        const FontScript& script = FontScriptCoverage::scripts()[i];
        // The offset of 1 skips the "All Scripts" item: script 0 is item 1. Only the text is
        // replaced, so the language data and the current choice stay.
        m_script->setItemText(static_cast<int>(i) + 1, vm.t(script.titleEN, script.titleTR));
    }
    m_script->setAccessibleName(vm.t(QStringLiteral("Script"), QStringLiteral("Yazı Sistemi")));
    m_collectionsHeading->setText(vm.t(QStringLiteral("Collections"), QStringLiteral("Koleksiyonlar")));
    m_newCollection->setText(vm.t(QStringLiteral("+ New"), QStringLiteral("+ Yeni")));
    m_collectionName->setPlaceholderText(vm.t(QStringLiteral("Collection name"), QStringLiteral("Koleksiyon adı")));
    ZorvAccessibility::nameByPlaceholder(m_collectionName);
    m_loadingText->setText(
        vm.t(QStringLiteral("Scanning system font catalog..."), QStringLiteral("Sistem font kataloğu taranıyor...")));
    // Both of these build translated strings of their own, so a language change has to run them as
    // well.
    refreshCount();
    rebuildCollections();
}

// Counts the rows left after filtering, unlike the placeholder, which shows the whole catalog.
void FontManagerTabView::refreshCount()
{
    const int count = m_list->fontModel()->rowCount();
    m_count->setText(
        count == 1 ? m_viewModel.t(QStringLiteral("1 family"), QStringLiteral("1 aile"))
                   : m_viewModel.t(QStringLiteral("%1 families").arg(count), QStringLiteral("%1 aile").arg(count)));
}

// Marks the chips that match the view model's category and collection. Collection chip 0 is "All
// Families" and stands for no collection; chip i stands for collection i - 1, so with three
// collections chip 2 belongs to collections[1].
void FontManagerTabView::refreshChips()
{
    for (std::size_t i = 0; i < m_categoryChips.size(); ++i) {
        studioSetChipSelected(m_categoryChips[i], kCategories[i].category == m_viewModel.fontCategory());
    }
    const std::optional<QUuid>& chosen = m_viewModel.selectedFontCollectionID();
    const std::vector<FontCollection>& collections = m_viewModel.fontCollections();
    for (std::size_t i = 0; i < m_collectionChips.size(); ++i) {
        const std::optional<QUuid> id = i == 0 ? std::nullopt : std::optional<QUuid>(collections[i - 1].id);
        studioSetChipSelected(m_collectionChips[i], id == chosen);
    }
}

// Shows the view model's script in the box. An unset language ends at item 0, and so does one that
// no item carries, since findData then gives -1 and max lifts it to 0.
void FontManagerTabView::refreshScript()
{
    const int index = m_script->findData(m_viewModel.fontLanguage().value_or(QString()));
    m_script->setCurrentIndex(std::max(index, 0));
}

// Replaces all the collection chips instead of patching them, since names, counts and order may
// all have changed. "All Families" is made first because refreshChips relies on it being chip 0.
void FontManagerTabView::rebuildCollections()
{
    for (QPushButton* chip : m_collectionChips) {
        m_collectionFlow->removeWidget(chip);
        // The chip may be the one whose click is being handled; hidden, it is no longer drawn under the new ones.
        chip->hide();
        chip->deleteLater();
    }
    m_collectionChips.clear();
    QPushButton* all = studioChip(QStringLiteral("collection_all"), m_collectionBox);
    all->setText(m_viewModel.t(QStringLiteral("All Families"), QStringLiteral("Tüm Aileler")));
    connect(all, &QPushButton::clicked, this, [this] { m_viewModel.setSelectedFontCollectionID(std::nullopt); });
    m_collectionFlow->addWidget(all);
    m_collectionChips.push_back(all);
    for (const FontCollection& collection : m_viewModel.fontCollections()) {
        QPushButton* chip =
            studioChip(QStringLiteral("collection_") + collection.id.toString(QUuid::WithoutBraces), m_collectionBox);
        // The number is the collection's size: Logos with three families reads "Logos (3)".
        chip->setText(
            zorvEscapeMnemonic(QStringLiteral("%1 (%2)").arg(collection.name).arg(collection.familyNames.size())));
        // Copied, since the click comes when the loop's reference is long gone. Going by id rather
        // than by position also keeps the handler independent of the order of the collections.
        const QUuid id = collection.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { m_viewModel.setSelectedFontCollectionID(id); });
        // This property is how eventFilter recognises a collection chip and learns which
        // collection it stands for. The "All Families" chip has none and so takes no drops.
        chip->setProperty("collectionID", id);
        // Without this Qt sends the chip no drag events, and the filter installed next would have
        // nothing to handle.
        chip->setAcceptDrops(true);
        chip->installEventFilter(this);
        chip->setToolTip(m_viewModel.t(
            QStringLiteral("Drop a family here to add it; right-click a family for its collections"),
            QStringLiteral("Eklemek için bir aileyi buraya bırakın; koleksiyonları için aileye sağ tıklayın")));
        m_collectionFlow->addWidget(chip);
        m_collectionChips.push_back(chip);
    }
    // Made after the list, the chips would come after it in the Tab order: they go where they stand.
    QWidget* previous = m_newCollection;
    // Links each widget to the one before it, giving the order "+ New", "All Families", the
    // collections, then the list.
    for (QPushButton* chip : m_collectionChips) {
        QWidget::setTabOrder(previous, chip);
        previous = chip;
    }
    QWidget::setTabOrder(previous, m_list);
    // New chips do not know what is selected, so the marks are set once the chip list is complete.
    refreshChips();
}

// Only the visible page changes. The list and its model exist during loading too and go on
// following the view model.
void FontManagerTabView::refreshLoading()
{
    m_listStack->setCurrentWidget(m_viewModel.isLoadingFonts() ? m_loading : static_cast<QWidget*>(m_list));
}

// Handles family drags for the collection chips, which are plain buttons without drop code of
// their own. Returning true keeps a handled event from the button; anything else takes the normal
// path.
bool FontManagerTabView::eventFilter(QObject* watched, QEvent* event)
{
    // An object without the property gives a null id, which marks it as no collection chip.
    const QUuid id = watched->property("collectionID").toUuid();
    if (id.isNull()) {
        return QWidget::eventFilter(watched, event);
    }
    const QString mime = QString::fromLatin1(FontFamilyListView::familyMimeType);
    // Both have to be accepted: a refused enter would mean that no moves and no drop follow.
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves the two.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(mime)) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(mime)) {
            // Decodes the UTF-8 bytes that the list's drag packed. A drop adds the family and does
            // not toggle it as the context menu does. Should the change rebuild the chips during
            // this call, deleteLater keeps this one alive until the event is done, and id is a
            // copy.
            m_viewModel.addFontToCollection(QString::fromUtf8(drop->mimeData()->data(mime)), id);
            drop->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
