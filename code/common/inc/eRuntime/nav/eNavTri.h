#pragma once

// eNavTri: one triangle of a navigation mesh, 8 bytes: three vertex indices, the
// triangles across its three edges (kNone at the border), its flags and a reserved byte
// kept as read. Stored as the 8 bytes in that order.

#include <cstdint>

class cReadBlock;
class cWriteBlock;

struct eNavTri {
    static constexpr unsigned int kStoredSize = 8; // bytes
    static constexpr uint8_t kNone = 255; // no vertex, no neighbour, no triangle
    static constexpr float s_fMinEdgeLength = 0.04f; // metres; for the tools that build meshes

    // Flag bits.
    static constexpr uint8_t kFlag_SolidVert0 = 0x01; // solid corners bound the steering funnel
    static constexpr uint8_t kFlag_SolidVert1 = 0x02;
    static constexpr uint8_t kFlag_SolidVert2 = 0x04;
    static constexpr uint8_t kFlag_LinkedEdge01 = 0x10; // the edge leads into another mesh
    static constexpr uint8_t kFlag_LinkedEdge12 = 0x20;
    static constexpr uint8_t kFlag_LinkedEdge20 = 0x40;
    static constexpr uint8_t kFlag_LinkedTri = 0x80; // linked without a particular edge
    static constexpr uint8_t kFlag_AnyLink = 0xF0;

    eNavTri() { Reset(); }
    eNavTri(uint8_t v0, uint8_t v1, uint8_t v2) : verts {v0, v1, v2} {}

    void Reset() { *this = eNavTri(kNone, kNone, kNone); }
    // Neighbour entries below kNone.
    int GetNumNeighbors() const;

    bool operator==(const eNavTri&) const = default;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint8_t verts[3];
    uint8_t neighbors[3] = {kNone, kNone, kNone}; // across edges 1, 2, 3
    uint8_t flags = 0;
    uint8_t reserved = kNone;
};

static_assert(sizeof(eNavTri) == 8);
