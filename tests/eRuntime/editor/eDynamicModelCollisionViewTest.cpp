/*
 * Checks that culling a dynamic model with the collision view on queues one gizmo for each
 * collision shape whose surface can be found, coloured by that surface. The fixture replaces the
 * sample mesh's shapes and fills the scene's surface set, Cull runs the model's cull pass, and the
 * tests read the shared eGeomHelper queue. The view flag is static in eCamera, so it is turned on
 * in SetUp and off again in TearDown.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "model/DynamicModelSample.h"
#include "render/material/MaterialApplyTestSupport.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A surface kind of its own: the engine makes none.
class tViewSurface : public cReflected<tViewSurface, eSurface> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tViewSurface", .friendlyName = "Test View Surface", .id = 731};
    explicit tViewSurface(cBase* owner) : cReflected(owner) {}
};

// The collision view of a model with a box on surface 0, a sphere on the soft surface 1 and
// a capsule whose surface index lies beyond the set, each on node 0.
class eDynamicModelCollisionViewTest : public MaterialApplyTest {
protected:
    void SetUp() override
    {
        MaterialApplyTest::SetUp();
        m_scene.Build();
        const unsigned int colours[] = {0xFF102030u, 0xFF405060u};
        for (int i = 0; i < 2; ++i) {
            m_surfaces.push_back(tViewSurface::New(&m_scene.pool, nullptr));
            m_surfaces.back()->SetDebugDrawColor(eColor(colours[i]));
            m_scene.Register(m_surfaces.back());
            // SetSize grows the array by one and fills the new slot with the handle, so surface i
            // ends up at index i.
            m_scene.surfaceSet->GetSurfaces().SetSize(i + 1, cHandleT<eSurface>(m_surfaces.back()));
        }
        m_surfaces[1]->SetSurfaceFlag(eSurface::kSoftContact, true);

        eDynamicMesh& mesh = *m_scene.mesh;
        // The sample's own shapes would queue gizmos too and upset the counts.
        mesh.EditCollisionShapes().RemoveAll();
        eBoxShape* const box = eBoxShape::New(&m_scene.pool, &mesh);
        box->SetHalfExtents(mVec3(1.0f, 2.0f, 3.0f));
        eSphereShape* const sphere = eSphereShape::New(&m_scene.pool, &mesh);
        sphere->SetRadius(0.5f);
        sphere->SetSurfaceIndex(1);
        eCapsuleShape* const capsule = eCapsuleShape::New(&m_scene.pool, &mesh);
        // The set holds just indices 0 and 1, so 5 finds no surface and the capsule is left out.
        capsule->SetSurfaceIndex(5);
        for (eShape* shape : {static_cast<eShape*>(box), static_cast<eShape*>(sphere), static_cast<eShape*>(capsule)}) {
            shape->SetNodeIndex(0);
            shape->SetLocalFrame(mOCS(mVec3(0.0f, 0.0f, 1.0f), mBasis::Identity()));
            mesh.EditCollisionShapes().Add(shape);
        }
        m_scene.model->SetLocalToWorld(mOCS(mVec3(5.0f, 0.0f, 0.0f), mBasis::Identity()));
        m_scene.model->Reset(&m_scene.pool, false);
        m_scene.model->SetSurfaceSet(0);
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_CollisionView, 0);
    }
    void TearDown() override
    {
        eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_CollisionView);
        eGeomHelper::DrawHelpers(m_camera); // empties the queue
        // The set's handles go before the surfaces they refer to are deleted below; m_surfaces
        // holds raw pointers, so the fixture has to delete them itself.
        m_scene.surfaceSet->GetSurfaces().Clear();
        m_scene.model->Reset(&m_scene.pool, false);
        for (tViewSurface* surface : m_surfaces) {
            delete surface;
        }
        MaterialApplyTest::TearDown();
    }

    // Runs one cull pass with bins of its own and a new cull id, the first being 1. The gizmos
    // land in the shared queue and stay there until DrawHelpers.
    void Cull()
    {
        eCameraBins bins(eGeomMtl::kCullNormal, nullptr);
        m_scene.model->Cull(++m_cullId, m_camera, m_camera.GetWorldFrustum(), &bins, 0x7F, 0, nullptr, 1.0f);
    }

    DynamicModelScene m_scene {0x731};
    std::vector<tViewSurface*> m_surfaces;
    const eCamera m_camera;
    unsigned int m_cullId = 0;
};

} // namespace

// An explicit instantiation has to stand in a namespace that encloses the template, so it cannot
// move into the unnamed namespace with the class.
template class cReflected<tViewSurface, eSurface>;

TEST_F(eDynamicModelCollisionViewTest, EachShapeIsShownInItsSurfacesColourAtItsNode)
{
    Cull();
    std::vector<const eBoxHelper*> boxes;
    std::vector<const eSphereHelper*> spheres;
    for (const eGeomHelper* helper : eGeomHelper::GetQueue()) {
        if (const auto* box = dynamic_cast<const eBoxHelper*>(helper)) {
            boxes.push_back(box);
        } else if (const auto* sphere = dynamic_cast<const eSphereHelper*>(helper)) {
            spheres.push_back(sphere);
        }
    }
    // Counts the whole queue, not just the two types sorted out above, so a gizmo of another type
    // for the capsule would be noticed as well.
    ASSERT_EQ(eGeomHelper::GetQueue().size(), 2u) << "the capsule's surface is beyond the set";
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(spheres.size(), 1u);

    mOCS expected;
    // The shape's local frame is taken through the frame of node 0, so the gizmo follows both the
    // node and the model, which stands at x = 5.
    expected.Xform(mOCS(mVec3(0.0f, 0.0f, 1.0f), mBasis::Identity()), m_scene.model->GetNodeFrames()[0]);
    EXPECT_EQ(boxes[0]->GetColor(), 0xFF102030u);
    EXPECT_EQ(boxes[0]->GetFlags(), 24u);
    EXPECT_EQ(boxes[0]->GetBox().min, mVec3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(boxes[0]->GetBox().max, mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(boxes[0]->GetLocalToWorld()->ApproxEqual(expected, 1e-5f));

    // The surface colour 0xFF405060 keeps its red, green and blue while alpha drops from FF to 80;
    // the second-pass flag below makes it blend over the opaque gizmos.
    EXPECT_EQ(spheres[0]->GetColor(), 0x80405060u) << "a soft surface is half transparent";
    EXPECT_EQ(spheres[0]->GetFlags(), 24u | eGeomHelper::kFlag_SecondPass);
    EXPECT_EQ(spheres[0]->GetSphere().GetRadius(), 0.5f);
}

TEST_F(eDynamicModelCollisionViewTest, NothingIsShownWithoutTheViewOrASurfaceSet)
{
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_CollisionView);
    Cull();
    EXPECT_TRUE(eGeomHelper::GetQueue().empty());

    // The view is on again here, so the missing surface set, index -1, is the sole reason for the
    // empty queue.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_CollisionView, 0);
    m_scene.model->SetSurfaceSet(-1);
    Cull();
    EXPECT_TRUE(eGeomHelper::GetQueue().empty());
}
