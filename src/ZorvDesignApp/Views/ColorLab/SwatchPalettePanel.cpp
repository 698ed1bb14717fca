/*
 * Shows the model's recent swatches and saved palettes, and passes clicks and edits on to the
 * model. The constructor builds the fixed controls once, and refresh() fills in their texts, then
 * runs again on each of five model signals. It calls rebuildSwatches() and rebuildPalettes(),
 * which compare the model with the copies kept from the last build and replace their rows only
 * when something differs. m_builtOnce turns that shortcut off for the first build and after a
 * change of language.
 */
#include "SwatchPalettePanel.h"

#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvColorSwatch.h"
#include "ZorvKit/Design/ZorvElidedLabel.h"
#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A text that does not parse as a colour gets the crimson fallback, so a bad entry still has a
// chip or dot in its place.
QColor swatchColor(const QString& hex)
{
    return DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson).qColor();
}

// Rows whose buttons may be mid-click are taken off screen now and deleted later.
void clearRows(QLayout* layout)
{
    // takeAt() hands the item over to the caller, so it is deleted here; deleting a layout item
    // leaves its widget alone, which is why the widget gets its own deleteLater().
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// A row shows this many colour dots; an imported palette may hold thousands.
constexpr int shownDots = 12;
// The names' column, as wide as a typical palette name.
constexpr int nameColumnWidth = 140;

// Format names that are proper names stay the same in both languages; the others go through
// vm.t(). The file suffix follows in brackets either way.
QString formatTitle(const ColorLabViewModel& vm, PaletteFileFormat format)
{
    const QString suffix = QStringLiteral(" (.%1)").arg(PaletteFileFormatCases::fileSuffix(format));
    switch (format) {
    case PaletteFileFormat::gpl:
        return vm.t(QStringLiteral("GIMP / Inkscape palette"), QStringLiteral("GIMP / Inkscape paleti")) + suffix;
    case PaletteFileFormat::ase:
        return QStringLiteral("Adobe Swatch Exchange") + suffix;
    case PaletteFileFormat::css:
        return vm.t(QStringLiteral("CSS custom properties"), QStringLiteral("CSS özel özellikleri")) + suffix;
    case PaletteFileFormat::tailwind3:
        return vm.t(QStringLiteral("Tailwind 3 theme"), QStringLiteral("Tailwind 3 teması")) + suffix;
    case PaletteFileFormat::tailwind4:
        return vm.t(QStringLiteral("Tailwind 4 theme"), QStringLiteral("Tailwind 4 teması")) + suffix;
    case PaletteFileFormat::dtcg:
        return QStringLiteral("Design Tokens (DTCG)") + suffix;
    }
    // Reached only by a value outside the cases above, which gets an empty title.
    return {};
}

// Matches menu entries to formats by position: entry i gets the title of allCases()[i]. The menu
// must therefore hold one action per format in that order, as exportButton() builds it; an extra
// action would index past the list.
void retitleExportButton(const ColorLabViewModel& vm, QPushButton* button)
{
    button->setText(vm.t(QStringLiteral("Export…"), QStringLiteral("Dışa Aktar…")));
    const QList<QAction*> actions = button->menu()->actions();
    for (int i = 0; i < actions.size(); ++i) {
        actions[i]->setText(formatTitle(vm, PaletteFileFormatCases::allCases().at(std::size_t(i))));
    }
}

// "Export…" with one entry per file format; the colours are read when an entry is chosen.
QPushButton* exportButton(ColorLabViewModel& vm, QWidget* parent, const QString& objectName,
                          std::function<std::pair<QString, QStringList>()> palette)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    auto* menu = new QMenu(button);
    for (PaletteFileFormat format : PaletteFileFormatCases::allCases()) {
        // Added without text; retitleExportButton() below sets it, and sets it again on each
        // refresh.
        QAction* action = menu->addAction(QString());
        action->setObjectName(QStringLiteral("exportAs-") + PaletteFileFormatCases::rawValue(format));
        // The button is the context object, so the connection ends with it. The palette callback
        // and the format are copied into the handler, but the view model is held by reference and
        // must outlive the button.
        QObject::connect(action, &QAction::triggered, button, [&vm, palette, format] {
            const auto [name, colors] = palette();
            vm.exportPalette(name, colors, format);
        });
    }
    button->setMenu(menu);
    retitleExportButton(vm, button);
    return button;
}

} // namespace

