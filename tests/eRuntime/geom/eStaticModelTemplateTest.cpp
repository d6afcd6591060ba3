/*
 * Checks how a static model template resets, stores, copies, names and visits its mesh, sets and
 * level distances. The fixture registers two meshes, two material sets, a surface set and two
 * templates in one scene; m_template is mostly the source and m_read the target of reads and
 * copies. Stored forms go through ReadInto, which writes a file and reads it back with the scene's
 * pool; the bytes come from the template's own Write, from WriteOld or from deliberately wrong
 * blocks. Distance lists are set raw, so that fitting them to the mesh's level count is left to
 * Reset and Read.
 */
#include "eRuntime/geom/eStaticModelTemplate.h"

#include "geom/StaticModelTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A mesh whose data did not load: a placeholder that keeps its reference.
class tFailedMesh : public eStaticMesh {
public:
    tFailedMesh() : eStaticMesh(nullptr) { SetFlag(kFlag_LoadFailed, true); }
};

// Copies the list into a std::vector, which gtest can compare and print as a whole.
std::vector<float> Distances(const eStaticModelTemplate& modelTemplate)
{
    const cArray<float>& list = modelTemplate.GetLODDistances();
    std::vector<float> out;
    for (int i = 0; i < list.GetSize(); ++i) {
        out.push_back(list[i]);
    }
    return out;
}

// Writes through the mutable list itself, so the length need not match the mesh's level count. The
// tests rely on this to set up lists that are too short or too long.
void SetDistances(eStaticModelTemplate& modelTemplate, const std::vector<float>& distances)
{
    cArray<float>& list = modelTemplate.GetLODDistances();
    list.SetSize(static_cast<int>(distances.size()), 0.0f);
    for (size_t i = 0; i < distances.size(); ++i) {
        list[static_cast<int>(i)] = distances[i];
    }
}

class eStaticModelTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (eStaticMesh* mesh : {m_mesh3, m_mesh2}) {
            m_scene.Register(mesh);
        }
        // Different level counts, 3 and 2, let one distance list be too short for one mesh and
        // right for the other.
        m_mesh3->GetLODs().SetSize(3, eStaticMeshVisLOD());
        m_mesh2->GetLODs().SetSize(2, eStaticMeshVisLOD());
        m_mesh2->SetName("Crate");
        m_scene.Register(m_setA);
        m_scene.Register(m_setB);
        m_scene.Register(m_surfaces);
        m_scene.Register(m_template);
        m_scene.Register(m_read);
    }
    void TearDown() override
    {
        // Deleted here because m_scene and its pool are members and outlive TearDown. The
        // templates go first, then the sets and meshes they refer to.
        for (cBase* object : std::vector<cBase*> {m_read, m_template, m_surfaces, m_setB, m_setA, m_mesh2, m_mesh3}) {
            delete object;
        }
    }

    // The template's block of version as an older tool wrote it: the mesh, the set
    // handles (lists in version 3), near fade 7, distances (250) and, up to version 4,
    // the colour-stream bool.
    void WriteOld(cFile& file, unsigned int version, bool colorStream) const
    {
        cWriteBlock block(file, version);
        // The qualified call bypasses the virtual Write, so only the base class's part is written
        // and the rest of the old layout can follow by hand.
        m_template->eStaticGeomTemplate::Write(file);
        cHandleT<eStaticMesh>(m_mesh2).Write(block);
        // Version 3 stores each kind of set as a count and that many handles. Two material sets
        // are written so that a reader taking the last one, m_setB, would be noticed.
        if (version == 3) {
            block.Write(2);
            cHandleT<eModelMtlSet>(m_setA).Write(block);
            cHandleT<eModelMtlSet>(m_setB).Write(block);
            block.Write(1);
            cHandleT<eSurfaceSet>(m_surfaces).Write(block);
        } else {
            cHandleT<eModelMtlSet>(m_setA).Write(block);
            cHandleT<eSurfaceSet>(m_surfaces).Write(block);
        }
        block.Write(7.0f);
        // A count of 1 and its single distance. m_mesh2 has 2 levels, so a successful read ends
        // with 250 and 0.
        block.Write(1);
        block.Write(250.0f);
        if (version <= 4) {
            block.Write(colorStream);
        }
    }

    // Runs write on a fresh file and then target's Read on it, returning the result of the read.
    // write may be any callable that takes a cFile&, such as a lambda or a std::function.
    template <class Write>
    bool ReadInto(eStaticModelTemplate* target, Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("template.gt"), write,
            [&](cFile& file) { return target->Read(file, &m_scene.pool); });
    }

    TemporaryDataFolder m_folder;
    // Must stay above the object pointers: members are initialised in declaration order, and each
    // New call below takes the address of this scene's pool.
    StaticModelScene m_scene {0x930};
    eStaticMesh* m_mesh3 = eStaticMesh::New(&m_scene.pool, nullptr);
    eStaticMesh* m_mesh2 = eStaticMesh::New(&m_scene.pool, nullptr);
    eModelMtlSet* m_setA = eModelMtlSet::New(&m_scene.pool, nullptr);
    eModelMtlSet* m_setB = eModelMtlSet::New(&m_scene.pool, nullptr);
    eSurfaceSet* m_surfaces = eSurfaceSet::New(&m_scene.pool, nullptr);
    eStaticModelTemplate* m_template = eStaticModelTemplate::New(&m_scene.pool, nullptr);
    eStaticModelTemplate* m_read = eStaticModelTemplate::New(&m_scene.pool, nullptr);
};

} // namespace

