#pragma once

// The local asset library: files stay where they are and are referenced by path in one JSON
// catalog beside the settings. Imports probe files outside the lock; every change saves the
// catalog, and saves are serialised so the file always ends with the newest list.

#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QMutex>
#include <QString>

#include <optional>
#include <vector>

class AssetLibraryEngine
{
public:
    static constexpr int defaultMaxFolderFiles = 250;

    // No directory: Corvane/ZorvDesign/asset-library.json under the XDG data folder.
    explicit AssetLibraryEngine(const std::optional<QString>& directory = std::nullopt);

    const QString& catalogFileURL() const { return m_catalogFile; }

    std::vector<DesignAssetItem> allAssets() const;
    QStringList allTags() const;

    ZorvExpected<DesignAssetItem, AssetLibraryError> importFile(const QString& path, const QStringList& tags = {},
                                                                bool computeVisionPrint = true);
    // Files in walk order (names sorted, folders entered where they stand); failures are skipped.
    std::vector<DesignAssetItem> importFolder(const QString& path, bool recursive = true, const QStringList& tags = {},
                                              bool computeVisionPrint = true, int maxFiles = defaultMaxFolderFiles);

    std::vector<DesignAssetItem> filter(const QString& query, const std::optional<QString>& tag = std::nullopt,
                                        std::optional<DesignAssetFormat> format = std::nullopt,
                                        const std::optional<QString>& nearColorHex = std::nullopt,
                                        double maxColorDistance = 0.22) const;
    std::vector<AssetSimilarityMatch> findVisuallySimilar(const QUuid& id, int limit) const;

    void addTag(const QString& tag, const QUuid& id);
    void removeTag(const QString& tag, const QUuid& id);
    void removeAsset(const QUuid& id);
    void clearAll();
    std::optional<QString> readSVGMarkup(const DesignAssetItem& item) const;

    void reload();
    bool save();

    static QStringList normalizeTags(const QStringList& tags);

private:
    struct Prepared
    {
        DesignAssetItem item;
        QStringList tags; // normalised caller tags plus the format
    };

    ZorvExpected<Prepared, AssetLibraryError> prepare(const QString& path, const QStringList& tags,
                                                      bool computeVisionPrint) const;
    DesignAssetItem store(Prepared prepared);
    std::vector<DesignAssetItem> load();

    QString m_catalogFile;
    mutable QMutex m_lock; // guards m_items and m_catalogUndecodable
    QMutex m_saveLock;     // orders saves
    std::vector<DesignAssetItem> m_items;
    bool m_catalogUndecodable = false;
};

// Mean over the reference colours of the OKLab distance to the nearest candidate colour; 1 when
// either list is empty.
double averagePaletteDistance(const std::vector<struct DesignRGBColor>& reference,
                              const std::vector<struct DesignRGBColor>& candidate);
