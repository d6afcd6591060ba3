/*
 * Checks a fog template's defaults, its quad counts and its stored forms from version 1 to 6. The
 * tests move a template's own fields in and out through FogFields, so a single comparison covers
 * the whole set. Stored forms pass through the fixture's WriteThenRead, whose write callable
 * either calls the template's own Write or builds a block by hand for an older or unknown version.
 * A failed read is judged by its target still equalling kFogDefaults, so that target has to hold
 * the defaults beforehand.
 */
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include "FireParticleTestSupport.h"
#include "WaterTemplateTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using FogTemplate = eFireParticleSysWaterHoseFogTemplate;

// The own fields in the stored order, then Use Random Rotation.
struct FogFields {
    // The indexes are shared with FogFieldsOf, SetFogFields and the added table of the version
    // test, so a field moved here has to move in all three. Index 5, for example, is the density
    // start in each of them.
    std::array<float, 11> values; // density end, size end, size start, size tol, turn speed, density
                                  // start, max length, turn curve, opaque length, opacity end, start
    bool randomRotation;

    // Floats are compared exactly, without a tolerance, because a read has to give back the very
    // values that were written.
    bool operator==(const FogFields&) const = default;
};

FogFields FogFieldsOf(const FogTemplate& t)
{
    return {{t.GetDensityEnd(), t.GetSizeEnd(), t.GetSizeStart(), t.GetSizeTol(), t.GetTurnSpeedScale(),
                t.GetDensityStart(), t.GetMaxLength(), t.GetTurnCurveScale(), t.GetOpaqueLength(),
                t.GetOpacityEnd(), t.GetOpacityStart()},
        t.GetUseRandomRotation()};
}

void SetFogFields(FogTemplate* t, const FogFields& f)
{
    t->SetDensityEnd(f.values[0]);
    t->SetSizeEnd(f.values[1]);
    t->SetSizeStart(f.values[2]);
    t->SetSizeTol(f.values[3]);
    t->SetTurnSpeedScale(f.values[4]);
    t->SetDensityStart(f.values[5]);
    t->SetMaxLength(f.values[6]);
    t->SetTurnCurveScale(f.values[7]);
    t->SetOpaqueLength(f.values[8]);
    t->SetOpacityEnd(f.values[9]);
    t->SetOpacityStart(f.values[10]);
    t->SetUseRandomRotation(f.randomRotation);
}

const FogFields kFogDefaults {{0, 0, 0, 0, 0, 1, 10, 0, 10, 0, 1}, true};
// Each field differs from kFogDefaults, so a field that a read skips shows up. The shape must also
// stay within the quad limit: density 2 at both ends over 12 m needs 24 quads, below 40.
const FogFields kFogShaped {{2, 3, 0.5f, 20, 1.5f, 2, 12, 0.5f, 4, 0.25f, 0.75f}, false};

class eFireParticleSysWaterHoseFogTemplateTest : public testing::Test {
protected:
    // Takes a callable rather than a template, so that a test can also write a block by hand.
    template <class Write>
    bool WriteThenRead(Write&& write, FogTemplate* read)
    {
        return WriteThenReadInOuterBlock(folder.Path("fog.gt"), write,
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    // Outlives the templates that the tests create in it, since a test body's locals are destroyed
    // before the fixture's members.
    cDynamicMemPool pool {"eFireParticleSysWaterHoseFogTemplateTest", 256 * 1024, 0};
};

} // namespace

TEST_F(eFireParticleSysWaterHoseFogTemplateTest, TypesDefaultsAndProperties)
{
    EXPECT_EQ(FogTemplate::Type()->GetTypeId(), 740u);
    EXPECT_STREQ(FogTemplate::Type()->GetFriendlyName(), "Particle: Water Hose Fog Template");
    EXPECT_EQ(eFireParticleSysWaterHoseFog::Type()->GetTypeId(), 739u);
    EXPECT_STREQ(eFireParticleSysWaterHoseFog::Type()->GetFriendlyName(), "Particle: Water Hose Fog");
    EXPECT_EQ(FogTemplate().GetInstanceType(), eFireParticleSysWaterHoseFog::Type());
    EXPECT_EQ(FogFieldsOf(FogTemplate()), kFogDefaults);

    const cPropertyGroup* const group = FogTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "Genteral");
    EXPECT_EQ(group->GetParent(), eFireParticleSysTemplate::Properties());
    // The vectors compare element by element, so the order of the properties is fixed too. It is
    // not the stored order, which starts with the density end.
    EXPECT_EQ(PropertyNames(*group),
        (std::vector<std::string> {"Needed Particles", "Density Start", "Density End", "Size Start", "Size End",
            "Size Tol %", "Turn Speed Scale", "Turn Curve Scale", "Max Length", "Opaque Length", "Opacity Start",
            "Opacity End", "Use Random Rotation"}));
    EXPECT_TRUE(FloatsShowTwoDecimals(*group));
    EXPECT_TRUE(group->FindProperty("Needed Particles")->IsReadOnly());
}

