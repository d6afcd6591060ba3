/*
 * Exercises the navigation mesh through its type and property records, fixed-point vertices,
 * packed connection map, links to other meshes, stored form, copying and the registry of active
 * meshes. Many tests get their mesh by writing a StoredNavMesh to a file in the fixture's folder
 * and reading it back, so the reader's checks run there too. The usual input is a square of two
 * triangles and four vertices, whose map leads from 0 to 1 through Edge20 and back through Edge01.
 * A refused file has to leave the mesh as it was, which SameContents judges.
 */
#include "eRuntime/nav/eNavMesh.h"

#include "NavMeshTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using eNavMeshTest = NavMeshFixture;
using eNavMeshRegistryTest = NavMeshFixture;

// Compares by exact equality, with no tolerance for the floats in the extents and offset. The
// connection map is not part of the result, so the round-trip and copy tests look at it through
// GetConnection.
bool SameContents(const eNavMesh& a, const eNavMesh& b)
{
    const auto sameArray = [](const auto& x, const auto& y) {
        // Sizes are compared first, so the loop can index both arrays by x's size without running
        // past the end of y.
        if (x.GetSize() != y.GetSize()) {
            return false;
        }
        for (int i = 0; i < x.GetSize(); ++i) {
            if (!(x[i] == y[i])) {
                return false;
            }
        }
        return true;
    };
    return sameArray(a.GetNavTris(), b.GetNavTris()) && sameArray(a.GetNavVerts(), b.GetNavVerts()) &&
           sameArray(a.GetPortals(), b.GetPortals()) && a.GetExtents() == b.GetExtents() &&
           a.GetWorldOffset() == b.GetWorldOffset();
}

// Callback for VisitReferences. The context must be a std::vector<cBase*> passed as void*, because
// the cast cannot check it; objects are appended in the order of the calls and are not owned.
void Collect(cBase* /*referrer*/, cBase* object, void* context)
{
    static_cast<std::vector<cBase*>*>(context)->push_back(object);
}

} // namespace

