#pragma once

// The installed fonts as a sorted catalog of families with their faces and classification, the
// font manager's filter, its fixed specimen tables and the CSS and SwiftUI snippets. Stateless.

#include "FontCatalogRecords.h"
#include "FontPlatform.h"
#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QSet>

namespace FontCatalogService {

// Enumerates the system's fonts afresh (fontconfig, with FreeType readings cached on disk).
// Slow on machines with many fonts: call it off the UI thread.
std::vector<FontFamilyRecord> loadSystemFontCatalog();
// The same catalog over any font platform.
std::vector<FontFamilyRecord> buildCatalog(FontPlatform& platform);

// The families that pass the collection, category and query tests, in input order.
std::vector<FontFamilyRecord> filter(const std::vector<FontFamilyRecord>& families, FontFilterCategory category,
                                     const QString& query, const QSet<QString>& favorites,
                                     const std::optional<FontCollection>& collection);

std::vector<double> waterfallSizes();
std::vector<UnicodeSpecimenBlock> unicodeSpecimenBlocks();

QString cssFontFaceSnippet(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face);
QString swiftUIFontSnippet(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face, double size);

bool isMonospaceHeuristic(const QString& familyName);
// Monospace, then the face's OS/2 class, then the generic family the system's font configuration
// assigns the family (fontconfig knows C059 and Nimbus Roman are serif), then the family's name.
FontClassification classifyStylisticClass(std::uint32_t symbolic, const QString& familyName, bool isMono,
                                          const std::optional<QString>& configuredGeneric = std::nullopt);
double extractWeight(const FontDescriptor& descriptor);

} // namespace FontCatalogService
