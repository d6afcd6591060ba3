/*
 * Checks the settings shared by the two flame templates: how their types register, what is derived
 * from the settings, how they appear as properties, and how they are stored and read. The storage
 * tests fill a source template, write it to a data file and read it into a second template made in
 * the fixture's pool. A read that succeeds also leaves a pre-warmed instance of the matching
 * system kind; one that fails must leave no instance. SetDistinctFields and ExpectSameFields have
 * to cover the same settings, or a new field would go untested.
 */
#include "eRuntime/particle/eFlameParticleSysTemplate.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysFireDynObj.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGround.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class eFlameParticleSysTemplateTest : public testing::Test {
protected:
    // A template over the concrete kind, so that Write and Read are called on the kind itself and
    // any setting it adds takes part. The result is false when the read refuses the block.
    template <class Template>
    bool RoundTrip(const Template& source, Template* read)
    {
        return WriteThenReadInOuterBlock(
            folder.Path("flame.gt"), [&](cFile& file) { source.Write(file); },
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFlameParticleSysTemplateTest", 1024 * 1024, 0};
};

// Every field apart from the defaults, so that a swapped pair in the stored order shows.
void SetDistinctFields(eFlameParticleSysTemplate* t)
{
    // The values also have to stay within the bounds of the read: 48 births a second for 1.25 s
    // need 60 particles, and the frame counts are positive.
    t->SetEmitterSize(mVec3(1.5f, 2.5f, 3.5f));
    t->SetParticleLifetime(1.25f);
    t->SetParticleLifetimeTol(11.0f);
    t->SetBirthRate(48);
    t->SetSpeedStart(2.0f);
    t->SetSpeedEnd(3.0f);
    t->SetSpeedTol(12.0f);
    t->SetRollRateStart(-45.0f);
    t->SetRollRateEnd(90.0f);
    t->SetRollRateTol(0.25f);
    t->SetAlphaStart(0.75f);
    t->SetAlphaEnd(0.125f);
    t->SetFrameXCount(8);
    t->SetFrameYCount(2);
    t->SetFrameRate(20);
    t->SetSizeStart(0.5f);
    t->SetSizeEnd(4.0f);
    t->SetSizeTol(13.0f);
    t->SetFadeInTime(0.3f);
    t->SetFadeOutTime(0.6f);
    t->SetConvergeSpeedStart(0.7f);
    t->SetConvergeSpeedEnd(0.9f);
}

void ExpectSameFields(const eFlameParticleSysTemplate& a, const eFlameParticleSysTemplate& b)
{
    EXPECT_EQ(a.GetEmitterSize(), b.GetEmitterSize());
    EXPECT_EQ(a.GetParticleLifetime(), b.GetParticleLifetime());
    EXPECT_EQ(a.GetParticleLifetimeTol(), b.GetParticleLifetimeTol());
    EXPECT_EQ(a.GetBirthRate(), b.GetBirthRate());
    EXPECT_EQ(a.GetSpeedStart(), b.GetSpeedStart());
    EXPECT_EQ(a.GetSpeedEnd(), b.GetSpeedEnd());
    EXPECT_EQ(a.GetSpeedTol(), b.GetSpeedTol());
    EXPECT_EQ(a.GetRollRateStart(), b.GetRollRateStart());
    EXPECT_EQ(a.GetRollRateEnd(), b.GetRollRateEnd());
    EXPECT_EQ(a.GetRollRateTol(), b.GetRollRateTol());
    EXPECT_EQ(a.GetAlphaStart(), b.GetAlphaStart());
    EXPECT_EQ(a.GetAlphaEnd(), b.GetAlphaEnd());
    EXPECT_EQ(a.GetFrameXCount(), b.GetFrameXCount());
    EXPECT_EQ(a.GetFrameYCount(), b.GetFrameYCount());
    EXPECT_EQ(a.GetFrameRate(), b.GetFrameRate());
    // Frame time and frame size follow from the rate and the counts. With the distinct fields they
    // are 1/20 s, 1/8 and 1/2, unlike the defaults, so a read that set the counts without deriving
    // these again would fail here.
    EXPECT_EQ(a.GetFrameTime(), b.GetFrameTime());
    EXPECT_EQ(a.GetTexFrameWidth(), b.GetTexFrameWidth());
    EXPECT_EQ(a.GetTexFrameHeight(), b.GetTexFrameHeight());
    EXPECT_EQ(a.GetSizeStart(), b.GetSizeStart());
    EXPECT_EQ(a.GetSizeEnd(), b.GetSizeEnd());
    EXPECT_EQ(a.GetSizeTol(), b.GetSizeTol());
    EXPECT_EQ(a.GetFadeInTime(), b.GetFadeInTime());
    EXPECT_EQ(a.GetFadeOutTime(), b.GetFadeOutTime());
    EXPECT_EQ(a.GetConvergeSpeedStart(), b.GetConvergeSpeedStart());
    EXPECT_EQ(a.GetConvergeSpeedEnd(), b.GetConvergeSpeedEnd());
}

} // namespace

