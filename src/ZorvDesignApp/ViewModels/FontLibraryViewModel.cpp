// The font manager's operations: the catalog, derived lists, favourites, collections and snippets.

#include "FontLibraryViewModel.h"

#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "DesignProperty.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QSet>

#include <algorithm>

// Holds the font screen's state and derives its lists on demand. Two slow jobs, loading the
// catalog and finding the families that cover a language, run as background tasks; their results
// come back through applyOnMainThread, which hands them to the view model to store. filteredFonts
// then combines the catalog with the category, the query, the favourites, the chosen collection
// and the language. Favourites and collections are not kept here: they are read from
// m_services.config() and changed only through m_services.updateConfig. Until ensureFontsLoaded
// has brought in a catalog, the lists have nothing to draw on.
const QString FontLibraryViewModel::defaultSampleText =
    QStringLiteral("Hızlı kahverengi tilki · Pack my box with five dozen liquor jugs — 0123456789");

// Loads nothing by itself; the first ensureFontsLoaded call starts the catalog work.
FontLibraryViewModel::FontLibraryViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

void FontLibraryViewModel::setAllFontFamilies(const std::vector<FontFamilyRecord>& value)
{
    assignProperty(*this, m_allFontFamilies, value, &FontLibraryViewModel::allFontFamiliesChanged);
}
void FontLibraryViewModel::setIsLoadingFonts(bool value)
{
    assignProperty(*this, m_isLoadingFonts, value, &FontLibraryViewModel::isLoadingFontsChanged);
}
void FontLibraryViewModel::setFontCategory(FontFilterCategory value)
{
    assignProperty(*this, m_fontCategory, value, &FontLibraryViewModel::fontCategoryChanged);
}
void FontLibraryViewModel::setFontSearchQuery(const QString& value)
{
    assignProperty(*this, m_fontSearchQuery, value, &FontLibraryViewModel::fontSearchQueryChanged);
}
void FontLibraryViewModel::setFontSampleText(const QString& value)
{
    assignProperty(*this, m_fontSampleText, value, &FontLibraryViewModel::fontSampleTextChanged);
}
void FontLibraryViewModel::setSelectedFontFamilyName(const std::optional<QString>& value)
{
    assignProperty(*this, m_selectedFontFamilyName, value, &FontLibraryViewModel::selectedFontFamilyNameChanged);
}
void FontLibraryViewModel::setCompareFontFamilyName(const std::optional<QString>& value)
{
    assignProperty(*this, m_compareFontFamilyName, value, &FontLibraryViewModel::compareFontFamilyNameChanged);
}
void FontLibraryViewModel::setIsFontCompareMode(bool value)
{
    assignProperty(*this, m_isFontCompareMode, value, &FontLibraryViewModel::isFontCompareModeChanged);
}
// The id is stored unchecked. When no collection in the configuration has it, filteredFonts passes
// no collection to the filter.
void FontLibraryViewModel::setSelectedFontCollectionID(const std::optional<QUuid>& value)
{
    assignProperty(*this, m_selectedFontCollectionID, value, &FontLibraryViewModel::selectedFontCollectionIDChanged);
}
void FontLibraryViewModel::setNewFontCollectionName(const QString& value)
{
    assignProperty(*this, m_newFontCollectionName, value, &FontLibraryViewModel::newFontCollectionNameChanged);
}

// Emits fontLanguageChanged at once and, when a loader exists, again once the covering families
// are known. Between the two, filteredFonts leaves the list unfiltered by language. Passing
// nullopt lifts the language filter.
void FontLibraryViewModel::setFontLanguage(const std::optional<QString>& value)
{
    // Choosing the current language again must not drop the coverage already found or start a
    // second scan.
    if (value == m_fontLanguage) {
        return;
    }
    // A sample the user wrote stays; the default or another script's sample gives way.
    const bool ownSample = m_fontSampleText != defaultSampleText &&
                           std::none_of(FontScriptCoverage::scripts().begin(), FontScriptCoverage::scripts().end(),
                                        [this](const FontScript& s) { return s.sample == m_fontSampleText; });
    m_fontLanguage = value;
    // The old set belongs to the previous language; left in place, it would filter the list under
    // the new one until the scan ends.
    m_coveringFamilies.reset();
    // Marks the scan started below as the latest. If one choice gets 4 and the next gets 5, the
    // late result of 4 no longer matches and is dropped. Clearing the language counts up too, so a
    // scan still running cannot bring its filter back.
    const quint64 generation = ++m_coverageGeneration;
    if (!ownSample) {
        // Clearing the language, or choosing one that no script is found for, brings back the
        // default sample.
        const auto script = value ? FontScriptCoverage::scriptForLanguage(*value) : std::nullopt;
        setFontSampleText(script ? script->sample : defaultSampleText);
    }
    Q_EMIT fontLanguageChanged();
    // Without a loader the coverage stays unset, so a chosen language changes the sample text but
    // does not narrow the list.
    if (!value || !m_services.coverageLoader) {
        return;
    }
    // The task may outlive the view model, so it captures this guarded pointer and copies of the
    // loader and the language, not a raw this.
    QPointer<FontLibraryViewModel> guard(this);
    auto loader = m_services.coverageLoader;
    const QString language = *value;
    m_services.background.run([guard, loader, language, generation](const std::atomic<bool>&) {
        std::optional<QSet<QString>> covering = loader(language);
        applyOnMainThread(guard, [generation, covering = std::move(covering)](FontLibraryViewModel& vm) {
            if (generation != vm.m_coverageGeneration) {
                return; // a newer choice is on its way
            }
            // A loader that returns nullopt leaves the list unfiltered by language; an empty set
            // is a real answer and is applied as a filter.
            vm.m_coveringFamilies = covering;
            // The language is the same as before, but the list derived from it has changed, so
            // observers must read it again.
            Q_EMIT vm.fontLanguageChanged();
        });
    });
}

