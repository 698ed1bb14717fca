/*
 * Turns font family records into QFont objects for specimens and for family names in lists. Both
 * familyNameFont() and the face functions end in fontForFace(), which falls back to the interface
 * font when the family is empty or not installed. Lookups in the font database are remembered per
 * family in static tables that have no lock, so calls must stay on one thread.
 */
#include "FontFaceFonts.h"

#include "ZorvDesignCore/Services/FontCatalogRecords.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"

#include <QFontDatabase>
#include <QHash>
#include <QString>

namespace {

bool isKnownFamily(const QString& family)
{
    // Asked per painted row; the answer does not change while the app runs.
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd()) {
        it = known.insert(family, QFontDatabase::hasFamily(family));
    }
    return *it;
}

// Decides whether a family can write its own name in a list; familyNameFont() uses the interface
// font otherwise.
bool writesLatin(const QString& family)
{
    static QHash<QString, bool> latin;
    auto it = latin.constFind(family);
    if (it == latin.constEnd()) {
        it = latin.insert(family, QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin));
    }
    return *it;
}

} // namespace

QFont fontForFace(const QString& family, const QString& styleName, int pixelSize)
{
    if (family.isEmpty() || !isKnownFamily(family)) {
        // At the size asked for: a specimen's pixels are the designer's, not the text scale's.
        QFont font = zorvUIFont(pixelSize);
        font.setPixelSize(pixelSize);
        return font;
    }
    QFont font(family);
    // Without a style name the family's default face is used.
    if (!styleName.isEmpty()) {
        font.setStyleName(styleName);
    }
    font.setPixelSize(pixelSize);
    return font;
}

// Looks for the face whose PostScript name the record marks as primary. If none matches, the first
// face counts, and a family without faces gives an empty name, which fontForFace() accepts.
QString primaryStyleName(const FontFamilyRecord& family)
{
    for (const FontFaceInfo& face : family.faces) {
        if (face.postScriptName == family.primaryPostScriptName) {
            return face.styleName;
        }
    }
    return family.faces.empty() ? QString() : family.faces.front().styleName;
}

QFont primaryFaceFont(const FontFamilyRecord& family, int pixelSize)
{
    return fontForFace(family.familyName, primaryStyleName(family), pixelSize);
}

QFont faceFont(const FontFamilyRecord& family, const FontFaceInfo& face, int pixelSize)
{
    return fontForFace(family.familyName, face.styleName, pixelSize);
}

// Symbol fonts are ruled out first, since their glyphs would make the name unreadable.
QFont familyNameFont(const QString& family, const QString& primaryStyle, int pixelSize, bool isSymbolFont)
{
    // A name in a list is interface text: it follows the text scale as zorvUIFont does.
    return !isSymbolFont && writesLatin(family) ? fontForFace(family, primaryStyle, zorvTextPixels(pixelSize))
                                                : zorvUIFont(pixelSize);
}

QFont familyNameFont(const FontFamilyRecord& family, int pixelSize)
{
    return familyNameFont(family.familyName, primaryStyleName(family), pixelSize,
                          family.classification == FontClassification::symbol);
}
