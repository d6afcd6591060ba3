/*
 * Exercises a collision pair from its filtering to the solver records it builds, together with the
 * store its contact impulses come from. CanCollide decides by masks, surfaces and flags; Collide
 * tests the shapes for a numbered sub-step, adds contact and friction records to a solver and
 * keeps impulses for the next sub-step's warm start. The impulse store and the collision lists are
 * static, so the fixture creates the store and clears the lists before each test, and the tests
 * hand a pair's records back before teardown destroys the store. The last test runs a whole
 * physics world to take the 16-bit frame number round once.
 */
#include "eRuntime/physics/eCollisionPair.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/physics/eConstraintSolver.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/TerrainTestSupport.h"
#include "physics/controller/RigidBodyRig.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The off mask 0xFFFF clears the low sixteen flag bits, so among those the body carries exactly
// the given flags, whatever a new body starts with.
eRigidBodyState Body(unsigned int flags, const mVec3& unembed)
{
    eRigidBodyState body;
    body.SetFlagsOnOff(flags, 0xFFFF);
    body.SetUnembedVelocity(unembed);
    return body;
}

// The pairs of body's ring from its first, in ring order.
std::vector<eCollisionPair*> Ring(const eRigidBodyState& body)
{
    std::vector<eCollisionPair*> ring;
    // An empty ring has no first pair and gives an empty vector. In a ring of one, the next pair
    // is the first again, so the pair is pushed once and the loop breaks.
    for (eCollisionPair* pair = body.GetFirstPair(); pair != nullptr;) {
        ring.push_back(pair);
        pair = body.NextPair(pair);
        if (pair == body.GetFirstPair()) {
            break;
        }
    }
    return ring;
}

} // namespace

