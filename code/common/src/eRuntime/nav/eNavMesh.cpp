/*
 * Keeps a navigation mesh: triangles, vertices, links to other meshes, and a packed map that tells
 * for each pair of triangles which edge to leave through. The map takes two bits a pair and must
 * be resized whenever the triangle count changes, which ComputeExtents does. ReadMesh checks
 * stored data in full before the mesh takes it, so the lookups can index without checking again.
 * Active meshes also stand in a fixed static table that Activate fills and the destructor clears.
 */
#include "eRuntime/nav/eNavMesh.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cstdio>

template class cReflected<eNavMesh, cObject>;
template class cReflected<eNavMeshGroup, cGroup>;

namespace {

// The kind code of a list of mesh handles reached through the mesh's own callbacks.
constexpr cPropertyKind kLinksKind = cPropertyKind(23);
constexpr uint32_t kMaxLinks = 1024; // the most an editor offers

} // namespace

// A null slot is free. Slots are emptied in place, so the table can have gaps; the count says how
// many are in use, not where the last one is.
eNavMesh* eNavMesh::s_activeNavMeshes[kMaxActive] = {};
int eNavMesh::s_numActiveNavMeshes = 0;

eNavMesh::eNavMesh(cBase* owner) : cReflected(owner)
{
    m_extents.SetEmpty();
    m_worldOffset = mVec3::Zero();
}

// Leaves the table first, so that it never points at a destroyed mesh.
eNavMesh::~eNavMesh() { RemoveFromRegistry(); }

// Being active is not copied: the target keeps its own state and its place in the table.
eNavMesh& eNavMesh::operator=(const eNavMesh& source)
{
    cObject::operator=(source);
    m_tris = source.m_tris;
    m_verts = source.m_verts;
    m_connectionMap = source.m_connectionMap;
    m_extents = source.m_extents;
    m_worldOffset = source.m_worldOffset;
    m_links = source.m_links;
    return *this;
}

const cFields& eNavMesh::Fields()
{
    // GetPortals is overloaded, and the cast picks the version that takes an index.
    constexpr auto kGetPortal = static_cast<cHandleT<eNavMesh> (eNavMesh::*)(int) const>(&eNavMesh::GetPortals);
    static const cFieldTable<4> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &eNavMesh::GetNumNavTris>(cPropertyKind_Int, "NavTris",
            "Number of navigation triangles")
                      .Range(0.0, kMaxTris)),
        cProperty(cPropertyDesc::Accessors<nullptr, &eNavMesh::GetNumNavVerts>(cPropertyKind_Int, "NavVerts",
            "Number of navigation vertices")
                      .Range(0.0, kMaxVerts)),
        cProperty(cPropertyDesc::ListAccessors<&eNavMesh::SetPortals, kGetPortal, &eNavMesh::GetNumPortals>(
            kLinksKind, "Links", "Navigation Links to other NavMesh objects", kMaxLinks)
                      .ElementLabels<&eNavMesh::GetPortalName>()),
        cStoredForm<&eNavMesh::WriteMesh, &eNavMesh::ReadMesh>(),
    });
    return s_fields;
}

// The index must be valid. The label is cut to kLabelSize characters, terminator included.
void eNavMesh::GetPortalName(int index, char* out) const
{
    const eNavPortal& link = m_links[index];
    std::snprintf(out, cPropertyListParams::kLabelSize, "[Tri %d]: %s", link.tri, link.navMesh.GetName());
}

eNavTri* eNavMesh::EditTri(uint8_t tri, const char* operation)
{
    if (!IsTriIndex(tri)) {
        cLogError_("eNavMesh: %s on triangle [%u] of a mesh of [%d].", operation, tri, GetNumNavTris());
        return nullptr;
    }
    return &m_tris[tri];
}

