#pragma once

// For start-up benchmarks: with ZORV_STARTUP_PROBE set, the first window of the given class that
// is first painted on screen ends the process, after printing the resident memory at that moment
// ("rss_kb=N") on stdout. Does nothing otherwise.

class QObject;

void zorvInstallStartupProbe(const char* windowClassName);
