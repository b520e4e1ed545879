/*
 * Signal handlers for SIGINT and SIGTERM only set a sig_atomic_t flag, which callers poll through
 * interruptionRequested.
 */
#include "Interruption.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t requested = 0;

extern "C" void onInterruption (int) { requested = 1; }
} // namespace

void catchInterruptions()
{
    std::signal (SIGINT, onInterruption);
    std::signal (SIGTERM, onInterruption);
}

bool interruptionRequested() { return requested != 0; }
