#pragma once

// For the dynamic model tests: a scene of the sample dynamic mesh of DynamicMeshSample.h
// (skinned, three materials, one look-at record, two collision shapes), a skin with material
// sets of tPlainModelMtl and a surface set, a template naming them, and the model the
// factory makes from it, wearing skin 0 with material set 0 and surface set 0. Every
// object is in the object table, so handles resolve. Build(parts) takes a damaged or
// extended mesh; the other fields may be changed before Build. Main test thread.

#include "DynamicMeshSample.h"
#include "render/material/ModelMtlTestSupport.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class DynamicModelScene {
public:
    static constexpr unsigned int kPoolBytes = 8u << 20;

    // Objects get GUIDs (guidBase, 1), (guidBase, 2), ...: a test program's scenes that live
    // at the same time take different bases.
    explicit DynamicModelScene(uint32_t guidBase) : m_guidBase(guidBase) {}
    ~DynamicModelScene()
    {
        // Each object leaves the object table as it goes; the model before what it uses.
        delete model;
        delete modelTemplate;
        delete skin;
        for (eModelMtlSet* set : materialSets) {
            delete set;
        }
        for (tPlainModelMtl* material : materials) {
            delete material;
        }
        delete surfaceSet;
        delete mesh;
    }
    DynamicModelScene(const DynamicModelScene&) = delete;
    DynamicModelScene& operator=(const DynamicModelScene&) = delete;

    // materialSetSizes: one material set per entry with that many materials each.
    void Build(const MeshParts& parts = SampleMeshParts(), const std::vector<int>& materialSetSizes = {3, 3})
    {
        mesh = eDynamicMesh::New(&pool, nullptr);
        BuildMesh(parts, *mesh);
        mesh->SetName("SampleMesh");
        Register(mesh);

        skin = eSkin::New(&pool, nullptr);
        Register(skin);
        for (const int size : materialSetSizes) {
            AddMaterialSet(size);
        }
        surfaceSet = eSurfaceSet::New(&pool, nullptr);
        Register(surfaceSet);
        skin->GetSurfaceSets().SetSize(1, cHandleT<eSurfaceSet>(surfaceSet));

        modelTemplate = eDynamicModelTemplate::New(&pool, nullptr);
        modelTemplate->SetName("SampleTemplate");
        Register(modelTemplate);
        modelTemplate->SetMesh(cHandleT<eDynamicMesh>(mesh));
        modelTemplate->GetSkins().SetSize(1, cHandleT<eSkin>(skin));
        modelTemplate->Reset(&pool, false);

        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, modelTemplate, &geom);
        model = static_cast<eDynamicModel*>(geom);
        model->SetSkin(0, 0, 0, cTimeValue(0));
    }

    // A further material set of size materials at the end of the skin's list.
    eModelMtlSet* AddMaterialSet(int size)
    {
        eModelMtlSet* const set = eModelMtlSet::New(&pool, nullptr);
        Register(set);
        materialSets.push_back(set);
        for (int i = 0; i < size; ++i) {
            tPlainModelMtl* const material = tPlainModelMtl::New(&pool, nullptr);
            Register(material);
            materials.push_back(material);
            eMaterialSet::cMaterialArray& handles = set->GetMaterials();
            handles.SetSize(handles.GetSize() + 1, cHandleT<eMaterial>(material));
        }
        eSkin::cMaterialSetArray& sets = skin->GetMaterialSets();
        sets.SetSize(sets.GetSize() + 1, cHandleT<eModelMtlSet>(set));
        return set;
    }

    // Gives object a GUID of its own and puts it in the object table.
    void Register(cObject* object)
    {
        object->SetGUID(cGUID(m_guidBase, static_cast<uint32_t>(m_registered++ + 1)));
        ASSERT_TRUE(cManager::Add(object));
    }

    cDynamicMemPool pool {"DynamicModelScene", kPoolBytes, 0};
    eDynamicMesh* mesh = nullptr;
    eSkin* skin = nullptr;
    std::vector<eModelMtlSet*> materialSets;
    std::vector<tPlainModelMtl*> materials;
    eSurfaceSet* surfaceSet = nullptr;
    eDynamicModelTemplate* modelTemplate = nullptr;
    eDynamicModel* model = nullptr;

private:
    uint32_t m_guidBase;
    int m_registered = 0;
};
