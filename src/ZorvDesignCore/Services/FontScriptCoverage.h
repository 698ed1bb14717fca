#pragma once

// Which families cover a writing system, from fontconfig's language sets (FC_LANG, worked out
// from each font's character coverage), and a sample line in each script for the specimen.

#include "FontCatalogRecords.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

struct FontScript
{
    QString id;       // "cyrillic"
    QString titleEN;  // "Cyrillic"
    QString titleTR;  // "Kiril"
    QString language; // the fontconfig language standing for the script: "ru"
    QString sample;   // a line in the script
};

namespace FontScriptCoverage {

// The scripts the font manager offers, in menu order.
const std::vector<FontScript>& scripts();
std::optional<FontScript> scriptForLanguage(const QString& language);

// Whether fontconfig knows the language code ("ar", "zh-cn", "sr-latn"…); case-insensitive.
bool isKnownLanguage(const QString& language);

// The families with a face whose language set covers `language`, over the current fontconfig
// configuration; nothing when fontconfig does not know the code. Asks fontconfig: call it off the
// UI thread.
std::optional<QSet<QString>> familiesCoveringLanguage(const QString& language);

// The families of `families` (kept in order) that are in `covering`.
std::vector<FontFamilyRecord> keepCovering(const std::vector<FontFamilyRecord>& families,
                                           const QSet<QString>& covering);

} // namespace FontScriptCoverage
