/*
 * Checks how an eSky stores its pre-scene and effect lists, builds geometry instances from them,
 * resets and copies. Skies in the current form are written by eSky itself through ReadBack, while
 * OldSky lays out version 3 and 4 blocks by hand, including ones that must be refused. Each list
 * of templates has a matching list of instances, and an instance sits at the index of its entry;
 * the tests rely on that pairing throughout. Instances appear after a read or a Reset, so changes
 * to the lists are followed by a Reset before the instances are inspected.
 */
#include "eRuntime/world/eSky.h"

#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/world/eSkyGeomTemplate.h"
#include "world/RoomTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <vector>

// A static template for the sky tests (id 747); its instances are the geometry tests'
// tTestDynamicGeom.
class tSkyGeomTemplate : public cReflected<tSkyGeomTemplate, eStaticGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tSkyGeomTemplate", .friendlyName = "Sky Test Template",
        .id = 747};

    explicit tSkyGeomTemplate(cBase* owner = nullptr) : cReflected(owner) {}

    // Names the class of the instances, so the sky can build real geometry from this template.
    const cType* GetInstanceType() const override { return tTestDynamicGeom::Type(); }
};

// Explicit instantiation has to stand in the template's own enclosing namespace, which is why it
// comes before the unnamed one opens.
template class cReflected<tSkyGeomTemplate, eStaticGeomTemplate>;

namespace {

using TemplateHandle = cHandleT<eStaticGeomTemplate>;

// Grows the array by one and fills the new slot with handle. An empty handle is appended too and
// takes up a slot.
void Append(cArray<TemplateHandle>& handles, TemplateHandle handle) { handles.SetSize(handles.GetSize() + 1, handle); }

// A sky block of version 3 or 4, as those versions laid it out.
struct OldSky {
    // Any value other than 4 gets the version 3 layout under its own number, which is how the
    // refusal test produces versions 2 and 6.
    unsigned int version = 4;
    // Written by version 4 only: one scale for all its effects.
    float sharedScale = 1.0f;
    std::vector<TemplateHandle> preScene;
    std::vector<TemplateHandle> effects; // version 4
    std::vector<const cBase*> geoms; // version 3
    int claimedCount = -1; // written in place of the pre-scene count when not negative

    // Both layouts share the object part, a four-byte value and the pre-scene handles. After that,
    // version 4 has a second handle list, and version 3 has a count followed by whole geometry
    // objects.
    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        // The qualified call bypasses virtual dispatch and writes just the cObject part. A plain
        // Write would put the current sky layout here.
        eSky(nullptr).cObject::Write(file);
        if (version == 4) {
            block.Write(sharedScale);
        } else {
            // Fills the place where version 4 keeps its scale; no check depends on the value.
            block.Write(uint32_t(0xDEADBEEF));
        }
        WriteHandles(block, preScene, claimedCount);
        if (version == 4) {
            WriteHandles(block, effects, -1);
            return;
        }
        block.Write(int(geoms.size()));
        for (const cBase* geom : geoms) {
            block.WriteBase(geom);
        }
    }

    // Writes a count and then the handles. A claimed count replaces only the number: with claimed
    // at 1000000 and one handle, the block promises a million and holds one.
    static void WriteHandles(cWriteBlock& block, const std::vector<TemplateHandle>& handles, int claimed)
    {
        block.Write(claimed >= 0 ? claimed : int(handles.size()));
        for (const TemplateHandle& handle : handles) {
            handle.Write(block);
        }
    }
};

class eSkyTest : public RoomFixture {
protected:
    // sky's stored form read into a new sky.
    std::unique_ptr<eSky> ReadBack(const eSky& sky)
    {
        std::unique_ptr<eSky> copy = NewNamed<eSky>();
        // A failed read is recorded but the copy is still returned, so callers assert list sizes
        // before indexing.
        EXPECT_TRUE(WriteThenRead([&](cFile& file) { sky.Write(file); },
                                  [&](cFile& file) { return copy->Read(file, &m_pool); }));
        return copy;
    }
    // Makes an entry owned by the sky and adds it to the effect list. The entry is returned so
    // that a test can go on to place it; no instance is expected until the sky is read back or
    // reset.
    eSkyGeomTemplate* AddEffect(eSky& sky, const eStaticGeomTemplate* geomTemplate, float scale)
    {
        eSkyGeomTemplate* const entry = eSkyGeomTemplate::New(&m_pool, &sky);
        entry->SetGeomTemplate(geomTemplate);
        entry->SetScale(scale);
        sky.GetEffectTemplates().Add(entry);
        return entry;
    }

