/*
 * Checks which triangle lists a static model adds to a draw queue when it is culled, and with what
 * opacity and material. The fixtures build a small scene with hand-picked lists, nodes and
 * distances, place the model along +y, cull it, and read the queue back as Drawn values. Records
 * pile up in the queue from one Cull to the next, and the model itself keeps node stamps between
 * calls. A test that needs a fresh result therefore makes new bins, and after a tree walk also
 * passes a new cull id.
 */
#include "eRuntime/geom/eStaticModel.h"

#include "geom/StaticModelTestSupport.h"
#include "render/material/MaterialTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr unsigned int kInside = 0x7F; // wholly inside every plane, with the world's marker bit
constexpr unsigned int kStraddling = 0x40; // no plane decided yet
constexpr uint16_t kNone = eStaticMeshVisNode::kNoTriList;

// What one record says of the model's draw.
struct Drawn {
    int list;
    float opacity;
    const eMaterial* material;
    // Opacity is compared exactly here, so whole-record comparisons suit values passed straight
    // through, such as 1.0 or 0.7. Faded values are checked with EXPECT_NEAR instead.
    bool operator==(const Drawn&) const = default;
};

// Lets GoogleTest print a record when a comparison fails. The material is left out, so two records
// that differ only in material print alike.
std::ostream& operator<<(std::ostream& out, const Drawn& drawn)
{
    return out << "{list " << drawn.list << ", opacity " << drawn.opacity << "}";
}

class eStaticModelCullTest : public ::testing::Test {
protected:
    // Places the model d metres ahead of the camera, which looks along +y from the origin.
    void PlaceAt(float distance)
    {
        m_scene.model->SetLocalToWorld(mOCS(mVec3(0, distance, 0), mBasis::Identity()));
    }
    void Cull(unsigned int cullId, unsigned int clipFlags, float opacity = 1.0f, int overrideCount = 0,
              const cHandleT<eMaterial>* overrides = nullptr)
    {
        m_scene.model->Cull(cullId, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), clipFlags, overrideCount,
            overrides, opacity);
    }
    // Copies the queue in the order the records were added, which the tree tests rely on to see
    // the order of the walk.
    std::vector<Drawn> Records() const
    {
        std::vector<Drawn> out;
        for (int i = 0; i < m_bins->GetDrawInfoCount(); ++i) {
            const eDrawInfo& record = m_bins->GetDrawInfo(i);
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns one.
            EXPECT_EQ(record.geom, m_scene.model);
            out.push_back({record.subObject, record.opacity, record.material});
        }
        return out;
    }
    // Replaces the queue with an empty one. The node stamps live in the model and are not reset by
    // this.
    void NewBins(unsigned short cullFlags = eGeomMtl::kCullNormal)
    {
        m_bins = std::make_unique<eCameraBins>(cullFlags, nullptr);
    }
    const eMaterial* Material(int index) const { return m_scene.materialList[static_cast<size_t>(index)]; }

    StaticModelScene m_scene {0x933};
    eCamera m_camera;
    std::unique_ptr<eCameraBins> m_bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
};

// Two levels of one list each: list 0 near, list 1 far.
class eStaticModelLODTest : public eStaticModelCullTest {
protected:
    void SetUp() override
    {
        // Each level gives its first list, its list count, its nodes and its boxes. The {0, 0}
        // then maps both lists to material 0, in a set of one material.
        m_scene.BuildMesh({{0, 1, {Node(0)}, {}}, {1, 1, {Node(1)}, {}}}, {0, 0}, 1);
        m_scene.BuildModel({100.0f, 300.0f});
    }
};

} // namespace

// Level 0 serves up to 100 and level 1 up to 300, after which the model fades out by 310. At 305
// the fade is half done, and the expected opacity is 0.5, not 0.8 * 0.5 = 0.4: the fade is not
// multiplied with the caller's opacity.
TEST_F(eStaticModelLODTest, TheLevelAndItsFadeFollowTheDistance)
{
    struct Case {
        float distance;
        std::optional<Drawn> drawn;
    };
    const Case cases[] = {
        {50.0f, Drawn {0, 0.8f, Material(0)}},
        {299.0f, Drawn {1, 0.8f, Material(0)}},
        {305.0f, Drawn {1, 0.5f, Material(0)}},
        {310.0f, std::nullopt},
        {400.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        NewBins();
        PlaceAt(c.distance);
        Cull(1, kInside, 0.8f);
        const std::vector<Drawn> records = Records();
        if (!c.drawn) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].list, c.drawn->list);
        EXPECT_NEAR(records[0].opacity, c.drawn->opacity, 1e-4f);
    }
}

