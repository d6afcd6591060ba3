/*
 * Holds a ball by one body-world constraint and checks the velocity that a single Apply() leaves
 * on it, then lets a stepped world hold it against gravity; the config's stored form and its
 * properties are checked as well. A test edits the config first, then calls Rebuild(), which makes
 * the constraint and anchors it where the body is at that moment. Moving the body afterwards
 * creates the error that Apply() has to undo, so the order of these steps matters.
 */
#include "eRuntime/physics/controller/eBodyWorldConstraint.h"

#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

#include "BallWorldTest.h"
#include "ConfigBlockTest.h"

#include <gtest/gtest.h>

namespace {

// The rig's ball held by one body-world constraint of the controller's template, the
// world's gravity off unless a test turns it on.
class eBodyWorldConstraintTest : public BallWorldTest {
protected:
    void SetUp() override
    {
        BallWorldTest::SetUp();
        m_controller->DisableGravity(true);
        m_config = AddConstraint();
    }
    // Usable only after Rebuild() and with a body-world config in slot 0: the cast is unchecked,
    // and a slot without a config is null.
    eBodyWorldConstraint& Constraint() { return static_cast<eBodyWorldConstraint&>(*m_controller->GetConstraint(0)); }
    // The body placed by hand; the constraint stays anchored where it was.
    void MoveBody(const mVec3& position, const mBasis& basis = mBasis::Identity())
    {
        m_body.SetLocalToWorld(mOCS(position, basis), true);
    }
    void ExpectUntouched()
    {
        EXPECT_EQ(m_body.GetLinearVelocity(), mVec3(0.0f));
        EXPECT_EQ(m_body.GetAngularVelocity(), mVec3(0.0f));
    }

    eBodyWorldConstraintConfig* m_config = nullptr;
};

class eBodyWorldConstraintConfigTest : public ConfigBlockTest {};

mBasis Turned(float heading, float pitch, float roll)
{
    mBasis basis;
    basis.SetHPR(heading, pitch, roll);
    return basis;
}

} // namespace

