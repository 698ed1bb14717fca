#pragma once

// The colour lab's colour-vision card: a switch and the four deficiencies, and, while on, the
// active colour, the contrast pair with its simulated ratio, the recent swatches and the saved
// palettes as seen with the chosen one.

#include "ZorvKit/Design/ZorvGlassCard.h"

#include <QStringList>

class ColorChipRow;
class ColorLabViewModel;
class QGridLayout;
class QLabel;
class ZorvCardHeader;
class ZorvColorSwatch;
class ZorvSegmentedControl;
class ZorvToggleSwitch;

class ColorVisionCard : public ZorvGlassCard
{
    Q_OBJECT
public:
    explicit ColorVisionCard(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    ZorvToggleSwitch* simulationSwitch() const { return m_switch; }
    ZorvSegmentedControl* typePicker() const { return m_types; }
    QLabel* activeHexLabel() const { return m_activeHex; }
    QLabel* contrastLabel() const { return m_contrast; }
    ColorChipRow* swatchRow() const { return m_swatches; }
    // One row per saved palette, in their order.
    QList<ColorChipRow*> paletteRows() const;

private:
    void refresh();
    void rebuildPalettes();

    ColorLabViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    ZorvToggleSwitch* m_switch = nullptr;
    ZorvSegmentedControl* m_types = nullptr;
    QStringList m_typeLabels;
    QWidget* m_preview = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_rowNames[3] = {};
    ZorvColorSwatch* m_original = nullptr;
    ZorvColorSwatch* m_simulated = nullptr;
    QLabel* m_activeHex = nullptr;
    QLabel* m_pairSample = nullptr;
    QLabel* m_contrast = nullptr;
    ColorChipRow* m_swatches = nullptr;
    QLabel* m_palettesTitle = nullptr;
    QGridLayout* m_palettes = nullptr;
};
