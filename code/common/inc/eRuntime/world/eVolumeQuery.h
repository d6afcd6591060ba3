#pragma once

// eVolumeQuery: one movement asked of the world's volumes (eWorld::QueryVolumes): the
// points it moves between, the bounding sphere and ray of that move, the categories it
// looks for and, optionally, the one volume to test alone; and the volumes the walk found
// entered, inside and exited, in the order found. Built for one walk and read after it;
// it holds its lists in place, so a walk allocates nothing. Main thread only.

#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eVolume;

class eVolumeQuery {
public:
    static constexpr int kMaxVolumes = 32; // in each list; further finds are dropped

    enum eQueryFlags : uint32_t {
        kReportStayAsEntered = 0x1, // a volume holding both ends is also entered
        kReportStayAsExited = 0x2,  // a volume holding both ends is exited, not inside
    };

    // The sphere is centred between from and to, its radius half their distance; the ray
    // runs from from toward to.
    eVolumeQuery(const mVec3& from, const mVec3& to, unsigned int flags, unsigned int typeMask,
                 const eVolume* specific);

    const mVec3& GetFrom() const { return m_from; }
    const mVec3& GetTo() const { return m_to; }
    unsigned int GetFlags() const { return m_nFlags; }
    // ANDed with each volume's category.
    unsigned int GetTypeMask() const { return m_nTypeMask; }
    const mSphere& GetWorldVolume() const { return m_sphere; }
    // Unit direction (zero when from = to), length |to − from|.
    const mRay& GetRay() const { return m_ray; }
    // When set, the only volume a walk tests.
    const eVolume* GetSpecificVolume() const { return m_pSpecific; }

    int GetEnteredCount() const { return m_entered.count; }
    const eVolume* GetEnteredObject(int index) const { return m_entered.At(index); }
    int GetInsideCount() const { return m_inside.count; }
    const eVolume* GetInsideObject(int index) const { return m_inside.At(index); }
    int GetExitedCount() const { return m_exited.count; }
    const eVolume* GetExitedObject(int index) const { return m_exited.At(index); }

private:
    friend class eVolume; // the shape tests record what they find

    // Up to kMaxVolumes volumes in the order found.
    struct cVolumeList {
        int count = 0;
        const eVolume* volumes[kMaxVolumes] = {};

        void Add(const eVolume* volume);
        // Null outside 0 … count − 1.
        const eVolume* At(int index) const;
    };

    mVec3 m_from;
    mVec3 m_to;
    uint32_t m_nFlags;
    uint32_t m_nTypeMask;
    mSphere m_sphere;
    mRay m_ray;
    cVolumeList m_entered;
    cVolumeList m_inside;
    cVolumeList m_exited;
    const eVolume* m_pSpecific; // not owned
};
