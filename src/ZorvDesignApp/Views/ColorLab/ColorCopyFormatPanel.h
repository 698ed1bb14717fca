#pragma once

// Chooses what the eyedropper copies: a list of formats, each with the active colour as its
// example, and for a custom template a field checked as it is typed, with a live example. The
// colour lab and Settings both show this card.

#include "ZorvKit/Design/ZorvGlassCard.h"

class ColorLabViewModel;
class QComboBox;
class QLabel;
class QLineEdit;
class ZorvCardHeader;

class ColorCopyFormatPanel : public ZorvGlassCard
{
    Q_OBJECT
public:
    explicit ColorCopyFormatPanel(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    QComboBox* formatPicker() const { return m_formats; }
    QLineEdit* templateField() const { return m_template; }
    QLabel* exampleLabel() const { return m_example; }

private:
    void refresh();

    ColorLabViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    QComboBox* m_formats = nullptr;
    QLineEdit* m_template = nullptr;
    QLabel* m_placeholders = nullptr;
    QLabel* m_example = nullptr;
};
