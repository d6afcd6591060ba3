#pragma once

// tHoseStreamTest: a drop at (0, 5, 0) whose first particle geometry is a hose stream of
// four quads, and a projectile at (4, 5, 0) whose model has "Node0" to "Node2", node i i
// units above it; the stream drawn into the recording vertex stream, and what its quads should be.
// Main test thread.

#include "controller/SubGeomTestSupport.h"
#include "particle/WaterParticleTestSupport.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

class tHoseStreamTest : public tWaterParticleTest<eFireParticleSysWaterHose, eFireParticleSysWaterHoseTemplate> {
protected:
    static constexpr int kQuads = 4;

    void SetUp() override
    {
        tWaterParticleTest::SetUp();
        g_FireParticleSysMgr.Create(256 * 1024);
        fireTemplate.SetCount(kQuads);
        fireTemplate.SetSizeStart(1.0f);
        fireTemplate.SetSizeEnd(1.0f);
        ASSERT_TRUE(cManager::Add(&fireTemplate));
        m_drop = MakeDrop("Drop", {cHandleT<eGeomTemplate>(&fireTemplate)});
        m_projectile = scope.MakeModelEntity("Projectile", scope.MakeNodedModel(3));
        Place(*m_projectile, mVec3(4.0f, 5.0f, 0.0f));
    }
    // The entities (and the streams they own, made in the fire particle manager's memory)
    // go before that memory does.
    void TearDown() override
    {
        m_scope.reset();
        cManager::Remove(&fireTemplate);
        g_FireParticleSysMgr.OnMapEnded();
        tWaterParticleTest::TearDown();
    }

    gcEntity* MakeDrop(const char* name, std::initializer_list<cHandleT<eGeomTemplate>> particles)
    {
        gcEntityTemplate* const dropTemplate = scope.MakeTemplate(name, 0);
        dropTemplate->GetParticles().SetSize(static_cast<int>(particles.size()), cHandleT<eGeomTemplate>());
        int i = 0;
        for (const cHandleT<eGeomTemplate>& particle : particles) {
            dropTemplate->GetParticles()[i++] = particle;
        }
        gcEntity* const drop = scope.MakeEntity(dropTemplate, name);
        Place(*drop, mVec3(0.0f, 5.0f, 0.0f));
        tEntityTestAccess::SetFlag(*drop, gcEntity::kHasActiveUpdate, true);
        drop->UpdateFinal(cTimeValue()); // its particles take its frame
        return drop;
    }
    // The entity's frame at position, and each node i of its model i units above it.
    static void Place(gcEntity& entity, const mVec3& position)
    {
        mOCS frame = mOCS::Identity();
        frame.origin = position;
        entity.GetModel().SetLocalToWorld(frame);
        for (int node = 0; node < entity.GetModel().GetNodeFrames().GetSize(); ++node) {
            mOCS nodeFrame = frame;
            nodeFrame.origin.z += float(node);
            entity.GetModel().SetSubObjectToWorld(node, nodeFrame);
        }
    }
    // The quad centres of the drop's stream, drawn after the stream's own update (the fire
    // particle manager's, which takes the stream's position).
    std::vector<mVec3> Centres()
    {
        system = m_drop->GetHoseStream();
        system->Update(0.0f);
        const std::vector<eVertexPCT> drawn = Drawn();
        system = nullptr; // the entity owns it
        std::vector<mVec3> centres;
        for (int quad = 0; quad * 4 < static_cast<int>(drawn.size()); ++quad) {
            centres.push_back(QuadCentre(drawn, quad));
        }
        return centres;
    }
    // Quads stepping from the drop at (0, 5, 0) toward end.
    static void ExpectStreamTo(const std::vector<mVec3>& centres, const mVec3& end)
    {
        ASSERT_EQ(centres.size(), size_t(kQuads));
        const mVec3 start(0.0f, 5.0f, 0.0f);
        for (int quad = 0; quad < kQuads; ++quad) {
            mVec3 expected;
            expected.Sub(end, start);
            expected.Scale(float(quad) / float(kQuads));
            expected.Add(start);
            EXPECT_TRUE(centres[size_t(quad)].ApproxEqual(expected, 1e-4f)) << quad;
        }
    }
    mVec3 NodePos(int node) const { return m_projectile->GetModel().GetSubObjectToWorld(node)->origin; }

    std::unique_ptr<SubGeomScope> m_scope = std::make_unique<SubGeomScope>();
    SubGeomScope& scope = *m_scope;
    gcEntity* m_drop = nullptr;
    gcEntity* m_projectile = nullptr;
};

