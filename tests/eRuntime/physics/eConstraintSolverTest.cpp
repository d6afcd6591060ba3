#include "eRuntime/physics/eConstraintSolver.h"

#include "eRuntime/collision/eSurfacePropertyPair.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "controller/RigidBodyRig.h"

#include "support/PhysicsTestShapes.h"

#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const mVec3 kUp(0.0f, 0.0f, 1.0f);

// Test class, id 548: tUnmovedController : eRigidBodyController, which takes neither
// impulses nor unembedding, as a game's controller derived from the rigid-body one may.
class tUnmovedController : public cReflected<tUnmovedController, eRigidBodyController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tUnmovedController", .friendlyName = "Unmoved Controller",
        .id = 548};

    using cReflected::cReflected;

    void ApplyImpulse(int /*body*/, const mVec3& /*linear*/, const mVec3& /*angular*/) override {}
    void ApplyUnembedImpulse(int /*body*/, const mVec3& /*velocity*/) override {}
};

class tUnmovedControllerTemplate : public eRigidBodyControllerTemplate {
public:
    using eRigidBodyControllerTemplate::eRigidBodyControllerTemplate;

    const cType* GetInstanceType() const override { return tUnmovedController::Type(); }
};

// An awake ball of radius 0.5 with its own controller, made by a template of the given
// class; no rotation, no velocity.
template <class Template>
struct tBallOf {
    tBallOf(float mass, const mVec3& position)
    {
        rig.config->SetMass(mass);
        eSimulatedControllerTemplate::DeriveInvMass(rig.config, &shape);
        body.SetShape(&shape);
        body.SetFlagsOnOff(eRigidBodyState::kSimulated, eRigidBodyState::kAsleep);
        body.SetLocalToWorld(mOCS(position, mBasis::Identity()), false);
        body.SetController(rig.controller);
        rig.controller->GetState(0)->SetBody(&body);
    }

    RigidBodyRigOf<Template> rig;
    tBallShape shape {0.5f};
    eRigidBodyState body;
};

using tBall = tBallOf<eRigidBodyControllerTemplate>;

// The solvers live on the heap here: one holds 1500 records.
std::unique_ptr<eConstraintSolver> NewSolver()
{
    return std::make_unique<eConstraintSolver>();
}

// A record on body a alone, along kUp through a's centre, with the given effective mass.
eConstraintRecord* AddUpRecord(eConstraintSolver& solver, eRigidBodyState* a, float effectiveMass, float* accumulator,
                               eConstraintKind kind = eConstraintKind::kContact, float coefficient = 0.0f,
                               const eConstraintRecord* parents = nullptr, int parentCount = 0,
                               const mVec3& direction = kUp)
{
    const mVec3 zero(0.0f);
    return solver.AddConstraint(direction, 0.0f, effectiveMass, coefficient, accumulator, parents, parentCount, kind,
                                a, nullptr, direction, zero, zero, zero, zero, zero);
}

class eConstraintSolverTest : public ::testing::Test {
protected:
    ePhysics m_physics; // gravity 9.8, two sub-steps a frame
    eSurfacePropertyPair m_properties;
};

} // namespace

template class cReflected<tUnmovedController, eRigidBodyController>;

