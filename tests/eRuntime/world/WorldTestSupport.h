#pragma once

// Stand-ins for the world tests. tCullGeom notes every cull it receives (and may queue a
// record, or run a step of the test in the middle of the pass); tTestVolume counts the
// queries that reach its shape test. Neither is a registered kind.

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eVolume.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mFrustum.h"
#include "support/RoomWorldBuilder.h"

#include <functional>
#include <memory>
#include <vector>

// A frame at (x, y, z) turned by heading degrees about z.
inline mOCS FrameAt(float x, float y, float z, float heading = 0.0f)
{
    mBasis basis;
    basis.SetH(heading);
    return mOCS(mVec3(x, y, z), basis);
}

// Culls world into a fresh map-draw queue (Normal and camera effects) for a 90° camera at
// eye looking along heading, in room (null: a camera in no world).
inline void CullFrom(eWorld* world, const eRoom* room, const mVec3& eye, float heading = 0.0f)
{
    eCamera camera;
    const eViewport viewport(0, 0, 1280, 720);
    camera.SetViewport(&viewport, false);
    camera.SetFOV(90.0f, 0.1f, 500.0f);
    camera.SetCameraToWorld(FrameAt(eye.x, eye.y, eye.z, heading), true);
    camera.AddToWorld(room != nullptr ? world : nullptr, room);
    auto bins = std::make_unique<eCameraBins>(0x81, world);
    world->Cull(camera, camera.GetWorldFrustum(), eye, bins.get(), 0, nullptr, 1.0f);
}

// Two 10 m rooms along +y, near from y = 0 and far from y = 10, entered into world. With
// cycle, a 4 m doorway from near into far and a second one in the same wall that is
// faced from far and leads back into near: a cycle of portals. Without, two 3 m doorways
// side by side from near into far.
struct NearAndFar {
    NearAndFar(eWorld* world, bool cycle)
        : near(rooms.AddRoom(mVec3(-5.0f, 0.0f, -5.0f), mVec3(5.0f, 10.0f, 5.0f)))
        , far(rooms.AddRoom(mVec3(-5.0f, 10.0f, -5.0f), mVec3(5.0f, 20.0f, 5.0f)))
    {
        if (cycle) {
            rooms.Join(far, near, FrameAt(-2.0f, 10.0f, -2.0f), 4.0f, 4.0f);
            rooms.Join(far, near, FrameAt(2.0f, 10.0f, -2.0f, 180.0f), 4.0f, 4.0f);
        } else {
            rooms.Join(far, near, FrameAt(-4.0f, 10.0f, -2.0f), 3.0f, 4.0f);
            rooms.Join(far, near, FrameAt(1.0f, 10.0f, -2.0f), 3.0f, 4.0f);
        }
        rooms.AddToWorld(world);
    }

    RoomWorldBuilder rooms;
    eRoom& near;
    eRoom& far;
};

struct CullNote {
    const eGeom* geom;
    unsigned int clip;
    float farOffset; // of the frustum the geometry was culled with
    int overrideCount;
};

class tCullGeom : public eGeom {
public:
    tCullGeom() : eGeom(nullptr) { SetGeomCullFlags(1); }

    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* /*overrideMaterials*/,
              float /*opacity*/) const override
    {
        if (takesCullId && !TakeCullId(cullId)) {
            return;
        }
        if (notes != nullptr) {
            notes->push_back({this, clipFlags, frustum[mFrustum::mFrustumPlane_Far].GetOffset(), overrideCount});
        }
        if (queueRecord) {
            bins->AddDrawInfoEx(nullptr, nullptr, 0, eGeomMtl::kLayerNormal, &camera, this, 0, 0.0f, 1.0f, 1.0f,
                                eColor(0xFFFFFFFFu));
        }
        if (onCull) {
            onCull();
        }
    }
    void Draw(const eDrawInfo&) const override {}

    void SetRadius(float radius) { SetVolume(radius); }
    using eGeom::SetGeomCullFlags;

    // Into world at position with radius, placed.
    void Place(eWorld* world, const mVec3& position, float radius)
    {
        SetRadius(radius);
        AddToWorld(world);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        SetGeomFlagsOnOff(kGeomPlaced | kGeomCollidable, 0);
    }
    // Out of its world, as the game takes geometry out.
    void Leave()
    {
        SetGeomFlagsOnOff(0, kGeomPlaced | kGeomCollidable);
        RemoveFromWorld();
    }

    std::vector<CullNote>* notes = nullptr;
    bool queueRecord = false;
    // Whether its cull takes the pass's id itself and skips a pass that has it, as the
    // engine's models do.
    bool takesCullId = false;
    std::function<void()> onCull;
};

class tTestVolume : public eVolume {
public:
    tTestVolume() : eVolume(nullptr) {}

    void QueryVolumeType(eVolumeQuery* /*query*/) const override { ++hits; }

    // Active in world at position with radius, category and filter object.
    void Place(eWorld* world, const mVec3& position, float radius, unsigned int category = 1,
               const cBase* filter = nullptr)
    {
        SetShape(kSphere, radius, GetSize());
        SetFilter(category, filter);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        AddToWorld(world);
        SetVolumeFlagsOnOff(kVolumeActive, 0);
    }

    mutable int hits = 0;
};

// The members of a world list (geometry or volumes), head first.
template <class Item>
std::vector<const Item*> ListOf(const Item* head)
{
    std::vector<const Item*> members;
    for (const Item* item = head; item != nullptr; item = item->GetNext() == head ? nullptr : item->GetNext()) {
        members.push_back(item);
    }
    return members;
}

// The rooms that hold geometry or volume, in its link order.
template <class Item>
std::vector<const eRoom*> RoomsOf(const Item& item)
{
    std::vector<const eRoom*> rooms;
    const auto* const head = item.GetRoomList();
    for (const auto* link = head; link != nullptr; link = link->m_pItemNext == head ? nullptr : link->m_pItemNext) {
        rooms.push_back(link->m_pRoom);
    }
    return rooms;
}
