/*
 * Collects flat quads in up to three lists and turns them into the vertices, indices, triangle
 * lists and box tree of a static mesh. AddQuad and AddBox only store quads; Build reads them
 * without changing them, so more can be added and the mesh built again. AppendList makes the
 * vertices and triangles, and can also append to arrays that already hold others. Corners gives
 * the bounds, the radius and the vertices the same four points.
 */
#include "builders/StaticMeshBuilder.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kNormalScale = 16384.0f; // stored units per unit length
// In 16 signed bits this leaves room for just under 32 repeats of the texture (32767 / 1024).
constexpr float kTexCoordScale = 1024.0f; // stored units per texture width

mVec3 Sum(const mVec3& a, const mVec3& b)
{
    return mVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}

mVec3 Negated(const mVec3& a)
{
    return mVec3(-a.x, -a.y, -a.z);
}

// The four corners in the order AddQuad names them.
struct Corners {
    // Bit 0 of the index adds up and bit 1 adds right, which the texture coordinates and the
    // triangle order in AppendList rely on.
    mVec3 p[4];
    Corners(const mVec3& corner, const mVec3& up, const mVec3& right)
        : p {corner, Sum(corner, up), Sum(corner, right), Sum(Sum(corner, up), right)}
    {
    }
};

// The scaled value must fit 16 signed bits: at 128 units per model unit, a position must stay
// within about 255.99 of the origin.
int16_t Stored(float value, float scale)
{
    return static_cast<int16_t>(std::lround(value * scale));
}

eStaticMeshCompactVertex MakeVertex(const mVec3& position, float positionScale, const mVec3& normal, float u, float v)
{
    eStaticMeshCompactVertex vertex;
    for (int axis = 0; axis < 3; ++axis) {
        vertex.position[axis] = Stored(position[axis], positionScale);
        vertex.normal[axis] = Stored(normal[axis], kNormalScale);
    }
    vertex.u = Stored(u, kTexCoordScale);
    vertex.v = Stored(v, kTexCoordScale);
    return vertex;
}

} // namespace

void StaticMeshBuilder::AddQuad(int list, const mVec3& corner, const mVec3& up, const mVec3& right,
                                const mVec2& repeats)
{
    assert(list >= 0 && list < kMaxLists && "a list the box tree's root has no slot for");
    m_lists[list].push_back({corner, up, right, repeats});
}

void StaticMeshBuilder::AddBox(int list, const mBox& box, bool inward)
{
    const mVec3& m = box.min;
    const mVec3& M = box.max;
    const mVec3 s(M.x - m.x, M.y - m.y, M.z - m.z);
    const mVec2 wall(1.0f, 1.0f);
    // Seen from inside, the roof and the floor show the top row alone, which meets every wall's.
    const mVec2 cap(1.0f, inward ? 0.0f : 1.0f);
    // Each face's corner, up and right, seen from outside.
    const Quad faces[] = {
        {m, mVec3(0, 0, s.z), mVec3(s.x, 0, 0), wall}, // -y
        {mVec3(M.x, M.y, m.z), mVec3(0, 0, s.z), mVec3(-s.x, 0, 0), wall}, // +y
        {mVec3(m.x, M.y, m.z), mVec3(0, 0, s.z), mVec3(0, -s.y, 0), wall}, // -x
        {mVec3(M.x, m.y, m.z), mVec3(0, 0, s.z), mVec3(0, s.y, 0), wall}, // +x
        {mVec3(m.x, m.y, M.z), mVec3(0, s.y, 0), mVec3(s.x, 0, 0), cap}, // +z
        {mVec3(m.x, M.y, m.z), mVec3(0, -s.y, 0), mVec3(s.x, 0, 0), cap}, // -z
    };
    for (const Quad& face : faces) {
        if (inward) {
            // Mirrored across its up edge: the same square, seen from the other side.
            AddQuad(list, Sum(face.corner, face.right), face.up, Negated(face.right), face.repeats);
        } else {
            AddQuad(list, face.corner, face.up, face.right, face.repeats);
        }
    }
}

// One past the last list in use, so empty lists before it count too: quads in lists 0 and 2 alone
// give 3. That keeps list i on material slot i.
int StaticMeshBuilder::GetNumLists() const
{
    int count = 0;
    for (int list = 0; list < kMaxLists; ++list) {
        if (!m_lists[list].empty()) {
            count = list + 1;
        }
    }
    return count;
}

mBox StaticMeshBuilder::GetBounds(int list) const
{
    mBox bounds;
    // Starting from the empty box lets the first corner set both ends; without quads the empty box
    // is what returns.
    bounds.SetEmpty();
    for (int l = 0; l < kMaxLists; ++l) {
        if (list >= 0 && l != list) {
            continue;
        }
        for (const Quad& quad : m_lists[l]) {
            // The loop's reference to the member p keeps the temporary Corners alive until the
            // loop ends.
            for (const mVec3& p : Corners(quad.corner, quad.up, quad.right).p) {
                bounds.Extend(p);
            }
        }
    }
    return bounds;
}