TEST_F(eConstraintSolverTest, AContactRestsBelowFourSubStepsOfGravityAndBouncesAbove)
{
    // Falling on static ground (body B absent), touching at the ball's bottom or, levered,
    // half a metre to its side. The resting speed is 4 × 9.8 / (30 × ticks).
    struct Case {
        int ticks;
        float speed;
        float sideArm;
        float target;
        float effectiveMass; // 1 / (1/m + (r × n) · I⁻¹ (r × n)), ball inertia 2/5 m r²
    };
    const Case cases[] = {
        {2, 0.65f, 0.0f, 0.0f, 2.0f}, // below 0.6533
        {2, 0.66f, 0.0f, 0.66f * 0.3f, 2.0f},
        {2, 5.0f, 0.5f, 1.5f, 1.0f / (0.5f + 0.25f * 5.0f)},
        {3, 0.43f, 0.0f, 0.0f, 2.0f}, // below 0.4356
        {3, 0.44f, 0.0f, 0.44f * 0.3f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticks << " ticks at " << c.speed << ", arm " << c.sideArm);
        m_physics.SetTicksPerFrame(c.ticks);
        tBall ball(2.0f, mVec3(0.0f, 0.0f, 0.5f));
        ball.body.SetLinearVelocity(mVec3(0.0f, 0.0f, -c.speed));
        const auto solver = NewSolver();
        float impulse = 0.0f;
        const mVec3 point(c.sideArm, 0.0f, 0.0f);
        const eConstraintRecord* const record =
            eCollisionPair::AddContactConstraint(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point,
                                                 &impulse);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->targetSpeed, c.target);
        EXPECT_FLOAT_EQ(record->effectiveMass, c.effectiveMass);
        EXPECT_EQ(record->kind, eConstraintKind::kContact);
        EXPECT_EQ(record->accumulator, &impulse);
        EXPECT_EQ(record->linearB, mVec4(0.0f)) << "no second body";
    }
}

TEST_F(eConstraintSolverTest, TwoBallsClosingPartAtRestitutionTimesTheirSpeedOrRest)
{
    struct Case {
        float closing;
        float restitution;
        float parting;
    };
    const Case cases[] = {{4.0f, 0.5f, 2.0f}, {4.0f, 0.0f, 0.0f}, {0.5f, 0.8f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closing << " at " << c.restitution);
        // A lies on +x of B; the records of a touching pair, as a pair builds them.
        tBall a(1.0f, mVec3(1.0f, 0.0f, 0.0f));
        tBall b(3.0f, mVec3(0.0f, 0.0f, 0.0f));
        a.body.SetLinearVelocity(mVec3(-c.closing / 2.0f, 0.0f, 0.0f));
        b.body.SetLinearVelocity(mVec3(c.closing / 2.0f, 0.0f, 0.0f));
        m_properties.restitution = c.restitution;
        const mVec3 fromBToA(1.0f, 0.0f, 0.0f);
        const mVec3 point(0.5f, 0.0f, 0.0f);
        const auto solver = NewSolver();
        float impulse = 0.0f;
        float friction[3] = {};
        eConstraintRecord* const contact = eCollisionPair::AddContactConstraint(
            solver.get(), &a.body, &b.body, m_properties, fromBToA, point, point, &impulse);
        eCollisionPair::AddUnembedConstraint(solver.get(), &a.body, &b.body, fromBToA, point, point, 0.0f);
        eCollisionPair::AddFrictionConstraints(solver.get(), &a.body, &b.body, m_properties, fromBToA, point, point,
                                               friction, 0.01f, contact, 1);
        ASSERT_EQ(solver->GetNumRecords(), 5);

        solver->WarmStart();
        solver->Solve(m_physics.GetSolveIterations());
        mVec3 relative;
        relative.Sub(a.body.GetLinearVelocity(), b.body.GetLinearVelocity());
        EXPECT_NEAR(relative.Dot(fromBToA), c.parting, 1e-5f);
        EXPECT_NEAR(a.body.GetLinearVelocity().x + 3.0f * b.body.GetLinearVelocity().x, c.closing, 1e-5f)
            << "momentum kept";
        EXPECT_EQ(a.body.GetAngularVelocity(), mVec3(0.0f));
        EXPECT_EQ(a.body.GetUnembedVelocity(), mVec3(0.0f));
    }
}

