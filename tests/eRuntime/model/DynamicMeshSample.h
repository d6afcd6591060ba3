#pragma once

// A sample dynamic mesh spelled out as plain parts, so that a test can damage one part
// before the mesh is built and written: four nodes (the last unnamed), two bones, a look-at,
// two named collision shapes (plain cNamed objects stand in for shapes), visibility data with
// a skin list of every bone group, a rigid list and morph targets in three slots (2, 5 and 3),
// and extruded-shadow data with vertices of all three groups. Free of the test framework, so
// that the seed writer builds its meshes from it too.

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"

#include <cstring>
#include <string>
#include <vector>

template <class T>
cArray<T> ArrayOf(const std::vector<T>& values)
{
    cArray<T> array;
    array.SetSize(int(values.size()), T());
    for (int i = 0; i < int(values.size()); ++i) {
        array[i] = values[size_t(i)];
    }
    return array;
}

template <class T>
void Fill(cArray<T>& array, const std::vector<T>& values)
{
    array = ArrayOf(values);
}

struct MorphParts {
    float scale = 1.0f;
    std::vector<eDynamicMeshMorphVert> verts;
};

struct SlotParts {
    std::vector<eDynamicMeshVisSkinTriList> skinLists;
    std::vector<eDynamicMeshVisTriList> triLists;
    std::vector<MorphParts> morphTargets;
};

struct MeshParts {
    int16_t firstSkinned = 1;
    int16_t reserved[eDynamicMesh::kNumReserved] = {7, -1, 300, -32768};
    std::vector<eDynamicMeshNode> nodes;
    std::vector<eDynamicMeshBone> bones;
    std::vector<eDynamicMeshLookAt> lookAts;
    std::vector<std::string> shapes;

    bool hasVisData = true;
    bool strips = false;
    std::vector<SlotParts> slots = std::vector<SlotParts>(eDynamicMeshVisData::kNumSlots);
    std::vector<eDynamicMeshSkinVert> skinVerts;
    std::vector<eStaticMeshCompactVertex> rigidVerts;
    std::vector<uint16_t> indices;

    bool hasShadow = true;
    int shadowNodeVerts = 2;
    std::vector<eDynamicMeshExtrudedShadowVertexOneWeight> shadowSingles;
    std::vector<eDynamicMeshExtrudedShadowVertex> shadowBlended;
    std::vector<eDynamicMeshExtrudedShadowEdge> shadowEdges;
    std::vector<eDynamicMeshExtrudedShadowFace> shadowFaces;
    int shadowMaterial = 3;
};

inline eDynamicMeshNode MakeNode(int parent, const char* name, const mVec3& pos, const mBasis& basis)
{
    eDynamicMeshNode node;
    node.parent = parent;
    node.name = cName(name);
    node.restPos = pos;
    node.restBasis = basis;
    return node;
}

// A quarter turn about z: x goes to y.
inline mBasis QuarterTurnZ() { return mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1)); }

inline eDynamicMeshSkinVert SkinVert(int16_t x, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t w0)
{
    eDynamicMeshSkinVert vert;
    vert.pos[0] = x;
    vert.pos[1] = int16_t(-x);
    vert.pos[2] = 5;
    vert.bone0 = b0;
    vert.bone1 = b1;
    vert.bone2 = b2;
    vert.bone3 = b3;
    vert.normal[2] = 64;
    vert.weights[0] = w0;
    vert.weights[1] = uint8_t(255 - w0);
    return vert;
}

// The first vertex of a one-bone run carries the run's length in bytes 12 to 15.
inline void SetRunLength(eDynamicMeshSkinVert& vert, uint32_t length)
{
    std::memcpy(vert.weights, &length, sizeof(length));
}

inline MeshParts SampleMeshParts()
{
    MeshParts parts;
    parts.nodes = {
        MakeNode(-1, "Root", mVec3(0, 0, 1), mBasis::Identity()),
        MakeNode(0, "Spine", mVec3(0, 2, 0), QuarterTurnZ()),
        MakeNode(1, "Head", mVec3(3, 0, 0), mBasis::Identity()),
        MakeNode(2, "", mVec3(0, 0, 4), QuarterTurnZ()),
    };
    eDynamicMeshBone bone;
    bone.pos = mVec3(0, -2, -1);
    parts.bones = {bone, bone};
    parts.bones[1].pos = mVec3(-3, 0, -3);
    eDynamicMeshLookAt lookAt;
    lookAt.name = cName("Head");
    lookAt.node = 2;
    lookAt.restPos = mVec3(3, 0, 0);
    lookAt.lookBasis = QuarterTurnZ();
    parts.lookAts = {lookAt};
    parts.shapes = {"Body", "Head"};

    // Slot 0: two one-bone vertices in one run, then one of two and one of three bones.
    eDynamicMeshVisSkinTriList skin;
    skin.numVerts = 4;
    skin.numTris = 2;
    skin.reserved = 9;
    skin.groupCounts[0] = 2;
    skin.groupCounts[1] = 1;
    skin.groupCounts[2] = 1;
    parts.slots[0].skinLists = {skin};
    parts.skinVerts = {SkinVert(10, 1, 0, 0, 0, 0), SkinVert(11, 0, 0, 0, 0, 0), SkinVert(12, 0, 1, 0, 0, 100),
        SkinVert(13, 1, 0, 1, 0, 60)};
    SetRunLength(parts.skinVerts[0], 2);
    parts.slots[0].morphTargets = {{0.5f, {{{1, 2, 3}, 3}, {{-4, 0, 4}, 0}}}, {1.0f, {}}};
    // Slot 1: a rigid list on the head, and five empty morph targets; slot 2 three.
    eDynamicMeshVisTriList rigid;
    rigid.startIndex = 6;
    rigid.numVerts = 3;
    rigid.numTris = 1;
    rigid.node = 2;
    parts.slots[1].triLists = {rigid};
    parts.slots[1].morphTargets.resize(5);
    parts.slots[2].morphTargets.resize(3);
    parts.rigidVerts.resize(3);
    for (int i = 0; i < 3; ++i) {
        parts.rigidVerts[size_t(i)].position[0] = int16_t(100 * i);
        parts.rigidVerts[size_t(i)].normal[2] = 16384;
        parts.rigidVerts[size_t(i)].u = int16_t(i);
        parts.rigidVerts[size_t(i)].v = int16_t(-i);
    }
    parts.indices = {0, 1, 2, 2, 1, 3, 0, 1, 2};

    // Shadow: a run of two node vertices, a run of one bone vertex, one blended vertex.
    parts.shadowSingles = {{mVec3(0, 0, 1), 0, 2}, {mVec3(1, 0, 1), 0, 0}, {mVec3(0, 1, 1), 1, 1}};
    parts.shadowBlended = {{mVec3(1, 1, 1), 0, 1, 200, 55}};
    parts.shadowFaces = {{0, 1, 2}, {1, 3, 2}};
    parts.shadowEdges = {{0, 1}, {1, 2}, {2, 3}};
    parts.shadowEdges[0].face0 = 0;
    parts.shadowEdges[1].face0 = 0;
    parts.shadowEdges[1].face1 = 1;
    parts.shadowEdges[2].face0 = 1;
    return parts;
}

