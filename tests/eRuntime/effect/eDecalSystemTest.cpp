/*
 * Exercises a ring of decals, the per-material buckets that link them and the vertices they write.
 * Spawning fills a ring slot and links it to the bucket of its material, updating ages the decals
 * and gives slots back, culling queues draw records into the camera bins, and drawing writes a
 * bucket's quads to a recorded vertex stream. The fixture registers its materials with the manager
 * before a test spawns with handles to them, and switches on the static decals render flag that
 * culling depends on; both are undone after each test.
 */
#include "eRuntime/effect/eDecalSystem.h"

#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/object/cManager.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

namespace {

// A decal material that records the per-draw step asked of it.
class TestDecalMtl : public eGeomTrailMtl {
public:
    TestDecalMtl() : eGeomTrailMtl(nullptr) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
    void ApplyDynamic(const eCamera& /*camera*/, const mOCS& frame, float scale, float opacity) const override
    {
        applied.push_back({frame.origin, scale, opacity});
    }

    struct Applied {
        mVec3 origin;
        float scale;
        float opacity;
    };
    // Mutable because ApplyDynamic is const. Entries pile up in call order and are not cleared
    // between draws, so a test that checks the size counts the calls since the fixture was built.
    mutable std::vector<Applied> applied;

private:
    void AssignCopy(const cBase* /*source*/) override {}
};

// The basis stays the identity, so a decal spawned here lies in the x-z plane: size 1 at the
// origin puts corner 0 at (0.5, 0.02, 0.5).
mOCS FrameAt(const mVec3& position)
{
    mOCS frame = mOCS::Identity();
    frame.origin = position;
    return frame;
}

void ExpectNear(const mVec3& actual, const mVec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A decal system with two live materials, drawn into the recording vertex stream.
class eDecalSystemTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        for (TestDecalMtl& material : materials) {
            ASSERT_TRUE(cManager::Add(&material));
        }
        // Read before the next line changes the flags, so that TearDown can put the old value
        // back.
        previousFlags = eCamera::GetRenderFlags();
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_Decals, 0);
    }
    void TearDown() override
    {
        // The first argument lists bits to turn on and the second bits to turn off, so the old
        // flags with their complement set every bit back to what it was.
        eCamera::SetRenderFlagsOnOff(previousFlags, ~previousFlags);
        // The materials are members of the fixture, so the manager has to let go of them before
        // the fixture is destroyed.
        for (TestDecalMtl& material : materials) {
            cManager::Remove(&material);
        }
        eVertexBufferRecordingTest::TearDown();
    }

    cHandleT<eMaterial> Material(int index) { return cHandleT<eMaterial>(&materials[index]); }

    // Random turning is off and the angle is 0, which keeps the corners predictable for the tests
    // that compare positions.
    void Spawn(int material, const mVec3& position = mVec3::Zero(), float size = 1.0f)
    {
        decals.SpawnDecal(FrameAt(position), size, false, 0.0f, Material(material));
    }

    // Returns how many records this call added, not the total: the bins are kept for the whole
    // test and gather the records of successive culls. Repeating a cullId queues nothing new.
    int Cull(unsigned int cullId)
    {
        const int before = bins->GetDrawInfoCount();
        decals.Cull(cullId, camera, mFrustum(), bins.get(), 0, 0, nullptr, 1.0f);
        return bins->GetDrawInfoCount() - before;
    }

    // The vertices a draw of bucket writes.
    std::vector<eVertexPCT> Drawn(int bucket)
    {
        // Filled by hand instead of taken from the bins, so a bucket can be drawn without a cull
        // before it, even one that is empty.
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = &decals;
        record.subObject = static_cast<uint16_t>(bucket);
        record.opacity = 1.0f;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        decals.Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        // An unmoved cursor means that the draw wrote nothing; the empty vector is returned
        // without asking the stream for a range of zero vertices.
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    // One more than there are buckets, so that a test can ask for a bucket when all are taken.
    // Declared before the decal system, and so destroyed after it.
    TestDecalMtl materials[eDecalSystem::kMaxBuckets + 1];
    eDecalSystem decals {nullptr};
    eCamera camera;
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    uint32_t previousFlags = 0;
};

} // namespace

TEST_F(eDecalSystemTest, TypeAndEmptyRing)
{
    EXPECT_STREQ(eDecalSystem::Type()->GetName(), "eDecalSystem");
    EXPECT_EQ(eDecalSystem::Type()->GetTypeId(), 409u);
    EXPECT_EQ(eDecalSystem::Type()->GetParentType(), eGeom::Type());
    EXPECT_EQ(decals.GetDecalCount(), 0);
    // The system reports itself for the normal cull pass, the same kind the fixture's bins are
    // made with.
    EXPECT_EQ(decals.GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal));
    for (int i = 0; i < eDecalSystem::kMaxBuckets; ++i) {
        EXPECT_EQ(decals.GetBucket(i).count, 0);
    }
}

