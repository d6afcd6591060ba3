#pragma once

// For the model material tests:
//   tPlainModelMtl (619) : eModelMtl   a model material of no fields of its own, whose
//                                      ApplyDynamic is the shared per-draw step alone
//   tTestGeom                          a geometry with flags and scale, drawing nothing
// and ExpectRows, which compares rows of a constant block with expected values.

#include "support/QueuedGeom.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/device/eShaderConstantBlock.h"
#include "eRuntime/render/material/eModelMtl.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

class tPlainModelMtl : public cReflected<tPlainModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPlainModelMtl", .friendlyName = "Plain Model Material", .id = 619};

    explicit tPlainModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

    void CreateData() override { CreateMaterialData(); }
    void Apply(const eCamera* /*camera*/, const eWorld* /*world*/) const override {}
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                      eColor lightColor) const override
    {
        ApplyCommonDynamic(record, frame, positionScale, flags, lightColor);
    }
};

class tTestGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
};

using Row = std::array<float, 4>;

inline void ExpectRows(eShaderConstantBlock& block, uint32_t first, const std::vector<Row>& expected,
                       float tolerance = 1e-5f)
{
    for (uint32_t i = 0; i < expected.size(); ++i) {
        const float* const actual = block.GetRow(first + i);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual[c], expected[i][static_cast<size_t>(c)], tolerance) << "row " << first + i << "[" << c << "]";
        }
    }
}

extern template class cReflected<tPlainModelMtl, eModelMtl>;
