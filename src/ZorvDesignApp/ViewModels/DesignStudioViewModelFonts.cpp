// The font manager's operations: derived lists, favourites, collections and snippets.

#include "DesignStudioViewModel.h"

#include "ZorvDesignCore/Services/FontCatalogService.h"

#include <algorithm>

// Derives the font manager's lists from the catalogue and the saved configuration, and changes
// that configuration through updateConfig. The getters store nothing: each call searches
// m_allFontFamilies or m_config again, so a result reflects the state at that moment. Selections
// are held as a family name or a collection id and looked up on use, so one that no longer matches
// anything falls back instead of dangling. The copy operations pass snippet text from
// FontCatalogService to the clipboard with a message in two languages.
std::vector<FontFamilyRecord> DesignStudioViewModel::filteredFonts() const
{
    std::optional<FontCollection> collection;
    // With no id selected, or an id that no stored collection has, the collection stays empty and
    // the filter receives std::nullopt.
    if (m_selectedFontCollectionID) {
        for (const FontCollection& c : m_config.fontCollections) {
            if (c.id == *m_selectedFontCollectionID) {
                collection = c;
            }
        }
    }
    const QSet<QString> favorites(m_config.favoriteFonts.begin(), m_config.favoriteFonts.end());
    return FontCatalogService::filter(m_allFontFamilies, m_fontCategory, m_fontSearchQuery, favorites, collection);
}

std::optional<FontFamilyRecord> DesignStudioViewModel::selectedFontFamily() const
{
    // The name is looked up among all families, not the filtered ones, so a search that hides the
    // selected family does not change the selection. Only a missing or unknown name falls through
    // to the first filtered family, and an empty filtered list gives std::nullopt.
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

std::optional<FontFamilyRecord> DesignStudioViewModel::compareFontFamily() const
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

bool DesignStudioViewModel::isFavoriteFont(const QString& familyName) const
{
    return m_config.favoriteFonts.contains(familyName);
}

void DesignStudioViewModel::toggleFavoriteFont(const QString& familyName)
{
    updateConfig([&familyName](DesignAppConfig& config) {
        // removeOne reports whether it found the name, so one call both tests and removes. A name
        // not found goes to the front, which keeps the latest favourite first: adding C to A, B
        // gives C, A, B.
        if (!config.favoriteFonts.removeOne(familyName)) {
            config.favoriteFonts.prepend(familyName);
        }
    });
}

void DesignStudioViewModel::createFontCollection()
{
    const QString name = m_newFontCollectionName.trimmed();
    if (name.isEmpty()) {
        return;
    }
    // The fresh id is the collection's identity, so two collections may share a name. It starts
    // with the explicitly selected family only; the first-in-list fallback of selectedFontFamily
    // is not used here.
    const FontCollection collection{QUuid::createUuid(), name,
                                    m_selectedFontFamilyName ? QStringList{*m_selectedFontFamilyName} : QStringList{}};
    setNewFontCollectionName(QString());
    setSelectedFontCollectionID(collection.id);
    updateConfig([&collection](DesignAppConfig& config) { config.fontCollections.push_back(collection); });
    showToast(t(QStringLiteral("Created font collection \"%1\"").arg(name),
                QStringLiteral("\"%1\" font koleksiyonu oluşturuldu").arg(name)));
}

void DesignStudioViewModel::toggleFont(const QString& familyName, const QUuid& collectionID)
{
    // Checked before updateConfig, so an unknown id causes no configuration update at all.
    const auto exists = std::any_of(m_config.fontCollections.begin(), m_config.fontCollections.end(),
                                    [&](const FontCollection& c) { return c.id == collectionID; });
    if (!exists) {
        return;
    }
    updateConfig([&](DesignAppConfig& config) {
        for (FontCollection& collection : config.fontCollections) {
            // The order of the two tests matters: removeOne runs only on the collection with this
            // id, and the append only when nothing was removed. Swapping them would remove the
            // family from other collections too.
            if (collection.id == collectionID && !collection.familyNames.removeOne(familyName)) {
                collection.familyNames.append(familyName);
            }
        }
    });
}

void DesignStudioViewModel::copyCSSFontFace(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face)
{
    copyToClipboard(FontCatalogService::cssFontFaceSnippet(family, face),
                    t(QStringLiteral("CSS @font-face copied"), QStringLiteral("CSS @font-face kopyalandı")));
}

void DesignStudioViewModel::copySwiftUIFont(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face)
{
    copyToClipboard(FontCatalogService::swiftUIFontSnippet(family, face, 18),
                    t(QStringLiteral("SwiftUI .font() copied"), QStringLiteral("SwiftUI .font() kopyalandı")));
}
