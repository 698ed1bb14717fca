/*
 * Builds the studio window on the first request and reuses it after that; raising and activating
 * bring an already open window forward.
 */
#include "StudioWindowController.h"

#include <QMainWindow>

StudioWindowController::StudioWindowController() = default;

StudioWindowController::~StudioWindowController()
{
    delete m_window;
}

void StudioWindowController::showStudio()
{
    if (!m_window) {
        m_window = new QMainWindow;
        m_window->setWindowTitle(QStringLiteral("ZorvDesign — by Corvane"));
        m_window->resize(1180, 780);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
