#pragma once

// ODE's side of the contact-stage benchmarks: a world stepped by dWorldQuickStep at 10
// iterations in two fixed sub-steps a frame, its contacts found in a hash space by dCollide
// and made joints with the scene's friction (friction pyramid, dContactApprox1); and a hash
// space that only finds the pairs of a moving box cloud.

#include "ContactScene.h"

#include <ode/ode.h>

#include <vector>

namespace contactbench {

class OdeWorld {
public:
    OdeWorld(const ContactScene& scene, bool sleeping);
    OdeWorld(const OdeWorld&) = delete;
    OdeWorld& operator=(const OdeWorld&) = delete;
    ~OdeWorld();

    void Frame();
    std::vector<mOCS> Poses() const;
    bool AllAsleep() const;
    void Push(int body, const mVec3& impulse);

private:
    static void NearCallback(void* data, dGeomID a, dGeomID b);
    void AddGround(Ground ground);

    const ContactScene& m_scene;
    dWorldID m_world;
    dSpaceID m_space;
    dJointGroupID m_contacts;
    std::vector<dBodyID> m_bodies;
    std::vector<float> m_groundVertices;
    std::vector<dTriIndex> m_groundIndices;
    dHeightfieldDataID m_heightfield = nullptr;
    dTriMeshDataID m_mesh = nullptr;
};

class OdePairFinder {
public:
    explicit OdePairFinder(const ContactScene& scene);
    OdePairFinder(const OdePairFinder&) = delete;
    OdePairFinder& operator=(const OdePairFinder&) = delete;
    ~OdePairFinder();

    // Moves every box to where it is at this frame and returns the pairs whose boxes overlap.
    int FindPairs(int frame);

private:
    const ContactScene& m_scene;
    dSpaceID m_space;
    std::vector<dGeomID> m_boxes;
};

} // namespace contactbench
