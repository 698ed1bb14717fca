#pragma once

// The CSS colour keywords ("hotpink", "rebeccapurple"), for the copy templates' {name}: the one
// nearest a colour in OKLab. Each colour is listed once (aqua, not cyan; gray, not grey).

#include "DesignRGBColor.h"

#include <QString>

#include <vector>

namespace CSSNamedColors {

struct Entry
{
    QString name;
    DesignRGBColor rgb;
};

// Alphabetical, built once.
const std::vector<Entry>& all();
// On equal distances the earlier name wins.
const Entry& nearest(const DesignRGBColor& color);

} // namespace CSSNamedColors
