#pragma once

// Start-up work the first frame does not need waits until the frame is on screen.

#include <functional>

class QObject;
class QWidget;

// Runs `then` on the UI thread once `window` (shown) has been exposed and painted, or after two
// seconds if it never is; never if `context` is gone by then.
void zorvAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> then);
