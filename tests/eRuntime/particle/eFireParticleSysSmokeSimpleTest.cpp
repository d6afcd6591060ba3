#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"

#include "FireParticleTestSupport.h"
#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using SParticle = eFireParticleSysSmokeSimple::SParticleSmokeSimple;

// A particle material that records the per-draw step asked of it.
class tSmokeRecordingMtl : public tParticleMtl {
public:
    void ApplyDynamic(const eCamera& /*camera*/, const mOCS& frame, float scale, float opacity) const override
    {
        applied.push_back({frame, scale, opacity});
    }

    struct Applied {
        mOCS frame;
        float scale;
        float opacity;
    };
    mutable std::vector<Applied> applied;
};

mOCS TiltedFrame(const mVec3& origin)
{
    mBasis tilt;
    tilt.SetHPR(30.0f, 40.0f, 50.0f);
    return mOCS(origin, tilt);
}

// Smoke systems made from one template with a recording material, drawn into the
// recording vertex stream from a camera at the origin looking along +y.
class eFireParticleSysSmokeSimpleTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        material.SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
        ASSERT_TRUE(cManager::Add(&material));
        smoke.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
        smoke.SetBirthRate(10); // one birth every 0.1 s
        smoke.SetParticleLifetime(1.0f); // room for 10
        savedCamPos = eFireParticleSys::s_vCamPos;
        eFireParticleSys::s_vCamPos = mVec3(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        for (eFireParticleSysSmokeSimple* system : systems) {
            delete system;
        }
        eFireParticleSys::s_vCamPos = savedCamPos;
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    eFireParticleSysSmokeSimple& Make(const mOCS& frame = mOCS::Identity())
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &smoke, &geom);
        EXPECT_NE(geom, nullptr);
        auto* const system = static_cast<eFireParticleSysSmokeSimple*>(geom);
        system->SetLocalToWorld(frame);
        systems.push_back(system);
        return *system;
    }

    // Updates of seconds until the system has one particle, then no more births.
    static const SParticle& BirthOne(eFireParticleSysSmokeSimple& system, float seconds)
    {
        while (system.GetLiveCount() == 0) {
            system.Update(seconds);
        }
        system.SetEmitEnabled(false);
        return system.GetParticles()[0];
    }

    std::vector<eVertexPCT> Drawn(const eFireParticleSysSmokeSimple& system, float opacity = 1.0f)
    {
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = &system;
        record.material = &material;
        record.opacity = opacity;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        system.Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    cDynamicMemPool pool {"eFireParticleSysSmokeSimpleTest", 1024 * 1024, 0};
    tSmokeRecordingMtl material;
    eFireParticleSysSmokeSimpleTemplate smoke;
    std::vector<eFireParticleSysSmokeSimple*> systems;
    eCamera camera;
    mVec3 savedCamPos;
};

} // namespace

// Reset makes room for the needed particles, all zero; a template that needs more later
// grows the array at the next update and keeps the records.
TEST_F(eFireParticleSysSmokeSimpleTest, ResetSizesTheParticlesAndUpdateGrowsThem)
{
    eFireParticleSysSmokeSimple& system = Make();
    EXPECT_EQ(system.GetLiveCount(), 0);
    ASSERT_EQ(system.GetParticles().GetSize(), 10);
    EXPECT_EQ(system.GetParticles()[9].lifetime, 0.0f);
    EXPECT_EQ(system.GetGeomCullFlags(), material.GetGeometryCullFlags());
    EXPECT_GE(system.GetMgrIdx(), 0);

    system.Update(0.25f);
    ASSERT_EQ(system.GetLiveCount(), 1);
    const float lifetime = system.GetParticles()[0].lifetime;
    smoke.SetBirthRate(20);
    system.Update(0.25f);
    EXPECT_EQ(system.GetParticles().GetSize(), 20);
    EXPECT_EQ(system.GetParticles()[0].lifetime, lifetime);

    system.Reset(&pool, false);
    EXPECT_EQ(system.GetLiveCount(), 0);
    EXPECT_EQ(system.GetParticles()[0].lifetime, 0.0f);
}

