#pragma once

// The words the interface uses for the copy formats and for a template's faults, in English and
// Turkish; the command line has its own English ones.

#include "ZorvDesignCore/Engine/ColorCopyFormat.h"
#include "ZorvDesignCore/Engine/ColorCopyTemplate.h"

#include <functional>

namespace ColorCopyFormatTexts {

using Translate = std::function<QString(const QString& en, const QString& tr)>;

// "HEX, lower case, no #"; what the format list shows.
QString label(ColorCopyFormat format, const Translate& t);
// "HEX", "RGB", "Template": what the copy buttons name.
QString shortName(ColorCopyFormat format, const Translate& t);
QString errorText(const ColorCopyTemplate::Error& error, const Translate& t);

} // namespace ColorCopyFormatTexts