void StaticMeshBuilder::AppendList(int list, float positionScale, std::vector<eStaticMeshCompactVertex>& vertices,
                                   std::vector<uint16_t>& indices) const
{
    for (const Quad& quad : m_lists[list]) {
        mVec3 normal;
        normal.Cross(quad.right, quad.up);
        normal.Normalize();
        const Corners corners(quad.corner, quad.up, quad.right);
        // Indices count from the start of the whole array, not of this list. They are 16 bits
        // wide, so the array must stay within 65536 vertices, or 16384 quads.
        const auto first = static_cast<uint16_t>(vertices.size());
        // v is repeats.y at the corner and 0 at the far end of up, where the top row lies. With
        // repeats.y at 0, as for the caps of an inward box, all four corners sample that row.
        vertices.push_back(MakeVertex(corners.p[0], positionScale, normal, 0.0f, quad.repeats.y));
        vertices.push_back(MakeVertex(corners.p[1], positionScale, normal, 0.0f, 0.0f));
        vertices.push_back(MakeVertex(corners.p[2], positionScale, normal, quad.repeats.x, quad.repeats.y));
        vertices.push_back(MakeVertex(corners.p[3], positionScale, normal, quad.repeats.x, 0.0f));
        for (const int corner : {0, 2, 1, 1, 2, 3}) { // counter-clockwise from the front
            indices.push_back(static_cast<uint16_t>(first + corner));
        }
    }
}

float StaticMeshBuilder::GetRadius() const
{
    float radius = 0.0f;
    for (const std::vector<Quad>& quads : m_lists) {
        for (const Quad& quad : quads) {
            for (const mVec3& p : Corners(quad.corner, quad.up, quad.right).p) {
                radius = std::max(radius, p.Length());
            }
        }
    }
    return radius;
}

void StaticMeshBuilder::Build(eStaticMesh& mesh, cMemPool* pool) const
{
    const int numLists = GetNumLists();
    std::vector<eStaticMeshCompactVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<eStaticMeshVisTriList> lists;
    for (int list = 0; list < numLists; ++list) {
        eStaticMeshVisTriList triList;
        // Must be read before AppendList adds to the indices: if list 0 holds two quads it takes
        // 12 indices, and list 1 starts at 12.
        triList.firstIndex = static_cast<uint32_t>(indices.size());
        triList.numPrims = static_cast<uint16_t>(2 * m_lists[list].size());
        triList.materialIndex = static_cast<uint16_t>(list);
        AppendList(list, eStaticMesh::kPositionScale, vertices, indices);
        lists.push_back(triList);
    }
    for (eStaticMeshVisTriList& list : lists) {
        // Every list indexes the one shared array, whose size is known only after the last list is
        // appended.
        list.numVerts = static_cast<uint16_t>(vertices.size());
    }

    eStaticMeshVisLOD lod;
    lod.numTriLists = numLists;
    lod.nodes.SetSize(numLists + 1, eStaticMeshVisNode {});
    // Every box starts as the bounds of the whole mesh; the root keeps it and the loop below
    // replaces those of the leaves.
    lod.boxes.SetSize(numLists + 1, GetBounds(-1));
    constexpr uint16_t kSlots[kMaxLists] = {eStaticMeshVisNode::kFirstChild, eStaticMeshVisNode::kSecondChild,
        eStaticMeshVisNode::kThirdChild};
    // The 1 is the index of the first leaf, since the leaf of list i is node i + 1. The loop then
    // sets one slot bit for each list.
    lod.nodes[0].children = 1;
    for (int list = 0; list < numLists; ++list) {
        lod.nodes[0].children = static_cast<uint16_t>(lod.nodes[0].children | kSlots[list]);
        lod.nodes[list + 1].triList = static_cast<uint16_t>(list);
        lod.boxes[list + 1] = GetBounds(list);
    }

    eStaticMeshVisData* const data = eStaticMeshVisData::Create(pool);
    if (data != nullptr) {
        data->SetTriLists(static_cast<int>(lists.size()), lists.data());
        data->SetCompactVerts(static_cast<int>(vertices.size()), vertices.data());
        data->SetIndices(static_cast<int>(indices.size()), indices.data());
    }
    // The slot count equals the list count because each list's materialIndex is its own number.
    mesh.SetNumMaterials(numLists);
    mesh.SetRadius(GetRadius());
    mesh.GetLODs().SetSize(1, lod);
    mesh.SetVisData(data);
}

void BuildGridMesh(eStaticMesh& mesh, cMemPool* pool, const GridMeshShape& shape)
{
    StaticMeshBuilder builder;
    // By default this is 2 * 0.5 / 2 = 0.5, so the cells start at -0.5 and 0 along both axes.
    // cells must not be 0.
    const float step = 2.0f * shape.halfWidth / static_cast<float>(shape.cells);
    for (int z = 0; z < shape.cells; ++z) {
        for (int x = 0; x < shape.cells; ++x) {
            const mVec3 corner(-shape.halfWidth + step * static_cast<float>(x), shape.distance,
                -shape.halfWidth + step * static_cast<float>(z));
            // right × up is +x × +z, which gives the -y facing. By default row 0 goes to list 0
            // and row 1 to list 1, two quads each.
            builder.AddQuad(z < shape.cells / 2 ? 0 : 1, corner, mVec3(0.0f, 0.0f, step), mVec3(step, 0.0f, 0.0f));
        }
    }
    builder.Build(mesh, pool);
}