    // Fixture members outlive the skies held in the test bodies, so the template handles stay
    // resolvable while those skies exist.
    const std::unique_ptr<tSkyGeomTemplate> m_template = NewNamed<tSkyGeomTemplate>();
    const std::unique_ptr<tSkyGeomTemplate> m_otherTemplate = NewNamed<tSkyGeomTemplate>();
};

// Four entries cover the distinct cases: a pre-scene template, an empty pre-scene handle, an
// effect that follows the viewer, and an effect placed in the world. The copy is not reset here,
// so its instances must come from the read itself.
TEST_F(eSkyTest, ASkyReadsBackItsListsAndBuildsOneInstancePerEntry)
{
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    Append(sky->GetPreSceneTemplates(), m_template.get());
    Append(sky->GetPreSceneTemplates(), TemplateHandle());
    AddEffect(*sky, m_template.get(), 2.5f);
    // The scale of 0 is deliberate: the instance must come out at eGeom::kMinScale instead.
    eSkyGeomTemplate* const placed = AddEffect(*sky, m_otherTemplate.get(), 0.0f);
    placed->SetWorldRelative(true);
    placed->SetPosition(mVec3(10.0f, -20.0f, 30.0f));
    placed->SetHeading(90.0f);
    placed->SetPitch(-45.0f);

    const std::unique_ptr<eSky> copy = ReadBack(*sky);
    ASSERT_EQ(copy->GetPreSceneGeoms().GetSize(), 2);
    const eGeom* const preScene = copy->GetPreSceneGeoms()[0];
    ASSERT_NE(preScene, nullptr);
    EXPECT_EQ(preScene->GetTemplate(), m_template.get());
    EXPECT_EQ(preScene->GetOwner(), copy.get());
    // kGeomSky is expected on instances that go with the viewer. The world-relative one further
    // down must lack it.
    EXPECT_NE(preScene->GetGeomFlags() & eGeom::kGeomSky, 0u);
    EXPECT_EQ(preScene->GetScale(), 1.0f);
    EXPECT_EQ(copy->GetPreSceneGeoms()[1], nullptr) << "an unresolved template leaves its slot empty";

    ASSERT_EQ(copy->GetEffectTemplates().GetSize(), 2);
    const eSkyGeomTemplate* const readPlaced = copy->GetEffectTemplates()[1];
    EXPECT_EQ(readPlaced->GetOwner(), copy.get());
    EXPECT_EQ(readPlaced->GetGeomTemplate().Get(), m_otherTemplate.get());
    EXPECT_TRUE(readPlaced->IsWorldRelative());
    EXPECT_EQ(readPlaced->GetPosition(), mVec3(10.0f, -20.0f, 30.0f));
    EXPECT_EQ(readPlaced->GetHeading(), 90.0f);
    EXPECT_EQ(readPlaced->GetPitch(), -45.0f);

    ASSERT_EQ(copy->GetEffectGeoms().GetSize(), 2);
    const eGeom* const glow = copy->GetEffectGeoms()[0];
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetScale(), 2.5f);
    EXPECT_NE(glow->GetGeomFlags() & eGeom::kGeomSky, 0u);
    const eGeom* const fixed = copy->GetEffectGeoms()[1];
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetScale(), eGeom::kMinScale) << "a scale of 0 keeps the instance drawable";
    EXPECT_EQ(fixed->GetGeomFlags() & eGeom::kGeomSky, 0u);
    mBasis basis;
    // The expected frame is built from the entry's own heading and pitch. It is compared with a
    // tolerance because rotation terms are rounded floating-point results.
    basis.SetHP(90.0f, -45.0f);
    EXPECT_TRUE(fixed->GetLocalToWorld().ApproxEqual(mOCS(mVec3(10.0f, -20.0f, 30.0f), basis), 1e-5f));
}

