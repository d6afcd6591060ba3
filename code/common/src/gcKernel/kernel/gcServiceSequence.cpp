/*
 * Runs the start steps in order until one fails, then the body if all succeeded, and finally the
 * stop steps in reverse.
 */
#include "gcKernel/kernel/gcServiceSequence.h"

#include "cFoundation/system/cLog.h"

bool gcRunServices(const gcServiceStep* steps, int count, bool (*body)())
{
    bool started = true;
    for (int i = 0; i < count && started; ++i) {
        if (steps[i].start != nullptr && !steps[i].start()) {
            cLogError_("gcKernel: start-up step [%s] failed; shutting down.", steps[i].name);
            started = false;
        }
    }
    const bool ran = started && (body == nullptr || body());
    // Covers the whole array, including steps whose start failed or was never reached, so a stop
    // must cope with that.
    for (int i = count - 1; i >= 0; --i) {
        if (steps[i].stop != nullptr) {
            steps[i].stop();
        }
    }
    return ran;
}
