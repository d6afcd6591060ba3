/*
 * Checks a motor that spins a body about an axis, from its stored config to its effect on the body
 * and its place in the world's motor ring. Tests add motor configs to the controller's template
 * and call Rebuild, which makes the motors from them; motor pointers taken before a rebuild are
 * void after it. A motor reads its config when it is applied, so an axis or speed changed later
 * takes effect without a rebuild. The config tests write blocks by hand, version by version, and
 * compare what is read.
 */
#include "eRuntime/physics/controller/eSimpleMotor.h"

#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

#include "BallWorldTest.h"
#include "ConfigBlockTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The rig's ball driven by the motors of the controller's template, without gravity.
class eSimpleMotorTest : public BallWorldTest {
protected:
    void SetUp() override
    {
        BallWorldTest::SetUp();
        m_controller->DisableGravity(true);
    }
    // The index must be in range, since GetMotor returns null for others and the result is
    // dereferenced here.
    eSimulatedMotor& Motor(int index) { return *m_controller->GetMotor(index); }
    // The world's motor ring as the world walks it: the head, then along the previous links.
    std::vector<eSimulatedMotor*> Ring() const
    {
        std::vector<eSimulatedMotor*> ring;
        eSimulatedMotor* const head = m_physics.GetFirstMotor();
        // An empty ring ends at once on its null head, and a ring of one ends after a single pass,
        // because its previous link leads back to the head.
        for (eSimulatedMotor* at = head; at != nullptr;) {
            // Checks the links in both directions, as a walk along one of them would miss a broken
            // link in the other.
            EXPECT_EQ(at->GetRingPrev()->GetRingNext(), at);
            ring.push_back(at);
            at = at->GetRingPrev() == head ? nullptr : at->GetRingPrev();
        }
        return ring;
    }
    // Gives the motors in index order, which differs from the order of the ring.
    std::vector<eSimulatedMotor*> Motors() const
    {
        std::vector<eSimulatedMotor*> motors;
        for (int i = 0; i < m_controller->GetNumMotors(); ++i) {
            motors.push_back(m_controller->GetMotor(i));
        }
        return motors;
    }
};

class eSimpleMotorConfigTest : public ConfigBlockTest {};

} // namespace

TEST_F(eSimpleMotorConfigTest, EveryVersionReadsItsFieldsAndOlderOnesKeepTheDefaultBooleans)
{
    struct Case {
        unsigned int version;
        bool initiallyActive; // after the read; the block holds false
        bool noAcceleration; // the block holds true
    };
    // The written booleans are the opposite of the defaults, so each row shows which of them its
    // version stores. Version 1 stores neither and keeps true and false, version 2 stores the
    // first, version 3 both.
    const Case cases[] = {{1, true, false}, {2, false, false}, {3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        eSimpleMotorConfig read(nullptr);
        ASSERT_TRUE(Read(read, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            {
                // The inner scope ends the base class's block, which holds the name, before the
                // motor's own fields follow in the outer block.
                cWriteBlock base(file, 1);
                cName("Wheel").Write(base);
            }
            // Three floats for the axis, then the maximum velocity and the acceleration; the
            // integer after them is the body index. The order has to match the reader's.
            for (const float value : {1.0f, 0.0f, 0.0f, 90.0f, 2.5f}) {
                block.Write(value);
            }
            block.Write(2);
            if (c.version >= 2) {
                block.Write(false);
            }
            if (c.version >= 3) {
                block.Write(true);
            }
        }));
        EXPECT_EQ(read.GetConfigName(), cName("Wheel"));
        EXPECT_EQ(read.GetAxis(), mVec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(read.GetMaxVelocity(), 90.0f);
        EXPECT_EQ(read.GetAcceleration(), 2.5f);
        EXPECT_EQ(read.GetBodyIndex(), 2);
        EXPECT_EQ(read.IsInitiallyActive(), c.initiallyActive);
        EXPECT_EQ(read.HasNoAcceleration(), c.noAcceleration);

        // Whatever version was read, writing it again must store both booleans, or the second read
        // would fall back to the defaults.
        eSimpleMotorConfig again(nullptr);
        ASSERT_TRUE(Read(again, [&](cFile& file) { read.Write(file); }));
        EXPECT_EQ(again.GetMaxVelocity(), 90.0f);
        EXPECT_EQ(again.IsInitiallyActive(), c.initiallyActive);
        EXPECT_EQ(again.HasNoAcceleration(), c.noAcceleration);
    }

    // If the reader took fields from a version it doesn't know, the 3 would show up as the x of
    // the axis. The values checked below are the defaults, and the spin tests rely on the z axis
    // and the 45.
    eSimpleMotorConfig refused(nullptr);
    EXPECT_FALSE(Read(refused, [](cFile& file) {
        cWriteBlock block(file, 4);
        block.Write(3.0f);
    }));
    EXPECT_EQ(refused.GetAxis(), mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(refused.GetMaxVelocity(), 45.0f);
    EXPECT_EQ(refused.GetAcceleration(), 0.1f);
    EXPECT_EQ(refused.GetInstanceType(), eSimpleMotor::Type());
}

TEST_F(eSimpleMotorConfigTest, PropertiesShowTheAccelerationOnlyWhileItIsUsed)
{
    const cPropertyGroup* const general = eSimpleMotorConfig::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), ePhysicsMotorConfig::Properties());
    for (const char* name : {"Body Index", "Axis", "Maximum Velocity", "Acceleration", "Initially Active", "No Acceleration"}) {
        EXPECT_NE(general->FindProperty(name), nullptr) << name;
    }
    EXPECT_STREQ(general->FindProperty("Body Index")->GetDescription(), "Index of the body to be constrained");
    EXPECT_EQ(general->FindProperty("Acceleration")->GetParams()->maximum, 99999.0);
    eSimpleMotorConfig config(nullptr);
    // Applicability is asked of a given config, so the same property answers differently once the
    // flag on that config changes.
    EXPECT_TRUE(general->FindProperty("Acceleration")->IsApplicable(config));
    config.SetNoAcceleration(true);
    EXPECT_FALSE(general->FindProperty("Acceleration")->IsApplicable(config));
}