TEST_F(eFlameParticleSysTemplateTest, KindsRegisterUnderTheFireFamily)
{
    struct Case {
        const cType* type;
        const cType* parent;
        unsigned int id;
        const char* friendlyName;
    };
    const Case cases[] = {
        {eFireParticleSysFireDynObj::Type(), eFireParticleSys::Type(), 677, "Particle: Fire Dyn Obj"},
        {eFireParticleSysFireDynObjTemplate::Type(), eFireParticleSysTemplate::Type(), 678,
            "Particle: Fire Dyn Obj Template"},
        {eFireParticleSysFireGround::Type(), eFireParticleSys::Type(), 669, "ZZZ"},
        {eFireParticleSysFireGroundTemplate::Type(), eFireParticleSysTemplate::Type(), 670, "ZZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.type->GetTypeId(), c.id);
        EXPECT_EQ(c.type->GetParentType(), c.parent);
        EXPECT_STREQ(c.type->GetFriendlyName(), c.friendlyName);
        // The data directory is checked for the template types alone.
        if (c.parent == eFireParticleSysTemplate::Type()) {
            EXPECT_STREQ(c.type->GetDataDirectory(), "GeomTemplates");
        }
    }
    EXPECT_EQ(eFireParticleSysFireDynObjTemplate(nullptr).GetInstanceType(), eFireParticleSysFireDynObj::Type());
    EXPECT_EQ(eFireParticleSysFireGroundTemplate(nullptr).GetInstanceType(), eFireParticleSysFireGround::Type());
}

TEST_F(eFlameParticleSysTemplateTest, DefaultsAndDerivedValues)
{
    eFireParticleSysFireDynObjTemplate t(nullptr);
    // The defaults are 15 frames a second on a sheet of 4 columns and 1 row, hence a frame of 1/15
    // s that is 1/4 wide and 1 high. Each setter called below must refresh its derived value at
    // once.
    EXPECT_EQ(t.GetNeededParticles(), 60);
    EXPECT_FLOAT_EQ(t.GetFrameTime(), 1.0f / 15.0f);
    EXPECT_EQ(t.GetTexFrameWidth(), 0.25f);
    EXPECT_EQ(t.GetTexFrameHeight(), 1.0f);
    t.SetFrameXCount(8);
    t.SetFrameYCount(4);
    t.SetFrameRate(10);
    EXPECT_EQ(t.GetTexFrameWidth(), 0.125f);
    EXPECT_EQ(t.GetTexFrameHeight(), 0.25f);
    EXPECT_FLOAT_EQ(t.GetFrameTime(), 0.1f);

    struct Case {
        int birthRate;
        float lifetime;
        int needed;
    };
    // The count is births times lifetime, truncated and held between 1 and the maximum. So 7 ×
    // 1.99 = 13.93 gives 13, and 1 × 0.5 gives 0, raised to 1. The product 1e33 does not fit an
    // int, so it has to be limited before the conversion, which would otherwise be undefined. A
    // lifetime that is not a number gives 1.
    const Case cases[] = {
        {30, 2.0f, 60},
        {1, 0.5f, 1},
        {7, 1.99f, 13}, // truncated
        {30, 0.0f, 1},
        {1000, 1e30f, eFlameParticleSysTemplate::kMaxNeededParticles},
        {30, std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        t.SetBirthRate(c.birthRate);
        t.SetParticleLifetime(c.lifetime);
        EXPECT_EQ(t.GetNeededParticles(), c.needed) << c.birthRate << " x " << c.lifetime;
    }
}

TEST_F(eFlameParticleSysTemplateTest, PropertyGroupsFollowTheBaseTemplates)
{
    const std::vector<std::string> expected {"Particle Movement", "Particle Orientation", "Particle Appearance",
        "Particle Emission", "Particle Material", "Emitter"};
    const cPropertyGroup* group = eFireParticleSysFireGroundTemplate::Properties();
    EXPECT_EQ(group, eFireParticleSysFireDynObjTemplate::Properties());
    // The walk starts at the most derived group and follows the parents, so the names are listed
    // from the last group back to the first. After six steps it must arrive at the group of the
    // fire template. Both kinds share one group object.
    for (const std::string& name : expected) {
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetName(), name);
        group = group->GetParent();
    }
    EXPECT_EQ(group, eFireParticleSysTemplate::Properties());

    eFireParticleSysFireDynObjTemplate t(nullptr);
    const cPropertyGroup* const movement = t.GetProperties();
    const cPropertyDesc* const needed = movement->FindProperty("Approx Needed Particles");
    ASSERT_NE(needed, nullptr);
    EXPECT_TRUE(needed->IsReadOnly());
    const cPropertyDesc* const columns = movement->FindProperty("Frame X Count");
    ASSERT_NE(columns, nullptr);
    // Five columns make a frame 1/5 wide. Writing the field without the setter would leave the
    // width at its default of 0.25.
    EXPECT_TRUE(columns->SetValue(t, 5));
    EXPECT_EQ(t.GetTexFrameWidth(), 0.2f) << "the property goes through the setter";
    ASSERT_NE(movement->FindProperty("Converge Speed End"), nullptr);
}

TEST_F(eFlameParticleSysTemplateTest, BothKindsRoundTripAndPrewarm)
{
    eFireParticleSysFireDynObjTemplate dynObj(nullptr);
    SetDistinctFields(&dynObj);
    // The reading template is made in the same pool that RoundTrip hands to Read.
    const auto dynObjReadHeld = NewInPool<eFireParticleSysFireDynObjTemplate>(pool);
    eFireParticleSysFireDynObjTemplate& dynObjRead = *dynObjReadHeld;
    ASSERT_TRUE(RoundTrip(dynObj, &dynObjRead));
    ExpectSameFields(dynObj, dynObjRead);
    ASSERT_NE(dynObjRead.GetInstance(), nullptr);
    EXPECT_EQ(dynObjRead.GetInstance()->GetType(), eFireParticleSysFireDynObj::Type());
    // Live particles right after the read show that the instance was run ahead, not merely
    // created.
    EXPECT_GT(static_cast<const eFireParticleSysFireDynObj*>(dynObjRead.GetInstance())->GetLiveCount(), 0);

    eFireParticleSysFireGroundTemplate ground(nullptr);
    SetDistinctFields(&ground);
    // The far fade distance is not among the fields ExpectSameFields compares, so it is set and
    // checked separately.
    ground.SetFarFadeDist(77.0f);
    const auto groundReadHeld = NewInPool<eFireParticleSysFireGroundTemplate>(pool);
    eFireParticleSysFireGroundTemplate& groundRead = *groundReadHeld;
    ASSERT_TRUE(RoundTrip(ground, &groundRead));
    ExpectSameFields(ground, groundRead);
    EXPECT_EQ(groundRead.GetFarFadeDist(), 77.0f);
    ASSERT_NE(groundRead.GetInstance(), nullptr);
    EXPECT_EQ(groundRead.GetInstance()->GetType(), eFireParticleSysFireGround::Type());
}

// Counts that size a system or index its sprite sheet are refused at load: the read fails,
// every flame field stays as it was, and nothing is pre-warmed.
TEST_F(eFlameParticleSysTemplateTest, CountsOutOfRangeFailTheReadAndKeepTheFields)
{
    struct Case {
        const char* name;
        std::function<void(eFlameParticleSysTemplate*)> spoil;
        const char* logged;
    };
    // Each case spoils one limit and names the text its refusal must log. The last uses 1000
    // births, which the birth limit still admits, so that 1000 × 101 s = 101,000 particles is what
    // gets refused. A lifetime that is not a number must be caught by the read itself, as
    // GetNeededParticles turns it into an acceptable 1.
    const Case cases[] = {
        {"negative birth rate", [](auto* t) { t->SetBirthRate(-1); }, "births a second"},
        {"birth rate too high", [](auto* t) { t->SetBirthRate(1001); }, "births a second"},
        {"no columns", [](auto* t) { t->SetFrameXCount(0); }, "has no sprite-sheet columns"},
        {"too many rows", [](auto* t) { t->SetFrameYCount(1001); }, "sprite-sheet rows"},
        {"negative frame rate", [](auto* t) { t->SetFrameRate(-3); }, "frames a second"},
        {"lifetime not a number", [](auto* t) { t->SetParticleLifetime(std::nanf("")); }, "particles needed"},
        {"too many particles", [](auto* t) { t->SetParticleLifetime(101.0f); t->SetBirthRate(1000); },
            "particles needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a message logged by an earlier case cannot satisfy
        // this one.
        const LogCapture log;
        eFireParticleSysFireDynObjTemplate source(nullptr);
        SetDistinctFields(&source);
        c.spoil(&source);
        const auto readHeld = NewInPool<eFireParticleSysFireDynObjTemplate>(pool);
        eFireParticleSysFireDynObjTemplate& read = *readHeld;
        EXPECT_FALSE(RoundTrip(source, &read));
        // The comparison is with a fresh template, not the source. As the source differs from the
        // defaults in its other fields too, a read that stored some of them before refusing would
        // show.
        ExpectSameFields(read, eFireParticleSysFireDynObjTemplate(nullptr));
        EXPECT_EQ(read.GetInstance(), nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(eFlameParticleSysTemplateTest, AnotherVersionIsSkippedAndFails)
{
    const auto readHeld = NewInPool<eFireParticleSysFireGroundTemplate>(pool);
    eFireParticleSysFireGroundTemplate& read = *readHeld;
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v2.gt"),
        [&](cFile& file) {
            // The block holds a single float, far less than the settings need, so the version has
            // to be judged before any field is read.
            cWriteBlock kind(file, 2);
            kind.Write(1.0f);
        },
        [&](cFile& file) { return read.Read(file, &pool); }));
    EXPECT_EQ(read.GetInstance(), nullptr);
}
