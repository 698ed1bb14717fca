/*
 * Turns one face of a font file into plain values: glyph count, axis names, trait bits and weight
 * range. The constructor starts a FreeType library that every later read shares, and the
 * destructor shuts it down. A read opens its own face, hands it to the helpers in the unnamed
 * namespace, and closes it on return, so no face outlives the library. Axis names and trait bits
 * are worked out independently, but both need the face still open.
 */
#include "FreeTypeFaceReader.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

struct FreeTypeFaceReader::Library
{
    FT_Library handle = nullptr;
};

namespace {

// Closes the face on each way out of a read. Closing must come before FT_Done_FreeType, which
// destroys the faces its library still holds.
struct FaceCloser
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

QString utf16BigEndian(const FT_SfntName& name)
{
    QString text;
    text.reserve(static_cast<qsizetype>(name.string_len / 2));
    // Bytes pair up high byte first, so 0x00 0x41 becomes 'A'. The i + 1 bound drops an odd last
    // byte instead of reading past the string, which has no terminator: 5 bytes give two
    // characters.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
        text.append(QChar(static_cast<char16_t>(name.string[i] << 8 | name.string[i + 1])));
    }
    return text;
}

// The name-table string with this id, preferring Windows US English, then any Unicode entry,
// then Macintosh Roman.
QString nameTableString(FT_Face face, FT_UInt nameId)
{
    QString unicodeFallback;
    QString macFallback;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        // Entries that fail to load are skipped like those with another id, so one bad record does
        // not lose the name.
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) {
            continue;
        }
        if (name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
            // The preferred entry ends the search wherever it stands in the table. The others are
            // only remembered, and the first non-empty one of each kind wins.
            if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
                return utf16BigEndian(name);
            }
            if (unicodeFallback.isEmpty()) {
                unicodeFallback = utf16BigEndian(name);
            }
        } else if (name.platform_id == TT_PLATFORM_APPLE_UNICODE && unicodeFallback.isEmpty()) {
            unicodeFallback = utf16BigEndian(name);
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
                   macFallback.isEmpty()) {
            macFallback = QString::fromLatin1(reinterpret_cast<const char*>(name.string),
                                              static_cast<qsizetype>(name.string_len));
        }
    }
    return unicodeFallback.isEmpty() ? macFallback : unicodeFallback;
}

// Gives one entry per axis in the font's own order. An axis without a name still adds an empty
// string, so positions keep matching the axes.
QStringList variationAxisNames(FT_Library library, FT_Face face)
{
    QStringList names;
    if (!FT_HAS_MULTIPLE_MASTERS(face)) {
        return names;
    }
    FT_MM_Var* variations = nullptr;
    if (FT_Get_MM_Var(face, &variations) != 0 || variations == nullptr) {
        return names;
    }
    for (FT_UInt i = 0; i < variations->num_axis; ++i) {
        const FT_Var_Axis& axis = variations->axis[i];
        QString name = nameTableString(face, axis.strid);
        // FreeType's own axis name stands in when the name table has nothing under the axis' id.
        if (name.isEmpty() && axis.name != nullptr) {
            name = QString::fromLatin1(axis.name);
        }
        names.append(name);
    }
    // FT_Get_MM_Var allocates this block, and the caller must free it through the same library.
    FT_Done_MM_Var(library, variations);
    return names;
}

// The 'wght' axis' range, in its own units (CSS weights).
std::optional<std::pair<double, double>> weightAxis(FT_Library library, FT_Face face)
{
    if (!FT_HAS_MULTIPLE_MASTERS(face)) {
        return std::nullopt;
    }
    FT_MM_Var* variations = nullptr;
    if (FT_Get_MM_Var(face, &variations) != 0 || variations == nullptr) {
        return std::nullopt;
    }
    std::optional<std::pair<double, double>> range;
    for (FT_UInt i = 0; i < variations->num_axis; ++i) {
        const FT_Var_Axis& axis = variations->axis[i];
        if (axis.tag == FT_MAKE_TAG('w', 'g', 'h', 't')) {
            // FreeType gives axis limits as 16.16 fixed-point numbers: 26214400 / 65536 is 400.
            range = std::pair{double(axis.minimum) / 65536.0, double(axis.maximum) / 65536.0};
            break;
        }
    }
    FT_Done_MM_Var(library, variations);
    return range;
}

// A face with a Microsoft symbol character map (its "letters" are symbols at the ASCII codes,
// which fontconfig reports as ASCII) or without Latin letters in its Unicode map.
bool drawsNoLatin(FT_Face face)
{
    // The symbol map is looked for first, because such a face may answer for the letter codes
    // below and would then pass as Latin.
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
            return true;
        }
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        return false; // nothing to go by
    }
    // One of the four letters is enough to count as Latin. Index 0 is the missing glyph, and the
    // lookup uses the Unicode map selected above.
    for (const FT_ULong letter : {FT_ULong('A'), FT_ULong('Z'), FT_ULong('a'), FT_ULong('z')}) {
        if (FT_Get_Char_Index(face, letter) != 0) {
            return false;
        }
    }
    return true;
}

// Combines FreeType's style flags with the Latin check. The class goes in last, and a face without
// an OS/2 table keeps just the flag bits.
std::uint32_t symbolicTraits(FT_Face face)
{
    std::uint32_t traits = 0;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0) {
        traits |= FontSymbolicTraits::italic;
    }
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) {
        traits |= FontSymbolicTraits::bold;
    }
    if (FT_IS_FIXED_WIDTH(face)) {
        traits |= FontSymbolicTraits::monospace;
    }
    if (drawsNoLatin(face)) {
        traits |= FontSymbolicTraits::symbolCharacters;
    }
    // The high byte of sFamilyClass uses the same class numbers as the stylistic class.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // An sFamilyClass of 0x0805 gives class 8: the shift drops the subclass 5, and the mask
        // keeps the result within 0 to 15.
        const auto familyClass =
            static_cast<std::uint32_t>((static_cast<std::uint16_t>(os2->sFamilyClass) >> 8) & 0x0F);
        traits = FontSymbolicTraits::withClass(traits, familyClass);
    }
    return traits;
}

} // namespace

FreeTypeFaceReader::FreeTypeFaceReader() : m_library(std::make_unique<Library>())
{
    // A failed start leaves the handle null, which makes every read return nothing and the
    // destructor skip the shutdown.
    if (FT_Init_FreeType(&m_library->handle) != 0) {
        m_library->handle = nullptr;
    }
}

FreeTypeFaceReader::~FreeTypeFaceReader()
{
    if (m_library->handle != nullptr) {
        FT_Done_FreeType(m_library->handle);
    }
}

std::optional<RealFontInfo> FreeTypeFaceReader::read(const QString& path, int faceIndex)
{
    if (m_library->handle == nullptr) {
        return std::nullopt;
    }
    FT_Face raw = nullptr;
    if (FT_New_Face(m_library->handle, QFile::encodeName(path).constData(), faceIndex, &raw) != 0) {
        return std::nullopt;
    }
    // Takes ownership only after a successful open. The result holds values rather than pointers
    // into the face, so it stays valid once the face closes.
    const FacePtr face(raw);
    RealFontInfo info;
    info.glyphCount = face->num_glyphs;
    info.variationAxes = variationAxisNames(m_library->handle, face.get());
    info.symbolicTraits = symbolicTraits(face.get());
    info.weightAxis = weightAxis(m_library->handle, face.get());
    return info;
}
