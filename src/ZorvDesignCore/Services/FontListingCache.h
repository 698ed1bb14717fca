#pragma once

// What fontconfig listed, kept with the state of every file and folder the listing came from
// (its configuration files and font folders, present or not). A load that finds none of them
// changed uses it and never starts fontconfig, whose reading of its configuration is most of the
// cost of listing the fonts. The same test fontconfig applies to its own caches: a folder's
// modification time.

#include "FontPlatform.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

class FontListingCache
{
public:
    struct Listing
    {
        std::vector<FontDescriptor> descriptors; // as fontconfig gave them, no stylistic class
        QStringList familyNames;
        // The generic family ("serif", "sans-serif", "monospace", "cursive", "fantasy") the
        // configuration gives each family; families it gives none are absent.
        QHash<QString, QString> genericFamilies;
    };

    explicit FontListingCache(QString filePath);

    // The saved listing when it is still current; nothing for none, a damaged one or a change.
    std::optional<Listing> load() const;
    // Saves `listing` with the present state of `dependencies`. Only an accelerator: a failed
    // write loses nothing.
    void save(const Listing& listing, const QStringList& dependencies) const;

    // Kept beside the face cache.
    static constexpr const char* fileName = "font-listing.bin";

private:
    QString m_filePath;
};
