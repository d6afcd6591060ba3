/*
 * Checks weather at three levels: the template that holds the settings, the effect that moves and
 * draws particles from it, and the system that builds effects and drives them with a wind. An
 * effect scatters its particles through a cube as wide as the emitter size, Update moves and wraps
 * them, Cull adds a draw record, and Draw writes four vertices for each particle it shows. The
 * recording stream and the test material let the tests see that output. The system tests reuse the
 * same template and rely on Reset to build the effects and start the wind.
 */
#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/effect/eWeatherSystem.h"

#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eWeatherEffectMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A weather material that records the per-draw step asked of it.
class TestWeatherMtl : public eWeatherEffectMtl {
public:
    TestWeatherMtl() : eWeatherEffectMtl(nullptr) {}

    // The other hooks do nothing, so a draw leaves its trace in ApplyDynamic alone.
    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
    void ApplyDynamic(const eCamera& /*camera*/, const mOCS& frame, float alphaScale, float, float, float,
                      float) const override
    {
        applied.push_back({frame.origin, alphaScale});
    }

    struct Applied {
        mVec3 origin;
        float alphaScale;
    };
    // ApplyDynamic is const, so the list has to be mutable to record from inside it.
    mutable std::vector<Applied> applied;

private:
    void AssignCopy(const cBase* /*source*/) override {}
};

void ExpectWeatherNear(const mVec3& actual, const mVec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The template's own fields, compared whole.
struct TemplateFields {
    int maxParticles;
    float heading, pitch, velocity, size, nearStart, nearDistance, farFade, farDistance, influence, tolerance;
    bool blur;
    float cameraScale, start, transition, maximum;

    // The defaulted comparison is exact for the floats too, so a round trip has to bring back
    // every value unchanged.
    bool operator==(const TemplateFields&) const = default;
};

TemplateFields WeatherFieldsOf(const eWeatherEffectTemplate& t)
{
    return {t.GetMaxParticles(), t.GetEmissionHeading(), t.GetEmissionPitch(), t.GetParticleVelocity(),
        t.GetParticleSize(), t.GetNearFadeStart(), t.GetNearFadeDistance(), t.GetFarFade(), t.GetFarFadeDistance(),
        t.GetWindInfluence(), t.GetWindInfluenceTolerance(), t.GetEnableMotionBlur(), t.GetCameraVelocityScale(),
        t.GetStartBlurVelocity(), t.GetTransitionVelocity(), t.GetMaxVelocity()};
}

// The values follow the field order of TemplateFields. Pitch -90 is straight down; the near fade
// is 0 long, and the far fade ends at 50 after a stretch of 10.
constexpr TemplateFields kWeatherDefaults {500, 0, -90, 1, 0.1f, 0, 0, 50, 10, 1, 0.25f, false, 10, 2.5f, 10, 100};

// Weather built from one template with a live material, drawn into the recording stream.
class eWeatherTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        ASSERT_TRUE(cManager::Add(&material));
        weather.SetGUID(cGUID(0x401, 1)); // stored handles name it by its key
        ASSERT_TRUE(cManager::Add(&weather));
        weather.SetMaterial(cHandleT<eWeatherEffectMtl>(&material));
        // With influence 1 and tolerance 0 the particles take the wind exactly as it is, so the
        // tests can predict where they go.
        weather.SetWindInfluence(1.0f, 0.0f);
        previousFlags = eCamera::GetRenderFlags();
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_Weather, 0);
    }
    void TearDown() override
    {
        // The effect goes first, while the template it was made from and the material are still
        // registered and the pool still exists.
        delete effect;
        eCamera::SetRenderFlagsOnOff(previousFlags, ~previousFlags);
        cManager::Remove(&weather);
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    eWeatherEffect& MakeEffect()
    {
        // The pointer goes in with the effect of an earlier call, or null the first time, and is
        // read back because the call may change it. After a second MakeEffect, use the member
        // rather than an older reference.
        eGeom* geom = effect;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &weather, &geom);
        effect = static_cast<eWeatherEffect*>(geom);
        return *effect;
    }

    // Draws the effect once and returns the vertices that this draw added to the stream.
    std::vector<eVertexPCT> Drawn(float opacity = 1.0f)
    {
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = effect;
        record.opacity = opacity;
        // The cursor counts vertices, so its difference across the draw is the number written. If
        // it does not move, the result is an empty list and the stream is not read.
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        effect->Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    cDynamicMemPool pool {"eWeatherTest", 1024 * 1024, 0};
    TestWeatherMtl material;
    eWeatherEffectTemplate weather;
    eWeatherEffect* effect = nullptr;
    eCamera camera;
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    TemporaryDataFolder folder;
    uint32_t previousFlags = 0;
};

} // namespace

