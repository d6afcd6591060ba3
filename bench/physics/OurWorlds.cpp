#include "OurWorlds.h"

#include "shared/BenchHeightmap.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "geom/StaticModelTestSupport.h"
#include "support/PhysicsScene.h"

#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include <cstdint>
#include <vector>

// The static model scene's materials are of the tests' plain kind, whose reflection the
// tests' own program instantiates.
template class cReflected<tPlainModelMtl, eModelMtl>;

namespace contactbench {

namespace {

const cTimeValue kOurFrame(10); // 1/60 s, stepped as the world's default two sub-steps

// The pool sizes of every scene, large enough for the largest cloud: its pairs, the tree
// nodes that file its bodies and the contact records its pairs share.
constexpr PhysicsSceneSizes kOurSizes {.pairs = 100000, .treeNodes = 10000, .contacts = 10000};

std::unique_ptr<PhysicsScene> MakeScene(const ContactScene& scene)
{
    PhysicsSceneSizes sizes = kOurSizes;
    sizes.bodies = static_cast<int>(scene.bodies.size()) + 1;
    auto world = std::make_unique<PhysicsScene>(sizes);
    eSurfacePropertyPair& contact = world->Contact();
    contact.friction = scene.friction;
    contact.restitution = scene.restitution;
    contact.rollingFriction = 0.0f; // the peers' bodies roll freely
    world->Physics().SetGravity(scene.gravity ? kGravity : 0.0f);
    return world;
}

mOCS At(const mVec3& position)
{
    return mOCS(position, mBasis::Identity());
}

void Place(eGeom* geom, eWorld* world)
{
    geom->AddToWorld(world);
    geom->SetLocalToWorld(mOCS::Identity());
    geom->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
}

} // namespace

// The drop scenes' ground as static geometry of the world, on the bodies' surface.
class OurTerrain {
public:
    OurTerrain(Ground ground, eWorld* world, eSurface* surface)
    {
        if (ground == Ground::Heightmap) {
            BuildHeightmap(surface);
            m_placed = m_heightmap.heightmap;
        } else {
            BuildMesh(surface);
            m_placed = m_model.model;
        }
        Place(m_placed, world);
    }
    ~OurTerrain()
    {
        m_placed->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        m_placed->RemoveFromWorld();
        delete m_surfaces;
    }
    OurTerrain(const OurTerrain&) = delete;
    OurTerrain& operator=(const OurTerrain&) = delete;

private:
    // A heightmap of the terrain's size and heights.
    void BuildHeightmap(eSurface* surface)
    {
        constexpr Ground kGround = Ground::Heightmap;
        benchheightmap::BuildCentredHeightmap(&m_heightmap, "drop", Terrain::VerticesPerSide(kGround), surface,
            [](float x, float y) { return Terrain::Height(kGround, x, y); });
    }

    // A static model whose collision mesh holds the bumpy grid, 16 triangles a leaf.
    void BuildMesh(eSurface* surface)
    {
        constexpr Ground kGround = Ground::BumpyMesh;
        m_model.BuildMesh({{0, 1, {Node(0)}, {}}}, {0}, 1);
        m_model.mesh->SetRadius(2.0f * Terrain::kHalfSize); // reaches every corner of the grid
        eMeshShape* const mesh = new (&m_model.pool, __FILE__, __LINE__) eMeshShape(nullptr);
        const int cells = Terrain::CellsPerSide(kGround);
        MeshColliderBuilder::Build(GridMesh(cells, cells, Terrain::Spacing(kGround), -Terrain::kHalfSize,
            -Terrain::kHalfSize, [](float x, float y) { return Terrain::Height(kGround, x, y); }), mesh, 16);
        m_model.mesh->SetCollisionShape(mesh);
        m_model.BuildModel({1000.0f});
        m_surfaces = new (&m_model.pool, __FILE__, __LINE__) eSurfaceSet(nullptr);
        m_model.Register(m_surfaces);
        m_surfaces->GetSurfaces().SetSize(1, cHandleT<eSurface>(surface));
        m_model.modelTemplate->SetSurfaceSet(cHandleT<eSurfaceSet>(m_surfaces));
    }

    TerrainScene m_heightmap {0x7E44A1};
    StaticModelScene m_model {0x7E44A2};
    eSurfaceSet* m_surfaces = nullptr;
    eGeom* m_placed = nullptr;
};

OurWorld::OurWorld(const ContactScene& scene, bool sleeping) : m_scene(MakeScene(scene))
{
    if (scene.ground == Ground::Plane) {
        m_first = m_scene->AddGround() + 1;
    } else {
        m_terrain = std::make_unique<OurTerrain>(scene.ground, &m_scene->World(), &m_scene->Surface());
    }
    const int flags = sleeping ? 0 : eSimulatedControllerConfig::kNeverSleep;
    for (const SceneBody& body : scene.bodies) {
        m_scene->AddBody(MakeShape(body), At(body.position), body.mass, flags);
    }
}

const eShape& OurWorld::MakeShape(const SceneBody& body)
{
    switch (body.shape) {
    case Shape::Sphere: {
        eSphereShape& sphere = m_spheres.emplace_back(nullptr);
        sphere.SetRadius(body.size.x);
        sphere.ComputeMinAxis();
        return sphere;
    }
    case Shape::Capsule: {
        eCapsuleShape& capsule = m_capsules.emplace_back(nullptr);
        capsule.SetSize(body.size.x, body.size.z);
        capsule.ComputeMinAxis();
        return capsule;
    }
    case Shape::Box:
        break;
    }
    eBoxShape& box = m_boxes.emplace_back(nullptr);
    box.SetHalfExtents(body.size);
    box.ComputeMinAxis();
    return box;
}

OurWorld::~OurWorld() = default;

void OurWorld::Frame()
{
    m_scene->Frames(1, kOurFrame);
}

std::vector<mOCS> OurWorld::Poses() const
{
    std::vector<mOCS> poses;
    for (int i = m_first; i < m_scene->GetNumBodies(); ++i) {
        poses.push_back(m_scene->Body(i).GetLocalToWorld());
    }
    return poses;
}

bool OurWorld::AllAsleep() const
{
    for (int i = m_first; i < m_scene->GetNumBodies(); ++i) {
        if (!m_scene->IsAsleep(i)) {
            return false;
        }
    }
    return true;
}

void OurWorld::Push(int body, const mVec3& impulse)
{
    m_scene->Controller(m_first + body)->ApplyImpulse(0, impulse, mVec3(0.0f));
}

OurPairFinder::OurPairFinder(const ContactScene& scene) : m_scene(scene), m_world(MakeScene(scene))
{
    for (const SceneBody& body : scene.bodies) {
        m_world->AddBox(body.size, At(body.position), body.mass, eSimulatedControllerConfig::kNeverSleep);
    }
}

OurPairFinder::~OurPairFinder() = default;

int OurPairFinder::FindPairs(int frame)
{
    // Setting the frame refiles a box that has left its grown box and searches its pairs
    // again, as a moved body's update does; a box still inside keeps its pairs.
    for (int i = 0; i < m_world->GetNumBodies(); ++i) {
        m_world->Body(i).SetLocalToWorld(At(CloudPosition(m_scene, i, frame)), true);
    }
    // The pairs the broadphase holds, all of them awake: the cloud never sleeps and has no
    // static geometry. Read from the pair set, as Bullet's count is read from its pair cache.
    return m_world->Physics().GetBroadphase()->GetPairSet().GetSize();
}

} // namespace contactbench
