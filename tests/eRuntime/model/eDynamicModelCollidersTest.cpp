/*
 * Checks how a model places, moves and hands over its colliders, and how it passes collision
 * queries on to their shapes. Probe versions of the shape, the controller and the physics world
 * record the calls they get. The fixture swaps the sample mesh's shapes for two probe spheres and
 * adds a probe controller template, then resets the template and the model so that the colliders
 * and the controller are made from them. From there Update carries the colliders along with the
 * posed nodes, except those a controller has taken over.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "DynamicModelSample.h"
#include "support/PhysicsTestShapes.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"
#include "eRuntime/physics/ePhysics.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// These two flags trade places. A reset or a snap leaves a collider with kPlaceAtPose, and the
// next Update puts it at its pose without velocity, clears that flag and sets kMoved. Later
// updates derive velocities from the distance moved.
constexpr unsigned int kMoved = eRigidBodyState::kInWorld;
constexpr unsigned int kPlaceAtPose = eRigidBodyState::kNotPlaced;

// A ball that reports what the model's queries hand it and answers them with fixed hits.
class tProbeShape : public tBallShape {
public:
    using tBallShape::tBallShape;

    // The outputs are filled whatever the value of hits, which decides the return value alone. The
    // info is kept by address, so a test can check that the model passed on the very object it was
    // given.
    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override
    {
        lastRay = ray;
        lastInfo = &info;
        *outPoint = mVec3(1.0f, 2.0f, 3.0f);
        *outNormal = mVec3(0.0f, 0.0f, 1.0f);
        *outDistance = 4.0f;
        return hits;
    }
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override
    {
        lastSphere = sphere;
        lastSweep = sweep;
        lastInfo = &info;
        *outCentre = mVec3(1.0f, 2.0f, 3.0f);
        *outNormal = mVec3(0.0f, 0.0f, 1.0f);
        *outDistance = 4.0f;
        return hits;
    }
    bool GetSweptContacts(int count, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/,
                          const eCollisionInfo& info, eContactCollector* /*collector*/) const override
    {
        lastCount = count;
        lastInfo = &info;
        return hits;
    }
    bool GetEmbedContacts(int count, const mSphere* /*spheres*/, const eCollisionInfo& info,
                          eContactCollector* /*collector*/) const override
    {
        // Stored negative to tell this query from GetSweptContacts, which shares the field: two
        // spheres give -2 here and 2 there.
        lastCount = -count;
        lastInfo = &info;
        return hits;
    }

    bool hits = true;
    // Mutable, because the queries that record into these fields are const.
    mutable mRay lastRay {};
    mutable mSphere lastSphere {};
    mutable mCollideInfo lastSweep {};
    mutable const eCollisionInfo* lastInfo = nullptr;
    mutable int lastCount = 0;
};

// A controller that takes the model's first collider over while active and counts the
// calls the model makes.
class tProbeController : public cReflected<tProbeController, ePhysicsController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tProbeController", .friendlyName = "Probe Controller", .id = 712};

    using cReflected::cReflected;

    // Takes over collider 0 alone, so the model must have at least one collider. Collider 1 stays
    // with the keyframed controller, which lets a test compare a driven collider with one that
    // follows its node.
    void Activate(eDynamicModel* model) override
    {
        ++activations;
        model->SetShapeController(&(*model->GetColliderState())[0], this, eRigidBodyState::kSimulated);
    }
    void Deactivate(eDynamicModel* model) override
    {
        ++deactivations;
        // A null controller gives the collider back to the model's keyframed controller and clears
        // the simulated flag.
        model->SetShapeController(&(*model->GetColliderState())[0], nullptr, 0);
    }
    void PostUpdate(mOCS* /*modelFrame*/, eDynamicModel* /*model*/) const override {}
    float GetColliderHeight() const override { return height; }
    void GetVelocity(int /*body*/, mVec3* /*linear*/, mVec3* /*angular*/) const override {}
    void GetVelocity(int /*body*/, const mVec3& /*point*/, mVec3* /*velocity*/) const override {}
    void GetInvMass(int /*body*/, float* /*invMass*/, mVec3* /*invInertia*/) const override {}
    void GetLocalToWorld(int /*body*/, mOCS* /*frame*/) const override {}
    void GetPosition(int /*body*/, mVec3* /*position*/) const override {}
    void SetPosition(int /*body*/, const mVec3& /*position*/) override {}
    void ApplyImpulse(int /*body*/, const mVec3& /*linear*/, const mVec3& /*angular*/) override {}
    void ApplyForce(int /*body*/, const mVec3& /*force*/, const mVec3& /*torque*/) override {}
    void ApplyPositionedImpulse(int /*body*/, const mVec3& /*point*/, const mVec3& /*impulse*/) override {}
    void ApplyPositionedForce(int /*body*/, const mVec3& /*point*/, const mVec3& /*force*/) override {}
    void SnapConstraints() override { ++snaps; }
    void OnSnappedTo() override { ++snappedTo; }

    int activations = 0;
    int deactivations = 0;
    int snaps = 0;
    int snappedTo = 0;
    float height = 0.0f;
};

