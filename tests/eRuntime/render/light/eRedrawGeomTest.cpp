// The redraw geometries (dynamic lights, shadows, projectors) as the draw queue sees them:
// how each queues itself once per pass, the shadow's attachment rules, their volumes from
// the templates, and the templates' stored forms and property records.

#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/light/eShadowTemplate.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dynamic geometry to hang shadows on; it draws nothing itself.
class tPlainOwnerGeom : public eDynamicGeom {
public:
    // Constructed with a null argument and given empty overrides, so the owner adds no records of
    // its own. A count taken after culling therefore belongs to the geometry under test.
    tPlainOwnerGeom() : eDynamicGeom(nullptr) {}
    void Update(cTimeValue /*elapsed*/) override {}
    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
    }
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
};

// What differs between the three kinds as the queue sees them.
struct Kind {
    const char* name;
    // Also serves as the identity of the kind: Of() picks the instance by comparing this value, so
    // it must differ between the three constants.
    uint32_t renderFlag;
    // Compared with the low nine bits of a queued record's sortFlags.
    uint16_t drawFlags;
    int layer;
};
// The light and the projector share draw flags and layer, so the render flag is what tells their
// entries apart.
constexpr Kind kLight {"dynamic light", eCamera::kRender_DynamicLight, 64, eDrawInfo::kLayerNormal};
constexpr Kind kShadow {"shadow", eCamera::kRender_Shadow, 32, eDrawInfo::kLayerOver};
constexpr Kind kProjector {"projector", eCamera::kRender_Projector, 64, eDrawInfo::kLayerNormal};

// One instance of each kind from its template, 5 m ahead of a 90° camera at the origin; the
// shadow hangs on an owner. Public, for the cases' arrangements.
class eRedrawGeomTest : public ::testing::Test {
public:
    // The order matters: the camera is complete before anything is culled against it, and the
    // instances must exist before they are attached or placed.
    void SetUp() override
    {
        const eViewport viewport(0, 0, 64, 64);
        camera.SetViewport(&viewport, false);
        camera.SetFOV(90.0f, 0.1f, 100.0f);
        camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
        Make(&lightTemplate, &light);
        Make(&shadowTemplate, &shadow);
        Make(&projectorTemplate, &projector);
        // A shadow without a parent is never queued, so the fixture attaches it here. Cases that
        // need another tree detach or reattach it themselves.
        owner.AddChild(static_cast<eDynamicGeom*>(shadow), -1);
        for (eGeom* geom : {light, shadow, projector}) {
            // Ahead of this camera is +Y: with the identity transform at the origin, a position of
            // (0, 5, 0) gives the depth of 5 that the queue test expects.
            geom->SetLocalToWorld(mOCS(mVec3(0.0f, 5.0f, 0.0f), mBasis::Identity()));
        }
        // The attached pair also gets parent-relative transforms. The owner sits at (0, 5, 0) and
        // the shadow at zero offset from it, so both describe the same place as the world
        // transform set above.
        owner.SetLocalToParent(mOCS(mVec3(0.0f, 5.0f, 0.0f), mBasis::Identity()));
        static_cast<eDynamicGeom*>(shadow)->SetLocalToParent(mOCS(mVec3::Zero(), mBasis::Identity()));
    }
    void TearDown() override
    {
        // The render flags are static and shared by all tests in the process, and one case
        // switches bits off. Without this line a later test would find its kind disabled.
        eCamera::s_nRenderFlags = m_savedRenderFlags;
        // The instances are deleted here, while the pool, the templates and the owner are still
        // alive, because fixture members are destroyed after TearDown.
        delete light;
        delete shadow;
        delete projector;
    }

