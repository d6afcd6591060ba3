/*
 * Runs the benchmark scenes in ODE. The OdeWorld constructor sets up the world, fills its space
 * with a geom and a body for each scene body, then adds the ground as a geom without a body. In
 * each sub-step of Frame the space reports close pairs to NearCallback, which turns their contact
 * points into joints that last for that one step. OdePairFinder uses a space of geoms alone and
 * counts the reported pairs. Both classes keep a reference to the scene and read it while running,
 * so the scene must outlive them.
 */
#include "OdeWorlds.h"

#include <algorithm>

namespace contactbench {

namespace {

// Two box faces can meet in as many as eight points.
constexpr int kMaxContactsPerPair = 8;

// ODE's global state, set up before the first world and closed when the program ends.
struct OdeLibrary {
    OdeLibrary() { dInitODE2(0); }
    ~OdeLibrary() { dCloseODE(); }
    OdeLibrary(const OdeLibrary&) = delete;
    OdeLibrary& operator=(const OdeLibrary&) = delete;
};

// Sets ODE up on the first call only, and must come before any other ODE call, so both
// constructors start with it. The static is complete before the calling constructor ends, so even
// a world held in a static object is destroyed before ODE closes.
void UseOde()
{
    static const OdeLibrary library;
}

mOCS PoseOf(dBodyID body)
{
    const dReal* const turn = dBodyGetRotation(body); // 3 rows of 4, world = turn · local
    const dReal* const origin = dBodyGetPosition(body);
    mOCS pose;
    for (int axis = 0; axis < 3; ++axis) {
        // Picks a column of ODE's matrix, the body's axis in world space: entries 0, 4 and 8 for
        // x. The fourth entry of each row is padding.
        pose.basis[axis] = mVec3(static_cast<float>(turn[axis]), static_cast<float>(turn[4 + axis]),
            static_cast<float>(turn[8 + axis]));
    }
    pose.origin = mVec3(static_cast<float>(origin[0]), static_cast<float>(origin[1]), static_cast<float>(origin[2]));
    return pose;
}

// Creates the geom and fills in the mass from the same dimensions, so that the inertia matches the
// shape. ODE takes full lengths where the scene holds halves, hence the doubling; a capsule's
// length leaves out its caps, and direction 3 is z.
dGeomID MakeGeom(dSpaceID space, const SceneBody& body, dMass* mass)
{
    switch (body.shape) {
    case Shape::Box:
        dMassSetBoxTotal(mass, body.mass, 2.0 * body.size.x, 2.0 * body.size.y, 2.0 * body.size.z);
        return dCreateBox(space, 2.0 * body.size.x, 2.0 * body.size.y, 2.0 * body.size.z);
    case Shape::Sphere:
        dMassSetSphereTotal(mass, body.mass, body.size.x);
        return dCreateSphere(space, body.size.x);
    case Shape::Capsule:
        dMassSetCapsuleTotal(mass, body.mass, 3, body.size.x, 2.0 * body.size.z);
        return dCreateCapsule(space, body.size.x, 2.0 * body.size.z); // along z
    }
    return nullptr;
}

} // namespace

OdeWorld::OdeWorld(const ContactScene& scene, bool sleeping) : m_scene(scene)
{
    UseOde();
    m_world = dWorldCreate();
    m_space = dHashSpaceCreate(nullptr);
    m_contacts = dJointGroupCreate(0);
    dWorldSetGravity(m_world, 0.0, 0.0, scene.gravity ? -kGravity : 0.0);
    dWorldSetQuickStepNumIterations(m_world, kSolverIterations);
    // A body copies these sleep settings from the world when it is created, so they must be set
    // before the loop below.
    dWorldSetAutoDisableFlag(m_world, sleeping ? 1 : 0);
    dWorldSetAutoDisableLinearThreshold(m_world, kSleepLinearSpeed);
    dWorldSetAutoDisableAngularThreshold(m_world, kSleepAngularSpeed);
    dWorldSetAutoDisableSteps(m_world, kSleepStillSubSteps);
    // ODE can also ask for a minimum idle time; 0 leaves the decision to the count of still steps.
    dWorldSetAutoDisableTime(m_world, 0.0);
    for (const SceneBody& body : scene.bodies) {
        dMass mass;
        const dGeomID geom = MakeGeom(m_space, body, &mass);
        const dBodyID rigid = dBodyCreate(m_world);
        dBodySetMass(rigid, &mass);
        dBodySetPosition(rigid, body.position.x, body.position.y, body.position.z);
        dGeomSetBody(geom, rigid);
        // Keeps the scene's order, which Poses and Push rely on.
        m_bodies.push_back(rigid);
    }
    AddGround(scene.ground);
}

OdeWorld::~OdeWorld()
{
    dJointGroupDestroy(m_contacts);
    dSpaceDestroy(m_space); // destroys its geoms
    dWorldDestroy(m_world); // and its bodies
    // The geoms only refer to this data, so it goes after the space that held them.
    if (m_heightfield != nullptr) {
        dGeomHeightfieldDataDestroy(m_heightfield);
    }
    if (m_mesh != nullptr) {
        dGeomTriMeshDataDestroy(m_mesh);
    }
}

// ODE reads the vertices and indices in place, so m_groundVertices and m_groundIndices must not
// change once the ground is built.
void OdeWorld::AddGround(Ground ground)
{
    if (ground == Ground::None) {
        return;
    }
    if (ground == Ground::Plane) {
        dCreatePlane(m_space, 0.0, 0.0, 1.0, 0.0);
        return;
    }
    std::vector<mVec3> vertices;
    std::vector<unsigned> indices;
    Terrain::MakeMesh(ground, &vertices, &indices);
    if (ground == Ground::BumpyMesh) {
        for (const mVec3& vertex : vertices) {
            // Packs the vertices as three floats each, to match the stride passed below.
            m_groundVertices.insert(m_groundVertices.end(), {vertex.x, vertex.y, vertex.z});
        }
        // Depending on how ODE was built, dTriIndex has 16 or 32 bits; the mesh's 4225 vertices
        // fit either.
        m_groundIndices.assign(indices.begin(), indices.end());
        m_mesh = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(m_mesh, m_groundVertices.data(), 3 * sizeof(float),
            static_cast<int>(vertices.size()), m_groundIndices.data(), static_cast<int>(m_groundIndices.size()),
            3 * sizeof(dTriIndex));
        dCreateTriMesh(m_space, m_mesh, nullptr, nullptr, nullptr);
        return;
    }
    // ODE's heightfield is centred on its origin with y up and its rows along z: turned so
    // that its y is our z, its row z runs along our -y, hence the rows taken from the top.
    const int side = Terrain::VerticesPerSide(ground);
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            // With 17 rows, z = 0 takes row 16, at y = 32, and z = 16 takes row 0, at y = -32.
            m_groundVertices.push_back(vertices[x + (side - 1 - z) * side].z);
        }
    }
    const dReal size = 2.0 * Terrain::kHalfSize;
    m_heightfield = dGeomHeightfieldDataCreate();
    // The first 0 tells ODE not to copy the heights. Scale 1 and offset 0 leave them as they are,
    // the thickness adds 1 m below the lowest, and the last 0 keeps the field from repeating.
    dGeomHeightfieldDataBuildSingle(m_heightfield, m_groundVertices.data(), 0, size, size, side, side, 1.0, 0.0, 1.0, 0);
    const dGeomID geom = dCreateHeightfield(m_space, m_heightfield, 1);
    const dMatrix3 yUpToZUp = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0};
    dGeomSetRotation(geom, yUpToZUp);
}

