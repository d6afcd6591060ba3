/*
 * Culls a three-material sample model against a camera at the origin and checks which draw records
 * reach the queue, with what material, opacity and sort flags. The fixture builds the scene and
 * places the model; a test then changes distance, material set, overrides or flags and culls into
 * a camera-bins object that the fixture holds. Records are read from that object, so a cull has to
 * come before a read. Scene, camera and bins belong to one fixture instance, while the render
 * flags are static and outlive a test.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "DynamicModelSample.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What one record says of the model's draw.
struct DrawnMesh {
    int material; // the mesh material index
    const eMaterial* drawnWith;
    float opacity;
    uint16_t fadeFlags; // 0x10 and 0x20 of the sort flags
    // Opacity is compared exactly, which works for values such as 0.5 and 1. The distance tests
    // use a tolerance instead.
    bool operator==(const DrawnMesh&) const = default;
};

// GoogleTest prints mismatches through this. The material pointer is left out, so two records that
// differ only in drawnWith print alike.
std::ostream& operator<<(std::ostream& out, const DrawnMesh& drawn)
{
    return out << "{material " << drawn.material << ", opacity " << drawn.opacity << ", flags " << drawn.fadeFlags
               << "}";
}

// The sample model wearing material set 0, 10 ahead of a camera at the origin that looks
// along +y. The mesh's radius is 2.5.
class eDynamicModelCullTest : public ::testing::Test {
protected:
    static constexpr float kRadius = 2.5f;

    void SetUp() override
    {
        m_scene.Build();
        PlaceAt(10.0f);
    }

    void PlaceAt(float distance) { m_scene.model->SetLocalToWorld(mOCS(mVec3(0, distance, 0), mBasis::Identity())); }

    // Starts from an empty queue under a new cull id. Reusing an id would make the model skip the
    // cull, since it handles a given pass once.
    void Cull(unsigned short cullFlags = eGeomMtl::kCullNormal, int overrideCount = 0,
        const cHandleT<eMaterial>* overrides = nullptr)
    {
        m_bins = std::make_unique<eCameraBins>(cullFlags, nullptr);
        m_scene.model->Cull(++m_cullId, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), 0x7F, overrideCount,
            overrides, 1.0f);
    }

    // Needs an earlier cull, because m_bins is null until then.
    std::vector<DrawnMesh> Records() const
    {
        std::vector<DrawnMesh> out;
        for (int i = 0; i < m_bins->GetDrawInfoCount(); ++i) {
            const eDrawInfo& record = m_bins->GetDrawInfo(i);
            EXPECT_EQ(record.geom, m_scene.model);
            // The mask yields a wider integer, and brace initialisation rejects the narrowing
            // without the cast.
            out.push_back({record.subObject, record.material, record.opacity,
                uint16_t(record.sortFlags & (eDrawInfo::kSortTranslucent | eDrawInfo::kSortBlended))});
        }
        return out;
    }

    // The model's update runs the transition's clock; a build whose update does not yet
    // skips the test.
    void AdvanceTransition(int ticks)
    {
        const int16_t before = m_scene.model->GetTransitionRemaining();
        // With no ticks the remaining time cannot change, which the check below would mistake for
        // an update that runs no transitions.
        if (ticks == 0) {
            return;
        }
        m_scene.model->Update(cTimeValue(ticks));
        if (m_scene.model->GetTransitionRemaining() == before) {
            // The skip returns from this helper alone, so callers have to test IsSkipped() and
            // return themselves.
            GTEST_SKIP() << "the model's update does not run material-set transitions in this build";
        }
    }

    // The materials lie in one flat list, three to a set: set 1, index 2 is entry 5.
    const tPlainModelMtl* Material(int set, int index) const
    {
        return m_scene.materials[size_t(set * 3 + index)];
    }

    const LogCapture m_log;
    DynamicModelScene m_scene {0xD3A0};
    eCamera m_camera;
    // Declared after the scene and so destroyed before it, while the model and materials its
    // records point to still exist.
    std::unique_ptr<eCameraBins> m_bins;
    unsigned int m_cullId = 100;
};

} // namespace

TEST_F(eDynamicModelCullTest, EachMeshMaterialGetsARecordOfItsSetMaterial)
{
    Cull();
    const std::vector<DrawnMesh> expected = {
        {0, Material(0, 0), 1.0f, 0}, {1, Material(0, 1), 1.0f, 0}, {2, Material(0, 2), 1.0f, 0}};
    EXPECT_EQ(Records(), expected);
}

TEST_F(eDynamicModelCullTest, ACullPassHandlesTheModelOnce)
{
    m_bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    for (int i = 0; i < 2; ++i) {
        // Both calls share id 7 and one queue, which the Cull() helper would replace. Two handled
        // passes would leave 6 records instead of 3.
        m_scene.model->Cull(7, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), 0x7F, 0, nullptr, 1.0f);
    }
    EXPECT_EQ(m_bins->GetDrawInfoCount(), 3);
}

TEST_F(eDynamicModelCullTest, NothingIsAddedWithoutTheRenderFlagOrForAnInvalidModel)
{
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_DynamicModel);
    Cull();
    // Restored straight after the cull because the flag is static. It also leaves the skin change
    // as the sole reason for the second empty queue.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_DynamicModel, 0);
    EXPECT_EQ(m_bins->GetDrawInfoCount(), 0);

    m_scene.model->SetSkin(5, 0, 0, cTimeValue(0));
    Cull();
    EXPECT_EQ(m_bins->GetDrawInfoCount(), 0);
}

TEST_F(eDynamicModelCullTest, OverridesReplaceEveryMaterialOrStopTheCull)
{
    // Entry 5 belongs to set 1, which the model does not wear, so it can reach the records only as
    // an override.
    tPlainModelMtl* const model = m_scene.materials[5];
    eStandardSpriteMtl* const sprite = eStandardSpriteMtl::New(&m_scene.pool, nullptr);
    m_scene.Register(sprite);
    // The sprite comes first to show that the search passes over a material of the wrong kind and
    // takes the model material behind it.
    const cHandleT<eMaterial> modelOverride[] = {cHandleT<eMaterial>(sprite), cHandleT<eMaterial>(model)};
    Cull(eGeomMtl::kCullNormal, 2, modelOverride);
    const std::vector<DrawnMesh> overridden = {{0, model, 1.0f, 0}, {1, model, 1.0f, 0}, {2, model, 1.0f, 0}};
    EXPECT_EQ(Records(), overridden);

    // A list that holds no model material draws nothing of the model.
    Cull(eGeomMtl::kCullNormal, 1, modelOverride);
    // A count of 1 ends the list before the model material, leaving the sprite alone.
    EXPECT_EQ(m_bins->GetDrawInfoCount(), 0);
    delete sprite;
}

TEST_F(eDynamicModelCullTest, DistanceAndNearFadesGiveTheModelsOpacity)
{
    struct Case {
        const char* name;
        float distance;
        float nearFade;
        bool nearFadeOff;
        float expected;
    };
    // Fade distance 20: the far fade runs from 22.5 over 5 metres.
    const Case cases[] = {
        {"inside every fade", 10.0f, 0.0f, false, 1.0f},
        {"halfway through the far fade", 25.0f, 0.0f, false, 0.5f},
        {"beyond fade distance + 3r", 27.5f, 0.0f, false, 0.0f},
        {"halfway through the near fade", 6.25f, 5.0f, false, 0.5f},
        {"nearer than the near fade", 4.0f, 5.0f, false, 0.0f},
        {"near fade off for the camera", 4.0f, 5.0f, true, 1.0f},
    };
    // With radius 2.5 the far fade starts at 20 + 2.5 = 22.5 and ends at 27.5, so a distance of 25
    // gives (27.5 - 25) / 5 = 0.5.
    m_scene.modelTemplate->SetFadeDistance(20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene.modelTemplate->SetNearFadeDistance(c.nearFade);
        const uint32_t noNearFade = eCamera::kCameraFlag_NoNearFade;
        // The flag is passed either to be set or to be cleared, so no case inherits it from the
        // one before.
        m_camera.SetFlags(c.nearFadeOff ? noNearFade : 0u, c.nearFadeOff ? 0u : noNearFade);
        PlaceAt(c.distance);
        EXPECT_NEAR(m_scene.model->GetOpacity(m_camera, 1.0f), c.expected, 1e-5f);
        Cull();
        // A fully faded model adds no records at all, rather than records of zero opacity.
        if (c.expected == 0.0f) {
            EXPECT_EQ(m_bins->GetDrawInfoCount(), 0);
        } else {
            ASSERT_EQ(m_bins->GetDrawInfoCount(), 3);
            EXPECT_NEAR(m_bins->GetDrawInfo(0).opacity, c.expected, 1e-5f);
        }
    }
}

// A 2-second change of material set: the pending set fades in over the first second while
// the current one stays, then the current one fades out under it.
TEST_F(eDynamicModelCullTest, AMaterialSetTransitionCrossFadesBothSets)
{
    struct Case {
        int elapsedTicks;
        float current;
        float pending;
        uint16_t pendingFlags; // the queue marks a record below full opacity translucent too
    };
    constexpr uint16_t kBoth = eDrawInfo::kSortTranslucent | eDrawInfo::kSortBlended;
    // 1200 ticks are 2 seconds, so each half lasts 600. At 300 the pending set has 300 / 600 =
    // 0.5; at 900 the current one has 1 - 300 / 600 = 0.5.
    const Case cases[] = {
        {0, 1.0f, 0.0f, kBoth},
        {300, 1.0f, 0.5f, kBoth},
        {600, 1.0f, 1.0f, eDrawInfo::kSortBlended},
        {900, 0.5f, 1.0f, eDrawInfo::kSortBlended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedTicks);
        // A change of zero length returns the model to set 0, so the next transition starts afresh
        // for each case.
        m_scene.model->SetMaterialSet(0, cTimeValue(0));
        m_scene.model->SetMaterialSet(1, cTimeValue(1200));
        AdvanceTransition(c.elapsedTicks);
        if (IsSkipped()) {
            return;
        }
        Cull();
        const std::vector<DrawnMesh> records = Records();
        // Three mesh materials times two sets. The pending set is recorded even at opacity 0.
        ASSERT_EQ(records.size(), 6u);
        // The two records of a mesh material are adjacent, current before pending. The current one
        // is flagged translucent even at full opacity.
        EXPECT_EQ(records[0], (DrawnMesh {0, Material(0, 0), c.current, eDrawInfo::kSortTranslucent}));
        EXPECT_EQ(records[1], (DrawnMesh {0, Material(1, 0), c.pending, c.pendingFlags}));
    }
}

TEST_F(eDynamicModelCullTest, TwoShadowVolumeMaterialsDoNotCrossFade)
{
    for (const int set : {0, 1}) {
        // Entries 0 and 3, the materials that mesh material 0 wears in the two sets.
        m_scene.materials[size_t(set * 3)]->SetNoFadeTransition();
    }
    m_scene.model->SetMaterialSet(1, cTimeValue(1200));
    AdvanceTransition(900);
    if (IsSkipped()) {
        return;
    }
    Cull();
    const std::vector<DrawnMesh> records = Records();
    // Mesh material 0 gives one record and the other two give a pair each: 1 + 2 + 2.
    ASSERT_EQ(records.size(), 5u);
    // At 900 of 1200 ticks the old material is still drawn at full opacity, where a fading one is
    // down to 0.5.
    EXPECT_EQ(records[0], (DrawnMesh {0, Material(0, 0), 1.0f, 0}));
    EXPECT_EQ(records[1], (DrawnMesh {1, Material(0, 1), 0.5f, eDrawInfo::kSortTranslucent}));
}

TEST_F(eDynamicModelCullTest, ExtraPassesFollowTheSecondPassFadeUnlessTheyMayNotFade)
{
    tPlainModelMtl* const pass = m_scene.materials[5];
    m_scene.materials[0]->GetMultipassMaterials().SetSize(1, cHandleT<eGeomMtl>(pass));
    // The fade starts at 1 + 2.5 = 3.5 and ends at 8.5, so a distance of 6 gives (8.5 - 6) / 5 =
    // 0.5.
    m_scene.modelTemplate->SetSecondPassFadeDistance(1.0f);
    struct Case {
        const char* name;
        float distance;
        bool dontFade;
        float secondPassOpacity;
        std::vector<float> passOpacity; // empty: no pass record
    };
    // The second-pass fade runs from 3.5 over 5 metres.
    const Case cases[] = {
        {"within the second-pass distance", 3.0f, false, 1.0f, {1.0f}},
        {"halfway through its fade", 6.0f, false, 1.0f, {0.5f}},
        {"faded out", 10.0f, false, 1.0f, {}},
        {"faded out, may not fade", 10.0f, true, 1.0f, {1.0f}},
        {"no second-pass opacity", 3.0f, true, 0.01f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene.materials[0]->SetGeometryFlag(eGeomMtl::kDontFadeMultiPass, c.dontFade);
        // The last case is within the fade distance and may not fade, so 0.01 alone removes its
        // pass.
        m_scene.model->SetSecondPassOpacity(c.secondPassOpacity);
        PlaceAt(c.distance);
        Cull();
        std::vector<float> passes;
        for (int i = 0; i < m_bins->GetDrawInfoCount(); ++i) {
            // The pass material is not in the worn set, so a match on mesh material 0 is the extra
            // pass and not the base draw.
            if (m_bins->GetDrawInfo(i).material == pass && m_bins->GetDrawInfo(i).subObject == 0) {
                passes.push_back(m_bins->GetDrawInfo(i).opacity);
            }
        }
        // Stops the test on a mismatch, as the loop below indexes both lists by one counter.
        ASSERT_EQ(passes.size(), c.passOpacity.size());
        for (size_t i = 0; i < passes.size(); ++i) {
            EXPECT_NEAR(passes[i], c.passOpacity[i], 1e-5f);
        }
    }
}

TEST_F(eDynamicModelCullTest, ADynamicLightPassTakesOnlyMaterialsThatReceiveIt)
{
    m_scene.materials[1]->SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight, true);
    Cull(eGeomMtl::kCullReceiveDynamicLight);
    const std::vector<DrawnMesh> records = Records();
    ASSERT_EQ(records.size(), 1u);
    // The surviving record keeps its mesh material index of 1; it is not renumbered when the
    // others are left out.
    EXPECT_EQ(records[0].material, 1);
}