void eNavMesh::AddLink(uint8_t tri, eNavEdge edge, eNavMesh* target, uint8_t targetTri)
{
    eNavTri* const linked = EditTri(tri, "AddLink");
    if (linked == nullptr) {
        return;
    }
    // A link with no edge marks the whole triangle. Otherwise the edge's value, counted from one,
    // picks the flag: value 2 shifts the first edge flag by one.
    linked->flags |= edge == None ? eNavTri::kFlag_LinkedTri : uint8_t(eNavTri::kFlag_LinkedEdge01 << (edge - 1));
    // The array grows by one, so link pointers obtained earlier should not be held across this
    // call.
    const int count = m_links.GetSize();
    m_links.SetSize(count + 1, eNavPortal {cHandleT<eNavMesh>(target), edge, tri, targetTri});
}

// Takes away only the first link found on the triangle; others on it stay.
void eNavMesh::RemoveLink(uint8_t tri)
{
    for (int i = 0; i < m_links.GetSize(); ++i) {
        if (m_links[i].tri == tri) {
            m_links.RemoveAt(i);
            return;
        }
    }
}

const eNavPortal* eNavMesh::FindFirstLink(uint8_t tri, eNavEdge through) const
{
    for (int i = 0; i < m_links.GetSize(); ++i) {
        const uint8_t edge = m_links[i].edge;
        // A link stored without an edge belongs to the whole triangle and so matches any edge
        // asked for; asking for None matches every link of the triangle.
        if (m_links[i].tri == tri && (through == None || edge == through || edge == None)) {
            return &m_links[i];
        }
    }
    return nullptr;
}

const eNavPortal* eNavMesh::IsLinkedTri(uint8_t tri, eNavEdge edge) const
{
    if (!IsTriIndex(tri)) {
        return nullptr;
    }
    const uint8_t flags = m_tris[tri].flags;
    // A value below the first edge flag cannot have that bit or a higher one set, so one
    // comparison rules out all three edges.
    if (flags < eNavTri::kFlag_LinkedEdge01) {
        return nullptr;
    }
    if (edge != None && (flags & (eNavTri::kFlag_LinkedEdge01 << (edge - 1))) == 0) {
        return nullptr;
    }
    return FindFirstLink(tri);
}

// When several edges are linked, the first in the order 01, 12, 20 is returned. An index outside
// the mesh counts as having no flags and gives None.
eNavMesh::eNavEdge eNavMesh::GetLinkedEdge(uint8_t tri) const
{
    const uint8_t flags = IsTriIndex(tri) ? m_tris[tri].flags : 0;
    if ((flags & eNavTri::kFlag_LinkedEdge01) != 0) {
        return Edge01;
    }
    if ((flags & eNavTri::kFlag_LinkedEdge12) != 0) {
        return Edge12;
    }
    return (flags & eNavTri::kFlag_LinkedEdge20) != 0 ? Edge20 : None;
}

// Two bits for each ordered pair, rounded up to whole bytes: 5 triangles need 50 bits, hence 7
// bytes.
int eNavMesh::CalcConnectionMapSize(int n)
{
    const int bits = 2 * n * n;
    return (bits + 7) / 8;
}

// Splits the position of a pair into byte and bit: bit 18 is byte 2, offset 2.
int eNavMesh::GetMapIndexOffset(int from, int to, int& bitOffset) const
{
    const int bit = MapBitOf(GetNumNavTris(), from, to);
    bitOffset = bit % 8;
    return bit / 8;
}

eNavMesh::eNavEdge eNavMesh::GetConnection(int from, int to) const
{
    if (!IsTriIndex(from) || !IsTriIndex(to)) {
        return None;
    }
    int bitOffset = 0;
    const int byte = GetMapIndexOffset(from, to, bitOffset);
    // A map too small for the pair, such as one not sized yet, reads as no connection.
    return byte < m_connectionMap.GetSize() ? eNavEdge((m_connectionMap[byte] >> bitOffset) & 3) : None;
}

