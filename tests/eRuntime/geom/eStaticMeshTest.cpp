/*
 * Checks how static meshes are written, read, refused and copied. Most tests build a small grid
 * mesh, store it through its own writer or through StoredMesh, and read the result into a second
 * mesh. StoredMesh lays out the file by hand and lets a test choose versions and counts, so it can
 * produce older and ill-fitting forms. The ExpectSame helpers compare mesh fields, levels and
 * visibility record in turn. Meshes made with New come from the fixture's pool and are deleted by
 * the test.
 */
#include "eRuntime/geom/eStaticMesh.h"

#include "StaticMeshTestSupport.h"

#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using eStaticMeshTest = StaticMeshFixture;

// Compares raw memory, so it suits element types without padding; padding bytes could differ
// between equal values. The sizes are compared first, which keeps memcmp inside both arrays, and
// two empty arrays count as equal without touching element 0.
template <class T>
bool SameBytes(const cArray<T>& a, const cArray<T>& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(&a[0], &b[0], sizeof(T) * size_t(a.GetSize())) == 0);
}

void ExpectSameLODs(const eStaticMesh& actual, const eStaticMesh& expected)
{
    // A failed ASSERT leaves this helper but not the calling test. It is needed here because the
    // loop indexes both meshes by the expected count.
    ASSERT_EQ(actual.GetNumLODs(), expected.GetNumLODs());
    for (int level = 0; level < expected.GetNumLODs(); ++level) {
        const eStaticMeshVisLOD& a = actual.GetLOD(level);
        const eStaticMeshVisLOD& e = expected.GetLOD(level);
        EXPECT_EQ(a.reserved, e.reserved);
        EXPECT_EQ(a.numTriLists, e.numTriLists);
        EXPECT_EQ(a.firstTriList, e.firstTriList);
        EXPECT_TRUE(SameBytes(a.nodes, e.nodes)) << "level " << level;
        ASSERT_EQ(a.boxes.GetSize(), e.boxes.GetSize());
        for (int i = 0; i < e.boxes.GetSize(); ++i) {
            // Compared one at a time, so a failure names the level and the box.
            EXPECT_EQ(a.boxes[i], e.boxes[i]) << "level " << level << " box " << i;
        }
    }
}

void ExpectSameVisData(const eStaticMeshVisData* actual, const eStaticMeshVisData* expected)
{
    // Both records must exist or both be absent. A mismatch returns here, before a null pointer
    // could be followed.
    ASSERT_EQ(actual == nullptr, expected == nullptr);
    if (expected == nullptr) {
        return;
    }
    EXPECT_EQ(actual->IsStrips(), expected->IsStrips());
    // Full vertices and colours are not compared here; the tests that care about them look at them
    // directly.
    EXPECT_TRUE(SameBytes(actual->GetCompactVerts(), expected->GetCompactVerts()));
    EXPECT_TRUE(SameBytes(actual->GetIndices(), expected->GetIndices()));
    ASSERT_EQ(actual->GetNumTriLists(), expected->GetNumTriLists());
    for (int i = 0; i < expected->GetNumTriLists(); ++i) {
        const eStaticMeshVisTriList& a = actual->GetTriList(i);
        const eStaticMeshVisTriList& e = expected->GetTriList(i);
        EXPECT_EQ(a.baseVertex, e.baseVertex);
        EXPECT_EQ(a.firstIndex, e.firstIndex);
        EXPECT_EQ(a.numVerts, e.numVerts);
        EXPECT_EQ(a.numPrims, e.numPrims);
        EXPECT_EQ(a.materialIndex, e.materialIndex);
    }
}