TEST_F(eSimpleMotorTest, WithoutAccelerationTheSpinIsSetToTheMaximumTimesTheStep)
{
    eSimpleMotorConfig* const config = AddMotor("Fan");
    config->SetNoAcceleration(true);
    Rebuild();
    for (const mVec3& axis : {mVec3(0.0f, 0.0f, 1.0f), mVec3(0.6f, 0.0f, 0.8f)}) {
        config->SetAxis(axis);
        // Starts with spin on all three axes, since the motor has to replace the whole vector and
        // not add to it or keep the parts off its axis.
        m_body.SetAngularVelocity(mVec3(1.0f, -2.0f, 3.0f));
        EXPECT_TRUE(Motor(0).Apply(1.0f / 120.0f));
        mVec3 expected;
        // The default maximum of 45 times a step of 1/120 is 0.375. For the tilted unit axis that
        // gives (0.225, 0, 0.3).
        expected.Scale(axis, 0.375f);
        EXPECT_TRUE(m_body.GetAngularVelocity().ApproxEqual(expected, 1e-6f)) << axis.x;
    }
}

TEST_F(eSimpleMotorTest, AnInactiveOrUnboundMotorChangesNothing)
{
    eSimpleMotorConfig* const config = AddMotor("Fan");
    config->SetInitiallyActive(false);
    // Without acceleration an applied motor sets the spin outright, so a motor that wrongly ran
    // would be plain to see.
    config->SetNoAcceleration(true);
    AddMotor("Drum")->SetBodyIndex(3);
    // Has to exist before Rebuild, because the body index is checked, and the message logged,
    // while the motors are made.
    const LogCapture log;
    Rebuild();
    EXPECT_TRUE(log.Contains("eSimpleMotor: body index 3"));
    EXPECT_FALSE(Motor(0).IsActive());
    // A motor without a valid body still counts as active; what stops it is the missing body, not
    // its state.
    EXPECT_TRUE(Motor(1).IsActive());
    for (eSimulatedMotor* motor : Motors()) {
        // Apply also returns true when it did nothing, so the result does not tell whether the
        // body was driven.
        EXPECT_TRUE(motor->Apply(kDt));
    }
    EXPECT_EQ(m_body.GetAngularVelocity(), mVec3(0.0f));
    EXPECT_EQ(m_controller->GetState(0)->GetTorque(), mVec3(0.0f));

    // Now active and with a valid index, so the missing body is the one thing left to hold it
    // back.
    Motor(0).Activate(true);
    m_controller->GetState(0)->SetBody(nullptr); // a collider the mesh lacks
    EXPECT_TRUE(Motor(0).Apply(kDt));
    m_controller->GetState(0)->SetBody(&m_body);
    EXPECT_EQ(m_body.GetAngularVelocity(), mVec3(0.0f));
}

TEST_F(eSimpleMotorTest, TheTorqueAcceleratesTowardsTheTopSpinAndDampsOtherAxes)
{
    eSimpleMotorConfig* const config = AddMotor("Wheel");
    config->SetAcceleration(1.0f);
    Rebuild();
    m_controller->Activate(m_rig.model);
    // This spin lies across the motor's default z axis, so it has to fade while the z spin builds
    // up. It is set after Activate so that activation can't change it.
    m_body.SetAngularVelocity(mVec3(1.0f, 0.0f, 0.0f));
    const float top = 45.0f * kDt;
    float previous = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        m_physics.Update(kFrame);
        const float spin = m_body.GetAngularVelocity().z;
        // The spin may not drop between frames and may not pass the top by more than rounding, so
        // an overshoot that swings back fails here even if the end value is right.
        ASSERT_GE(spin, previous) << frame;
        ASSERT_GT(spin, 0.0f) << frame;
        ASSERT_LE(spin, top + 1e-5f) << frame;
        previous = spin;
    }
    EXPECT_NEAR(previous, top, 1e-3f);
    EXPECT_NEAR(m_body.GetAngularVelocity().x, 0.0f, 1e-3f);

    // No top spin: the torque has no finite value, so none is applied.
    config->SetMaxVelocity(0.0f);
    // From rest, a torque of any size, even one that is not finite, would leave a spin other than
    // zero.
    m_body.SetAngularVelocity(mVec3(0.0f));
    m_physics.Update(kFrame);
    EXPECT_EQ(m_body.GetAngularVelocity(), mVec3(0.0f));
}

