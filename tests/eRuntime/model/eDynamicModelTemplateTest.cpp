/*
 * Checks the template from which dynamic models are made: its type record and properties, its
 * defaults, how Reset fits it to a mesh, its file form, copying and the visiting of references.
 * The fixture holds two templates, the scene's own, which mostly serves as the source, and m_read,
 * which receives what is read or copied. File tests pass a writing function to ReadInto, which
 * lets a template read the result back; WriteOld produces the layouts of earlier versions field by
 * field. Many expectations rest on Reset, which resolves node names, sizes the look-at list and
 * creates the keyframed controller template, and which also takes effect after a read.
 */
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "model/DynamicModelSample.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A physics controller template that remembers the mesh it was last given.
class tMeshRecordingTemplate : public cReflected<tMeshRecordingTemplate, eKeyframedControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tMeshRecordingTemplate",
        .friendlyName = "Mesh Recording Template", .id = 706};

    explicit tMeshRecordingTemplate(cBase* owner) : cReflected(owner) {}

    // Records the handle and does not call the base, so the test sees just what the owning
    // template passed in.
    void SetMesh(cHandleT<eMesh> mesh) override { lastMesh = mesh; }

    cHandleT<eMesh> lastMesh;
};

// Copies the names into standard strings, which the test macros can compare and print as a whole
// list.
std::vector<std::string> Names(const cArray<cName>& names)
{
    std::vector<std::string> out;
    for (int i = 0; i < names.GetSize(); ++i) {
        out.push_back(names[i].Get());
    }
    return out;
}

std::vector<int> Indices(const cArray<int16_t>& indices)
{
    std::vector<int> out;
    for (int i = 0; i < indices.GetSize(); ++i) {
        out.push_back(indices[i]);
    }
    return out;
}

// Replaces the list of names only. The node indices that belong to them are resolved by the next
// Reset, so a test that checks indices has to reset or read first.
void SetNodeNames(eDynamicModelTemplate& modelTemplate, const std::vector<std::string>& names)
{
    cArray<cName>& list = modelTemplate.GetNodeControllerNames();
    list.SetSize(int(names.size()), cName());
    for (size_t i = 0; i < names.size(); ++i) {
        list[int(i)] = cName(names[i].c_str());
    }
}

// The entry at index must not be empty, since it is used without a check. GetName writes into the
// caller's buffer, hence the local array.
std::string LookAtName(const eDynamicModelTemplate& modelTemplate, int index)
{
    char name[256] = {};
    modelTemplate.GetLookAtTemplates().Get(index)->GetName(name);
    return name;
}

