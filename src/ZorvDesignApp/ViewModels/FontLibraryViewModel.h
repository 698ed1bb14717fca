#pragma once

// The font manager's state and work: the system's families (indexed once, on first need), the
// filter, the chosen and compared families, the sample text, favourites and collections, and the
// snippets. The studio's view model owns it and lends it the shell (texts, toasts, clipboard,
// file manager) and the configuration, where favourites and collections are kept.

#include "ZorvDesignCore/Engine/FontDesignSpace.h"
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvDesignCore/Services/FontCatalogRecords.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class DesignBackgroundWork;
class ZorvAppLogger;

class FontLibraryViewModel : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        DesignBackgroundWork& background;
        ZorvAppLogger& logger;
        std::function<std::vector<FontFamilyRecord>()> catalogLoader;
        std::function<QString(const QString& en, const QString& tr)> text;
        std::function<void(const QString& text, const QString& toast)> copy;
        std::function<void(const QString& path)> reveal;
        std::function<const DesignAppConfig&()> config;
        std::function<void(const std::function<void(DesignAppConfig&)>& edit)> updateConfig;
        std::function<void(const QString& message)> toast;
        // The families covering a fontconfig language, asked on the pool; none (or nothing
        // returned) leaves the list unfiltered.
        std::function<std::optional<QSet<QString>>(const QString& language)> coverageLoader;
    };

    explicit FontLibraryViewModel(Services services, QObject* parent = nullptr);

    const std::vector<FontFamilyRecord>& allFontFamilies() const { return m_allFontFamilies; }
    bool isLoadingFonts() const { return m_isLoadingFonts; }
    bool hasLoadedFonts() const { return m_hasLoadedFonts; }
    FontFilterCategory fontCategory() const { return m_fontCategory; }
    const QString& fontSearchQuery() const { return m_fontSearchQuery; }
    const QString& fontSampleText() const { return m_fontSampleText; }
    // The script filter: a fontconfig language code, or none for every script.
    const std::optional<QString>& fontLanguage() const { return m_fontLanguage; }
    const std::optional<QString>& selectedFontFamilyName() const { return m_selectedFontFamilyName; }
    const std::optional<QString>& compareFontFamilyName() const { return m_compareFontFamilyName; }
    bool isFontCompareMode() const { return m_isFontCompareMode; }
    const std::optional<QUuid>& selectedFontCollectionID() const { return m_selectedFontCollectionID; }
    const QString& newFontCollectionName() const { return m_newFontCollectionName; }
    const std::vector<FontCollection>& fontCollections() const { return m_services.config().fontCollections; }
    QString t(const QString& en, const QString& tr) const { return m_services.text(en, tr); }
    // The studio's own lanes, for the specimens the tab shapes.
    DesignBackgroundWork& background() const { return m_services.background; }

    void setFontCategory(FontFilterCategory value);
    void setFontSearchQuery(const QString& value);
    void setFontSampleText(const QString& value);
    // Filters the list to the families covering the language once the pool has asked fontconfig,
    // and puts a sample in the script into the specimen unless the user wrote their own.
    void setFontLanguage(const std::optional<QString>& value);
    void setSelectedFontFamilyName(const std::optional<QString>& value);
    void setCompareFontFamilyName(const std::optional<QString>& value);
    void setIsFontCompareMode(bool value);
    void setSelectedFontCollectionID(const std::optional<QUuid>& value);
    void setNewFontCollectionName(const QString& value);

    // Indexes the system's families on the pool, once.
    void ensureFontsLoaded();
    std::vector<FontFamilyRecord> filteredFonts() const;
    std::optional<FontFamilyRecord> selectedFontFamily() const;
    std::optional<FontFamilyRecord> compareFontFamily() const;
    bool isFavoriteFont(const QString& familyName) const;
    void toggleFavoriteFont(const QString& familyName);
    void createFontCollection();
    void toggleFont(const QString& familyName, const QUuid& collectionID);
    // Puts the family in the collection (a family dropped on it); nothing when it is there.
    void addFontToCollection(const QString& familyName, const QUuid& collectionID);
    // With the axes and features set over the face, as font-variation-settings and font-feature-settings.
    void copyCSSFontFace(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face,
                         const FontVariationSettings& variations = {});
    void copySwiftUIFont(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face);
    void revealFile(const QString& path) { m_services.reveal(path); }

Q_SIGNALS:
    void allFontFamiliesChanged();
    void isLoadingFontsChanged();
    void fontCategoryChanged();
    void fontSearchQueryChanged();
    void fontSampleTextChanged();
    // The chosen language, or the families covering it, changed.
    void fontLanguageChanged();
    void selectedFontFamilyNameChanged();
    void compareFontFamilyNameChanged();
    void isFontCompareModeChanged();
    void selectedFontCollectionIDChanged();
    void newFontCollectionNameChanged();
    // Passed on from the studio: the configuration's parts this library shows, and the language.
    void favoriteFontsChanged();
    void fontCollectionsChanged();
    void languageChanged();

private:
    // Private because the family list and the loading flag are the load's results, which callers
    // may read but not set.
    void setAllFontFamilies(const std::vector<FontFamilyRecord>& value);
    void setIsLoadingFonts(bool value);

    Services m_services;
    bool m_hasLoadedFonts = false;
    std::vector<FontFamilyRecord> m_allFontFamilies;
    bool m_isLoadingFonts = false;
    FontFilterCategory m_fontCategory = FontFilterCategory::all;
    QString m_fontSearchQuery;
    static const QString defaultSampleText;
    QString m_fontSampleText = defaultSampleText;
    std::optional<QString> m_selectedFontFamilyName;
    std::optional<QString> m_compareFontFamilyName;
    bool m_isFontCompareMode = false;
    std::optional<QUuid> m_selectedFontCollectionID;
    QString m_newFontCollectionName;
    std::optional<QString> m_fontLanguage;
    std::optional<QSet<QString>> m_coveringFamilies;
    quint64 m_coverageGeneration = 0;
};
