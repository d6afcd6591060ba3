/*
 * Files each candidate into a fixed static or dynamic array; entries beyond that array's capacity
 * are dropped silently.
 */
#include "eRuntime/collision/query/eCollisionCullBins.h"

void eCollisionCullBins::Add(const eCollisionInfo& info, bool isStatic)
{
    if (isStatic) {
        if (staticCount < kMaxStatic) {
            staticEntries[staticCount++] = info;
        }
    } else if (dynamicCount < kMaxDynamic) {
        dynamicEntries[dynamicCount++] = info;
    }
}