// Numbers the variables from 1 in palette order: #FF6B9D and #112233 become --color-1 and
// --color-2, one line each. A palette without colours still gives a complete :root block, with an
// empty line inside.
QString SwatchPalettePanel::cssVariables(const DesignPalette& palette)
{
    QStringList lines;
    for (int i = 0; i < palette.hexColors.size(); ++i) {
        lines.append(QStringLiteral("  --color-%1: %2;").arg(i + 1).arg(palette.hexColors.at(i)));
    }
    return QStringLiteral(":root {\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n}");
}

SwatchPalettePanel::SwatchPalettePanel(ColorLabViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("SwatchPalettePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* swatchHeading = new QHBoxLayout();
    m_swatchTitle = zorvLabel(QString(), zorvUIFont(13, QFont::DemiBold), ZorvGlassTokens::textPrimary(), this);
    swatchHeading->addWidget(m_swatchTitle, 1);
    // The callback asks the model when a format is chosen, so the export has the swatches and the
    // language of that moment, not those of construction.
    m_exportSwatches = exportButton(m_viewModel, this, QStringLiteral("exportSwatches"), [this] {
        return std::pair{m_viewModel.t(QStringLiteral("Recent Swatches"), QStringLiteral("Son Seçilen Renkler")),
                         m_viewModel.recentSwatches()};
    });
    swatchHeading->addWidget(m_exportSwatches);
    column->addLayout(swatchHeading);
    m_swatchHost = new QWidget(this);
    m_swatchFlow = new ZorvFlowLayout(m_swatchHost, 6, 6);
    column->addWidget(m_swatchHost);

    auto* save = new QHBoxLayout();
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("paletteName"));
    // textEdited is emitted for the user's typing but not for setText(), so refresh() can write
    // the model's name into the field without sending it back to the model.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_viewModel.setNewPaletteName(text); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_viewModel.saveRecentSwatchesAsPalette(); });
    save->addWidget(m_name, 1);
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("savePalette"));
    m_save->setIcon(ZorvSymbols::icon(QStringLiteral("bookmark.fill"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(m_save, ZorvButtonLook::glass);
    connect(m_save, &QPushButton::clicked, this, [this] { m_viewModel.saveRecentSwatchesAsPalette(); });
    save->addWidget(m_save);
    column->addLayout(save);

    auto* paletteHeading = new QHBoxLayout();
    m_paletteTitle = zorvLabel(QString(), zorvUIFont(13, QFont::DemiBold), ZorvGlassTokens::textPrimary(), this);
    paletteHeading->addWidget(m_paletteTitle, 1);
    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("importPalette"));
    m_import->setIcon(
        ZorvSymbols::icon(QStringLiteral("square.and.arrow.down.fill"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(m_import, ZorvButtonLook::glass);
    connect(m_import, &QPushButton::clicked, this, [this] { m_viewModel.importPaletteFile(); });
    paletteHeading->addWidget(m_import);
    column->addLayout(paletteHeading);
    m_paletteList = new QWidget(this);
    m_paletteList->setObjectName(QStringLiteral("paletteList"));
    m_paletteRows = new QVBoxLayout(m_paletteList);
    m_paletteRows->setContentsMargins(0, 0, 0, 0);
    m_paletteRows->setSpacing(6);
    column->addWidget(m_paletteList);

    // All five signals lead to the full refresh(). That stays cheap for typing in the name field,
    // since both rebuild methods return early while their lists are unchanged.
    for (auto signal : {&ColorLabViewModel::recentSwatchesChanged, &ColorLabViewModel::savedPalettesChanged,
                        &ColorLabViewModel::languageChanged, &ColorLabViewModel::newPaletteNameChanged,
                        &ColorLabViewModel::holdsRemovedPalettePlacesChanged}) {
        connect(&viewModel, signal, this, &SwatchPalettePanel::refresh);
    }
    // The first fill: m_builtOnce is still false, so both lists are built even if they are empty.
    refresh();
}

QList<QPushButton*> SwatchPalettePanel::swatchButtons() const
{
    // Looks the chips up by object name, so this must stay the same name that rebuildSwatches()
    // gives them.
    QList<QPushButton*> shown = m_swatchHost->findChildren<QPushButton*>(QStringLiteral("swatch"));
    // Chips of an earlier history wait for deletion, hidden.
    shown.removeIf([](QPushButton* chip) { return chip->isHidden(); });
    return shown;
}

void SwatchPalettePanel::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    m_swatchTitle->setText(vm.t(QStringLiteral("Recent Swatches"), QStringLiteral("Son Seçilen Renkler")));
    m_name->setPlaceholderText(vm.t(QStringLiteral("New palette name..."), QStringLiteral("Yeni palet adı...")));
    ZorvAccessibility::nameByPlaceholder(m_name);
    // Written only when it differs: setText() moves the cursor to the end, which would disturb
    // someone typing in the middle of the name.
    if (m_name->text() != vm.newPaletteName()) {
        m_name->setText(vm.newPaletteName());
    }
    m_save->setText(vm.t(QStringLiteral("Save Palette"), QStringLiteral("Paleti Kaydet")));
    m_paletteTitle->setText(vm.t(QStringLiteral("Saved Palettes"), QStringLiteral("Kayıtlı Paletler")));
    m_import->setText(vm.t(QStringLiteral("Import…"), QStringLiteral("İçe Aktar…")));
    // Buttons and menus carry the language they were made in: a new language makes them again.
    if (m_builtOnce && m_shownLanguage != vm.language()) {
        m_builtOnce = false;
    }
    // Stored before the rebuilds, while m_builtOnce is set only after them, so both still see that
    // a rebuild is due.
    m_shownLanguage = vm.language();
    retitleExportButton(vm, m_exportSwatches);
    // With no recent swatches there is nothing to export, so the button is hidden.
    m_exportSwatches->setVisible(!vm.recentSwatches().isEmpty());
    rebuildSwatches();
    rebuildPalettes();
    m_builtOnce = true;
}

void SwatchPalettePanel::rebuildSwatches()
{
    const QStringList& swatches = m_viewModel.recentSwatches();
    // The comparison includes order, so the same colours in another order are built again. An
    // unchanged list keeps its chips, along with their focus and hover state.
    if (m_builtOnce && swatches == m_shownSwatches) {
        return;
    }
    m_shownSwatches = swatches;
    clearRows(m_swatchFlow);
    QList<QPushButton*> chips;
    for (int i = 0; i < swatches.size(); ++i) {
        auto* chip = new QPushButton(m_swatchHost);
        chips << chip;
        chip->setObjectName(QStringLiteral("swatch"));
        chip->setFlat(true);
        // The 28 pixel icon in a 30 pixel button leaves one pixel on each side.
        chip->setFixedSize(30, 30);
        chip->setIcon(zorvColorChipIcon(swatchColor(swatches.at(i)), 28));
        chip->setIconSize(QSize(28, 28));
        chip->setToolTip(swatches.at(i));
        // Tells chips apart for screen readers by colour and position: the second of five reads
        // "#FF6B9D, swatch 2 of 5".
        chip->setAccessibleName(m_viewModel.t(QStringLiteral("%1, swatch %2 of %3"), QStringLiteral("%1, renk %2 / %3"))
                                    .arg(swatches.at(i))
                                    .arg(i + 1)
                                    .arg(swatches.size()));
        chip->setCursor(Qt::PointingHandCursor);
        // The handler keeps its own copy of the text, so it does not depend on the model's list,
        // which may have changed by the time of the click.
        const QString hex = swatches.at(i);
        connect(chip, &QPushButton::clicked, this, [this, hex] { m_viewModel.selectSwatch(hex, false, true); });
        m_swatchFlow->addWidget(chip);
    }
    // Made after the controls below them, the swatches would come after "Import…" in the Tab
    // order: they go where they stand, between their heading's button and the name field.
    QWidget* previous = m_exportSwatches;
    // Each call places one widget right after the previous one. Two chips give export, chip 1,
    // chip 2, name, save, import; with no chips, the name field follows the export button
    // directly.
    for (QPushButton* chip : std::as_const(chips)) {
        QWidget::setTabOrder(previous, chip);
        previous = chip;
    }
    // The casts give the list one element type, as the three pointers are of different classes.
    for (QWidget* next :
         {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_import)}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// Works in three steps: decide which places the list shows, return if nothing differs from the
// last build, otherwise replace all rows. A place is a palette's id, and one whose palette is no
// longer saved becomes an empty gap.
void SwatchPalettePanel::rebuildPalettes()
{
    const std::vector<DesignPalette>& palettes = m_viewModel.savedPalettes();
    const auto find = [&palettes](const QUuid& id) {
        return std::find_if(palettes.begin(), palettes.end(), [&id](const DesignPalette& p) { return p.id == id; });
    };
    std::vector<QUuid> places;
    for (const DesignPalette& palette : palettes) {
        places.push_back(palette.id);
    }
    // Held: the rows stay where they were, a removed one leaving a gap; a palette that is new to
    // the list (an import) lays it out afresh.
    if (m_viewModel.holdsRemovedPalettePlaces() && std::all_of(places.begin(), places.end(), [this](const QUuid& id) {
            return std::find(m_shownPlaces.begin(), m_shownPlaces.end(), id) != m_shownPlaces.end();
        })) {
        // With A, B, C shown and B deleted while places are held, A and C are both known, so the
        // places stay A, B, C and B turns into a gap. If D is imported as well, it is not among
        // the shown places, and the list becomes the saved palettes alone.
        places = m_shownPlaces;
    }
    // The places are compared too, because the end of a hold leaves the saved palettes as they
    // were and changes only the places: A, B, C becomes A, C, and the gap has to go.
    if (m_builtOnce && palettes == m_shownPalettes && places == m_shownPlaces) {
        return;
    }
    // A kept place is as tall as its row was.
    QHash<QUuid, int> heights;
    // Row i of the layout belongs to m_shownPlaces[i], so the heights must be read before that
    // list is replaced and the rows are cleared. Gaps are measured as well, which carries their
    // height through further rebuilds.
    for (int i = 0; i < m_paletteRows->count() && i < int(m_shownPlaces.size()); ++i) {
        heights.insert(m_shownPlaces[std::size_t(i)], m_paletteRows->itemAt(i)->widget()->height());
    }
    m_shownPalettes = palettes;
    m_shownPlaces = places;
    clearRows(m_paletteRows);
    for (const QUuid& place : places) {
        const auto found = find(place);
        if (found == palettes.end()) {
            auto* gap = new QWidget(m_paletteList);
            gap->setObjectName(QStringLiteral("removedPalettePlace"));
            // A place with no recorded height falls back to the size hint of the row built last.
            gap->setFixedHeight(heights.value(place, m_rowHeight));
            m_paletteRows->addWidget(gap);
            continue;
        }
        const DesignPalette& palette = *found;
        auto* row = new QWidget(m_paletteList);
        row->setObjectName(QStringLiteral("paletteRow"));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(6);
        // One width for every name, so the swatches line up in a column; a long name elides.
        auto* name = new ZorvElidedLabel(palette.name, row);
        name->setObjectName(QStringLiteral("paletteName"));
        name->setFont(zorvUIFont(12, QFont::Medium));
        zorvSetTextColor(name, ZorvGlassTokens::textPrimary());
        // The width is scaled like the text in it, so the column grows with the names.
        name->setFixedWidth(zorvTextPixels(nameColumnWidth));
        cells->addWidget(name);
        // mid() returns a shorter list whole. A palette of 15 colours shows 12 dots and "+3"; one
        // of exactly 12 shows no count.
        for (const QString& hex : palette.hexColors.mid(0, shownDots)) {
            // Painted, not a pixmap: sharp at any pixel ratio, and drawn only once it is shown.
            auto* dot = new ZorvColorSwatch(QSize(18, 18), 18 * 0.25, row);
            dot->setColor(swatchColor(hex));
            dot->setToolTip(hex);
            cells->addWidget(dot);
        }
        if (palette.hexColors.size() > shownDots) {
            QLabel* more = zorvLabel(QStringLiteral("+%1").arg(palette.hexColors.size() - shownDots),
                                     zorvUIFont(11, QFont::Medium), ZorvGlassTokens::textMuted(), row);
            more->setObjectName(QStringLiteral("moreColors"));
            cells->addWidget(more);
        }
        // Pushes the buttons to the right edge, so they line up whatever the number of dots.
        cells->addStretch(1);
        auto* css = new QPushButton(QStringLiteral("CSS"), row);
        css->setObjectName(QStringLiteral("copyPaletteCSS"));
        zorvSetButtonLook(css, ZorvButtonLook::glass);
        // The CSS is made now and copied into the handler. It does not go stale in a shown row,
        // because a palette that differs from the last build causes the rows to be built again.
        const QString text = cssVariables(palette);
        connect(css, &QPushButton::clicked, this, [this, text] {
            m_viewModel.copyToClipboard(text, m_viewModel.t(QStringLiteral("Copied CSS variables"),
                                                            QStringLiteral("CSS değişkenleri kopyalandı")));
        });
        css->setAccessibleName(
            m_viewModel.t(QStringLiteral("Copy CSS of %1"), QStringLiteral("%1 CSS kopyala")).arg(palette.name));
        cells->addWidget(css);
        // The handlers take the id and not the palette: the reference points into the model's
        // list, which may have changed before a click.
        const QUuid paletteID = palette.id;
        QPushButton* exporter = exportButton(m_viewModel, row, QStringLiteral("exportPalette"), [this, paletteID] {
            // The palette as saved when the format is chosen.
            for (const DesignPalette& saved : m_viewModel.savedPalettes()) {
                if (saved.id == paletteID) {
                    return std::pair{saved.name, saved.hexColors};
                }
            }
            // The palette is no longer saved, so the export gets an empty name and no colours. The
            // types are spelled out because each return of the lambda must give the same pair
            // type.
            return std::pair{QString(), QStringList()};
        });
        exporter->setAccessibleName(
            m_viewModel.t(QStringLiteral("Export %1…"), QStringLiteral("%1 Dışa Aktar…")).arg(palette.name));
        cells->addWidget(exporter);
        auto* remove = new QPushButton(row);
        remove->setObjectName(QStringLiteral("deletePalette"));
        remove->setIcon(ZorvSymbols::icon(QStringLiteral("trash"), ZorvGlassTokens::danger(), 13));
        zorvSetButtonLook(remove, ZorvButtonLook::glass);
        // Comes before the accessible name with the palette in it, so that the more exact name is
        // the one that stays.
        zorvNameIconButton(remove, m_viewModel.t(QStringLiteral("Delete Palette"), QStringLiteral("Paleti Sil")));
        // Every row has one: the name says which palette goes.
        remove->setAccessibleName(
            m_viewModel.t(QStringLiteral("Delete Palette %1"), QStringLiteral("%1 Paletini Sil")).arg(palette.name));
        const QUuid id = palette.id;
        // Deleting can bring on a refresh that clears this very row during the click. clearRows()
        // hides the button and deletes it later, so it still exists when the handler returns.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_viewModel.deletePalette(id); });
        cells->addWidget(remove);
        m_paletteRows->addWidget(row);
        // Kept as the fallback height for gaps in a later rebuild.
        m_rowHeight = row->sizeHint().height();
    }
}