// Gives the tests a mesh with three look-at records and a second template to read or copy into. In
// the sample mesh the node names Root, Spine and Head resolve to 0, 1 and 2.
class eDynamicModelTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MeshParts parts = SampleMeshParts();
        // The two extra records are copies of the sample's one, differing in name and node only.
        // They are taken before the list is replaced.
        eDynamicMeshLookAt second = parts.lookAts[0];
        second.name = cName("Spine");
        second.node = 1;
        eDynamicMeshLookAt third = parts.lookAts[0];
        third.name = cName("Tail");
        third.node = 3;
        // The sample's own record, Head, ends up in the middle. Look-at index 0 is then Spine on
        // node 1, which keeps the record index apart from the node index in the checks.
        parts.lookAts = {second, parts.lookAts[0], third};
        m_scene.Build(parts);
        m_scene.Register(m_read);
    }
    // TearDown runs before the fixture's members are destroyed, so the scene's pool still exists
    // when m_read goes.
    void TearDown() override { delete m_read; }

    // Has write fill a file and target read it back, both inside an outer block. The result is
    // false when the read fails, which the tests of bad blocks rely on.
    template <class Write>
    bool ReadInto(eDynamicModelTemplate* target, Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("template.gt"), write,
            [&](cFile& file) { return target->Read(file, &m_scene.pool); });
    }

    // A block of version as an older tool wrote it: mesh, no skins, the fields of that
    // version with second pass fade 40, 2 partial controllers, no look-at templates, the
    // node names "Head" and "Nope", near fade 6, and what version 9 carried besides.
    void WriteOld(cFile& file, unsigned int version, bool colorStream, int skippedObjects) const
    {
        // The version stamped on the block is what the reader goes by; the conditions below must
        // match the fields it expects for that version, in the same order.
        cWriteBlock block(file, version);
        // The qualified call writes just the base class's part, in the base's current form. Only
        // the fields of the derived template take an old layout.
        m_scene.modelTemplate->eDynamicGeomTemplate::Write(file);
        cHandleT<eDynamicMesh>(m_scene.mesh).Write(block);
        block.Write(0);
        if (version < 12) {
            cHandleT<eSkin>(m_scene.skin).Write(block);
        }
        if (version <= 12) {
            block.Write(colorStream);
        }
        // Cast Shadows, which is present in all versions written here. From version 17 on the Z
        // Sort flag follows it.
        block.Write(true);
        if (version >= 17) {
            block.Write(true);
        }
        block.Write(40.0f);
        block.Write(2);
        block.Write(0);
        if (version <= 9) {
            // Writes the count as given but at most two objects after it. With 0x10000000 the
            // block claims 268435456 objects and holds two, which is how the test of bad blocks
            // gets a count that cannot be true.
            block.Write(skippedObjects);
            for (int i = 0; i < std::min(skippedObjects, 2); ++i) {
                block.WriteBase(m_read);
            }
        }
        block.Write(2);
        cName("Head").Write(block);
        cName("Nope").Write(block);
        block.Write(false);
        block.Write(6.0f);
        if (version >= 11) {
            block.Write(0);
        }
        // The shadow extrude distance; readers of earlier versions have to fall back to the
        // default of 3.
        if (version >= 14) {
            block.Write(0.5f);
        }
        if (version >= 16) {
            block.WriteBase(nullptr);
        }
    }

    TemporaryDataFolder m_folder;
    // Must stay declared before m_read, whose initializer already uses the scene's pool.
    DynamicModelScene m_scene {0x706};
    eDynamicModelTemplate* m_read = eDynamicModelTemplate::New(&m_scene.pool, nullptr);
};

} // namespace

// Stands outside the unnamed namespace because an explicit instantiation must be in the template's
// own enclosing namespace.
template class cReflected<tMeshRecordingTemplate, eKeyframedControllerTemplate>;

TEST_F(eDynamicModelTemplateTest, TypeRecordPropertyGroupsAndInstanceType)
{
    const cType* const type = eDynamicModelTemplate::Type();
    EXPECT_EQ(cType::GetTypeFromId(44), type);
    EXPECT_STREQ(type->GetName(), "eDynamicModelTemplate");
    EXPECT_STREQ(type->GetFriendlyName(), "Dynamic Model Template");
    EXPECT_EQ(type->GetParentType(), eDynamicGeomTemplate::Type());
    EXPECT_STREQ(type->GetFileExtension(), "gt");
    EXPECT_EQ(m_read->GetInstanceType(), eDynamicModel::Type());

    std::vector<std::vector<std::string>> groups;
    // Walks from the template's last group back through the parents and stops at the base type's
    // groups, so the list holds only what this type adds, in reverse order.
    const cPropertyGroup* group = eDynamicModelTemplate::Properties();
    for (; group != eDynamicGeomTemplate::Properties(); group = group->GetParent()) {
        // Ends the test if the chain runs out before the base type's groups are met; otherwise the
        // loop body would use a null group.
        ASSERT_NE(group, nullptr);
        // The group's name goes first in its list, followed by the names of its properties.
        std::vector<std::string> names {group->GetName()};
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            names.push_back(desc->GetName());
        }
        groups.push_back(names);
    }
    EXPECT_EQ(groups, (std::vector<std::vector<std::string>> {
                          {"Scorch Effects", "Increase 2nd Pass Alpha", "Decrease 2nd Pass Alpha", "Blacken",
                              "Blacken Intensity"},
                          {"LOD", "Second Pass Fade Distance", "Near Fade Distance", "Shadow Extrude Distance"},
                          {"General", "Mesh", "Never Draw Shadow", "Cast Shadows", "Z Sort",
                              "Partial Animation Controllers", "Skins", "LookAt Controller Templates",
                              "Node Controller Names", "Physics Controller Templates",
                              "Keyframed Controller Template"},
                      }));
    const cPropertyDesc* const intensity = eDynamicModelTemplate::Properties()->FindProperty("Blacken Intensity");
    ASSERT_NE(intensity, nullptr);
    // Blacken is set by default, so it has to be cleared before the intensity stops being
    // applicable.
    m_read->SetBlacken(false);
    EXPECT_FALSE(intensity->IsApplicable(*m_read)) << "editable only while Blacken is set";
}

