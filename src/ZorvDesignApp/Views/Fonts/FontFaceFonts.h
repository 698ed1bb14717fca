#pragma once

// Fonts that show a catalog face: chosen by family and style name, so the row or specimen is set
// in the real face. A family the font system does not know gives the desktop font, never a blank.

#include <QFont>

class QString;
struct FontFamilyRecord;
struct FontFaceInfo;

QFont fontForFace(const QString& family, const QString& styleName, int pixelSize);
// The family's primary face.
QFont primaryFaceFont(const FontFamilyRecord& family, int pixelSize);
// The family's name set in its primary face, or in the desktop font when the family cannot show
// it: a symbol font (it would turn its own name into pictures) or one that does not write Latin.
QFont familyNameFont(const FontFamilyRecord& family, int pixelSize);
QFont familyNameFont(const QString& family, const QString& primaryStyle, int pixelSize, bool isSymbolFont);
// The style of the family's primary face (its first face when none is marked; empty for none).
QString primaryStyleName(const FontFamilyRecord& family);
QFont faceFont(const FontFamilyRecord& family, const FontFaceInfo& face, int pixelSize);
