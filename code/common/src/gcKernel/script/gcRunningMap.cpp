#include "gcKernel/script/gcRunningMap.h"

#include <atomic>

namespace {

gcRunningMap s_noMap;
// A map may be made on the loader thread while the main thread asks.
std::atomic<gcRunningMap*> s_pRunningMap {&s_noMap};

} // namespace

gcRunningMap& gcRunningMap::Get()
{
    return *s_pRunningMap.load(std::memory_order_acquire);
}

void gcRunningMap::Set(gcRunningMap* answers)
{
    s_pRunningMap.store(answers != nullptr ? answers : &s_noMap, std::memory_order_release);
}