TEST_F(eConstraintSolverTest, ClampsKeepContactImpulsesPositiveAndFrictionWithinItsContactsBothWays)
{
    // Two contacts holding 1 and 0.5 (effective mass 0: they never change) bound a friction
    // record of coefficient 0.4 on a ball of mass 1 sliding along x: limit 0.6 either way.
    struct Case {
        float slide;
        float friction;
    };
    const Case cases[] = {{10.0f, -0.6f}, {-10.0f, 0.6f}, {0.2f, -0.2f}};
    const mVec3 along(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide);
        tBall ball(1.0f, mVec3(0.0f));
        ball.body.SetLinearVelocity(mVec3(c.slide, 0.0f, 0.0f));
        const auto solver = NewSolver();
        float contacts[2] = {1.0f, 0.5f};
        const eConstraintRecord* const first = AddUpRecord(*solver, &ball.body, 0.0f, &contacts[0]);
        AddUpRecord(*solver, &ball.body, 0.0f, &contacts[1]);
        const eConstraintRecord* const rubbing =
            AddUpRecord(*solver, &ball.body, 1.0f, nullptr, eConstraintKind::kFriction, 0.4f, first, 2, along);
        solver->Solve(1);
        EXPECT_FLOAT_EQ(*rubbing->accumulator, c.friction);
        EXPECT_FLOAT_EQ(ball.body.GetLinearVelocity().x, c.slide + c.friction);
        EXPECT_EQ(contacts[0], 1.0f);
        EXPECT_EQ(contacts[1], 0.5f);
    }

    // A contact that carried 2 into a sub-step in which its bodies part lets go, and no further.
    tBall ball(1.0f, mVec3(0.0f));
    ball.body.SetLinearVelocity(mVec3(0.0f, 0.0f, 3.0f));
    const auto solver = NewSolver();
    float impulse = 2.0f;
    AddUpRecord(*solver, &ball.body, 1.0f, &impulse);
    solver->WarmStart();
    EXPECT_FLOAT_EQ(ball.body.GetLinearVelocity().z, 5.0f);
    solver->Solve(10);
    EXPECT_EQ(impulse, 0.0f);
    EXPECT_FLOAT_EQ(ball.body.GetLinearVelocity().z, 3.0f);
}

