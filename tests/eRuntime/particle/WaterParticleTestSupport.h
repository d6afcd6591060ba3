#pragma once

// Shared by the water particle tests: a particle material that records what each draw asks
// of it, and a fixture that makes systems of one kind from a template naming that material
// and draws them into the recording vertex stream from a camera at the origin looking
// along +y (right +x, up +z).

#include "FireParticleTestSupport.h"

#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <vector>

class tRecordingParticleMtl : public tParticleMtl {
public:
    struct Applied {
        mOCS frame;
        float scale;
        float opacity;
    };

    void ApplyDynamic(const eCamera&, const mOCS& frame, float scale, float opacity) const override
    {
        applied.push_back({frame, scale, opacity});
    }

    mutable std::vector<Applied> applied;
};

template <class System, class Template>
class tWaterParticleTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        ASSERT_TRUE(cManager::Add(&material));
        fireTemplate.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
        camera.SetCameraToWorld(mOCS::Identity(), true);
    }
    void TearDown() override
    {
        delete system;
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    // A fresh system of the template as it stands now, at position.
    System& Make(const mVec3& position = mVec3(0.0f, 0.0f, 0.0f))
    {
        delete system;
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &fireTemplate, &geom);
        system = static_cast<System*>(geom);
        EXPECT_NE(system, nullptr);
        mOCS frame = mOCS::Identity();
        frame.origin = position;
        system->SetLocalToWorld(frame);
        return *system;
    }

    // The vertices one draw of the system writes at the draw opacity.
    std::vector<eVertexPCT> Drawn(float opacity = 1.0f)
    {
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = system;
        record.material = &material;
        record.opacity = opacity;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        system->Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    cDynamicMemPool pool {"tWaterParticleTest", 1024 * 1024, 0};
    tRecordingParticleMtl material;
    Template fireTemplate;
    System* system = nullptr;
    eCamera camera;
};

// The centre of quad i of drawn vertices: the middle of its first and last corners.
inline mVec3 QuadCentre(const std::vector<eVertexPCT>& vertices, int quad)
{
    mVec3 centre;
    centre.Add(vertices[size_t(4 * quad)].position, vertices[size_t(4 * quad + 3)].position);
    centre.Scale(0.5f);
    return centre;
}

// The side of quad i along the camera's right: its second corner minus its first.
inline float QuadWidth(const std::vector<eVertexPCT>& vertices, int quad)
{
    return vertices[size_t(4 * quad + 1)].position.x - vertices[size_t(4 * quad)].position.x;
}
