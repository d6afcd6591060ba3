#pragma once

// gcDoEntitySetScale: the script statement that scales an entity's model along the axes its
// scale type names, never below the geometry's smallest scale. Acts only on an entity
// controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoEntitySetScale : public cReflected<gcDoEntitySetScale, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetScale", .friendlyName = "Entity Set Scale", .id = 205};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    // "Scale Type"; another number scales uniformly.
    enum gcGeomScaleType : int32_t {
        kUniform = 0,
        kX = 1,
        kY = 2,
        kZ = 3,
        kXY = 4,
        kYZ = 5,
        kXZ = 6,
        kNumScaleTypes = 7,
    };

    explicit gcDoEntitySetScale(cBase* owner) : cReflected(owner) {}

    // The eGeom scale-axis flags of a scale type.
    static unsigned int AxesOf(gcGeomScaleType type);
    // The scale a model takes: at least eGeom::kMinScale, which a value that is not a number
    // becomes too.
    static float RaisedScale(float scale);

    // 0 when the entity does not resolve or is controlled elsewhere; else the model is scaled
    // and the answer is 1.
    float Evaluate() const override;
    // "<entity>.SetScale<type>( <scale> )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetScale() { return m_Scale; }
    gcGeomScaleType GetScaleType() const { return m_ScaleType; }
    void SetScaleType(gcGeomScaleType type) { m_ScaleType = type; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
    gcDesiredValue m_Scale {this}; // a factor of the model's size
    gcGeomScaleType m_ScaleType = kUniform;
};

// The table "Scale Type".
const cEnum* cGetEnum(gcDoEntitySetScale::gcGeomScaleType);

extern template class cReflected<gcDoEntitySetScale, gcAction>;
