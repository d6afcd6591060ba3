/*
 * Checks the gas jet template's type registration, property groups, derived values and stored
 * form. The fixture's `read` is the template under inspection, and its Read() takes a callback
 * that writes the bytes to be loaded. The first test works on `read` through setters alone, the
 * second fills a separate template and compares getters after a round trip, and the third writes
 * an older block by hand. A test that loads asserts Read() first, because the getters after it
 * only mean something once the load has succeeded.
 */
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"

#include "FireParticleTestSupport.h"
#include "GasJetTemplateTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/particle/eFireParticleSysGasJet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using GasJetTemplate = eFireParticleSysGasJetTemplate;

using eFireParticleSysGasJetTemplateTest = GasJetTemplateTest<GasJetTemplate>;

} // namespace

TEST_F(eFireParticleSysGasJetTemplateTest, TypesGroupsAndDerivedValues)
{
    EXPECT_EQ(GasJetTemplate::Type()->GetTypeId(), 676u);
    EXPECT_STREQ(GasJetTemplate::Type()->GetFriendlyName(), "Particle: Gas Jet Template");
    EXPECT_EQ(eFireParticleSysGasJet::Type()->GetTypeId(), 675u);
    EXPECT_STREQ(eFireParticleSysGasJet::Type()->GetFriendlyName(), "Particle: Gas Jet");
    EXPECT_EQ(read.GetInstanceType(), eFireParticleSysGasJet::Type());
    // The list is compared in order, so a group that changes places fails just as a missing one
    // does.
    EXPECT_EQ(GroupNames(GasJetTemplate::Properties(), eFireParticleSysTemplate::Properties()),
        (std::vector<std::string> {"Emitter", "Particle Material", "Particle Emission", "Particle Appearance",
            "Particle Orientation", "Particle Movement"}));
    // Asserted before use, since the next line dereferences the pointer.
    const cPropertyDesc* const needed = GasJetTemplate::Properties()->FindProperty("Approx Needed Particles");
    ASSERT_NE(needed, nullptr);
    EXPECT_TRUE(needed->IsReadOnly());
    EXPECT_NE(GasJetTemplate::Properties()->FindProperty("Spread Speed End"), nullptr);

    // Frame time is one over the frame rate, and frame width one over the column count, so 1/15
    // and 0.25 stand for 15 frames a second and four columns.
    EXPECT_EQ(read.GetNeededParticles(), 60);
    EXPECT_EQ(read.GetFrameTime(), 1.0f / 15.0f);
    EXPECT_EQ(read.GetTexFrameWidth(), 0.25f);
    // The setters must refresh the derived values at once: 1/8 = 0.125, 1/2 = 0.5 and 1/20 = 0.05.
    read.SetFrameXCount(8);
    read.SetFrameYCount(2);
    read.SetFrameRate(20);
    EXPECT_EQ(read.GetTexFrameWidth(), 0.125f);
    EXPECT_EQ(read.GetTexFrameHeight(), 0.5f);
    EXPECT_EQ(read.GetFrameTime(), 0.05f);
}