    void Make(eGeomTemplate* geomTemplate, eGeom** slot)
    {
        // Creation includes a reset, so the instance takes its volume from the template as it is
        // now. Template values that feed the volume must be set before this call or be followed by
        // another Reset.
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, geomTemplate, slot);
        ASSERT_NE(*slot, nullptr);
    }
    eGeom* Of(const Kind& kind) const
    {
        // Compares flags rather than addresses, because a Kind may be a copy, as the entries of
        // kKinds are.
        if (kind.renderFlag == kShadow.renderFlag) {
            return shadow;
        }
        return kind.renderFlag == kLight.renderFlag ? light : projector;
    }
    // Returns how many records this one cull added. A geometry ignores a repeated cullId, so a
    // caller that expects a record must pass an id this instance has not yet seen.
    int CullOnce(const Kind& kind, unsigned int cullId, int overrideCount = 0,
                 const cHandleT<eMaterial>* overrides = nullptr)
    {
        // Taking the difference lets the helper work on a queue that already holds records. With a
        // full queue the count is the same before and after, giving 0.
        const int before = bins->GetDrawInfoCount();
        Of(kind)->Cull(cullId, camera, camera.GetWorldFrustum(), bins.get(), 0x7F, overrideCount, overrides, 1.0f);
        return bins->GetDrawInfoCount() - before;
    }

    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // flags as they were before any case changed them.
    const uint32_t m_savedRenderFlags = eCamera::s_nRenderFlags;
    // Declared ahead of the other objects so that it is destroyed after them, since members are
    // destroyed in reverse order.
    cDynamicMemPool pool {"eRedrawGeomTest", 256 * 1024, 0};
    eCamera camera;
    // Held by pointer so that a test can swap in an empty queue, or one with other cull flags, in
    // the middle of a loop.
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    eDynamicLightTemplate lightTemplate;
    eShadowTemplate shadowTemplate;
    eProjectorTemplate projectorTemplate;
    tPlainOwnerGeom owner;
    // The three start as null so that Make can detect a failed creation and TearDown can delete
    // them regardless, deleting null being harmless.
    eGeom* light = nullptr;
    eGeom* shadow = nullptr;
    eGeom* projector = nullptr;
};

const Kind kKinds[] = {kLight, kShadow, kProjector};

} // namespace

TEST_F(eRedrawGeomTest, KindsRegisterUnderTheDynamicGeometry)
{
    struct Case {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
        const cType* parent;
    };
    const Case cases[] = {
        {eDynamicLight::Type(), 90, "Dynamic Light", eDynamicGeom::Type()},
        {eDynamicLightTemplate::Type(), 91, "Dynamic Light Template", eDynamicGeomTemplate::Type()},
        {eShadow::Type(), 86, "Shadow", eDynamicGeom::Type()},
        {eShadowTemplate::Type(), 87, "Shadow Template", eDynamicGeomTemplate::Type()},
        {eProjector::Type(), 88, "Projector", eDynamicGeom::Type()},
        {eProjectorTemplate::Type(), 89, "Projector Template", eDynamicGeomTemplate::Type()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendlyName);
        EXPECT_EQ(c.type->GetTypeId(), c.id);
        EXPECT_STREQ(c.type->GetFriendlyName(), c.friendlyName);
        EXPECT_EQ(c.type->GetParentType(), c.parent);
    }
    // Tests the instances built through the templates, which shows that each template creates its
    // own kind and not merely some dynamic geometry.
    EXPECT_TRUE(light->IsExactlyA(eDynamicLight::Type()));
    EXPECT_TRUE(shadow->IsExactlyA(eShadow::Type()));
    EXPECT_TRUE(projector->IsExactlyA(eProjector::Type()));
    EXPECT_EQ(lightTemplate.GetFadeDistance(), 50.0f);
    EXPECT_EQ(shadowTemplate.GetFadeDistance(), 20.0f);
    EXPECT_EQ(projectorTemplate.GetFadeDistance(), 20.0f);
    EXPECT_NE(static_cast<eDynamicGeom*>(shadow)->GetDynamicGeomFlags() & eDynamicGeom::kDynGeomPositionOnly, 0u)
        << "the box does not turn with the model";
}