TEST_F(eDynamicModelTemplateTest, ConstructedWithTheDefaults)
{
    // SetUp registers m_read but does not reset it, so these are the constructor's values. The
    // older file forms depend on some of them: a version without a shadow extrude distance must
    // yield the 3 seen here.
    EXPECT_EQ(m_read->GetSecondPassFadeDistance(), 1000.0f);
    EXPECT_EQ(m_read->GetNearFadeDistance(), 0.0f);
    EXPECT_EQ(m_read->GetShadowExtrudeDistance(), 3.0f);
    EXPECT_EQ(m_read->GetPartialAnimationControllerCount(), 0);
    EXPECT_FALSE(m_read->IsCastShadows() || m_read->IsNeverDrawShadow() || m_read->IsZSort());
    EXPECT_FALSE(m_read->IsIncreaseSecondPassAlpha() || m_read->IsDecreaseSecondPassAlpha());
    EXPECT_TRUE(m_read->IsBlacken());
    EXPECT_EQ(m_read->GetBlackenIntensity(), 0.2f);
    EXPECT_EQ(m_read->GetKeyframedControllerTemplate(), nullptr) << "made by Reset";
}

TEST_F(eDynamicModelTemplateTest, ResetFitsTheLookAtTemplatesAndNodeIndicesToTheMesh)
{
    eDynamicModelTemplate& modelTemplate = *m_scene.modelTemplate;
    // Two entries against the mesh's three look-at records, so Reset has to add one.
    modelTemplate.GetLookAtTemplates().SetSize(2);
    modelTemplate.GetLookAtTemplates().Set(0, eDynamicModelLookAtTemplate::New(&m_scene.pool, nullptr));
    SetNodeNames(modelTemplate, {"Head", "Nope", "Root"});
    modelTemplate.Reset(&m_scene.pool, true);

    const cBaseArrayT<eDynamicModelLookAtTemplate>& lookAts = modelTemplate.GetLookAtTemplates();
    ASSERT_EQ(lookAts.GetSize(), 3) << "one per look-at record of the mesh";
    EXPECT_EQ(LookAtName(modelTemplate, 0), "Spine");
    EXPECT_EQ(lookAts.Get(1), nullptr) << "empty entries stay empty";
    EXPECT_EQ(lookAts.Get(2), nullptr);
    // Head is node 2 and Root is node 0. An unknown name keeps its place with -1, so entry i of
    // the indices still belongs to entry i of the names.
    EXPECT_EQ(Indices(modelTemplate.GetNodeControllerIndices()), (std::vector<int> {2, -1, 0}))
        << "a name the mesh does not have resolves to -1";

    eKeyframedControllerTemplate* const keyframed = modelTemplate.GetKeyframedControllerTemplate();
    ASSERT_NE(keyframed, nullptr);
    EXPECT_EQ(keyframed->GetOwner(), &modelTemplate);
    // A second Reset must not replace the controller template, or pointers to it held elsewhere
    // would be left dangling.
    modelTemplate.Reset(&m_scene.pool, false);
    EXPECT_EQ(modelTemplate.GetKeyframedControllerTemplate(), keyframed) << "made once";

    modelTemplate.SetMesh({});
    modelTemplate.Reset(&m_scene.pool, false);
    EXPECT_EQ(modelTemplate.GetLookAtTemplates().GetSize(), 0) << "no mesh: no look-at templates";
}

