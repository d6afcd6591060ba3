#pragma once

// eSurfacePropertyPair: the contact values of one pair of surface kinds: restitution and
// the three friction values. A plain value kept in the rows of a surface property table.

class cReadBlock;
class cWriteBlock;

struct eSurfacePropertyPair {
    static constexpr unsigned int kStoredSize = 16; // four floats
    static constexpr unsigned int kStoredSizeVersion1 = 12; // without the contact radius

    float restitution = 0.3f; // share of the approach speed given back
    float friction = 0.5f; // sliding
    float rollingFriction = 0.1f;
    float minContactRadius = 0.01f; // least contact-patch radius for spin and rolling friction

    void Write(cWriteBlock& block) const;
    // The four floats (version 2); with minContactRadius kept, the first three (version 1).
    void Read(cReadBlock& block);
    void ReadWithoutRadius(cReadBlock& block);
};