TEST(eCollisionPairTest, UnembedVelocityCountsOnlySimulatedBodies)
{
    const mVec3 va(1.0f, 2.0f, 3.0f);
    const mVec3 vb(0.5f, -1.0f, 4.0f);
    // Both bodies get the same nonzero offset, yet the expected results are plain differences of
    // the velocities, so the offset must not enter into them.
    const mVec3 offset(9.0f, 9.0f, 9.0f);
    struct Case {
        unsigned int flagsA, flagsB;
        bool withB;
        mVec3 expected;
    };
    // The result is A's velocity less B's, where a body that is not simulated counts as zero. Two
    // simulated bodies give (1 - 0.5, 2 + 1, 3 - 4) = (0.5, 3, -1); with A a biped, what remains
    // is -vb = (-0.5, 1, -4).
    const Case cases[] = {
        {eRigidBodyState::kSimulated, eRigidBodyState::kSimulated, true, mVec3(0.5f, 3.0f, -1.0f)},
        {eRigidBodyState::kSimulated, 0, true, va},
        {eRigidBodyState::kBiped, eRigidBodyState::kSimulated, true, mVec3(-0.5f, 1.0f, -4.0f)},
        {eRigidBodyState::kAsleep, eRigidBodyState::kBiped, true, mVec3(0.0f)},
        {eRigidBodyState::kSimulated, 0, false, va},
        {0, 0, false, mVec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flagsA << " " << c.flagsB << " " << c.withB);
        const eRigidBodyState a = Body(c.flagsA, va);
        const eRigidBodyState b = Body(c.flagsB, vb);
        // Starts at 7 so that the cases expecting zero show that the result is written and not
        // merely left alone.
        mVec3 out(7.0f);
        eCollisionPair::GetUnembedVelocity(&a, c.withB ? &b : nullptr, offset, offset, &out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(eCollisionPairTest, EachBodyKeepsItsOwnRingOfPairs)
{
    eRigidBodyState a;
    eRigidBodyState b;
    eRigidBodyState c;
    eCollisionPair ab(&a, &b);
    // Here a is body B, while in the other two pairs it is body A, so its ring has to pick the
    // right link of a pair by asking which side the body is on.
    eCollisionPair ca(&c, &a);
    eCollisionPair aStatic(&a, nullptr);
    EXPECT_EQ(ab.GetOtherBody(&a), &b);
    EXPECT_EQ(ab.GetOtherBody(&b), &a);
    EXPECT_EQ(aStatic.GetOtherBody(&a), nullptr);

    for (eCollisionPair* pair : {&ab, &ca, &aStatic}) {
        a.AddToPair(pair);
    }
    // Linking is done per body: adding ab to a's ring above did not put it in b's.
    b.AddToPair(&ab);
    c.AddToPair(&ca);
    EXPECT_EQ(Ring(a), (std::vector<eCollisionPair*> {&ab, &ca, &aStatic}));
    EXPECT_EQ(Ring(b), (std::vector<eCollisionPair*> {&ab}));

    a.RemoveFromPair(&ab); // the first: the next becomes first
    EXPECT_EQ(Ring(a), (std::vector<eCollisionPair*> {&ca, &aStatic}));
    EXPECT_EQ(Ring(b), (std::vector<eCollisionPair*> {&ab}));
    // Removal clears the pair's link for this body, which is how the second removal below can find
    // nothing to do.
    EXPECT_EQ(ab.GetNext(&a), nullptr);
    a.RemoveFromPair(&ab); // not linked: nothing
    a.RemoveFromPair(&aStatic);
    a.RemoveFromPair(&ca);
    EXPECT_EQ(a.GetFirstPair(), nullptr);
    EXPECT_EQ(Ring(c), (std::vector<eCollisionPair*> {&ca}));
}

namespace {

using B = eRigidBodyState;

// Gives eSurface a default constructor, so that the fixture can hold its surfaces in a plain
// array.
class tPairSurface : public eSurface {
public:
    tPairSurface() : eSurface(nullptr) {}
};

// Static or shared geometry whose surface slot i is the test's surface i.
class tSurfacedGeom : public eGeom {
public:
    // The owner matters to the contact events: they name the owner of a body's geometry as the
    // other object, and null when there is none.
    explicit tSurfacedGeom(cBase* owner = nullptr) : eGeom(owner) {}
    void Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/, eCameraBins* /*bins*/,
              unsigned int /*clipFlags*/, int /*overrideCount*/, const cHandleT<eMaterial>* /*overrideMaterials*/,
              float /*opacity*/) const override
    {
    }
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
    cHandleT<eSurface> GetSurface(int index) override
    {
        // A slot past the end gives an empty handle; the static-pair test reaches this with slot
        // 7.
        return index < static_cast<int>(surfaces.size()) ? surfaces[static_cast<size_t>(index)] : cHandleT<eSurface>();
    }
    std::vector<cHandleT<eSurface>> surfaces;
};

// A simulated body of its own rigid-body controller, awake, colliding with mask 1.
struct tBody {
    tBody(const eShape& shape, const mVec3& position, const eSurface* surface)
    {
        body.SetShape(&shape);
        body.SetLocalToWorld(mOCS(position, mBasis::Identity()), false);
        body.SetSurface(cHandleT<eSurface>(surface));
        body.SetController(rig.controller);
        body.SetFlagsOnOff(B::kSimulated, B::kAsleep);
        body.SetCollisionMask(1);
        // The link runs both ways: the body names its controller, and the controller's first state
        // names the body. A test below breaks the second half to get a body its controller does
        // not move.
        rig.controller->GetState(0)->SetBody(&body);
    }

    // Declared before the body so that it is built first and destroyed last: the controller
    // outlives the body that refers to it.
    RigidBodyRig rig;
    B body;
};

// Surfaces of one property table ("Stone" and "Mud", soft), a store of contact records,
// a solver, and the shapes the pairs are made of: unit spheres and boxes, a floor of two
// triangles (split along x = y) at z = 0 in static geometry whose slot 0 is stone, and a
// ground box whose top is z = 0.
class eCollisionPairContactTest : public ::testing::Test {
protected:
    // The values index m_surfaces, and the first two also match the order of the table's entries
    // and of the floor geometry's slots, so they can't be reordered alone.
    enum { kStone, kMud, kBare, kSurfaceCount };

    void SetUp() override
    {
        // The table and the mud surface share the second half of their GUIDs, 0x5A1, but differ in
        // the first, 0x696 against 0x57, so the two remain distinct.
        m_table.SetGUID(cGUID(0x696, 0x5A1));
        ASSERT_TRUE(cManager::Add(&m_table));
        for (const char* name : {"Stone", "Mud"}) {
            eSurfaceProperty* const entry = eSurfaceProperty::New(&m_pool, nullptr);
            entry->SetName(name);
            m_table.AddNew(entry, nullptr);
        }
        m_table.Reset(&m_pool, false);
        for (int i = 0; i < kSurfaceCount; ++i) {
            m_surfaces[i].SetGUID(cGUID(0x57, static_cast<uint32_t>(0x5A0 + i)));
            ASSERT_TRUE(cManager::Add(&m_surfaces[i]));
            // kBare stays registered but without a surface type, which gives the tests a surface
            // whose pair properties can't be looked up.
            if (i != kBare) {
                // The loop index picks both the surface and the table entry, so entry 0, "Stone",
                // goes to kStone and entry 1, "Mud", to kMud.
                m_surfaces[i].SetSurfaceType(eSurface::cSurfaceType(cHandleT<eSurfacePropertyTable>(&m_table),
                    m_table.GetEntry(i)->GetHandle()));
            }
        }
        m_surfaces[kMud].SetSurfaceFlag(eSurface::kSoftContact, true);
        m_sphere.SetRadius(1.0f);
        m_box.SetHalfExtents(mVec3(1.0f));
        m_groundBox.SetHalfExtents(mVec3(10.0f, 10.0f, 1.0f));
        // One cell of size 20 starting at (-10, -10), so the floor reaches from -10 to 10 both
        // ways.
        ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(1, 1, 20.0f, -10.0f, -10.0f, [](float, float) { return 0.0f; }),
            &m_floor));
        m_floorGeom.surfaces = {Surface(kStone), Surface(kMud)};
        // Several tests compare the number of free records with this 100, so changing it means
        // changing them.
        ASSERT_TRUE(eContactImpulseStore::Create(100));
        // The lists are static and would carry contacts over from an earlier test, while the
        // sub-step test expects exactly one.
        eCollision::ClearCollisionLists();
    }
    void TearDown() override
    {
        // Objects local to a test are gone by now, so a pair that took records must have returned
        // them before its test ended.
        eContactImpulseStore::Destroy();
        for (tPairSurface& surface : m_surfaces) {
            cManager::Remove(&surface);
        }
        cManager::Remove(&m_table);
        // The table was made in m_pool, so it has to go here, while the pool still exists; the
        // fixture's members are destroyed after TearDown.
        delete &m_table;
    }

    const eSurface* Surface(int i) const { return &m_surfaces[i]; }
    // A keyframed stone body whose top is the plane z = 0.
    struct Ground {
        explicit Ground(const eCollisionPairContactTest& test) : body(test.m_groundBox, mVec3(0.0f, 0.0f, -1.0f), test.Surface(kStone))
        {
            // tBody makes a simulated body; dropping the flag leaves one that takes part in
            // collision without being moved by the solver.
            body.body.SetFlagsOnOff(0, B::kSimulated);
        }
        tBody body;
    };
    // A fresh solver for the next sub-step.
    eConstraintSolver& NextSolver()
    {
        // Destroys the previous solver with its records, so pointers and references into that
        // solver must not be used after this call.
        m_solver = std::make_unique<eConstraintSolver>();
        return *m_solver;
    }
    int RecordsOf(eConstraintKind kind) const
    {
        int count = 0;
        for (int i = 0; i < m_solver->GetNumRecords(); ++i) {
            count += m_solver->GetRecord(i).kind == kind ? 1 : 0;
        }
        return count;
    }
    // Gives the first match in the order the records were added, or null if there is none; callers
    // that dereference it rely on the counts checked beforehand.
    const eConstraintRecord* FirstRecordOf(eConstraintKind kind) const
    {
        for (int i = 0; i < m_solver->GetNumRecords(); ++i) {
            if (m_solver->GetRecord(i).kind == kind) {
                return &m_solver->GetRecord(i);
            }
        }
        return nullptr;
    }

    // Must stay ahead of m_table, whose initializer allocates from it: members are initialized in
    // order of declaration and destroyed in reverse.
    cDynamicMemPool m_pool {"eCollisionPairContactTest", 256 * 1024, 0};
    eSurfacePropertyTable& m_table = *eSurfacePropertyTable::New(&m_pool, nullptr);
    tPairSurface m_surfaces[kSurfaceCount];
    eSphereShape m_sphere {nullptr};
    eBoxShape m_box {nullptr};
    eBoxShape m_groundBox {nullptr};
    eMeshShape m_floor {nullptr};
    tSurfacedGeom m_floorGeom;
    std::unique_ptr<eConstraintSolver> m_solver = std::make_unique<eConstraintSolver>();
};

} // namespace