void OdeWorld::NearCallback(void* data, dGeomID a, dGeomID b)
{
    auto* const self = static_cast<OdeWorld*>(data);
    const dBodyID bodyA = dGeomGetBody(a);
    const dBodyID bodyB = dGeomGetBody(b);
    // Static geoms have a null body, so this also skips a pair of two static geoms.
    if (bodyA == bodyB) {
        return;
    }
    dContact contacts[kMaxContactsPerPair];
    // The stride is that of the whole dContact, as each result is written into the geom member of
    // the next element.
    const int count = dCollide(a, b, kMaxContactsPerPair, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < count; ++i) {
        dSurfaceParameters& surface = contacts[i].surface;
        // dCollide fills in only the geom part, so the surface has to be cleared before use.
        surface = {};
        // With dContactApprox1, mu is a friction coefficient scaled by the normal force; without
        // it ODE would take mu as a fixed force limit.
        surface.mode = dContactApprox1 | (self->m_scene.restitution > 0.0f ? dContactBounce : 0);
        surface.mu = self->m_scene.friction;
        surface.bounce = self->m_scene.restitution;
        const dJointID joint = dJointCreateContact(self->m_world, self->m_contacts, &contacts[i]);
        // A null body stands for the static world, which is how the ground holds a body up.
        dJointAttach(joint, bodyA, bodyB);
    }
}

void OdeWorld::Frame()
{
    for (int step = 0; step < kSubSteps; ++step) {
        dSpaceCollide(m_space, this, &NearCallback);
        dWorldQuickStep(m_world, kSubStepSeconds);
        // Contacts hold only for the poses they were found in. Left in the group, they would act
        // again in the next step beside the new ones.
        dJointGroupEmpty(m_contacts);
    }
}

std::vector<mOCS> OdeWorld::Poses() const
{
    std::vector<mOCS> poses;
    for (const dBodyID body : m_bodies) {
        poses.push_back(PoseOf(body));
    }
    return poses;
}

bool OdeWorld::AllAsleep() const
{
    return std::none_of(m_bodies.begin(), m_bodies.end(), [](dBodyID body) { return dBodyIsEnabled(body) != 0; });
}

void OdeWorld::Push(int body, const mVec3& impulse)
{
    const dBodyID rigid = m_bodies[body];
    dMass mass;
    dBodyGetMass(rigid, &mass);
    const dReal* const velocity = dBodyGetLinearVel(rigid);
    // ODE does not move a disabled body, so without this a push on a sleeping one would have no
    // effect.
    dBodyEnable(rigid);
    // The impulse acts through the centre of mass and adds no spin: 2 N s on a 1 kg body adds 2
    // m/s.
    dBodySetLinearVel(rigid, velocity[0] + impulse.x / mass.mass, velocity[1] + impulse.y / mass.mass,
        velocity[2] + impulse.z / mass.mass);
}

OdePairFinder::OdePairFinder(const ContactScene& scene) : m_scene(scene)
{
    UseOde();
    m_space = dHashSpaceCreate(nullptr);
    for (const SceneBody& body : scene.bodies) {
        // These geoms have no body and stay at the origin until FindPairs places them.
        m_boxes.push_back(dCreateBox(m_space, 2.0 * body.size.x, 2.0 * body.size.y, 2.0 * body.size.z));
    }
}

OdePairFinder::~OdePairFinder()
{
    dSpaceDestroy(m_space);
}

int OdePairFinder::FindPairs(int frame)
{
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        const mVec3 at = CloudPosition(m_scene, i, frame);
        dGeomSetPosition(m_boxes[i], at.x, at.y, at.z);
    }
    int pairs = 0;
    // Counts the pairs the space reports without calling dCollide on them, so only the
    // broadphase's work is done.
    dSpaceCollide(m_space, &pairs, [](void* data, dGeomID, dGeomID) { ++*static_cast<int*>(data); });
    return pairs;
}

} // namespace contactbench
