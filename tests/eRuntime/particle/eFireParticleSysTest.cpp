#include "eRuntime/particle/eFireParticleSys.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mFrustum.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The tolerance functions and the ordering are the kinds' tools: reached through a kind.
class tToolSys : public tFireParticleSys {
public:
    tToolSys() : tFireParticleSys(nullptr) {}
    using eFireParticleSys::GetFloatWithTol;
    using eFireParticleSys::GetFloatWithTolClamp;
    using eFireParticleSys::GetTimeWithTol;
    using eFireParticleSys::SortBackToFront;
    using tFireParticleSys::AssignCopy;
};

// One system of the test kind made from a template with a live material, culled from a
// camera at the origin looking along +y.
class eFireParticleSysTest : public testing::Test {
protected:
    void SetUp() override
    {
        material.SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
        ASSERT_TRUE(cManager::Add(&material));
        fireTemplate.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &fireTemplate, &geom);
        system = static_cast<tFireParticleSys*>(geom);
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override
    {
        delete system;
        cManager::Remove(&material);
    }

    // The record the cull queued for the system at distance metres ahead; none when empty.
    std::optional<eDrawInfo> CullAt(float distance)
    {
        mOCS frame = mOCS::Identity();
        frame.origin = mVec3(0.0f, distance, 0.0f);
        system->SetLocalToWorld(frame);
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        system->Cull(camera, camera.GetFrustum(), bins.get());
        if (bins->GetDrawInfoCount() == 0) {
            return std::nullopt;
        }
        EXPECT_EQ(bins->GetDrawInfoCount(), 1);
        return bins->GetDrawInfo(0);
    }

    cDynamicMemPool pool {"eFireParticleSysTest", 1024 * 1024, 0};
    tParticleMtl material;
    std::unique_ptr<tFireParticleSysTemplate> fireTemplateHeld = NewInPool<tFireParticleSysTemplate>(pool);
    tFireParticleSysTemplate& fireTemplate = *fireTemplateHeld;
    tFireParticleSys* system = nullptr;
    eCamera camera;
};

} // namespace

// The fade by distance: cut off inside the near distance, in over the near band, out over
// the 2 m beyond the far distance; a zero Near Fade Distance 1 turns near fading off.
TEST_F(eFireParticleSysTest, CullFadesByTheCamerasDistance)
{
    struct Case {
        float near0, near1, distance;
        std::optional<float> opacity; // none: nothing queued
    };
    const Case cases[] = {
        {1.0f, 2.0f, 0.5f, std::nullopt},
        {1.0f, 2.0f, 1.5f, 0.5f},
        {1.0f, 2.0f, 50.0f, 1.0f},
        {1.0f, 2.0f, 301.0f, 0.5f},
        {1.0f, 2.0f, 302.0f, 0.0f},
        {1.0f, 2.0f, 302.5f, std::nullopt},
        {5.0f, 0.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near0 << " " << c.near1 << " at " << c.distance);
        fireTemplate.SetNearFadeDist0(c.near0);
        fireTemplate.SetNearFadeDist1(c.near1);
        const std::optional<eDrawInfo> record = CullAt(c.distance);
        ASSERT_EQ(record.has_value(), c.opacity.has_value());
        if (record) {
            EXPECT_NEAR(record->opacity, *c.opacity, 1e-4f);
            EXPECT_NEAR(record->depth, c.distance, 1e-3f);
            EXPECT_EQ(record->material, &material);
            EXPECT_EQ(record->geom, system);
            EXPECT_NE(record->sortFlags & eDrawInfo::kSortByDepth, 0);
        }
    }
}

TEST_F(eFireParticleSysTest, CullQueuesNothingHiddenUnresolvedOrSeenOrthographically)
{
    system->SetOpacity(0.0f);
    EXPECT_FALSE(CullAt(10.0f));
    system->SetOpacity(0.5f);
    ASSERT_TRUE(CullAt(10.0f));
    EXPECT_NEAR(CullAt(10.0f)->opacity, 0.5f, 1e-4f);

    camera.SetOrtho(1.0f); // distance 0: inside the near cut-off
    EXPECT_FALSE(CullAt(10.0f));
    fireTemplate.SetNearFadeDist1(0.0f);
    EXPECT_TRUE(CullAt(10.0f));

    fireTemplate.SetMaterial(cHandleT<eParticleSystemMtl>());
    EXPECT_FALSE(CullAt(10.0f));
}

TEST_F(eFireParticleSysTest, ResetTakesTheMaterialsCullFlags)
{
    EXPECT_EQ(system->GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal | eGeomMtl::kCullReflected));
    fireTemplate.SetMaterial(cHandleT<eParticleSystemMtl>());
    system->Reset(&pool, true);
    EXPECT_EQ(system->GetGeomCullFlags(), 0u);
}