// Can be called whenever the fonts are about to be shown: only the first call starts a load, and
// later ones return early.
void FontLibraryViewModel::ensureFontsLoaded()
{
    if (m_hasLoadedFonts || m_isLoadingFonts) {
        return;
    }
    // Set before the work starts rather than after it, so a load that yields an empty catalog also
    // counts as done and is not repeated.
    m_hasLoadedFonts = true;
    setIsLoadingFonts(true);
    QPointer<FontLibraryViewModel> guard(this);
    auto loader = m_services.catalogLoader;
    m_services.background.run([guard, loader](const std::atomic<bool>&) {
        // A missing loader gives an empty catalog instead of stopping here, so the step that ends
        // the loading state still runs.
        std::vector<FontFamilyRecord> catalog = loader ? loader() : std::vector<FontFamilyRecord>{};
        applyOnMainThread(guard, [catalog = std::move(catalog)](FontLibraryViewModel& vm) {
            // The catalog goes in before the loading flag drops, so whoever reacts to the end of
            // loading finds the families in place.
            vm.setAllFontFamilies(catalog);
            vm.setIsLoadingFonts(false);
            auto named = [&catalog](const QString& name) {
                return std::any_of(catalog.begin(), catalog.end(),
                                   [&name](const FontFamilyRecord& f) { return f.familyName == name; });
            };
            // A family chosen while the catalog was loading is kept, even if the catalog does not
            // contain it.
            if (!vm.m_selectedFontFamilyName) {
                // The first family that writes text; a catalog of symbol fonts alone offers its first.
                const auto firstText = std::find_if(catalog.begin(), catalog.end(), [](const FontFamilyRecord& f) {
                    return f.classification != FontClassification::symbol;
                });
                if (named(QStringLiteral("Helvetica Neue"))) {
                    vm.setSelectedFontFamilyName(QStringLiteral("Helvetica Neue"));
                } else if (firstText != catalog.end()) {
                    vm.setSelectedFontFamilyName(firstText->familyName);
                } else if (!catalog.empty()) {
                    vm.setSelectedFontFamilyName(catalog.front().familyName);
                }
            }
            // Must come after side A is settled, because the search below leaves out its family.
            // With only Arial and Georgia in the catalog, A becomes Arial and B Georgia; with
            // Arial alone, B stays unset.
            if (!vm.m_compareFontFamilyName) {
                // Side B starts on a font that writes text: never a symbol font, nor side A's.
                const auto textFont = std::find_if(catalog.begin(), catalog.end(), [&vm](const FontFamilyRecord& f) {
                    return f.classification != FontClassification::symbol &&
                           f.familyName != vm.m_selectedFontFamilyName.value_or(QString());
                });
                if (named(QStringLiteral("Menlo"))) {
                    vm.setCompareFontFamilyName(QStringLiteral("Menlo"));
                } else if (textFont != catalog.end()) {
                    vm.setCompareFontFamilyName(textFont->familyName);
                }
            }
            vm.m_services.logger.info(QStringLiteral("Indexed ") + QString::number(catalog.size()) +
                                          QStringLiteral(" system font families"),
                                      QStringLiteral("fonts"));
        });
    });
}

// Worked out afresh on each call, with no cache to invalidate, so callers that need the list
// several times should keep the result.
std::vector<FontFamilyRecord> FontLibraryViewModel::filteredFonts() const
{
    std::optional<FontCollection> collection;
    if (m_selectedFontCollectionID) {
        for (const FontCollection& c : m_services.config().fontCollections) {
            if (c.id == *m_selectedFontCollectionID) {
                collection = c;
            }
        }
    }
    // The filter receives the favourites as a set, so the order they are stored in does not reach
    // it.
    const QSet<QString> favorites(m_services.config().favoriteFonts.begin(), m_services.config().favoriteFonts.end());
    std::vector<FontFamilyRecord> families =
        FontCatalogService::filter(m_allFontFamilies, m_fontCategory, m_fontSearchQuery, favorites, collection);
    // Both are needed: a language whose coverage is still unknown shows the wider list rather than
    // an empty one.
    if (m_fontLanguage && m_coveringFamilies) {
        families = FontScriptCoverage::keepCovering(families, *m_coveringFamilies);
    }
    return families;
}