TEST_F(eDynamicModelTemplateTest, ResetHandsTheMeshToThePhysicsControllerTemplates)
{
    eDynamicModelTemplate& modelTemplate = *m_scene.modelTemplate;
    auto* const recording = tMeshRecordingTemplate::New(&m_scene.pool, nullptr);
    // An empty entry comes first, so Reset has to step over it and still reach the real template
    // behind it.
    modelTemplate.GetPhysicsControllerTemplates().Add(nullptr);
    modelTemplate.GetPhysicsControllerTemplates().Add(recording);
    modelTemplate.Reset(&m_scene.pool, false);
    EXPECT_EQ(recording->lastMesh.Get(), m_scene.mesh);
    // The template was created without an owner; Reset makes the model template its owner.
    EXPECT_EQ(recording->GetOwner(), &modelTemplate);

    char label[cPropertyListParams::kLabelSize];
    modelTemplate.GetPhysicsControllerType(0, label);
    EXPECT_STREQ(label, "<none>");
    modelTemplate.GetPhysicsControllerType(1, label);
    // The label for a filled entry is the friendly name of its type, not the type name.
    EXPECT_STREQ(label, "Mesh Recording Template");
}

TEST_F(eDynamicModelTemplateTest, TheCurrentFormRoundTrips)
{
    eDynamicModelTemplate& source = *m_scene.modelTemplate;
    // The values set from here on differ from the defaults, so a field lost in writing or reading
    // would show up as its default.
    source.SetFadeDistance(900.0f);
    source.SetSecondPassFadeDistance(50.0f);
    source.SetNearFadeDistance(2.0f);
    source.SetShadowExtrudeDistance(4.5f);
    source.SetPartialAnimationControllerCount(3);
    source.SetCastShadows(true);
    source.SetZSort(true);
    source.SetNeverDrawShadow(true);
    // Only one of the two alpha flags is set, so a reader that swaps them fails the checks below.
    source.SetIncreaseSecondPassAlpha(true);
    source.SetBlacken(false);
    source.SetBlackenIntensity(0.7f);
    SetNodeNames(source, {"Spine", "Root"});
    source.GetPhysicsControllerTemplates().Add(tMeshRecordingTemplate::New(&m_scene.pool, nullptr));
    source.Reset(&m_scene.pool, false);
    // Goes in at index 1 while entries 0 and 2 are left alone, so the file has to keep the
    // position of an entry and not just the entry itself.
    auto* const lookAt = eDynamicModelLookAtTemplate::New(&m_scene.pool, nullptr);
    lookAt->SetMaxPitch(30.0f);
    source.GetLookAtTemplates().Set(1, lookAt);

    ASSERT_TRUE(ReadInto(m_read, [&](cFile& file) { source.Write(file); }));
    EXPECT_STREQ(m_read->GetName(), "SampleTemplate");
    EXPECT_EQ(m_read->GetMesh().Get(), m_scene.mesh);
    ASSERT_EQ(m_read->GetSkins().GetSize(), 1);
    EXPECT_EQ(m_read->GetSkins()[0].Get(), m_scene.skin);
    EXPECT_EQ(m_read->GetFadeDistance(), 900.0f);
    EXPECT_EQ(m_read->GetSecondPassFadeDistance(), 50.0f);
    EXPECT_EQ(m_read->GetNearFadeDistance(), 2.0f);
    EXPECT_EQ(m_read->GetShadowExtrudeDistance(), 4.5f);
    EXPECT_EQ(m_read->GetPartialAnimationControllerCount(), 3);
    EXPECT_TRUE(m_read->IsCastShadows() && m_read->IsZSort() && m_read->IsNeverDrawShadow());
    EXPECT_TRUE(m_read->IsIncreaseSecondPassAlpha());
    EXPECT_FALSE(m_read->IsDecreaseSecondPassAlpha());
    EXPECT_FALSE(m_read->IsBlacken());
    EXPECT_EQ(m_read->GetBlackenIntensity(), 0.7f);
    EXPECT_EQ(Names(m_read->GetNodeControllerNames()), (std::vector<std::string> {"Spine", "Root"}));
    EXPECT_EQ(Indices(m_read->GetNodeControllerIndices()), (std::vector<int> {1, 0})) << "Reset after reading";
    ASSERT_EQ(m_read->GetLookAtTemplates().GetSize(), 3);
    ASSERT_NE(m_read->GetLookAtTemplates().Get(1), nullptr);
    EXPECT_EQ(m_read->GetLookAtTemplates().Get(1)->GetMaxPitch(), 30.0f);
    // The name is that of the mesh's look-at record at the same index.
    EXPECT_EQ(LookAtName(*m_read, 1), "Head");
    ASSERT_EQ(m_read->GetPhysicsControllerTemplates().GetSize(), 1);
    // The object comes back as its own derived type, so the file must carry the type and not just
    // the fields.
    EXPECT_TRUE(m_read->GetPhysicsControllerTemplates().Get(0)->IsA(tMeshRecordingTemplate::Type()));
    ASSERT_NE(m_read->GetKeyframedControllerTemplate(), nullptr);
    // Reading gives the template a controller template of its own and does not share the source's.
    EXPECT_NE(m_read->GetKeyframedControllerTemplate(), source.GetKeyframedControllerTemplate());
}

