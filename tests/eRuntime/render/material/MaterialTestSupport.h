#pragma once

// A concrete geometry material and a texture for the material tests, ids 606 and 607:
//   tCountingMtl (606) : eGeomMtl    counts its Apply, Unapply and CreateData calls and
//                                    records the order of applies across materials
//   tTestTexture (607) : eTexture    virtual or not; records the stages it was applied on
// Stand-in cameras: the material code only compares their addresses.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eMaterialData.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPool.h"

#include <vector>

class tCountingMtl : public cReflected<tCountingMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCountingMtl", .friendlyName = "Counting Material", .id = 606};

    explicit tCountingMtl(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera* camera, const eWorld* /*world*/) const override
    {
        ++applies;
        lastCamera = camera;
        if (log != nullptr) {
            log->push_back(this);
        }
    }
    void Unapply() const override { ++unapplies; }
    void CreateData() override { ++creates; }
    // Platform data as a concrete material's CreateData makes it, in the material's pool.
    void InstallMaterialData()
    {
        m_pMaterialData = new (cMemPool::GetPoolFromPtr(this), __FILE__, __LINE__) eMaterialData();
    }

    mutable int applies = 0;
    mutable int unapplies = 0;
    mutable const eCamera* lastCamera = nullptr;
    int creates = 0;
    std::vector<const tCountingMtl*>* log = nullptr; // every Apply, in order, when set
};

class tTestTexture : public cReflected<tTestTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestTexture", .friendlyName = "Test Texture", .id = 607};

    explicit tTestTexture(cBase* owner) : cReflected(owner) {}

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        appliedStages.push_back(stage);
    }

    mutable std::vector<int> appliedStages;
};

inline const eCamera* StandInCamera(int which)
{
    static const char cameras[2] = {};
    return reinterpret_cast<const eCamera*>(&cameras[which]);
}

extern template class cReflected<tCountingMtl, eGeomMtl>;
extern template class cReflected<tTestTexture, eTexture>;