class tProbeControllerTemplate : public cReflected<tProbeControllerTemplate, ePhysicsControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tProbeControllerTemplate",
        .friendlyName = "Probe Controller Template", .id = 723};

    explicit tProbeControllerTemplate(cBase* owner) : cReflected(owner) {}

    void SetMesh(cHandleT<eMesh> /*mesh*/) override {}
    // Ties the template to its controller: the model's reset creates an instance of this type for
    // it, which SetUp then fetches as probe.
    const cType* GetInstanceType() const override { return tProbeController::Type(); }
};

// The physics world, noting which geometry it was asked to forget.
class tProbePhysics : public ePhysics {
public:
    void InvalidateCacheEntries(eGeom* geom) override { forgotten.push_back(geom); }

    std::vector<eGeom*> forgotten;
};

// The sample model with two probe spheres for colliders: "Body" (radius 0.5) hangs 0.4 below
// the model's own frame, "Head" (radius 0.25) on the head node; and one probe controller.
class eDynamicModelCollidersTest : public testing::Test {
protected:
    // Shapes and controller template must be in place before the two resets, as the model's
    // colliders and controllers are made from them there. The template is reset before the model
    // that reads it.
    void SetUp() override
    {
        scene.Build();
        model = scene.model;
        cBaseArray& shapes = scene.mesh->EditCollisionShapes();
        shapes.RemoveAll();
        body = AddShape("Body", -1, AtPoint(0.0f, 0.0f, -0.4f), 0.5f);
        head = AddShape("Head", 2, AtPoint(0.0f, 0.0f, 0.0f), 0.25f);
        cBaseArrayT<ePhysicsControllerTemplate>& templates = scene.modelTemplate->GetPhysicsControllerTemplates();
        templates.SetSize(1);
        templates.Set(0, tProbeControllerTemplate::New(&scene.pool, scene.modelTemplate));
        scene.modelTemplate->Reset(&scene.pool, false);
        model->Reset(&scene.pool, false);
        // The cast holds because the single template above makes a tProbeController. The model
        // keeps the controller; probe only points to it and would go stale if the model were reset
        // again.
        probe = static_cast<tProbeController*>(const_cast<ePhysicsController*>(model->GetPhysicsControllers().Get(0)));
    }

    tProbeShape* AddShape(const char* name, int node, const mOCS& frame, float radius)
    {
        tProbeShape* const shape = new (&scene.pool, __FILE__, __LINE__) tProbeShape(radius);
        shape->SetName(cName(name));
        // Node -1, the model's own frame, is stored as the largest uint32_t. PoseOf casts it back
        // through int32_t to get -1 again.
        shape->SetNodeIndex(uint32_t(node));
        shape->SetLocalFrame(frame);
        scene.mesh->EditCollisionShapes().Add(shape);
        return shape;
    }

