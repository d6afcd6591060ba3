#pragma once

// eStaticSurfaceLight: a rectangle of light through its frame's position, size.x along basis
// row 0 and size.y along basis row 2, emitting toward basis row 1.

#include "eRuntime/render/light/eStaticLight.h"

#include "mAlgebra/mVec2.h"

class eStaticSurfaceLight : public cReflected<eStaticSurfaceLight, eStaticLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticSurfaceLight", .friendlyName = "Surface Light", .id = 77};
    static constexpr unsigned int kVersion = 1;

    // "Surface Light": "Size", the block's one field.
    static const cFields& Fields();

    explicit eStaticSurfaceLight(cBase* owner) : cReflected(owner) {}

    const mVec2& GetSize() const { return m_size; }
    void SetSize(const mVec2& size) { m_size = size; }

    void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                        const mVec3& lightNormal) const override;
    // Toward a random point of the rectangle; lightNormal is basis row 1.
    void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                      const mVec3& receiverNormal) const override;

private:
    mVec2 m_size {1.0f, 1.0f}; // length, width
};

extern template class cReflected<eStaticSurfaceLight, eStaticLight>;
