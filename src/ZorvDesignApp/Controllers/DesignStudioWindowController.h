#pragma once

// Creates the studio window on first need and keeps it for the life of the process: closing it
// only hides it. Its geometry is kept in QSettings and restored on the screens present.

#include <QPointer>
#include <QWidget>

class DesignStudioViewModel;
class MainDesignStudioView;
class ZorvAppMenuController;

class DesignStudioWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DesignStudioWindow(DesignStudioViewModel& viewModel);
    ~DesignStudioWindow() override;
    MainDesignStudioView* view() const { return m_view; }
    void setSkipTaskbar(bool skip);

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
    class QTimer* m_frameSave = nullptr;
    bool m_skipTaskbar = false;
};

class DesignStudioWindowController
{
public:
    static const QString frameSettingsKey; // "com.corvane.zorvdesign.studioWindow"

    DesignStudioWindowController(DesignStudioViewModel& viewModel, ZorvAppMenuController* menus = nullptr);
    ~DesignStudioWindowController();

    DesignStudioWindow* ensureWindow();
    DesignStudioWindow* window() const { return m_window; }

private:
    void restoreFrame(DesignStudioWindow& window);

    DesignStudioViewModel& m_viewModel;
    ZorvAppMenuController* m_menus;
    QPointer<DesignStudioWindow> m_window;
};
