#pragma once

// eContactImpulse: the normal impulse one contact accumulated, tagged with the contact's
// feature so that the next sub-step's contact of the same features starts from it; and
// eContactImpulseStore, the one fixed store of them ("Max Contacts" records) that pairs
// take from and give back to. ePhysics creates the store at start-up and frees it at
// shut-down; nothing allocates in between. Main thread only.

#include <cstdint>

struct eContactImpulse {
    eContactImpulse* next; // the pair's list, or the store's free list
    float impulse;
    uint32_t feature; // the contact feature's two 16-bit words, A's in the low half
    uint16_t subFeatures; // its two sub-object bytes, A's in the low byte
};

class eContactImpulseStore {
public:
    // Builds count records, all free; false, logged, when they cannot be allocated.
    static bool Create(int count);
    static void Destroy();

    // A free record with impulse 0, or null when the store is empty or was never created.
    static eContactImpulse* Take();
    // Back onto the free list; the last one given back is taken first.
    static void Give(eContactImpulse* record);
    // Gives back a whole list and empties it.
    static void GiveAll(eContactImpulse** list);

    static int GetNumFree();
};
