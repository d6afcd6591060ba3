/*
 * Checks how geometry templates make, keep and replace geometry, and how the dynamic kind fades,
 * copies and stores its fade distance. The factory works on a pointer that the caller owns, so the
 * steps of the first test build on one another: create, reset, replace, clear. Handles are tested
 * apart from that, because they resolve through the object table. Stored forms are compared byte
 * for byte with blocks nested by hand, and blocks of other versions must fail the read and leave
 * the fade distance as it was.
 */
#include "eRuntime/geom/eGeomTemplate.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "geom/GeomTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A template whose instance type is not a geometry at all.
class tNoGeomTemplate : public tTestDynamicGeomTemplate {
public:
    const cType* GetInstanceType() const override { return tTestDynamicGeomTemplate::Type(); }
};

class eGeomTemplateTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the geometry goes while its pool and
    // templates still exist. Deleting null does nothing, which covers tests that end with an empty
    // slot.
    void TearDown() override { delete slot; }

    cDynamicMemPool pool {"eGeomTemplateTest", 64 * 1024, 0};
    tTestDynamicGeomTemplate first;
    tTestDynamicGeomTemplate second;
    eGeom* slot = nullptr;
};

// The cast is unchecked, so the geometry must come from a tTestDynamicGeom template. The first
// test confirms the type before it uses this.
tTestDynamicGeom* AsTest(eGeom* geom)
{
    return static_cast<tTestDynamicGeom*>(geom);
}

} // namespace

TEST_F(eGeomTemplateTest, TheFactoryMakesResetsAndReplaces)
{
    // The slot starts null, so the call has to create. The count of 1 shows that a new geometry is
    // also reset.
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &first, &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsExactlyA(tTestDynamicGeom::Type()));
    EXPECT_EQ(slot->GetTemplate(), &first);
    EXPECT_EQ(AsTest(slot)->resets, 1);

    eGeom* const kept = slot;
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &first, &slot);
    EXPECT_EQ(slot, kept) << "the same template keeps the geometry";
    EXPECT_EQ(AsTest(slot)->resets, 2);

    // The count is back at 1 instead of going on to 3, which tells a new object from a kept one.
    // Comparing addresses would prove less, since a new geometry could get the old address.
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &second, &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetTemplate(), &second);
    EXPECT_EQ(AsTest(slot)->resets, 1) << "a new geometry for another template";

    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, nullptr, &slot);
    EXPECT_EQ(slot, nullptr);
    // The repeat covers clearing a slot that is already empty.
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, nullptr, &slot);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(eGeomTemplateTest, ATemplateThatMakesNoGeometryLeavesTheSlotEmpty)
{
    LogCapture log;
    tNoGeomTemplate noGeom;
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &noGeom, &slot);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(eGeomTemplateTest, SettingATemplateByHandleResetsOnRequest)
{
    // A handle resolves through the object table, so first needs its GUID and its entry there. The
    // other template is left out of the table for the last step.
    first.SetGUID(cGUID(0x627, 1));
    ASSERT_TRUE(cManager::Add(&first));
    tTestDynamicGeom geom;
    geom.SetTemplate(cHandleT<eGeomTemplate>(&first), false);
    EXPECT_EQ(geom.GetTemplate(), &first);
    EXPECT_EQ(geom.resets, 0);
    // The template is the one already set, so this reset comes from the flag and not from a change
    // of template.
    geom.SetTemplate(cHandleT<eGeomTemplate>(&first), true);
    EXPECT_EQ(geom.resets, 1);
    geom.SetTemplate(cHandleT<eGeomTemplate>(&second), false);
    EXPECT_EQ(geom.GetTemplate(), nullptr) << "a template outside the object table does not resolve";
}

