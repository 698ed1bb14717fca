#pragma once

// Keeping a window off the taskbar and the pager on X11 (_NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER). Does nothing on other platforms.

class QWidget;

// `mapped`: the window is on screen, so the window manager is asked; otherwise the state is
// written on the window for the window manager to read when it maps it.
void zorvSetSkipTaskbar(QWidget* window, bool skip, bool mapped);