TEST_F(eConstraintSolverTest, APassVisitsEachRecordOnceInOrderAndPassesStopOnceNothingChanges)
{
    // Records of half the true effective mass close half the gap at each visit: a ball of
    // mass 1 falling at 1 keeps 2^-k of its speed after k visits. A change of 2^-14 is below
    // 0.0001: it is stored but not applied, and the passes end there.
    struct Case {
        int iterations;
        int records;
        float accumulators[2];
        float speed;
    };
    const Case cases[] = {
        {1, 2, {0.5f, 0.25f}, -0.25f},
        {2, 2, {0.625f, 0.3125f}, -0.0625f},
        {3, 1, {0.875f}, -0.125f},
        {40, 1, {1.0f - std::ldexp(1.0f, -14)}, -std::ldexp(1.0f, -13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iterations << " passes over " << c.records);
        tBall ball(1.0f, mVec3(0.0f));
        ball.body.SetLinearVelocity(mVec3(0.0f, 0.0f, -1.0f));
        const auto solver = NewSolver();
        for (int i = 0; i < c.records; ++i) {
            AddUpRecord(*solver, &ball.body, 0.5f, nullptr);
        }
        solver->Solve(c.iterations);
        for (int i = 0; i < c.records; ++i) {
            EXPECT_EQ(*solver->GetRecord(i).accumulator, c.accumulators[i]) << i;
        }
        EXPECT_EQ(ball.body.GetLinearVelocity().z, c.speed);
    }
}

TEST_F(eConstraintSolverTest, UnembeddingLeavesTheFirstMillimetreAndSharesThePushBetweenMovingBodies)
{
    struct Case {
        float depth;
        float massA;
        float massB; // 0: against the ground
        float target; // (depth - 0.001) × 30 × 2
        float effectiveMass;
    };
    const Case cases[] = {
        {0.0005f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.001f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.011f, 1.0f, 0.0f, 0.6f, 1.0f},
        {0.011f, 1.0f, 1.0f, 0.6f, 0.5f},
        // Light and heavy bodies get out as fast as 1 kg ones, the lighter one moving more.
        {0.011f, 0.25f, 0.0f, 0.6f, 0.25f},
        {0.011f, 100.0f, 0.0f, 0.6f, 100.0f},
        {0.011f, 0.5f, 2.0f, 0.6f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.massA << " against " << c.massB);
        const bool withB = c.massB > 0.0f;
        tBall a(c.massA, mVec3(0.0f, 0.0f, 1.0f));
        tBall b(withB ? c.massB : 1.0f, mVec3(0.0f));
        eRigidBodyState* const bodyB = withB ? &b.body : nullptr;
        const mVec3 point(0.0f, 0.0f, 0.5f);
        const auto solver = NewSolver();
        eConstraintRecord* const record =
            eCollisionPair::AddUnembedConstraint(solver.get(), &a.body, bodyB, kUp, point, point, c.depth);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->targetSpeed, c.target, 1e-5f);
        EXPECT_FLOAT_EQ(record->effectiveMass, c.effectiveMass);
        EXPECT_EQ(record->accumulator, &record->ownAccumulator);

        *record->accumulator = 1.0f;
        solver->WarmStart();
        EXPECT_EQ(a.body.GetLinearVelocity(), mVec3(0.0f)) << "unembedding is never warm-started";
        EXPECT_EQ(a.body.GetUnembedVelocity(), mVec3(0.0f));
        *record->accumulator = 0.0f;

        solver->Solve(10);
        const float shareA = withB ? c.target * c.massB / (c.massA + c.massB) : c.target;
        EXPECT_NEAR(a.body.GetUnembedVelocity().z, shareA, 1e-5f);
        EXPECT_NEAR(b.body.GetUnembedVelocity().z, withB ? shareA - c.target : 0.0f, 1e-5f);
        EXPECT_EQ(a.body.GetLinearVelocity(), mVec3(0.0f)) << "no momentum from unembedding";
        EXPECT_EQ(b.body.GetLinearVelocity(), mVec3(0.0f));
    }
}

TEST_F(eConstraintSolverTest, OnePassBringsALoneRecordToItsTargetOnTurnedSpinningBodies)
{
    // The passes read speeds from rows made when the record is added; on bodies turned away
    // from the world's axes and spinning in their own, those must give what the velocity
    // callbacks give, or one pass would miss the target.
    tBall a(1.0f, mVec3(0.0f, 0.0f, 1.5f));
    tBall b(3.0f, mVec3(0.2f, -0.1f, 0.5f));
    mBasis turnA;
    turnA.SetAxisAngle(mVec3(1.0f, 2.0f, 0.5f), 40.0f);
    mBasis turnB;
    turnB.SetAxisAngle(mVec3(-0.5f, 1.0f, 3.0f), 110.0f);
    a.body.SetLocalToWorld(mOCS(a.body.GetLocalToWorld().origin, turnA), false);
    b.body.SetLocalToWorld(mOCS(b.body.GetLocalToWorld().origin, turnB), false);
    a.body.SetLinearVelocity(mVec3(0.3f, -0.2f, -4.0f));
    a.body.SetAngularVelocity(mVec3(1.0f, -2.0f, 0.5f));
    b.body.SetLinearVelocity(mVec3(-0.1f, 0.4f, 0.5f));
    b.body.SetAngularVelocity(mVec3(-0.7f, 0.3f, 2.0f));
    const mVec3 pointA(0.3f, 0.1f, 1.0f);
    const mVec3 pointB(0.25f, 0.05f, 1.0f);
    m_properties.restitution = 0.5f;
    m_properties.rollingFriction = 1.0f;

    // A bound far from reach, so that the turn record is never clamped.
    const auto bounds = NewSolver();
    float boundImpulse = 100.0f;
    eConstraintRecord* const bound = AddUpRecord(*bounds, &a.body, 1.0f, &boundImpulse);

    struct Case {
        const char* kind;
        bool turns;
    };
    for (const Case c : {Case {"contact", false}, Case {"rolling", true}}) {
        SCOPED_TRACE(c.kind);
        const auto solver = NewSolver();
        float impulse = 0.0f;
        const mVec3 axis = c.turns ? mVec3(0.6f, 0.0f, 0.8f) : kUp;
        eConstraintRecord* const record = c.turns
            ? eCollisionPair::AddRollingFrictionConstraint(solver.get(), &a.body, &b.body, m_properties, axis, pointA,
                                                          pointB, &impulse, 1.0f, bound, 1)
            : eCollisionPair::AddContactConstraint(solver.get(), &a.body, &b.body, m_properties, kUp, pointA, pointB,
                                                   &impulse);
        ASSERT_NE(record, nullptr);
        const mVec3 armA(record->armA.Lanes());
        const mVec3 armB(record->armB.Lanes());
        solver->Solve(1);
        mVec3 velocity;
        if (c.turns) {
            eCollisionPair::GetAngularVelocity(&a.body, &b.body, armA, armB, &velocity);
        } else {
            eCollisionPair::GetContactVelocity(&a.body, &b.body, armA, armB, &velocity);
        }
        EXPECT_NE(impulse, 0.0f);
        EXPECT_NEAR(axis.Dot(velocity), record->targetSpeed, 1e-4f);
    }
}