// Distances are fitted to the mesh at reset; an editor may add more afterwards, and a list
// may name a material past the end of the set. Neither draws.
TEST_F(eStaticModelLODTest, DataThatNamesNoLevelOrMaterialDrawsNothing)
{
    // The mesh still has two levels, so 400 falls in the range of a level index 2 that does not
    // exist.
    m_scene.SetDistances({100.0f, 300.0f, 500.0f});
    PlaceAt(400.0f);
    Cull(1, kInside);
    EXPECT_TRUE(Records().empty()) << "a third distance, no third level";

    StaticModelScene scene(0x937);
    // List 1 names material 3 where index 0 is the last valid one. List 0 is valid and must still
    // be drawn, so one bad list does not drop the rest of the level.
    scene.BuildMesh({{0, 2, {Node(0), Node(1)}, {}}}, {0, 3}, 1);
    scene.BuildModel({100.0f});
    scene.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
    NewBins();
    scene.model->Cull(1, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), kInside, 0, nullptr, 1.0f);
    ASSERT_EQ(m_bins->GetDrawInfoCount(), 1) << "material 3 of a set of one";
    EXPECT_EQ(m_bins->GetDrawInfo(0).subObject, 0);
}

// With a near distance of 20 the model is hidden at 19, half faded at 21 and full at 23. That fits
// a ramp of two metres: (21 - 20) / 2 = 0.5.
TEST_F(eStaticModelLODTest, TheNearFadeHidesAndFadesUnlessTheCameraTurnsItOff)
{
    m_scene.modelTemplate->SetNearFadeDistance(20.0f);
    struct Case {
        float distance;
        bool noNearFade;
        std::optional<float> opacity;
    };
    const Case cases[] = {
        {19.0f, false, std::nullopt},
        {21.0f, false, 0.5f},
        {23.0f, false, 1.0f},
        {19.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.noNearFade ? " without near fade" : ""));
        NewBins();
        const uint32_t noNearFade = eCamera::kCameraFlag_NoNearFade;
        // The first argument switches flags on and the second switches them off. Both directions
        // are set in each round because the camera is shared by the cases.
        m_camera.SetFlags(c.noNearFade ? noNearFade : 0u, c.noNearFade ? 0u : noNearFade);
        PlaceAt(c.distance);
        Cull(1, kInside);
        const std::vector<Drawn> records = Records();
        ASSERT_EQ(records.size(), c.opacity ? 1u : 0u);
        if (c.opacity) {
            EXPECT_NEAR(records[0].opacity, *c.opacity, 1e-4f);
        }
    }
}

TEST_F(eStaticModelLODTest, RenderFlagsSkyAndOverridesGateTheCull)
{
    tCountingMtl geometryOnly(nullptr);
    tPlainModelMtl modelOverride(nullptr);
    m_scene.Register(&geometryOnly);
    m_scene.Register(&modelOverride);
    const cHandleT<eMaterial> notModel[] = {cHandleT<eMaterial>(&geometryOnly)};
    const cHandleT<eMaterial> both[] = {cHandleT<eMaterial>(&geometryOnly), cHandleT<eMaterial>(&modelOverride)};
    PlaceAt(50.0f);

    // The render flags are static and outlive this test, so they are saved here and restored after
    // each change. The checks in between are EXPECTs, which let a failing test go on to the
    // restore.
    const uint32_t flags = eCamera::s_nRenderFlags;
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_StaticModel);
    Cull(1, kInside);
    EXPECT_TRUE(Records().empty()) << "static models off";
    eCamera::s_nRenderFlags = flags;

    Cull(1, kInside, 1.0f, 1, notModel);
    EXPECT_TRUE(Records().empty()) << "overrides, none a model material";
    // The unsuitable override comes first in the array, so this shows that it is skipped and the
    // next one is used in place of the model's own material.
    Cull(1, kInside, 1.0f, 2, both);
    EXPECT_EQ(Records(), (std::vector<Drawn> {{0, 1.0f, &modelOverride}}));

    NewBins();
    m_scene.model->SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
    // Far beyond the last level's 300, where an ordinary model draws nothing. The sky model keeps
    // the caller's opacity of 0.7 with no distance fade.
    PlaceAt(5000.0f);
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Sky);
    Cull(1, kInside, 0.7f);
    EXPECT_TRUE(Records().empty()) << "sky off";
    eCamera::s_nRenderFlags = flags;
    Cull(1, kStraddling, 0.7f);
    EXPECT_EQ(Records(), (std::vector<Drawn> {{0, 0.7f, Material(0)}})) << "the sky draws level 0 at any distance";
}