    eRigidBodyState& Collider(int i) { return (*model->GetColliderState())[i]; }
    // Where collider i belongs with the model posed as it is.
    mOCS PoseOf(const tProbeShape* shape) const
    {
        mOCS node;
        model->GetSubObjectToWorld(int(int32_t(shape->GetNodeIndex())), &node);
        mOCS frame;
        // The shape's own frame is applied first, then its node's. With the model at height 5 the
        // body comes to -0.4 + 5 = 4.6.
        frame.Xform(shape->GetLocalFrame(), node);
        return frame;
    }

    // Declared before the scene, so the physics world exists before the model is built and
    // outlives it.
    tProbePhysics physics;
    DynamicModelScene scene {0xD4B0};
    eDynamicModel* model = nullptr;
    tProbeShape* body = nullptr;
    tProbeShape* head = nullptr;
    tProbeController* probe = nullptr;
};

} // namespace

// These stand outside the unnamed namespace because an explicit instantiation has to be in a
// namespace that encloses its template.
template class cReflected<tProbeController, ePhysicsController>;
template class cReflected<tProbeControllerTemplate, ePhysicsControllerTemplate>;

// The first update after a reset is a placement: the model has gone up by 5, yet the velocities
// stay 0. From the second update on, the same kind of move counts as motion.
TEST_F(eDynamicModelCollidersTest, CollidersArePlacedAtTheBindPoseThenMovedWithVelocities)
{
    ASSERT_EQ(model->GetColliderState()->GetSize(), 2);
    ASSERT_NE(model->GetKeyframedController(), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(model->GetColliderFlags(i) & kPlaceAtPose, 0u) << "a reset collider waits to be placed";
        EXPECT_EQ(Collider(i).GetController(), model->GetKeyframedController());
    }

    model->SetLocalToWorld(AtPoint(0.0f, 0.0f, 5.0f));
    model->Update(30);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Collider(i).GetLocalToWorld(), PoseOf(i == 0 ? body : head));
        EXPECT_EQ(Collider(i).GetLinearVelocity(), mVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Collider(i).GetAngularVelocity(), mVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(model->GetColliderFlags(i) & kPlaceAtPose, 0u);
        EXPECT_NE(model->GetColliderFlags(i) & kMoved, 0u);
    }
    EXPECT_EQ(Collider(0).GetLocalToWorld().origin, mVec3(0.0f, 0.0f, 4.6f));

    // 3 units in 30 ticks (0.05 s) is 60 units a second.
    model->SetLocalToWorld(AtPoint(3.0f, 0.0f, 5.0f));
    model->Update(30);
    EXPECT_EQ(Collider(0).GetLocalToWorld(), PoseOf(body));
    EXPECT_NEAR(Collider(0).GetLinearVelocity().x, 60.0f, 1e-3f);
    EXPECT_NEAR(Collider(1).GetLinearVelocity().x, 60.0f, 1e-3f);
}

TEST_F(eDynamicModelCollidersTest, AColliderDrivenByAControllerKeepsItsFrame)
{
    // Places both colliders first, so that the loop tests the driven flags on their own and not a
    // collider that still waits for its pose.
    model->Update(30);
    for (const unsigned int driven : {unsigned(eRigidBodyState::kSimulated), unsigned(eRigidBodyState::kBiped)}) {
        SCOPED_TRACE(driven);
        model->SetColliderFlagsOnOff(0, driven, 0);
        const mOCS simulated = Collider(0).GetLocalToWorld();
        // The flag's own value serves as x, so the model really moves in both rounds and a
        // collider that followed it would be noticed.
        model->SetLocalToWorld(AtPoint(float(driven), 1.0f, 0.0f));
        model->Update(30);
        EXPECT_EQ(Collider(0).GetLocalToWorld(), simulated);
        EXPECT_EQ(Collider(1).GetLocalToWorld(), PoseOf(head)) << "the other still follows";
        model->SetColliderFlagsOnOff(0, 0, driven);
    }
}