// Mid-life: the fresh system takes the pre-warmed instance's state, placed at the frame;
// without a pre-warmed instance it stays as it was.
TEST_F(eFireParticleSysTest, MidLifeStartClonesThePrewarmedInstance)
{
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(3.0f, 4.0f, 5.0f);
    system->InitializeMidLife(frame);
    EXPECT_EQ(system->liveCount, 0) << "no pre-warmed instance yet";
    EXPECT_EQ(system->GetLocalToWorld().origin, mVec3(0.0f, 0.0f, 0.0f));

    // Pre-warmed through a read, as a loaded template is.
    const TemporaryDataFolder folder;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("prewarm.gt"), [&](cFile& file) { fireTemplate.Write(file); },
        [&](cFile& file) { return fireTemplate.Read(file, &pool); }));
    const auto* prewarmed = static_cast<const tFireParticleSys*>(fireTemplate.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    EXPECT_EQ(prewarmed->updates, eFireParticleSysTemplate::kPrewarmSteps);

    system->SetOpacity(0.25f);
    system->InitializeMidLife(frame);
    EXPECT_EQ(system->liveCount, prewarmed->liveCount);
    EXPECT_EQ(system->liveCount, fireTemplate.maxParticles);
    EXPECT_EQ(system->GetOpacity(), 1.0f);
    EXPECT_EQ(system->GetLocalToWorld().origin, frame.origin);
}

// A kind that copies with the implicit assignment inherits the base's: the copy takes the
// source's opacity and emit switch but stays in its own manager slot, and the manager still
// lists both systems where they were.
TEST(eFireParticleSysCopyTest, AssignCopyKeepsTheCopysManagerSlot)
{
    tToolSys source;
    tToolSys copy;
    source.SetOpacity(0.25f);
    source.SetEmitEnabled(false);
    const int sourceSlot = source.GetMgrIdx();
    const int copySlot = copy.GetMgrIdx();
    ASSERT_NE(sourceSlot, -1);
    ASSERT_NE(copySlot, -1);
    ASSERT_NE(copySlot, sourceSlot);

    copy.AssignCopy(&source);

    EXPECT_EQ(copy.GetOpacity(), 0.25f);
    EXPECT_FALSE(copy.GetEmitEnable());
    EXPECT_EQ(copy.GetMgrIdx(), copySlot);
    EXPECT_EQ(source.GetMgrIdx(), sourceSlot);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(copySlot), &copy);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(sourceSlot), &source);
}

TEST(eFireParticleSysToolsTest, TolerancesStayWithinTheirPercentage)
{
    cRandomSequence random(7);
    for (int i = 0; i < 1000; ++i) {
        const float varied = tToolSys::GetFloatWithTol(random, 10.0f, 20.0f);
        EXPECT_GE(varied, 8.0f);
        EXPECT_LE(varied, 12.0f);
        EXPECT_GE(tToolSys::GetFloatWithTolClamp(random, 1.0f, 300.0f), 0.0f);
        const float seconds = tToolSys::GetTimeWithTol(random, cTimeValue::FromSeconds(2.0f), 50.0f).GetSeconds();
        EXPECT_GE(seconds, 0.99f);
        EXPECT_LE(seconds, 3.01f);
        EXPECT_GE(int(tToolSys::GetTimeWithTol(random, cTimeValue::FromSeconds(1.0f), 400.0f)), 0);
    }
    EXPECT_EQ(tToolSys::GetFloatWithTol(random, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(random.GetCounter(), 4001u) << "one draw from the sequence passed per call";
}

// Back to front from the camera, whatever the count, ties and input order; the records
// themselves are only reordered.
TEST(eFireParticleSysToolsTest, SortOrdersRecordsBackToFront)
{
    eFireParticleSys::s_vCamPos = mVec3(1.0f, -2.0f, 0.5f);
    for (const int count : {0, 1, 2, 8, 9, 10, 100, 1000}) {
        for (const int pattern : {0, 1, 2}) { // ascending, descending, scattered with ties
            SCOPED_TRACE(testing::Message() << count << " records, pattern " << pattern);
            std::vector<tParticle> records;
            for (int i = 0; i < count; ++i) {
                const int key = pattern == 0 ? i : pattern == 1 ? count - i : (i * 7919) % 13;
                records.push_back(tParticle {{1.0f + float(key), -2.0f, 0.5f}, float(i)});
            }
            tToolSys::SortBackToFront(records.data(), count);
            for (int i = 1; i < count; ++i) {
                EXPECT_GE(records[i - 1].position[0], records[i].position[0]) << i;
            }
            std::vector<float> ages;
            for (const tParticle& record : records) {
                ages.push_back(record.age);
            }
            std::sort(ages.begin(), ages.end());
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(ages[i], float(i));
            }
        }
    }
    eFireParticleSys::s_vCamPos = mVec3(0.0f, 0.0f, 0.0f);
}

// The kinds' angle wrap, reached from outside the kinds.
struct tWrap : eFireParticleSys {
    using eFireParticleSys::WrapDegrees;
};

// An angle rate from a file is not bounded: a wrap by whole turns must end at once.
TEST(eFireParticleSysAngles, WrapDegreesBringsAnyAngleIntoOneTurnAtOnce)
{
    const struct {
        float degrees;
        float wrapped;
    } cases[] = {{370.0f, 10.0f}, {-90.0f, 270.0f}, {360.0f, 0.0f}, {-1.0e-8f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(tWrap::WrapDegrees(c.degrees), c.wrapped) << c.degrees;
    }
    const float huge = tWrap::WrapDegrees(1.0e30f);
    EXPECT_TRUE(huge >= 0.0f && huge < 360.0f) << huge;
    EXPECT_EQ(tWrap::WrapDegrees(std::nanf("")), 0.0f);
}
