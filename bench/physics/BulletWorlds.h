#pragma once

// Bullet's side of the contact-stage benchmarks: a btDiscreteDynamicsWorld with its dbvt
// broadphase and btSequentialImpulseConstraintSolver at 10 iterations, built from a scene
// description and stepped in two fixed sub-steps a frame; and a collision world that only
// finds the pairs of a moving box cloud.

#include "ContactScene.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace contactbench {

// The static ground of a scene as Bullet holds it: a plane, a heightfield or a BVH mesh.
class BulletGround {
public:
    explicit BulletGround(Ground ground);
    BulletGround(const BulletGround&) = delete;
    BulletGround& operator=(const BulletGround&) = delete;
    ~BulletGround();

    btCollisionShape* Shape() const { return m_shape.get(); }
    // The shape's centre: Bullet centres a heightfield on the middle of its height range.
    btVector3 Origin() const { return m_origin; }

private:
    std::vector<float> m_heights;
    std::unique_ptr<btTriangleMesh> m_triangles;
    std::unique_ptr<btCollisionShape> m_shape;
    btVector3 m_origin {0.0f, 0.0f, 0.0f};
};

class BulletWorld {
public:
    BulletWorld(const ContactScene& scene, bool sleeping);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld();

    void Frame();
    std::vector<mOCS> Poses() const;
    bool AllAsleep() const;
    void Push(int body, const mVec3& impulse);

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher {&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world {&m_dispatcher, &m_broadphase, &m_solver, &m_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::unique_ptr<BulletGround> m_ground;
    std::unique_ptr<btRigidBody> m_groundBody;
};

class BulletPairFinder {
public:
    explicit BulletPairFinder(const ContactScene& scene);
    BulletPairFinder(const BulletPairFinder&) = delete;
    BulletPairFinder& operator=(const BulletPairFinder&) = delete;
    ~BulletPairFinder();

    // Moves every box to where it is at this frame and returns the overlapping pairs.
    int FindPairs(int frame);

private:
    const ContactScene& m_scene;
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher {&m_configuration};
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world {&m_dispatcher, &m_broadphase, &m_configuration};
    btBoxShape m_box {btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

} // namespace contactbench
