#pragma once

// Turns an English/Turkish pair into the text for any interface language: custom overrides first,
// then the language's packs (and its fallback parent's), else the English text. Packs are read from
// a list of folders once per language and cached. Safe to call from any thread.

#include "ZorvLanguage.h"
#include "ZorvLanguageCatalog.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ZorvLocalizationStore
{
public:
    static ZorvLocalizationStore& shared();

    explicit ZorvLocalizationStore(QStringList searchDirectories = {});

    QString resolve(const std::optional<QString>& key, const QString& en, const QString& tr,
                    ZorvLanguage language) const;
    QString string(const std::optional<QString>& key, const QString& en, const QString& tr, ZorvLanguage language) const
    {
        return resolve(key, en, tr, language);
    }

    // The language's pack text (or its fallback parent's) for an English text, without the English
    // fallback: nothing for en and tr, which come from the literals.
    std::optional<QString> packText(const std::optional<QString>& key, const QString& en, ZorvLanguage language) const;

    // Logs, once per language and text, each text shown in English for want of a pack entry. On in
    // debug builds.
    void setReportsFallbacks(bool reports);

    // Loads a language's packs now, so the first repaint after a change reads no files.
    void preloadIfNeeded(ZorvLanguage language) const;

    // Corvane/Localizations under the XDG data folder, and its Custom folder.
    static QString sharedSuiteLocalizationsDirectory();
    static QString customLanguagePacksDirectory();

    void registerSearchDirectory(const QString& directory);
    // Replaces the custom overrides with a pack's strings; false (overrides unchanged) on failure.
    bool loadJSONPack(const QString& path);
    void clearCustomPack();
    void reloadCatalogs();

    // Highest priority first.
    QStringList candidateDirectories() const;
    std::shared_ptr<const LoadedLanguageCatalog> catalog(ZorvLanguage language) const;
    static LoadedLanguageCatalog loadCatalogFromDisk(const QString& code, const QStringList& directories);

private:
    void reportFallback(ZorvLanguage language, const QString& en) const;

    mutable QMutex m_lock;
    QHash<QString, QString> m_customOverrides;
    mutable QHash<QString, std::shared_ptr<const LoadedLanguageCatalog>> m_loadedCatalogs;
    QStringList m_extraSearchDirectories;
#ifdef NDEBUG
    bool m_reportsFallbacks = false;
#else
    bool m_reportsFallbacks = true;
#endif
    mutable QSet<QString> m_reportedFallbacks;
};

// The text to show for a literal pair in `language`.
QString zorvText(const QString& en, const QString& tr, const std::optional<QString>& key, ZorvLanguage language);
