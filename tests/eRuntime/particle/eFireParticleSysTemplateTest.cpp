#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

// A template of the test kind and a live material it may name, read in a pool of its own.
class eFireParticleSysTemplateTest : public testing::Test {
protected:
    void SetUp() override
    {
        material.SetGUID(cGUID(0x666, 1)); // stored handles name it by its key
        ASSERT_TRUE(cManager::Add(&material));
    }
    void TearDown() override { cManager::Remove(&material); }

    bool RoundTrip(const tFireParticleSysTemplate& source, tFireParticleSysTemplate* read)
    {
        return WriteThenReadInOuterBlock(
            folder.Path("fire.gt"), [&](cFile& file) { source.Write(file); },
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFireParticleSysTemplateTest", 1024 * 1024, 0};
    tParticleMtl material;
};

} // namespace

TEST_F(eFireParticleSysTemplateTest, TypesAndPropertyGroups)
{
    EXPECT_EQ(eFireParticleSysTemplate::Type()->GetTypeId(), 666u);
    EXPECT_EQ(eFireParticleSys::Type()->GetTypeId(), 665u);
    EXPECT_STREQ(eFireParticleSysTemplate::Type()->GetDataDirectory(), "GeomTemplates");
    const cPropertyGroup* const group = eFireParticleSysTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "Particle Material");
    ASSERT_NE(group->GetParent(), nullptr);
    EXPECT_STREQ(group->GetParent()->GetName(), "LOD");
    EXPECT_EQ(group->GetParent()->GetParent(), eGeomTemplate::Properties());
}

TEST_F(eFireParticleSysTemplateTest, StoredFormRoundTrips)
{
    struct Case {
        float near0, near1, far;
        bool withMaterial;
    };
    for (const Case c : {Case {1.0f, 2.0f, 300.0f, false}, Case {0.25f, 0.0f, 42.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.near0 << " " << c.near1 << " " << c.far);
        tFireParticleSysTemplate source;
        source.SetNearFadeDist0(c.near0);
        source.SetNearFadeDist1(c.near1);
        source.SetFarFadeDist(c.far);
        source.SetMaterial(c.withMaterial ? cHandleT<eParticleSystemMtl>(&material) : cHandleT<eParticleSystemMtl>());
        const auto readHeld = NewInPool<tFireParticleSysTemplate>(pool);
        tFireParticleSysTemplate& read = *readHeld;
        ASSERT_TRUE(RoundTrip(source, &read));
        EXPECT_EQ(read.GetNearFadeDist0(), c.near0);
        EXPECT_EQ(read.GetNearFadeDist1(), c.near1);
        EXPECT_EQ(read.GetFarFadeDist(), c.far);
        EXPECT_EQ(read.GetMaterial().Get(), c.withMaterial ? &material : nullptr);
        ASSERT_NE(read.GetInstance(), nullptr) << "pre-warmed at the end of the read";
    }
}

// A fire-template block of another version fails the kind's read: its whole block is
// stepped over, and nothing is pre-warmed. So does a count beyond the kind's bound.
TEST_F(eFireParticleSysTemplateTest, BadBlocksAndCountsFailTheReadWithoutAnInstance)
{
    const LogCapture log;
    const auto readHeld = NewInPool<tFireParticleSysTemplate>(pool);
    tFireParticleSysTemplate& read = *readHeld;
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v2.gt"),
        [&](cFile& file) {
            cWriteBlock kind(file, tFireParticleSysTemplate::kVersion);
            {
                cWriteBlock fire(file, 2);
                fire.Write(1.0f);
            }
            kind.Write(int32_t(4));
        },
        [&](cFile& file) { return read.Read(file, &pool); }));
    EXPECT_EQ(read.GetInstance(), nullptr);

    for (const int32_t count : {-1, tFireParticleSysTemplate::kMaxParticles + 1}) {
        tFireParticleSysTemplate source;
        source.maxParticles = count;
        EXPECT_FALSE(RoundTrip(source, &read)) << count;
        EXPECT_EQ(read.maxParticles, 8) << "the count is kept";
        EXPECT_EQ(read.GetInstance(), nullptr);
    }
    EXPECT_TRUE(log.Contains("particles, not 0 to 1000"));
}

// The pre-warmed instance never joins the manager's table: reading twice replaces it
// without changing the count, and a manager update leaves it frozen.
TEST_F(eFireParticleSysTemplateTest, PrewarmingKeepsTheInstanceOffTheManagersTable)
{
    const int before = g_FireParticleSysMgr.GetCount();
    tFireParticleSysTemplate source;
    const auto readHeld = NewInPool<tFireParticleSysTemplate>(pool);
    tFireParticleSysTemplate& read = *readHeld;
    ASSERT_TRUE(RoundTrip(source, &read));
    const auto* first = static_cast<const tFireParticleSys*>(read.GetInstance());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMgrIdx(), -1);
    EXPECT_EQ(first->liveCount, 8) << "60 steps fill all eight records";
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before);
    g_FireParticleSysMgr.Update(0.1f);
    EXPECT_EQ(first->updates, eFireParticleSysTemplate::kPrewarmSteps);

    ASSERT_TRUE(RoundTrip(source, &read));
    ASSERT_NE(read.GetInstance(), nullptr);
    EXPECT_EQ(read.GetInstance()->GetMgrIdx(), -1);
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before);
}

// The instance goes into the pool that holds the template, whatever pool its read is
// handed: a template whose pool is full pre-warms nothing, and says so.
TEST_F(eFireParticleSysTemplateTest, APoolWithoutRoomLeavesNoInstance)
{
    cDynamicMemPool tight {"eFireParticleSysTemplateTest tight", 4 * 1024, 0};
    const auto readHeld = NewInPool<tFireParticleSysTemplate>(tight);
    ASSERT_NE(readHeld, nullptr);
    std::vector<void*> filler;
    {
        const LogCapture refusals;
        constexpr int kMostFillers = 1024; // 4 KiB in 16-byte pieces
        while (filler.size() < kMostFillers) {
            void* const piece = tight.GetAllocator()->Malloc(16, 16, __FILE__, __LINE__);
            if (piece == nullptr) {
                break;
            }
            filler.push_back(piece);
        }
    }
    tFireParticleSysTemplate source;
    const LogCapture log;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("tiny.gt"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return readHeld->Read(file, &pool); }));
    EXPECT_EQ(readHeld->GetInstance(), nullptr);
    EXPECT_TRUE(log.Contains("no pre-warmed instance"));
    for (void* const piece : filler) {
        tight.GetAllocator()->Free(piece);
    }
}

// A copy takes the settings of a template of its own kind, never its pre-warmed instance.
TEST_F(eFireParticleSysTemplateTest, CopiesTakeSettingsButNotTheInstance)
{
    tFireParticleSysTemplate source;
    source.SetFarFadeDist(12.0f);
    source.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
    source.maxParticles = 3;
    const auto prewarmedSourceHeld = NewInPool<tFireParticleSysTemplate>(pool);
    tFireParticleSysTemplate& prewarmedSource = *prewarmedSourceHeld;
    ASSERT_TRUE(RoundTrip(source, &prewarmedSource));
    ASSERT_NE(prewarmedSource.GetInstance(), nullptr);

    tFireParticleSysTemplate copied;
    copied = prewarmedSource; // the kind's copy, as AssignCopy makes it
    EXPECT_EQ(copied.GetFarFadeDist(), 12.0f);
    EXPECT_EQ(copied.GetMaterial().Get(), &material);
    EXPECT_EQ(copied.maxParticles, 3);
    EXPECT_EQ(copied.GetInstance(), nullptr);
}