TEST_F(eSimpleMotorTest, ActivationLinksTheMotorsAndTheWorldStepsForThemAlone)
{
    AddMotor("A");
    AddMotor("B");
    // Initially inactive motors are linked too: C appears in the ring below like the others.
    AddMotor("C")->SetInitiallyActive(false);
    Rebuild();
    EXPECT_EQ(m_controller->GetMotorIndex(cName("B")), 1);
    // An unknown name gives -1, and GetMotor answers both -1 and one past the end with null.
    EXPECT_EQ(m_controller->GetMotorIndex(cName("D")), -1);
    EXPECT_EQ(m_controller->GetMotor(-1), nullptr);
    EXPECT_EQ(m_controller->GetMotor(3), nullptr);
    EXPECT_TRUE(Ring().empty()) << "linked only while active";

    m_controller->Activate(m_rig.model);
    const std::vector<eSimulatedMotor*> motors = Motors();
    // A new motor goes in just behind the head on the previous link. A is the head, B follows it,
    // then C comes between them, so the walk gives A, C, B.
    EXPECT_EQ(Ring(), (std::vector<eSimulatedMotor*> {motors[0], motors[2], motors[1]})) << "head, then newest first";
    m_physics.AddMotor(motors[1]); // linked already: nothing
    EXPECT_EQ(Ring().size(), 3u);

    // A sleeping body alone would leave the world idle; a linked motor makes it step.
    m_controller->ForceSleepState(true);
    // The counter moves when the world steps. It has 16 bits and may wrap, so the tests compare
    // for inequality and not for a larger value.
    const uint16_t frame = ePhysics::GetPhysicsFrame();
    m_physics.Update(kFrame);
    EXPECT_NE(ePhysics::GetPhysicsFrame(), frame);

    m_controller->Deactivate(m_rig.model);
    EXPECT_TRUE(Ring().empty());
    for (eSimulatedMotor* motor : motors) {
        EXPECT_FALSE(motor->IsLinked());
    }
    m_physics.RemoveMotor(motors[0]); // not linked: nothing
    // With neither motors nor an awake controller linked, the world has nothing to step and the
    // counter stands still.
    const uint16_t idle = ePhysics::GetPhysicsFrame();
    m_physics.Update(kFrame);
    EXPECT_EQ(ePhysics::GetPhysicsFrame(), idle);
}

TEST_F(eSimpleMotorTest, ResettingAnActiveControllerReplacesItsMotorsInTheRing)
{
    AddMotor("A");
    AddMotor("B");
    Rebuild();
    m_controller->Activate(m_rig.model);
    // The second pass replaces motors that were themselves made by a reset on an active
    // controller.
    for (int reset = 0; reset < 2; ++reset) {
        Rebuild();
        // Fetched again after each rebuild, as the old motors are gone. A ring of exactly two that
        // holds both new ones has no room for an old one.
        const std::vector<eSimulatedMotor*> motors = Motors();
        const std::vector<eSimulatedMotor*> ring = Ring();
        ASSERT_EQ(ring.size(), 2u) << reset;
        EXPECT_NE(std::find(ring.begin(), ring.end(), motors[0]), ring.end());
        EXPECT_NE(std::find(ring.begin(), ring.end(), motors[1]), ring.end());
        m_physics.Update(kFrame); // walks the ring: a destroyed motor in it would be read
    }

    // Changing the template alone leaves the ring as it is; the rebuild that follows drops the
    // motor whose config is gone.
    m_rig.tmpl.GetMotorConfigs().SetSize(1);
    Rebuild();
    EXPECT_EQ(Ring(), (std::vector<eSimulatedMotor*> {m_controller->GetMotor(0)})) << "the dropped one left";
    m_rig.tmpl.GetMotorConfigs().RemoveAll();
    Rebuild();
    EXPECT_TRUE(Ring().empty());
}

TEST_F(eSimpleMotorTest, ACopyOfAMotorIsInNoRing)
{
    AddMotor("A");
    Rebuild();
    m_controller->Activate(m_rig.model);
    cBase* const copy = Motor(0).Copy(&m_rig.pool, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsExactlyA(eSimpleMotor::Type()));
    auto* const motor = static_cast<eSimpleMotor*>(copy);
    EXPECT_FALSE(motor->IsLinked());
    // The copy shares the original's config and keeps its active state, but takes none of its ring
    // links. Otherwise deleting it would unlink the original, which the last check rules out.
    EXPECT_EQ(motor->GetConfig(), Motor(0).GetConfig());
    EXPECT_TRUE(motor->IsActive());
    delete copy;
    EXPECT_EQ(Ring().size(), 1u);
}
