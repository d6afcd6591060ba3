#pragma once

// For the static model tests: a scene of one static mesh built by hand (levels of
// one-triangle lists over a tree of nodes, visibility data of a small quad, buffers only
// when a device is open), its model material set of tPlainModelMtl, a template and the
// model the factory makes from it. Every object is in the object table, so handles
// resolve. Main test thread.

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "render/material/ModelMtlTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A node drawing triList (or none) with children first, first + 1, ... (count of them, at most 3).
inline eStaticMeshVisNode Node(uint16_t triList, int firstChild = 0, int childCount = 0)
{
    static constexpr uint16_t kSlots[] = {eStaticMeshVisNode::kFirstChild, eStaticMeshVisNode::kSecondChild,
        eStaticMeshVisNode::kThirdChild};
    eStaticMeshVisNode node;
    node.triList = triList;
    node.children = static_cast<uint16_t>(childCount > 0 ? firstChild : 0);
    for (int i = 0; i < childCount; ++i) {
        node.children = static_cast<uint16_t>(node.children | kSlots[i]);
    }
    return node;
}

// One level: its lists and its tree, every node's box the same unless given.
struct LevelShape {
    int firstTriList = 0;
    int numTriLists = 0;
    std::vector<eStaticMeshVisNode> nodes;
    std::vector<mBox> boxes; // of the first nodes; the others the unit box around the origin
};

class StaticModelScene {
public:
    static constexpr float kQuadHalfSize = 12.0f; // model units across x and z

    explicit StaticModelScene(uint32_t guidBase) : m_guidBase(guidBase) {}
    ~StaticModelScene()
    {
        // Each object leaves the object table as it goes.
        delete model;
        delete modelTemplate;
        delete materials;
        for (tPlainModelMtl* material : materialList) {
            delete material;
        }
        delete mesh;
    }
    StaticModelScene(const StaticModelScene&) = delete;
    StaticModelScene& operator=(const StaticModelScene&) = delete;

    // The mesh: levels, triList material indices (one list each), materialCount slots,
    // and that many materials in the set (setCount, -1: as many as the mesh's).
    void BuildMesh(const std::vector<LevelShape>& levels, const std::vector<uint16_t>& listMaterials,
                   int materialCount, int setCount = -1)
    {
        mesh = eStaticMesh::New(&pool, nullptr);
        mesh->SetNumMaterials(materialCount);
        mesh->SetRadius(20.0f);
        cArray<eStaticMeshVisLOD>& lods = mesh->GetLODs();
        lods.SetSize(static_cast<int>(levels.size()), eStaticMeshVisLOD());
        for (size_t i = 0; i < levels.size(); ++i) {
            eStaticMeshVisLOD& lod = lods[static_cast<int>(i)];
            const LevelShape& shape = levels[i];
            lod.firstTriList = shape.firstTriList;
            lod.numTriLists = shape.numTriLists;
            const int count = static_cast<int>(shape.nodes.size());
            lod.nodes.SetSize(count, eStaticMeshVisNode());
            lod.boxes.SetSize(count, mBox(mVec3(-1, -1, -1), mVec3(1, 1, 1)));
            for (int n = 0; n < count; ++n) {
                lod.nodes[n] = shape.nodes[static_cast<size_t>(n)];
                if (static_cast<size_t>(n) < shape.boxes.size()) {
                    lod.boxes[n] = shape.boxes[static_cast<size_t>(n)];
                }
            }
        }
        mesh->SetVisData(MakeVisData(listMaterials));
        Register(mesh);
        const int slots = setCount < 0 ? materialCount : setCount;
        materials = eModelMtlSet::New(&pool, nullptr);
        Register(materials);
        for (int i = 0; i < slots; ++i) {
            AddMaterial();
        }
    }

    // A further material at the end of the set.
    tPlainModelMtl* AddMaterial()
    {
        tPlainModelMtl* const material = tPlainModelMtl::New(&pool, nullptr);
        materialList.push_back(material);
        Register(material);
        eMaterialSet::cMaterialArray& handles = materials->GetMaterials();
        handles.SetSize(handles.GetSize() + 1, cHandleT<eMaterial>(material));
        return material;
    }

    // A template of the mesh and the set with distances, and the model made from it.
    void BuildModel(const std::vector<float>& distances)
    {
        modelTemplate = eStaticModelTemplate::New(&pool, nullptr);
        Register(modelTemplate);
        modelTemplate->SetMesh(cHandleT<eStaticMesh>(mesh));
        modelTemplate->SetMaterialSet(cHandleT<eModelMtlSet>(materials));
        SetDistances(distances);
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, modelTemplate, &geom);
        model = static_cast<eStaticModel*>(geom);
    }

    void SetDistances(const std::vector<float>& distances)
    {
        cArray<float>& list = modelTemplate->GetLODDistances();
        list.SetSize(static_cast<int>(distances.size()), 0.0f);
        for (size_t i = 0; i < distances.size(); ++i) {
            list[static_cast<int>(i)] = distances[i];
        }
    }

    // Gives object a GUID of its own and puts it in the object table.
    void Register(cObject* object)
    {
        object->SetGUID(cGUID(m_guidBase, static_cast<uint32_t>(m_objects.size() + 1)));
        ASSERT_TRUE(cManager::Add(object));
        m_objects.push_back(object);
    }

    cDynamicMemPool pool {"StaticModelScene", 1024 * 1024, 0};
    eStaticMesh* mesh = nullptr;
    eModelMtlSet* materials = nullptr;
    std::vector<tPlainModelMtl*> materialList;
    eStaticModelTemplate* modelTemplate = nullptr;
    eStaticModel* model = nullptr;
    float quadY = 0.0f; // model units the quad lies along y, taken by BuildMesh

private:
    // A quad of two triangles in a strip; every list draws it.
    eStaticMeshVisData* MakeVisData(const std::vector<uint16_t>& listMaterials)
    {
        eStaticMeshVisData* const data = eStaticMeshVisData::Create(&pool);
        data->SetStrips(true);
        std::vector<eStaticMeshVisTriList> lists(listMaterials.size());
        for (size_t i = 0; i < lists.size(); ++i) {
            lists[i].numVerts = 4;
            lists[i].numPrims = 2;
            lists[i].materialIndex = listMaterials[i];
        }
        data->SetTriLists(static_cast<int>(lists.size()), lists.data());
        const auto side = static_cast<int16_t>(kQuadHalfSize * eStaticMesh::kPositionScale);
        std::vector<eStaticMeshCompactVertex> vertices;
        for (const int16_t z : {static_cast<int16_t>(-side), side}) {
            for (const int16_t x : {static_cast<int16_t>(-side), side}) {
                eStaticMeshCompactVertex vertex;
                vertex.position[0] = x;
                vertex.position[1] = static_cast<int16_t>(quadY * eStaticMesh::kPositionScale);
                vertex.position[2] = z;
                vertex.normal[1] = -16384;
                vertices.push_back(vertex);
            }
        }
        data->SetCompactVerts(static_cast<int>(vertices.size()), vertices.data());
        const uint16_t indices[] = {0, 1, 2, 3};
        data->SetIndices(4, indices);
        data->CreateBuffers();
        return data;
    }

    uint32_t m_guidBase;
    std::vector<cObject*> m_objects;
};
