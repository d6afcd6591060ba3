#pragma once

// A concrete geometry material and a texture for the material tests, ids 699 and 744:
//   tCountingMtl (699) : eGeomMtl    counts its Apply, Unapply and CreateData calls and
//                                    records the order of applies across materials
//   tTestTexture (744) : eTexture    virtual or not; records the stages it was applied on
// Two default cameras: the material code only compares their addresses. ExpectTypeRecord
// checks a registered record against what it should say.

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"


#include <gtest/gtest.h>

#include <vector>

class tCountingMtl : public cReflected<tCountingMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCountingMtl", .friendlyName = "Counting Material", .id = 699};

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
    // Platform data as a concrete material's CreateData makes it.
    void InstallMaterialData() { CreateMaterialData(); }

    mutable int applies = 0;
    mutable int unapplies = 0;
    mutable const eCamera* lastCamera = nullptr;
    int creates = 0;
    std::vector<const tCountingMtl*>* log = nullptr; // every Apply, in order, when set
};

class tTestTexture : public cReflected<tTestTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestTexture", .friendlyName = "Test Texture", .id = 744};

    explicit tTestTexture(cBase* owner) : cReflected(owner) {}

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        appliedStages.push_back(stage);
    }

    mutable std::vector<int> appliedStages;
};

inline const eCamera* StandInCamera(int which)
{
    static const eCamera cameras[2];
    return &cameras[which];
}

struct TypeRecord {
    unsigned int id;
    const char* name;
    const char* friendlyName;
    const cType* parent;
    const char* folder; // null for none
    const char* extension;
    unsigned int flags;
};

inline void ExpectTypeRecord(const cType* type, const TypeRecord& r)
{
    SCOPED_TRACE(r.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(cType::GetTypeFromId(r.id), type);
    EXPECT_STREQ(type->GetName(), r.name);
    EXPECT_STREQ(type->GetFriendlyName(), r.friendlyName);
    EXPECT_EQ(type->GetParentType(), r.parent);
    EXPECT_TRUE(type->IsAbstract()) << "no factory";
    EXPECT_STREQ(type->GetDataDirectory(), r.folder);
    EXPECT_STREQ(type->GetFileExtension(), r.extension);
    EXPECT_EQ(type->GetFlags(), r.flags);
}

extern template class cReflected<tCountingMtl, eGeomMtl>;
extern template class cReflected<tTestTexture, eTexture>;
