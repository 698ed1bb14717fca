/*
 * Recomputes the lab's colours as seen with the chosen deficiency each time they are asked for. No
 * simulated colour is cached, so there is nothing to invalidate: a change in the lab or in the
 * settings here only emits changed, and listeners read again. The lab is held by reference and
 * must outlive the reads.
 */
#include "ColorVisionPreview.h"

#include "ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"

ColorVisionPreview::ColorVisionPreview(ColorLabViewModel& lab, QObject* parent) : QObject(parent), m_lab(lab)
{
    // The contrast report's own signal is not needed, as the simulated contrast depends only on
    // the active colour and the background, both covered here.
    for (auto signal : {&ColorLabViewModel::colorInspectionChanged, &ColorLabViewModel::compareBackgroundHexChanged,
                        &ColorLabViewModel::recentSwatchesChanged, &ColorLabViewModel::savedPalettesChanged}) {
        connect(&lab, signal, this, &ColorVisionPreview::changed);
    }
}

void ColorVisionPreview::setEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    Q_EMIT changed();
}

void ColorVisionPreview::setType(ColorVisionDeficiency type)
{
    if (m_type == type) {
        return;
    }
    m_type = type;
    Q_EMIT changed();
}

DesignRGBColor ColorVisionPreview::simulate(const DesignRGBColor& color) const
{
    return ColorVisionSimulation::simulate(color, m_type);
}

DesignRGBColor ColorVisionPreview::activeColor() const
{
    return simulate(m_lab.activeColor());
}

DesignRGBColor ColorVisionPreview::contrastBackground() const
{
    // The contrast lab falls back to black for a background that does not parse.
    return simulate(DesignRGBColor::fromHex(m_lab.compareBackgroundHex()).value_or(DesignRGBColor::black));
}

// Measured afresh from the simulated pair, since the simulation can alter both colours and so
// their ratio.
WCAGContrastReport ColorVisionPreview::contrast() const
{
    return ColorAndGeometryEngine::wcagContrast(activeColor(), contrastBackground());
}

// Gives one result per input in the same order, duplicates and unparsed entries included, so an
// index here matches the lab's list.
QStringList ColorVisionPreview::simulateAll(const QStringList& hexes) const
{
    QStringList seen;
    for (const QString& hex : hexes) {
        seen.append(simulate(DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson)).hexString());
    }
    return seen;
}

QStringList ColorVisionPreview::swatches() const
{
    return simulateAll(m_lab.recentSwatches());
}

std::vector<QStringList> ColorVisionPreview::palettes() const
{
    std::vector<QStringList> seen;
    for (const DesignPalette& palette : m_lab.savedPalettes()) {
        seen.push_back(simulateAll(palette.hexColors));
    }
    return seen;
}
