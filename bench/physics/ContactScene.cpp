/*
 * Builds the benchmark scenes as plain data and measures the poses an engine leaves their bodies
 * in. The measures pair scene.bodies[i] with poses[i], so an engine must report its poses in the
 * order the builder added the bodies. Terrain::Height is the shared source of ground height: it
 * lifts the dropped bodies, gives MakeMesh its vertices and is what GroundDepth measures against.
 * Box pairs, for the penetration measure and the cloud's count alike, come from SweepBoxPairs,
 * which narrows them by x before a closer test.
 */
#include "ContactScene.h"

#include <algorithm>
#include <cmath>

namespace contactbench {

namespace {

constexpr float kUnitHalf = 0.5f;

SceneBody UnitBox(const mVec3& position)
{
    return {Shape::Box, mVec3(kUnitHalf), 1.0f, position};
}

// Both terrains rise towards their edges, so that what rolls comes back instead of leaving
// the terrain, and every engine keeps all its bodies in contact.
float Bowl(float x, float y)
{
    // Adds about 4.1 m at the middle of an edge, 0.004 * 32 * 32, and twice that at a corner.
    return 0.004f * (x * x + y * y);
}

// The distance from the body's origin to its farthest point: half the diagonal for a box, about
// 0.87 for a unit box, and radius plus half segment for a capsule, 0.25 + 0.4 = 0.65 for the
// dropped ones.
float BoundingRadius(const SceneBody& body)
{
    switch (body.shape) {
    case Shape::Box:
        return body.size.Length();
    case Shape::Sphere:
        return body.size.x;
    case Shape::Capsule:
        return body.size.x + body.size.z;
    }
    return 0.0f;
}

// The body's points that reach lowest along -z: its corners, its centre or its two
// segment ends, each with the radius that hangs under it.
int LowPoints(const SceneBody& body, const mOCS& pose, mVec3* points, float* radii)
{
    switch (body.shape) {
    case Shape::Box:
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner pick the signs of x, y and z: corner 5 is +x, -y, +z.
            const mVec3 local((corner & 1) ? body.size.x : -body.size.x, (corner & 2) ? body.size.y : -body.size.y,
                (corner & 4) ? body.size.z : -body.size.z);
            points[corner].Xform(local, pose);
            radii[corner] = 0.0f;
        }
        return 8;
    case Shape::Sphere:
        points[0] = pose.origin;
        radii[0] = body.size.x;
        return 1;
    case Shape::Capsule:
        for (int end = 0; end < 2; ++end) {
            points[end].Xform(mVec3(0.0f, 0.0f, end == 0 ? -body.size.z : body.size.z), pose);
            radii[end] = body.size.x;
        }
        return 2;
    }
    return 0;
}

// How deep the body reaches under the ground, measured straight down at each low point; 0
// for a body that rolled off the terrain's edge, which has no ground under it.
float GroundDepth(Ground ground, const SceneBody& body, const mOCS& pose)
{
    // The plane has no edge and skips this test. The terrain ends 32 m from the origin, judged by
    // the body's centre and not by its low points.
    const bool overTerrain = std::max(std::fabs(pose.origin.x), std::fabs(pose.origin.y)) < Terrain::kHalfSize;
    if (ground != Ground::Plane && !overTerrain) {
        return 0.0f;
    }
    mVec3 points[8];
    float radii[8];
    const int count = LowPoints(body, pose, points, radii);
    float depth = 0.0f;
    for (int i = 0; i < count; ++i) {
        // A sphere of radius 0.35 whose centre is 0.3 above the plane gives 0 - (0.3 - 0.35) =
        // 0.05. Points above the ground give negative values, which the starting 0 keeps out.
        depth = std::max(depth, Terrain::Height(ground, points[i].x, points[i].y) - (points[i].z - radii[i]));
    }
    return depth;
}

// How deep the deepest corner of box a lies inside box b.
float CornerDepth(const SceneBody& a, const mOCS& poseA, const SceneBody& b, const mOCS& poseB)
{
    mVec3 corners[8];
    float radii[8];
    LowPoints(a, poseA, corners, radii);
    float depth = 0.0f;
    // Reads all eight corners, so a must be a box: another shape would leave some of them unset.
    for (const mVec3& corner : corners) {
        mVec3 local;
        local.XformInv(corner, poseB);
        // The distance to the nearest face of b, negative once the corner is outside on one axis.
        // In a unit box the corner (0.4, 0.3, 0.49) has 0.1, 0.2 and 0.01 left, so it lies 0.01
        // deep.
        float inside = b.size.x - std::fabs(local.x);
        inside = std::min(inside, b.size.y - std::fabs(local.y));
        inside = std::min(inside, b.size.z - std::fabs(local.z));
        depth = std::max(depth, inside);
    }
    return depth;
}

// visit(a, b) for every pair of the scene's boxes whose centres lie closer along x than
// their bounding radii reach: a sweep over the boxes sorted by x.
template <class Visit>
void SweepBoxPairs(const ContactScene& scene, const std::vector<mVec3>& centres, Visit visit)
{
    std::vector<int> boxes;
    for (int i = 0; i < static_cast<int>(scene.bodies.size()); ++i) {
        if (scene.bodies[i].shape == Shape::Box) {
            boxes.push_back(i);
        }
    }
    // Sorts indices and leaves the centres in place, so visit receives indices into scene.bodies.
    std::sort(boxes.begin(), boxes.end(), [&](int a, int b) { return centres[a].x < centres[b].x; });
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const float reach = BoundingRadius(scene.bodies[boxes[i]]) + BoundingRadius(scene.bodies[boxes[j]]);
            // Later boxes lie still farther along x, so none of them can reach either. This holds
            // because the boxes of one scene are all the same size; with mixed sizes a larger box
            // further on could be missed.
            if (centres[boxes[j]].x - centres[boxes[i]].x > reach) {
                break;
            }
            visit(boxes[i], boxes[j]);
        }
    }
}