TEST_F(eNavMeshTest, TypeRecordsAndProperties)
{
    const cType* const type = eNavMesh::Type();
    EXPECT_EQ(cType::GetTypeFromId(196), type);
    EXPECT_STREQ(type->GetFriendlyName(), "NavMesh");
    EXPECT_EQ(type->GetParentType(), cObject::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "NavMeshes");
    EXPECT_STREQ(type->GetFileExtension(), "nav");
    EXPECT_EQ(type->GetFlags(), 4u);

    const cType* const group = eNavMeshGroup::Type();
    EXPECT_EQ(cType::GetTypeFromId(197), group);
    EXPECT_EQ(group->GetFlags(), 8u);
    eNavMeshGroup meshes(nullptr);
    EXPECT_EQ(meshes.GetManagedType(), type);
    EXPECT_STREQ(meshes.GetDataDirectory(), "NavMeshes");
    EXPECT_STREQ(meshes.GetFileExtension(), "nav");

    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, MakeSquareNavMesh()));
    const cPropertyGroup* const general = mesh.GetProperties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    // The counts are those of the square. The maxima go together: 254 triangles with three
    // vertices of their own need 762, and the damaged files further down use 255 and 763 to step
    // just over them.
    for (const auto& [name, count, maximum] : {std::tuple {"NavTris", 2, 254.0}, {"NavVerts", 4, 762.0}}) {
        const cPropertyDesc* const record = general->FindProperty(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_TRUE(record->IsReadOnly());
        EXPECT_EQ(record->GetKind(), cPropertyKind_Int);
        EXPECT_EQ(record->GetParams()->maximum, maximum);
        // No count can be -1, so a GetValue that returned true without writing would be noticed.
        int value = -1;
        EXPECT_TRUE(record->GetValue(mesh, value));
        EXPECT_EQ(value, count) << name;
    }

    // "Links": one element a link, labelled, read as an empty handle, never edited.
    const std::unique_ptr<eNavMesh> target = NewNamedMesh();
    target->SetName("Loft");
    mesh.AddLink(1, eNavMesh::Edge12, target.get(), 0);
    mesh.AddLink(0, eNavMesh::None, nullptr, 0);
    const cPropertyDesc* const links = general->FindProperty("Links");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->GetKind(), cPropertyKind(23));
    EXPECT_STREQ(links->GetDescription(), "Navigation Links to other NavMesh objects");
    EXPECT_TRUE(links->IsList());
    EXPECT_EQ(links->GetCount(mesh), 2);
    char label[cPropertyListParams::kLabelSize];
    ASSERT_TRUE(links->GetElementLabel(mesh, 0, label));
    EXPECT_STREQ(label, "[Tri 1]: Loft");
    ASSERT_TRUE(links->GetElementLabel(mesh, 1, label));
    EXPECT_STREQ(label, "[Tri 0]: <none>");
    // The handle starts out on a real mesh, so finding it null afterwards proves that GetValue
    // cleared it and did not just leave it alone.
    cHandleT<eNavMesh> element(target.get());
    EXPECT_TRUE(links->GetValue(mesh, element, 0));
    EXPECT_EQ(element.Get(), nullptr);
    LogCapture log;
    // Two links take the indices 0 and 1, so 2 is the first one outside and the read fails.
    EXPECT_FALSE(links->GetValue(mesh, element, 2));
    // SetValue returns true although link 1 keeps its null target, so the return value is no sign
    // that the list changed. Inserting and removing do return false.
    EXPECT_TRUE(links->SetValue(mesh, cHandleT<eNavMesh>(target.get()), 1));
    EXPECT_EQ(mesh.GetPortals()[1].navMesh.Get(), nullptr);
    EXPECT_FALSE(links->InsertElement(mesh, 0));
    EXPECT_FALSE(links->RemoveElement(mesh, 0));
    EXPECT_EQ(mesh.GetNumPortals(), 2);
}

TEST(eNavVertTest, ConvertsByTruncationTowardZero)
{
    // A metre is 128 units. 255.999 * 128 is about 32767.87 and truncates to 32767, the int16_t
    // maximum, while -256 lands exactly on the minimum. -0.0078 * 128 is about -0.998 and becomes
    // 0, where rounding down would give -1.
    const struct {
        float metres;
        int16_t units;
    } cases[] = {
        {255.999f, 32767}, {-0.0078f, 0}, {0.0078125f, 1}, {1.0f, 128}, {-1.5f, -192}, {-256.0f, -32768},
    };
    for (const auto& c : cases) {
        eNavVert vert;
        vert.Set(mVec3(c.metres, -c.metres, 0.0f));
        EXPECT_EQ(vert.x, c.units) << c.metres;
        EXPECT_EQ(vert.z, 0);
    }
    // Going back divides by 128, a power of two, so the results are exact floats and can be
    // compared with ==.
    EXPECT_EQ(mVec3(eNavVert(128, -64, 1)), mVec3(1.0f, -0.5f, 0.0078125f));

    const eNavTri fresh;
    EXPECT_EQ(fresh.flags, 0);
    EXPECT_EQ(fresh.reserved, 255);
    EXPECT_EQ(fresh.GetNumNeighbors(), 0);
    // Triangle 0 is a real neighbour, so an empty slot cannot be marked with 0: slots 1 and 2
    // count here and the untouched slot 0 does not.
    eNavTri linked(0, 1, 2);
    linked.neighbors[1] = 7;
    linked.neighbors[2] = 0;
    EXPECT_EQ(linked.GetNumNeighbors(), 2);
}

