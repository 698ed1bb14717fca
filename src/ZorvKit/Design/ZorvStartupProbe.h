#pragma once

// For start-up benchmarks: with ZORV_STARTUP_MARKS naming a file, moments of the start are
// appended to it, each once: "NAME MS RSS_KB PID", MS on the monotonic clock a benchmark reads
// too. "mapped" is the first paint of the first window of the class given here. Does nothing
// otherwise. With ZORV_STARTUP_FOCUS naming a widget, that widget takes the keyboard focus at
// "filled".

class QObject;

void zorvInstallStartupProbe(const char* windowClassName);
// Records a moment of the start (see above); cheap and silent without ZORV_STARTUP_MARKS.
void zorvStartupMark(const char* name);
