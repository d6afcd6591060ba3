#pragma once

// eNavPortal: one link from a triangle of a navigation mesh into a triangle of another
// mesh, through one of the triangle's edges or through the triangle as a whole. The
// target is held by handle: it need not be loaded.

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eNavMesh;

struct eNavPortal {
    static constexpr unsigned int kStoredSize = 7; // bytes at least: an unresolved reference and three bytes

    bool operator==(const eNavPortal&) const = default;

    // The target's stored reference, then edge, tri and linkedTri.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    cHandleT<eNavMesh> navMesh; // the target mesh
    uint8_t edge = 0; // eNavMesh::eNavEdge of tri; 0: the triangle as a whole
    uint8_t tri = 255; // the triangle of this mesh that carries the link
    uint8_t linkedTri = 255; // where the link arrives in the target
};