TEST_F(eNavMeshTest, ConnectionMapPacksTwoBitsPerPair)
{
    // The map has an entry for each of the n * n ordered pairs, rounded up to whole bytes. For n =
    // 3 that is 18 bits in 3 bytes; for the largest mesh, 254, it is 129032 bits in 16129 bytes.
    for (const auto& [n, bytes] : {std::pair {0, 0}, {1, 1}, {3, 3}, {4, 4}, {254, 16129}}) {
        EXPECT_EQ(eNavMesh::CalcConnectionMapSize(n), bytes) << n;
    }

    StoredNavMesh stored = MakeSquareNavMesh();
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, stored));
    // A pair is ordered, from and then to, and the answer is the edge of the from triangle. The
    // side the two triangles share is Edge20 of one and Edge01 of the other, so the map is not
    // symmetric.
    EXPECT_EQ(mesh.GetConnection(0, 1), eNavMesh::Edge20);
    EXPECT_EQ(mesh.GetConnection(1, 0), eNavMesh::Edge01);
    EXPECT_EQ(mesh.GetConnection(0, 0), eNavMesh::None);
    // The mesh has triangles 0 and 1 only. An index below or above that range answers None, the
    // same as a pair without a route.
    for (const auto& [from, to] : {std::pair {2, 0}, {0, 2}, {-1, 0}, {0, 255}}) {
        EXPECT_EQ(mesh.GetConnection(from, to), eNavMesh::None) << from << "," << to;
    }
    // Pair (1, 1) is entry 1 * 2 + 1 = 3, which at two bits an entry starts at bit 6 of byte 0.
    // The four entries of a two-triangle mesh fill exactly that byte.
    int bit = -1;
    EXPECT_EQ(mesh.GetMapIndexOffset(1, 1, bit), 0);
    EXPECT_EQ(bit, 6);

    // Setting one entry leaves its neighbours in the byte alone.
    mesh.SetConnection(1, 1, eNavMesh::Edge12);
    // Entry (0, 1) already holds Edge20, so SetConnection has to clear the two old bits before it
    // writes; merely adding the new ones could leave a mixture of both edges.
    mesh.SetConnection(0, 1, eNavMesh::Edge01);
    EXPECT_EQ(mesh.GetConnection(1, 1), eNavMesh::Edge12);
    EXPECT_EQ(mesh.GetConnection(0, 1), eNavMesh::Edge01);
    EXPECT_EQ(mesh.GetConnection(1, 0), eNavMesh::Edge01);
}

TEST_F(eNavMeshTest, LinksFlagTheirTriangleAndAreFoundInOrder)
{
    eNavMesh mesh(nullptr);
    // A link holds its target by handle, not by ownership, so the targets are kept alive here for
    // as long as the checks resolve them.
    const std::unique_ptr<eNavMesh> firstTarget = NewNamedMesh();
    const std::unique_ptr<eNavMesh> secondTarget = NewNamedMesh();
    eNavMesh& first = *firstTarget;
    eNavMesh& second = *secondTarget;
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, MakeSquareNavMesh()));

    EXPECT_EQ(mesh.IsLinkedTri(1, eNavMesh::None), nullptr);
    // The edge chooses the flag: a link through Edge12 sets kFlag_LinkedEdge12, one through None
    // sets kFlag_LinkedTri, and the flags of several links add up on the triangle.
    mesh.AddLink(1, eNavMesh::Edge12, &first, 4);
    mesh.AddLink(1, eNavMesh::None, &second, 9);
    EXPECT_EQ(mesh.GetNavTris()[1].flags, eNavTri::kFlag_LinkedEdge12 | eNavTri::kFlag_LinkedTri);
    EXPECT_EQ(mesh.GetLinkedEdge(1), eNavMesh::Edge12);
    EXPECT_EQ(mesh.GetLinkedEdge(0), eNavMesh::None);

    // Edge None finds the triangle's first link whatever its edge; an unflagged edge none.
    const eNavPortal* const any = mesh.IsLinkedTri(1, eNavMesh::None);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->navMesh.Get(), &first);
    EXPECT_EQ(any->linkedTri, 4);
    // Both searches return the same element of the mesh's own link list, not a copy. RemoveLink
    // below moves the later links down, so the pointer is not used after it.
    EXPECT_EQ(mesh.IsLinkedTri(1, eNavMesh::Edge12), any);
    EXPECT_EQ(mesh.IsLinkedTri(1, eNavMesh::Edge01), nullptr);

    // RemoveLink takes the first of the triangle's two and leaves the flags.
    mesh.RemoveLink(1);
    ASSERT_EQ(mesh.GetNumPortals(), 1);
    EXPECT_EQ(mesh.GetPortals()[0].navMesh.Get(), &second);
    // The Edge12 link is gone but its flag is still set. A flag therefore says that such a link
    // was added, not that one still exists, and code that needs the link has to look it up.
    EXPECT_EQ(mesh.GetNavTris()[1].flags, eNavTri::kFlag_LinkedEdge12 | eNavTri::kFlag_LinkedTri);

    LogCapture log;
    // Triangle 2 does not exist in the square, so the link is refused with a log message and the
    // list stays at one.
    mesh.AddLink(2, eNavMesh::Edge01, &first, 0);
    EXPECT_EQ(mesh.GetNumPortals(), 1);
    EXPECT_TRUE(log.Contains("AddLink"));

    std::vector<cBase*> visited;
    // The target of the remaining link has to be reported as a reference. The check searches for
    // it and does not compare the whole list, so other references of the mesh may be reported as
    // well.
    mesh.VisitReferences(0, nullptr, &Collect, &visited, 0);
    EXPECT_NE(std::find(visited.begin(), visited.end(), &second), visited.end());
}

