#pragma once

// eWorldPortalQuery: what a scene query (a ray cast, a sphere cast, a sphere gather, the
// broadphase's static pairing) gives the world's portal walk (eWorld::
// VisitRoomsThroughPortals): its step in each room reached, its test of whether it goes
// through a portal it faces, and whether it is finished. The query kinds answer the three
// each in their own way; the walk is written once. Main thread only.

#include <cstdint>

class ePortal;
class eRoom;

class eWorldPortalQuery {
public:
    // State flags: the query is finished when both are set.
    static constexpr uint32_t kQueryStateHit = 0x08;
    static constexpr uint32_t kQueryStateStop = 0x10;

    eWorldPortalQuery() = default;
    eWorldPortalQuery(const eWorldPortalQuery&) = delete;
    eWorldPortalQuery& operator=(const eWorldPortalQuery&) = delete;

    // Handles what room holds, once per query (stamp).
    virtual void VisitRoom(const eRoom& room, uint32_t stamp) = 0;
    // Whether the query passes through portal, seen from a room with that reverse bit.
    virtual bool CrossesPortal(const ePortal& portal, bool reverse) const = 0;

    bool IsFinished() const
    {
        constexpr uint32_t done = kQueryStateHit | kQueryStateStop;
        return (m_nStateFlags & done) == done;
    }
    uint32_t GetStateFlags() const { return m_nStateFlags; }

protected:
    ~eWorldPortalQuery() = default;
    void SetStateFlagsOnOff(uint32_t on, uint32_t off) { m_nStateFlags = (m_nStateFlags & ~off) | on; }

private:
    uint32_t m_nStateFlags = 0;
};
