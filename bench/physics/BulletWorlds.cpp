/*
 * Builds the benchmark scenes in Bullet: one class steps rigid bodies on an optional ground,
 * another moves collision objects and counts the pairs whose bounding boxes overlap. Scene sizes
 * and positions are converted to Bullet's types on the way in, and poses are turned back into our
 * frames on the way out. Shapes, bodies and objects are owned here while the Bullet worlds hold
 * plain pointers to them, so the destructors take them out of the world first. A ground likewise
 * keeps the height or triangle data that its shape reads.
 */
#include "BulletWorlds.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace contactbench {

namespace {

btVector3 ToBullet(const mVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

mOCS FromBullet(const btTransform& frame)
{
    mOCS pose;
    const btMatrix3x3& turn = frame.getBasis();
    for (int axis = 0; axis < 3; ++axis) {
        // Column axis of Bullet's matrix becomes row axis of our basis. For a quarter turn about
        // z, column 0 is (0,1,0), and that becomes basis[0].
        pose.basis[axis] = mVec3(turn[0][axis], turn[1][axis], turn[2][axis]);
    }
    const btVector3& origin = frame.getOrigin();
    pose.origin = mVec3(origin.x(), origin.y(), origin.z());
    return pose;
}

std::unique_ptr<btCollisionShape> MakeShape(const SceneBody& body)
{
    switch (body.shape) {
    case Shape::Box:
        return std::make_unique<btBoxShape>(ToBullet(body.size));
    case Shape::Sphere:
        return std::make_unique<btSphereShape>(body.size.x);
    case Shape::Capsule:
        // size.x is the radius and size.z half the distance between the cap centres. Bullet wants
        // that distance whole, without the caps, hence the doubling.
        return std::make_unique<btCapsuleShapeZ>(body.size.x, 2.0f * body.size.z);
    }
    return nullptr;
}

btTransform At(const mVec3& position)
{
    btTransform frame;
    frame.setIdentity();
    frame.setOrigin(ToBullet(position));
    return frame;
}

// Bullet multiplies the two objects' friction (and restitution) into the contact's, so each
// object gets the square root of the scene's.
void SetSurface(btCollisionObject* object, const ContactScene& scene)
{
    // A scene friction of 0.64 gives each object 0.8, and 0.8 * 0.8 restores 0.64. The scene's
    // values must not be negative.
    object->setFriction(std::sqrt(scene.friction));
    object->setRestitution(std::sqrt(scene.restitution));
}

} // namespace

BulletGround::BulletGround(Ground ground)
{
    switch (ground) {
    case Ground::None:
        break;
    case Ground::Plane:
        m_shape = std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 0.0f, 1.0f), 0.0f);
        break;
    case Ground::Heightmap: {
        std::vector<mVec3> vertices;
        std::vector<unsigned> indices;
        Terrain::MakeMesh(ground, &vertices, &indices);
        for (const mVec3& vertex : vertices) {
            // Only z is kept, so the vertices must arrive in the heightfield's own row order. The
            // heights live in a member because Bullet's shape reads this array in place and does
            // not copy it.
            m_heights.push_back(vertex.z);
        }
        const auto [low, high] = std::minmax_element(m_heights.begin(), m_heights.end());
        const int side = Terrain::VerticesPerSide(ground);
        m_shape = std::make_unique<btHeightfieldTerrainShape>(side, side, m_heights.data(), 1.0f, *low, *high, 2,
            PHY_FLOAT, false);
        const float spacing = Terrain::Spacing(ground);
        // The heightfield's samples are one unit apart, so x and y are scaled to the terrain's
        // spacing while the heights stay as they are.
        m_shape->setLocalScaling(btVector3(spacing, spacing, 1.0f));
        // Bullet centres a heightfield on the middle of its height range. Placing the body at that
        // middle puts the heights back: for a range of -1 to 3 the origin goes to z = 1.
        m_origin = btVector3(0.0f, 0.0f, 0.5f * (*low + *high));
        break;
    }
    case Ground::BumpyMesh: {
        std::vector<mVec3> vertices;
        std::vector<unsigned> indices;
        Terrain::MakeMesh(ground, &vertices, &indices);
        m_triangles = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i < indices.size(); i += 3) {
            // The final false turns off the search for duplicate vertices, so each triangle stores
            // its own three corners.
            m_triangles->addTriangle(ToBullet(vertices[indices[i]]), ToBullet(vertices[indices[i + 1]]),
                ToBullet(vertices[indices[i + 2]]), false);
        }
        // The shape refers to the triangle mesh without copying it, so m_triangles must live as
        // long as the shape.
        m_shape = std::make_unique<btBvhTriangleMeshShape>(m_triangles.get(), true);
        break;
    }
    }
}

