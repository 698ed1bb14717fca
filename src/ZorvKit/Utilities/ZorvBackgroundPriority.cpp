#include "ZorvBackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace ZorvBackgroundPriority {

void lowerCurrentThread()
{
    thread_local bool lowered = false;
    if (lowered) {
        return;
    }
    lowered = true;
    // On Linux a nice value belongs to a thread, named by its own id.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niceness);
}

} // namespace ZorvBackgroundPriority