TEST_F(eWeatherTest, TypesAndTemplateDefaults)
{
    EXPECT_EQ(eWeatherEffectTemplate::Type()->GetTypeId(), 401u);
    EXPECT_EQ(eWeatherEffect::Type()->GetTypeId(), 402u);
    EXPECT_EQ(eWeatherEffectMtl::Type()->GetTypeId(), 403u);
    EXPECT_EQ(eWeatherSystem::Type()->GetTypeId(), 405u);
    EXPECT_STREQ(eWeatherEffectTemplate::Type()->GetFileExtension(), "gt");
    EXPECT_EQ(WeatherFieldsOf(eWeatherEffectTemplate()), kWeatherDefaults);
    // The 50 matches the default far fade; the cube's edge comes to about 70.7.
    EXPECT_FLOAT_EQ(weather.GetEmitterSize(), 50.0f * 1.4142f);
    EXPECT_EQ(weather.GetInstanceType(), eWeatherEffect::Type());
}

TEST_F(eWeatherTest, TemplateStoredFormRoundTripsAndRefusesBadCounts)
{
    eWeatherEffectTemplate source;
    source.SetMaxParticles(2000);
    source.SetEmission(10.0f, -45.0f, 3.0f);
    source.SetParticleSize(0.5f);
    source.SetFades(1.0f, 2.0f, 30.0f, 4.0f);
    source.SetWindInfluence(2.0f, 5.0f);
    source.SetMotionBlur(true, 20.0f, 1.0f, 6.0f, 50.0f);
    const TemplateFields all {2000, 10, -45, 3, 0.5f, 1, 2, 30, 4, 2, 5, true, 20, 1, 6, 50};
    eWeatherEffectTemplate read;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("weather.gt"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(WeatherFieldsOf(read), all);

    // The count of 2000 was read back above, so 2001 is the first one past the limit. The last
    // value times four is 2 to the power 32, which wraps to 0 in 32 bits, so the count itself has
    // to be checked before any size is worked out from it.
    for (const int count : {-1, 2001, 0x40000000}) {
        SCOPED_TRACE(count);
        // The setter takes the bad count and Write stores it; the refusal belongs to Read.
        source.SetMaxParticles(count);
        LogCapture log;
        eWeatherEffectTemplate kept;
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("bad.gt"), [&](cFile& file) { source.Write(file); },
            [&](cFile& file) { return kept.Read(file, nullptr); }));
        EXPECT_TRUE(log.Contains(std::to_string(count) + " particles"));
        // A refused read must leave the template at its defaults, with no field taken from the
        // block.
        EXPECT_EQ(WeatherFieldsOf(kept), kWeatherDefaults);
    }
    LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v3.gt"), [&](cFile& file) { cWriteBlock block(file, 3); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
}

// Reset scatters the template's count through the cube from the shared generator, so the
// same seed places the same particles.
TEST_F(eWeatherTest, ResetScattersTheParticlesReproducibly)
{
    weather.SetMaxParticles(64);
    // The seed is set before MakeEffect because creating the effect also resets it, and that is
    // when the random positions are drawn.
    cSetRandomSeed(1234, 0);
    MakeEffect();
    ASSERT_EQ(effect->GetParticleCount(), 64);
    const float half = weather.GetEmitterSize() * 0.5f;
    std::vector<mVec3> first;
    for (int i = 0; i < effect->GetParticleCount(); ++i) {
        const mVec3& p = effect->GetParticle(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::fabs(p[k]), half);
        }
        first.push_back(p);
    }
    // Any other use of the shared generator between this seed and the Reset would move the
    // particles and break the comparison.
    cSetRandomSeed(1234, 0);
    effect->Reset(&pool, false);
    for (int i = 0; i < effect->GetParticleCount(); ++i) {
        EXPECT_EQ(effect->GetParticle(i), first[size_t(i)]);
    }
    EXPECT_EQ(effect->GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal));
    // Reset is called again after the material is cleared; an effect without a material then
    // reports no cull flags.
    weather.SetMaterial(cHandleT<eWeatherEffectMtl>());
    effect->Reset(&pool, false);
    EXPECT_EQ(effect->GetGeomCullFlags(), 0u);
}