TEST_F(eStaticModelTemplateTest, TypeRecordPropertiesAndInstanceType)
{
    const cType* const type = eStaticModelTemplate::Type();
    EXPECT_EQ(cType::GetTypeFromId(30), type);
    EXPECT_STREQ(type->GetName(), "eStaticModelTemplate");
    EXPECT_STREQ(type->GetFriendlyName(), "Static Model Template");
    EXPECT_EQ(type->GetParentType(), eStaticGeomTemplate::Type());
    EXPECT_STREQ(type->GetFileExtension(), "gt");
    EXPECT_EQ(m_template->GetInstanceType(), eStaticModel::Type());

    const cPropertyGroup* const group = eStaticModelTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), cNamed::Properties());
    // Names are gathered in list order, so a moved property fails the comparison just as a missing
    // or extra one does.
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.push_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Mesh", "Material Set", "Surface Set", "Near Fade Distance",
                         "LOD Distances"}));
}

TEST_F(eStaticModelTemplateTest, ResetFitsTheDistancesToTheMesh)
{
    tFailedMesh failed;
    m_scene.Register(&failed);
    struct Case {
        const char* what;
        eStaticMesh* mesh;
        std::vector<float> before;
        std::vector<float> after;
    };
    // Defaults go only to a list that was empty: 3 levels give 1000, 2000 and 3000. A list holding
    // 500 for 2 levels gets 0 as its second entry, not 2000.
    const Case cases[] = {
        {"an empty list gets the defaults", m_mesh3, {}, {1000.0f, 2000.0f, 3000.0f}},
        {"a list that was not empty grows with zeros", m_mesh2, {500.0f}, {500.0f, 0.0f}},
        {"a longer list is cut", m_mesh2, {10.0f, 20.0f, 30.0f}, {10.0f, 20.0f}},
        {"no mesh: no distances", nullptr, {10.0f}, {}},
        {"a mesh that failed to load changes nothing", &failed, {10.0f}, {10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_template->SetMesh(cHandleT<eStaticMesh>(c.mesh));
        // Set after the mesh, so that Reset starts from exactly this list.
        SetDistances(*m_template, c.before);
        m_template->Reset(&m_scene.pool, true);
        EXPECT_EQ(Distances(*m_template), c.after);
    }
    // The last case left the template holding failed, a local that dies before TearDown deletes
    // the template; the handle is dropped while the mesh still exists.
    m_template->SetMesh({});
}

TEST_F(eStaticModelTemplateTest, TheCurrentFormRoundTripsAndFitsTheMesh)
{
    m_template->SetName("Barrel");
    m_template->SetMesh(cHandleT<eStaticMesh>(m_mesh3));
    m_template->SetMaterialSet(cHandleT<eModelMtlSet>(m_setA));
    m_template->SetSurfaceSet(cHandleT<eSurfaceSet>(m_surfaces));
    m_template->SetNearFadeDistance(12.5f);
    // One distance fewer than m_mesh3 has levels, so the read must also fit the list: 100, 300 and
    // an added 0.
    SetDistances(*m_template, {100.0f, 300.0f});
    ASSERT_TRUE(ReadInto(m_read, [&](cFile& file) { m_template->Write(file); }));
    EXPECT_STREQ(m_read->GetName(), "Barrel");
    EXPECT_EQ(m_read->GetMesh().Get(), m_mesh3);
    EXPECT_EQ(m_read->GetMaterialSet().Get(), m_setA);
    EXPECT_EQ(m_read->GetSurfaceSet().Get(), m_surfaces);
    EXPECT_EQ(m_read->GetNearFadeDistance(), 12.5f);
    EXPECT_EQ(Distances(*m_read), (std::vector<float> {100.0f, 300.0f, 0.0f})) << "fitted to the mesh's 3 levels";
}

TEST_F(eStaticModelTemplateTest, OlderFormsReadTheFirstSetsAndTheColorStreamFlag)
{
    // meshFlag is the mesh's state before the read, storedFlag the bool offered to WriteOld and
    // expectedFlag the mesh's state afterwards. Up to version 4 the result is the two joined by
    // OR; in version 5 the stored bool is never written, so the mesh keeps its own.
    struct Case {
        unsigned int version;
        bool meshFlag;
        bool storedFlag;
        bool expectedFlag;
    };
    const Case cases[] = {
        {3, false, true, true},
        {4, false, true, true},
        {4, true, false, true}, // never turned off
        {4, false, false, false},
        {5, false, true, false}, // version 5 holds no flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", mesh " << c.meshFlag << ", stored "
                                        << c.storedFlag);
        // The mesh is shared by the cases and a read may turn its flag on, so each case sets it
        // anew.
        m_mesh2->SetUsesColorStream(c.meshFlag);
        ASSERT_TRUE(ReadInto(m_read, [&](cFile& file) { WriteOld(file, c.version, c.storedFlag); }));
        EXPECT_EQ(m_read->GetMesh().Get(), m_mesh2);
        EXPECT_EQ(m_read->GetMaterialSet().Get(), m_setA) << "the first of the sets";
        EXPECT_EQ(m_read->GetSurfaceSet().Get(), m_surfaces);
        EXPECT_EQ(m_read->GetNearFadeDistance(), 7.0f);
        EXPECT_EQ(Distances(*m_read), (std::vector<float> {250.0f, 0.0f}));
        EXPECT_EQ(m_mesh2->UsesColorStream(), c.expectedFlag);
    }
}

// Counts the block cannot hold and versions outside 3 to 5 leave the template as it was.
TEST_F(eStaticModelTemplateTest, BadBlocksFailAndChangeNothing)
{
    // These values differ from what the bad blocks carry (m_mesh2, near fade 7 or 9, other
    // distances), so a field stored before the failure would show.
    m_read->SetMesh(cHandleT<eStaticMesh>(m_mesh3));
    m_read->SetNearFadeDistance(3.0f);
    SetDistances(*m_read, {1.0f, 2.0f, 3.0f});
    // A version 3 block that is sound up to its material set count, with one int behind it. count
    // is captured by value because the returned writer is called after this lambda has returned.
    const auto setListOf = [&](int count) {
        return [this, count](cFile& file) {
            cWriteBlock block(file, 3);
            m_template->eStaticGeomTemplate::Write(file);
            cHandleT<eStaticMesh>(m_mesh2).Write(block);
            block.Write(count);
            block.Write(-1);
        };
    };
    // Here the mesh, two empty set handles and near fade 9 come before the bad count. The reader
    // meets good fields first and must still leave the template's own untouched.
    const auto distancesOf = [&](int count) {
        return [this, count](cFile& file) {
            cWriteBlock block(file, 5);
            m_template->eStaticGeomTemplate::Write(file);
            cHandleT<eStaticMesh>(m_mesh2).Write(block);
            cHandle().Write(block);
            cHandle().Write(block);
            block.Write(9.0f);
            block.Write(count);
            block.Write(1.0f);
        };
    };
    // The body is a layout WriteOld also uses for a good version: that of version 4 for 2, that of
    // version 5 for 6. The version number alone has to cause the refusal.
    const auto version = [&](unsigned int v) {
        return [this, v](cFile& file) { WriteOld(file, v, false); };
    };
    struct Case {
        const char* what;
        std::function<void(cFile&)> write;
    };
    // 0x40000000 floats of 4 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic; a size check
    // that multiplied in 32 bits would let that count through.
    const Case cases[] = {
        {"a set list far longer than the block", setListOf(0x10000000)},
        {"a negative set list", setListOf(-2)},
        {"more distances than bytes", distancesOf(0x40000000)},
        {"a negative distance count", distancesOf(-1)},
        {"version 2", version(2)},
        {"version 6", version(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        EXPECT_FALSE(ReadInto(m_read, c.write));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(m_read->GetMesh().Get(), m_mesh3);
        EXPECT_EQ(m_read->GetNearFadeDistance(), 3.0f);
        EXPECT_EQ(Distances(*m_read), (std::vector<float> {1.0f, 2.0f, 3.0f}));
    }
}

TEST_F(eStaticModelTemplateTest, ACopyTakesEveryField)
{
    m_template->SetMesh(cHandleT<eStaticMesh>(m_mesh2));
    m_template->SetMaterialSet(cHandleT<eModelMtlSet>(m_setB));
    m_template->SetSurfaceSet(cHandleT<eSurfaceSet>(m_surfaces));
    m_template->SetNearFadeDistance(4.0f);
    SetDistances(*m_template, {40.0f, 80.0f});
    *m_read = *m_template;
    // Shortening the source's list after the copy shows whether the two templates share storage:
    // the copy must still hold 40 and 80.
    SetDistances(*m_template, {1.0f});
    EXPECT_EQ(m_read->GetMesh().Get(), m_mesh2);
    EXPECT_EQ(m_read->GetMaterialSet().Get(), m_setB);
    EXPECT_EQ(m_read->GetSurfaceSet().Get(), m_surfaces);
    EXPECT_EQ(m_read->GetNearFadeDistance(), 4.0f);
    EXPECT_EQ(Distances(*m_read), (std::vector<float> {40.0f, 80.0f})) << "its own list";
}

TEST_F(eStaticModelTemplateTest, ChoosingAMeshNamesAnUnnamedTemplate)
{
    const cPropertyDesc* const mesh = eStaticModelTemplate::Properties()->FindProperty("Mesh");
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->SetValue(*m_template, cHandleT<eStaticMesh>(m_mesh2)));
    // Setting the value and announcing the change are separate calls. The name is checked after
    // both, and "Crate" is the name SetUp gave m_mesh2.
    mesh->NotifyChanged(*m_template);
    EXPECT_STREQ(m_template->GetName(), "Crate");
    m_template->SetName("Own");
    mesh->NotifyChanged(*m_template);
    EXPECT_STREQ(m_template->GetName(), "Own") << "a named template keeps its name";
}

TEST_F(eStaticModelTemplateTest, VisitsTheMeshThenTheSets)
{
    m_template->SetMesh(cHandleT<eStaticMesh>(m_mesh2));
    m_template->SetMaterialSet(cHandleT<eModelMtlSet>(m_setA));
    m_template->SetSurfaceSet(cHandleT<eSurfaceSet>(m_surfaces));
    std::vector<cBase*> visited;
    // The lambda captures nothing, so its vector travels through the context pointer, and the cast
    // must match the &visited passed below.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    m_template->VisitReferences(0x0200, nullptr, collect, &visited, 0);
    // The template reports itself first, then the mesh, the material set and the surface set; the
    // comparison depends on that order.
    EXPECT_EQ(visited, (std::vector<cBase*> {m_template, m_mesh2, m_setA, m_surfaces}));
}
