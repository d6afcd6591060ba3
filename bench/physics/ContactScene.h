#pragma once

// The scenes of the contact-stage benchmarks, described once for our world and both peers
// (Bullet's btDiscreteDynamicsWorld, ODE's quickstep world): the bodies with their shapes,
// masses and starting positions, the ground under them, one friction and restitution for
// every contact, and the measures taken from the poses each engine steps its bodies to
// (deepest penetration, drift of the top box). Every engine steps a frame of 1/60 s as two
// sub-steps of 1/120 s, our world's default ticks per frame, with 10 solver iterations.

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <vector>

namespace contactbench {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSubSteps = 2;
constexpr float kSubStepSeconds = kFrameSeconds / kSubSteps;
constexpr int kSolverIterations = 10;
constexpr float kGravity = 9.8f; // along -z

// Our world's sleeping rule, given to the peers too so that "time to sleep" compares how
// fast each solver quiets a scene: still below these speeds for this many sub-steps.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.02f;
constexpr int kSleepStillSubSteps = 4;

enum class Shape { Box, Sphere, Capsule };

struct SceneBody {
    Shape shape;
    // Box: half extents. Sphere: the radius in x. Capsule: the radius in x and half the
    // length of its segment, which runs along the body's z axis, in z.
    mVec3 size;
    float mass;
    mVec3 position; // axes start aligned with the world's
    mVec3 velocity = mVec3(0.0f); // of the pair-finding cloud, whose boxes are moved, not stepped
};

enum class Ground { None, Plane, Heightmap, BumpyMesh };

// The terrain under the drop scenes: a 64 m square grid of cells centred on the origin,
// whose vertices lie at Height(x, y); 4 m cells for the heightmap (the only spacing of our
// heightmap templates, which hold 4 x 4 cells a tile), 1 m cells for the bumpy mesh.
struct Terrain {
    static constexpr float kHalfSize = 32.0f;

    static float Spacing(Ground ground) { return ground == Ground::Heightmap ? 4.0f : 1.0f; }
    static int CellsPerSide(Ground ground) { return static_cast<int>(2.0f * kHalfSize / Spacing(ground)); }
    static int VerticesPerSide(Ground ground) { return CellsPerSide(ground) + 1; }

    static float Height(Ground ground, float x, float y);
    // Of the vertices in column or row i.
    static float VertexCoordinate(Ground ground, int i) { return -kHalfSize + static_cast<float>(i) * Spacing(ground); }
    // Vertex i + j * VerticesPerSide at column i and row j; two triangles a cell, split
    // along the diagonal from its lowest x and y to its highest, as our heightmap tiles are.
    static void MakeMesh(Ground ground, std::vector<mVec3>* vertices, std::vector<unsigned>* indices);
};

struct ContactScene {
    std::vector<SceneBody> bodies;
    Ground ground = Ground::Plane;
    float friction = 0.5f;
    float restitution = 0.0f;
    bool gravity = true;
    float cloudHalfSize = 0.0f; // the pair-finding cloud's boxes bounce inside this cube
};

// Unit boxes of 1 kg stacked exactly touching on the plane, the last one on top.
ContactScene Column(int boxes);
// A 2D pyramid of unit boxes, rows boxes wide at its base, 5 cm apart in a row; the last
// body is its top.
ContactScene Pyramid(int rows);
// Boxes, spheres and capsules, cycling, in a grid 4 m and more above the terrain.
ContactScene MixedDrop(int bodies, Ground ground);
// Unit boxes scattered in a cube of about 8 m³ each, moving at up to 5 m/s, no ground and no
// gravity, for pair finding.
ContactScene BoxCloud(int boxes);
// Where a cloud box is after this many frames: it moves straight on and bounces off the
// cube's walls.
mVec3 CloudPosition(const ContactScene& scene, int body, int frame);
// The pairs of cloud boxes that overlap at this frame (touching counts): the true
// overlaps, which every broadphase must report. The boxes never rotate, so their world
// boxes are the boxes themselves.
int CountCloudOverlaps(const ContactScene& scene, int frame);

// The deepest overlap in the poses: boxes against the plane or terrain (deepest corner) and
// boxes against boxes (deepest corner of either inside the other); spheres and capsules
// against the ground only.
float MaxPenetration(const ContactScene& scene, const std::vector<mOCS>& poses);
// How far the top (last) body moved across the ground from its start.
float TopDrift(const ContactScene& scene, const std::vector<mOCS>& poses);
// Bodies that ended more than a metre under the ground: the ones that fell through. Bodies
// that rolled off the terrain's edge count in neither measure.
int CountFallenThrough(const ContactScene& scene, const std::vector<mOCS>& poses);

} // namespace contactbench
