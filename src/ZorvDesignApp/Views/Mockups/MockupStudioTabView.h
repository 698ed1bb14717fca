#pragma once

// The studio's mockup tab: title and status line with reset and pick, the live preview (which
// takes a dropped screenshot), the copy and export row, and the controls beside them.

#include <QWidget>

class MockupStudioViewModel;
class MockupControlsPanel;
class MockupPreviewView;
class QLabel;
class QPushButton;

class MockupStudioTabView : public QWidget
{
    Q_OBJECT
public:
    explicit MockupStudioTabView(MockupStudioViewModel& viewModel, QWidget* parent = nullptr);

    QLabel* statusLine() const { return m_status; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* exportButton() const { return m_export; }
    MockupPreviewView* preview() const { return m_preview; }
    MockupControlsPanel* controls() const { return m_controls; }

    // "MacBook Pro · 1920 × 1080 px · Built-in Demo Screen"
    QString statusText() const;

private:
    void retranslate();
    void refreshStatus();

    MockupStudioViewModel& m_viewModel;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_pick = nullptr;
    MockupPreviewView* m_preview = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_export = nullptr;
    MockupControlsPanel* m_controls = nullptr;
};