BulletGround::~BulletGround() = default;

BulletWorld::BulletWorld(const ContactScene& scene, bool sleeping)
{
    m_world.setGravity(btVector3(0.0f, 0.0f, scene.gravity ? -kGravity : 0.0f));
    m_world.getSolverInfo().m_numIterations = kSolverIterations;
    // A Bullet global, in seconds, shared by all worlds in the process: the world built last sets
    // it for the others too.
    gDeactivationTime = kSleepStillSubSteps * kSubStepSeconds;
    for (const SceneBody& body : scene.bodies) {
        m_shapes.push_back(MakeShape(body));
        btVector3 inertia;
        m_shapes.back()->calculateLocalInertia(body.mass, inertia);
        // There is no motion state, so the start pose goes in through info and Poses reads the
        // body's transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, m_shapes.back().get(), inertia);
        info.m_startWorldTransform = At(body.position);
        m_bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* const rigid = m_bodies.back().get();
        SetSurface(rigid, scene);
        rigid->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
        if (!sleeping) {
            // Keeps Bullet from ever putting the body to sleep, so each step carries the full
            // load.
            rigid->setActivationState(DISABLE_DEACTIVATION);
        }
        m_world.addRigidBody(rigid);
    }
    if (scene.ground != Ground::None) {
        m_ground = std::make_unique<BulletGround>(scene.ground);
        // Zero mass makes the ground a static body, which needs no inertia.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_ground->Shape());
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(m_ground->Origin());
        m_groundBody = std::make_unique<btRigidBody>(info);
        SetSurface(m_groundBody.get(), scene);
        m_world.addRigidBody(m_groundBody.get());
    }
}

BulletWorld::~BulletWorld()
{
    for (const auto& body : m_bodies) {
        m_world.removeRigidBody(body.get());
    }
    if (m_groundBody != nullptr) {
        m_world.removeRigidBody(m_groundBody.get());
    }
}

void BulletWorld::Frame()
{
    for (int step = 0; step < kSubSteps; ++step) {
        m_world.stepSimulation(kSubStepSeconds, 0); // no sub-stepping: exactly one step of that length
    }
}

std::vector<mOCS> BulletWorld::Poses() const
{
    std::vector<mOCS> poses;
    for (const auto& body : m_bodies) {
        poses.push_back(FromBullet(body->getWorldTransform()));
    }
    return poses;
}

bool BulletWorld::AllAsleep() const
{
    // The ground is left out, and a scene without bodies counts as asleep.
    return std::all_of(m_bodies.begin(), m_bodies.end(), [](const auto& body) { return !body->isActive(); });
}

void BulletWorld::Push(int body, const mVec3& impulse)
{
    // Wakes the body first: an impulse alone does not wake a sleeping body, and the step would
    // leave it where it is.
    m_bodies[body]->activate(true);
    m_bodies[body]->applyCentralImpulse(ToBullet(impulse));
}

BulletPairFinder::BulletPairFinder(const ContactScene& scene) : m_scene(scene)
{
    for (const SceneBody& body : scene.bodies) {
        m_objects.push_back(std::make_unique<btCollisionObject>());
        // All the objects share one box shape, so they differ in position alone.
        m_objects.back()->setCollisionShape(&m_box);
        m_objects.back()->setWorldTransform(At(body.position));
        m_world.addCollisionObject(m_objects.back().get());
    }
}

BulletPairFinder::~BulletPairFinder()
{
    for (const auto& object : m_objects) {
        m_world.removeCollisionObject(object.get());
    }
}

int BulletPairFinder::FindPairs(int frame)
{
    for (int i = 0; i < static_cast<int>(m_objects.size()); ++i) {
        m_objects[i]->setWorldTransform(At(CloudPosition(m_scene, i, frame)));
    }
    // The bounding boxes must be refreshed before the pair search, which works from the stored
    // boxes and would otherwise see the previous frame. The count is of overlapping bounding
    // boxes, not of touching shapes.
    m_world.updateAabbs();
    m_world.computeOverlappingPairs();
    return m_world.getPairCache()->getNumOverlappingPairs();
}

} // namespace contactbench
