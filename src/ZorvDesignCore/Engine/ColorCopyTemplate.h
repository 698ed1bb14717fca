#pragma once

// A copy template of the user's own: literal text with placeholders for a colour's readings,
// "{r}, {g}, {b}" or "oklch({L:.2} {C:.3} {H})". Braces are doubled to stand for themselves. It is
// checked as a whole when parsed, so a template that renders never fails half-way.

#include "DesignRGBColor.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

class ColorCopyTemplate
{
public:
    // Every placeholder in the order help lists them.
    static const QStringList& placeholderNames();

    struct Error
    {
        enum class Kind
        {
            empty,              // nothing to copy
            unclosedBrace,      // "{r"
            strayClosingBrace,  // "r}"
            unknownPlaceholder, // "{red}"
            badPrecision,       // "{L:2}", "{L:.}", "{L:.12}"
            precisionNotAllowed // "{hex:.2}": text has no decimals
        };
        Kind kind = Kind::empty;
        int position = 0;    // index in the template where the fault starts
        QString placeholder; // the name as written, for the unknown and precision faults

        // English, for the command line; the interface words it in the user's language.
        QString message() const;
        bool operator==(const Error&) const = default;
    };

    // Nothing but the error when the text is not a template.
    static std::variant<ColorCopyTemplate, Error> parse(const QString& text);

    QString render(const DesignRGBColor& color) const;
    const QString& text() const { return m_text; }

    // The most decimals a placeholder may ask for.
    static constexpr int maxPrecision = 10;

private:
    struct Piece
    {
        QString literal; // used when placeholder is empty
        QString placeholder;
        int precision = -1; // -1: the placeholder's own default
    };

    QString m_text;
    std::vector<Piece> m_pieces;
};