// The queue is made with the flag that a material must carry. The same model is culled twice, and
// only the material's flag changes between the two calls.
TEST_F(eStaticModelLODTest, DynamicLightPassesTakeOnlyMaterialsThatReceiveIt)
{
    PlaceAt(50.0f);
    NewBins(eGeomMtl::kCullReceiveDynamicLight);
    Cull(1, kInside);
    EXPECT_TRUE(Records().empty());
    m_scene.materialList[0]->SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight, true);
    Cull(1, kInside);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(eStaticModelLODTest, TheCamerasMaterialOverrideChoosesAVariant)
{
    tPlainModelMtl first(nullptr);
    tPlainModelMtl second(nullptr);
    m_scene.Register(&first);
    m_scene.Register(&second);
    PlaceAt(50.0f);
    // The override is a zero-based index into the material's variants, so 1 asks for the second.
    // While that slot is missing the material itself is used, even when a first variant exists.
    m_camera.SetMaterialOverride(1);
    Cull(1, kInside);
    EXPECT_EQ(Records()[0].material, Material(0)) << "no variants";

    eGeomMtl::cGeomMtlArray& variants = m_scene.materialList[0]->GetOverrides();
    variants.SetSize(1, cHandleT<eGeomMtl>(&first));
    NewBins();
    Cull(1, kInside);
    EXPECT_EQ(Records()[0].material, Material(0)) << "no second variant";

    // Growing the array keeps the first entry and fills the new slot, giving {first, second}.
    variants.SetSize(2, cHandleT<eGeomMtl>(&second));
    NewBins();
    Cull(1, kInside);
    EXPECT_EQ(Records()[0].material, &second);
    // The variants are locals of this test, while the material holding handles to them belongs to
    // the fixture and outlives them.
    variants.Clear();
}

TEST_F(eStaticModelLODTest, FurtherPassesFollowTheMainOneUntilTheQueueIsFull)
{
    tPlainModelMtl pass(nullptr);
    m_scene.Register(&pass);
    pass.SetLayer(eGeomMtl::kLayerOver);
    m_scene.materialList[0]->GetMultipassMaterials().SetSize(1, cHandleT<eGeomMtl>(&pass));
    PlaceAt(50.0f);
    Cull(1, kInside);
    ASSERT_EQ(m_bins->GetDrawInfoCount(), 2);
    const eDrawInfo& extra = m_bins->GetDrawInfo(1);
    EXPECT_EQ(extra.material, &pass);
    EXPECT_EQ(extra.subObject, 0);
    EXPECT_EQ(extra.GetLayer(), eDrawInfo::kLayerOver);
    EXPECT_EQ(extra.sortFlags & 0x1FF, 1 | eDrawInfo::kSortNotAlphaTested) << "pass 1, not alpha tested";

    NewBins();
    tTestGeom filler;
    // Stops one short of the limit. The main pass takes the last slot, and the further pass finds
    // the queue full and is dropped.
    while (m_bins->GetDrawInfoCount() < eCameraBins::kMaxDrawInfos - 1) {
        m_bins->AddDrawInfoEx(nullptr, nullptr, 0, eDrawInfo::kLayerNormal, &m_camera, &filler, 0, 0, 1, 1,
            eColor(0u));
    }
    Cull(1, kInside);
    EXPECT_EQ(m_bins->GetDrawInfoCount(), eCameraBins::kMaxDrawInfos);
    EXPECT_EQ(m_bins->GetDrawInfo(eCameraBins::kMaxDrawInfos - 1).material, Material(0)) << "the main pass fits";
    m_scene.materialList[0]->GetMultipassMaterials().Clear();
}

// A root over three leaves, lists 0 to 2; the third leaf's box lies behind the camera,
// and the root's holds them all, across the camera's near plane.
class eStaticModelTreeTest : public eStaticModelCullTest {
protected:
    void SetUp() override
    {
        // With the model at 10, the root covers world y -20 to 11, the leaves ahead 9 to 11, and
        // the one behind -20 to -10.
        const mBox root(mVec3(-1, -30, -1), mVec3(1, 1, 1));
        const mBox ahead(mVec3(-1, -1, -1), mVec3(1, 1, 1));
        const mBox behind(mVec3(-1, -30, -1), mVec3(1, -20, 1));
        m_scene.BuildMesh({{0, 3, {Node(kNone, 1, 3), Node(0), Node(1), Node(2)}, {root, ahead, ahead, behind}}},
            {0, 0, 0}, 1);
        m_scene.BuildModel({100.0f});
        PlaceAt(10.0f);
    }
    std::vector<int> Lists() const
    {
        std::vector<int> lists;
        for (const Drawn& drawn : Records()) {
            lists.push_back(drawn.list);
        }
        return lists;
    }
};

