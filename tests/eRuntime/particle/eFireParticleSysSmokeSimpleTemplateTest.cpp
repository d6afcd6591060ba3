/*
 * Checks the simple smoke template: defaults, property groups, particle count, exact stored bytes,
 * refused reads and copying. SmokeFields turns a template's settings into one comparable value, so
 * FieldsOf, kDefaults and SetDistinct let a test compare a whole template in one line. The
 * fixture's RoundTrip writes a source to a temporary file and reads it into another template,
 * handing the read the fixture's pool for the pre-warmed instance. Templates that are read into
 * come from that same pool through NewInPool.
 */
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The template's own fields, compared whole.
struct SmokeFields {
    // The members stand in stored order. FieldsOf and kDefaults fill them by position, so a new
    // field has to go into the same place in all three.
    float sizeX, sizeY, sizeZ, lifetime, lifetimeTol;
    int birthRate;
    float birthRateTol, speedStart, speedEnd, speedTol, rollStart, rollEnd, rollTol;
    uint32_t colorStart, colorEnd;
    float sizeStart, sizeEnd, sizeTol, fadeIn, fadeOut;

    bool operator==(const SmokeFields&) const = default;
};

// Two neighbouring getters of the same type could be swapped here without a compile error, and the
// comparison would then look at the wrong fields.
SmokeFields FieldsOf(const eFireParticleSysSmokeSimpleTemplate& t)
{
    const mVec3& size = t.GetEmitterSize();
    return {size.x, size.y, size.z, t.GetParticleLifetime(), t.GetParticleLifetimeTol(), t.GetBirthRate(),
        t.GetBirthRateTol(), t.GetSpeedStart(), t.GetSpeedEnd(), t.GetSpeedTol(), t.GetRollRateStart(),
        t.GetRollRateEnd(), t.GetRollRateTol(), t.GetColorStart(), t.GetColorEnd(), t.GetSizeStart(), t.GetSizeEnd(),
        t.GetSizeTol(), t.GetFadeInTime(), t.GetFadeOutTime()};
}

// The birth rate of 30 and the lifetime of 2.0 give the 60 needed particles that the defaults test
// expects.
constexpr SmokeFields kDefaults {0, 0, 0, 2.0f, 0, 30, 0, 1.0f, 1.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 1.0f,
    1.0f, 0, 0.2f, 1.0f};

// Every field a value of its own, in the stored order.
void SetDistinct(eFireParticleSysSmokeSimpleTemplate* t)
{
    // The numbers follow the stored position: lifetime is the fourth field and 4, fade-out the
    // twentieth and 20, and the colours repeat 0x0E and 0x0F, that is 14 and 15. One roll rate is
    // negative to cover the sign. The rate 6 and lifetime 4 need only 24 particles, well inside
    // the limit that a read enforces.
    t->SetEmitterSize(mVec3(1.5f, 2.5f, 3.5f));
    t->SetParticleLifetime(4.0f);
    t->SetParticleLifetimeTol(5.0f);
    t->SetBirthRate(6);
    t->SetBirthRateTol(7.0f);
    t->SetSpeedStart(8.0f);
    t->SetSpeedEnd(9.0f);
    t->SetSpeedTol(10.0f);
    t->SetRollRateStart(-11.0f);
    t->SetRollRateEnd(12.0f);
    t->SetRollRateTol(13.0f);
    t->SetColorStart(eColor(0x0E0E0E0Eu));
    t->SetColorEnd(eColor(0x0F0F0F0Fu));
    t->SetSizeStart(16.0f);
    t->SetSizeEnd(17.0f);
    t->SetSizeTol(18.0f);
    t->SetFadeInTime(19.0f);
    t->SetFadeOutTime(20.0f);
}

