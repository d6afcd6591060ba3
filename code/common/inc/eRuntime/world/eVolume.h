#pragma once

// eVolume: a sphere, box or rectangle placed in the world (a trigger, a fire detector, a
// fire volume) that tells a movement whether it entered, stayed inside or left it. The
// world places it into rooms like geometry, by its sphere (frame origin, radius), and finds
// it with volume queries. It points at its world, primary room, filter object and room
// links without owning them; leaving (destruction, clearing the active bit) takes it out of
// every room and list. Its owner stores it inside its own block. Main thread only.

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cReflected.h"
#include "eRuntime/world/eRoomLink.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;
class eRoom;
class eVolumeQuery;
class eWorld;

class eVolume : public cReflected<eVolume, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eVolume", .friendlyName = "Volume", .id = 56};
    static constexpr unsigned int kVersion = 1; // of the stored block

    enum eVolumeType : int32_t {
        kSphere = 0,
        kBox = 1,
        kPlane = 2, // a rectangle in the local x-z plane, its inside toward local −y
    };

    enum eVolumeFlags : uint8_t {
        kVolumeActive = 0x01, // placed in the world and found by queries
    };

    // A 1 × 1 plane of radius 0.7071 at the identity frame, inactive, category 0, in no
    // world.
    explicit eVolume(cBase* owner);
    eVolume(const eVolume&) = delete;
    // Type, radius, size, frame, filter object, flags and category; the copy keeps its own place in
    // the world (world, room, links, stamp), which describes the source's place.
    eVolume& operator=(const eVolume& source);
    // Out of its rooms, or out of its world's list.
    ~eVolume() override;

    // Version 1: type, radius, size, then the frame (origin, basis). Flags, category,
    // filter object and placement are not stored. A read fails, with the block skipped and
    // the volume as it was, for another version, a short block or an unknown type.
    static const cFields& Fields();
    using cReflected::Read;
    using cReflected::Write;
    // The same block inside an owner's block; read into the pool the volume lives in.
    void Write(cWriteBlock& block) const;
    bool Read(cReadBlock& block);

    // Remembers the world and, for a new non-null one, places the volume there.
    void AddToWorld(eWorld* world);
    // Moves the volume; placed again when it has a world.
    void SetLocalToWorld(const mOCS& frame);
    const mOCS& GetLocalToWorld() const { return m_localToWorld; }
    // flags = (flags & ~off) | (on & ~off). Becoming active places it (in a world);
    // becoming inactive takes it out of its rooms or list.
    void SetVolumeFlagsOnOff(unsigned int on, unsigned int off);
    unsigned int GetVolumeFlags() const { return m_volumeFlags; }
    // Only queries whose type mask meets category see the volume; with an object, only
    // queries made for that object.
    void SetFilter(unsigned int category, const cBase* object);
    unsigned int GetCategory() const { return m_category; }
    const cBase* GetFilterObject() const { return m_pFilterObject; }

    eVolumeType GetVolumeType() const { return m_type; }
    // A sphere's radius; for a box or a plane the bounding radius about the origin. 0 or
    // less: no query finds it.
    float GetRadius() const { return m_fRadius; }
    // Full extents along local x, y and z; a plane spans x along local x and y along local z.
    const mVec3& GetSize() const { return m_size; }
    void SetShape(eVolumeType type, float radius, const mVec3& size);
    // Centre at the frame's origin, the radius.
    void GetWorldVolume(mSphere* out) const { out->Set(m_localToWorld.origin, m_fRadius); }

    eWorld* GetWorld() const { return m_pWorld; }
    eRoom* GetPrimaryRoom() const { return m_pPrimaryRoom; }
    eRoomVolumeLink* GetRoomList() const { return m_pRoomLinks; }
    eVolume* GetNext() const { return m_pNext; }

private:
    friend class eRoom; // the world's bookkeeping keeps the placement fields
    friend class eWorld;

    // Out of the primary room or, without one, the world's list.
    void LeavePlacement();
    // The step of a volume walk (stamp) made for owner: once per walk, the volume goes to
    // QueryVolumeType when its category meets the query's type mask, its filter object is
    // none or owner, and its sphere (radius above 0) overlaps the query's.
    void QueryVolume(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const;
    // Classifies the movement's ends against the shape and records entered, inside or
    // exited. Virtual so that tests can watch the walk reach a volume.
    virtual void QueryVolumeType(eVolumeQuery* query) const;
    // Whether the point lies in the sphere or the box (bounds included).
    bool Contains(const mVec3& point) const;
    // Whether the movement's ray, brought into the frame, passes through the sphere or box.
    bool IsCrossedBy(const eVolumeQuery& query) const;
    // Where the movement crosses the rectangle's plane within the rectangle: the ends on
    // the inner side (local y ≤ 0) in *fromInside and *toInside. False when it does not.
    bool CrossesRectangle(const eVolumeQuery& query, bool* fromInside, bool* toInside) const;

    eVolumeType m_type = kPlane;
    float m_fRadius = 0.7071f; // metres
    mVec3 m_size {1.0f, 1.0f, 0.0f};
    eWorld* m_pWorld = nullptr; // not owned
    eRoom* m_pPrimaryRoom = nullptr; // holds the centre; null outside rooms
    mOCS m_localToWorld;
    const cBase* m_pFilterObject = nullptr; // not owned
    uint8_t m_volumeFlags = 0;
    uint8_t m_category = 0;
    eVolume* m_pPrev = nullptr; // the world's list outside rooms
    eVolume* m_pNext = nullptr;
    mutable uint32_t m_nQueryStamp = 0; // the last walk that looked at the volume
    eRoomVolumeLink* m_pRoomLinks = nullptr;
};

const cEnum* cGetEnum(eVolume::eVolumeType);

extern template class cReflected<eVolume, cBase>;