TEST_F(eStaticModelTreeTest, TheWalkKeepsTheNodesTheFrustumKeeps)
{
    Cull(5, kStraddling);
    EXPECT_EQ(Lists(), (std::vector<int> {1, 0})) << "the second slot is taken first; the third is behind";
    // A stamp holds the cull id shifted up by two bits, so id 5 gives 20. The leaf behind the
    // camera is stamped too, although it adds no list.
    const cArray<uint32_t>& stamps = m_scene.model->GetNodeStamps()[0];
    for (int i = 0; i < stamps.GetSize(); ++i) {
        EXPECT_EQ(stamps[i], 5u << 2) << "node " << i;
    }
}

// The second call with id 5 finds the nodes already stamped and adds nothing. Id 6 differs from
// the stamps, so the same lists are added again to the same queue.
TEST_F(eStaticModelTreeTest, ANodeReachedAgainInOnePassAddsNothing)
{
    Cull(5, kStraddling);
    Cull(5, kStraddling);
    EXPECT_EQ(Lists(), (std::vector<int> {1, 0}));
    Cull(6, kStraddling);
    EXPECT_EQ(Lists(), (std::vector<int> {1, 0, 1, 0})) << "a new pass";
}

TEST_F(eStaticModelTreeTest, WhollyInsideOrTwoNodesTakeTheWholeLevel)
{
    Cull(5, kInside);
    EXPECT_EQ(Lists(), (std::vector<int> {0, 1, 2})) << "no box is tested";

    StaticModelScene small(0x934);
    // The only box given would lie at world y -20 to -10, behind the camera, so a box test would
    // have rejected the model.
    small.BuildMesh({{0, 2, {Node(0, 1, 1), Node(1)}, {mBox(mVec3(-1, -30, -1), mVec3(1, -20, 1))}}}, {0, 0}, 1);
    small.BuildModel({100.0f});
    small.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
    NewBins();
    small.model->Cull(5, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), kStraddling, 0, nullptr, 1.0f);
    EXPECT_EQ(m_bins->GetDrawInfoCount(), 2) << "a level of two nodes is not tested";
}

TEST_F(eStaticModelTreeTest, AScaledModelTestsScaledBoxes)
{
    // 25 ahead, the third leaf's box (y -30 to -20 in the model) reaches across the camera
    // unscaled, and lies wholly behind it at scale 10.
    PlaceAt(25.0f);
    Cull(5, kStraddling);
    EXPECT_EQ(Lists(), (std::vector<int> {2, 1, 0}));
    // At scale 10 the third leaf's box spans -300 to -200 in y, which at 25 ahead is -275 to -175.
    // Without the scale it is -5 to 5.
    m_scene.model->SetScale(10.0f, eGeom::kGeomScaleAxes);
    NewBins();
    // A new id is needed as well as new bins: under id 5 the stamped nodes would add nothing.
    Cull(6, kStraddling);
    EXPECT_EQ(Lists(), (std::vector<int> {1, 0}));
}

// A spine of 20 nodes, each with two empty leaves and the next spine node as its third
// child, needs more pending entries than the walk holds.
TEST(eStaticModelDeepTreeTest, ATreeDeeperThanTheStackIsCutAndLogged)
{
    std::vector<eStaticMeshVisNode> nodes;
    constexpr int kSpine = 20;
    for (int level = 0; level < kSpine; ++level) {
        // The index just after the spine node about to be pushed. Its children are the two leaves
        // added below and the spine node of the next round, so the three must stay adjacent.
        const int first = static_cast<int>(nodes.size()) + 1;
        // The last child is taken first, so each spine node leaves two leaves waiting. Pending
        // entries grow as 1 + 2n: 31 after 15 spine nodes, and 33 at the sixteenth.
        nodes.push_back(level + 1 < kSpine ? Node(0, first, 3) : Node(0));
        if (level + 1 < kSpine) {
            nodes.push_back(Node(kNone));
            nodes.push_back(Node(kNone));
        }
    }
    StaticModelScene scene(0x935);
    scene.BuildMesh({{0, 1, nodes, {}}}, {0}, 1);
    scene.BuildModel({100.0f});
    scene.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
    eCamera camera;
    auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    // Must exist before the cull, so that the message is captured.
    const LogCapture log;
    scene.model->Cull(1, camera, camera.GetWorldFrustum(), bins.get(), kStraddling, 0, nullptr, 1.0f);
    EXPECT_TRUE(log.Contains("needs more than 32 pending nodes"));
    // Cutting the walk short does not discard the lists already added.
    EXPECT_GT(bins->GetDrawInfoCount(), 0);
}
