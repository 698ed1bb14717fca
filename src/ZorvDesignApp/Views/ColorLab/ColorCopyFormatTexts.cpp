/*
 * Turns copy formats and template errors into text for the interface. Each function takes the
 * caller's translate function, hands it the English and the Turkish wording, and returns what it
 * picks; names that read the same in both languages skip it. Nothing is stored here, so a change
 * of language shows only when the caller asks again.
 */
#include "ColorCopyFormatTexts.h"

namespace ColorCopyFormatTexts {

// The long name, which tells variants of one notation apart. The switch has no default, so a
// compiler that checks enum switches can point out a format added without a label.
QString label(ColorCopyFormat format, const Translate& t)
{
    switch (format) {
    case ColorCopyFormat::hexUpper:
        return t(QStringLiteral("HEX, upper case"), QStringLiteral("HEX, büyük harf"));
    case ColorCopyFormat::hexLower:
        return t(QStringLiteral("HEX, lower case"), QStringLiteral("HEX, küçük harf"));
    case ColorCopyFormat::hexUpperBare:
        return t(QStringLiteral("HEX, upper case, no #"), QStringLiteral("HEX, büyük harf, # olmadan"));
    case ColorCopyFormat::hexLowerBare:
        return t(QStringLiteral("HEX, lower case, no #"), QStringLiteral("HEX, küçük harf, # olmadan"));
    case ColorCopyFormat::rgbModern:
        return t(QStringLiteral("CSS rgb(), modern"), QStringLiteral("CSS rgb(), modern"));
    case ColorCopyFormat::rgbLegacy:
        return t(QStringLiteral("CSS rgb(), legacy"), QStringLiteral("CSS rgb(), eski söz dizimi"));
    case ColorCopyFormat::hslModern:
        return t(QStringLiteral("CSS hsl(), modern"), QStringLiteral("CSS hsl(), modern"));
    case ColorCopyFormat::hslLegacy:
        return t(QStringLiteral("CSS hsl(), legacy"), QStringLiteral("CSS hsl(), eski söz dizimi"));
    case ColorCopyFormat::oklch:
        return QStringLiteral("CSS oklch()");
    case ColorCopyFormat::tailwindToken:
        return t(QStringLiteral("Tailwind token"), QStringLiteral("Tailwind belirteci"));
    case ColorCopyFormat::swiftUI:
        return QStringLiteral("SwiftUI Color(red:green:blue:)");
    case ColorCopyFormat::androidHex:
        return QStringLiteral("Android #AARRGGBB");
    case ColorCopyFormat::androidColor:
        return QStringLiteral("Kotlin, Flutter Color(0xFF…)");
    case ColorCopyFormat::customTemplate:
        return t(QStringLiteral("Custom template"), QStringLiteral("Özel şablon"));
    }
    // Reached only by a value outside the listed formats, such as a bad cast from a stored number;
    // the caller gets an empty string.
    return {};
}

// The short name drops the variant: upper or lower case, with or without #, all four read HEX. It
// cannot be used to identify a format.
QString shortName(ColorCopyFormat format, const Translate& t)
{
    switch (format) {
    case ColorCopyFormat::hexUpper:
    case ColorCopyFormat::hexLower:
    case ColorCopyFormat::hexUpperBare:
    case ColorCopyFormat::hexLowerBare:
        return QStringLiteral("HEX");
    case ColorCopyFormat::rgbModern:
    case ColorCopyFormat::rgbLegacy:
        return QStringLiteral("RGB");
    case ColorCopyFormat::hslModern:
    case ColorCopyFormat::hslLegacy:
        return QStringLiteral("HSL");
    case ColorCopyFormat::oklch:
        return QStringLiteral("OKLCH");
    case ColorCopyFormat::tailwindToken:
        return QStringLiteral("Tailwind");
    case ColorCopyFormat::swiftUI:
        return QStringLiteral("SwiftUI");
    case ColorCopyFormat::androidHex:
        return QStringLiteral("Android");
    case ColorCopyFormat::androidColor:
        return QStringLiteral("Color()");
    case ColorCopyFormat::customTemplate:
        return t(QStringLiteral("Template"), QStringLiteral("Şablon"));
    }
    return {};
}

// Builds both wordings with their values filled in before the translate function chooses one. The
// name is used only by the kinds that concern a placeholder.
QString errorText(const ColorCopyTemplate::Error& error, const Translate& t)
{
    using Kind = ColorCopyTemplate::Error::Kind;
    // Positions count from zero, while readers count characters from one: position 0 is shown as
    // character 1.
    const QString at = QString::number(error.position + 1);
    const QString name = error.placeholder;
    switch (error.kind) {
    case Kind::empty:
        return t(QStringLiteral("The template is empty"), QStringLiteral("Şablon boş"));
    case Kind::unclosedBrace:
        // The doubled braces reach the reader as written, because arg replaces only the percent
        // markers.
        return t(QStringLiteral("The “{” at character %1 is not closed (write {{ for a brace)").arg(at),
                 QStringLiteral("%1. karakterdeki “{” kapatılmamış (parantez için {{ yazın)").arg(at));
    case Kind::strayClosingBrace:
        return t(QStringLiteral("The “}” at character %1 closes nothing (write }} for a brace)").arg(at),
                 QStringLiteral("%1. karakterdeki “}” hiçbir şeyi kapatmıyor (parantez için }} yazın)").arg(at));
    case Kind::unknownPlaceholder:
        // Both values go into one arg call, which fills the markers in a single pass, so a typed
        // name that itself contains %2 is left alone. The Turkish text names the position first,
        // but the numbered markers let the arguments keep their order.
        return t(QStringLiteral("{%1} at character %2 is not a placeholder").arg(name, at),
                 QStringLiteral("%2. karakterdeki {%1} bir yer tutucu değil").arg(name, at));
    case Kind::badPrecision:
        // The marker for the name occurs twice and both are filled: name L at position 4 reads {L}
        // at character 5, with {L:.2} as the form to write.
        return t(QStringLiteral("{%1} at character %2 has a bad precision (write {%1:.2})").arg(name, at),
                 QStringLiteral("%2. karakterdeki {%1} hatalı hassasiyet içeriyor ({%1:.2} yazın)").arg(name, at));
    case Kind::precisionNotAllowed:
        return t(QStringLiteral("{%1} at character %2 is text and takes no decimals").arg(name, at),
                 QStringLiteral("%2. karakterdeki {%1} metindir, ondalık almaz").arg(name, at));
    }
    return {};
}

} // namespace ColorCopyFormatTexts