TEST_F(eSkyTest, AVersion4SkyMakesOneEntryPerStoredTemplateWithTheSharedScale)
{
    OldSky stored;
    // Differs from the usual scale of 1, so finding 3 on both entries shows that the single stored
    // value reached each of them.
    stored.sharedScale = 3.0f;
    stored.preScene = {m_template.get()};
    stored.effects = {m_template.get(), m_otherTemplate.get()};
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { stored.Write(file); },
                              [&](cFile& file) { return sky->Read(file, &m_pool); }));

    ASSERT_EQ(sky->GetPreSceneTemplates().GetSize(), 1);
    ASSERT_EQ(sky->GetEffectTemplates().GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        const eSkyGeomTemplate* const entry = sky->GetEffectTemplates()[i];
        EXPECT_EQ(entry->GetGeomTemplate().Get(), stored.effects[size_t(i)].Get());
        EXPECT_EQ(entry->GetOwner(), sky.get());
        EXPECT_EQ(entry->GetScale(), 3.0f);
        // Version 4 stores no placement, so the entries have to keep the defaults: not world
        // relative, at the origin.
        EXPECT_FALSE(entry->IsWorldRelative());
        EXPECT_EQ(entry->GetPosition(), mVec3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(sky->GetEffectGeoms()[i], nullptr);
        EXPECT_EQ(sky->GetEffectGeoms()[i]->GetScale(), 3.0f);
    }
}

// In version 3 the instances are stored beside the pre-scene templates. The stored geom has been
// given no template, yet the one at index 0 must come back with the template at index 0.
TEST_F(eSkyTest, AVersion3SkyKeepsItsStoredInstancesUnderTheirTemplates)
{
    tTestDynamicGeom geom;
    OldSky stored;
    stored.version = 3;
    stored.preScene = {m_template.get()};
    stored.geoms = {&geom};
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { stored.Write(file); },
                              [&](cFile& file) { return sky->Read(file, &m_pool); }));

    ASSERT_EQ(sky->GetPreSceneGeoms().GetSize(), 1);
    ASSERT_NE(sky->GetPreSceneGeoms()[0], nullptr);
    EXPECT_EQ(sky->GetPreSceneGeoms()[0]->GetTemplate(), m_template.get());
    // A version 3 block has no effect list, so nothing may be made up for it.
    EXPECT_EQ(sky->GetEffectTemplates().GetSize(), 0);
}

// A refused block leaves the sky empty, not half read.
TEST_F(eSkyTest, ABadVersionOrCountFailsTheReadAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        unsigned int version;
        int claimedCount;
    };
    const Case cases[] = {
        {"version 2", 2, -1},
        {"version 6", 6, -1},
        {"a pre-scene count beyond the block", 4, 1000000},
    };
    // The sky is filled and reset before the bad read, so empty lists afterwards mean that the
    // read cleared them. Those lists are checked only for the bad count; for the bad versions the
    // test asks just that the read fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldSky stored;
        stored.version = c.version;
        stored.claimedCount = c.claimedCount;
        stored.preScene = {m_template.get()};
        stored.effects = {m_template.get()};
        const std::unique_ptr<eSky> sky = NewNamed<eSky>();
        Append(sky->GetPreSceneTemplates(), m_template.get());
        AddEffect(*sky, m_template.get(), 1.0f);
        sky->Reset(&m_pool, false);
        const bool read = WriteThenRead([&](cFile& file) { stored.Write(file); },
                                        [&](cFile& file) { return sky->Read(file, &m_pool); });
        EXPECT_FALSE(read);
        if (c.claimedCount >= 0) {
            EXPECT_EQ(sky->GetPreSceneTemplates().GetSize(), 0);
            EXPECT_EQ(sky->GetEffectTemplates().GetSize(), 0);
            EXPECT_EQ(sky->GetPreSceneGeoms().GetSize(), 0);
            EXPECT_EQ(sky->GetEffectGeoms().GetSize(), 0);
        }
    }
}