TEST(eDynamicGeomTemplate, FadeAmount)
{
    struct Case {
        float fadeDistance, distance, radius, amount;
    };
    // The amounts fit 1 - (distance - radius - fadeDistance) / (2 * radius), held between 0 and 1.
    // For distance 1003 that is 1 - (1003 - 2 - 1000) / 4 = 0.75.
    const Case cases[] = {
        {1000, 1002, 2, 1.0f},
        {1000, 1003, 2, 0.75f},
        {1000, 1004, 2, 0.5f},
        {1000, 2000, 2, 0.0f},
        {1000, 10, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(eDynamicGeomTemplate::GetFadeAmount(c.fadeDistance, c.distance, c.radius), c.amount);
    }
}

TEST(eDynamicGeomTemplate, FadeDistanceProperty)
{
    // The direct base type is eGeomTemplate, yet the group hangs straight under the one of cNamed.
    const cPropertyGroup* const group = eDynamicGeomTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "LOD");
    EXPECT_EQ(group->GetParent(), cNamed::Properties());
    const cPropertyDesc* const fade = group->FindProperty("Fade Distance");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetKind(), cPropertyKind_Float);
    EXPECT_STREQ(fade->GetDescription(), "The distance from the camera at which the geom will fade out.");
    ASSERT_NE(fade->GetParams(), nullptr);
    EXPECT_EQ(fade->GetParams()->minimum, 0.0);
    EXPECT_EQ(fade->GetParams()->maximum, 5000.0);

    tTestDynamicGeomTemplate geomTemplate;
    EXPECT_EQ(geomTemplate.GetFadeDistance(), 1000.0f);
    EXPECT_TRUE(fade->SetValue(geomTemplate, 250.0f));
    EXPECT_EQ(geomTemplate.GetFadeDistance(), 250.0f);
}

TEST(eDynamicGeomTemplate, CopyTakesTheFadeDistance)
{
    tTestDynamicGeomTemplate source;
    source.SetFadeDistance(42.0f);
    tTestDynamicGeomTemplate copy;
    copy = source;
    EXPECT_EQ(copy.GetFadeDistance(), 42.0f);
}

TEST(eDynamicGeomTemplate, StoredForm)
{
    TemporaryDataFolder folder;
    tTestDynamicGeomTemplate source;
    source.SetFadeDistance(321.5f);
    tTestDynamicGeomTemplate read;
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("template.gt"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.GetFadeDistance(), 321.5f);

    // The fade distance's block around the template's own, the object's inside that.
    const Bytes written = WriteDataFile(folder.Path("form.gt"), [&](cFile& file) { source.Write(file); });
    // The inner braces close the template's block before the float is written. Without them 321.5
    // would go out while that block is still open.
    const Bytes spelled = WriteDataFile(folder.Path("spelled.gt"), [&](cFile& file) {
        cWriteBlock own(file, 2);
        {
            cWriteBlock geomTemplate(file, 1);
            source.cObject::Write(file);
        }
        own.Write(321.5f);
    });
    EXPECT_EQ(written, spelled);

    // These are the versions on either side of the accepted 2. The contents are well formed, so
    // the version number alone makes the read fail, and 99 must not replace 7.
    for (const unsigned int version : {1u, 3u}) {
        SCOPED_TRACE(version);
        LogCapture log;
        tTestDynamicGeomTemplate kept;
        kept.SetFadeDistance(7.0f);
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("old.gt"),
            [&](cFile& file) {
                cWriteBlock own(file, version);
                source.eGeomTemplate::Write(file);
                own.Write(99.0f);
            },
            [&](cFile& file) { return kept.Read(file, nullptr); }));
        EXPECT_EQ(kept.GetFadeDistance(), 7.0f);
    }
}

TEST(eGeomTemplateBlocks, VersionOneOnly)
{
    TemporaryDataFolder folder;
    tTestDynamicGeomTemplate source;
    for (const unsigned int version : {1u, 2u}) {
        SCOPED_TRACE(version);
        LogCapture log;
        const auto write = [&](cFile& file) {
            cWriteBlock own(file, version);
            source.cObject::Write(file);
        };
        tTestDynamicGeomTemplate target;
        // The qualified call reads the base block alone, without the block the dynamic kind puts
        // around it.
        EXPECT_EQ(WriteThenReadInOuterBlock(folder.Path("base.gt"), write,
                                            [&](cFile& file) { return target.eGeomTemplate::Read(file, nullptr); }),
                  version == 1);
    }
}
