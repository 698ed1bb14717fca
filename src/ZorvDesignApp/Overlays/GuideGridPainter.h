#pragma once

// Draws the column grid, the baseline grid and the custom guides of a grid configuration onto a
// surface of a screen's size, in bottom-left view coordinates.

#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QSizeF>

class QPainter;

namespace GuideGridPainter {

void paint(QPainter& painter, QSizeF size, const DesignGridConfig& config);

// Left edges of the drawn columns (empty when the columns are hidden or do not fit) and their width.
struct ColumnLayout
{
    std::vector<double> lefts;
    double width = 0;
};
ColumnLayout columns(double screenWidth, const DesignGridConfig& clamped);

} // namespace GuideGridPainter
