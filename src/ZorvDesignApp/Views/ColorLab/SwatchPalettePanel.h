#pragma once

// Recent swatches (a click selects without reordering and copies the hex), saving them as a
// palette, and the saved palettes with their CSS copy, export and delete; palettes are exported to
// and imported from the files other design tools use.

#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QWidget>

class ColorLabViewModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ZorvFlowLayout;

class SwatchPalettePanel : public QWidget
{
    Q_OBJECT
public:
    explicit SwatchPalettePanel(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    // ":root {\n  --color-1: #FF6B9D;\n…\n}"
    static QString cssVariables(const DesignPalette& palette);

    QList<QPushButton*> swatchButtons() const;
    QLineEdit* paletteNameField() const { return m_name; }
    QWidget* paletteList() const { return m_paletteList; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* exportSwatchesButton() const { return m_exportSwatches; }

private:
    void refresh();
    void rebuildSwatches();
    void rebuildPalettes();

    ColorLabViewModel& m_viewModel;
    QLabel* m_swatchTitle = nullptr;
    QPushButton* m_exportSwatches = nullptr;
    QPushButton* m_import = nullptr;
    QWidget* m_swatchHost = nullptr;
    ZorvFlowLayout* m_swatchFlow = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_paletteTitle = nullptr;
    QWidget* m_paletteList = nullptr;
    QVBoxLayout* m_paletteRows = nullptr;
    QStringList m_shownSwatches;
    std::vector<DesignPalette> m_shownPalettes;
    // The rows' palettes in order, a removed one's place kept while the model holds it.
    std::vector<QUuid> m_shownPlaces;
    int m_rowHeight = 0;
    ZorvLanguage m_shownLanguage = ZorvLanguage::en;
    bool m_builtOnce = false;
};
