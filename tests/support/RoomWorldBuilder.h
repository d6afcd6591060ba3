#pragma once

// RoomWorldBuilder: box-shaped rooms (builders/RoomBuilder.h), portals between them and a
// room set over them, built by hand for world tests and benchmarks. It owns what it builds
// and enters it into the object table, so handles resolve; the set is taken out of its
// world before the rooms go.

#include "builders/RoomBuilder.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mBox.h"

#include <cstdint>
#include <deque>

class RoomWorldBuilder {
public:
    RoomWorldBuilder() = default;
    RoomWorldBuilder(const RoomWorldBuilder&) = delete;
    RoomWorldBuilder& operator=(const RoomWorldBuilder&) = delete;
    ~RoomWorldBuilder()
    {
        if (m_pWorld != nullptr) {
            m_set.RemoveFromWorld(m_pWorld);
        }
    }

    eRoom& AddRoom(const mVec3& min, const mVec3& max)
    {
        eRoom& room = m_rooms.emplace_back(nullptr);
        Register(room);
        BuildBoxRoom(room, mBox(min, max), &m_pool);
        return room;
    }

    // count × count rooms of size across and height high, side by side from the origin
    // along +x and +y, row by row.
    void AddGrid(int count, float size, float height)
    {
        for (int y = 0; y < count; ++y) {
            for (int x = 0; x < count; ++x) {
                const mVec3 min(size * float(x), size * float(y), 0.0f);
                AddRoom(min, mVec3(min.x + size, min.y + size, height));
            }
        }
    }

    // A portal facing front: the opening spans width along frame's X and height along its
    // Z at frame's origin; front lies on the side of its Y, behind on the other. The words
    // carry which of each room's portals are seen through this one.
    ePortal& Join(eRoom& front, eRoom& behind, const mOCS& frame, float width, float height,
                  uint16_t frontSeen = eRoom::kPortalSeenMask, uint16_t behindSeen = eRoom::kPortalSeenMask)
    {
        ePortal& portal = m_portals.emplace_back(nullptr);
        Register(portal);
        portal.SetGeometry(frame, width, height);
        front.AddPortal(cHandleT<ePortal>(&portal), frontSeen);
        behind.AddPortal(cHandleT<ePortal>(&portal), static_cast<uint16_t>(eRoom::kPortalReverse | behindSeen));
        return portal;
    }

    // The set over every room built so far (BuildRoomTree, rooms in building order), entered
    // into world.
    eRoomSet& AddToWorld(eWorld* world)
    {
        cArray<cHandleT<eRoom>> rooms;
        rooms.SetSize(static_cast<int>(m_rooms.size()), cHandleT<eRoom>());
        for (int i = 0; i < rooms.GetSize(); ++i) {
            rooms[i] = cHandleT<eRoom>(&m_rooms[i]);
        }
        BuildRoomTree(m_set.GetRoomTree(), rooms);
        Register(m_set);
        m_pWorld = world;
        m_set.AddToWorld(world);
        return m_set;
    }
    void RemoveFromWorld()
    {
        m_set.RemoveFromWorld(m_pWorld);
        m_pWorld = nullptr;
    }

    eRoom& Room(int index) { return m_rooms[index]; }
    int GetNumRooms() const { return static_cast<int>(m_rooms.size()); }
    eRoomSet& Set() { return m_set; }

private:
    void Register(cObject& object)
    {
        static uint32_t s_nNext = 0;
        object.SetGUID(cGUID(0x910, ++s_nNext));
        cManager::Add(&object);
    }

    static constexpr unsigned int kPoolSize = 1u << 20; // bytes: the rooms' trees

    cDynamicMemPool m_pool {"RoomWorldBuilder", kPoolSize, 0};
    std::deque<eRoom> m_rooms;
    std::deque<ePortal> m_portals;
    eRoomSet m_set {nullptr};
    eWorld* m_pWorld = nullptr;
};