// The pool is a member, so it outlives the templates that a test body holds from it.
class eFireParticleSysSmokeSimpleTemplateTest : public testing::Test {
protected:
    // Gives false when the read refuses the block, so tests of bad input use it too. Each call
    // uses the same file name, and the result depends on this source alone.
    bool RoundTrip(const eFireParticleSysSmokeSimpleTemplate& source, eFireParticleSysSmokeSimpleTemplate* read)
    {
        return WriteThenReadInOuterBlock(
            folder.Path("smoke.gt"), [&](cFile& file) { source.Write(file); },
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFireParticleSysSmokeSimpleTemplateTest", 1024 * 1024, 0};
};

// Walks from the most derived group up through its parents and puts each name in front, so the
// outermost ancestor comes first. It stops at the base template's group and leaves that out; the
// group passed in must descend from it, as the loop has no other end.
std::vector<std::string> GroupNames(const cPropertyGroup* group)
{
    std::vector<std::string> names;
    for (; group != eFireParticleSysTemplate::Properties(); group = group->GetParent()) {
        names.insert(names.begin(), group->GetName());
    }
    return names;
}

} // namespace

TEST_F(eFireParticleSysSmokeSimpleTemplateTest, TypesDefaultsAndPropertyGroups)
{
    EXPECT_EQ(eFireParticleSysSmokeSimpleTemplate::Type()->GetTypeId(), 668u);
    EXPECT_STREQ(eFireParticleSysSmokeSimpleTemplate::Type()->GetFriendlyName(), "Particle: Smoke Simple Template");
    EXPECT_EQ(eFireParticleSysSmokeSimple::Type()->GetTypeId(), 667u);
    EXPECT_STREQ(eFireParticleSysSmokeSimple::Type()->GetFriendlyName(), "Particle: Smoke Simple");
    const eFireParticleSysSmokeSimpleTemplate smoke;
    EXPECT_EQ(smoke.GetInstanceType(), eFireParticleSysSmokeSimple::Type());
    EXPECT_EQ(FieldsOf(smoke), kDefaults);
    EXPECT_EQ(GroupNames(smoke.GetProperties()),
        (std::vector<std::string> {"Emitter", "Particle Material", "Particle Emission", "Particle Appearance",
            "Particle Orientation", "Particle Movement"}));

    const cPropertyDesc* needed = nullptr;
    // This walk goes on to the end of the chain. Taking the group's first property also fixes the
    // place of the particle count: it must lead the Emitter group.
    for (const cPropertyGroup* group = smoke.GetProperties(); group != nullptr; group = group->GetParent()) {
        if (std::strcmp(group->GetName(), "Emitter") == 0) {
            needed = group->GetFirst();
        }
    }
    ASSERT_NE(needed, nullptr);
    EXPECT_STREQ(needed->GetName(), "Approx Needed Particles");
    EXPECT_TRUE(needed->IsReadOnly());
    int shown = 0;
    // Reads the value through the property description, as opposed to the getter, and must give
    // the same 30 x 2.0 = 60.
    ASSERT_TRUE(needed->GetValue(smoke, shown));
    EXPECT_EQ(shown, 60);
}

TEST_F(eFireParticleSysSmokeSimpleTemplateTest, NeededParticlesTruncateTheProductAndAreAtLeastOne)
{
    struct Case {
        int birthRate;
        float lifetime;
        int needed;
    };
    // 10 x 0.25 = 2.5 is cut to 2, while 7 x 0.1 = 0.7 is cut to 0 and then raised to 1. A product
    // that is not a number also gives 1, and one too large for an int stops at the largest int.
    for (const Case c : {Case {30, 2.0f, 60}, Case {10, 0.25f, 2}, Case {7, 0.1f, 1}, Case {30, 0.0f, 1},
             Case {30, std::numeric_limits<float>::quiet_NaN(), 1}, Case {1000, 1e30f, 2147483647}}) {
        eFireParticleSysSmokeSimpleTemplate smoke;
        smoke.SetBirthRate(c.birthRate);
        smoke.SetParticleLifetime(c.lifetime);
        EXPECT_EQ(smoke.GetNeededParticles(), c.needed) << c.birthRate << " x " << c.lifetime;
    }
}

// The own fields follow the base block as little-endian words in the stored order, and
// read back whole with a pre-warmed instance.
TEST_F(eFireParticleSysSmokeSimpleTemplateTest, StoredFormIsExactAndRoundTrips)
{
    eFireParticleSysSmokeSimpleTemplate source;
    SetDistinct(&source);
    const Bytes file = WriteDataFile(folder.Path("layout.gt"), [&](cFile& f) { source.Write(f); });
    // Twenty fields of four bytes each, 80 bytes in all.
    constexpr size_t kFieldBytes = 20 * 4;
    constexpr size_t kEndSize = 8; // end marker and trailer
    // Without this check a short file would put the iterators below before its beginning.
    ASSERT_GE(file.size(), kFieldBytes + kEndSize);
    // Counted back from the end, so the test does not depend on the size of the base block in
    // front.
    const Bytes fields(file.end() - kEndSize - kFieldBytes, file.end() - kEndSize);
    Bytes expected;
    for (const float value : {1.5f, 2.5f, 3.5f, 4.0f, 5.0f}) {
        // memcpy takes over the float's bit pattern unchanged: 1.5f becomes 0x3FC00000, stored as
        // the bytes 00 00 C0 3F.
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        AppendWord(expected, word);
    }
    // The birth rate is the one integer setting, so it goes in as a plain word between the two
    // runs of floats.
    AppendWord(expected, 6);
    for (const float value : {7.0f, 8.0f, 9.0f, 10.0f, -11.0f, 12.0f, 13.0f}) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        AppendWord(expected, word);
    }
    AppendWord(expected, 0x0E0E0E0Eu);
    AppendWord(expected, 0x0F0F0F0Fu);
    for (const float value : {16.0f, 17.0f, 18.0f, 19.0f, 20.0f}) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        AppendWord(expected, word);
    }
    EXPECT_EQ(fields, expected);

    const auto readHeld = NewInPool<eFireParticleSysSmokeSimpleTemplate>(pool);

    eFireParticleSysSmokeSimpleTemplate& read = *readHeld;
    ASSERT_TRUE(RoundTrip(source, &read));
    EXPECT_EQ(FieldsOf(read), FieldsOf(source));
    // Stops the test here if there is no instance, since the next two checks dereference it.
    ASSERT_NE(read.GetInstance(), nullptr);
    EXPECT_EQ(read.GetInstance()->GetType(), eFireParticleSysSmokeSimple::Type());
    EXPECT_EQ(read.GetInstance()->GetMgrIdx(), -1) << "pre-warmed outside the manager's table";
}