// The volume comes from the template at each reset: the light's radius, the far plane of
// the others; without a template it is -1.
TEST_F(eRedrawGeomTest, ResetTakesTheVolumeFromTheTemplate)
{
    // SetUp has already reset the instances with the templates' earlier values, so these new ones
    // reach the radii through the Reset calls below. For the shadow and projector the second
    // plane, 6 and 12, is the expected radius; the near plane of 0.5 plays no part.
    lightTemplate.SetRadius(7.5f);
    shadowTemplate.SetPlanes(0.5f, 6.0f);
    projectorTemplate.SetPlanes(0.5f, 12.0f);
    for (eGeom* geom : {light, shadow, projector}) {
        geom->Reset(nullptr, false);
        EXPECT_EQ(geom->GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal));
    }
    EXPECT_EQ(light->GetRadius(), 7.5f);
    EXPECT_EQ(shadow->GetRadius(), 6.0f);
    EXPECT_EQ(projector->GetRadius(), 12.0f);

    // Built directly rather than through Make, so it has no template to take a radius from.
    eDynamicLight bare;
    bare.Reset(nullptr, false);
    EXPECT_EQ(bare.GetRadius(), -1.0f);
    EXPECT_EQ(bare.GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal));
    bins->AddCamera(&camera, 0);
    bare.Cull(1, camera, camera.GetWorldFrustum(), bins.get(), 0x7F, 0, nullptr, 1.0f);
    EXPECT_EQ(bins->GetDrawInfoCount(), 0) << "never queued without a template";
}

// One record without material, at the camera distance, counted in the layer it is drawn
// in: the shadow's record sorts and draws in layer 3 and is counted there, not in 2.
TEST_F(eRedrawGeomTest, EachKindQueuesOneRecordCountedInItsLayer)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A fresh queue per kind makes index 0 this kind's record and starts the layer counts at
        // zero.
        bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        ASSERT_EQ(CullOnce(kind, 11), 1);
        const eDrawInfo& record = bins->GetDrawInfo(0);
        EXPECT_EQ(record.GetLayer(), kind.layer);
        // The mask keeps the low nine bits, so other bits of sortFlags do not affect the
        // comparison. The result is 64 for the light and projector and 32 for the shadow.
        EXPECT_EQ(record.sortFlags & 0x1FF, kind.drawFlags);
        EXPECT_EQ(record.material, nullptr);
        EXPECT_EQ(record.geom, Of(kind));
        EXPECT_EQ(record.camera, &camera);
        EXPECT_EQ(record.subObject, 0);
        EXPECT_FLOAT_EQ(record.depth, 5.0f);
        EXPECT_FLOAT_EQ(record.opacity, 1.0f);
        EXPECT_EQ(uint32_t(record.color), 0xFFFFFFFFu);
        // Walks all layers, so a record counted in a wrong layer, or in two at once, fails as well
        // as one not counted at all.
        for (int layer = 0; layer < eDrawInfo::kLayerCount; ++layer) {
            EXPECT_EQ(bins->GetGeomCount(layer, 0), layer == kind.layer ? 1 : 0) << "layer " << layer;
        }
        // Id 11 was used by the first cull of this geometry, so it adds nothing; id 12 is new and
        // adds a second record. The other kinds can reuse both numbers because the id is
        // remembered per geometry.
        EXPECT_EQ(CullOnce(kind, 11), 0) << "once per cull pass";
        EXPECT_EQ(CullOnce(kind, 12), 1) << "again in the next pass";
    }
}

