/*
 * Checks how a dynamic model switches between the material sets and surface sets of its skin, and
 * what the getters report afterwards. The fixture builds a sample scene with three material sets,
 * gives each set a cull flag of its own and puts the model on set 0 with no transition. The tests
 * then call the setters and compare the current set, the pending set, the remaining ticks and the
 * combined cull flags. The later tests cover the object colour and how a change of surface set
 * reaches the model's colliders. Surfaces are made by the tests themselves, which also have to
 * detach and delete them.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "model/DynamicModelSample.h"

#include "eRuntime/collision/shape/eSphereShape.h"

#include <gtest/gtest.h>

namespace {

// A surface kind of its own: the engine makes none.
class tSurface : public cReflected<tSurface, eSurface> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tSurface", .friendlyName = "Test Surface", .id = 707};

    explicit tSurface(cBase* owner) : cReflected(owner) {}
};

class eDynamicModelSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three sets of three materials each, so set s starts at material 3 * s: materials 0, 3
        // and 6 receive the flags below.
        m_scene.Build(SampleMeshParts(), {3, 3, 3});
        // Each set draws in a pass of its own, so the cull flags show which sets are in use.
        const int passes[] = {eGeomMtl::kCullReceiveDynamicShadows, eGeomMtl::kCullReflected,
            eGeomMtl::kCullReceiveDynamicLight};
        for (int set = 0; set < 3; ++set) {
            m_scene.materials[size_t(3 * set)]->SetGeometryCullFlag(passes[set], true);
        }
        // Tests start from set 0 with nothing pending, so a later change has a known set to fade
        // from.
        model().SetMaterialSet(0, cTimeValue(0));
    }

    eDynamicModel& model() const { return *m_scene.model; }
    const eModelMtlSet* Set(int index) const { return m_scene.materialSets[size_t(index)]; }
    // The expected flags come from the set itself, so the tests hold whatever other flags the
    // sample materials carry.
    unsigned int FlagsOf(int index) const { return Set(index)->GetGCFlags(); }

    DynamicModelScene m_scene {0x707};
};

} // namespace

// Instantiates the members of the reflection base for tSurface. An explicit instantiation must
// stand in the template's own enclosing namespace, so it cannot move into the unnamed one above.
template class cReflected<tSurface, eSurface>;

TEST_F(eDynamicModelSkinTest, ASetChosenWithoutTransitionShowsAtOnce)
{
    model().SetMaterialSet(1, cTimeValue(0));
    EXPECT_EQ(model().GetMaterialSet().Get(), Set(1));
    EXPECT_EQ(model().GetPendingMaterialSet().Get(), nullptr);
    EXPECT_EQ(model().GetMaterialSetIndex(), 1);
    EXPECT_EQ(model().GetGeomCullFlags(), FlagsOf(1));
}

TEST_F(eDynamicModelSkinTest, ATransitionFadesToThePendingSet)
{
    model().SetMaterialSet(1, cTimeValue(600));
    EXPECT_EQ(model().GetMaterialSet().Get(), Set(0));
    EXPECT_EQ(model().GetPendingMaterialSet().Get(), Set(1));
    EXPECT_EQ(model().GetSkinTransitionTime(), cTimeValue(600));
    EXPECT_EQ(model().GetTransitionRemaining(), 600);
    // The index getter looks ahead to set 1 although the current set is still set 0, so the two
    // must not be expected to agree during a fade.
    EXPECT_EQ(model().GetMaterialSetIndex(), 1) << "the pending set's while ticks are left";
    EXPECT_EQ(model().GetGeomCullFlags(), FlagsOf(0) | FlagsOf(1)) << "both sets draw";
}

TEST_F(eDynamicModelSkinTest, ChangesDuringATransition)
{
    struct Case {
        const char* what;
        int index;
        int ticks;
        int current;
        int pending; // -1: none
        int remaining;
    };
    // Before the last call set 0 is current and set 1 is pending with 600 ticks. Asking for set 2
    // over 300 ticks therefore promotes set 1 to current and fades from it to set 2; set 0 drops
    // out.
    const Case cases[] = {
        {"no transition drops the pending set", 2, 0, 2, -1, 0},
        {"a new transition makes the old pending set current first", 2, 300, 1, 2, 300},
        {"fading to the pending set itself ends the transition", 1, 300, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the model back to set 0 with nothing pending, because the rounds share one model.
        model().SetMaterialSet(0, cTimeValue(0));
        model().SetMaterialSet(1, cTimeValue(600));
        model().SetMaterialSet(c.index, cTimeValue(c.ticks));
        EXPECT_EQ(model().GetMaterialSet().Get(), Set(c.current));
        EXPECT_EQ(model().GetPendingMaterialSet().Get(), c.pending < 0 ? nullptr : Set(c.pending));
        EXPECT_EQ(model().GetTransitionRemaining(), c.remaining);
        const unsigned int pendingFlags = c.pending < 0 ? 0 : FlagsOf(c.pending);
        EXPECT_EQ(model().GetGeomCullFlags(), FlagsOf(c.current) | pendingFlags);
    }
}

TEST_F(eDynamicModelSkinTest, TheCurrentSetWithATransitionStartsNone)
{
    // Set 0 is already current, so there is nothing to fade to, and the requested 600 ticks are
    // not kept as the transition time either.
    model().SetMaterialSet(0, cTimeValue(600));
    EXPECT_EQ(model().GetMaterialSet().Get(), Set(0));
    EXPECT_EQ(model().GetPendingMaterialSet().Get(), nullptr);
    EXPECT_EQ(model().GetSkinTransitionTime(), cTimeValue(0));
    EXPECT_EQ(model().GetTransitionRemaining(), 0);
}

// The remaining ticks are a signed 16-bit count: a longer transition must still end.
TEST_F(eDynamicModelSkinTest, ATransitionLongerThanTheCountHoldsStillEnds)
{
    // 40000 is above 32767, the largest signed 16-bit value; stored unclamped it would wrap to
    // -25536. The total time is clamped along with the remaining ticks, so both start equal.
    model().SetMaterialSet(1, cTimeValue(40000));
    EXPECT_EQ(model().GetTransitionRemaining(), INT16_MAX);
    EXPECT_EQ(model().GetSkinTransitionTime(), cTimeValue(INT16_MAX));
}

TEST_F(eDynamicModelSkinTest, AnIndexOutsideTheSkinEmptiesTheCurrentSet)
{
    // The nearest indices on either side of the valid range 0 to 2.
    for (const int index : {-1, 3}) {
        SCOPED_TRACE(index);
        // Puts a real set back first, so that the second round also has one to lose.
        model().SetMaterialSet(0, cTimeValue(0));
        model().SetMaterialSet(index, cTimeValue(0));
        EXPECT_EQ(model().GetMaterialSet().Get(), nullptr);
        EXPECT_EQ(model().GetMaterialSetIndex(), -1);
        EXPECT_EQ(model().GetGeomCullFlags(), 0u);
    }
}

TEST_F(eDynamicModelSkinTest, SkinsByIndex)
{
    // The arguments are the skin, the material set, the surface set and the transition time.
    model().SetSkin(0, 2, 0, cTimeValue(0));
    EXPECT_EQ(model().GetSkin().Get(), m_scene.skin);
    EXPECT_EQ(model().GetSkinIndex(), 0);
    EXPECT_EQ(model().GetMaterialSetIndex(), 2);
    EXPECT_EQ(model().GetSurfaceSet().Get(), m_scene.surfaceSet);
    EXPECT_EQ(model().GetSurfaceSetIndex(), 0);

    // A template of one skin has no skin 5.
    model().SetSkin(5, 0, 0, cTimeValue(0));
    // A missing skin takes the material set and the surface set with it, and the indices fall back
    // to -1.
    EXPECT_EQ(model().GetSkin().Get(), nullptr);
    EXPECT_EQ(model().GetSkinIndex(), -1);
    EXPECT_EQ(model().GetMaterialSet().Get(), nullptr);
    EXPECT_EQ(model().GetSurfaceSet().Get(), nullptr);
    EXPECT_EQ(model().GetSurfaceSetIndex(), -1);
}

TEST_F(eDynamicModelSkinTest, SurfacesOfTheSurfaceSet)
{
    tSurface* const surface = tSurface::New(&m_scene.pool, nullptr);
    m_scene.Register(surface);
    // SetSize fills the new entry with the given handle, so this puts the surface at index 0.
    m_scene.surfaceSet->GetSurfaces().SetSize(1, cHandleT<eSurface>(surface));
    EXPECT_EQ(model().GetSurface(0).Get(), surface);
    for (const int index : {-1, 1}) {
        EXPECT_EQ(model().GetSurface(index).Get(), nullptr) << index;
    }
    model().SetSurfaceSet(1);
    EXPECT_EQ(model().GetSurfaceSet().Get(), nullptr) << "the skin has one surface set";
    EXPECT_EQ(model().GetSurface(0).Get(), nullptr);
    // The surface set belongs to the scene and outlives this body, so its handle goes before the
    // surface is deleted.
    m_scene.surfaceSet->GetSurfaces().Clear();
    delete surface;
}

TEST_F(eDynamicModelSkinTest, TheObjectColourCarriesTheOpacity)
{
    // The top byte is the opacity: 0x80 is 128, which reads back as 128 / 255, about 0.502.
    model().SetObjColor(eColor(0x80102030u));
    EXPECT_FLOAT_EQ(model().GetOpacity(), 128.0f / 255.0f);
    EXPECT_EQ(uint32_t(model().GetObjColor()), 0x80102030u);
    // 0.5 x 255 is 127.5, cut to 127 or 0x7F; rounding would give 0x80. The lower three bytes stay
    // as they were.
    model().SetOpacity(0.5f);
    EXPECT_EQ(uint32_t(model().GetObjColor()), 0x7F102030u) << "opacity x 255, truncated";
    model().SetSecondPassOpacity(0.25f);
    EXPECT_EQ(model().GetSecondPassOpacity(), 0.25f);
}

// Each collider takes the surface its shape's surface index names in the set, unless it
// keeps its own (a mesh shape).
TEST_F(eDynamicModelSkinTest, CollidersTakeTheSurfacesOfTheirShapes)
{
    std::vector<tSurface*> surfaces;
    for (int i = 0; i < 3; ++i) {
        surfaces.push_back(tSurface::New(&m_scene.pool, nullptr));
        m_scene.Register(surfaces.back());
        m_scene.surfaceSet->GetSurfaces().SetSize(i + 1, cHandleT<eSurface>(surfaces.back()));
    }
    // The sample's own shapes go, so that collider i belongs to the i-th sphere added below.
    m_scene.mesh->EditCollisionShapes().RemoveAll();
    for (const uint32_t surfaceIndex : {1u, 5u, 0u}) {
        eSphereShape* const shape = eSphereShape::New(&m_scene.pool, m_scene.mesh);
        shape->SetRadius(1.0f);
        shape->SetSurfaceIndex(surfaceIndex);
        m_scene.mesh->EditCollisionShapes().Add(shape);
    }
    // Reset makes the collider states from the mesh's shapes, so it has to follow the change of
    // shapes and precede the use of the array.
    model().Reset(&m_scene.pool, false);
    cArray<eRigidBodyState>& colliders = *model().GetColliderState();
    ASSERT_EQ(colliders.GetSize(), 3);
    // Surface 2 differs from surface 0, which the third shape's index names, so overwriting it
    // would show.
    const cHandleT<eSurface> own(surfaces[2]);
    // The shape is really a sphere; the flag alone makes the model treat this collider as one that
    // keeps its surface.
    colliders[2].SetFlagsOnOff(eRigidBodyState::kMeshShape, 0);
    colliders[2].SetSurface(own);

    model().SetSurfaceSet(0);
    EXPECT_EQ(colliders[0].GetSurface().Get(), surfaces[1]);
    EXPECT_EQ(colliders[1].GetSurface().Get(), nullptr) << "index 5 is beyond the set";
    EXPECT_EQ(colliders[2].GetSurface(), own) << "a collider that keeps its surface";

    model().SetSurfaceSet(-1);
    EXPECT_EQ(colliders[0].GetSurface().Get(), nullptr) << "no surface set: no surface";
    EXPECT_EQ(colliders[2].GetSurface(), own);
    m_scene.surfaceSet->GetSurfaces().Clear();
    // Collider 2 still refers to surfaces[2], so the model is reset before the surfaces are
    // deleted, not after.
    model().Reset(&m_scene.pool, false);
    for (tSurface* surface : surfaces) {
        delete surface;
    }
}