// Searches the whole catalog, not the filtered list, so a selected family stays selected while a
// filter hides it. With no name set, or one the catalog lacks, it answers with the first filtered
// family but does not store that as the selection.
std::optional<FontFamilyRecord> FontLibraryViewModel::selectedFontFamily() const
{
    if (m_selectedFontFamilyName) {
        for (const FontFamilyRecord& family : m_allFontFamilies) {
            if (family.familyName == *m_selectedFontFamilyName) {
                return family;
            }
        }
    }
    const std::vector<FontFamilyRecord> filtered = filteredFonts();
    return filtered.empty() ? std::nullopt : std::optional(filtered.front());
}

// Has no fallback, unlike selectedFontFamily: an unset or unknown name gives nullopt, which
// callers must handle.
std::optional<FontFamilyRecord> FontLibraryViewModel::compareFontFamily() const
{
    if (m_compareFontFamilyName) {
        for (const FontFamilyRecord& family : m_allFontFamilies) {
            if (family.familyName == *m_compareFontFamilyName) {
                return family;
            }
        }
    }
    return std::nullopt;
}

bool FontLibraryViewModel::isFavoriteFont(const QString& familyName) const
{
    return m_services.config().favoriteFonts.contains(familyName);
}

void FontLibraryViewModel::toggleFavoriteFont(const QString& familyName)
{
    m_services.updateConfig([&familyName](DesignAppConfig& config) {
        // removeOne reports whether it found the name, so one call both tests and removes. New
        // favourites go to the front: toggling B in [A, B] leaves [A], and toggling it again gives
        // [B, A].
        if (!config.favoriteFonts.removeOne(familyName)) {
            config.favoriteFonts.prepend(familyName);
        }
    });
}

void FontLibraryViewModel::createFontCollection()
{
    // A name made only of spaces counts as empty. A name already in use is accepted, since
    // collections are told apart by id.
    const QString name = m_newFontCollectionName.trimmed();
    if (name.isEmpty()) {
        m_services.toast(t(QStringLiteral("Type a name for the collection first"),
                           QStringLiteral("Önce koleksiyon için bir ad yazın")));
        return;
    }
    // Starts with the stored selection only; the family selectedFontFamily falls back to is not
    // added, so with no stored name the collection begins empty.
    const FontCollection collection{QUuid::createUuid(), name,
                                    m_selectedFontFamilyName ? QStringList{*m_selectedFontFamilyName} : QStringList{}};
    setNewFontCollectionName(QString());
    setSelectedFontCollectionID(collection.id);
    m_services.updateConfig([&collection](DesignAppConfig& config) { config.fontCollections.push_back(collection); });
    m_services.toast(t(QStringLiteral("Created font collection \"%1\"").arg(name),
                       QStringLiteral("\"%1\" font koleksiyonu oluşturuldu").arg(name)));
}

void FontLibraryViewModel::toggleFont(const QString& familyName, const QUuid& collectionID)
{
    const auto exists =
        std::any_of(m_services.config().fontCollections.begin(), m_services.config().fontCollections.end(),
                    [&](const FontCollection& c) { return c.id == collectionID; });
    // An unknown id ends here, before updateConfig is called for an edit that would change
    // nothing.
    if (!exists) {
        return;
    }
    m_services.updateConfig([&](DesignAppConfig& config) {
        for (FontCollection& collection : config.fontCollections) {
            // The order of the two tests matters: removeOne changes the list, so it may run only
            // on the matching collection. Toggling A in [A, B] leaves [B]; toggling it again gives
            // [B, A], as additions go to the end.
            if (collection.id == collectionID && !collection.familyNames.removeOne(familyName)) {
                collection.familyNames.append(familyName);
            }
        }
    });
}

// Adds but does not remove: a family already in the collection, or an unknown id, leaves
// everything as it was.
void FontLibraryViewModel::addFontToCollection(const QString& familyName, const QUuid& collectionID)
{
    for (const FontCollection& collection : m_services.config().fontCollections) {
        if (collection.id == collectionID && !collection.familyNames.contains(familyName)) {
            toggleFont(familyName, collectionID);
            // Leave at once, because toggleFont has just edited the list this loop is walking.
            return;
        }
    }
}

void FontLibraryViewModel::copyCSSFontFace(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face,
                                           const FontVariationSettings& variations)
{
    QString snippet = FontCatalogService::cssFontFaceSnippet(family, face);
    // Default variations may yield no declarations; the snippet is then copied without an extra
    // line break.
    if (const QString declarations = FontVariationCSS::declarations(variations); !declarations.isEmpty()) {
        snippet += QLatin1Char('\n') + declarations;
    }
    m_services.copy(snippet, t(QStringLiteral("CSS @font-face copied"), QStringLiteral("CSS @font-face kopyalandı")));
}

// Takes no variation settings, so unlike the CSS copy this snippet does not carry them.
void FontLibraryViewModel::copySwiftUIFont(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face)
{
    m_services.copy(FontCatalogService::swiftUIFontSnippet(family, face, 18),
                    t(QStringLiteral("SwiftUI .font() copied"), QStringLiteral("SwiftUI .font() kopyalandı")));
}