// Every test that keeps a kind out of the queue, each alone.
TEST_F(eRedrawGeomTest, NothingIsQueuedWhenATestFails)
{
    // An empty handle is enough: the case passes its address with a count of 0, so a non-null list
    // alone must keep the geometry out.
    const cHandleT<eMaterial> overrideMaterial;
    struct Case {
        const char* name;
        // Runs after the shared state has been put back to one in which the kind would be queued,
        // and changes a single condition.
        std::function<void(eRedrawGeomTest&, const Kind&)> arrange;
        int overrideCount = 0;
        const cHandleT<eMaterial>* overrides = nullptr;
    };
    const Case cases[] = {
        {"render flag off",
            [](eRedrawGeomTest&, const Kind& kind) { eCamera::SetRenderFlagsOnOff(0, kind.renderFlag); }},
        {"reflection pass",
            [](eRedrawGeomTest& t, const Kind&) {
                t.bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal | eGeomMtl::kCullReflected, nullptr);
            }},
        {"no low cull class",
            [](eRedrawGeomTest& t, const Kind&) { t.bins = std::make_unique<eCameraBins>(0x80, nullptr); }},
        {"full queue",
            [](eRedrawGeomTest& t, const Kind&) {
                // Adds dummy records until the queue refuses one by returning null, so the test
                // need not know its capacity.
                while (t.bins->AddDrawInfoEx(nullptr, nullptr, 0, eDrawInfo::kLayerNormal, &t.camera, &t.owner, 0, 1.0f,
                           1.0f, 1.0f, eColor(0u)) != nullptr) {
                }
            }},
        {"override count", [](eRedrawGeomTest&, const Kind&) {}, 1, nullptr},
        {"override list", [](eRedrawGeomTest&, const Kind&) {}, 0, &overrideMaterial},
        {"faded out",
            [](eRedrawGeomTest& t, const Kind& kind) {
                // Spawn opacity lives in the geometry, so replacing the queue does not undo it;
                // the loop below sets it back to 1 before each case.
                static_cast<eDynamicGeom*>(t.Of(kind))->SetSpawnOpacity(0.0f);
            }},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // The flags, the queue and the spawn opacity are all restored before arranging.
            // Otherwise a change left by one case could keep the next one at 0 and hide a missing
            // test.
            eCamera::s_nRenderFlags = m_savedRenderFlags;
            bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
            static_cast<eDynamicGeom*>(Of(kind))->SetSpawnOpacity(1.0f);
            c.arrange(*this, kind);
            // The seven cases get ids 20 to 26 from their position in the array. With a repeated
            // id the once-per-pass rule alone would return 0 and the case would pass for the wrong
            // reason. The subtraction needs c to be a reference into cases, not a copy.
            EXPECT_EQ(CullOnce(kind, 20 + static_cast<unsigned>(&c - cases), c.overrideCount, c.overrides), 0);
        }
    }
}

// The id is taken before the opacity test: a geometry made invisible in a pass stays out
// of that pass once it is visible again.
TEST_F(eRedrawGeomTest, ZeroOpacityKeepsTheGeometryOutButTakesThePass)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        eDynamicGeom& geom = *static_cast<eDynamicGeom*>(Of(kind));
        geom.SetOpacity(0.0f);
        EXPECT_EQ(CullOnce(kind, 31), 0);
        geom.SetOpacity(1.0f);
        // Same id as the invisible cull, so visibility alone does not bring the geometry back; id
        // 32 below does.
        EXPECT_EQ(CullOnce(kind, 31), 0);
        EXPECT_EQ(CullOnce(kind, 32), 1);
    }
}

// A shadow hangs on an owner that draws shadows; on a model hanging from a dynamic model
// it is queued only when that outer model never draws its own.
TEST_F(eRedrawGeomTest, ShadowsFollowTheirAttachmentTree)
{
    eDynamicGeom& shadowGeom = *static_cast<eDynamicGeom*>(shadow);
    // Incremented before each cull, giving 41, 42 and so on, so that a result of 0 comes from the
    // attachment tree and not from a repeated pass.
    unsigned int cullId = 40;
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 1);

    // The first argument switches flags on and the second switches them off; the call after the
    // check undoes this one.
    owner.SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomCullAlone, 0);
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 0) << "the owner never draws a shadow";
    owner.SetDynamicGeomFlagsOnOff(0, eDynamicGeom::kDynGeomCullAlone);

    std::unique_ptr<eDynamicModel> outer(eDynamicModel::New(&pool, nullptr));
    // Builds the chain outer model, owner, shadow. The shadow's direct parent is unchanged, so the
    // new result comes from the grandparent.
    ASSERT_TRUE(outer->AddChild(&owner, -1));
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 0) << "the outer model draws the shadow";
    outer->SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomCullAlone, 0);
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 1);
    // The owner is a fixture member and outlives outer and other, so it is detached from each
    // before they are destroyed at the end of the test.
    owner.Detach();

    tPlainOwnerGeom other;
    ASSERT_TRUE(other.AddChild(&owner, -1));
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 1) << "a grandparent of another kind does not matter";
    owner.Detach();

    shadowGeom.Detach();
    EXPECT_EQ(CullOnce(kShadow, ++cullId), 0) << "not attached";
}

