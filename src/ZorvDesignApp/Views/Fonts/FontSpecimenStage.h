#pragma once

// The font tab's stage: the sample text and the A/B switch, then the selected family as a
// waterfall, Unicode cards or all its weights, or side by side with a second family. A face read
// from its file also gets the axes and features card, and its specimen line and waterfall are
// shaped with HarfBuzz at what the card sets, off the UI thread.

#include "ZorvDesignCore/Services/FontCatalogRecords.h"

#include <QWidget>

#include <optional>
#include <vector>

class FontLibraryViewModel;
class FontManagerLocalState;
class FontShapedSampleView;
class FontSpecimenRenderQueue;
class FontVariationPanel;
class FontVariationState;
struct FontSpecimenResult;
class QLabel;
class QLineEdit;
class QScrollArea;
class ZorvToggleSwitch;

class FontSpecimenStage : public QWidget
{
    Q_OBJECT
public:
    FontSpecimenStage(FontLibraryViewModel& viewModel, FontManagerLocalState& state, QWidget* parent = nullptr);

    QLineEdit* sampleField() const { return m_sampleField; }
    ZorvToggleSwitch* compareSwitch() const { return m_compare; }
    // The page now shown (rebuilt when the family, face, pane or mode changes).
    QWidget* content() const { return m_content; }
    // The axes and features set over the shown face, and their card (none without a readable face).
    FontVariationState& variations() const { return *m_variations; }
    FontVariationPanel* variationPanel() const { return m_panel; }
    FontSpecimenRenderQueue& renderQueue() const { return *m_renderQueue; }

private:
    enum class SampleKind
    {
        waterfall,
        weights,
        compare
    };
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
    FontShapedSampleView* addShapedSample(double pixelSize, const QFont& fallback, QWidget* parent);
    // Shapes every shaped sample again, once the current event is handled.
    void scheduleRender();
    void render();
    void applyRender(const FontSpecimenResult& result);

    FontLibraryViewModel& m_viewModel;
    FontManagerLocalState& m_state;
    QLineEdit* m_sampleField = nullptr;
    ZorvToggleSwitch* m_compare = nullptr;
    QWidget* m_topRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    std::vector<SampleLabel> m_samples;
    FontVariationState* m_variations = nullptr;
    FontSpecimenRenderQueue* m_renderQueue = nullptr;
    FontVariationPanel* m_panel = nullptr;
    // The shown face's file, PostScript and style name, when it has a file.
    std::optional<FontFaceInfo> m_shapedFace;
    std::vector<FontShapedSampleView*> m_shaped;
    quint64 m_latestRender = 0;
    bool m_renderScheduled = false;
};