// Another version, a birth rate beyond its bound or more particles needed than a system
// may hold fail the read, keep every field and leave no pre-warmed instance.
TEST_F(eFireParticleSysSmokeSimpleTemplateTest, BadBlocksAndCountsFailTheReadWithoutAnInstance)
{
    const LogCapture log;
    const auto readHeld = NewInPool<eFireParticleSysSmokeSimpleTemplate>(pool);
    eFireParticleSysSmokeSimpleTemplate& read = *readHeld;
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v2.gt"),
        [&](cFile& file) {
            // The block carries version 2 and a single float, with no base block or further
            // fields; the read must turn it down.
            cWriteBlock smoke(file, 2);
            smoke.Write(1.0f);
        },
        [&](cFile& file) { return read.Read(file, &pool); }));
    EXPECT_EQ(read.GetInstance(), nullptr);

    struct Case {
        int birthRate;
        float lifetime;
    };
    // -1 and 1001 break the birth rate bound, and 1001 x 0.5 needs only 500 particles, so the rate
    // alone is at fault there. 1000 x 1.01 = 1010 has a valid rate but too many particles, and 30
    // x 1e30 stops at the largest int, which is also too many.
    for (const Case c : {Case {-1, 2.0f}, Case {1001, 0.5f}, Case {1000, 1.01f}, Case {30, 1e30f}}) {
        eFireParticleSysSmokeSimpleTemplate source;
        source.SetBirthRate(c.birthRate);
        source.SetParticleLifetime(c.lifetime);
        // The same template is read into every time, so a field changed by one refused read would
        // still show in the checks of the next case.
        EXPECT_FALSE(RoundTrip(source, &read)) << c.birthRate << " x " << c.lifetime;
        EXPECT_EQ(FieldsOf(read), kDefaults);
        EXPECT_EQ(read.GetInstance(), nullptr);
    }
    EXPECT_TRUE(log.Contains("particles a second, not 0 to 1000"));
    EXPECT_TRUE(log.Contains("needed particles, not 0 to 1000"));

    // 1000 x 1.0 = 1000 shows that both upper bounds are inclusive, and that a template can still
    // be read into after earlier refusals.
    eFireParticleSysSmokeSimpleTemplate bounds;
    bounds.SetBirthRate(1000);
    bounds.SetParticleLifetime(1.0f);
    EXPECT_TRUE(RoundTrip(bounds, &read)) << "exactly the most needed particles";
}

// A copy takes the settings, never the pre-warmed instance.
TEST_F(eFireParticleSysSmokeSimpleTemplateTest, CopiesTakeSettingsButNotTheInstance)
{
    eFireParticleSysSmokeSimpleTemplate source;
    SetDistinct(&source);
    const auto prewarmedHeld = NewInPool<eFireParticleSysSmokeSimpleTemplate>(pool);
    eFireParticleSysSmokeSimpleTemplate& prewarmed = *prewarmedHeld;
    // The source was only filled by setters; going through a read is what gives the template to be
    // copied an instance of its own.
    ASSERT_TRUE(RoundTrip(source, &prewarmed));
    eFireParticleSysSmokeSimpleTemplate copied;
    copied = prewarmed;
    EXPECT_EQ(FieldsOf(copied), FieldsOf(source));
    // The settings match, yet the pointer stays null, so the two templates never share one
    // instance.
    EXPECT_EQ(copied.GetInstance(), nullptr);
}