// The shadow's box: half-size from the owner's scaled radius, times the shadow scale
// only when no texture is rendered; depth from the near to the far plane.
TEST_F(eRedrawGeomTest, TheShadowBoxFollowsTheOwnerAndTheTemplate)
{
    struct Case {
        bool renderShadow;
        float shadowScale;
        float halfSize;
    };
    // A light sized by its template stands for an owner of radius 2, scaled by 1.5.
    eDynamicLightTemplate radiusTwo;
    // Must precede Make, whose reset copies the radius into the instance.
    radiusTwo.SetRadius(2.0f);
    eGeom* sized = nullptr;
    Make(&radiusTwo, &sized);
    sized->SetScale(1.5f, eGeom::kGeomScaleAxes);
    auto* const sizedOwner = static_cast<eDynamicGeom*>(sized);
    // Moves the shadow from the fixture's owner to the sized one, whose radius then decides the
    // box.
    ASSERT_TRUE(sizedOwner->AddChild(static_cast<eDynamicGeom*>(shadow), -1));
    shadowTemplate.SetPlanes(0.25f, 3.0f);
    // The owner's scaled radius is 2 * 1.5 = 3. With a rendered texture the scale of 4 is ignored
    // and the half-size stays 3; without one it is 3 * 0.5 = 1.5. No Reset follows the setters, so
    // the box must read the template's current values.
    for (const Case c : {Case {true, 4.0f, 3.0f}, Case {false, 0.5f, 1.5f}}) {
        SCOPED_TRACE(c.renderShadow);
        shadowTemplate.SetRenderShadow(c.renderShadow);
        shadowTemplate.SetShadowScale(c.shadowScale);
        const eShadow& s = *static_cast<const eShadow*>(shadow);
        EXPECT_FLOAT_EQ(s.GetBoxHalfSize(), c.halfSize);
        float nearDist = 0, farDist = 0, left = 0, right = 0, top = 0, bottom = 0;
        s.GetBox().GetOrtho(&nearDist, &farDist, &left, &right, &top, &bottom);
        EXPECT_FLOAT_EQ(nearDist, 0.25f);
        EXPECT_FLOAT_EQ(farDist, 3.0f);
        EXPECT_FLOAT_EQ(left, -c.halfSize);
        EXPECT_FLOAT_EQ(right, c.halfSize);
        EXPECT_FLOAT_EQ(top, c.halfSize);
        EXPECT_FLOAT_EQ(bottom, -c.halfSize);
    }
    // Undone by hand because TearDown knows nothing of this owner. The shadow is detached first
    // since TearDown still deletes it, and the owner goes before its local template leaves scope.
    static_cast<eDynamicGeom*>(shadow)->Detach();
    delete sized;
}

// An orthographic projector projects a box of its size; a perspective one a cone of its
// field of view.
TEST_F(eRedrawGeomTest, TheProjectorProjectsItsSizeOrItsFieldOfView)
{
    projectorTemplate.SetPlanes(0.5f, 10.0f);
    projectorTemplate.SetOrthoProjection(true);
    projectorTemplate.SetSize(mVec2(4.0f, 2.0f));
    const mFrustum box = projectorTemplate.GetProjection();
    EXPECT_TRUE(box.IsOrtho());
    float width = 0, height = 0;
    box.GetOrthoWidthHeight(&width, &height);
    // The size is the full width and height, not half extents: 4 by 2 comes back as 4 by 2.
    EXPECT_FLOAT_EQ(width, 4.0f);
    EXPECT_FLOAT_EQ(height, 2.0f);

    projectorTemplate.SetOrthoProjection(false);
    projectorTemplate.SetFov(60.0f);
    // The 4 by 2 size is still set, yet both angles come out as 60, so the size's aspect does not
    // shape the cone.
    const mFrustum cone = projectorTemplate.GetProjection();
    EXPECT_FALSE(cone.IsOrtho());
    float h = 0, v = 0;
    cone.GetFOV(&h, &v);
    EXPECT_NEAR(h, 60.0f, 1e-3f);
    EXPECT_NEAR(v, 60.0f, 1e-3f);
}

