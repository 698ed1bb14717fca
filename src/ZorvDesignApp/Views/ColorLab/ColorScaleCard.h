#pragma once

// The colour lab's tint and shade scale of the active colour: eleven steps, 50 to 950, each with
// its HEX and its contrast on white and black; a step's chip copies it in the chosen format, and
// the scale can be saved as a palette.

#include "ZorvKit/Design/ZorvGlassCard.h"

#include <array>

class ColorLabViewModel;
class QLabel;
class QPushButton;
class ZorvCardHeader;

class ColorScaleCard : public ZorvGlassCard
{
    Q_OBJECT
public:
    static constexpr std::size_t stepCount = 11;

    explicit ColorScaleCard(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* stepChip(std::size_t index) const { return m_steps.at(index).chip; }
    QLabel* stepName(std::size_t index) const { return m_steps.at(index).name; }
    QLabel* stepHex(std::size_t index) const { return m_steps.at(index).hex; }
    QLabel* stepOnWhite(std::size_t index) const { return m_steps.at(index).onWhite; }
    QLabel* stepOnBlack(std::size_t index) const { return m_steps.at(index).onBlack; }

private:
    struct StepRow
    {
        QLabel* name = nullptr;
        QPushButton* chip = nullptr;
        QLabel* hex = nullptr;
        QLabel* onWhite = nullptr;
        QLabel* onBlack = nullptr;
    };

    void refresh();

    ColorLabViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_caption = nullptr;
    std::array<QLabel*, 4> m_columnTitles = {};
    std::array<StepRow, stepCount> m_steps;
};