TEST_F(eCollisionPairContactTest, CanCollideFollowsMasksSoftSurfacesAndWhatDrivesTheBodies)
{
    constexpr unsigned int kSim = B::kSimulated;
    constexpr unsigned int kSoftPass = B::kSimulated | B::kPassesSoft;
    struct Case {
        const char* what;
        unsigned int flagsA, flagsB;
        unsigned int maskA, maskB; // the bodies' collision masks; every surface has mask 1
        int surfaceA, surfaceB;
        bool collides, contactsOnly;
    };
    // A mask of 2 misses a surface of mask 1, since 2 & 1 = 0. The mask of a simulated body or a
    // biped is tested against the other's surface, that of a keyframed body is not. A soft surface
    // shuts out a simulated body unless that body passes soft, and then the pair is limited to
    // contacts only; against a keyframed body it makes no difference.
    const Case cases[] = {
        {"two simulated", kSim, kSim, 1, 1, kStone, kStone, true, false},
        {"simulated and keyframed", kSim, 0, 1, 1, kStone, kStone, true, false},
        {"keyframed and simulated", 0, kSim, 1, 1, kStone, kStone, true, false},
        {"neither simulated", B::kBiped, 0, 1, 1, kStone, kStone, false, false},
        {"A's mask misses B's surface", kSim, kSim, 2, 1, kStone, kStone, false, false},
        {"B's mask misses A's surface", kSim, kSim, 1, 2, kStone, kStone, false, false},
        {"a keyframed body's mask is not asked", 0, kSim, 2, 1, kStone, kStone, true, false},
        {"a biped's mask is", B::kBiped, kSim, 2, 1, kStone, kStone, false, false},
        {"B soft, A does not pass soft", kSim, kSim, 1, 1, kStone, kMud, false, false},
        {"B soft, A passes soft", kSoftPass, kSim, 1, 1, kStone, kMud, true, true},
        {"A soft, simulated B does not pass soft", kSim, kSim, 1, 1, kMud, kStone, false, false},
        {"A soft, B passes soft", kSim, kSoftPass, 1, 1, kMud, kStone, true, true},
        {"A soft, keyframed B", kSim, 0, 1, 1, kMud, kStone, true, false},
        {"a surface without a table still pairs", kSim, kSim, 1, 1, kBare, kStone, true, false},
        {"both on one soft surface, neither passes soft", kSim, kSim, 1, 1, kMud, kMud, false, false},
        {"both on one soft surface, both pass soft", kSoftPass, kSoftPass, 1, 1, kMud, kMud, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tBody a(m_sphere, mVec3(0.0f), Surface(c.surfaceA));
        // The centres are about 8.7 apart and the radii add up to 2, so the shapes do not touch:
        // CanCollide answers from masks, surfaces and flags and not from overlap.
        tBody b(m_sphere, mVec3(5.0f), Surface(c.surfaceB));
        // Replaces the flags that tBody set, so a case with flags 0 is truly keyframed.
        a.body.SetFlagsOnOff(c.flagsA, 0xFFFF);
        b.body.SetFlagsOnOff(c.flagsB, 0xFFFF);
        a.body.SetCollisionMask(c.maskA);
        b.body.SetCollisionMask(c.maskB);
        eCollisionPair pair(&a.body, &b.body);
        EXPECT_EQ(pair.CanCollide(), c.collides);
        // The contacts-only flag is compared just for pairs that may collide; for a refused pair
        // its state is left open.
        if (c.collides) {
            EXPECT_EQ((pair.GetFlags() & eCollisionPair::kContactsOnly) != 0, c.contactsOnly);
        }
    }

    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    tBody b(m_sphere, mVec3(5.0f), nullptr);
    EXPECT_FALSE(eCollisionPair(&a.body, &b.body).CanCollide()) << "a body without a surface";
}

TEST_F(eCollisionPairContactTest, BodiesOfOneGeometryPairOnlyWhereTheirSubObjectMasksLetEachOtherIn)
{
    // Both bodies below share this one geometry, which is what brings their sub-object masks into
    // play. Body A's index 1 and body B's 33 both stand for bit 0x2, and each body's mask must
    // contain the other's bit. With A's mask 0x1 the bit is missing, so B's agreeing mask does not
    // help.
    tSurfacedGeom model;
    struct Case {
        unsigned int maskA, maskB;
        bool collides;
    };
    // A is sub-object 1, B sub-object 33: bit 33 % 32 = 1.
    const Case cases[] = {{0, 0, false}, {0x2, 0x2, true}, {0x2, 0, false}, {0, 0x2, false}, {0x1, 0x2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maskA << " " << c.maskB);
        tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
        tBody b(m_sphere, mVec3(1.0f), Surface(kStone));
        a.body.SetGeom(&model);
        b.body.SetGeom(&model);
        a.body.SetSubObjectIndex(1);
        b.body.SetSubObjectIndex(33);
        a.body.SetSubObjectMask(c.maskA);
        b.body.SetSubObjectMask(c.maskB);
        EXPECT_EQ(eCollisionPair(&a.body, &b.body).CanCollide(), c.collides);
    }
}

TEST_F(eCollisionPairContactTest, AStaticPairNeedsASimulatedBodyAndTheSurfaceOfItsPrimitive)
{
    struct Case {
        const char* what;
        unsigned int flags;
        unsigned int mask;
        int slot; // the floor leaf's surface slot
        bool collides, contactsOnly;
    };
    const Case cases[] = {
        {"simulated on stone", B::kSimulated, 1, kStone, true, false},
        {"a biped never", B::kBiped, 1, kStone, false, false},
        {"mask misses", B::kSimulated, 2, kStone, false, false},
        {"soft floor", B::kSimulated, 1, kMud, false, false},
        {"soft floor, passes soft", B::kSimulated | B::kPassesSoft, 1, kMud, true, true},
        {"no surface in the slot", B::kSimulated, 1, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so changing the leaf's slot leaves the fixture's floor as it was for the next
        // case.
        cArray<eMeshLeaf> leaves = m_floor.GetLeaves();
        // The slot goes through the geometry's GetSurface: 0 finds stone, 1 finds mud, and 7 lies
        // past the two surfaces and finds nothing.
        leaves[0].surface = static_cast<uint8_t>(c.slot);
        eMeshShape floor(nullptr);
        ASSERT_TRUE(floor.SetData(m_floor.GetVertices(), m_floor.GetPlanes(), m_floor.GetTriangles(),
            m_floor.GetNodeBoxes(), m_floor.GetNodes(), leaves, 2, m_floor.GetBounds()));
        tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
        a.body.SetFlagsOnOff(c.flags, 0xFFFF);
        a.body.SetCollisionMask(c.mask);
        eCollisionPair pair(&a.body, &m_floorGeom, &floor, 0);
        EXPECT_EQ(pair.CanCollide(), c.collides);
        // Unlike the test of two bodies, this also checks the flag for refused pairs: a soft floor
        // that turns the body away must leave it clear.
        EXPECT_EQ((pair.GetFlags() & eCollisionPair::kContactsOnly) != 0, c.contactsOnly);
    }
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    // The floor's two triangles lie in a single leaf, so primitive 1 is already out of range and
    // must be refused instead of read.
    EXPECT_FALSE(eCollisionPair(&a.body, &m_floorGeom, &m_floor, 1).CanCollide()) << "a leaf outside the mesh";
}

TEST_F(eCollisionPairContactTest, AHeightmapPairTakesTheSurfaceOfItsTile)
{
    // Two tiles a side make tiles 0 to 3, so the 4 tried below is the first index outside the
    // grid.
    TestTerrain terrain(2, 1.0f);
    eHeightmapShape heightmap(nullptr);
    terrain.Fill(&heightmap, [](float, float) { return 0.0f; });
    terrain.SetTileSurface(3, Surface(kStone));
    // Has no surfaces of its own, so a surface found for the pair can only come from the terrain's
    // tile.
    tSurfacedGeom terrainGeom;
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    for (const uint16_t tile : {0, 3, 4}) {
        SCOPED_TRACE(tile);
        eCollisionPair pair(&a.body, &terrainGeom, &heightmap, tile);
        EXPECT_EQ(pair.GetBodyBSurface(), tile == 3 ? Surface(kStone) : nullptr) << "none, stone, outside the grid";
        EXPECT_EQ(pair.CanCollide(), tile == 3);
    }
    eHeightmapShape bare(nullptr);
    EXPECT_EQ(eCollisionPair(&a.body, &terrainGeom, &bare, 3).GetBodyBSurface(), nullptr) << "no terrain data";
}

TEST_F(eCollisionPairContactTest, ASubStepCollidesAPairOnce)
{
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    // Unit spheres 1.5 apart overlap by 0.5 and meet in one contact.
    tBody b(m_sphere, mVec3(1.5f, 0.0f, 0.0f), Surface(kStone));
    eCollisionPair pair(&a.body, &b.body);
    ASSERT_TRUE(pair.Collide(1, m_solver.get()));
    const int records = m_solver->GetNumRecords();
    EXPECT_EQ(RecordsOf(eConstraintKind::kContact), 1);
    EXPECT_EQ(RecordsOf(eConstraintKind::kUnembed), 1);
    EXPECT_EQ(RecordsOf(eConstraintKind::kFriction), 2);
    EXPECT_EQ(pair.GetNumImpulses(), 1);
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 1);

    // The pair's stamp already equals frame 1, so Collide returns before testing the shapes: the
    // records, the contact list and the test counter stay as they were.
    EXPECT_FALSE(pair.Collide(1, m_solver.get())) << "woken mid-step: already collided";
    EXPECT_EQ(m_solver->GetNumRecords(), records);
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 1);
    EXPECT_EQ(eCollision::GetContacts().size(), 1u);

    EXPECT_TRUE(pair.Collide(2, &NextSolver()));
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 2);
    EXPECT_EQ(pair.GetFrameStamp(), 2);
    // Hands the pair's impulse records back while the store they came from still exists.
    pair.RemoveContacts();
}

