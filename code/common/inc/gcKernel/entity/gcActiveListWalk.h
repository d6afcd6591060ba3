#pragma once

// gcActiveListWalk: one walk over the entity active list that stays sound while the bodies
// it calls activate, remove or delete entities. It visits the entries listed when it began,
// in list order, each only while it is still listed; with joiners, then each entity that
// joined the list meanwhile (and those that join while they run), once. It never reads an
// entity that has left the list. Lives on the stack of the one walk; main thread only.

#include "gcKernel/entity/gcEntity.h"

class gcActiveListWalk {
public:
    explicit gcActiveListWalk(bool joiners);
    gcActiveListWalk(const gcActiveListWalk&) = delete;
    gcActiveListWalk& operator=(const gcActiveListWalk&) = delete;

    // The next entity to visit; null once the walk is done.
    gcEntity* Next();

private:
    static constexpr int kMaxSeen = 2 * gcEntity::kMaxActiveEntities;

    // Whether entity is in the list now; m_nCursor makes the search of survivors, which
    // keep their order, cost one step each.
    bool IsListed(const gcEntity* entity);
    bool WasSeen(const gcEntity* entity) const;
    // The listed entities not seen yet become the pending ones; false when there are none.
    bool CollectJoiners();
    void AddSeen(int first, int count);

    gcEntity* m_pending[gcEntity::kMaxActiveEntities];
    int m_nPending = 0;
    int m_nNext = 0; // next index of m_pending
    const gcEntity* m_seen[kMaxSeen]; // sorted by address
    int m_nSeen = 0;
    int m_nCursor = 0; // index of the live list after the last entity found
    bool m_bJoiners;
};
