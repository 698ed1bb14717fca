#pragma once

// The colour lab's colour-vision switch: when on, the active colour, the contrast pair, the recent
// swatches and the saved palettes as seen with the chosen deficiency, and the simulated pair's
// contrast. Reads the lab's state; keeps only the switch and the type.

#include "ZorvDesignCore/Engine/ColorRecords.h"
#include "ZorvDesignCore/Engine/ColorVisionSimulation.h"

#include <QObject>
#include <QStringList>

#include <vector>

class ColorLabViewModel;

class ColorVisionPreview : public QObject
{
    Q_OBJECT
public:
    explicit ColorVisionPreview(ColorLabViewModel& lab, QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    ColorVisionDeficiency type() const { return m_type; }
    void setEnabled(bool enabled);
    void setType(ColorVisionDeficiency type);

    // Each as the chosen type sees it, whether or not the switch is on.
    DesignRGBColor simulate(const DesignRGBColor& color) const;
    DesignRGBColor activeColor() const;
    DesignRGBColor contrastBackground() const;
    WCAGContrastReport contrast() const;
    // As hex; a swatch that does not parse is seen as the colour it is drawn in.
    QStringList swatches() const;
    std::vector<QStringList> palettes() const;

Q_SIGNALS:
    // The switch, the type, or anything simulated changed.
    void changed();

private:
    QStringList simulateAll(const QStringList& hexes) const;

    ColorLabViewModel& m_lab;
    bool m_enabled = false;
    ColorVisionDeficiency m_type = ColorVisionDeficiency::deuteranopia;
};