TEST_F(eNavMeshTest, BasicMeshAndExtents)
{
    eNavMesh mesh(nullptr);
    LogCapture log;
    // Asking for three triangles logs the message and still makes one, so callers cannot count on
    // getting the number they passed.
    mesh.CreateBasicNavMesh(3);
    EXPECT_TRUE(log.Contains("CreateBasicNavMesh() with > 1 triangle needs to be implemented"));
    ASSERT_EQ(mesh.GetNumNavTris(), 1);
    ASSERT_EQ(mesh.GetNumNavVerts(), 3);
    EXPECT_EQ(mVec3(mesh.GetNavVerts()[0]), mVec3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(mVec3(mesh.GetNavVerts()[1]), mVec3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(mesh.GetNavTris()[0], eNavTri(0, 1, 2));
    // The box comes from the new vertices: the three corners span 10 m in X and Y and nothing in
    // Z.
    EXPECT_EQ(mesh.GetExtents(), mBox(mVec3(-10.0f, 0.0f, 0.0f), mVec3(0.0f, 10.0f, 0.0f)));
    EXPECT_EQ(mesh.GetWorldOffset(), mVec3::Zero());

    // A second one appends after the first and the map grows to the new count.
    mesh.CreateBasicNavMesh(1);
    // The new triangle's indices start at 3, the number of vertices already there; starting again
    // at 0 would make it share the first triangle's corners.
    EXPECT_EQ(mesh.GetNavTris()[1], eNavTri(3, 4, 5));
    mesh.SetConnection(1, 0, eNavMesh::Edge01);
    EXPECT_EQ(mesh.GetConnection(1, 0), eNavMesh::Edge01);
}

TEST_F(eNavMeshTest, StoredFormRoundTripsBitForBit)
{
    const std::unique_ptr<eNavMesh> target = NewNamedMesh();
    StoredNavMesh stored = MakeSquareNavMesh(3.5f, -1.25f);
    // Fields the square leaves at their defaults get distinct values here, so that a field dropped
    // or swapped by the reader or writer shows up.
    stored.tris[1].flags = eNavTri::kFlag_SolidVert1 | eNavTri::kFlag_LinkedEdge20;
    stored.tris[0].reserved = 17;
    stored.worldOffset = mVec3(100.0f, -20.5f, 3.0f);
    stored.extentsMax = mVec3(9.0f, 8.0f, 7.0f); // taken as stored, not recomputed
    // The members are the target, the edge, this mesh's triangle and the target's triangle, in
    // that order.
    stored.links = {eNavPortal {cHandleT<eNavMesh>(target.get()), eNavMesh::Edge20, 1, 3}};

    eNavMesh first(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, first, stored));
    EXPECT_EQ(first.GetExtents().max, mVec3(9.0f, 8.0f, 7.0f));
    EXPECT_EQ(first.GetWorldOffset(), stored.worldOffset);
    ASSERT_EQ(first.GetNumPortals(), 1);
    EXPECT_EQ(first.GetPortals()[0], stored.links[0]);
    EXPECT_EQ(first.GetPortals()[0].navMesh.Get(), target.get());
    EXPECT_EQ(first.GetNavTris()[0].reserved, 17);

    eNavMesh second(nullptr);
    // The second mesh is read from what the first one wrote, so Write is tested against Read and
    // not just against the helper that stores the test data.
    ASSERT_TRUE(ReadNavMesh(m_folder, second, [&](cFile& file) { first.Write(file); }));
    EXPECT_TRUE(SameContents(first, second));
    EXPECT_EQ(second.GetConnection(0, 1), eNavMesh::Edge20);
}

TEST_F(eNavMeshTest, UnsoundFilesAreRefusedAndChangeNothing)
{
    // Each case starts from a good square and spoils one thing, mostly by the smallest step:
    // vertex 4 of 0 to 3, triangle 2 of 0 to 1, a second byte after the single one the map needs.
    // Edge 4 is refused while None is allowed, as the sound file's own link shows. The border case
    // puts Edge01 into entry (0, 0), the lowest two bits of the map.
    const struct {
        const char* what;
        std::function<void(StoredNavMesh&)> damage;
    } cases[] = {
        {"another version", [](StoredNavMesh& m) { m.version = 2; }},
        {"a vertex index outside", [](StoredNavMesh& m) { m.tris[1].verts[2] = 4; }},
        {"a neighbour outside", [](StoredNavMesh& m) { m.tris[0].neighbors[0] = 2; }},
        {"a map of the wrong size", [](StoredNavMesh& m) { m.connectionMap.push_back(0); }},
        {"an empty map", [](StoredNavMesh& m) { m.connectionMap.clear(); }},
        {"a route through a border edge", [](StoredNavMesh& m) { m.connectionMap[0] |= eNavMesh::Edge01; }},
        {"a link from outside", [](StoredNavMesh& m) { m.links = {eNavPortal {{}, eNavMesh::Edge01, 2, 0}}; }},
        {"a link through no edge", [](StoredNavMesh& m) { m.links = {eNavPortal {{}, 4, 0, 0}}; }},
        {"too many triangles", [](StoredNavMesh& m) {
             m.tris.assign(255, eNavTri(0, 1, 2));
             // The map is redone after the triangle count changes, since the square's one-byte map
             // could otherwise be refused for its size before the count matters.
             m.ClearConnections();
         }},
        {"too many vertices", [](StoredNavMesh& m) { m.verts.resize(763); }},
    };
    // The argument differs from the 1.0 used for the damaged meshes, so that data taken over from
    // a refused file would not pass for the old contents.
    StoredNavMesh sound = MakeSquareNavMesh(4.0f);
    const std::unique_ptr<eNavMesh> linked = NewNamedMesh();
    sound.links = {eNavPortal {cHandleT<eNavMesh>(linked.get()), eNavMesh::None, 0, 1}};
    eNavMesh original(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, original, sound));

    for (const auto& c : cases) {
        StoredNavMesh damaged = MakeSquareNavMesh(1.0f);
        c.damage(damaged);
        eNavMesh mesh(nullptr);
        // The mesh is filled before the damaged file is read into it. With an empty mesh the test
        // could not tell an untouched mesh from one that was cleared on failure.
        ASSERT_TRUE(ReadNavMesh(m_folder, mesh, sound));
        LogCapture log;
        EXPECT_FALSE(ReadNavMesh(m_folder, mesh, damaged)) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        EXPECT_TRUE(SameContents(mesh, original)) << c.what;
        // Resolving the handle shows that the old link still reaches its target after the failed
        // read.
        EXPECT_EQ(mesh.GetPortals()[0].navMesh.Get(), linked.get()) << c.what;
    }
}

