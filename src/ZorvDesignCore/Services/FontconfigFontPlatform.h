#pragma once

// The font platform over fontconfig (enumeration) and FreeType (the "real font"), with FreeType
// readings and fontconfig's listing kept in on-disk caches. One instance serves one catalog load;
// fontconfig starts only when the cached listing is out of date or a family is looked up.

#include "FontFaceCache.h"
#include "FontListingCache.h"
#include "FontPlatform.h"
#include "FreeTypeFaceReader.h"

#include <QHash>

struct _FcConfig;

class FontconfigFontPlatform : public FontPlatform
{
public:
    // The listing is cached beside the face cache.
    explicit FontconfigFontPlatform(const QString& cacheFilePath = FontFaceCache::defaultFilePath());
    ~FontconfigFontPlatform() override;

    std::vector<FontDescriptor> allFontDescriptors() override;
    QStringList availableFamilyNames() override;
    std::optional<std::vector<FontDescriptor>> matchingDescriptors(const QString& familyName) override;
    RealFontInfo realFont(const FontDescriptor& descriptor) override;
    std::optional<QString> configuredGenericFamily(const QString& familyName) override;

    // fontconfig's weight scale to the normalised weight trait: each OpenType weight class lands in
    // the middle of its CSS weight band (400 -> 0, 700 -> 0.45, 900 -> 0.8), linear in between.
    static double normalisedWeight(double fontconfigWeight);

private:
    // The generic family ("serif", …) fontconfig's configuration puts each of these families behind.
    QHash<QString, QString> genericFamiliesFromConfiguration(const QStringList& familyNames);
    // The descriptor with the face's OS/2 stylistic class added to its traits.
    FontDescriptor withStylisticClass(FontDescriptor descriptor);
    _FcConfig* config();
    // Every font and family fontconfig lists: the cached listing while current, else fontconfig's.
    const FontListingCache::Listing& listing();
    // The files and folders fontconfig's listing depends on.
    QStringList listingDependencies();

    _FcConfig* m_config = nullptr;
    FontListingCache m_listingCache;
    std::optional<FontListingCache::Listing> m_listing;
    FontFaceCache m_cache;
    FreeTypeFaceReader m_reader;
    QHash<QString, qint64> m_modifiedTimes; // font file -> modification time, read once
};