// The walk from Max Length towards the nozzle: the defaults need 1 quad (the density at
// Max Length is 0); equal densities space quads 1 / density apart; a minimum length and a
// shorter length cut the count.
TEST_F(eFireParticleSysWaterHoseFogTemplateTest, NeededParticlesAndCountsFollowTheWalk)
{
    struct Case {
        float densityStart, densityEnd, maxLength;
        int needed;
        float minimumLength, length;
        int count;
    };
    // With density 2 the quads lie at 10, 9.5 and so on down to 0.5, which makes 20. A minimum
    // length of 4 ends the walk after 4.5, leaving 12, as a quad exactly at the minimum is not
    // counted. Length 5 with minimum 1 keeps 5 down to 1.5, so 8. A length of 0 means the full
    // length, and one beyond it, 60 against 50, adds nothing.
    const Case cases[] = {
        {1.0f, 0.0f, 10.0f, 1, 0.0f, 0.0f, 1},
        {2.0f, 2.0f, 10.0f, 20, 0.0f, 0.0f, 20},
        {2.0f, 2.0f, 10.0f, 20, 4.0f, 0.0f, 12},
        {2.0f, 2.0f, 10.0f, 20, 1.0f, 5.0f, 8},
        {1.0f, 3.0f, 0.0f, 0, 0.0f, 0.0f, 0},
        {1.0f, 1.0f, 50.0f, 50, 0.0f, 60.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.densityStart << " " << c.densityEnd << " " << c.maxLength);
        FogTemplate t;
        t.SetDensityStart(c.densityStart);
        t.SetDensityEnd(c.densityEnd);
        t.SetMaxLength(c.maxLength);
        EXPECT_EQ(t.GetMaxCount(), c.needed);
        EXPECT_EQ(t.GetCount(c.minimumLength, c.length), c.count);
    }
    // A density so large that the step vanishes still ends.
    FogTemplate dense;
    // The step is about 1e-30 m, far too small to change a float near 10, so the distance stands
    // still and only the step limit can end the walk.
    dense.SetDensityStart(1e30f);
    dense.SetDensityEnd(1e30f);
    EXPECT_EQ(dense.GetMaxCount(), FogTemplate::kMaxWalkSteps);
}

// Version 6 round-trips every field; each older version lacks the fields added after it,
// which keep their values.
TEST_F(eFireParticleSysWaterHoseFogTemplateTest, EveryVersionReadsWhatItHolds)
{
    FogTemplate source;
    SetFogFields(&source, kFogShaped);
    const auto readHeld = NewInPool<FogTemplate>(pool);
    FogTemplate& read = *readHeld;
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_EQ(FogFieldsOf(read), kFogShaped);
    EXPECT_EQ(read.GetInstance(), nullptr) << "a fog template is not pre-warmed";

    // Stored fields each version adds, in stored-order indexes (11 is Use Random Rotation).
    const std::vector<std::vector<int>> added = {{0, 1, 2, 3, 4}, {5}, {6}, {7}, {8, 9, 11}, {10}};
    // Version 6 is what Write stores and is covered above, so the loop stops at 5 and the last
    // entry of added is not used.
    for (unsigned int version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        FogFields expected = kFogDefaults;
        FogTemplate old;
        ASSERT_TRUE(WriteThenRead(
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call bypasses the override and writes the base part alone. It has
                // to come before the own fields, as the read expects it there.
                source.eFireParticleSysTemplate::Write(file);
                // Fields are appended version by version, and expected is updated alongside each
                // write. For version 3 this stores indexes 0 to 6, so the max length becomes 12
                // while the opaque length stays at its default of 10.
                for (unsigned int v = 1; v <= version; ++v) {
                    for (const int field : added[v - 1]) {
                        if (field == 11) {
                            block.Write(kFogShaped.randomRotation);
                            expected.randomRotation = kFogShaped.randomRotation;
                        } else {
                            block.Write(kFogShaped.values[size_t(field)]);
                            expected.values[size_t(field)] = kFogShaped.values[size_t(field)];
                        }
                    }
                }
            },
            &old));
        EXPECT_EQ(FogFieldsOf(old), expected);
    }
}

// A spray needing more than 40 quads, or another version, fails the read and changes nothing.
TEST_F(eFireParticleSysWaterHoseFogTemplateTest, TooManyQuadsOrAnotherVersionChangeNothing)
{
    const LogCapture log;
    FogTemplate source;
    source.SetDensityStart(5.0f);
    source.SetDensityEnd(5.0f); // 50 quads over 10 m
    const auto readHeld = NewInPool<FogTemplate>(pool);
    FogTemplate& read = *readHeld;
    EXPECT_FALSE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_EQ(FogFieldsOf(read), kFogDefaults);
    EXPECT_EQ(read.GetInstance(), nullptr);
    EXPECT_TRUE(log.Contains("needed particles, not 0 to 40"));

    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            // One above the newest version. The target is reused from the failed read before it,
            // which is sound only because that read left the defaults in place.
            cWriteBlock block(file, 7);
            source.eFireParticleSysTemplate::Write(file);
        },
        &read));
    EXPECT_EQ(FogFieldsOf(read), kFogDefaults);
}