TEST_F(eNavMeshTest, CountsBeyondTheBlockAreRefused)
{
    eNavMesh mesh(nullptr);
    LogCapture log;
    // 200 is within the limit of 254 triangles, so the count alone is acceptable and only the size
    // of the block can show that the data is not there.
    EXPECT_FALSE(ReadNavMesh(m_folder, mesh, [](cFile& file) {
        cWriteBlock block(file, eNavMesh::kVersion);
        // The qualified call writes just the cObject part, where a plain Write would dispatch to
        // eNavMesh and store a complete mesh.
        eNavMesh(nullptr).cObject::Write(file);
        block.Write(200); // triangles, none of which follow
    }));
    EXPECT_EQ(mesh.GetNumNavTris(), 0);
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(eNavMeshTest, CopiesOwnTheirArraysAndNotTheRegistryEntry)
{
    auto source = NewMesh();
    StoredNavMesh stored = MakeSquareNavMesh();
    stored.worldOffset = mVec3(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(ReadNavMesh(m_folder, *source, stored));
    source->Activate(true);

    eNavMesh copy(nullptr);
    // Assignment takes the contents and leaves the active state behind: the source is registered
    // at this point and the copy must not become so.
    copy = *source;
    EXPECT_TRUE(SameContents(copy, *source));
    EXPECT_FALSE(copy.IsActive());
    // The source is destroyed before the copy's map and vertices are read, which would fail if the
    // two shared arrays. The count of 0 shows that the source took its registry entry with it and
    // the copy added none.
    source.reset();
    EXPECT_EQ(eNavMesh::GetNumActiveNavMeshes(), 0);
    EXPECT_EQ(copy.GetConnection(1, 0), eNavMesh::Edge01);
    EXPECT_EQ(mVec3(copy.GetNavVerts()[2]), mVec3(2.0f, 2.0f, 0.0f));
}

TEST_F(eNavMeshRegistryTest, HoldsSixtyFourMeshesAndForgetsDestroyedOnes)
{
    std::vector<std::unique_ptr<eNavMesh>> meshes;
    // One more than the registry holds, so the first 64 get in and the last Activate leaves its
    // mesh inactive without pushing out another.
    for (int i = 0; i < eNavMesh::kMaxActive + 1; ++i) {
        meshes.push_back(NewMesh());
        meshes.back()->Activate(true);
    }
    EXPECT_EQ(eNavMesh::GetNumActiveNavMeshes(), 64);
    EXPECT_FALSE(meshes.back()->IsActive());
    EXPECT_TRUE(meshes[63]->IsActive());

    // Activating twice keeps one entry; deactivating an inactive mesh changes nothing.
    meshes[5]->Activate(false);
    meshes[6]->Activate(true);
    meshes.back()->Activate(false);
    EXPECT_EQ(eNavMesh::GetNumActiveNavMeshes(), 63);
    // A freed slot stays empty and the later meshes keep their indices, so code that walks the
    // registry has to skip null entries. The next mesh to be activated fills slot 5 again, the
    // only free one.
    EXPECT_EQ(eNavMesh::GetActiveNavMesh(5), nullptr);
    meshes.back()->Activate(true);
    EXPECT_EQ(eNavMesh::GetActiveNavMesh(5), meshes.back().get());

    // A destroyed mesh leaves its slot.
    eNavMesh* const destroyed = meshes[10].get();
    meshes[10].reset();
    EXPECT_EQ(eNavMesh::GetNumActiveNavMeshes(), 63);
    for (int slot = 0; slot < eNavMesh::kMaxActive; ++slot) {
        EXPECT_NE(eNavMesh::GetActiveNavMesh(slot), destroyed);
    }
    meshes.clear();
}