// Both triangles must be valid and the map already sized by ComputeExtents.
void eNavMesh::SetConnection(int from, int to, eNavEdge edge)
{
    int bitOffset = 0;
    uint8_t& entry = m_connectionMap[GetMapIndexOffset(from, to, bitOffset)];
    // Clears the pair's two bits before setting them, so the other three pairs in the byte
    // survive: 228 with edge 3 at offset 2 becomes 224, then 236.
    entry = uint8_t((entry & ~(3 << bitOffset)) | ((edge & 3) << bitOffset));
}

// Call after adding triangles: it also fits the connection map to their number. Only vertices used
// by a triangle widen the box, and indices beyond the vertices are passed over.
void eNavMesh::ComputeExtents()
{
    m_extents.SetEmpty();
    m_connectionMap.SetSize(CalcConnectionMapSize(GetNumNavTris()), 0);
    for (int i = 0; i < GetNumNavTris(); ++i) {
        for (const uint8_t vert : m_tris[i].verts) {
            if (vert < GetNumNavVerts()) {
                m_extents.Extend(mVec3(m_verts[vert]));
            }
        }
    }
    SetDirty();
}

void eNavMesh::CreateBasicNavMesh(int numTris)
{
    m_worldOffset = mVec3::Zero();
    if (numTris > 1) {
        cLogWarn_("CreateBasicNavMesh() with > 1 triangle needs to be implemented");
    }
    // Existing geometry stays and the triangle is appended, its indices starting here: a mesh with
    // 3 vertices gets a triangle on 3, 4 and 5.
    const int firstVert = GetNumNavVerts();
    m_verts.SetSize(firstVert + 3, eNavVert());
    m_verts[firstVert] = eNavVert(-1280, 0, 0);
    m_verts[firstVert + 1] = eNavVert(0, 1280, 0);
    m_verts[firstVert + 2] = eNavVert(0, 0, 0);
    m_tris.SetSize(GetNumNavTris() + 1,
                   eNavTri(uint8_t(firstVert), uint8_t(firstVert + 1), uint8_t(firstVert + 2)));
    // Has to come last, as the box and the map size follow from the new counts.
    ComputeExtents();
}

void eNavMesh::Activate(bool on)
{
    if (!on) {
        RemoveFromRegistry();
        return;
    }
    // A second activation must not take another slot, because removal empties only the first one
    // it finds.
    if (m_bActive) {
        return;
    }
    eNavMesh** const slot = std::find(std::begin(s_activeNavMeshes), std::end(s_activeNavMeshes), nullptr);
    // With no free slot the mesh silently stays inactive.
    if (slot == std::end(s_activeNavMeshes)) {
        return;
    }
    *slot = this;
    m_bActive = true;
    ++s_numActiveNavMeshes;
}

void eNavMesh::RemoveFromRegistry()
{
    eNavMesh** const slot = std::find(std::begin(s_activeNavMeshes), std::end(s_activeNavMeshes), this);
    // A mesh not in the table returns here before the count is lowered, so switching off twice, or
    // destroying an inactive mesh, keeps the count right.
    if (slot == std::end(s_activeNavMeshes)) {
        return;
    }
    *slot = nullptr;
    m_bActive = false;
    --s_numActiveNavMeshes;
}

// ReadMesh depends on this order. The links come last, when the triangles they are checked against
// are known.
void eNavMesh::WriteMesh(cWriteBlock& block) const
{
    m_tris.Write(block);
    m_verts.Write(block);
    m_connectionMap.Write(block);
    m_extents.Write(block);
    m_worldOffset.Write(block);
    m_links.Write(block);
}

// The fields of a stored mesh before they are taken: a read keeps the mesh as it was unless
// every count and index points inside the mesh.
struct eNavMesh::cContents {
    cArray<eNavTri> tris;
    cArray<eNavVert> verts;
    cArray<uint8_t> connectionMap;
    mBox extents;
    mVec3 worldOffset;