TEST_F(eCollisionPairContactTest, AContactOfTheSameFeaturesStartsFromItsLastImpulse)
{
    // The box's half height is 1, so its underside lies at -0.1, sunk 0.1 into the ground's top.
    tBody a(m_box, mVec3(0.0f, 0.0f, 0.9f), Surface(kStone));
    Ground ground(*this);
    eCollisionPair pair(&a.body, &ground.body.body);
    ASSERT_TRUE(pair.Collide(1, m_solver.get()));
    const int contacts = RecordsOf(eConstraintKind::kContact);
    ASSERT_EQ(contacts, 4) << "a box resting on the floor";
    ASSERT_EQ(pair.GetNumImpulses(), 4);
    // Each record is the accumulator of its contact's record; the list runs last contact first.
    std::vector<eContactImpulse*> list;
    for (eContactImpulse* record = pair.GetImpulses(); record != nullptr; record = record->next) {
        list.push_back(record);
    }
    // The four contact records come first in the solver, in contact order, while the pair's list
    // is reversed: contact i sits at list index 3 - i. The planted impulses are therefore 10, 11,
    // 12 and 13 for contacts 0 to 3.
    for (int i = 0; i < contacts; ++i) {
        EXPECT_EQ(m_solver->GetRecord(i).accumulator, &list[static_cast<size_t>(contacts - 1 - i)]->impulse) << i;
        list[static_cast<size_t>(contacts - 1 - i)]->impulse = 10.0f + static_cast<float>(i);
    }
    // List index 1 is contact 2, holding 12. With a changed feature it no longer matches the new
    // third contact, which then starts from 0 while the others take over 10, 11 and 13.
    list[1]->feature ^= 0x8000u; // the third contact came from other features last time

    ASSERT_TRUE(pair.Collide(2, &NextSolver()));
    const float expected[] = {10.0f, 11.0f, 0.0f, 13.0f};
    for (int i = 0; i < contacts; ++i) {
        EXPECT_EQ(*m_solver->GetRecord(i).accumulator, expected[i]) << i;
    }
    EXPECT_EQ(pair.GetNumImpulses(), 4);
    // The second sub-step took four new records and returned the four old ones, so 100 - 4 = 96
    // are free; without the return it would be 92. The pointers in list are therefore stale by
    // now.
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 96) << "last sub-step's records went back";
    pair.RemoveContacts();
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 100);
}

