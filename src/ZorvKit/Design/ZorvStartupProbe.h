#pragma once

// For start-up benchmarks: with ZORV_STARTUP_PROBE set, the first window of the given class that
// is first painted on screen ends the process, after printing the resident memory at that moment
// ("rss_kb=N") on stdout. With ZORV_STARTUP_MARKS naming a file, moments of the start are
// appended to it instead, each once: "NAME MS RSS_KB PID", MS on the monotonic clock a benchmark
// reads too ("mapped" is the window's first paint). Does nothing otherwise.

class QObject;

void zorvInstallStartupProbe(const char* windowClassName);
// Records a moment of the start (see above); cheap and silent without ZORV_STARTUP_MARKS.
void zorvStartupMark(const char* name);
