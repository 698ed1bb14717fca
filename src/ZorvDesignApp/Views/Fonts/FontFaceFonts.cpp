#include "FontFaceFonts.h"

#include "ZorvDesignCore/Services/FontCatalogRecords.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"

#include <QFontDatabase>
#include <QHash>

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
        return zorvUIFont(pixelSize);
    }
    QFont font(family);
    if (!styleName.isEmpty()) {
        font.setStyleName(styleName);
    }
    font.setPixelSize(pixelSize);
    return font;
}

QFont primaryFaceFont(const FontFamilyRecord& family, int pixelSize)
{
    for (const FontFaceInfo& face : family.faces) {
        if (face.postScriptName == family.primaryPostScriptName) {
            return faceFont(family, face, pixelSize);
        }
    }
    return family.faces.empty() ? fontForFace(family.familyName, QString(), pixelSize)
                                : faceFont(family, family.faces.front(), pixelSize);
}

QFont faceFont(const FontFamilyRecord& family, const FontFaceInfo& face, int pixelSize)
{
    return fontForFace(family.familyName, face.styleName, pixelSize);
}

QFont familyNameFont(const FontFamilyRecord& family, int pixelSize)
{
    return writesLatin(family.familyName) ? primaryFaceFont(family, pixelSize) : zorvUIFont(pixelSize);
}
