#pragma once

// Opens one face of a font file with FreeType and reads what the catalog needs of the "real font":
// glyph count, variation axis names (from the name table) and symbolic traits including the
// OS/2 stylistic class.

#include "FontPlatform.h"

#include <memory>

class FreeTypeFaceReader
{
public:
    FreeTypeFaceReader();
    ~FreeTypeFaceReader();
    FreeTypeFaceReader(const FreeTypeFaceReader&) = delete;
    FreeTypeFaceReader& operator=(const FreeTypeFaceReader&) = delete;

    // Nothing when the file cannot be opened as a font.
    std::optional<RealFontInfo> read(const QString& path, int faceIndex);

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};