// Every field as stored, the derived ones included; then pre-warmed.
TEST_F(eFireParticleSysGasJetTemplateTest, StoredFormRoundTrips)
{
    // No two of the float settings share a value, so a swapped pair in the read or the write shows
    // up. Each is exact in binary, which allows plain equality below.
    GasJetTemplate source(nullptr);
    source.SetColorStart(eColor(0x80112233u));
    source.SetColorEnd(eColor(0x10445566u));
    source.SetParticleLifetime(1.5f);
    source.SetParticleLifetimeTol(10.0f);
    source.SetBirthRate(40);
    source.SetSpeedStart(2.0f);
    source.SetSpeedEnd(3.0f);
    source.SetSpeedTol(4.0f);
    source.SetRollRateStart(-5.0f);
    source.SetRollRateEnd(6.0f);
    source.SetRollRateTol(7.0f);
    source.SetFrameXCount(2);
    source.SetFrameYCount(4);
    source.SetFrameRate(25);
    source.SetSizeStart(8.0f);
    source.SetSizeEnd(9.0f);
    source.SetSizeTol(11.0f);
    source.SetFadeInTime(0.5f);
    source.SetFadeOutTime(0.75f);
    source.SetSpreadSpeedStart(1.25f);
    source.SetSpreadSpeedEnd(2.5f);
    ASSERT_TRUE(Read([&](cFile& file) { source.Write(file); }));
    EXPECT_EQ(read.GetColorStart(), source.GetColorStart());
    EXPECT_EQ(read.GetColorEnd(), source.GetColorEnd());
    EXPECT_EQ(read.GetParticleLifetime(), 1.5f);
    EXPECT_EQ(read.GetParticleLifetimeTol(), 10.0f);
    EXPECT_EQ(read.GetBirthRate(), 40);
    EXPECT_EQ(read.GetSpeedStart(), 2.0f);
    EXPECT_EQ(read.GetSpeedEnd(), 3.0f);
    EXPECT_EQ(read.GetSpeedTol(), 4.0f);
    EXPECT_EQ(read.GetRollRateStart(), -5.0f);
    EXPECT_EQ(read.GetRollRateEnd(), 6.0f);
    EXPECT_EQ(read.GetRollRateTol(), 7.0f);
    EXPECT_EQ(read.GetFrameXCount(), 2);
    EXPECT_EQ(read.GetFrameYCount(), 4);
    EXPECT_EQ(read.GetFrameRate(), 25);
    // These three were never set directly; they follow from 25 frames a second, two columns and
    // four rows.
    EXPECT_EQ(read.GetFrameTime(), 0.04f);
    EXPECT_EQ(read.GetTexFrameWidth(), 0.5f);
    EXPECT_EQ(read.GetTexFrameHeight(), 0.25f);
    EXPECT_EQ(read.GetSizeStart(), 8.0f);
    EXPECT_EQ(read.GetSizeEnd(), 9.0f);
    EXPECT_EQ(read.GetSizeTol(), 11.0f);
    EXPECT_EQ(read.GetFadeInTime(), 0.5f);
    EXPECT_EQ(read.GetFadeOutTime(), 0.75f);
    EXPECT_EQ(read.GetSpreadSpeedStart(), 1.25f);
    EXPECT_EQ(read.GetSpreadSpeedEnd(), 2.5f);
    // The read leaves an instance behind, and its index of -1 means that it holds no slot in the
    // manager's table.
    ASSERT_NE(read.GetInstance(), nullptr);
    EXPECT_EQ(read.GetInstance()->GetMgrIdx(), -1);
}

// Version 1: no colours (white stays), three values after the base block and two after
// the roll rate tolerance, all dropped.
TEST_F(eFireParticleSysGasJetTemplateTest, VersionOneDropsItsOwnValuesAndKeepsTheColours)
{
    const GasJetTemplate base(nullptr);
    ASSERT_TRUE(Read([&](cFile& file) {
        cWriteBlock block(file, 1);
        // The qualified name picks the base class's Write, so only the base part goes inside the
        // version 1 block opened above.
        base.eFireParticleSysTemplate::Write(file);
        // 91 to 95 mark the values to be dropped. Skipping only two of the first three would turn
        // up as a lifetime of 93 instead of 3.
        for (const float value : {91.0f, 92.0f, 93.0f, 3.0f, 0.0f}) { // dropped three, lifetime, tol
            block.Write(value);
        }
        block.Write(int32_t(5)); // birth rate
        // The third value, 2.0, has to come back as Speed End; 94 and 95 are the dropped pair
        // behind the roll rate tolerance.
        for (const float value : {1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 94.0f, 95.0f}) {
            block.Write(value);
        }
        // Four columns and one row, followed by the matching derived sizes 1/4 and 1/1, then the
        // frame rate, whose frame time opens the next run of floats.
        block.Write(int32_t(4));
        block.Write(int32_t(1));
        block.Write(0.25f);
        block.Write(1.0f);
        block.Write(int32_t(15));
        // The fourth value, 3.0, must arrive as Size End, which proves that the reader is still
        // aligned after both dropped groups.
        for (const float value : {1.0f / 15.0f, 1.0f, 0.0f, 3.0f, 0.2f, 1.0f, 0.0f, 0.0f}) {
            block.Write(value);
        }
    }));
    EXPECT_EQ(read.GetColorStart(), eColor(0xFFFFFFFFu));
    EXPECT_EQ(read.GetParticleLifetime(), 3.0f);
    EXPECT_EQ(read.GetBirthRate(), 5);
    EXPECT_EQ(read.GetSpeedEnd(), 2.0f);
    EXPECT_EQ(read.GetFrameXCount(), 4);
    EXPECT_EQ(read.GetSizeEnd(), 3.0f);
    EXPECT_NE(read.GetInstance(), nullptr);
}