TEST_F(eSkyTest, ResetKeepsUnchangedInstancesAndEmptiesRemovedEntries)
{
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    Append(sky->GetPreSceneTemplates(), m_template.get());
    AddEffect(*sky, m_template.get(), 1.0f);
    AddEffect(*sky, m_template.get(), 1.0f);
    sky->Reset(&m_pool, false);
    const eGeom* const kept = sky->GetPreSceneGeoms()[0];
    ASSERT_NE(kept, nullptr);

    // Setting the slot to null keeps the list's length, so the second entry stays at index 1 and
    // the instance lists can be checked by position.
    sky->GetEffectTemplates().Set(0, nullptr);
    sky->GetEffectTemplates()[1]->SetGeomTemplate(m_otherTemplate.get());
    sky->Reset(&m_pool, false);
    // Pointer equality shows the instance was kept, not rebuilt from the same template. The effect
    // whose template changed must instead have an instance of the new one.
    EXPECT_EQ(sky->GetPreSceneGeoms()[0], kept);
    EXPECT_EQ(sky->GetEffectGeoms()[0], nullptr);
    ASSERT_NE(sky->GetEffectGeoms()[1], nullptr);
    EXPECT_EQ(sky->GetEffectGeoms()[1]->GetTemplate(), m_otherTemplate.get());

    // Emptying the handle leaves the slot in place, and its instance must go at the next Reset.
    sky->GetPreSceneTemplates()[0] = TemplateHandle();
    sky->Reset(&m_pool, false);
    EXPECT_EQ(sky->GetPreSceneGeoms()[0], nullptr);
}

// A copy holds entries and instances of its own: destroying the source leaves them whole.
TEST_F(eSkyTest, ACopyOwnsItsOwnEntriesAndInstances)
{
    std::unique_ptr<eSky> sky = NewNamed<eSky>();
    Append(sky->GetPreSceneTemplates(), m_template.get());
    AddEffect(*sky, m_template.get(), 4.0f);
    sky->Reset(&m_pool, false);
    const std::unique_ptr<eSky> copy = NewNamed<eSky>();
    *copy = *sky;

    ASSERT_EQ(copy->GetEffectTemplates().GetSize(), 1);
    EXPECT_NE(copy->GetEffectTemplates()[0], sky->GetEffectTemplates()[0]);
    EXPECT_EQ(copy->GetEffectTemplates()[0]->GetOwner(), copy.get());
    ASSERT_EQ(copy->GetPreSceneGeoms().GetSize(), 1);
    EXPECT_NE(copy->GetPreSceneGeoms()[0], sky->GetPreSceneGeoms()[0]);
    // From here on, an entry shared with the source would be a dangling pointer. The scale is read
    // first, and then a Reset has to work from the copy's entries alone.
    sky.reset();
    EXPECT_EQ(copy->GetEffectTemplates()[0]->GetScale(), 4.0f);
    copy->Reset(&m_pool, false);
    ASSERT_NE(copy->GetEffectGeoms()[0], nullptr);
    EXPECT_EQ(copy->GetEffectGeoms()[0]->GetScale(), 4.0f);
}

TEST_F(eSkyTest, PositionHeadingAndPitchApplyOnlyToAWorldRelativeEntry)
{
    eSkyGeomTemplate entry(nullptr);
    // The property group belongs to the class, so each descriptor is handed the entry it should
    // judge.
    const cPropertyGroup* const group = eSkyGeomTemplate::Properties();
    for (const char* name : {"Position", "Heading", "Pitch"}) {
        SCOPED_TRACE(name);
        const cPropertyDesc* const desc = group->FindProperty(name);
        ASSERT_NE(desc, nullptr);
        // Set back to false for each name, because the previous round left the entry world
        // relative.
        entry.SetWorldRelative(false);
        EXPECT_FALSE(desc->IsApplicable(entry));
        entry.SetWorldRelative(true);
        EXPECT_TRUE(desc->IsApplicable(entry));
    }
}

} // namespace
