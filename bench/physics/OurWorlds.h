#pragma once

// Our side of the contact-stage benchmarks, built on the tests' physics scene: a world with
// its pool keys raised above the defaults ("Collision Pairs", "Collision Tree Nodes",
// "Max Contacts") so that the largest scene fits, the scene's boxes each driven by a
// rigid-body controller, the plane a slab of static box. A world stepped a frame of 1/60 s
// in its default two sub-steps and ten solve iterations; and a pair finder that moves the
// boxes of a cloud and updates their pairs in the broadphase.

#include "ContactScene.h"

#include <memory>
#include <vector>

class PhysicsScene;

namespace contactbench {

// Boxes on the plane: the scene's spheres, capsules and terrains are not built here.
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
    int m_first = 0; // the scene's first body; the ground comes before it
};

class OurPairFinder {
public:
    explicit OurPairFinder(const ContactScene& scene);
    OurPairFinder(const OurPairFinder&) = delete;
    OurPairFinder& operator=(const OurPairFinder&) = delete;
    ~OurPairFinder();

    // Moves every box to where it is at this frame, refiles it and updates its pairs;
    // returns the pairs the broadphase holds.
    int FindPairs(int frame);

private:
    const ContactScene& m_scene;
    std::unique_ptr<PhysicsScene> m_world;
};

} // namespace contactbench
