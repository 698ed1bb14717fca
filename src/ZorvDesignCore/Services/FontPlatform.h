#pragma once

// What the font catalog needs from the system's font services: descriptors by family, and the
// "real font" readings of a descriptor. fontconfig + FreeType implement it on Linux; tests use fakes.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Symbolic trait bits, as the font catalog's rules name them.
namespace FontSymbolicTraits {
inline constexpr std::uint32_t italic = 0x1;
inline constexpr std::uint32_t bold = 0x2;
inline constexpr std::uint32_t monospace = 0x400;
// Ours, not the system's: the font's characters hold no Latin letter (dingbats, icon and symbol
// fonts). Kept apart from the OS/2 class, which some text faces fill in as "symbolic".
inline constexpr std::uint32_t symbolCharacters = 0x100000;
// The stylistic class sits in the top four bits.
inline constexpr int classShift = 28;

inline constexpr std::uint32_t withClass(std::uint32_t traits, std::uint32_t stylisticClass)
{
    return traits | (stylisticClass << classShift);
}
} // namespace FontSymbolicTraits

struct FontDescriptor
{
    std::optional<QString> familyName;
    std::optional<QString> postScriptName;
    std::optional<QString> styleName;
    std::optional<double> weightTrait; // normalised, -1 … 1
    std::uint32_t symbolicTraits = 0;
    std::optional<QString> filePath;
    int faceIndex = 0;
};

struct RealFontInfo
{
    qint64 glyphCount = 0;
    QStringList variationAxes; // names, in the font's order
    std::uint32_t symbolicTraits = 0;
    std::optional<std::pair<double, double>> weightAxis; // the 'wght' axis' least and greatest value
};

class FontPlatform
{
public:
    virtual ~FontPlatform() = default;

    // Every installed font, in enumeration order.
    virtual std::vector<FontDescriptor> allFontDescriptors() = 0;
    // Every family name the system offers.
    virtual QStringList availableFamilyNames() = 0;
    // Descriptors matching a family name; nothing when the query itself failed.
    virtual std::optional<std::vector<FontDescriptor>> matchingDescriptors(const QString& familyName) = 0;
    // Opens the font a descriptor names (the expensive step).
    virtual RealFontInfo realFont(const FontDescriptor& descriptor) = 0;
    // The generic family the system's configuration assigns a family ("serif", "sans-serif",
    // "monospace", "cursive", "fantasy"), when it assigns one.
    virtual std::optional<QString> configuredGenericFamily(const QString& familyName)
    {
        Q_UNUSED(familyName);
        return std::nullopt;
    }
};