// SnapControllerTo announces a jump but does not move anything. It tells the current controller,
// stops the velocities if asked to and marks the colliders for placing; the model's frame is set
// separately, and the next Update does the rest.
TEST_F(eDynamicModelCollidersTest, SnappingStopsTheCollidersAndPlacesThemAtTheNextUpdate)
{
    // A current controller is needed to receive the snap calls. As it drives collider 0, the
    // checks below look at collider 1.
    ASSERT_TRUE(model->SetPhysicsController(tProbeController::Type()));
    model->Update(30);
    model->SetLocalToWorld(AtPoint(1.0f, 0.0f, 0.0f));
    model->Update(30);
    ASSERT_NE(Collider(1).GetLinearVelocity(), mVec3(0.0f, 0.0f, 0.0f));

    struct Case {
        const char* what;
        bool stop;
    };
    // The case that keeps the velocity comes first, so that the second still has a velocity to
    // stop.
    for (const Case& c : {Case {"kept moving", false}, Case {"stopped", true}}) {
        SCOPED_TRACE(c.what);
        const mVec3 velocity = Collider(1).GetLinearVelocity();
        const int snappedTo = probe->snappedTo;
        model->SnapControllerTo(AtPoint(9.0f, 0.0f, 0.0f), c.stop);
        EXPECT_EQ(probe->snappedTo, snappedTo + 1);
        EXPECT_EQ(Collider(1).GetLinearVelocity(), c.stop ? mVec3(0.0f, 0.0f, 0.0f) : velocity);
        EXPECT_EQ(model->GetColliderFlags(1) & (kMoved | kPlaceAtPose), kPlaceAtPose);
        EXPECT_EQ(Collider(1).GetLocalToWorld().origin.x, 1.0f) << "nothing moves before the update";
    }

    const int snaps = probe->snaps;
    model->SetLocalToWorld(AtPoint(9.0f, 0.0f, 0.0f));
    // Treated as motion, the 8 units from x = 1 to 9 in 0.05 s would give 160 units a second. As a
    // placement it gives 0 and has the controller's constraints snapped, once, as the update after
    // it shows.
    model->Update(30);
    EXPECT_EQ(Collider(1).GetLocalToWorld(), PoseOf(head));
    EXPECT_EQ(Collider(1).GetLinearVelocity(), mVec3(0.0f, 0.0f, 0.0f)) << "a jump, not a move";
    EXPECT_EQ(probe->snaps, snaps + 1) << "the constraints follow the jump";
    model->Update(30);
    EXPECT_EQ(probe->snaps, snaps + 1);
}

// SetPhysicsController returns whether the model ends up with what was asked for. Null means no
// controller and succeeds even when there was none, and asking for the current type again changes
// nothing. An unknown type fails, but the current controller is let go all the same.
TEST_F(eDynamicModelCollidersTest, SwitchingPhysicsControllers)
{
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(model->SetPhysicsController(nullptr)) << "none for none";
    EXPECT_EQ(probe->activations + probe->deactivations, 0);

    EXPECT_TRUE(model->SetPhysicsController(tProbeController::Type()));
    EXPECT_EQ(model->GetCurrentPhysicsController(), probe);
    EXPECT_EQ(probe->activations, 1);
    EXPECT_EQ(Collider(0).GetController(), probe);
    EXPECT_NE(model->GetColliderFlags(0) & eRigidBodyState::kSimulated, 0u);
    EXPECT_EQ(model->GetPhysicsControllerByShape(body), probe);
    EXPECT_EQ(model->GetPhysicsControllerByShape(head), model->GetKeyframedController());

    EXPECT_TRUE(model->SetPhysicsController(tProbeController::Type()));
    EXPECT_EQ(probe->activations, 1) << "the current one is not activated again";

    // A type the model has no controller of: the current one is let go and none is current.
    EXPECT_FALSE(model->SetPhysicsController(eKeyframedController::Type()));
    EXPECT_EQ(probe->deactivations, 1);
    EXPECT_EQ(model->GetCurrentPhysicsController(), nullptr);
    EXPECT_EQ(Collider(0).GetController(), model->GetKeyframedController());
    EXPECT_EQ(model->GetColliderFlags(0) & eRigidBodyState::kSimulated, 0u);
    EXPECT_TRUE(model->SetPhysicsController(nullptr));
    EXPECT_EQ(probe->deactivations, 1) << "a controller let go is not let go twice";

    EXPECT_TRUE(model->SetPhysicsController(tProbeController::Type()));
    EXPECT_TRUE(model->SetPhysicsController(nullptr));
    EXPECT_EQ(probe->activations, 2);
    EXPECT_EQ(probe->deactivations, 2);
    EXPECT_EQ(model->GetCurrentPhysicsController(), nullptr);
}

