#include "eRuntime/world/eRoomEnvironment.h"

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eSky.h"
#include "support/QueuedGeom.h"
#include "world/RoomTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

namespace {

// Adds one record in the Normal layer per cull and keeps the layer the queue gave it.
class SkyPiece : public QueuedGeom {
public:
    // The vector stays the test's own and must be alive whenever the piece is culled.
    explicit SkyPiece(std::vector<int>* layers) : m_pLayers(layers) {}

    void Cull(unsigned int, const eCamera& camera, const mFrustum&, eCameraBins* bins, unsigned int clipFlags, int,
              const cHandleT<eMaterial>*, float opacity) const override
    {
        // The environment passes no opacity or flags of its own in these tests, so the piece
        // should see the sky's fixed clip flags and full opacity.
        EXPECT_EQ(clipFlags, eSky::kCullClipFlags);
        EXPECT_EQ(opacity, 1.0f);
        // The piece always asks for the Normal layer, so any other layer read back from the record
        // was imposed by the bins while the pre-scene pieces were being culled.
        const eDrawInfo* const record = bins->AddDrawInfoEx(nullptr, nullptr, 0, eDrawInfo::kLayerNormal, &camera,
                                                            this, 0, 0.0f, 1.0f, 1.0f, eColor(0xFFFFFFFFu));
        m_pLayers->push_back(record->GetLayer());
    }
    // The tests look at the queued records and do not draw them.
    void Draw(const eDrawInfo&) const override {}

private:
    std::vector<int>* m_pLayers;
};

// The bins live as long as the test, so records from repeated Cull calls go to the same queue.
class eRoomEnvironmentTest : public RoomFixture {
protected:
    eCamera m_camera;
    mFrustum m_frustum;
    eCameraBins m_bins {0xFF, nullptr};
};

// The fog and weather values differ from the defaults that the next test lists, so a field left
// out of Write or Read would show. The sky is stored as a reference and must resolve to the same
// live object, so it has to exist during the read.
TEST_F(eRoomEnvironmentTest, AnEnvironmentReadsBackEveryStoredField)
{
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    eRoomEnvironment source(nullptr);
    source.SetFadeTime(cTimeValue(1234));
    source.SetFogEnabled(true);
    source.SetFogRange(12.5f, 99.0f);
    source.SetFogColor(eColor(0x80402010u));
    source.SetSky(sky.get());
    source.SetWeatherEnabled(true);
    const std::unique_ptr<eRoomEnvironment> copy = NewNamed<eRoomEnvironment>();
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); },
                              [&](cFile& file) { return copy->Read(file, &m_pool); }));
    EXPECT_EQ(int(copy->GetFadeTime()), 1234);
    EXPECT_TRUE(copy->IsFogEnabled());
    EXPECT_EQ(copy->GetFogNear(), 12.5f);
    EXPECT_EQ(copy->GetFogFar(), 99.0f);
    EXPECT_EQ(copy->GetFogColor(), eColor(0x80402010u));
    EXPECT_EQ(copy->GetSky().Get(), sky.get());
    EXPECT_TRUE(copy->IsWeatherEnabled());
}

TEST_F(eRoomEnvironmentTest, AVersionOneBlockIsSkippedAndTheDefaultsStay)
{
    const std::unique_ptr<eRoomEnvironment> environment = NewNamed<eRoomEnvironment>();
    LogCapture log;
    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            // A well-formed block of the older version: the base class part, then a bool and a
            // float. The reader must refuse it as a whole instead of taking the values it could
            // make out.
            cWriteBlock block(file, 1);
            environment->cObject::Write(file);
            block.Write(true);
            block.Write(1.0f);
        },
        [&](cFile& file) { return environment->Read(file, &m_pool); }));
    // The default fade lasts one second.
    EXPECT_EQ(int(environment->GetFadeTime()), cTimeValue::TICKS_PER_SECOND);
    EXPECT_FALSE(environment->IsFogEnabled());
    EXPECT_EQ(environment->GetFogNear(), 50.0f);
    EXPECT_EQ(environment->GetFogFar(), 400.0f);
    EXPECT_EQ(environment->GetFogColor(), eColor(0u));
    EXPECT_FALSE(environment->IsWeatherEnabled());
}

TEST_F(eRoomEnvironmentTest, TheFogValuesAreEditableOnlyWithFogOn)
{
    const cPropertyGroup* const fog = eRoomEnvironment::Properties();
    EXPECT_STREQ(fog->GetName(), "Fog");
    EXPECT_STREQ(fog->GetParent()->GetName(), "General");
    eRoomEnvironment environment(nullptr);
    // The same object is switched from off to on, so the answer has to follow its current state.
    for (const bool on : {false, true}) {
        environment.SetFogEnabled(on);
        for (const char* name : {"Fog Near Distance", "Fog Far Distance", "Fog Color"}) {
            const cPropertyDesc* const record = fog->FindProperty(name);
            ASSERT_NE(record, nullptr) << name;
            EXPECT_EQ(record->IsApplicable(environment), on) << name;
        }
        // These must not depend on fog. If the switch itself were locked while fog is off, it
        // could not be used to turn fog on.
        for (const char* name : {"Enable Fog", "Fade Time", "Sky", "Enable Weather"}) {
            ASSERT_NE(fog->FindProperty(name), nullptr) << name;
            EXPECT_TRUE(fog->FindProperty(name)->IsApplicable(environment)) << name;
        }
    }
}

// Two rooms sharing the environment cull its sky once a pass: the pre-scene pieces in the
// PreScene layer, the effect pieces in their own.
TEST_F(eRoomEnvironmentTest, TheSkyIsCulledOncePerPass)
{
    std::vector<int> layers;
    const std::unique_ptr<eSky> sky = NewNamed<eSky>();
    // Each list gets one piece, and the pre-scene list also gets a null entry, which culling has
    // to pass over.
    sky->GetPreSceneGeoms().Add(new (&m_pool, __FILE__, __LINE__) SkyPiece(&layers));
    sky->GetPreSceneGeoms().Add(nullptr);
    sky->GetEffectGeoms().Add(new (&m_pool, __FILE__, __LINE__) SkyPiece(&layers));
    eRoomEnvironment environment(nullptr);
    environment.SetSky(sky.get());

    environment.Cull(7, m_camera, m_frustum, &m_bins);
    // Same stamp as the call before, as if a second room shared the environment: nothing more may
    // be queued.
    environment.Cull(7, m_camera, m_frustum, &m_bins);
    // Both pieces asked for Normal, yet the pre-scene one was moved. The order also shows that
    // pre-scene pieces are culled before effect pieces.
    EXPECT_EQ(layers, (std::vector<int> {eDrawInfo::kLayerPreScene, eDrawInfo::kLayerNormal}));
    EXPECT_EQ(environment.GetVisitStamp(), 7u);
    // A new stamp starts a new pass, which adds both pieces again: 2 + 2 = 4.
    environment.Cull(8, m_camera, m_frustum, &m_bins);
    EXPECT_EQ(layers.size(), 4u);

    // Without a sky only the stamp moves.
    eRoomEnvironment bare(nullptr);
    bare.Cull(9, m_camera, m_frustum, &m_bins);
    EXPECT_EQ(bare.GetVisitStamp(), 9u);
}

} // namespace
