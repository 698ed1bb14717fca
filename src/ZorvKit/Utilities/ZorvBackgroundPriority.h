#pragma once

// Work threads of an interactive application run below its UI thread. Qt's thread priorities do
// nothing under Linux's default scheduler, so the thread's own nice value is raised instead: when
// decodes and loads fill every core, the UI thread still gets the CPU the moment it needs it,
// and when it is idle they use all of it.

namespace ZorvBackgroundPriority {

inline constexpr int niceness = 10;

// Lowers the calling thread (once; later calls cost nothing).
void lowerCurrentThread();

} // namespace ZorvBackgroundPriority