// The lighting id, the colour-stream flag and the collision shape are left out. Older stored
// versions lack some of them, so tests check those on their own.
void ExpectSameMesh(const eStaticMesh& actual, const eStaticMesh& expected)
{
    EXPECT_STREQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.GetNumMaterials(), expected.GetNumMaterials());
    EXPECT_EQ(actual.GetRadius(), expected.GetRadius());
    EXPECT_EQ(actual.GetPositionScale(), expected.GetPositionScale());
    EXPECT_EQ(actual.GetInvPositionScale(), expected.GetInvPositionScale());
    ExpectSameLODs(actual, expected);
    ExpectSameVisData(actual.GetVisData(), expected.GetVisData());
}

// The name of the mesh's shape, "<none>" without one.
std::string ShapeName(const eStaticMesh& mesh)
{
    const cBase* const shape = mesh.GetCollisionShape();
    return shape != nullptr && shape->IsA(cNamed::Type()) ? static_cast<const cNamed*>(shape)->GetName() : "<none>";
}

} // namespace

TEST_F(eStaticMeshTest, TypeRecordsDefaultsAndProperties)
{
    const cType* const mesh = eMesh::Type();
    EXPECT_EQ(cType::GetTypeFromId(14), mesh);
    EXPECT_EQ(mesh->GetParentType(), cObject::Type());
    EXPECT_STREQ(mesh->GetFriendlyName(), "Mesh");
    EXPECT_STREQ(mesh->GetDataDirectory(), "Meshes");
    EXPECT_STREQ(mesh->GetFileExtension(), "msh");
    EXPECT_EQ(mesh->GetFlags(), 1u);
    EXPECT_TRUE(mesh->IsAbstract());
    const cType* const staticMesh = eStaticMesh::Type();
    EXPECT_EQ(cType::GetTypeFromId(20), staticMesh);
    EXPECT_EQ(staticMesh->GetParentType(), mesh);
    EXPECT_STREQ(staticMesh->GetFriendlyName(), "Static Mesh");
    EXPECT_STREQ(staticMesh->GetDataDirectory(), "Meshes");
    EXPECT_STREQ(staticMesh->GetFileExtension(), "msh");
    EXPECT_FALSE(staticMesh->IsAbstract());

    const eStaticMesh fresh(nullptr);
    EXPECT_EQ(fresh.GetNumMaterials(), 0);
    // The value a mesh keeps when its stored form has no lighting id, as the version test below
    // expects.
    EXPECT_EQ(fresh.GetLightingId(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.GetRadius(), 0.0f);
    EXPECT_EQ(fresh.GetPositionScale(), 128.0f);
    // 1 / 128 is exactly 0.0078125. Both scales are powers of two, so they can be compared without
    // a tolerance.
    EXPECT_EQ(fresh.GetInvPositionScale(), 0.0078125f);
    EXPECT_FALSE(fresh.UsesColorStream());
    EXPECT_EQ(fresh.GetNumLODs(), 0);
    EXPECT_EQ(fresh.GetVisData(), nullptr);
    EXPECT_EQ(fresh.GetCollisionShape(), nullptr);

    const cPropertyGroup* const general = fresh.GetProperties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetFirst(), nullptr) << "the static mesh's group adds no record";
    // The groups form a chain from the static mesh's through the one of eMesh to the one of
    // cNamed. The records for materials and colour stream sit in the middle one.
    ASSERT_EQ(general->GetParent(), eMesh::Properties());
    EXPECT_EQ(eMesh::Properties()->GetParent(), cNamed::Properties());
    const cPropertyDesc* const materials = eMesh::Properties()->FindProperty("Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->GetKind(), cPropertyKind_Int);
    EXPECT_STREQ(materials->GetDescription(), "The number of materials used by this mesh.");
    EXPECT_EQ(materials->GetParams()->minimum, 0.0);
    EXPECT_EQ(materials->GetParams()->maximum, 256.0);
    const cPropertyDesc* const colorStream = eMesh::Properties()->FindProperty("Uses Color Stream");
    ASSERT_NE(colorStream, nullptr);
    EXPECT_EQ(colorStream->GetKind(), cPropertyKind_Bool);
    EXPECT_STREQ(colorStream->GetDescription(), "");
}

// What the writer stores reads back whole: fields, levels, shape and record; and the
// hand-built version-6 form is byte for byte what the writer makes.
TEST_F(eStaticMeshTest, WrittenMeshesReadBackAndMatchTheStoredLayout)
{
    eStaticMesh* const source = MakeGridMesh({4, 1.0f});
    // An unusual value, so that a reader or writer that put 0 here would be noticed.
    source->GetLODs()[0].reserved = -3;
    eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
    ASSERT_TRUE(ReadCopyOf(*mesh, *source));
    ExpectSameMesh(*mesh, *source);
    EXPECT_EQ(mesh->GetLightingId(), 77u);
    EXPECT_TRUE(mesh->UsesColorStream());
    EXPECT_EQ(ShapeName(*mesh), "hull");
    // The shape that was read must belong to the mesh it was read into.
    EXPECT_EQ(mesh->GetCollisionShape()->GetOwner(), mesh);
    EXPECT_TRUE(mesh->GetVisData()->GetFullVerts().GetSize() == 0) << "this platform loads the compact form";
    EXPECT_TRUE(mesh->GetVisData()->GetColors().GetSize() == 0);

    // This equality is what the later tests rest on. As the default StoredMesh gives the writer's
    // bytes, a test that changes one of its settings knows that the difference in the result comes
    // from that setting.
    const Bytes written = WriteDataFile(m_folder.Path("writer.msh"), [&](cFile& file) { source->Write(file); });
    const Bytes byHand = WriteDataFile(m_folder.Path("hand.msh"), [&](cFile& file) { StoredMesh().Write(file, *source); });
    EXPECT_EQ(written, byHand);
    delete mesh;
    delete source;
}

// The record's stored form: strips, lists, vertex count, the two nested vertex blocks
// (the full one empty), the indices.
TEST_F(eStaticMeshTest, TheVisibilityRecordIsStoredFieldByField)
{
    eStaticMeshVisData* const data = eStaticMeshVisData::Create(&m_pool);
    // The first value has its top bit set as a flag beside the base vertex 2. In the file it comes
    // out low byte first as 2, 0, 0, 0x80.
    const eStaticMeshVisTriList list {0x80000002u, 1, 3, 1, 5};
    eStaticMeshCompactVertex vertex;
    // Two different bytes show the byte order: 0x0102 is stored as 2, 1. The -1 in v gives the two
    // 0xFF bytes that end the 16-byte vertex.
    vertex.position[0] = 0x0102;
    vertex.v = -1;
    const uint16_t indices[] = {7, 8, 9};
    data->SetStrips(true);
    data->SetTriLists(1, &list);
    data->SetCompactVerts(1, &vertex);
    data->SetIndices(3, indices);
    const Bytes file = WriteDataFile(m_folder.Path("record"), [&](cFile& out) {
        cWriteBlock block(out, 1);
        data->Write(block);
    });
    // The payload starts at file offset 20; the nested blocks' end offsets are file offsets.
    const Bytes expected = Concat({
        Bytes {1}, // strips
        Words({1}), // one list: base vertex with its flag bit, first index, vertices, triangles, material
        Bytes {2, 0, 0, 0x80, 1, 0, 0, 0, 3, 0, 1, 0, 5, 0},
        Words({1}), // one vertex
        Bytes {0}, // to the word the nested block starts on
        Words({0xBBBBBBBBu, 72, 1}), // the compact block
        Bytes {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
        Words({0xBEBEBEBEu, 0xBBBBBBBBu, 88, 1, 0xBEBEBEBEu}), // and the empty full block
        Words({3}),
        Bytes {7, 0, 8, 0, 9, 0, 0, 0},
    });
    // The compact block starts at 20 + 1 + 4 + 14 + 4 + 1 = 44. Its 12 bytes of header and 16 of
    // vertex data lead to 72, where its closing word stands. The full block starts at 76 and,
    // having no data, ends at 88. The indices follow from 96 and take 6 bytes, so two zero bytes
    // bring the end from 102 to 104, a multiple of four.
    EXPECT_EQ(PayloadOfSingleBlock(file), expected);
    delete data;
}

// Every version the reader takes, built by hand, gives the mesh the writer's form gives,
// less what the older versions do not store: the colour-stream flag and lighting id keep
// their values before mesh version 4 and 5, the shape is none before version 5, and a
// platform block before version 2 is skipped, leaving no visibility data.
TEST_F(eStaticMeshTest, EveryAcceptedVersionReads)
{
    struct Case {
        const char* what;
        StoredMesh form;
        bool hasShape;
        bool hasVisData;
        bool usesColorStream;
        uint32_t lightingId;
    };
    // The three numbers are separate: the static mesh's own block, the base mesh block inside it,
    // and the platform block with the visibility data. The current form is 6, 5, 6, and each later
    // row lowers just one of them, so a difference can be traced to one block.
    const auto form = [](unsigned int version, unsigned int meshVersion, unsigned int platformVersion) {
        StoredMesh stored;
        stored.version = version;
        stored.meshVersion = meshVersion;
        stored.platformVersion = platformVersion;
        return stored;
    };
    const Case cases[] = {
        {"current", form(6, 5, 6), true, true, true, 77},
        {"nodes and boxes interleaved", form(5, 5, 6), true, true, true, 77},
        {"interleaved, no shape, trailing data", form(4, 5, 6), false, true, true, 77},
        {"mesh block 4: no lighting id", form(6, 4, 6), true, true, true, 0xFFFFFFFFu},
        {"mesh block 3: no colour-stream flag either", form(6, 3, 6), true, true, false, 0xFFFFFFFFu},
        {"platform block 3 with trailing data", form(6, 5, 3), true, true, true, 77},
        {"platform block 2", form(6, 5, 2), true, true, true, 77},
        {"platform block 1: skipped", form(6, 5, 1), true, false, true, 77},
        {"platform block 0: skipped", form(6, 5, 0), true, false, true, 77},
    };
    eStaticMesh* const source = MakeGridMesh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mesh for each row. Fields that an old form does not store must show their starting
        // values, not those read for the row before.
        eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
        ASSERT_TRUE(ReadStored(*mesh, *source, c.form));
        EXPECT_EQ(mesh->UsesColorStream(), c.usesColorStream);
        EXPECT_EQ(mesh->GetLightingId(), c.lightingId);
        EXPECT_EQ(ShapeName(*mesh), c.hasShape ? "hull" : "<none>");
        ExpectSameLODs(*mesh, *source);
        // With null as the expected record the helper demands that the mesh has none, which is the
        // case for the two skipped platform blocks.
        ExpectSameVisData(mesh->GetVisData(), c.hasVisData ? source->GetVisData() : nullptr);
        delete mesh;
    }
    delete source;
}

// A version-5 platform block ends with one colour per vertex.
TEST_F(eStaticMeshTest, APlatformBlockOfVersion5ReadsTheColours)
{
    eStaticMesh* const source = MakeGridMesh();
    StoredMesh form;
    form.platformVersion = 5;
    for (int i = 0; i < source->GetVisData()->GetNumVerts(); ++i) {
        // The index in the low bits makes every colour different, so checking the count, the first
        // and the last shows that the array was read from its start to its end.
        form.colors.push_back(0xFF000000u | uint32_t(i));
    }
    eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
    ASSERT_TRUE(ReadStored(*mesh, *source, form));
    const cArray<uint32_t>& colors = mesh->GetVisData()->GetColors();
    const int count = source->GetVisData()->GetNumVerts();
    // Stops the test before the lines below index an array of the wrong size.
    ASSERT_EQ(colors.GetSize(), count);
    EXPECT_EQ(colors[0], 0xFF000000u);
    EXPECT_EQ(colors[count - 1], 0xFF000000u | uint32_t(count - 1));
    delete mesh;
    delete source;
}

// A version-4 level of three interleaved entries gives the three nodes and boxes of the
// version-6 form.
TEST_F(eStaticMeshTest, InterleavedEntriesFillNodesAndBoxes)
{
    eStaticMesh* const source = MakeGridMesh();
    // Version 6 stores nodes and boxes apart and serves as the yardstick; version 4 must give the
    // same values from its interleaved entries.
    for (const unsigned int version : {4u, 6u}) {
        StoredMesh form;
        form.version = version;
        eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
        ASSERT_TRUE(ReadStored(*mesh, *source, form));
        ASSERT_EQ(mesh->GetNumLODs(), 1);
        const eStaticMeshVisLOD& lod = mesh->GetLOD(0);
        ASSERT_EQ(lod.nodes.GetSize(), 3);
        ASSERT_EQ(lod.boxes.GetSize(), 3);
        // The root's two children are nodes 1 and 2, the rest of the three-node tree.
        EXPECT_EQ(lod.nodes[0].GetFirstChild(), 1);
        EXPECT_EQ(lod.nodes[0].GetNumChildren(), 2);
        EXPECT_EQ(lod.nodes[2].triList, 1);
        // One limit from each child's box is enough to show that a box did not end up with the
        // wrong node.
        EXPECT_EQ(lod.boxes[1].max, mVec3(0.5f, 0, 0));
        EXPECT_EQ(lod.boxes[2].min, mVec3(-0.5f, 0, 0));
        delete mesh;
    }
    delete source;
}

// A mesh without levels, shape or visibility data loads, and freeing what it lacks is
// harmless.
TEST_F(eStaticMeshTest, AnEmptyMeshLoads)
{
    eStaticMesh empty(nullptr);
    // The target starts with a full grid, so the read has to take away its old level, record and
    // shape and not merely leave an empty mesh empty.
    eStaticMesh* const mesh = MakeGridMesh();
    ASSERT_TRUE(ReadCopyOf(*mesh, empty));
    EXPECT_EQ(mesh->GetNumLODs(), 0);
    EXPECT_EQ(mesh->GetVisData(), nullptr);
    EXPECT_EQ(mesh->GetCollisionShape(), nullptr);
    delete mesh;
}

// A block of a version the reader does not take is skipped whole and leaves the mesh as
// it was.
TEST_F(eStaticMeshTest, UnacceptedVersionsAreSkipped)
{
    struct Case {
        const char* what;
        unsigned int version;
        unsigned int meshVersion;
    };
    // The mesh block is accepted from 4 to 6 and the base block from 3 to 5. These rows stand one
    // step outside each end, with the other number left current.
    const Case cases[] = {{"mesh block 3", 3, 5}, {"mesh block 7", 7, 5}, {"base block 2", 6, 2},
                          {"base block 6", 6, 6}};
    eStaticMesh* const source = MakeGridMesh({2, 2.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is filled beforehand, so a mesh left alone can be told from one that was
        // emptied.
        eStaticMesh* const mesh = MakeGridMesh();
        const eStaticMeshVisData* const data = mesh->GetVisData();
        StoredMesh form;
        form.version = c.version;
        form.meshVersion = c.meshVersion;
        EXPECT_FALSE(ReadStored(*mesh, *source, form));
        // The same address is expected, so the old record must not even be replaced by an equal
        // one.
        EXPECT_EQ(mesh->GetVisData(), data);
        EXPECT_EQ(mesh->GetNumLODs(), 1);
        EXPECT_EQ(ShapeName(*mesh), "hull");
        delete mesh;
    }
    delete source;
}

// Counts and indices that do not fit the data fail the read with a log line; the mesh is
// left with nothing of it (no levels, record or shape) and the pool holds what it held
// before the read.
TEST_F(eStaticMeshTest, DataThatDoesNotFitFailsTheReadAndLeavesNothing)
{
    struct Case {
        const char* what;
        // A row bends either the stored form, for counts and block sizes, or the source mesh, for
        // values inside the data. The hook it does not use stays empty and is skipped in the loop.
        std::function<void(StoredMesh&)> bendForm;
        std::function<void(eStaticMesh&)> bendMesh;
        // Part of the expected log line. It ties the failure to the check that the row is meant
        // for.
        const char* logged;
    };
    const auto form = [](auto bend) { return std::function<void(StoredMesh&)>(bend); };
    const auto mesh = [](auto bend) { return std::function<void(eStaticMesh&)>(bend); };
    // The mesh gives out its record as const. The record itself was not created const, so changing
    // it through the cast is allowed.
    const auto visData = [](eStaticMesh& m) { return const_cast<eStaticMeshVisData*>(m.GetVisData()); };
    // The reference reaches into level 0 of the source. The root's children are nodes 1 and 2 of
    // three, so both a larger count and a later first child would reach node 3, which does not
    // exist.
    const auto node = [](eStaticMesh& m, int i) -> eStaticMeshVisNode& { return m.GetLODs()[0].nodes[i]; };
    // Counts are picked to meet one check at a time. Thirteen bits index 8192 nodes, so 8193 is
    // the first count over that limit, while 4000 passes it and fails on the size of the block.
    // Two boxes are one too few for three nodes, and 20 indices are too few for lists that take
    // 24.
    const Case cases[] = {
        {"negative level count", form([](StoredMesh& f) { f.lodCount = -1; }), {}, "levels"},
        {"more levels than the block holds", form([](StoredMesh& f) { f.lodCount = 1000000; }), {}, "levels"},
        {"more nodes than 13 bits index", form([](StoredMesh& f) { f.nodeCount = 8193; }), {}, "nodes"},
        {"more nodes than the block holds", form([](StoredMesh& f) { f.nodeCount = 4000; }), {}, "nodes"},
        {"interleaved count beyond the block",
         form([](StoredMesh& f) {
             // Version 5 has nodes and boxes in shared entries, so this count goes through the
             // interleaved reader and not the one for separate arrays.
             f.version = 5;
             f.nodeCount = 100;
         }),
         {}, "nodes"},
        {"fewer boxes than nodes", form([](StoredMesh& f) { f.boxCount = 2; }), {}, "boxes for"},
        {"a child beyond the tree", {}, mesh([&](eStaticMesh& m) { node(m, 0).children += 1; }), "children"},
        {"a child before its parent",
         {}, mesh([&](eStaticMesh& m) { node(m, 1).children = eStaticMeshVisNode::kFirstChild; }), "children"},
        {"a node's list beyond the record", {}, mesh([&](eStaticMesh& m) { node(m, 2).triList = 2; }), "node draws"},
        {"a level's lists beyond the record", {}, mesh([](eStaticMesh& m) { m.GetLODs()[0].firstTriList = 1; }),
         "triangle lists lie outside"},
        {"negative list count of a level", {}, mesh([](eStaticMesh& m) { m.GetLODs()[0].numTriLists = -1; }),
         "triangle lists lie outside"},
        {"list count beyond the block", form([](StoredMesh& f) { f.triListCount = 100000; }), {}, "triangle lists"},
        {"vertex count beyond the block", form([](StoredMesh& f) { f.vertexCount = 100000; }), {}, "vertices"},
        {"vertex block shorter than the count", form([](StoredMesh& f) { f.vertexBytesMissing = 16; }), {},
         "vertex block"},
        {"vertex block of another version", form([](StoredMesh& f) { f.vertexBlockVersion = 2; }), {},
         "vertex block"},
        {"index count beyond the block", form([](StoredMesh& f) { f.indexCount = 100000; }), {}, "indices"},
        {"fewer indices than the lists take", form([](StoredMesh& f) { f.indexCount = 20; }), {}, "takes indices"},
        {"an index beyond the vertices",
         {}, mesh([&](eStaticMesh& m) {
             // The default grid has 24 indices. The setter takes a whole array, so they are copied
             // out, changed and put back.
             uint16_t indices[24];
             std::memcpy(indices, &m.GetVisData()->GetIndices()[0], sizeof(indices));
             // Valid indices end at the vertex count minus one, so the count itself is the
             // smallest value out of range.
             indices[23] = uint16_t(m.GetVisData()->GetNumVerts());
             visData(m)->SetIndices(24, indices);
         }),
         "reaches vertex"},
        {"a base vertex beyond the vertices",
         {}, mesh([&](eStaticMesh& m) {
             eStaticMeshVisTriList lists[2] = {m.GetVisData()->GetTriList(0), m.GetVisData()->GetTriList(1)};
             // The indices stay as they were. It is the base vertex added to them that moves the
             // second list's highest vertex past the end, so the reader has to check the sum.
             lists[1].baseVertex = 1;
             visData(m)->SetTriLists(2, lists);
         }),
         "reaches vertex"},
        {"colours missing from a version-5 block", form([](StoredMesh& f) { f.platformVersion = 5; }), {},
         "colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, because bendMesh changes it.
        eStaticMesh* const source = MakeGridMesh();
        if (c.bendMesh) {
            c.bendMesh(*source);
        }
        StoredMesh stored;
        if (c.bendForm) {
            c.bendForm(stored);
        }
        eStaticMesh* const target = eStaticMesh::New(&m_pool, nullptr);
        // Taken once the source and the target exist, so the comparison after the read covers what
        // the read itself took from the pool and must have given back.
        const unsigned int before = UsedBytes();
        LogCapture log;
        EXPECT_FALSE(ReadStored(*target, *source, stored));
        // Without this a row could pass because some other check refused the data. On failure the
        // last logged line is shown instead.
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Messages().empty() ? "nothing logged" : log.Messages().back());
        EXPECT_EQ(target->GetNumLODs(), 0);
        EXPECT_EQ(target->GetVisData(), nullptr);
        EXPECT_EQ(target->GetCollisionShape(), nullptr);
        EXPECT_EQ(UsedBytes(), before);
        delete target;
        delete source;
    }
}

// A copy owns copies of the source's record and shape: each frees its own, and the copy
// keeps its data after the source is gone. Assigning over a mesh frees what it held.
TEST_F(eStaticMeshTest, CopiesOwnTheirRecordAndShape)
{
    eStaticMesh* const source = MakeGridMesh();
    // Built separately with the same settings as the source, to compare against once the source is
    // deleted.
    eStaticMesh* const reference = MakeGridMesh();
    // Starts as a different grid, so the assignment has an old record and shape to replace.
    eStaticMesh* const copy = MakeGridMesh({4, 2.0f});
    *copy = *source;
    EXPECT_NE(copy->GetVisData(), source->GetVisData());
    EXPECT_NE(copy->GetCollisionShape(), source->GetCollisionShape());
    // Copying the source's owner along with the shape would leave a pointer to a mesh that is
    // deleted below.
    EXPECT_EQ(copy->GetCollisionShape()->GetOwner(), copy);
    EXPECT_EQ(copy->GetLightingId(), 77u);
    ExpectSameMesh(*copy, *source);
    delete source;
    // Had the copy shared the source's record or shape, this would read freed memory and the
    // delete at the end would free it twice.
    ExpectSameMesh(*copy, *reference);
    EXPECT_EQ(ShapeName(*copy), "hull");
    // Kept for the self-assignment. Freeing the old record before copying would destroy the very
    // data to be copied, so the record must stay the same object.
    const eStaticMeshVisData* const data = copy->GetVisData();
    *copy = *copy;
    EXPECT_EQ(copy->GetVisData(), data);
    delete copy;
    delete reference;
}
