#pragma once

// eSweptTest: what every scene cast carries: the collision mask, a short list of dynamic
// geometry the cast passes through, the soft-surface switch and the nearest hit. Built on
// the caller's stack; the ignore list points at geometry the caller keeps alive while the
// cast runs. Main thread only, as the world it is cast through.

#include "eRuntime/collision/query/eRayHit.h"

#include <cstdint>

class eCollisionIgnore;
class eDynamicGeom;

class eSweptTest {
public:
    static constexpr int kMaxIgnoreGeoms = 4;

    explicit eSweptTest(unsigned int collisionMask) : m_collisionMask(collisionMask) {}

    // Appends while fewer than kMaxIgnoreGeoms are listed; later ones are dropped.
    void AddIgnoreGeom(const eDynamicGeom* geom);
    void SetIgnoreSoft(bool ignore) { m_bIgnoreSoft = ignore; }

    unsigned int GetCollisionMask() const { return m_collisionMask; }
    int GetIgnoreCount() const { return m_nIgnoreCount; }
    const eDynamicGeom* GetIgnoreGeom(int index) const { return m_ignoreGeoms[index]; }
    bool GetIgnoreSoft() const { return m_bIgnoreSoft; }
    // Whether an entry is geom or, with includeAttached, any attach parent of geom.
    bool IsIgnored(const eDynamicGeom* geom, bool includeAttached) const;

    // The world query's share of the cast: every listed geometry as an entry that leaves
    // it out whole with everything attached below it, and its soft-surface flag.
    void AddIgnoreEntries(eCollisionIgnore* ignore) const;
    unsigned int GetSoftFlag() const;

    eRayHit hit; // the nearest hit found

private:
    uint32_t m_collisionMask; // ANDed with each surface's mask; 0 shares nothing
    int32_t m_nIgnoreCount = 0; // 0 to kMaxIgnoreGeoms
    const eDynamicGeom* m_ignoreGeoms[kMaxIgnoreGeoms] = {};
    bool m_bIgnoreSoft = true; // surfaces marked soft are not hit
};