// Particles move along the emission direction and with the wind, and leave one face of the
// cube to come back through the other.
TEST_F(eWeatherTest, UpdateMovesAndWrapsTheParticles)
{
    weather.SetMaxParticles(200);
    weather.SetEmission(0.0f, -90.0f, 2.0f); // down
    weather.SetWindInfluence(1.5f, 0.0f);
    MakeEffect();
    const float edge = weather.GetEmitterSize();
    const float half = edge * 0.5f;
    std::vector<mVec3> before;
    for (int i = 0; i < effect->GetParticleCount(); ++i) {
        before.push_back(effect->GetParticle(i));
    }
    // The second argument is the distance the wind has moved, not a speed: it is not multiplied by
    // the time again.
    effect->Update(cTimeValue::FromSeconds(0.5f), mVec3(2.0f, 0.0f, 0.0f));
    // In x the wind's 2 times the influence 1.5 gives 3. In z the fall of 2 per second over 0.5
    // seconds gives -1.
    const mVec3 step(3.0f, 0.0f, -1.0f);
    for (int i = 0; i < effect->GetParticleCount(); ++i) {
        for (int k = 0; k < 3; ++k) {
            // The step is far shorter than the edge, so one wrap per axis is enough to bring a
            // particle back into the cube.
            float expected = before[size_t(i)][k] + step[k];
            if (expected > half) {
                expected -= edge;
            }
            if (expected < -half) {
                expected += edge;
            }
            EXPECT_NEAR(effect->GetParticle(i)[k], expected, 1e-4f);
        }
    }
}

TEST_F(eWeatherTest, CellOffsetsLieWithinHalfAnEdge)
{
    struct Case {
        float coordinate, expected;
    };
    // Edge 10: half 5.
    const Case cases[] = {{0.0f, 0.0f}, {3.0f, 3.0f}, {-5.0f, -5.0f}, {5.0f, -5.0f}, {15.0f, -5.0f},
        {-15.0f, 5.0f}, {12.0f, 2.0f}, {-12.0f, -2.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(eWeatherEffect::CellOffset(c.coordinate, 10.0f), c.expected) << c.coordinate;
    }
}

TEST_F(eWeatherTest, CullAddsOneRecordAtTheCamerasWeatherAlpha)
{
    MakeEffect();
    // Returns how many records a cull added, so the cases do not depend on what the bins already
    // hold.
    const auto cull = [&](unsigned int cullId, float opacity) {
        const int before = bins->GetDrawInfoCount();
        effect->Cull(cullId, camera, mFrustum(), bins.get(), 0, 0, nullptr, opacity);
        return bins->GetDrawInfoCount() - before;
    };
    camera.SetWeatherAlpha(0.5f);
    EXPECT_EQ(cull(1, 0.5f), 1);
    // The opacity passed in is multiplied by the camera's weather alpha: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(bins->GetDrawInfo(0).opacity, 0.25f);
    EXPECT_EQ(bins->GetDrawInfo(0).geom, effect);
    // The effect ignores a cull id it has just handled. The later cases therefore each use a new
    // id, or they would add nothing for this reason instead of their own.
    EXPECT_EQ(cull(1, 1.0f), 0) << "once per cull";
    EXPECT_EQ(cull(2, 0.0f), 0) << "nothing at alpha 0";
    camera.SetWeatherAlpha(0.0f);
    EXPECT_EQ(cull(3, 1.0f), 0);
    camera.SetWeatherAlpha(1.0f);
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Weather);
    EXPECT_EQ(cull(4, 1.0f), 0) << "weather drawing off";
    // Drawing is turned on again so that the missing material is the only thing left to stop the
    // last cull.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Weather, 0);
    weather.SetMaterial(cHandleT<eWeatherEffectMtl>());
    EXPECT_EQ(cull(5, 1.0f), 0) << "no material";
}

