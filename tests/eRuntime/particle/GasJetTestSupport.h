#pragma once

// Shared by the gas-jet tests: one system of a gas-jet kind made from a template of its
// kind (set up by the test) with a live particle material, drawn into the recording vertex
// stream, where the vertices a draw wrote are read back.

#include "FireParticleTestSupport.h"

#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <vector>

template <class System, class Template>
class GasJetTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        ASSERT_TRUE(cManager::Add(&material));
        settings.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
        settings.SetFadeInTime(0.01f);
    }
    void TearDown() override
    {
        delete system;
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    // A fresh system of the template as it is now.
    void Make()
    {
        delete system;
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &settings, &geom);
        system = static_cast<System*>(geom);
        ASSERT_NE(system, nullptr);
    }

    // Updates of seconds each.
    void Run(int updates, float seconds)
    {
        for (int i = 0; i < updates; ++i) {
            EXPECT_TRUE(system->Update(seconds));
        }
    }

    const typename System::SParticleGasJet& Particle(int index) const
    {
        return system->GetParticles().GetRecord(index);
    }
    int Live() const { return system->GetParticles().GetLiveCount(); }

    std::vector<eVertexPCT> Drawn(float opacity = 1.0f) const
    {
        eDrawInfo info;
        info.material = &material;
        info.camera = &camera;
        info.geom = system;
        info.opacity = opacity;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        system->Draw(info);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(unsigned(first), end - first);
    }

    cDynamicMemPool pool {"GasJetTest", 1024 * 1024, 0};
    tParticleMtl material;
    std::unique_ptr<Template> settingsHeld = NewInPool<Template>(pool);
    Template& settings = *settingsHeld;
    System* system = nullptr;
    eCamera camera;
};