// Rotation 0 lays the edges along the frame's z and x axes, lifted 2 cm along y; any other
// angle turns them about y.
TEST_F(eDecalSystemTest, CornersFollowTheFrameAndTheRotation)
{
    mOCS frame = FrameAt(mVec3(1.0f, 2.0f, 3.0f));
    frame.basis.SetHP(90.0f, 0.0f); // x along +y, y along -x, z up
    decals.SpawnDecal(frame, 2.0f, false, 0.0f, Material(0));
    // The 2 cm lift follows the frame's y axis, which points along -x here, so it lowers x from 1
    // to 0.98 and leaves y and z alone.
    const mVec3 centre(1.0f - 0.02f, 2.0f, 3.0f);
    const eDecal& flat = decals.GetDecal(0);
    // Signs along the frame's z and x axes in corner order. Size 2 makes the half edge 1, so the
    // signs serve directly as distances from the centre.
    const float signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        mVec3 expected = centre;
        expected.AddScaled(frame.basis[2], signs[k][0]);
        expected.AddScaled(frame.basis[0], signs[k][1]);
        ExpectNear(flat.corners[k], expected);
    }

    decals.SpawnDecal(frame, 2.0f, false, 90.0f, Material(0));
    const eDecal& turned = decals.GetDecal(1);
    mVec3 edge;
    // Corners 0 and 2 differ only in the sign along the first edge direction, so their difference
    // is that whole edge, 2 long. After a quarter turn it must have no part left along the frame's
    // z, and none along y, as the turn stays in the plane.
    edge.Sub(turned.corners[0], turned.corners[2]); // 2 U: the z axis turned a quarter about y
    EXPECT_NEAR(edge.Length(), 2.0f, 1e-5f);
    EXPECT_NEAR(edge.Dot(frame.basis[2]), 0.0f, 1e-5f);
    EXPECT_NEAR(edge.Dot(frame.basis[1]), 0.0f, 1e-5f);

    // The third argument asks for a random angle, so only what holds at any angle is checked. With
    // half edges of 1 each corner lies sqrt(1 + 1) from the centre. Slots 0 and 1 are already
    // used, hence the index 2 + i.
    for (int i = 0; i < 20; ++i) {
        decals.SpawnDecal(frame, 2.0f, true, 0.0f, Material(0));
        const eDecal& random = decals.GetDecal(2 + i);
        for (const mVec3& corner : random.corners) {
            mVec3 offset;
            offset.Sub(corner, centre);
            EXPECT_NEAR(offset.Length(), std::sqrt(2.0f), 1e-4f) << "a turned square keeps its size";
            EXPECT_NEAR(offset.Dot(frame.basis[1]), 0.0f, 1e-5f) << "and its plane";
        }
    }
}

TEST_F(eDecalSystemTest, AFullRingOrSixteenBusyBucketsDropTheDecal)
{
    for (int i = 0; i < eDecalSystem::kMaxDecals; ++i) {
        Spawn(i % 2);
    }
    EXPECT_EQ(decals.GetDecalCount(), eDecalSystem::kMaxDecals);
    // Material 0 already has a bucket, so only the full ring can be the reason that this decal is
    // dropped.
    Spawn(0);
    EXPECT_EQ(decals.GetDecalCount(), eDecalSystem::kMaxDecals) << "the 501st is dropped";
    EXPECT_EQ(decals.GetBucket(0).count + decals.GetBucket(1).count, eDecalSystem::kMaxDecals);

    // Empties ring and buckets, so the next part runs out of buckets long before it runs out of
    // slots.
    decals.Reset(nullptr, true);
    for (int i = 0; i < eDecalSystem::kMaxBuckets; ++i) {
        Spawn(i);
    }
    Spawn(eDecalSystem::kMaxBuckets);
    EXPECT_EQ(decals.GetDecalCount(), eDecalSystem::kMaxBuckets) << "no bucket for a 17th material";
    // All buckets are taken at this point, yet the spawn succeeds because the lookup finds the
    // bucket that material 3 already holds.
    Spawn(3);
    EXPECT_EQ(decals.GetBucket(3).count, 2) << "a material keeps its bucket";
}