TEST_F(eCollisionPairContactTest, ShapesApartAlongTheCachedAxisSkipADynamicPairButNotAStaticOne)
{
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    tBody b(m_sphere, mVec3(1.5f, 0.0f, 0.0f), Surface(kStone));
    eCollisionPair pair(&a.body, &b.body);
    ASSERT_TRUE(pair.Collide(1, m_solver.get()));
    // Planted so that the check for zero below shows the accumulators being reset once the shapes
    // part.
    pair.GetFrictionAccumulators()[0] = 3.0f;
    EXPECT_FALSE(pair.IsDisjoint());

    // The centres are now 3 apart against radii adding up to 2, which leaves a gap of 1 along x.
    b.body.SetLocalToWorld(mOCS(mVec3(3.0f, 0.0f, 0.0f), mBasis::Identity()), false);
    EXPECT_FALSE(pair.IsDisjoint()) << "no axis cached yet";
    // The failed test is what stores the separating axis. It also drops what the last touch left
    // behind: the impulse record returns to the store and the friction accumulators go to zero.
    EXPECT_FALSE(pair.Collide(2, &NextSolver()));
    EXPECT_NE(pair.GetFlags() & eCollisionPair::kAxisCached, 0u);
    EXPECT_EQ(pair.GetNumImpulses(), 0);
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 100);
    EXPECT_EQ(pair.GetFrictionAccumulators()[0], 0.0f);
    EXPECT_TRUE(pair.IsDisjoint());
    // At 1.9 the spheres overlap by 0.1, so the cached axis no longer separates them and the pair
    // needs a full test again.
    b.body.SetLocalToWorld(mOCS(mVec3(1.9f, 0.0f, 0.0f), mBasis::Identity()), false);
    EXPECT_FALSE(pair.IsDisjoint()) << "overlapping along the axis again";
    ASSERT_TRUE(pair.Collide(3, &NextSolver()));
    EXPECT_EQ(pair.GetFlags() & eCollisionPair::kAxisCached, 0u) << "a test that touched clears it";

    tBody c(m_box, mVec3(0.0f, 0.0f, 5.0f), Surface(kStone));
    eCollisionPair ground(&c.body, &m_floorGeom, &m_floor, 0);
    EXPECT_FALSE(ground.Collide(1, &NextSolver()));
    // Sets the flag by hand, so that the answer below comes from the pair being static and not
    // from a missing axis.
    ground.SetFlagsOnOff(eCollisionPair::kAxisCached, 0);
    EXPECT_FALSE(ground.IsDisjoint()) << "a static pair is always tested";

    // One sleeping body is not enough to skip the pair; with both asleep it counts as disjoint
    // although the spheres still overlap.
    a.body.SetFlagsOnOff(B::kAsleep, 0);
    EXPECT_FALSE(pair.IsDisjoint());
    b.body.SetFlagsOnOff(B::kAsleep, 0);
    EXPECT_TRUE(pair.IsDisjoint()) << "both asleep";
    EXPECT_FALSE(pair.Collide(4, &NextSolver()));
    EXPECT_EQ(m_solver->GetNumRecords(), 0);
    pair.RemoveContacts();
}

