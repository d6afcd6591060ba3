#pragma once

// eCollisionInfo: one candidate of a collision query: a collider of a geometry, or one
// primitive of it (a mesh leaf, a heightmap tile). A plain record filled by the world's
// culls and handed to the candidate's shape; it refers to, never owns, the geometry and the
// shape. Main thread only.

#include <cstdint>

class eGeom;
class eShape;

class eCollisionInfo {
public:
    const eGeom* geom = nullptr; // static model, dynamic model or heightmap
    const eShape* shape = nullptr; // the collider (a mesh or heightmap: the whole shape)
    uint16_t primitive = 0; // mesh leaf or heightmap tile; 0 for other shapes
    uint16_t collider = 0; // within its dynamic model; 0 for static geometry
    uint16_t surface = 0; // mesh leaf's surface byte, heightmap tile, else the shape's surface index
};
