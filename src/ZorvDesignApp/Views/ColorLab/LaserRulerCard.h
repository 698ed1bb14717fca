/*
 * Declares a glass card that works on a shared OverlaysViewModel and keeps a pointer to each of
 * its controls and labels. Outside code reaches some of these widgets through the getters, which
 * return the stored pointers unchanged, while refresh() stays private to the card.
 */
#pragma once

// The colour lab's laser ruler card: snap default, launch/dismiss, and the last measurement with
// its grid badge, metrics, spacing token and CSS copy.

#include "ZorvKit/Design/ZorvGlassCard.h"

class OverlaysViewModel;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ZorvCardHeader;
class ZorvToggleSwitch;

class LaserRulerCard : public ZorvGlassCard
{
    Q_OBJECT
public:
    explicit LaserRulerCard(OverlaysViewModel& viewModel, QWidget* parent = nullptr);

    ZorvToggleSwitch* snapSwitch() const { return m_snap; }
    QPushButton* toggleButton() const { return m_toggle; }
    QPushButton* copyCSSButton() const { return m_copyCSS; }
    QLabel* emptyState() const { return m_empty; }
    QWidget* measurementBlock() const { return m_measurement; }
    QComboBox* unitPicker() const { return m_unit; }
    QSpinBox* remBaseField() const { return m_remBase; }

private:
    void refresh();

    // A reference cannot be pointed at another object later, so the view model has to outlive the
    // card.
    OverlaysViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    QLabel* m_description = nullptr;
    ZorvToggleSwitch* m_snap = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_unitLabel = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_remBaseLabel = nullptr;
    QSpinBox* m_remBase = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_measurement = nullptr;
    QLabel* m_lastTitle = nullptr;
    QLabel* m_gridBadge = nullptr;
    // The empty braces set all three pointers to null, here and for the values below.
    QLabel* m_metricTitles[3] = {};
    QLabel* m_metricValues[3] = {};
    QLabel* m_token = nullptr;
    QPushButton* m_copyCSS = nullptr;
};