TEST_F(eCollisionPairContactTest, RollingFrictionFollowsTheNumberOfContacts)
{
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(0.5f, 1.0f);
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(1.0f, 1.0f);
    // The third vector is world x, so a shape whose length runs along its own z axis lies down
    // along x.
    const mBasis alongX(mVec3(0.0f, 0.0f, -1.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f));
    struct Case {
        const char* what;
        const eShape* shape;
        mOCS frame;
        mVec3 spin;
        int contacts;
        int rolling;
    };
    // The centre (3, -3) is about 4.2 from the floor's diagonal x = y, more than the reach of
    // these shapes, so the contacts fall within one triangle and their number stays predictable.
    // The heights sink each shape 0.1 into the floor. One contact rolls about the spin, if there
    // is any; two roll about the line they lie on; three or more already hold the shape, so no
    // rolling record is added.
    const Case cases[] = {
        {"a spinning ball: about its spin", &m_sphere, mOCS(mVec3(3.0f, -3.0f, 0.9f), mBasis::Identity()),
         mVec3(0.0f, 2.0f, 0.0f), 1, 1},
        {"a still ball: no axis", &m_sphere, mOCS(mVec3(3.0f, -3.0f, 0.9f), mBasis::Identity()), mVec3(0.0f), 1, 0},
        {"a lying capsule: about its length", &capsule, mOCS(mVec3(3.0f, -3.0f, 0.4f), alongX), mVec3(0.0f), 2, 1},
        {"a standing cylinder: held", &cylinder, mOCS(mVec3(3.0f, -3.0f, 0.9f), mBasis::Identity()),
         mVec3(0.0f, 2.0f, 0.0f), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tBody a(*c.shape, mVec3(0.0f), Surface(kStone));
        a.body.SetLocalToWorld(c.frame, false);
        a.body.SetAngularVelocity(c.spin);
        eCollisionPair pair(&a.body, &m_floorGeom, &m_floor, 0);
        ASSERT_TRUE(pair.Collide(1, &NextSolver()));
        const int contacts = RecordsOf(eConstraintKind::kContact);
        // The number of points on the cylinder's round base is left open beyond the three that
        // stop it from rolling.
        if (c.contacts < 3) {
            EXPECT_EQ(contacts, c.contacts);
        } else {
            EXPECT_GE(contacts, 3);
        }
        // The spin record of the friction, and the rolling record.
        EXPECT_EQ(RecordsOf(eConstraintKind::kAngularFriction), 1 + c.rolling);
        for (int i = 0; i < m_solver->GetNumRecords(); ++i) {
            const eConstraintRecord& record = m_solver->GetRecord(i);
            if (record.kind == eConstraintKind::kFriction || record.kind == eConstraintKind::kAngularFriction) {
                // Friction refers to the contacts as a run: the first contact's record plus a
                // count. This needs the contact records to lie side by side from index 0, ahead of
                // the friction records.
                EXPECT_EQ(record.parents, &m_solver->GetRecord(0));
                EXPECT_EQ(record.parentCount, contacts);
            }
        }
        pair.RemoveContacts();
    }
}

TEST_F(eCollisionPairContactTest, AContactsOnlyPairReportsEventsButBuildsNoRecords)
{
    tBody a(m_sphere, mVec3(0.0f, 0.0f, 0.9f), Surface(kStone));
    a.body.SetFlagsOnOff(B::kPassesSoft | B::kReportsContacts, 0);
    a.body.SetLinearVelocity(mVec3(0.0f, 0.0f, -2.0f));
    // Makes slot 0, which the floor's leaf uses, soft. The body passes soft, so the pair may
    // collide but is limited to contacts.
    m_floorGeom.surfaces = {Surface(kMud)};
    eCollisionPair pair(&a.body, &m_floorGeom, &m_floor, 0);
    ASSERT_TRUE(pair.CanCollide());
    // Returns false although the shapes touch, because nothing was built for the solver; the touch
    // shows up just as an event on the body's controller.
    EXPECT_FALSE(pair.Collide(1, m_solver.get()));
    EXPECT_EQ(m_solver->GetNumRecords(), 0);
    EXPECT_EQ(pair.GetNumImpulses(), 0);
    const eSimulatedController& controller = *a.rig.controller;
    ASSERT_EQ(controller.GetNumContacts(), 1);
    const eSimulatedContact& contact = *controller.GetContact(0);
    EXPECT_TRUE(contact.normal.ApproxEqual(mVec3(0.0f, 0.0f, -1.0f), 1e-5f)) << "from the body towards the floor";
    // The sphere's lowest point: centre height 0.9 less radius 1.
    EXPECT_TRUE(contact.point.ApproxEqual(mVec3(0.0f, 0.0f, -0.1f), 1e-5f));
    // The floor's geometry was made without an owner, so there is no object to name.
    EXPECT_EQ(contact.otherObject, nullptr);
    EXPECT_EQ(contact.otherSurface, cHandleT<eSurface>(Surface(kMud)));
    EXPECT_EQ(contact.otherSubObject, 0);
    EXPECT_FLOAT_EQ(contact.relativeSpeed, 2.0f);
    // The share of the relative velocity that runs along the normal: the body moves straight down
    // at 2, so 2 / 2 = 1.
    EXPECT_FLOAT_EQ(contact.normalFactor, 1.0f);

    EXPECT_FALSE(pair.Collide(2, m_solver.get()));
    // The second frame is tested afresh, but the controller's list still holds an entry for this
    // object and surface, so no second one is added.
    EXPECT_EQ(controller.GetNumContacts(), 1) << "the same object and surface once a frame";
}

TEST_F(eCollisionPairContactTest, BothBodiesHearOfTheirContactFacingEachOther)
{
    tSurfacedGeom ownerA;
    tSurfacedGeom ownerB;
    // Events name the owner and not the geometry itself, so each geometry gets a separate owner to
    // tell the two apart.
    tSurfacedGeom geomA(&ownerA);
    tSurfacedGeom geomB(&ownerB);
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    tBody b(m_sphere, mVec3(1.5f, 0.0f, 0.0f), Surface(kMud));
    b.body.SetFlagsOnOff(B::kPassesSoft, 0);
    a.body.SetFlagsOnOff(B::kReportsContacts, 0);
    b.body.SetFlagsOnOff(B::kReportsContacts, 0);
    a.body.SetGeom(&geomA);
    b.body.SetGeom(&geomB);
    b.body.SetSubObjectIndex(3);
    b.rig.controller->GetState(0)->SetBody(nullptr); // a body the controller does not move
    a.body.SetLinearVelocity(mVec3(3.0f, 4.0f, 0.0f));
    // Both bodies now report to a's controller, so both events land in one list: a's first, then
    // b's. That controller's state names a and not b, so b must count as standing still.
    b.body.SetController(a.rig.controller); // its velocity asked of a controller without that body
    eCollisionPair pair(&a.body, &b.body);
    ASSERT_TRUE(pair.Collide(1, m_solver.get()));
    ASSERT_EQ(a.rig.controller->GetNumContacts(), 2);
    const eSimulatedContact& toA = *a.rig.controller->GetContact(0);
    const eSimulatedContact& toB = *a.rig.controller->GetContact(1);
    // The normal points from the body that hears the event towards the other, so the two events
    // have opposite signs.
    EXPECT_TRUE(toA.normal.ApproxEqual(mVec3(1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(toB.normal.ApproxEqual(mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_EQ(toA.otherObject, &ownerB);
    EXPECT_EQ(toB.otherObject, &ownerA);
    EXPECT_EQ(toA.otherSurface, cHandleT<eSurface>(Surface(kMud)));
    EXPECT_EQ(toB.otherSurface, cHandleT<eSurface>(Surface(kStone)));
    EXPECT_EQ(toA.otherSubObject, 3);
    EXPECT_EQ(toB.otherSubObject, 0);
    // With b at rest the relative velocity is (3, 4, 0), of length 5. Its part along the normal x
    // is 3, which gives the factor 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(toA.relativeSpeed, 5.0f);
    EXPECT_FLOAT_EQ(toA.normalFactor, 0.6f);
    pair.RemoveContacts();
}

TEST_F(eCollisionPairContactTest, WithoutPairPropertiesContactsAreIgnoredAndLastRecordsStay)
{
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    tBody b(m_sphere, mVec3(1.5f, 0.0f, 0.0f), Surface(kStone));
    a.body.SetFlagsOnOff(B::kReportsContacts, 0);
    eCollisionPair pair(&a.body, &b.body);
    ASSERT_TRUE(pair.Collide(1, m_solver.get()));
    // Empties the event list filled by the first sub-step, so that a count of 0 further down means
    // the second one added nothing.
    a.rig.controller->RemoveContacts();
    eContactImpulse* const kept = pair.GetImpulses();

    // This surface has no type from the table, so the pair has no properties to build friction or
    // contacts with.
    b.body.SetSurface(cHandleT<eSurface>(Surface(kBare)));
    EXPECT_FALSE(pair.Collide(2, &NextSolver()));
    EXPECT_EQ(m_solver->GetNumRecords(), 0);
    // The same record as before: a sub-step whose contacts are ignored neither returns nor
    // replaces it. This differs from shapes found apart, where the records are given back.
    EXPECT_EQ(pair.GetImpulses(), kept);
    EXPECT_EQ(a.rig.controller->GetNumContacts(), 0) << "no events either";

    EXPECT_FALSE(pair.AddExternalContact(mVec3(0.5f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), m_solver.get()));
    EXPECT_EQ(m_solver->GetNumRecords(), 0) << "nothing to build the records with";
    EXPECT_EQ(pair.GetNumImpulses(), 1);
    pair.RemoveContacts();
}

TEST_F(eCollisionPairContactTest, AnExternalContactBuildsOneContactAndKeepsThePairTouching)
{
    tBody biped(m_sphere, mVec3(0.0f), Surface(kStone));
    // The spheres are 5 apart and do not touch, so the contact comes entirely from the caller's
    // point and normal.
    tBody b(m_sphere, mVec3(5.0f, 0.0f, 0.0f), Surface(kStone));
    biped.body.SetFlagsOnOff(B::kBiped, B::kSimulated);
    eCollisionPair pair(&biped.body, &b.body);
    const mVec3 normal(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(pair.AddExternalContact(mVec3(4.0f, 0.0f, 0.0f), normal, m_solver.get()));
    ASSERT_EQ(RecordsOf(eConstraintKind::kContact), 1);
    EXPECT_EQ(RecordsOf(eConstraintKind::kUnembed), 1);
    EXPECT_EQ(RecordsOf(eConstraintKind::kFriction), 2);
    const eConstraintRecord* const contact = FirstRecordOf(eConstraintKind::kContact);
    // The contact starts from its own accumulator, yet a record is pushed onto the pair's list as
    // well. It carries feature 0, subfeatures 0xFFFF and impulse 0.
    EXPECT_EQ(contact->accumulator, &contact->ownAccumulator) << "nothing to warm-start from";
    EXPECT_EQ(FirstRecordOf(eConstraintKind::kFriction)->parents, contact);
    EXPECT_EQ(FirstRecordOf(eConstraintKind::kFriction)->parentCount, 1);
    ASSERT_EQ(pair.GetNumImpulses(), 1);
    EXPECT_EQ(pair.GetImpulses()->feature, 0u);
    EXPECT_EQ(pair.GetImpulses()->subFeatures, 0xFFFF);
    EXPECT_EQ(pair.GetImpulses()->impulse, 0.0f);

    b.body.SetFlagsOnOff(B::kAsleep, 0);
    ASSERT_TRUE(pair.AddExternalContact(mVec3(4.0f, 0.0f, 0.0f), normal, &NextSolver()));
    EXPECT_EQ(b.body.GetFlags() & B::kAsleep, 0u) << "the touching pair woke its sleeping body";
    // External contacts add to the list and do not replace what is there, so two calls leave two
    // records.
    EXPECT_EQ(pair.GetNumImpulses(), 2);

    // Collide finds the shapes apart and returns the pair's records, including those that external
    // contacts pushed.
    EXPECT_FALSE(pair.Collide(1, &NextSolver())) << "the shapes are apart";
    EXPECT_EQ(pair.GetNumImpulses(), 0);
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 100);

    biped.body.SetFlagsOnOff(B::kAsleep, 0);
    b.body.SetFlagsOnOff(B::kAsleep, 0);
    // With both bodies asleep the contact is refused: it does not wake them and builds nothing.
    EXPECT_FALSE(pair.AddExternalContact(mVec3(4.0f, 0.0f, 0.0f), normal, &NextSolver()));
    EXPECT_EQ(m_solver->GetNumRecords(), 0);
}

TEST_F(eCollisionPairContactTest, AnEmptyStoreLeavesContactsToTheirOwnAccumulators)
{
    // Swaps the fixture's store of 100 for one of 2, fewer than the box's four contacts; TearDown
    // destroys whichever store is current.
    eContactImpulseStore::Destroy();
    ASSERT_TRUE(eContactImpulseStore::Create(2));
    tBody a(m_box, mVec3(0.0f, 0.0f, 0.9f), Surface(kStone));
    Ground ground(*this);
    eCollisionPair pair(&a.body, &ground.body.body);
    // New records are taken before the last sub-step's go back: while those hold the whole
    // store, no contact gets one.
    const int recorded[] = {2, 0, 2};
    // Frame 1 gives both records to contacts 0 and 1. Frame 2 finds the store empty, so no contact
    // gets one, and then the two old ones go back. Frame 3 can take two again.
    for (uint16_t frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(pair.Collide(frame, &NextSolver()));
        ASSERT_EQ(RecordsOf(eConstraintKind::kContact), 4);
        const int withRecord = recorded[frame - 1];
        EXPECT_EQ(pair.GetNumImpulses(), withRecord) << "the first contacts got the records";
        for (int i = 0; i < 4; ++i) {
            const eConstraintRecord& record = m_solver->GetRecord(i);
            // A contact without a record from the store still works: the solver accumulates into
            // the record's own field, so nothing carries over to the next sub-step.
            EXPECT_EQ(record.accumulator == &record.ownAccumulator, i >= withRecord) << i;
            EXPECT_EQ(*record.accumulator, 0.0f) << i;
        }
        EXPECT_EQ(eContactImpulseStore::GetNumFree(), 2 - withRecord);
    }
    // Frame 3 left the store empty, so this contact is built for the solver without being
    // remembered in the pair's list.
    EXPECT_TRUE(pair.AddExternalContact(mVec3(0.0f), mVec3(0.0f, 0.0f, -1.0f), &NextSolver()));
    EXPECT_EQ(pair.GetNumImpulses(), 2) << "no record to push";
    pair.RemoveContacts();
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 2);
}

TEST(eContactImpulseStoreTest, TheLastRecordIsTakenFirstAndEveryRecordComesBack)
{
    // Relies on earlier tests having destroyed the store, which is static; the fixture's TearDown
    // does so.
    EXPECT_EQ(eContactImpulseStore::Take(), nullptr) << "never created";
    ASSERT_TRUE(eContactImpulseStore::Create(3));
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 3);
    eContactImpulse* const last = eContactImpulseStore::Take();
    last->impulse = 4.0f;
    eContactImpulse* const middle = eContactImpulseStore::Take();
    // Records are handed out from the end of the array towards its start, so the second one lies
    // just below the first.
    EXPECT_EQ(middle + 1, last);
    eContactImpulse* const first = eContactImpulseStore::Take();
    EXPECT_EQ(first + 1, middle);
    EXPECT_EQ(eContactImpulseStore::Take(), nullptr);
    eContactImpulseStore::Give(last);
    eContactImpulse* const again = eContactImpulseStore::Take();
    EXPECT_EQ(again, last);
    // A record comes back cleared: the 4 written before Give must not leak into the next contact's
    // starting impulse.
    EXPECT_EQ(again->impulse, 0.0f);
    // Chains two of the three taken records by hand. The third, again, stays out, which is why 2
    // and not 3 are free after GiveAll.
    first->next = middle;
    middle->next = nullptr;
    eContactImpulse* list = first;
    eContactImpulseStore::GiveAll(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 2);
    eContactImpulseStore::Destroy();
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 0);
}

namespace {

// Keeps a world stepping: awake, without bodies.
class tAwakeController : public eSimulatedController {
public:
    tAwakeController() : eSimulatedController(nullptr) {}
    // Staying awake keeps the world advancing its frame number although the two bodies under test
    // are asleep.
    bool IsSleeping() const override { return false; }
    void GetCullAABB(mBox* /*box*/, mVec3* /*centre*/) const override {}
    void PostUpdate(mOCS* /*modelFrame*/, eDynamicModel* /*model*/) const override {}
};

} // namespace

// The frame stamp is 16 bits: after 65535 sub-steps the frame of a pair's last test comes
// round again, and a pair asleep all that while must not be taken for collided already.
TEST_F(eCollisionPairContactTest, APairUntouchedForAWholeCycleOfFramesIsCollidedWhenItWakes)
{
    ePhysics physics;
    // One tick per frame makes each Update a single sub-step, so the number of calls below equals
    // the number of frames passed.
    physics.SetTicksPerFrame(1);
    tAwakeController stepper;
    physics.AddToUpdateList(&stepper);
    tBody a(m_sphere, mVec3(0.0f), Surface(kStone));
    tBody b(m_sphere, mVec3(1.5f, 0.0f, 0.0f), Surface(kStone));
    a.body.SetFlagsOnOff(B::kAsleep, 0);
    b.body.SetFlagsOnOff(B::kAsleep, 0);
    eCollisionPair pair(&a.body, &b.body);
    // Linking puts the pair within the world's reach; since both bodies sleep, it is filed among
    // the sleeping pairs.
    physics.GetBroadphase()->LinkPair(&pair);
    ASSERT_EQ(physics.GetBroadphase()->GetFirstSleepingPair(), &pair);

    const cTimeValue frameTime(10);
    physics.Update(frameTime);
    const uint16_t frame = ePhysics::GetPhysicsFrame();
    // Collide returns false for the sleeping pair but still stamps it with this frame, which sets
    // up the clash one cycle later.
    EXPECT_FALSE(pair.Collide(frame, m_solver.get())) << "asleep, stamped";
    // Sixteen bits hold 65536 values, yet the number repeats after 65535 updates, so one value is
    // left out of the cycle.
    for (int i = 0; i < 0xFFFF; ++i) {
        physics.Update(frameTime);
    }
    ASSERT_EQ(ePhysics::GetPhysicsFrame(), frame);
    a.body.SetFlagsOnOff(0, B::kAsleep);
    // The number passed equals the one stamped before the cycle. Collide still runs, so the stamp
    // must have been changed in the meantime; the call after it is refused because the pair now
    // carries this frame's stamp.
    EXPECT_TRUE(pair.Collide(frame, &NextSolver())) << "the stamp is of the last cycle";
    EXPECT_FALSE(pair.Collide(frame, m_solver.get())) << "and of this sub-step now";

    // The pair and the stepper are declared after the world and so destroyed before it; both must
    // be unlinked first or the world would be left pointing at dead objects.
    physics.GetBroadphase()->UnlinkPair(&pair);
    physics.RemoveFromUpdateList(&stepper);
    pair.RemoveContacts();
}
