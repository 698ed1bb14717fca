#pragma once

// How a configuration change reaches the disk: written at once, or once a burst of changes (a
// slider drag) has been quiet for 300 ms.
enum class DesignConfigCommit
{
    immediate,
    debounced
};
