#pragma once

// For the world query tests: a row of 10 m rooms along +y (room i spans y from 10 i to
// 10 i + 10, x and z from −5 to 5), each joined to the next by an 8 m × 8 m doorway
// centred on the y axis, entered into a world.

#include "support/RoomWorldBuilder.h"

#include "eRuntime/world/eWorld.h"

class QueryTestRooms {
public:
    QueryTestRooms(eWorld* world, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_rooms.AddRoom(mVec3(-5.0f, 10.0f * float(i), -5.0f), mVec3(5.0f, 10.0f * float(i + 1), 5.0f));
        }
        for (int i = 0; i + 1 < count; ++i) {
            m_rooms.Join(m_rooms.Room(i + 1), m_rooms.Room(i),
                         mOCS(mVec3(-4.0f, 10.0f * float(i + 1), -4.0f), mBasis::Identity()), 8.0f, 8.0f);
        }
        m_rooms.AddToWorld(world);
    }

    eRoom& Room(int index) { return m_rooms.Room(index); }

private:
    RoomWorldBuilder m_rooms;
};