TEST_F(eConstraintSolverTest, LastSubStepsFrictionImpulseTurnsWithTheTangents)
{
    // Friction pushed along +x last sub-step; this sub-step the ball slips along +y, so the
    // tangents are +y and (up × +y) = -x, and the warm start must still push along +x.
    tBall ball(1.0f, mVec3(0.0f, 0.0f, 0.5f));
    ball.body.SetLinearVelocity(mVec3(0.0f, 1.0f, 0.0f));
    const mVec3 point(0.0f);
    const auto solver = NewSolver();
    float impulse = 0.0f;
    float accumulators[3] = {0.3f, 0.0f, 0.1f};
    mVec3 tangents[2] = {mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f)};
    eConstraintRecord* const contact =
        eCollisionPair::AddContactConstraint(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point, &impulse);
    eCollisionPair::AddFrictionConstraints(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point,
                                           accumulators, 0.2f, contact, 1, tangents);
    EXPECT_NEAR(accumulators[0], 0.0f, 1e-6f);
    EXPECT_NEAR(accumulators[1], -0.3f, 1e-6f);
    EXPECT_EQ(accumulators[2], 0.1f) << "the spin keeps its axis";
    EXPECT_EQ(tangents[0], mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(tangents[1], mVec3(-1.0f, 0.0f, 0.0f));
    mVec3 warm;
    warm.Scale(tangents[0], accumulators[0]);
    warm.AddScaled(tangents[1], accumulators[1]);
    EXPECT_NEAR(warm.x, 0.3f, 1e-6f);
    EXPECT_NEAR(warm.y, 0.0f, 1e-6f);
}