    // Stops at the first array that fails. The links are not part of this; ReadMesh reads them
    // itself.
    bool Read(cReadBlock& block)
    {
        if (!tris.Read(block) || !verts.Read(block) || !connectionMap.Read(block)) {
            return false;
        }
        extents.Read(block);
        worldOffset.Read(block);
        return true;
    }

    // Null when the contents are sound; else what is wrong, for the log.
    const char* FindFault() const
    {
        const int numTris = tris.GetSize();
        // Checked first, since the number of pairs walked later grows with its square.
        if (numTris > kMaxTris) {
            return "too many triangles";
        }
        if (verts.GetSize() > kMaxVerts) {
            return "too many vertices";
        }
        // Must pass before FindConnectionFault, which indexes the map without testing its size.
        if (connectionMap.GetSize() != CalcConnectionMapSize(numTris)) {
            return "a connection map not sized for its triangles";
        }
        for (int i = 0; i < numTris; ++i) {
            const eNavTri& tri = tris[i];
            for (int k = 0; k < 3; ++k) {
                if (tri.verts[k] >= verts.GetSize()) {
                    return "a vertex index outside the vertices";
                }
                // kNone marks an edge with nothing behind it and is valid; any other value must
                // name a triangle of this mesh.
                if (tri.neighbors[k] != eNavTri::kNone && tri.neighbors[k] >= numTris) {
                    return "a neighbour outside the triangles";
                }
            }
        }
        return FindConnectionFault();
    }

    // Every route leaves through an edge that has a neighbour in this mesh.
    const char* FindConnectionFault() const
    {
        const int numTris = tris.GetSize();
        for (int from = 0; from < numTris; ++from) {
            for (int to = 0; to < numTris; ++to) {
                const int bit = MapBitOf(numTris, from, to);
                const int edge = (connectionMap[bit / 8] >> (bit % 8)) & 3;
                // Edges count from one, so edge 1 is neighbour slot 0. None means that no route
                // exists, and it needs no neighbour.
                if (edge != None && tris[from].neighbors[edge - 1] == eNavTri::kNone) {
                    return "a route through an edge without a neighbour";
                }
            }
        }
        return nullptr;
    }

    static const char* FindLinkFault(const cArray<eNavPortal>& links, int numTris)
    {
        for (int i = 0; i < links.GetSize(); ++i) {
            // None is accepted as an edge, since it stands for a link from the whole triangle.
            if (links[i].tri >= numTris || links[i].edge > Edge20) {
                return "a link from outside the triangles or through no edge";
            }
        }
        return nullptr;
    }
};

bool eNavMesh::ReadMesh(cReadBlock& block)
{
    cContents contents;
    const char* fault = contents.Read(block) ? contents.FindFault() : "counts beyond the block";
    // The links are read where they will live, so that their references are read for this
    // mesh's pool; the old ones come back when anything is wrong.
    const cArray<eNavPortal> previousLinks = m_links;
    // The links are read only when the rest is sound, because checking them needs a valid triangle
    // count.
    if (fault == nullptr) {
        fault = m_links.Read(block) ? cContents::FindLinkFault(m_links, contents.tris.GetSize())
                                    : "a link count beyond the block";
    }
    if (fault != nullptr) {
        m_links = previousLinks;
        cLogError_("eNavMesh: [%s] refused: %s.", block.GetFile().GetFilename(), fault);
        return false;
    }
    // From here nothing can fail, so the parts change together with the links already in place.
    m_tris = contents.tris;
    m_verts = contents.verts;
    m_connectionMap = contents.connectionMap;
    m_extents = contents.extents;
    m_worldOffset = contents.worldOffset;
    return true;
}

// The field table reaches the links only through accessors, so the meshes they refer to are
// visited here, with this mesh as the referrer.
void eNavMesh::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    cReflected::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_links.GetSize(); ++i) {
        cObject::VisitReferenced(m_links[i].navMesh.Get(), mask, this, visit, context, flags);
    }
}