// With the default empty box the particles are born at the emitter and rise along world z
// however the emitter is turned; however long the step, at most one is born per update.
TEST_F(eFireParticleSysSmokeSimpleTest, ParticlesRiseStraightUpFromATiltedEmitterOnePerUpdate)
{
    smoke.SetSpeedStart(2.0f);
    smoke.SetSpeedEnd(2.0f);
    const mVec3 origin(1.0f, 2.0f, 3.0f);
    eFireParticleSysSmokeSimple& system = Make(TiltedFrame(origin));
    for (int update = 1; update <= 4; ++update) {
        EXPECT_TRUE(system.Update(0.25f));
        EXPECT_EQ(system.GetLiveCount(), update) << "0.25 s covers 2.5 intervals";
    }
    for (int i = 0; i < system.GetLiveCount(); ++i) {
        const SParticle& p = system.GetParticles()[i];
        EXPECT_EQ(p.position.x, origin.x);
        EXPECT_EQ(p.position.y, origin.y);
        EXPECT_FLOAT_EQ(p.position.z, origin.z + 2.0f * p.age);
        EXPECT_EQ(p.velocity, mVec3(0.0f, 0.0f, 2.0f));
    }
}

// A box of edges (2, 4, 6) scatters births over ±(1, 2, 3) along the world axes.
TEST_F(eFireParticleSysSmokeSimpleTest, BirthsFillTheBoxAlongTheWorldAxes)
{
    smoke.SetEmitterSize(mVec3(2.0f, 4.0f, 6.0f));
    smoke.SetBirthRate(500);
    smoke.SetSpeedStart(0.0f);
    smoke.SetSpeedEnd(0.0f);
    const mVec3 origin(10.0f, 20.0f, 30.0f);
    eFireParticleSysSmokeSimple& system = Make(TiltedFrame(origin));
    for (int update = 0; update < 100; ++update) {
        system.Update(0.01f);
    }
    ASSERT_EQ(system.GetLiveCount(), 100);
    mVec3 widest(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < system.GetLiveCount(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float offset = std::fabs(system.GetParticles()[i].position[axis] - origin[axis]);
            EXPECT_LE(offset, float(axis + 1)) << "axis " << axis;
            widest[axis] = std::max(widest[axis], offset);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GT(widest[axis], 0.8f * float(axis + 1)) << "axis " << axis;
    }
}

// A 100 % birth-rate tolerance draws the interval anew at every update, between just above
// 0 and twice 1 / Birth Rate (here 0.2 s, 20 updates), and still one birth per update at most.
TEST_F(eFireParticleSysSmokeSimpleTest, BirthIntervalsVaryWithTheirTolerance)
{
    smoke.SetBirthRateTol(100.0f);
    smoke.SetParticleLifetime(100.0f); // room for 1000, none dies
    eFireParticleSysSmokeSimple& system = Make();
    std::vector<int> gaps;
    int sinceBirth = 0;
    for (int update = 0; update < 3000; ++update) {
        const int before = system.GetLiveCount();
        system.Update(0.01f);
        ++sinceBirth;
        ASSERT_LE(system.GetLiveCount() - before, 1);
        if (system.GetLiveCount() > before) {
            gaps.push_back(sinceBirth);
            sinceBirth = 0;
        }
    }
    ASSERT_GT(gaps.size(), 100u);
    const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_LE(*shortest, 3);
    EXPECT_GE(*longest, 8);
    EXPECT_LE(*longest, 21);
}

// A particle is born transparent, fades in to its colour's alpha, holds it, fades out over
// the last Fade Out Time and is retired once its age reaches its lifetime; its colour runs
// from Color Start to Color End meanwhile.
TEST_F(eFireParticleSysSmokeSimpleTest, ParticlesFadeInChangeColourFadeOutAndRetire)
{
    smoke.SetColorStart(eColor(0x80FF0000u));
    smoke.SetColorEnd(eColor(0x800000FFu));
    smoke.SetFadeInTime(0.25f);
    smoke.SetFadeOutTime(0.5f);
    eFireParticleSysSmokeSimple& system = Make();
    const SParticle& p = BirthOne(system, 0.125f);
    EXPECT_EQ(p.color, eColor(0x00FF0000u));
    EXPECT_EQ(p.age, 0.0f);
    // The alpha after each step of 0.125 s, from the age before it: 0, 0.125, ..., 0.75.
    for (const int alpha : {0, 64, 128, 128, 128, 96, 64}) {
        ASSERT_EQ(system.GetLiveCount(), 1);
        const float f = p.age / p.lifetime;
        system.Update(0.125f);
        EXPECT_EQ(p.color.GetAlpha(), alpha) << "age " << p.age;
        EXPECT_NEAR(p.color.GetRed(), 255.0f * (1.0f - f), 1.0f);
        EXPECT_NEAR(p.color.GetBlue(), 255.0f * f, 1.0f);
    }
    ASSERT_EQ(system.GetLiveCount(), 1);
    system.Update(0.125f);
    EXPECT_EQ(system.GetLiveCount(), 0) << "retired at its lifetime";
}

// The dead give their place to the last live record; the live ones stay ordered farthest
// from the camera first.
TEST_F(eFireParticleSysSmokeSimpleTest, RetiringAndSortingKeepTheLiveRecordsBackToFront)
{
    smoke.SetParticleLifetimeTol(50.0f);
    eFireParticleSys::s_vCamPos = mVec3(0.0f, 0.0f, 100.0f); // above: the lowest is the farthest
    eFireParticleSysSmokeSimple& system = Make();
    int mostLive = 0;
    for (int update = 0; update < 200; ++update) {
        system.Update(0.11f);
        mostLive = std::max(mostLive, system.GetLiveCount());
        for (int i = 0; i < system.GetLiveCount(); ++i) {
            const SParticle& p = system.GetParticles()[i];
            ASSERT_LT(p.age, p.lifetime);
            if (i > 0) {
                ASSERT_LE(system.GetParticles()[i - 1].position.z, p.position.z);
            }
        }
    }
    EXPECT_GE(mostLive, 5);
}

// Without roll rates a square keeps its random start angle; with them it turns by the
// rate times a factor that varies by Roll Rate Tol % as stored, not as a per cent.
TEST_F(eFireParticleSysSmokeSimpleTest, SquaresRollByTheirRateAndFactor)
{
    eFireParticleSysSmokeSimple& still = Make();
    const SParticle& resting = BirthOne(still, 0.25f);
    const float start = resting.angle;
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 360.0f);
    for (int update = 0; update < 3; ++update) {
        still.Update(0.25f);
    }
    EXPECT_EQ(resting.angle, start);

    smoke.SetRollRateStart(-400.0f);
    smoke.SetRollRateEnd(-400.0f);
    smoke.SetRollRateTol(0.5f);
    smoke.SetParticleLifetime(100.0f);
    eFireParticleSysSmokeSimple& rolling = Make();
    float leastFactor = 2.0f;
    float mostFactor = 0.0f;
    for (int update = 0; update < 300; ++update) {
        rolling.Update(0.25f);
        const SParticle& p = rolling.GetParticles()[rolling.GetLiveCount() - 1];
        leastFactor = std::min(leastFactor, p.rollFactor);
        mostFactor = std::max(mostFactor, p.rollFactor);
    }
    EXPECT_GE(leastFactor, 0.5f);
    EXPECT_LT(leastFactor, 0.7f);
    EXPECT_LE(mostFactor, 1.5f);
    EXPECT_GT(mostFactor, 1.3f);

    eFireParticleSysSmokeSimple& turning = Make();
    smoke.SetRollRateTol(0.0f);
    const SParticle& p = BirthOne(turning, 0.25f);
    const float before = p.angle;
    turning.Update(0.5f); // -200 degrees
    EXPECT_NEAR(p.angle, std::fmod(before - 200.0f + 720.0f, 360.0f), 1e-3f);
    EXPECT_GE(p.angle, 0.0f);
    EXPECT_LT(p.angle, 360.0f);
}