// Handing a collider over, in either direction, empties its stored box if the model is collidable
// and leaves the box alone if not. Empty means inverted, with the minimum at FLT_MAX and the
// maximum at -FLT_MAX.
TEST_F(eDynamicModelCollidersTest, HandingAColliderOverRenewsItsBoxOnlyWhileCollidable)
{
    const mBox kEmpty(mVec3(FLT_MAX, FLT_MAX, FLT_MAX), mVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    struct Case {
        const char* what;
        bool collidable;
    };
    for (const Case& c : {Case {"not collidable", false}, Case {"collidable", true}}) {
        SCOPED_TRACE(c.what);
        model->SetGeomFlagsOnOff(c.collidable ? eGeom::kGeomCollidable : 0, c.collidable ? 0 : eGeom::kGeomCollidable);
        eRigidBodyState& collider = Collider(1);
        collider.UpdateAABB();
        model->SetShapeController(&collider, probe, eRigidBodyState::kBiped);
        EXPECT_EQ(collider.GetController(), probe);
        EXPECT_NE(collider.GetFlags() & eRigidBodyState::kBiped, 0u);
        mBox box;
        static_cast<const eRigidBodyState&>(collider).GetAABB(&box);
        EXPECT_EQ(box == kEmpty, c.collidable);

        // Fills the box again, so that an empty one after the second handover can only come from
        // that handover.
        collider.UpdateAABB();
        model->SetShapeController(&collider, nullptr, 0);
        EXPECT_EQ(collider.GetController(), model->GetKeyframedController());
        EXPECT_EQ(collider.GetFlags() & (eRigidBodyState::kBiped | eRigidBodyState::kSimulated), 0u);
        static_cast<const eRigidBodyState&>(collider).GetAABB(&box);
        EXPECT_EQ(box == kEmpty, c.collidable);
    }
    model->SetGeomFlagsOnOff(0, eGeom::kGeomCollidable);
}

// Only a change of the flag has an effect. Turning it on twice adds the two colliders once, and
// turning it off twice makes the physics world forget the model once. A model without colliders
// causes neither.
TEST_F(eDynamicModelCollidersTest, BroadphaseMembershipFollowsTheCollidableFlag)
{
    eBroadphase& broadphase = *physics.GetBroadphase();
    eDynamicModel bare(nullptr);
    bare.SetGeomFlagsOnOff(eGeom::kGeomCollidable, 0);
    EXPECT_EQ(broadphase.GetNumBodies(), 0) << "a model without colliders";
    bare.SetGeomFlagsOnOff(0, eGeom::kGeomCollidable);
    EXPECT_TRUE(physics.forgotten.empty());

    model->SetGeomFlagsOnOff(eGeom::kGeomCollidable, 0);
    model->SetGeomFlagsOnOff(eGeom::kGeomCollidable, 0);
    EXPECT_EQ(broadphase.GetNumBodies(), 2) << "turned on twice, added once";
    EXPECT_TRUE(Collider(0).IsInBroadphase());

    model->SetGeomFlagsOnOff(0, eGeom::kGeomCollidable);
    EXPECT_EQ(broadphase.GetNumBodies(), 0);
    EXPECT_FALSE(Collider(1).IsInBroadphase());
    EXPECT_EQ(physics.forgotten, std::vector<eGeom*> {model});
    model->SetGeomFlagsOnOff(0, eGeom::kGeomCollidable);
    EXPECT_EQ(physics.forgotten.size(), 1u);
}

TEST_F(eDynamicModelCollidersTest, ColliderHeight)
{
    eDynamicModel bare(nullptr);
    EXPECT_EQ(bare.GetColliderHeight(), 0.0f) << "without template";

    // The body's lowest point is 0.4 + 0.5 below the model's origin.
    model->SetLocalToWorld(AtPoint(2.0f, 0.0f, 5.0f));
    // The update puts the colliders at the new pose. The body's centre is then at 4.6 and its
    // lowest point at 4.1, which is 0.9 below the model's origin at 5.
    model->Update(30);
    EXPECT_NEAR(model->GetColliderHeight(), 0.9f, 1e-5f);

    probe->height = 1.7f;
    ASSERT_TRUE(model->SetPhysicsController(tProbeController::Type()));
    EXPECT_EQ(model->GetColliderHeight(), 1.7f) << "the current controller answers";
}

TEST_F(eDynamicModelCollidersTest, CollidersByName)
{
    eRigidBodyState* found = nullptr;
    model->GetCollisionInfoFromName(cName("Head"), &found);
    EXPECT_EQ(found, &Collider(1));
    model->GetCollisionInfoFromName(cName("Nose"), &found);
    EXPECT_EQ(found, nullptr);
    eDynamicModel bare(nullptr);
    // Set to a real collider first, so the null seen afterwards must have been written by the
    // call.
    found = &Collider(0);
    bare.GetCollisionInfoFromName(cName("Head"), &found);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(bare.GetPhysicsControllerByShape(head), nullptr);
}

// The shape named in the collision info answers the query, and the model translates between its
// own arguments and the shape's. A miss reported by the shape comes back as false, and so does an
// info without a shape.
TEST_F(eDynamicModelCollidersTest, QueriesGoToTheShapeUnderTest)
{
    eCollisionInfo info;
    info.geom = model;
    info.shape = head;
    info.collider = 1;
    const mRay ray(mVec3(0.0f, 0.0f, 10.0f), mVec3(0.0f, 0.0f, -1.0f), 20.0f);

    mCollideHit hit {};
    ASSERT_TRUE(model->CastRay(info, ray, &hit));
    EXPECT_EQ(head->lastInfo, &info);
    EXPECT_EQ(head->lastRay.origin, ray.origin);
    EXPECT_EQ(head->lastRay.length, 20.0f);
    EXPECT_EQ(hit.contact, mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(hit.normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(hit.distance, 4.0f);

    // The ray becomes a sphere of radius 0.5 at its origin and a sweep from there to its end: 10 −
    // 20 × 1 = -10 in z. The centre returned by the shape lands in hit.position, whereas CastRay's
    // point goes to hit.contact.
    ASSERT_TRUE(model->CastSphere(info, ray, 0.5f, &hit));
    EXPECT_EQ(head->lastSphere.GetCenter(), ray.origin);
    EXPECT_EQ(head->lastSphere.GetRadius(), 0.5f);
    EXPECT_EQ(head->lastSweep.start, ray.origin);
    EXPECT_EQ(head->lastSweep.end, mVec3(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(hit.position, mVec3(1.0f, 2.0f, 3.0f));

    const mSphere spheres[2] = {mSphere(mVec3(0.0f, 0.0f, 0.0f), 1.0f), mSphere(mVec3(1.0f, 0.0f, 0.0f), 1.0f)};
    // The null sweeps and collector are fine here because the probe ignores both and records just
    // the count.
    EXPECT_TRUE(model->GetSweptContacts(info, 2, spheres, nullptr, nullptr));
    EXPECT_EQ(head->lastCount, 2);
    EXPECT_TRUE(model->GetEmbedContacts(info, 2, spheres, nullptr));
    EXPECT_EQ(head->lastCount, -2);

    head->hits = false;
    EXPECT_FALSE(model->CastRay(info, ray, &hit));
    info.shape = nullptr;
    EXPECT_FALSE(model->CastRay(info, ray, &hit)) << "no shape under test";
    EXPECT_FALSE(model->GetEmbedContacts(info, 2, spheres, nullptr));
}
