#pragma once

// Our side of the contact-stage benchmarks, built on the tests' physics scene: a world with
// its pool keys raised above the defaults ("Collision Pairs", "Collision Tree Nodes",
// "Max Contacts") so that the largest scene fits, each of the scene's bodies driven by a
// rigid-body controller, the plane a keyframed slab. A world stepped a frame of 1/60 s
// in its default two sub-steps and ten solve iterations; and a pair finder that moves the
// boxes of a cloud and lets the broadphase update their pairs.

#include "ContactScene.h"

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include <deque>
#include <memory>
#include <vector>

class PhysicsScene;

namespace contactbench {

class OurTerrain;

// The scene's boxes, spheres and capsules on the plane or on its terrain, placed in the
// world as static geometry: a heightmap, or a static model whose collision mesh holds the
// bumpy triangles.
class OurWorld {
public:
    OurWorld(const ContactScene& scene, bool sleeping);
    OurWorld(const OurWorld&) = delete;
    OurWorld& operator=(const OurWorld&) = delete;
    ~OurWorld();

    void Frame();
    std::vector<mOCS> Poses() const;
    bool AllAsleep() const;
    void Push(int body, const mVec3& impulse);

private:
    std::unique_ptr<PhysicsScene> m_scene;
    std::unique_ptr<OurTerrain> m_terrain;
    // Made on first use, kept as long as the scene.
    const eShape& MakeShape(const SceneBody& body);

    std::deque<eBoxShape> m_boxes;
    std::deque<eSphereShape> m_spheres;
    std::deque<eCapsuleShape> m_capsules;
    int m_first = 0; // the scene's first body; the plane's slab comes before it
};

class OurPairFinder {
public:
    explicit OurPairFinder(const ContactScene& scene);
    OurPairFinder(const OurPairFinder&) = delete;
    OurPairFinder& operator=(const OurPairFinder&) = delete;
    ~OurPairFinder();

    // Moves every box to where it is at this frame (the broadphase refiles and searches
    // the boxes that left their grown boxes); returns the pairs the broadphase holds.
    int FindPairs(int frame);

private:
    const ContactScene& m_scene;
    std::unique_ptr<PhysicsScene> m_world;
};

} // namespace contactbench