TEST_F(eConstraintSolverTest, FrictionRubsAlongTheSlipOrAnyTwoAxesWhenThereIsNone)
{
    struct Case {
        mVec3 velocity;
        bool followsSlip;
    };
    const Case cases[] = {
        {mVec3(3.0f, 4.0f, -1.0f), true},
        {mVec3(0.0f, 0.0f, -1.0f), false}, // pressing without sliding
        {mVec3(0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z);
        tBall ball(1.0f, mVec3(0.0f, 0.0f, 0.5f));
        ball.body.SetLinearVelocity(c.velocity);
        const mVec3 point(0.0f);
        const auto solver = NewSolver();
        float impulse = 0.0f;
        float accumulators[3] = {};
        eConstraintRecord* const contact = eCollisionPair::AddContactConstraint(
            solver.get(), &ball.body, nullptr, m_properties, kUp, point, point, &impulse);
        eCollisionPair::AddFrictionConstraints(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point,
                                               accumulators, 0.2f, contact, 1);
        ASSERT_EQ(solver->GetNumRecords(), 4);

        const eConstraintRecord& spin = solver->GetRecord(1);
        EXPECT_EQ(spin.kind, eConstraintKind::kAngularFriction);
        EXPECT_EQ(spin.direction, mVec4(kUp));
        EXPECT_FLOAT_EQ(spin.coefficient, 0.5f * 0.2f);
        EXPECT_EQ(spin.accumulator, &accumulators[2]);
        EXPECT_EQ(spin.linearA, mVec4(0.0f));
        EXPECT_FLOAT_EQ(spin.effectiveMass, 0.1f) << "ball inertia 2/5 m r²";

        mVec3 first(0.6f, 0.8f, 0.0f);
        mVec3 second(-0.8f, 0.6f, 0.0f);
        if (!c.followsSlip) {
            mBasis basis;
            basis.SetDir(kUp);
            first = basis[0];
            second = basis[2];
        }
        for (int i = 0; i < 2; ++i) {
            const eConstraintRecord& tangent = solver->GetRecord(2 + i);
            EXPECT_EQ(tangent.kind, eConstraintKind::kFriction);
            EXPECT_TRUE(tangent.direction.ApproxEqual(mVec4(i == 0 ? first : second), 1e-6f)) << i;
            EXPECT_EQ(tangent.coefficient, 0.5f);
            EXPECT_EQ(tangent.accumulator, &accumulators[i]);
            EXPECT_EQ(tangent.parents, contact);
            EXPECT_EQ(tangent.parentCount, 1);
            EXPECT_FLOAT_EQ(tangent.effectiveMass, 1.0f / (1.0f + 0.25f * 10.0f)) << "levered by the radius";
        }
        EXPECT_NEAR(first.Dot(kUp), 0.0f, 1e-6f);
        EXPECT_NEAR(second.Dot(kUp), 0.0f, 1e-6f);
        EXPECT_NEAR(first.Dot(second), 0.0f, 1e-6f);
    }

    // A biped's contact keeps its friction in the records' own accumulators; rolling friction
    // turns about its axis, bounded by rolling friction times the radius.
    tBall ball(1.0f, mVec3(0.0f, 0.0f, 0.5f));
    const auto solver = NewSolver();
    const mVec3 point(0.0f);
    eConstraintRecord* const contact = eCollisionPair::AddContactConstraint(
        solver.get(), &ball.body, nullptr, m_properties, kUp, point, point, nullptr);
    eCollisionPair::AddFrictionConstraints(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point, nullptr,
                                           1.0f, contact, 1);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(solver->GetRecord(i).accumulator, &solver->GetRecord(i).ownAccumulator) << i;
    }
    float rolling = 0.0f;
    const mVec3 axis(0.0f, 1.0f, 0.0f);
    const eConstraintRecord* const roll = eCollisionPair::AddRollingFrictionConstraint(
        solver.get(), &ball.body, nullptr, m_properties, axis, point, point, &rolling, 0.5f, contact, 1);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->kind, eConstraintKind::kAngularFriction);
    EXPECT_FLOAT_EQ(roll->coefficient, 0.1f * 0.5f);
    EXPECT_EQ(roll->accumulator, &rolling);
    EXPECT_TRUE(roll->angularA.ApproxEqual(mVec4(0.0f, 10.0f, 0.0f, 0.0f), 1e-4f)) << "inverse inertia about y";
}