// Without redraw materials each kind warns every time it is drawn and draws nothing.
TEST_F(eRedrawGeomTest, DrawingWithoutMaterialsWarnsEachTime)
{
    struct Case {
        const eGeom* geom;
        const char* warning;
    };
    const Case cases[] = {{light, "Dynamic light has no redraw materials!"},
        {shadow, "Shadow has no redraw materials!"}, {projector, "Projector has no redraw materials!"}};
    shadowTemplate.SetRenderShadow(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // A new capture per case keeps one kind's messages out of the next count.
        LogCapture log;
        // The record is filled by hand and passed straight to Draw, so the queue and its tests are
        // not involved. The braces zero the fields not set below.
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = c.geom;
        record.opacity = 1.0f;
        c.geom->Draw(record);
        // The second draw is the point of the test: a warning given once and then suppressed would
        // count 1 instead of 2.
        c.geom->Draw(record);
        int warnings = 0;
        for (const std::string& message : log.Messages()) {
            // Searches for the text within the message, so anything the log puts around it does
            // not matter.
            warnings += message.find(c.warning) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, 2);
    }
}

namespace {

// The records of a group chain from group up to (not including) stop, in order.
std::vector<std::string> RecordNames(const cPropertyGroup* group, const cPropertyGroup* stop)
{
    std::vector<std::string> names;
    // Walks from the most derived group to its parents, so a type's own records come before
    // inherited ones. It ends at stop or at the root, whichever comes first; if stop is not in the
    // chain, all records are returned.
    for (; group != nullptr && group != stop; group = group->GetParent()) {
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            names.emplace_back(desc->GetName());
        }
    }
    return names;
}

} // namespace

TEST_F(eRedrawGeomTest, TemplatePropertiesInOrderWithTheirApplicability)
{
    // Used as the stop, so the lists below hold what each template adds and not the records shared
    // by dynamic geometry templates.
    const cPropertyGroup* const lod = eDynamicGeomTemplate::Properties();
    // Comparing whole vectors checks order and completeness together: adding, renaming or moving a
    // property must be matched here.
    EXPECT_EQ(RecordNames(eDynamicLightTemplate::Properties(), lod),
        (std::vector<std::string> {"Materials", "Radius"}));
    EXPECT_EQ(RecordNames(eShadowTemplate::Properties(), lod),
        (std::vector<std::string> {"Render Shadow", "Shadow Scale", "Render target", "Fill Material", "Materials",
            "Near Plane", "Far Plane"}));
    EXPECT_EQ(RecordNames(eProjectorTemplate::Properties(), lod),
        (std::vector<std::string> {"Materials", "Ortho projection", "Fov", "Size", "Near Plane", "Far Plane"}));
    const cPropertyDesc* const materials = eDynamicLightTemplate::Properties()->FindProperty("Materials");
    // The description is compared letter by letter, so the expected text has to stay exactly as
    // the property states it.
    EXPECT_STREQ(materials->GetDescription(), "List of materials used to during draw");
    EXPECT_EQ(materials->GetListParams().count, 4u);

    const cPropertyGroup* const shadowGroup = eShadowTemplate::Properties();
    for (const bool render : {true, false}) {
        SCOPED_TRACE(render);
        shadowTemplate.SetRenderShadow(render);
        // Shadow Scale applies exactly when the texture is not rendered, matching the box, which
        // ignores the scale otherwise. The render target and fill material are the reverse, and
        // the far plane applies in both modes.
        EXPECT_EQ(shadowGroup->FindProperty("Shadow Scale")->IsApplicable(shadowTemplate), !render);
        EXPECT_EQ(shadowGroup->FindProperty("Render target")->IsApplicable(shadowTemplate), render);
        EXPECT_EQ(shadowGroup->FindProperty("Fill Material")->IsApplicable(shadowTemplate), render);
        EXPECT_TRUE(shadowGroup->FindProperty("Far Plane")->IsApplicable(shadowTemplate));
    }
    const cPropertyGroup* const projectorGroup = eProjectorTemplate::Properties();
    for (const bool ortho : {true, false}) {
        SCOPED_TRACE(ortho);
        projectorTemplate.SetOrthoProjection(ortho);
        // Fov and Size exclude each other, following which of the two GetProjection uses in that
        // mode.
        EXPECT_EQ(projectorGroup->FindProperty("Fov")->IsApplicable(projectorTemplate), !ortho);
        EXPECT_EQ(projectorGroup->FindProperty("Size")->IsApplicable(projectorTemplate), ortho);
    }
}
