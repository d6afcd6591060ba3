#pragma once

// eVolume: a physics volume (a trigger, a fire volume) that the world places into rooms
// like geometry, by its sphere (frame origin, radius), and finds with volume queries. It
// points at its world, primary room, filter object and room links without owning them;
// leaving (destruction, clearing the active bit) takes it out of every room and list.
// So far what the world needs of it; the shape (kind, size) and its stored block come
// with the shape tests, which each kind answers in QueryVolumeType. Main thread only.

#include "cFoundation/object/cReflected.h"
#include "eRuntime/world/eRoomLink.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"

#include <cstdint>

class eRoom;
class eVolumeQuery;
class eWorld;

class eVolume : public cReflected<eVolume, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eVolume", .friendlyName = "Volume", .id = 56,
        .isAbstract = true};

    enum eVolumeFlags : uint8_t {
        kVolumeActive = 0x01, // placed in the world and found by queries
    };

    // Radius 0.7071 at the identity frame, inactive, category 0, in no world.
    explicit eVolume(cBase* owner);
    eVolume(const eVolume&) = delete;
    // Radius, frame, filter object, flags and category; the copy keeps its own place in
    // the world (world, room, links, stamp), which describes the source's place.
    eVolume& operator=(const eVolume& source);
    // Out of its rooms, or out of its world's list.
    ~eVolume() override;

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

    // 0 or less: no query finds it.
    float GetRadius() const { return m_fRadius; }
    // Centre at the frame's origin, the radius.
    void GetWorldVolume(mSphere* out) const { out->Set(m_localToWorld.origin, m_fRadius); }

    eWorld* GetWorld() const { return m_pWorld; }
    eRoom* GetPrimaryRoom() const { return m_pPrimaryRoom; }
    eRoomVolumeLink* GetRoomList() const { return m_pRoomLinks; }
    eVolume* GetNext() const { return m_pNext; }

    // Tests the volume's own shape against the query and records what it finds there.
    virtual void QueryVolumeType(eVolumeQuery* query) const = 0;

protected:
    void SetRadius(float radius) { m_fRadius = radius; }

private:
    friend class eRoom; // the world's bookkeeping keeps the placement fields
    friend class eWorld;

    // Out of the primary room or, without one, the world's list.
    void LeavePlacement();
    // The step of a volume walk (stamp) made for owner: once per walk, the volume goes to
    // QueryVolumeType when its category meets the query's type mask, its filter object is
    // none or owner, and its sphere (radius above 0) overlaps the query's.
    void QueryVolume(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const;

    float m_fRadius = 0.7071f; // metres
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

extern template class cReflected<eVolume, cBase>;