// Started in mid-life, a system takes the pre-warmed column, moved to its frame and still
// upright however the frame is turned, and goes on from the pre-warmed timer.
TEST_F(eFireParticleSysSmokeSimpleTest, MidLifeStartKeepsThePrewarmedColumnUprightAtTheFrame)
{
    TemporaryDataFolder folder;
    const auto readHeld = NewInPool<eFireParticleSysSmokeSimpleTemplate>(pool);
    eFireParticleSysSmokeSimpleTemplate& read = *readHeld;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("smoke.gt"), [&](cFile& file) { smoke.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    const auto* const prewarmed = static_cast<const eFireParticleSysSmokeSimple*>(read.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    ASSERT_GT(prewarmed->GetLiveCount(), 5);

    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &read, &geom);
    ASSERT_NE(geom, nullptr);
    systems.push_back(static_cast<eFireParticleSysSmokeSimple*>(geom));
    eFireParticleSysSmokeSimple& system = *systems.back();
    const mOCS frame = TiltedFrame(mVec3(10.0f, 20.0f, 30.0f));
    system.InitializeMidLife(frame);
    EXPECT_EQ(system.GetLocalToWorld(), frame);
    ASSERT_EQ(system.GetLiveCount(), prewarmed->GetLiveCount());
    ASSERT_EQ(system.GetParticles().GetSize(), prewarmed->GetParticles().GetSize());
    for (int i = 0; i < system.GetLiveCount(); ++i) {
        const SParticle& copied = system.GetParticles()[i];
        const SParticle& source = prewarmed->GetParticles()[i];
        EXPECT_EQ(copied.position.x, 10.0f);
        EXPECT_EQ(copied.position.y, 20.0f);
        EXPECT_FLOAT_EQ(copied.position.z, source.position.z + 30.0f);
        EXPECT_EQ(copied.velocity, source.velocity);
        EXPECT_EQ(copied.age, source.age);
    }
}

// Made in a pool without room for its records, a system says so, and a mid-life start there
// keeps no particle instead of counting the pre-warmed column's records it has not got.
TEST_F(eFireParticleSysSmokeSimpleTest, WithoutRoomForItsRecordsAMidLifeStartKeepsNoParticle)
{
    smoke.SetBirthRate(200); // room for 200, far more than the small pool holds
    TemporaryDataFolder folder;
    const auto readHeld = NewInPool<eFireParticleSysSmokeSimpleTemplate>(pool);
    eFireParticleSysSmokeSimpleTemplate& read = *readHeld;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("smoke.gt"), [&](cFile& file) { smoke.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    ASSERT_NE(read.GetInstance(), nullptr);
    ASSERT_GT(static_cast<const eFireParticleSysSmokeSimple*>(read.GetInstance())->GetLiveCount(), 5);
    EXPECT_TRUE(Make().HasParticleRoom());

    const LogCapture log; // the small pool's refusals
    cDynamicMemPool small {"eFireParticleSysSmokeSimpleTest.small", 1024, 0};
    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(&small, nullptr, &read, &geom);
    ASSERT_NE(geom, nullptr) << "the system itself fits";
    auto* const started = static_cast<eFireParticleSysSmokeSimple*>(geom);
    EXPECT_FALSE(started->HasParticleRoom());
    started->InitializeMidLife(mOCS::Identity());
    EXPECT_EQ(started->GetLiveCount(), 0);
    EXPECT_TRUE(started->Update(0.1f));
    EXPECT_EQ(started->GetLiveCount(), 0);
    delete started;
}

// A copy takes the particles but keeps its own manager slot.
TEST_F(eFireParticleSysSmokeSimpleTest, CopiesKeepTheirOwnManagerSlot)
{
    eFireParticleSysSmokeSimple& source = Make();
    source.Update(0.25f);
    auto* const copy = static_cast<eFireParticleSysSmokeSimple*>(source.Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    systems.push_back(copy);
    EXPECT_NE(copy->GetMgrIdx(), source.GetMgrIdx());
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(copy->GetMgrIdx()), copy);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(source.GetMgrIdx()), &source);
    EXPECT_EQ(copy->GetLiveCount(), 1);
    EXPECT_EQ(copy->GetParticles()[0].angle, source.GetParticles()[0].angle);
}

// Each live particle is one camera-facing square of its size around its position, corners
// in the order (0, 1), (1, 1), (0, 0), (1, 0), its alpha scaled by the draw's opacity; one
// material step with the identity frame follows.
TEST_F(eFireParticleSysSmokeSimpleTest, DrawMakesOneCameraFacingSquareAParticle)
{
    smoke.SetColorStart(eColor(0xFF402010u));
    smoke.SetColorEnd(eColor(0xFF402010u));
    smoke.SetSizeStart(2.0f);
    smoke.SetSizeEnd(2.0f);
    smoke.SetFadeInTime(0.01f);
    smoke.SetFadeOutTime(0.01f);
    smoke.SetParticleLifetime(2.0f);
    eFireParticleSysSmokeSimple& system = Make(mOCS(mVec3(0.0f, 10.0f, 0.0f), mBasis::Identity()));
    EXPECT_TRUE(Drawn(system).empty()) << "no particle, nothing drawn";
    EXPECT_TRUE(material.applied.empty());
    for (int update = 0; update < 5; ++update) {
        system.SetEmitEnabled(update < 3);
        system.Update(0.25f);
    }
    ASSERT_EQ(system.GetLiveCount(), 3);

    const std::vector<eVertexPCT> drawn = Drawn(system, 0.5f);
    ASSERT_EQ(drawn.size(), 12u);
    const mVec3 forward = camera.GetCameraToWorld().basis[1];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SParticle& p = system.GetParticles()[i];
        const eVertexPCT* const q = &drawn[static_cast<size_t>(4 * i)];
        mVec3 side;
        side.Sub(q[1].position, q[0].position);
        mVec3 up;
        up.Sub(q[2].position, q[0].position);
        mVec3 centre;
        centre.AddScaled(q[0].position, 0.5f, q[3].position, 0.5f);
        EXPECT_NEAR(centre.Distance(p.position), 0.0f, 1e-4f);
        EXPECT_NEAR(side.Length(), 2.0f, 1e-4f);
        EXPECT_NEAR(up.Length(), 2.0f, 1e-4f);
        EXPECT_NEAR(side.Dot(forward), 0.0f, 1e-4f) << "faces the camera";
        EXPECT_NEAR(up.Dot(forward), 0.0f, 1e-4f);
        mVec3 facing;
        facing.Cross(side, up);
        EXPECT_NEAR(facing.Dot(forward), -4.0f, 1e-3f) << "right x up points back at the camera";
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {1, 1, 0, 0};
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(q[corner].uv.x, us[corner]);
            EXPECT_EQ(q[corner].uv.y, vs[corner]);
            EXPECT_EQ(q[corner].colour, 0x7F402010u) << "alpha 255 at half opacity";
        }
    }
    ASSERT_EQ(material.applied.size(), 1u);
    EXPECT_EQ(material.applied[0].frame, mOCS::Identity());
    EXPECT_EQ(material.applied[0].scale, system.GetScale());
    EXPECT_EQ(material.applied[0].opacity, 1.0f);
}
