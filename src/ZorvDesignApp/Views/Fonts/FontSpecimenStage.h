#pragma once

// The font tab's stage: the sample text and the A/B switch, then the selected family as a
// waterfall, Unicode cards or all its weights, or side by side with a second family.

#include <QWidget>

#include <vector>

class FontLibraryViewModel;
class FontManagerLocalState;
class QLabel;
class QLineEdit;
class QScrollArea;
class ZorvToggleSwitch;
struct FontFamilyRecord;

class FontSpecimenStage : public QWidget
{
    Q_OBJECT
public:
    FontSpecimenStage(FontLibraryViewModel& viewModel, FontManagerLocalState& state, QWidget* parent = nullptr);

    QLineEdit* sampleField() const { return m_sampleField; }
    ZorvToggleSwitch* compareSwitch() const { return m_compare; }
    // The page now shown (rebuilt when the family, face, pane or mode changes).
    QWidget* content() const { return m_content; }

private:
    enum class SampleKind { waterfall, weights, compare };
    struct SampleLabel
    {
        QLabel* label;
        SampleKind kind;
    };

    void rebuild();
    void refreshTopRow();
    void updateSamples();
    QString sampleText(SampleKind kind) const;
    QWidget* buildDetail(const FontFamilyRecord& family);
    QWidget* buildPane(const FontFamilyRecord& family);
    QWidget* buildComparison(const FontFamilyRecord& family);
    QWidget* buildComparisonColumn(const QString& title, const FontFamilyRecord* family, bool withPicker);
    QLabel* addSample(QLabel* label, SampleKind kind);

    FontLibraryViewModel& m_viewModel;
    FontManagerLocalState& m_state;
    QLineEdit* m_sampleField = nullptr;
    ZorvToggleSwitch* m_compare = nullptr;
    QWidget* m_topRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    std::vector<SampleLabel> m_samples;
};