// Each drawn quad sits at a particle's copy inside the box ahead of the camera, at a depth
// between the near fade start and the far fade, with the alpha of that depth.
TEST_F(eWeatherTest, DrawShowsTheParticlesOfTheBoxAheadFadedByDepth)
{
    weather.SetMaxParticles(300);
    // Near start 2, near distance 3, far fade 20, far distance 5: alpha rises from depth 2 to 5,
    // stays at 1 up to 15 and falls to 0 at 20.
    weather.SetFades(2.0f, 3.0f, 20.0f, 5.0f);
    weather.SetParticleSize(0.5f);
    MakeEffect();
    mOCS view = mOCS::Identity(); // looking along +y
    // The camera is away from the origin on every axis, so the test also covers how the particle
    // cube is repeated through the world.
    view.origin = mVec3(100.0f, -40.0f, 7.0f);
    camera.SetCameraToWorld(view, true);
    const float edge = weather.GetEmitterSize();
    mVec3 cell;
    for (int k = 0; k < 3; ++k) {
        cell[k] = eWeatherEffect::CellOffset(view.origin[k], edge);
    }
    mVec3 base;
    // The base is the centre of the cube copy that holds the camera. With an edge of 10 and a
    // camera at 12, the cell offset would be 2 and the base 10.
    base.Sub(view.origin, cell);

    const std::vector<eVertexPCT> drawn = Drawn(0.5f);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(drawn.size() % 4, 0u);
    // All quads share one ApplyDynamic, whose frame is placed at the base, so the vertex positions
    // are relative to it.
    ASSERT_EQ(material.applied.size(), 1u);
    ExpectWeatherNear(material.applied[0].origin, base);
    for (size_t q = 0; q < drawn.size(); q += 4) {
        mVec3 centre;
        // Vertices 0 and 3 are opposite corners, so their midpoint is the particle's position.
        centre.Lerp(drawn[q].position, drawn[q + 3].position, 0.5f);
        // In the frame of the base the camera stands at cell and looks along +y, so the difference
        // in y is the depth.
        const float depth = centre.y - cell.y;
        EXPECT_GE(depth, 2.0f);
        EXPECT_LE(depth, 20.0f);
        const float alpha = depth < 5.0f ? (depth - 2.0f) / 3.0f : (depth > 15.0f ? 1.0f - (depth - 15.0f) / 5.0f : 1.0f);
        // The alpha is in the top byte of the colour. At depth 3.5 it is 1.5 / 3 = 0.5, and with
        // the draw opacity of 0.5 that gives 63.75, floored to 63. The tolerance of 1 allows for
        // rounding.
        EXPECT_NEAR(float(drawn[q].colour >> 24), std::floor(alpha * 0.5f * 255.0f), 1.0f);
        // p - hB - hA, p - hB + hA, p + hB - hA, p + hB + hA with A right and B up.
        ExpectWeatherNear(drawn[q + 1].position,
            mVec3(drawn[q].position.x + 0.5f, drawn[q].position.y, drawn[q].position.z));
        ExpectWeatherNear(drawn[q + 2].position,
            mVec3(drawn[q].position.x, drawn[q].position.y, drawn[q].position.z + 0.5f));
        EXPECT_EQ(drawn[q].uv.x, 0.0f);
        EXPECT_EQ(drawn[q].uv.y, 1.0f);
        EXPECT_EQ(drawn[q + 3].uv.x, 1.0f);
        EXPECT_EQ(drawn[q + 3].uv.y, 0.0f);
    }
}