TEST_F(eBodyWorldConstraintConfigTest, TheBlockHoldsTheFieldsInOrderAndOtherVersionsAreRefused)
{
    const eBodyWorldConstraintConfig defaults(nullptr);
    EXPECT_EQ(defaults.GetAxis(), mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(defaults.GetMaxAngle(), 45.0f);
    EXPECT_TRUE(defaults.ConstrainsPosition());
    EXPECT_FALSE(defaults.ConstrainsRotation());
    EXPECT_EQ(defaults.GetInstanceType(), eBodyWorldConstraint::Type());

    // Written by hand, in the stored order, then read.
    eBodyWorldConstraintConfig read(nullptr);
    // The base block must be finished before the fields, hence its own scope. Then come ten floats
    // (axis, maximum angle, position offset, allowed distance), the body index and the two flags.
    // The values differ from the defaults, so a field left unread would show.
    ASSERT_TRUE(Read(read, [](cFile& file) {
        cWriteBlock block(file, 1);
        {
            cWriteBlock base(file, 1);
            cName("Hinge").Write(base);
        }
        for (const float value : {0.0f, 1.0f, 0.0f, 30.0f, 1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.125f}) {
            block.Write(value);
        }
        block.Write(3);
        block.Write(false);
        block.Write(true);
    }));
    EXPECT_EQ(read.GetConfigName(), cName("Hinge"));
    EXPECT_EQ(read.GetAxis(), mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(read.GetMaxAngle(), 30.0f);
    EXPECT_EQ(read.GetPositionOffset(), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(read.GetAllowedDistance(), mVec3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(read.GetBodyIndex(), 3);
    EXPECT_FALSE(read.ConstrainsPosition());
    EXPECT_TRUE(read.ConstrainsRotation());

    eBodyWorldConstraintConfig again(nullptr);
    ASSERT_TRUE(Read(again, [&](cFile& file) { read.Write(file); }));
    EXPECT_EQ(again.GetPositionOffset(), read.GetPositionOffset());
    EXPECT_EQ(again.GetAllowedDistance(), read.GetAllowedDistance());
    EXPECT_EQ(again.GetBodyIndex(), 3);
    EXPECT_TRUE(again.ConstrainsRotation());

    EXPECT_FALSE(Read(again, [](cFile& file) {
        // Read as version 1, this float would put 9 into the axis. The axis still being (0, 1, 0)
        // shows that the version is checked before a field is stored.
        cWriteBlock block(file, 2);
        block.Write(9.0f);
    }));
    EXPECT_EQ(again.GetAxis(), mVec3(0.0f, 1.0f, 0.0f)) << "a refused block changes nothing";
}

TEST_F(eBodyWorldConstraintConfigTest, PropertiesAreGroupedAndShownWithTheirPart)
{
    // Properties() returns the last group of a chain that runs up through Position and General to
    // the base class's group, so a lookup from here has to search the parents too.
    const cPropertyGroup* const rotation = eBodyWorldConstraintConfig::Properties();
    ASSERT_STREQ(rotation->GetName(), "Rotation");
    ASSERT_STREQ(rotation->GetParent()->GetName(), "Position");
    ASSERT_STREQ(rotation->GetParent()->GetParent()->GetName(), "General");
    EXPECT_EQ(rotation->GetParent()->GetParent()->GetParent(), ePhysicsConstraintConfig::Properties());
    eBodyWorldConstraintConfig config(nullptr);
    struct Record {
        const char* name;
        const char* description;
        bool shownByDefault; // position constrained, rotation not
    };
    const Record records[] = {
        {"Body Index", "Index of the body to be constrained", true},
        {"Constrain Position", "If set the position will be constrained.", true},
        {"Allowed Distance", "Allowed Distance", true},
        {"Position Offset", "Position Offset", true},
        {"Constrain Rotation", "If set the rotation will be constrained.", true},
        {"Axis", "Axis", false},
        {"Maximum Angle", "Maximum Angle", false},
        {"Constraint Name", "Name of the collider to use", true},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = rotation->FindProperty(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_EQ(desc->IsApplicable(config), r.shownByDefault);
    }
    config.SetConstrainPosition(false);
    EXPECT_FALSE(rotation->FindProperty("Allowed Distance")->IsApplicable(config));
    EXPECT_EQ(rotation->FindProperty("Maximum Angle")->GetParams()->maximum, 180.0);
}

TEST_F(eBodyWorldConstraintTest, ResetMakesABoundConstraintPerConfigAndEmptiesASlotWithout)
{
    m_config->SetPositionOffset(mVec3(1.0f, 0.0f, 0.0f));
    // A missing config still takes up a slot, so that constraint i belongs to config i. Skipping
    // it would shift the constraints that follow.
    m_rig.tmpl.GetConstraintConfigs().Add(nullptr);
    Rebuild();
    ASSERT_EQ(m_controller->GetNumConstraints(), 2);
    ASSERT_NE(m_controller->GetConstraint(0), nullptr);
    EXPECT_TRUE(m_controller->GetConstraint(0)->IsExactlyA(eBodyWorldConstraint::Type()));
    EXPECT_EQ(m_controller->GetConstraint(0)->GetOwner(), m_controller);
    EXPECT_EQ(Constraint().GetAnchor(), mVec3(1.0f, 0.0f, 100.0f)) << "the held point where the body is";
    EXPECT_EQ(m_controller->GetConstraint(1), nullptr);

    const eSimulatedConstraint* const first = m_controller->GetConstraint(0);
    m_rig.tmpl.GetConstraintConfigs().SetSize(1);
    Rebuild();
    EXPECT_EQ(m_controller->GetNumConstraints(), 1);
    EXPECT_NE(m_controller->GetConstraint(0), nullptr);
    static_cast<void>(first); // replaced by the reset; the sanitizers see any later use
}

TEST_F(eBodyWorldConstraintTest, ADisplacedPointGetsTheVelocityThatUndoesTheErrorInOneStep)
{
    struct Case {
        const char* name;
        mVec3 offset;
        mBasis basis;
        mVec3 error;
    };
    const Case cases[] = {
        {"centre", mVec3(0.0f), mBasis::Identity(), mVec3(0.1f, 0.2f, -0.3f)},
        {"arm", mVec3(0.5f, 0.0f, 0.25f), mBasis::Identity(), mVec3(0.0f, 0.0f, -0.4f)},
        {"turned arm", mVec3(0.0f, 0.5f, 0.0f), Turned(30.0f, 20.0f, 10.0f), mVec3(0.3f, -0.1f, 0.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_config->SetPositionOffset(c.offset);
        // The body gets its orientation before Rebuild() and keeps it when moved, so the error is
        // a pure shift, the same at the held point as at the centre.
        MoveBody(kStart, c.basis);
        Rebuild();
        const mVec3 anchor = Constraint().GetAnchor();
        mVec3 moved;
        moved.Add(kStart, c.error);
        MoveBody(moved, c.basis);
        EXPECT_TRUE(Constraint().Apply(kDt));
        mVec3 point;
        point.Add(anchor, c.error);
        mVec3 along = c.error;
        const float length = along.Normalize();
        // The held point must cover the whole error in one step: (0.1, 0.2, -0.3) is 0.374 long,
        // so the speed along it is -0.374 / kDt. The point's velocity is used because a push on an
        // arm also spins the body. Only the part along the error is checked, as such a push can
        // give the point some sideways speed too.
        EXPECT_NEAR(PointVelocity(point).Dot(along), -length / kDt, 1e-3f * length / kDt);
        m_body.SetLinearVelocity(mVec3(0.0f));
        m_body.SetAngularVelocity(mVec3(0.0f));
    }
}

TEST_F(eBodyWorldConstraintTest, TheAllowedBoxIsFreeAndOnlyTheErrorBeyondItIsUndone)
{
    m_config->SetAllowedDistance(mVec3(0.5f, 0.5f, 1.0f));
    Rebuild();
    // Offsets of 0.4, -0.45 and 0.9 lie within the limits of 0.5, 0.5 and 1.0. Apply() returns
    // true all the same: the result doesn't tell whether an impulse was needed.
    MoveBody(mVec3(0.4f, -0.45f, 100.9f));
    EXPECT_TRUE(Constraint().Apply(kDt));
    ExpectUntouched();

    MoveBody(mVec3(0.8f, 0.0f, 100.0f)); // 0.3 beyond the box along x
    EXPECT_TRUE(Constraint().Apply(kDt));
    // Only 0.8 - 0.5 = 0.3 is undone, which brings the body back to the edge of the box; undoing
    // all 0.8 would pull it to the anchor.
    EXPECT_NEAR(m_body.GetLinearVelocity().x, -0.3f / kDt, 1e-3f);
    EXPECT_EQ(m_body.GetLinearVelocity().y, 0.0f);
}

TEST_F(eBodyWorldConstraintTest, TheRotationLimitStopsTurningAwayOnlyBeyondTheAngle)
{
    m_config->SetConstrainPosition(false);
    m_config->SetConstrainRotation(true);
    m_config->SetMaxAngle(45.0f);
    struct Case {
        const char* name;
        float pitch; // degrees the body's z axis is tilted
        float spin; // about the body's x axis; positive tilts further
        bool limited;
    };
    // The limit is one-sided: beyond 45 degrees it stops a spin that tilts the body further, but
    // it neither corrects the tilt nor hinders a spin back.
    const Case cases[] = {
        {"within the angle", 30.0f, 1.0f, false},
        {"beyond, turning back", 60.0f, -1.0f, false},
        {"beyond, turning away", 60.0f, 1.0f, true},
    };
    for (const bool constrained : {true, false}) {
        m_config->SetConstrainRotation(constrained);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (constrained ? "" : ", rotation not constrained"));
            // The tilt is set before Rebuild() and still counts, so the angle is measured from the
            // configured axis in the world and not from the pose at the reset.
            MoveBody(kStart, Turned(0.0f, c.pitch, 0.0f));
            Rebuild();
            const mVec3 spin(c.spin, 0.0f, 0.0f);
            m_body.SetAngularVelocity(spin);
            m_body.SetLinearVelocity(mVec3(0.0f));
            EXPECT_TRUE(Constraint().Apply(kDt));
            if (!c.limited || !constrained) {
                EXPECT_EQ(m_body.GetAngularVelocity(), spin);
                EXPECT_EQ(m_body.GetLinearVelocity(), mVec3(0.0f));
                continue;
            }
            // The far point towards the reference no longer moves along the body axis.
            mOCS frame;
            m_controller->GetLocalToWorld(0, &frame);
            mVec3 axis;
            axis.Xform(mVec3(0.0f, 0.0f, 1.0f), frame.basis);
            mVec3 towards;
            // The two cross products leave the part of the world's z axis that is perpendicular to
            // the body axis. With no tilt the result would be zero and have no direction, but only
            // the case at 60 degrees gets here.
            towards.Cross(axis, mVec3(0.0f, 0.0f, 1.0f));
            towards.Cross(towards, axis);
            towards.Normalize();
            mVec3 lever;
            // At a distance of 100 a spin of 1 rad/s alone would move this point at 100 per
            // second, so a speed within 1e-3 leaves next to no turning.
            lever.AddScaled(kStart, towards, 100.0f);
            EXPECT_NEAR(PointVelocity(lever).Dot(axis), 0.0f, 1e-3f);
            EXPECT_LT(m_body.GetAngularVelocity().Length(), 1.0f);
        }
    }
}

TEST_F(eBodyWorldConstraintTest, ASleepingBodyIsLeftAlone)
{
    Rebuild();
    MoveBody(mVec3(1.0f, 0.0f, 100.0f));
    m_body.SetFlagsOnOff(eRigidBodyState::kAsleep, 0);
    // False means that the constraint was skipped. An error of 1 m must neither move the body nor
    // wake it.
    EXPECT_FALSE(Constraint().Apply(kDt));
    ExpectUntouched();
    EXPECT_NE(m_body.GetFlags() & eRigidBodyState::kAsleep, 0u);
}

TEST_F(eBodyWorldConstraintTest, AnImmovableBodyOrAZeroStepGetsNoImpulse)
{
    m_rig.config->SetInvMassAndInertia(0.0f, mVec3(0.0f));
    m_config->SetConstrainRotation(true);
    Rebuild();
    MoveBody(mVec3(1.0f, 0.0f, 100.0f), Turned(0.0f, 90.0f, 0.0f));
    // Tilted by 90 degrees and turning further, with its position 1 m off, the body gives both
    // parts something to undo. With no inverse mass or inertia, working out either impulse would
    // divide by 0.
    m_body.SetAngularVelocity(mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Constraint().Apply(kDt)); // K is 0 in both parts
    EXPECT_EQ(m_body.GetLinearVelocity(), mVec3(0.0f));
    EXPECT_EQ(m_body.GetAngularVelocity(), mVec3(1.0f, 0.0f, 0.0f));

    // Gives the body its mass back, so that the zero step alone is what prevents the impulse: 1 m
    // in 0 s has no finite speed.
    eSimulatedControllerTemplate::DeriveInvMass(m_rig.config, &m_ball);
    m_config->SetConstrainRotation(false);
    Rebuild();
    MoveBody(mVec3(1.0f, 0.0f, 100.0f));
    m_body.SetAngularVelocity(mVec3(0.0f));
    EXPECT_TRUE(Constraint().Apply(0.0f)); // no time to undo the error in
    ExpectUntouched();
}

TEST_F(eBodyWorldConstraintTest, ABodyIndexWithoutABodyDoesNothing)
{
    // The rig has one body, so 0 is the only index in range; these are below it, just past it and
    // far past it. The log capture has to exist before Rebuild(), which reports the bad index.
    for (const int index : {-1, 1, 40}) {
        SCOPED_TRACE(index);
        m_config->SetBodyIndex(index);
        const LogCapture log;
        Rebuild();
        EXPECT_TRUE(log.Contains("eBodyWorldConstraint"));
        MoveBody(mVec3(1.0f, 0.0f, 100.0f));
        EXPECT_FALSE(Constraint().Apply(kDt));
        Constraint().OnPositionChanged();
        ExpectUntouched();
    }
    m_config->SetBodyIndex(0);
    Rebuild();
    // Here the index is in range but the state has no body. The constraint was made while there
    // was one, so Apply() can't rely on what was true at the reset.
    m_controller->GetState(0)->SetBody(nullptr); // a collider the mesh lacks
    EXPECT_FALSE(Constraint().Apply(kDt));
    m_controller->GetState(0)->SetBody(&m_body);
}

TEST_F(eBodyWorldConstraintTest, SnappingReanchorsWhereTheBodyNowIs)
{
    Rebuild();
    MoveBody(mVec3(5.0f, 0.0f, 100.0f));
    // Without a new anchor, Apply() would pull the body back over the 5 m it was moved.
    m_controller->SnapConstraints();
    EXPECT_EQ(Constraint().GetAnchor(), mVec3(5.0f, 0.0f, 100.0f));
    EXPECT_TRUE(Constraint().Apply(kDt));
    ExpectUntouched();
}

TEST_F(eBodyWorldConstraintTest, TheSteppedWorldHoldsAConstrainedBodyAgainstGravity)
{
    m_controller->DisableGravity(false);
    // With the anchor above the centre, the body hangs from it and doesn't have to balance.
    m_config->SetPositionOffset(mVec3(0.0f, 0.0f, 0.5f)); // held at its top
    Rebuild();
    m_controller->Activate(m_rig.model);
    ASSERT_EQ(m_physics.GetFirstAwake(), m_controller);
    for (int i = 0; i < 60; ++i) {
        m_physics.Update(kFrame);
    }
    // Each sub-step falls about 1.5 g dt² before the next one pulls it back.
    EXPECT_LT(m_body.GetLocalToWorld().origin.Distance(kStart), 0.01f);

    // Control run: with the config gone, the same number of frames must let the body drop, which
    // shows that gravity was acting and the constraint was what held it.
    m_rig.tmpl.GetConstraintConfigs().RemoveAll();
    Rebuild();
    for (int i = 0; i < 60; ++i) {
        m_physics.Update(kFrame);
    }
    EXPECT_LT(m_body.GetLocalToWorld().origin.z, kStart.z - 1.0f) << "without the constraint it falls";
}

TEST_F(eBodyWorldConstraintConfigTest, ATemplateMakesItsConstraintAndMotorConfigsFromTheirStoredTypes)
{
    eRigidBodyControllerTemplate tmpl(nullptr);
    auto* const constraint = eBodyWorldConstraintConfig::New(cMemPool::GetGlobalPool(), &tmpl);
    constraint->SetMaxAngle(12.0f);
    tmpl.GetConstraintConfigs().Add(constraint);
    auto* const motor = eSimpleMotorConfig::New(cMemPool::GetGlobalPool(), &tmpl);
    motor->SetConfigName(cName("Fan"));
    motor->SetNoAcceleration(true);
    tmpl.GetMotorConfigs().Add(motor);

    // In a pool, which its lists make their elements in.
    eRigidBodyControllerTemplate& read = *eRigidBodyControllerTemplate::New(&m_pool, nullptr);
    ASSERT_TRUE(Read(read, [&](cFile& file) { tmpl.Write(file); }));
    ASSERT_EQ(read.GetConstraintConfigs().GetSize(), 1);
    ASSERT_EQ(read.GetMotorConfigs().GetSize(), 1);
    const ePhysicsConstraintConfig* const readConstraint = read.GetConstraintConfigs()[0];
    const ePhysicsMotorConfig* const readMotor = read.GetMotorConfigs()[0];
    // The template being read starts without configs, so their exact types have to come from the
    // stored data. The casts below rely on these two checks.
    ASSERT_TRUE(readConstraint->IsExactlyA(eBodyWorldConstraintConfig::Type()));
    ASSERT_TRUE(readMotor->IsExactlyA(eSimpleMotorConfig::Type()));
    EXPECT_EQ(readConstraint->GetOwner(), &read);
    EXPECT_EQ(static_cast<const eBodyWorldConstraintConfig*>(readConstraint)->GetMaxAngle(), 12.0f);
    EXPECT_EQ(readMotor->GetConfigName(), cName("Fan"));
    EXPECT_TRUE(static_cast<const eSimpleMotorConfig*>(readMotor)->HasNoAcceleration());
    delete &read;
}