TEST_F(eConstraintSolverTest, AFullSolverDropsFurtherRecords)
{
    tBall ball(1.0f, mVec3(0.0f));
    const auto solver = NewSolver();
    for (int i = 0; i < eConstraintSolver::kMaxRecords; ++i) {
        ASSERT_NE(AddUpRecord(*solver, &ball.body, 1.0f, nullptr), nullptr) << i;
    }
    EXPECT_EQ(AddUpRecord(*solver, &ball.body, 1.0f, nullptr), nullptr);
    const mVec3 point(0.0f);
    float impulse = 0.0f;
    EXPECT_EQ(eCollisionPair::AddContactConstraint(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point,
                                                   &impulse),
              nullptr);
    EXPECT_EQ(eCollisionPair::AddUnembedConstraint(solver.get(), &ball.body, nullptr, kUp, point, point, 1.0f),
              nullptr);
    eCollisionPair::AddFrictionConstraints(solver.get(), &ball.body, nullptr, m_properties, kUp, point, point, nullptr,
                                           1.0f, &solver->GetRecord(0), 1);
    EXPECT_EQ(solver->GetNumRecords(), eConstraintSolver::kMaxRecords);
    EXPECT_EQ(solver->GetRecord(0).accumulator, &solver->GetRecord(0).ownAccumulator);
}

// The solver adds a change to a rigid-body controller's body itself; it must do what the
// controller's ApplyImpulse and ApplyUnembedImpulse do, waking a sleeping body, and leave a
// controller of a derived class that handles impulses its own way to do so.
TEST_F(eConstraintSolverTest, ChangesReachBodiesAsTheirControllersApplyThem)
{
    // A ball of mass 1 falling at 1 onto static ground, with a contact record and an
    // unembedding record of effective mass 1 (unembedding target 1 m/s).
    const auto run = [](eRigidBodyState& body, bool asleep) {
        body.SetLinearVelocity(mVec3(0.0f, 0.0f, -1.0f));
        body.SetFlagsOnOff(asleep ? eRigidBodyState::kAsleep : 0, 0);
        const auto solver = NewSolver();
        float impulse = 0.0f;
        const mVec3 zero(0.0f);
        solver->AddConstraint(kUp, 0.0f, 1.0f, 0.0f, &impulse, nullptr, 0, eConstraintKind::kContact, &body, nullptr,
                              kUp, zero, zero, zero, zero, zero);
        solver->AddConstraint(kUp, 1.0f, 1.0f, 0.0f, nullptr, nullptr, 0, eConstraintKind::kUnembed, &body, nullptr,
                              kUp, zero, zero, zero, zero, zero);
        solver->Solve(1);
        EXPECT_EQ(impulse, 1.0f) << "the record accumulates whatever the controller does";
    };
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        tBall plain(1.0f, mVec3(0.0f));
        ASSERT_NE(eRigidBodyController::DirectImpulseState(&plain.body), nullptr);
        run(plain.body, asleep);
        EXPECT_EQ(plain.body.GetLinearVelocity(), mVec3(0.0f));
        EXPECT_EQ(plain.body.GetUnembedVelocity(), kUp);
        EXPECT_EQ(plain.body.GetFlags() & eRigidBodyState::kAsleep, 0u) << "the change wakes it";

        tBallOf<tUnmovedControllerTemplate> unmoved(1.0f, mVec3(0.0f));
        ASSERT_NE(dynamic_cast<tUnmovedController*>(unmoved.body.GetController()), nullptr);
        EXPECT_EQ(eRigidBodyController::DirectImpulseState(&unmoved.body), nullptr);
        run(unmoved.body, asleep);
        EXPECT_EQ(unmoved.body.GetLinearVelocity(), mVec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(unmoved.body.GetUnembedVelocity(), mVec3(0.0f));
    }

    // A body whose record lost its properties takes nothing, through the controller.
    tBall bare(1.0f, mVec3(0.0f));
    bare.rig.controller->GetState(0)->SetProperties(nullptr);
    EXPECT_EQ(eRigidBodyController::DirectImpulseState(&bare.body), nullptr);
    run(bare.body, false);
    EXPECT_EQ(bare.body.GetLinearVelocity(), mVec3(0.0f, 0.0f, -1.0f));
}