TEST_F(eWeatherTest, NothingIsDrawnWithoutVisibleParticles)
{
    struct Case {
        const char* name;
        int count;
        float nearStart;
    };
    // In the second case the near start of 60 lies beyond the far fade of 50, so no depth can be
    // visible. In both cases the material must not be applied either.
    const Case cases[] = {{"no particles", 0, 0.0f}, {"all nearer than the near fade start", 300, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weather.SetMaxParticles(c.count);
        weather.SetFades(c.nearStart, 0.0f, 50.0f, 10.0f);
        // The count is taken up when the effect is reset, so each case needs this call after
        // changing the template.
        MakeEffect();
        material.applied.clear();
        EXPECT_TRUE(Drawn().empty());
        EXPECT_TRUE(material.applied.empty());
    }
}

// A still camera sees fast particles stretched along their own motion.
TEST_F(eWeatherTest, MotionBlurStretchesTheQuadsAlongTheRelativeMotion)
{
    weather.SetMaxParticles(300);
    weather.SetEmission(0.0f, -90.0f, 100.0f);
    weather.SetParticleSize(0.5f);
    weather.SetMotionBlur(true, 10.0f, 2.5f, 10.0f, 100.0f);
    MakeEffect();
    const std::vector<eVertexPCT> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // A = (0, 0, 100 x 0.033 x 10), B = A x forward normalised = (-1, 0, 0).
    const float stretch = 0.5f * 100.0f * 0.033f * 10.0f;
    mVec3 side;
    side.Sub(drawn[1].position, drawn[0].position);
    ExpectWeatherNear(side, mVec3(0.0f, 0.0f, stretch), 1e-3f);
    mVec3 up;
    up.Sub(drawn[2].position, drawn[0].position);
    // Across the motion the quad keeps the plain particle size of 0.5; only its length is
    // stretched.
    ExpectWeatherNear(up, mVec3(-0.5f, 0.0f, 0.0f), 1e-4f);
}

class eWeatherSystemTest : public eWeatherTest {
protected:
    void SetUp() override
    {
        eWeatherTest::SetUp();
        // The system is made in the pool of the base fixture and refers to its template, so it is
        // created after the base SetUp and destroyed before the base TearDown.
        system.reset(eWeatherSystem::New(&pool, nullptr));
        // Both slots start with an empty handle and only the first is filled, which leaves the
        // second as the template that does not resolve.
        system->GetGeomTemplates().SetSize(2, cHandleT<eWeatherEffectTemplate>());
        system->GetGeomTemplates()[0] = cHandleT<eWeatherEffectTemplate>(&weather);
        // The second argument of each wind setter is its tolerance. Zero takes out the random
        // part, so the direction and speed can be compared with fixed values.
        system->SetWindHeading(90.0f, 0.0f);
        system->SetWindPitch(0.0f, 0.0f);
        system->SetWindVelocity(5.0f, 0.0f);
        system->Reset(&pool, false);
    }
    void TearDown() override
    {
        system.reset();
        eWeatherTest::TearDown();
    }

    std::unique_ptr<eWeatherSystem> system;
};

TEST_F(eWeatherSystemTest, TheLastSystemConstructedIsTheOneNamed)
{
    EXPECT_EQ(eWeatherSystem::Get(), system.get());
    {
        eWeatherSystem newer;
        EXPECT_EQ(eWeatherSystem::Get(), &newer);
    }
    // Destroying the newer system clears the name; the older one is still alive but does not get
    // it back.
    EXPECT_EQ(eWeatherSystem::Get(), nullptr);
}

// Reset makes one effect per resolving template and starts the wind at its configuration.
TEST_F(eWeatherSystemTest, ResetBuildsTheEffectsAndStartsTheWind)
{
    ASSERT_EQ(system->GetNumGeoms(), 2);
    ASSERT_NE(system->GetGeom(0), nullptr);
    EXPECT_TRUE(system->GetGeom(0)->IsExactlyA(eWeatherEffect::Type()));
    EXPECT_EQ(system->GetGeom(1), nullptr) << "a template that does not resolve leaves its slot empty";
    ExpectWeatherNear(system->GetWindDirection(), mVec3(-1.0f, 0.0f, 0.0f), 1e-6f);
    EXPECT_EQ(system->GetWindSpeed(), 5.0f);
    mVec3 wind;
    system->GetWind(&wind);
    // The wind is direction times speed: (-1, 0, 0) x 5.
    ExpectWeatherNear(wind, mVec3(-5.0f, 0.0f, 0.0f), 1e-5f);
}

// Without tolerances the wind stays as configured; a changed configuration is approached
// by 2 % per update, however long the update.
TEST_F(eWeatherSystemTest, TheWindBlendsTowardsItsTarget)
{
    // The target equals the current wind here, so repeated blending must not make it drift.
    for (int i = 0; i < 10; ++i) {
        system->Update(cTimeValue(20));
    }
    ExpectWeatherNear(system->GetWindDirection(), mVec3(-1.0f, 0.0f, 0.0f), 1e-6f);
    EXPECT_FLOAT_EQ(system->GetWindSpeed(), 5.0f);

    system->SetWindVelocity(10.0f, 0.0f);
    system->SetWindChangeRate(600, 0.0f);
    system->Update(cTimeValue(6000));
    EXPECT_FLOAT_EQ(system->GetTargetWindSpeed(), 10.0f);
    // This is about 10 x 0.02 + 5 x 0.98 = 5.1. The odd factor is what 1 - 0.98 gives in single
    // precision.
    EXPECT_FLOAT_EQ(system->GetWindSpeed(), 10.0f * 0.01999998f + 5.0f * 0.98f);
    // The update picks a target, starts the countdown at 600 and then takes off its own 6000. The
    // countdown may go below zero, and the next target is picked only in the following update.
    EXPECT_EQ(int(system->GetTimeToWindChange()), 600 - 6000);
    system->SetWindVelocity(20.0f, 0.0f);
    system->Update(cTimeValue(1));
    EXPECT_FLOAT_EQ(system->GetTargetWindSpeed(), 20.0f) << "the interval ran out, a new target";

    system->SetWindVelocity(5.0f, 50.0f);
    system->SetWindHeading(170.0f, 180.0f);
    // An interval of 0 lets the target be drawn again and again, so the loop tries many random
    // values.
    system->SetWindChangeRate(0, 0.0f);
    system->Reset(&pool, false);
    for (int i = 0; i < 50; ++i) {
        system->Update(cTimeValue(1));
        EXPECT_GE(system->GetTargetWindSpeed(), 5.0f) << "the random part never slows the wind";
        // The speed tolerance works as a percentage: 50 % of 5 adds at most 2.5.
        EXPECT_LE(system->GetTargetWindSpeed(), 7.5f);
        EXPECT_NEAR(system->GetTargetWindDirection().Length(), 1.0f, 1e-5f);
    }
}

TEST_F(eWeatherSystemTest, UpdateMovesTheEffectsWithTheWind)
{
    // With no speed of their own, the particles are moved by the wind alone.
    weather.SetEmission(0.0f, -90.0f, 0.0f);
    system->Reset(&pool, false);
    // The effect is fetched after the Reset, since that call builds the system's effects.
    auto* const rain = static_cast<eWeatherEffect*>(system->GetGeom(0));
    const mVec3 before = rain->GetParticle(0);
    system->Update(cTimeValue::FromSeconds(0.5f));
    const float half = weather.GetEmitterSize() * 0.5f;
    // The system turns its wind into a distance before passing it on: -5 x 0.5 seconds = -2.5. The
    // motion is towards -x, so only the lower face can be crossed.
    float x = before.x - 2.5f;
    if (x < -half) {
        x += weather.GetEmitterSize();
    }
    EXPECT_NEAR(rain->GetParticle(0).x, x, 1e-4f);
    EXPECT_NEAR(rain->GetParticle(0).y, before.y, 1e-4f);
}

TEST_F(eWeatherSystemTest, EffectsJoinAndLeaveTheWorld)
{
    eWorld world;
    system->AddToWorld(&world);
    // The system's second slot is null, so adding to the world has to pass over it.
    EXPECT_EQ(world.GetFirstGeom(), system->GetGeom(0));
    EXPECT_EQ(system->GetGeom(0)->GetWorld(), &world);
    system->RemoveFromWorld();
    EXPECT_EQ(world.GetFirstGeom(), nullptr);
    EXPECT_EQ(system->GetGeom(0)->GetWorld(), nullptr);
    eGeom::CleanNeedsUpdateList();
}

// The stored form holds the templates and the wind configuration; reading builds the
// effects. A template list the block cannot hold refuses the block and keeps the system.
TEST_F(eWeatherSystemTest, StoredFormRoundTripsAndRefusesBadCounts)
{
    system->SetWindChangeRate(1200, 3.0f);
    system->SetWindVelocity(7.0f, 4.0f);
    eWeatherSystem read;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("system.bin"), [&](cFile& file) { system->Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    ASSERT_EQ(read.GetGeomTemplates().GetSize(), 2);
    // The handle is stored by key and resolves to the registered template itself, not to a copy.
    EXPECT_EQ(read.GetGeomTemplates()[0].Get(), &weather);
    ASSERT_EQ(read.GetNumGeoms(), 2);
    EXPECT_NE(read.GetGeom(0), nullptr);
    // The speed is exactly 7 despite the tolerance of 4, so reading starts the wind at its
    // configured value without a random part.
    EXPECT_EQ(read.GetWindSpeed(), 7.0f);
    ExpectWeatherNear(read.GetWindDirection(), mVec3(-1.0f, 0.0f, 0.0f), 1e-6f);

    LogCapture log;
    eWeatherSystem kept;
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("bad.bin"),
        [&](cFile& file) {
            cWriteBlock block(file, eWeatherSystem::kVersion);
            // The base part is written properly, so the read gets as far as the template count.
            // That count claims a million entries and the block ends right after it.
            kept.cBase::Write(file);
            block.Write(1000000);
        },
        [&](cFile& file) { return kept.Read(file, &pool); }));
    // The count must be checked against the block before the list is resized, or the refused
    // system would be left with empty slots.
    EXPECT_EQ(kept.GetGeomTemplates().GetSize(), 0);
    EXPECT_EQ(kept.GetNumGeoms(), 0);
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v1.bin"), [&](cFile& file) { cWriteBlock block(file, 1); },
        [&](cFile& file) { return kept.Read(file, &pool); }));
}