float BoxPairsDepth(const ContactScene& scene, const std::vector<mOCS>& poses)
{
    std::vector<mVec3> centres;
    for (const mOCS& pose : poses) {
        centres.push_back(pose.origin);
    }
    float depth = 0.0f;
    SweepBoxPairs(scene, centres, [&](int a, int b) {
        const float reach = BoundingRadius(scene.bodies[a]) + BoundingRadius(scene.bodies[b]);
        // The sweep looks at x only, so this drops pairs that are far apart in y or z before their
        // corners are transformed.
        if (centres[a].DistanceSquared(centres[b]) < reach * reach) {
            depth = std::max({depth, CornerDepth(scene.bodies[a], poses[a], scene.bodies[b], poses[b]),
                              CornerDepth(scene.bodies[b], poses[b], scene.bodies[a], poses[a])});
        }
    });
    return depth;
}

} // namespace

float Terrain::Height(Ground ground, float x, float y)
{
    switch (ground) {
    case Ground::None:
        // So far down that no body can reach under it, which makes GroundDepth 0 without a special
        // case.
        return -1e30f;
    case Ground::Plane:
        return 0.0f;
    case Ground::Heightmap: // kept above 0, where our height files' samples lie
        return 2.0f + Bowl(x, y) + 1.5f * std::sin(0.15f * x) * std::cos(0.12f * y);
    case Ground::BumpyMesh:
        return Bowl(x, y) + 1.0f * std::sin(0.15f * x) * std::cos(0.12f * y) +
            0.4f * std::sin(1.1f * x) * std::sin(0.9f * y);
    }
    return 0.0f;
}

