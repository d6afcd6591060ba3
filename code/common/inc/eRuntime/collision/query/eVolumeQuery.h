#pragma once

// eVolumeQuery: one movement asked of the world's volumes (eWorld::QueryVolumes): the
// points it moves between, the bounding sphere of that move, the categories it looks
// for and, optionally, the one volume to test alone. Built for one walk and read after
// it. So far what the world's walk reads; the lists of volumes found come with the shape
// tests. Main thread only.

#include "mAlgebra/mSphere.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eVolume;

class eVolumeQuery {
public:
    // The sphere is centred between from and to, its radius half their distance.
    eVolumeQuery(const mVec3& from, const mVec3& to, unsigned int flags, unsigned int typeMask,
                 const eVolume* specific);

    const mVec3& GetFrom() const { return m_from; }
    const mVec3& GetTo() const { return m_to; }
    unsigned int GetFlags() const { return m_nFlags; }
    // ANDed with each volume's category.
    unsigned int GetTypeMask() const { return m_nTypeMask; }
    const mSphere& GetWorldVolume() const { return m_sphere; }
    // When set, the only volume a walk tests.
    const eVolume* GetSpecificVolume() const { return m_pSpecific; }

private:
    mVec3 m_from;
    mVec3 m_to;
    uint32_t m_nFlags;
    uint32_t m_nTypeMask;
    mSphere m_sphere;
    const eVolume* m_pSpecific; // not owned
};