TEST_F(eDynamicModelTemplateTest, OlderFormsFillWhatTheyLack)
{
    struct Case {
        unsigned int version;
        int skippedObjects;
        float secondPassFade; // the fade distance (1000) stands in up to version 14
        float shadowExtrude;
        bool zSort;
    };
    // WriteOld stores 40 as the second pass fade in all versions, yet up to version 14 the result
    // is 1000: the stored number is read past and replaced. The extrude distance of 0.5 is written
    // from version 14 on, and the Z Sort flag from 17 on.
    const Case cases[] = {
        {9, 2, 1000.0f, 3.0f, false},
        {11, 0, 1000.0f, 3.0f, false},
        {14, 0, 1000.0f, 0.5f, false},
        {15, 0, 40.0f, 0.5f, false},
        {17, 0, 40.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        // A new template for each version, so that a field the version lacks shows its default and
        // not a value left by the round before.
        eDynamicModelTemplate* const fresh = eDynamicModelTemplate::New(&m_scene.pool, nullptr);
        ASSERT_TRUE(ReadInto(fresh, [&](cFile& file) { WriteOld(file, c.version, false, c.skippedObjects); }));
        EXPECT_EQ(fresh->GetMesh().Get(), m_scene.mesh);
        EXPECT_EQ(fresh->GetSecondPassFadeDistance(), c.secondPassFade);
        EXPECT_EQ(fresh->GetShadowExtrudeDistance(), c.shadowExtrude);
        EXPECT_EQ(fresh->IsZSort(), c.zSort);
        EXPECT_TRUE(fresh->IsCastShadows());
        EXPECT_EQ(fresh->GetPartialAnimationControllerCount(), 2);
        EXPECT_EQ(fresh->GetNearFadeDistance(), 6.0f);
        // Head resolves to node 2 and Nope to none, which shows that an old form is also fitted to
        // the mesh after reading.
        EXPECT_EQ(Indices(fresh->GetNodeControllerIndices()), (std::vector<int> {2, -1}));
        EXPECT_TRUE(fresh->IsBlacken()) << "the scorch settings keep their defaults";
        // WriteOld stores no keyframed controller template in any version, so the one found here
        // was made while reading.
        EXPECT_NE(fresh->GetKeyframedControllerTemplate(), nullptr);
        delete fresh;
    }
}

// The old template setting moves onto a mesh that has visibility data and no skin.
TEST_F(eDynamicModelTemplateTest, AnOldColorStreamSettingMovesOntoARigidMesh)
{
    // The sample mesh with its skin data and first slot's morph targets removed; the rest stays as
    // it is for the skinned case.
    MeshParts rigid = SampleMeshParts();
    rigid.skinVerts.clear();
    rigid.slots[0].skinLists.clear();
    rigid.slots[0].morphTargets.clear();
    struct Case {
        const char* what;
        bool skinned;
        unsigned int version;
        bool stored;
        bool expected;
    };
    // In the last case stored is true, but WriteOld writes the setting only up to version 12, so
    // it never reaches the file. The skinned case does store it, and there the mesh is what turns
    // it down.
    const Case cases[] = {
        {"rigid mesh, version 12", false, 12, true, true},
        {"rigid mesh, stored clear", false, 12, false, false},
        {"skinned mesh", true, 12, true, false},
        {"version 13 holds no setting", false, 13, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one mesh and the first one leaves the setting on, so it is cleared
        // before the next block is read.
        m_scene.mesh->SetUsesColorStream(false);
        BuildMesh(c.skinned ? SampleMeshParts() : rigid, *m_scene.mesh);
        ASSERT_TRUE(ReadInto(m_read, [&](cFile& file) { WriteOld(file, c.version, c.stored, 0); }));
        EXPECT_EQ(m_scene.mesh->UsesColorStream(), c.expected);
        EXPECT_EQ(m_read->CanUseColorStream(), c.expected);
    }
}

// Versions outside 9 to 18 and counts beyond what the block or a model can hold leave the
// template as it was.
TEST_F(eDynamicModelTemplateTest, BadBlocksFailAndChangeNothing)
{
    // A known state that differs from the defaults and from what the blocks hold, so a partly
    // applied read would show. It is set once: each failing case must leave it intact for the
    // next.
    m_read->SetMesh(cHandleT<eDynamicMesh>(m_scene.mesh));
    m_read->SetNearFadeDistance(3.0f);
    m_read->SetPartialAnimationControllerCount(1);
    SetNodeNames(*m_read, {"Head"});
    // Captures v by value, because the returned function runs after this call has ended.
    const auto version = [&](unsigned int v) { return [this, v](cFile& file) { WriteOld(file, v, false, 0); }; };
    // A version 18 block up to the partial controller count, then what follows.
    const auto partialCount = [&](int count, int skins) {
        // count and skins are copied for the same reason; a reference to them would dangle by the
        // time the block is written.
        return [this, count, skins](cFile& file) {
            cWriteBlock block(file, 18);
            m_scene.modelTemplate->eDynamicGeomTemplate::Write(file);
            // A null mesh handle. If a failing read stored it before reaching the bad count, the
            // check on the mesh would fail.
            cHandle().Write(block);
            // No skin handles follow this count. With 0 the block is consistent up to the partial
            // controller count; with 0x10000000 it promises far more handles than it holds.
            block.Write(skins);
            block.Write(false);
            block.Write(false);
            block.Write(1.0f);
            block.Write(count);
            block.Write(0);
            block.Write(0);
        };
    };
    struct Case {
        const char* what;
        std::function<void(cFile&)> write;
    };
    // Versions 8 and 19 are the nearest ones outside the accepted range. The counts test both
    // directions: too large, negative, and larger than the data behind them.
    const Case cases[] = {
        {"version 8", version(8)},
        {"version 19", version(19)},
        {"nine partial controllers", partialCount(9, 0)},
        {"a negative partial controller count", partialCount(-1, 0)},
        {"more skins than the block holds", partialCount(0, 0x10000000)},
        {"skipped objects beyond the block", [this](cFile& file) { WriteOld(file, 9, false, 0x10000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a message logged by an earlier case cannot satisfy the
        // check below.
        const LogCapture log;
        EXPECT_FALSE(ReadInto(m_read, c.write));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(m_read->GetMesh().Get(), m_scene.mesh);
        EXPECT_EQ(m_read->GetNearFadeDistance(), 3.0f);
        EXPECT_EQ(m_read->GetPartialAnimationControllerCount(), 1);
        EXPECT_EQ(Names(m_read->GetNodeControllerNames()), (std::vector<std::string> {"Head"}));
    }
}

// A copy owns copies of the controller templates: destroying the source leaves it whole.
TEST_F(eDynamicModelTemplateTest, ACopyOwnsItsControllerTemplates)
{
    // A template made for this test, not the scene's, because it is deleted halfway through.
    eDynamicModelTemplate* const source = eDynamicModelTemplate::New(&m_scene.pool, nullptr);
    source->SetMesh(cHandleT<eDynamicMesh>(m_scene.mesh));
    source->GetSkins().SetSize(1, cHandleT<eSkin>(m_scene.skin));
    source->GetPhysicsControllerTemplates().Add(tMeshRecordingTemplate::New(&m_scene.pool, nullptr));
    source->Reset(&m_scene.pool, false);
    // Set after Reset, which has sized this new template's list to the look-at records of the
    // mesh.
    source->GetLookAtTemplates().Set(0, eDynamicModelLookAtTemplate::New(&m_scene.pool, nullptr));
    source->GetLookAtTemplates().Get(0)->SetMinHeading(-45.0f);
    source->SetShadowExtrudeDistance(7.0f);
    SetNodeNames(*source, {"Spine"});

    *m_read = *source;
    // Points at the copy's entry, not the source's, so it stays valid after the source is deleted.
    const eDynamicModelLookAtTemplate* const lookAt = m_read->GetLookAtTemplates().Get(0);
    ASSERT_NE(lookAt, nullptr);
    EXPECT_NE(lookAt, source->GetLookAtTemplates().Get(0));
    // The copied entry must name the new template as its owner, not the one it was copied from.
    EXPECT_EQ(lookAt->GetOwner(), m_read);
    ASSERT_NE(m_read->GetKeyframedControllerTemplate(), nullptr);
    EXPECT_NE(m_read->GetKeyframedControllerTemplate(), source->GetKeyframedControllerTemplate());
    EXPECT_NE(m_read->GetPhysicsControllerTemplates().Get(0), source->GetPhysicsControllerTemplates().Get(0));
    // The checks that follow read the copy after its source is gone. Had the copy shared the
    // controller templates, they would be reading destroyed objects.
    delete source;

    EXPECT_EQ(lookAt->GetMinHeading(), -45.0f);
    EXPECT_EQ(m_read->GetShadowExtrudeDistance(), 7.0f);
    EXPECT_EQ(m_read->GetMesh().Get(), m_scene.mesh);
    EXPECT_EQ(m_read->GetSkins()[0].Get(), m_scene.skin);
    EXPECT_EQ(Names(m_read->GetNodeControllerNames()), (std::vector<std::string> {"Spine"}));
    EXPECT_TRUE(m_read->GetPhysicsControllerTemplates().Get(0)->IsA(tMeshRecordingTemplate::Type()));
}

TEST_F(eDynamicModelTemplateTest, ChoosingAMeshNamesAnUnnamedTemplate)
{
    const cPropertyDesc* const mesh = eDynamicModelTemplate::Properties()->FindProperty("Mesh");
    ASSERT_NE(mesh, nullptr);
    // Setting the value and announcing the change are two steps; the name is checked after
    // NotifyChanged, as an editor would call it.
    ASSERT_TRUE(mesh->SetValue(*m_read, cHandleT<eDynamicMesh>(m_scene.mesh)));
    mesh->NotifyChanged(*m_read);
    EXPECT_STREQ(m_read->GetName(), "SampleMesh");
    // The mesh is still set here, so the second notification could rename the template again; it
    // must not once there is a name.
    m_read->SetName("Own");
    mesh->NotifyChanged(*m_read);
    EXPECT_STREQ(m_read->GetName(), "Own") << "a named template keeps its name";
}

TEST_F(eDynamicModelTemplateTest, VisitsMeshSkinsAndOwnedTemplatesButNotTheKeyframedOne)
{
    eDynamicModelTemplate& modelTemplate = *m_scene.modelTemplate;
    auto* const lookAt = eDynamicModelLookAtTemplate::New(&m_scene.pool, nullptr);
    modelTemplate.GetLookAtTemplates().Set(1, lookAt);
    auto* const physics = tMeshRecordingTemplate::New(&m_scene.pool, nullptr);
    modelTemplate.GetPhysicsControllerTemplates().Add(physics);
    std::vector<cBase*> visited;
    // The visitor is handed its context as an untyped pointer, so the list passed to
    // VisitReferences is cast back here.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    modelTemplate.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    // Each referenced object reports what it references in turn; the order of the template's
    // own references is what counts here.
    const auto position = [&](const cBase* object) {
        // Gives the place of the first visit, or the size of the list when the object was not
        // visited. That makes a missing object compare greater than all found ones.
        return std::find(visited.begin(), visited.end(), object) - visited.begin();
    };
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited[0], &modelTemplate);
    EXPECT_LT(position(m_scene.mesh), position(m_scene.skin));
    EXPECT_LT(position(m_scene.skin), position(lookAt));
    EXPECT_LT(position(lookAt), position(physics));
    // Closes the chain: physics lies within the list and the others come before it, so all four
    // were visited, in the order mesh, skin, look-at, physics.
    EXPECT_LT(position(physics), std::ssize(visited));
    // A position equal to the size means not found, so the keyframed controller template is left
    // out of the visit.
    EXPECT_EQ(position(modelTemplate.GetKeyframedControllerTemplate()), std::ssize(visited));
}