// Fully opaque until the last second, then the alpha falls tick by tick; at ten seconds
// the slot is given back and its bucket is free again.
TEST_F(eDecalSystemTest, DecalsFadeInTheirLastSecondAndExpire)
{
    Spawn(0);
    struct Step {
        int elapsed; // ticks since the last step
        uint32_t alpha;
    };
    // The steps add up to 5400, 5401, 5700 and 5999 ticks, which leaves 600, 599, 300 and 1 of the
    // 6000. Integer division gives alphas of 255, 254, 127 and 0, so the last step is invisible
    // but still writes its four vertices.
    const Step steps[] = {{5400, 255}, {1, 599 * 255 / 600}, {299, 300 * 255 / 600}, {299, 0}};
    for (const Step& step : steps) {
        decals.Update(step.elapsed);
        const std::vector<eVertexPCT> drawn = Drawn(0);
        ASSERT_EQ(drawn.size(), 4u);
        // Alpha sits in the top byte and the colour below it stays white, so fading changes the
        // alpha alone.
        EXPECT_EQ(drawn[0].colour, step.alpha << 24 | 0xFFFFFFu) << "after " << step.elapsed;
    }
    // Tick 6000 ends the decal. The ring's start moves on to slot 1 instead of the ring being
    // packed, and the bucket drops its material along with its last decal.
    decals.Update(1);
    EXPECT_EQ(decals.GetDecalCount(), 0);
    EXPECT_EQ(decals.GetRingStart(), 1);
    EXPECT_EQ(decals.GetBucket(0).count, 0);
    EXPECT_EQ(decals.GetBucket(0).material.Get(), nullptr) << "the bucket is free";
    EXPECT_TRUE(Drawn(0).empty());
}

// The ring gives its oldest slots back first and reuses them past its end.
TEST_F(eDecalSystemTest, TheRingWrapsAroundItsEnd)
{
    for (int i = 0; i < eDecalSystem::kMaxDecals; ++i) {
        Spawn(0);
        // Only the first decal is aged, by one tick, before the others are spawned; an update of 0
        // ticks leaves the ages as they are.
        decals.Update(i == 0 ? 1 : 0);
    }
    // Brings the first decal to exactly its full life and the others to one tick less, so a single
    // slot comes free.
    decals.Update(eDecalSystem::kLifeTicks - 1);
    EXPECT_EQ(decals.GetDecalCount(), eDecalSystem::kMaxDecals - 1) << "the first one spawned has expired";
    Spawn(1, mVec3(5.0f, 0.0f, 0.0f));
    // Bucket 0 is still held by the remaining decals of material 0, so material 1 gets bucket 1.
    EXPECT_EQ(decals.GetDecal(0).bucket, 1) << "the new decal takes the freed first slot";
    ExpectNear(decals.GetDecal(0).corners[0], mVec3(5.5f, 0.02f, 0.5f));
}

TEST_F(eDecalSystemTest, OneRecordAndOneBatchPerMaterial)
{
    Spawn(0, mVec3(0.0f, 0.0f, 0.0f));
    Spawn(0, mVec3(4.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(Cull(1), 1);
    EXPECT_EQ(Cull(1), 0) << "once per cull";
    Spawn(1);
    EXPECT_EQ(Cull(2), 2);
    // The bins now hold three records: index 0 from the first cull, 1 and 2 from the second. That
    // is why bucket 1 is looked up at index 2.
    const eDrawInfo& record = bins->GetDrawInfo(0);
    EXPECT_EQ(record.material, &materials[0]);
    EXPECT_EQ(record.geom, &decals);
    EXPECT_EQ(record.subObject, 0);
    EXPECT_EQ(bins->GetDrawInfo(2).subObject, 1);

    const std::vector<eVertexPCT> drawn = Drawn(0);
    ASSERT_EQ(drawn.size(), 8u) << "both decals of the material in one batch";
    // Corner 0, 2, 1, 3 with texture corners (0, 0), (1, 0), (0, 1), (1, 1).
    const struct {
        int vertex;
        mVec3 position;
        float u, v;
    } corners[] = {{0, mVec3(0.5f, 0.02f, 0.5f), 0, 0}, {1, mVec3(0.5f, 0.02f, -0.5f), 1, 0},
        {2, mVec3(-0.5f, 0.02f, 0.5f), 0, 1}, {3, mVec3(-0.5f, 0.02f, -0.5f), 1, 1},
        {4, mVec3(5.0f, 0.02f, 1.0f), 0, 0}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.vertex);
        ExpectNear(drawn[size_t(corner.vertex)].position, corner.position);
        EXPECT_EQ(drawn[size_t(corner.vertex)].uv.x, corner.u);
        EXPECT_EQ(drawn[size_t(corner.vertex)].uv.y, corner.v);
    }
    // One per-draw step serves both decals. Its frame is at the origin with scale 1 although the
    // second decal is at x = 4 with size 2, because the vertices already carry world positions: 4
    // + 1 gives the 5 of vertex 4.
    ASSERT_EQ(materials[0].applied.size(), 1u);
    ExpectNear(materials[0].applied[0].origin, mVec3::Zero());
    EXPECT_EQ(materials[0].applied[0].scale, 1.0f);
    EXPECT_EQ(materials[0].applied[0].opacity, 1.0f);
}

TEST_F(eDecalSystemTest, NothingIsQueuedOutsideTheDecalsPassOrForOverrides)
{
    Spawn(0);
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Decals);
    EXPECT_EQ(Cull(1), 0);
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Decals, 0);
    const cHandleT<eMaterial> overrides[1];
    // Either a count of 1 or an override array alone is enough to keep the decals out. Each call
    // has its own cull id, so the rule of one record per cull cannot be what leaves the bins
    // empty.
    decals.Cull(2, camera, mFrustum(), bins.get(), 0, 1, nullptr, 1.0f);
    decals.Cull(3, camera, mFrustum(), bins.get(), 0, 0, overrides, 1.0f);
    EXPECT_EQ(bins->GetDrawInfoCount(), 0);
    // Shows that the decal was there to be queued all along.
    EXPECT_EQ(Cull(4), 1);
}

