#pragma once

// The fixture of the drawing tests of static geometry: the platform's 64×64 window, the
// static-model scene's quad drawn through a white-textured, two-sided one-pass material
// without emission, and a camera without ambient light, so that the quad shows what the
// one-pass programs make of white light. Main test thread.

#include "geom/StaticModelTestSupport.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <vector>

class LitQuadTest : public ::testing::Test {
protected:
    // quadY: where the quad lies along y of its model space.
    explicit LitQuadTest(uint32_t guidBase, float quadY = 0.0f) : m_scene(guidBase) { m_scene.quadY = quadY; }

    // The scene with its model made from the template; the model is not placed.
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        eVideoPlatform::LockDevice(true);
        m_texture.Make(0xFFFFFFFFu);
        eVideoPlatform::LockDevice(false);
        m_scene.Register(&m_texture);
        m_scene.BuildMesh({{0, 1, {Node(0)}, {}}}, {0}, 1, 0);
        m_material = eOnePassModelMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_material);
        m_material->SetTexture(0, &m_texture);
        m_material->SetCullMode(eGeomMtl::kCullTwoSided);
        m_material->SetEmissiveColor(eColor(0u));
        m_material->CreateData();
        m_scene.materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(m_material));
        m_scene.BuildModel({100.0f});
        m_camera.SetAmbient(eColor(0u));
    }
    void TearDown() override
    {
        m_material->SetTexture(0, {});
        delete m_material;
        delete m_scene.model;
        m_scene.model = nullptr;
        delete m_scene.mesh; // its buffers go while the device lives
        m_scene.mesh = nullptr;
        eVideoPlatform::LockDevice(true);
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The back buffer after bins drew their records, as a frame draws them.
    static std::vector<uint32_t> DrawQueue(eCameraBins& bins)
    {
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins.Draw(true);
            eMaterial::Flip();
        });
    }

    // What the one-pass programs make of the quad lit by white, without ambient or emission.
    static uint32_t LitByWhite()
    {
        const Lighting lighting {0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu};
        return Pack({lighting.Channel(16), lighting.Channel(8), lighting.Channel(0)});
    }

    const LogCapture m_log;
    StaticModelScene m_scene;
    tSolidTexture m_texture {nullptr};
    eOnePassModelMtl* m_material = nullptr;
    eCamera m_camera;
};
