#pragma once

// Owns the studio window: creates it on first need and brings it to the front.

#include <QMainWindow>
#include <QPointer>

class StudioWindowController
{
public:
    StudioWindowController();
    ~StudioWindowController();

    void showStudio();
    QMainWindow* window() const { return m_window; }

private:
    QPointer<QMainWindow> m_window;
};
