#pragma once

// gcReplicationGroup: the record a replicated object keeps beside the fields of one group of
// its state: the connection the group was last written for and, per connection slot, a
// repeat count, an update stamp and the 16-bit checksum of what was last sent. A checksum
// of 0 means nothing valid was sent, which forces the next delta send. Also the game-wide
// count of network updates the stamps are taken from. Main thread only, unguarded.

#include <cstdint>

class gcReplicationGroup {
public:
    // Connection slots per group: only connection index 0 has a record.
    static constexpr int kConnectionSlots = 1;

    gcReplicationGroup() = default;

    // Forgets what was sent on connection, so the next delta send sends the group; nothing
    // for an index without a slot.
    void Clear(int connection);

    // Whether connection has a record in a group.
    static bool HasSlot(int connection) { return connection >= 0 && connection < kConnectionSlots; }

    // The count of network updates, wrapping at 16 bits; stamps keep its low 8 bits.
    static uint16_t GetUpdateCount() { return s_nUpdateCount; }
    static void Update() { ++s_nUpdateCount; }
    // The low 8 bits of the count.
    static uint8_t Now() { return static_cast<uint8_t>(s_nUpdateCount); }
    // Updates since stamp, modulo 256.
    static int Elapsed(uint8_t stamp) { return static_cast<uint8_t>(Now() - stamp); }

    uint8_t m_nLastConnection = 0;
    int8_t m_nRepeat[kConnectionSlots] = {}; // more sends owed although unchanged
    uint8_t m_nStamp[kConnectionSlots] = {}; // low 8 bits of the update count when last touched
    uint16_t m_nChecksum[kConnectionSlots] = {}; // low 16 bits of the stream CRC last sent

private:
    static uint16_t s_nUpdateCount;
};