// The decals of an unloaded material stop drawing at once (logged once); their slots stay
// taken only until the decals would have expired, so the ring does not shrink for good.
TEST_F(eDecalSystemTest, AnUnloadedMaterialsDecalsVanishAndGiveTheirSlotsBack)
{
    for (int i = 0; i < 3; ++i) {
        Spawn(0);
    }
    Spawn(1);
    cManager::Remove(&materials[0]);
    {
        LogCapture log;
        // The first update finds the material gone and detaches its decals; the second must not
        // log again.
        decals.Update(1);
        decals.Update(1);
        EXPECT_EQ(std::count(log.Messages().begin(), log.Messages().end(),
                      std::string("Decals being deleted because material was unloaded!")),
            1);
    }
    EXPECT_EQ(decals.GetBucket(0).count, 0);
    EXPECT_EQ(decals.GetDecal(0).bucket, eDecal::kNone);
    EXPECT_EQ(Cull(1), 1) << "only the live material";
    EXPECT_TRUE(Drawn(0).empty());
    EXPECT_EQ(decals.GetDecalCount(), 4) << "still counted while they would live";

    Spawn(2);
    EXPECT_EQ(decals.GetBucket(0).material, Material(2)) << "the orphaned bucket is free";
    // With the two single ticks above this makes a full life for the first four decals, detached
    // ones included. The decal of material 2 was spawned two ticks later and is the one left.
    decals.Update(eDecalSystem::kLifeTicks - 2);
    EXPECT_EQ(decals.GetDecalCount(), 1);
    // Registers the material again so that the removal in TearDown finds it.
    ASSERT_TRUE(cManager::Add(&materials[0]));
}

TEST_F(eDecalSystemTest, ACopyLinksItsOwnSlots)
{
    Spawn(0);
    Spawn(1);
    Spawn(0);
    eDecalSystem copy(nullptr);
    copy = decals;
    // Clearing the source first shows that the copy does not read its slots. Running the copy to
    // expiry then walks its own links, and both chains have to end empty.
    decals.Reset(nullptr, true);
    EXPECT_EQ(copy.GetDecalCount(), 3);
    EXPECT_EQ(copy.GetBucket(0).count, 2);
    copy.Update(eDecalSystem::kLifeTicks);
    EXPECT_EQ(copy.GetDecalCount(), 0);
    EXPECT_EQ(copy.GetBucket(0).first, eDecal::kNone);
    EXPECT_EQ(copy.GetBucket(1).first, eDecal::kNone);
}

// The decal system is a geometry of the world as a whole: adding it makes it the head of the
// world's own list, and removing it leaves that list empty.
TEST_F(eDecalSystemTest, JoinsAndLeavesTheWorldsListOutsideRooms)
{
    eWorld world;
    decals.AddToWorld(&world);
    EXPECT_EQ(world.GetFirstGeom(), &decals);
    decals.RemoveFromWorld();
    EXPECT_EQ(world.GetFirstGeom(), nullptr);
    eGeom::CleanNeedsUpdateList();
}

// Decals are not stored: the block holds the geometry part alone.
TEST_F(eDecalSystemTest, StoredFormHoldsNoDecals)
{
    TemporaryDataFolder folder;
    Spawn(0);
    eDecalSystem read(nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("decals.bin"), [&](cFile& file) { decals.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.GetDecalCount(), 0);

    LogCapture log;
    // The block is written with 2 and has no contents; Read has to report failure for it.
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v2.bin"), [&](cFile& file) { cWriteBlock block(file, 2); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
}
