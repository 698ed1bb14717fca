#pragma once

// The mockup's live preview: the latest render scaled to fit, clipped to a 12-pixel rounded
// rectangle, with a small spinner while a new one renders. Takes a dropped screenshot.

#include "ZorvDesignApp/Views/Studio/StudioControls.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class MockupStudioViewModel;
class QVariantAnimation;

// True while a drag carrying a local file hovers the preview.
using MockupDropUIState = StudioDropUIState;

class MockupPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit MockupPreviewView(MockupStudioViewModel& viewModel, QWidget* parent = nullptr);

    MockupDropUIState& dropState() const { return *m_dropState; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void takeImage();
    void refreshSpinner();
    QRectF imageRect() const;

    MockupStudioViewModel& m_viewModel;
    MockupDropUIState* m_dropState = nullptr;
    QImage m_image;
    QPixmap m_scaled; // the image at the size shown, made once per render and resize
    QVariantAnimation* m_spinner = nullptr;
};
