#pragma once

// The studio's top-level window: the studio view under a unified title bar, kept out of the
// taskbar on request (with the sheets opened over it), hidden rather than closed, and its frame
// saved once a move or resize settles.

#include <QWidget>

class DesignStudioViewModel;
class MainDesignStudioView;
class QScreen;
class QTimer;

// The part of a screen a window can fill, in the logical pixels windows are sized in. Qt before 6.5
// takes mutter's output size in device pixels for the logical one (GNOME at an integer scale of 2
// reports 1600 x 1200 for an 800 x 600 monitor), which would size and centre the studio for a
// screen twice as large: there the area is the reported one divided by the scale.
QRect studioScreenArea(const QScreen* screen);

class DesignStudioWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DesignStudioWindow(DesignStudioViewModel& viewModel);
    ~DesignStudioWindow() override;
    MainDesignStudioView* view() const { return m_view; }
    void setSkipTaskbar(bool skip);
    // 1060 × 680, or less where the screen is smaller (1440 × 900 at 1.5× leaves 960 × 600):
    // the window always fits, and its pages scroll.
    void fitMinimumSizeTo(const QScreen* screen);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveFrame();
    // A drag or resize sends many events; the frame is written once they stop.
    void scheduleFrameSave();
    MainDesignStudioView* m_view = nullptr;
    QTimer* m_frameSave = nullptr;
    bool m_skipTaskbar = false;
    // Whether the window's state has ever asked to skip the taskbar: until then there is nothing
    // to take out of it, and a first show spares the X server's round trips.
    bool m_skipTaskbarEverSet = false;
};
