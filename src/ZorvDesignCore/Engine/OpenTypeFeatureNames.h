#pragma once

// The OpenType feature tags a font panel offers, in English and Turkish, in the order it lists
// them; and the ones it leaves to the shaper (script shaping, marks, vertical forms).

#include <QString>

namespace OpenTypeFeatureNames {
// Stylistic sets and character variants are numbered ("Stylistic Set 3"); an unknown tag has no
// name (empty).
QString labelEN(const QString& tag);
QString labelTR(const QString& tag);
// Required or script-shaping features a user never switches.
bool isShaperOnly(const QString& tag);
// Applied by the shaper in horizontal text unless turned off.
bool isOnByDefault(const QString& tag);
// Known features first in the table's order, then stylistic sets, character variants and the
// rest by tag.
bool listsBefore(const QString& left, const QString& right);
} // namespace OpenTypeFeatureNames