// A mesh in a pool of its own, as loaded meshes are; what it reads and what BuildMesh makes
// for it goes there too.
class PooledMesh {
public:
    static constexpr unsigned int kPoolBytes = 8u << 20;

    PooledMesh() : m_pool("PooledMesh", kPoolBytes, 0), m_pMesh(eDynamicMesh::New(&m_pool, nullptr)) {}
    ~PooledMesh() { delete m_pMesh; }
    PooledMesh(const PooledMesh&) = delete;
    PooledMesh& operator=(const PooledMesh&) = delete;

    eDynamicMesh& operator*() const { return *m_pMesh; }
    eDynamicMesh* operator->() const { return m_pMesh; }
    cMemPool* GetPool() { return &m_pool; }

private:
    cDynamicMemPool m_pool;
    eDynamicMesh* m_pMesh;
};

// mesh as parts describe it; the mesh owns the shapes and data objects made here, in the
// pool that holds it.
inline void BuildMesh(const MeshParts& parts, eDynamicMesh& mesh)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&mesh);
    mesh.SetNumMaterials(3);
    mesh.SetRadius(2.5f);
    mesh.SetFirstSkinnedNode(parts.firstSkinned);
    for (int i = 0; i < eDynamicMesh::kNumReserved; ++i) {
        mesh.SetReserved(i, parts.reserved[i]);
    }
    Fill(mesh.EditNodes(), parts.nodes);
    Fill(mesh.EditBones(), parts.bones);
    Fill(mesh.EditLookAts(), parts.lookAts);
    mesh.EditCollisionShapes().RemoveAll();
    for (const std::string& name : parts.shapes) {
        cNamed* const shape = cNamed::New(pool, &mesh);
        shape->SetName(name.c_str());
        mesh.EditCollisionShapes().Add(shape);
    }

    eDynamicMeshVisData* visData = nullptr;
    if (parts.hasVisData) {
        visData = eDynamicMeshVisData::Create(pool);
        for (int s = 0; s < eDynamicMeshVisData::kNumSlots; ++s) {
            const SlotParts& from = parts.slots[size_t(s)];
            eDynamicMeshVisData::eSlot& slot = visData->EditSlot(s);
            Fill(slot.skinLists, from.skinLists);
            Fill(slot.triLists, from.triLists);
            slot.morphTargets.SetSize(int(from.morphTargets.size()), eDynamicMeshMorphTarget());
            for (int t = 0; t < slot.morphTargets.GetSize(); ++t) {
                slot.morphTargets[t].scale = from.morphTargets[size_t(t)].scale;
                Fill(slot.morphTargets[t].verts, from.morphTargets[size_t(t)].verts);
            }
        }
        std::vector<eDynamicMeshTexCoord> texCoords(parts.skinVerts.size());
        for (size_t i = 0; i < texCoords.size(); ++i) {
            texCoords[i] = {int16_t(1024 * i), int16_t(-512)};
        }
        visData->SetStrips(parts.strips);
        visData->SetSkinVerts(ArrayOf(parts.skinVerts), ArrayOf(texCoords));
        visData->SetRigidVerts(ArrayOf(parts.rigidVerts));
        visData->SetIndices(ArrayOf(parts.indices));
        visData->SetReserved(42);
        visData->SetName(cName("vis"));
    }
    mesh.SetVisData(visData);

    eDynamicMeshExtrudedShadow* shadow = nullptr;
    if (parts.hasShadow) {
        shadow = new (pool, __FILE__, __LINE__) eDynamicMeshExtrudedShadow();
        shadow->Set(parts.shadowNodeVerts, ArrayOf(parts.shadowSingles), ArrayOf(parts.shadowBlended),
            ArrayOf(parts.shadowEdges), ArrayOf(parts.shadowFaces), parts.shadowMaterial);
    }
    mesh.SetExtrudedShadow(shadow);
}