// Appends to both vectors but numbers the vertices from 0, so they must come in empty. The
// heightmap gives 17 x 17 vertices and 512 triangles, the bumpy mesh 65 x 65 and 8192.
void Terrain::MakeMesh(Ground ground, std::vector<mVec3>* vertices, std::vector<unsigned>* indices)
{
    const int side = VerticesPerSide(ground);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float x = VertexCoordinate(ground, i);
            const float y = VertexCoordinate(ground, j);
            vertices->emplace_back(x, y, Height(ground, x, y));
        }
    }
    const auto at = [side](int i, int j) { return static_cast<unsigned>(i + j * side); };
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            // Both triangles wind counter-clockwise seen from above, so their normals point up.
            indices->insert(indices->end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            indices->insert(indices->end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

ContactScene Column(int boxes)
{
    ContactScene scene;
    for (int i = 0; i < boxes; ++i) {
        scene.bodies.push_back(UnitBox(mVec3(0.0f, 0.0f, kUnitHalf + static_cast<float>(i))));
    }
    return scene;
}

ContactScene Pyramid(int rows)
{
    constexpr float kPitch = 2.0f * kUnitHalf + 0.05f;
    ContactScene scene;
    for (int row = 0; row < rows; ++row) {
        const int width = rows - row;
        for (int i = 0; i < width; ++i) {
            // Centres each row on x = 0, which puts a box over the gap between two below. With 3
            // rows the base lies at -1.05, 0 and 1.05, the next row at -0.525 and 0.525, and the
            // top at 0.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(width - 1)) * kPitch;
            scene.bodies.push_back(UnitBox(mVec3(x, 0.0f, kUnitHalf + static_cast<float>(row))));
        }
    }
    return scene;
}

ContactScene MixedDrop(int bodies, Ground ground)
{
    constexpr int kSide = 10;
    constexpr float kPitch = 2.5f;
    ContactScene scene;
    scene.ground = ground;
    for (int i = 0; i < bodies; ++i) {
        // Fills layers of 10 x 10 bodies. Body 123 is in column 3, row 2 of layer 1: x is (3 -
        // 4.5) * 2.5 = -3.75, y is -6.25, and it starts 4 + 2.5 = 6.5 m above the ground at that
        // spot.
        const float x = (static_cast<float>(i % kSide) - 0.5f * (kSide - 1)) * kPitch;
        const float y = (static_cast<float>(i / kSide % kSide) - 0.5f * (kSide - 1)) * kPitch;
        const float z = Terrain::Height(ground, x, y) + 4.0f + static_cast<float>(i / (kSide * kSide)) * kPitch;
        switch (i % 3) {
        case 0:
            scene.bodies.push_back({Shape::Box, mVec3(0.4f, 0.3f, 0.25f), 1.0f, mVec3(x, y, z)});
            break;
        case 1:
            scene.bodies.push_back({Shape::Sphere, mVec3(0.35f), 1.0f, mVec3(x, y, z)});
            break;
        default:
            scene.bodies.push_back({Shape::Capsule, mVec3(0.25f, 0.25f, 0.4f), 1.0f, mVec3(x, y, z)});
            break;
        }
    }
    return scene;
}

ContactScene BoxCloud(int boxes)
{
    ContactScene scene;
    scene.ground = Ground::None;
    scene.gravity = false;
    // The cube's side is twice this, so its volume is 8 m³ a box: 1000 boxes get a half size of 10
    // and a cube of 8000 m³.
    scene.cloudHalfSize = std::cbrt(static_cast<float>(boxes));
    // A fixed linear congruential sequence in [-1, 1): the same cloud for every engine and run.
    unsigned seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a sequence; the 24 left fit a float
        // exactly, so the result never rounds up to 1.
        return 2.0f * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 1.0f;
    };
    constexpr float kTopSpeed = 5.0f;
    for (int i = 0; i < boxes; ++i) {
        SceneBody box = UnitBox(mVec3(0.0f));
        // The order of the draws is part of the scene: drawing a velocity before a position would
        // give another cloud.
        for (int axis = 0; axis < 3; ++axis) {
            box.position[axis] = next() * scene.cloudHalfSize;
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Each component stays within 5 / √3, about 2.9, so the whole speed stays within 5.
            box.velocity[axis] = next() * kTopSpeed / std::sqrt(3.0f);
        }
        scene.bodies.push_back(box);
    }
    return scene;
}

// Works from the start position, not from the previous frame, so frames can be asked for in any
// order without error building up. It needs a cloudHalfSize above 0, as BoxCloud sets it. The
// centres turn at the walls, so a box can stick out by its half extent.
mVec3 CloudPosition(const ContactScene& scene, int body, int frame)
{
    const SceneBody& box = scene.bodies[body];
    const float side = 2.0f * scene.cloudHalfSize;
    mVec3 position;
    for (int axis = 0; axis < 3; ++axis) {
        // Unfolded onto a line of period 2 sides, then folded back into the cube.
        const float travelled = box.position[axis] + scene.cloudHalfSize + box.velocity[axis] * kFrameSeconds * frame;
        // With a half size of 10, a box that starts at 9 and moves at 3 m/s has travelled to 9 +
        // 10 + 3 = 22 after 60 frames. The remainder by 40 is -18, folded to 18, so it is at 8: 1
        // m to the wall and 2 m back.
        const float folded = std::fabs(std::remainder(travelled, 2.0f * side));
        position[axis] = folded - scene.cloudHalfSize;
    }
    return position;
}

int CountCloudOverlaps(const ContactScene& scene, int frame)
{
    std::vector<mVec3> centres;
    for (int i = 0; i < static_cast<int>(scene.bodies.size()); ++i) {
        centres.push_back(CloudPosition(scene, i, frame));
    }
    int overlaps = 0;
    SweepBoxPairs(scene, centres, [&](int a, int b) {
        bool apart = false;
        for (int axis = 0; axis < 3; ++axis) {
            // Two unit boxes overlap up to 1 m apart on each axis. The sweep's reach of about 1.73
            // is wider, so it loses none of them.
            const float reach = scene.bodies[a].size[axis] + scene.bodies[b].size[axis];
            apart = apart || std::fabs(centres[a][axis] - centres[b][axis]) > reach;
        }
        overlaps += apart ? 0 : 1;
    });
    return overlaps;
}

float MaxPenetration(const ContactScene& scene, const std::vector<mOCS>& poses)
{
    float depth = 0.0f;
    if (scene.ground != Ground::None) {
        for (size_t i = 0; i < scene.bodies.size(); ++i) {
            depth = std::max(depth, GroundDepth(scene.ground, scene.bodies[i], poses[i]));
        }
    }
    return std::max(depth, BoxPairsDepth(scene, poses));
}

float TopDrift(const ContactScene& scene, const std::vector<mOCS>& poses)
{
    // The scene needs at least one body. Only x and y count below, so a stack that sinks straight
    // down has no drift.
    const mVec3& start = scene.bodies.back().position;
    const mVec3& end = poses.back().origin;
    return std::hypot(end.x - start.x, end.y - start.y);
}

int CountFallenThrough(const ContactScene& scene, const std::vector<mOCS>& poses)
{
    int fallen = 0;
    for (size_t i = 0; i < scene.bodies.size(); ++i) {
        // An upright unit box on the plane counts once its centre is below -0.5, when its lower
        // corners are more than 1 m under.
        fallen += GroundDepth(scene.ground, scene.bodies[i], poses[i]) > 1.0f ? 1 : 0;
    }
    return fallen;
}

} // namespace contactbench
