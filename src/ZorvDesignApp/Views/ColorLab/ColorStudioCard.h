#pragma once

// The eyedropper colour studio: hex entry and screen pick, the active colour's swatch, Tailwind
// token and six formats, then the contrast lab and the swatches and palettes.

#include "ZorvKit/Design/ZorvGlassCard.h"

class ColorLabViewModel;
class QLabel;
class QLineEdit;
class QPushButton;
class ZorvCardHeader;

class ColorStudioCard : public ZorvGlassCard
{
    Q_OBJECT
public:
    explicit ColorStudioCard(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    QLineEdit* hexField() const { return m_hexField; }
    QLabel* swatchLabel() const { return m_swatchHex; }
    QLabel* formatValue(int row) const { return m_formatValues[row]; }

private:
    void refresh();

    ColorLabViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    QLineEdit* m_hexField = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_pick = nullptr;
    class ZorvColorSwatch* m_swatch = nullptr;
    QLabel* m_swatchHex = nullptr;
    QLabel* m_token = nullptr;
    QLabel* m_formatValues[6] = {};
};
