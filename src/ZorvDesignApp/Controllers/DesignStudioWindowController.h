#pragma once

// Creates the studio window on first need and keeps it for the life of the process: closing it
// only hides it. Its geometry is kept in QSettings and restored on the screens present.

#include "DesignStudioWindow.h"

#include <QPointer>
#include <QString>

class DesignStudioViewModel;
class ZorvAppMenuController;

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
