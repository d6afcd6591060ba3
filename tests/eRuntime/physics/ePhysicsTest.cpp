#include "eRuntime/physics/ePhysics.h"

#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/controller/eSimulatedMotor.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eCollisionPairSet.h"
#include "eRuntime/physics/eConstraintSolver.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/system/eConfigBase.h"

#include "support/ConfigTestSupport.h"
#include "support/CountingAllocator.h"

#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A controller that writes down the world's calls.
class tStepLog : public eSimulatedController {
public:
    // The log belongs to the test and is shared by several controllers, so their entries
    // interleave in the order in which the world made the calls.
    explicit tStepLog(std::vector<std::string>* log, const char* name) : eSimulatedController(nullptr), m_pLog(log), m_name(name) {}

    void AddExternalForces(float dt, float /*gravity*/) override
    {
        Note("forces");
        // The step length is kept as well, so a test can check how the frame's time was divided.
        m_dts.push_back(dt);
    }
    void IntegrateVelocity(float /*dt*/) override { Note("velocity"); }
    void ClearExternalForces() override { Note("clear"); }
    void IntegrateLocalToWorld(float /*dt*/) override { Note("frame"); }
    bool IsSleeping() const override { return sleeping; }

    void GetCullAABB(mBox* /*box*/, mVec3* /*centre*/) const override {}
    void PostUpdate(mOCS* /*modelFrame*/, eDynamicModel* /*model*/) const override {}

    // Set by the test before AddToUpdateList or UpdateController, which file the controller by
    // what IsSleeping returns at that moment.
    bool sleeping = false;
    std::vector<float> m_dts;

private:
    // Builds entries such as "a forces": the name, a space and the call.
    void Note(const char* what) { m_pLog->push_back(m_name + " " + what); }

    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// Walks a ring the way the world does: from the head along the previous links.
std::vector<eSimulatedController*> Ring(eSimulatedController* head)
{
    std::vector<eSimulatedController*> ring;
    for (eSimulatedController* at = head; at != nullptr;) {
        // Both directions must agree at every member, so a half-made link is caught even if the
        // walk itself comes out right.
        EXPECT_EQ(at->GetRingPrev()->GetRingNext(), at);
        ring.push_back(at);
        // The ring is closed, so the walk ends when the previous link leads back to the head. A
        // lone member links to itself and gives one entry; a null head gives an empty list.
        at = at->GetRingPrev() == head ? nullptr : at->GetRingPrev();
    }
    return ring;
}

void Configure(eConfigBase& config, int32_t pairs, int32_t nodes, int32_t contacts)
{
    // The properties are found by name, and a value that is refused fails the test here instead of
    // showing up later as a wrong size.
    EXPECT_TRUE(Property(config, "Collision Pairs").SetValue(config, pairs));
    EXPECT_TRUE(Property(config, "Collision Tree Nodes").SetValue(config, nodes));
    EXPECT_TRUE(Property(config, "Max Contacts").SetValue(config, contacts));
}

// Members are destroyed in reverse order, so the log outlives the world.
class ePhysicsStepTest : public ::testing::Test {
protected:
    std::vector<std::string> m_log;
    ePhysics m_physics;
};

} // namespace

TEST(ePhysicsTest, PoolSizeFollowsTheCollisionSizesAndTheRecordsOfThisBuild)
{
    // Per pair: the pair set's node; per node: the tree node; per contact: its record.
    const int64_t pair = sizeof(eCollisionPairSet::eNode);
    const int64_t node = sizeof(eDynamicAABBTreeNode<eRigidBodyState>);
    const int64_t contact = sizeof(eContactImpulse);
    // The alignment is added on top of the size, which leaves room to move the world up to an
    // aligned address.
    const int64_t world = sizeof(ePhysics) + alignof(ePhysics);
    struct Case {
        int32_t pairs, nodes, contacts;
        int64_t bytes;
    };
    // The division rounds down, so this many pairs still fit and one more does not. With made-up
    // sizes of 32 bytes a pair and 1,000 for the world it gives 67,108,832 pairs, or 2,147,483,624
    // bytes in all; another 32 would pass the limit of 2,147,483,647.
    const int32_t largest = static_cast<int32_t>((INT32_MAX - world) / pair);
    const Case cases[] = {
        {1000, 500, 1000, 1000 * pair + 500 * node + 1000 * contact + world}, // the defaults
        {1, 1, 1, pair + node + contact + world},
        {100000, 10000, 10000, 100000 * pair + 10000 * node + 10000 * contact + world},
        {largest, 0, 0, largest * pair + world}, // the largest that fits in 32 bits
        {largest + 1, 0, 0, 0}, // one more does not
        {-1, 500, 1000, 0},
    };
    for (const Case& c : cases) {
        // A new configuration for each case; it has to be alive while the sizes are asked for,
        // since without one the size is 0.
        eConfigBase config(nullptr);
        Configure(config, c.pairs, c.nodes, c.contacts);
        const LogCapture log;
        EXPECT_EQ(ePhysics::GetPhysicsMemPoolSize(), c.bytes) << c.pairs;
        EXPECT_EQ(eConfigBase::GetPhysicsMemPoolSize(), c.bytes) << c.pairs;
        // A message is expected exactly when the size is 0, so a refused configuration is reported
        // and a good one stays quiet.
        EXPECT_EQ(log.Messages().empty(), c.bytes != 0) << c.pairs;
    }
}

TEST(ePhysicsTest, NoConfigurationGivesNoPoolAndNoWorld)
{
    // The test means nothing if an earlier one left a configuration behind, so it stops here in
    // that case.
    ASSERT_EQ(eConfigBase::Get(), nullptr);
    const LogCapture log;
    EXPECT_EQ(ePhysics::GetPhysicsMemPoolSize(), 0);
    // Counted before Initialize is called, which may add messages of its own.
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_FALSE(ePhysics::Initialize()) << "start-up must stop instead of running without a world";
    EXPECT_EQ(ePhysics::Get(), nullptr);
    ePhysics::Uninitialize(); // without a world: nothing
}

TEST(ePhysicsTest, InitializeMakesTheWorldWithTheConfiguredTreeAndUninitializeEndsIt)
{
    eConfigBase config(nullptr);
    // The three sizes differ, so a node count and a contact count that were swapped would be
    // noticed below.
    Configure(config, 1000, 37, 23);
    ASSERT_TRUE(ePhysics::Initialize());
    ASSERT_NE(ePhysics::Get(), nullptr);
    EXPECT_EQ(ePhysics::Get()->GetBroadphase()->GetNodeAllocator().GetNumNodes(), 37);
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 23) << "the contact records";
    // The world must start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ePhysics::Get()) % 16, 0u);
    ePhysics::Uninitialize();
    EXPECT_EQ(ePhysics::Get(), nullptr);
    // Ending the world also empties the contact store, so a late request gets null and not a stale
    // record.
    EXPECT_EQ(eContactImpulseStore::Take(), nullptr);
}

// A store the configuration sizes beyond the memory to be had stops start-up: no exception,
// the reason logged, no world left behind, and the next start-up that fits succeeds.
TEST(ePhysicsTest, AStoreThatCannotBeAllocatedStopsStartUpWithoutAWorld)
{
    constexpr std::size_t kRefused = 16 << 20; // bytes: allocations from this size fail
    // The smallest count whose store reaches the refused size. For an element of 48 bytes:
    // 16,777,216 / 48 gives 349,525, plus one is 349,526, and those take 16,777,248 bytes.
    const auto countFilling = [](std::size_t elementBytes) { return int32_t(kRefused / elementBytes + 1); };
    struct Case {
        const char* store;
        int32_t pairs, nodes, contacts;
    };
    // Each case makes one store too large and leaves the other sizes at 1, so the start fails at a
    // different store each time.
    const Case cases[] = {
        {"pairs", countFilling(sizeof(eCollisionPairSet::eNode)), 1, 1},
        {"tree nodes", 1, countFilling(sizeof(eDynamicAABBTreeNode<eRigidBodyState>)), 1},
        {"constraint records", 1, 1, countFilling(sizeof(eConstraintRecord) * eConstraintSolver::kRecordsPerContact)},
    };
    for (const Case& c : cases) {
        eConfigBase config(nullptr);
        Configure(config, c.pairs, c.nodes, c.contacts);
        {
            const LogCapture log;
            // The refusal lasts until the end of this block. The same configuration then succeeds
            // below, which shows that the failed start left nothing in the way.
            const RefuseAllocations refuse(kRefused);
            EXPECT_FALSE(ePhysics::Initialize()) << c.store;
            EXPECT_EQ(ePhysics::Get(), nullptr) << c.store;
            EXPECT_GE(log.Messages().size(), 2u) << c.store << ": the store and the world";
        }
        ASSERT_TRUE(ePhysics::Initialize()) << c.store;
        EXPECT_NE(ePhysics::Get(), nullptr) << c.store;
        ePhysics::Uninitialize();
    }
}

TEST(ePhysicsTest, CountsStoreAtLeastOneAndGravityAnything)
{
    ePhysics physics;
    EXPECT_EQ(physics.GetTicksPerFrame(), 2);
    EXPECT_EQ(physics.GetSolveIterations(), 10);
    EXPECT_EQ(physics.GetUnembedIterations(), 10);
    EXPECT_EQ(physics.GetGravity(), 9.8f);
    // Counts below one are raised to one: -3 and 0 both become 1, while 5 is kept as it is.
    physics.SetTicksPerFrame(-3);
    physics.SetSolveIterations(0);
    physics.SetUnembedIterations(5);
    physics.SetGravity(0.0f);
    EXPECT_EQ(physics.GetTicksPerFrame(), 1);
    EXPECT_EQ(physics.GetSolveIterations(), 1);
    EXPECT_EQ(physics.GetUnembedIterations(), 5);
    // Zero gravity is a valid setting and is not replaced by the default.
    EXPECT_EQ(physics.GetGravity(), 0.0f);
}

TEST_F(ePhysicsStepTest, ControllersJoinTheRingOfTheirSleepAndMoveWhenItChanges)
{
    tStepLog a(&m_log, "a");
    tStepLog b(&m_log, "b");
    tStepLog c(&m_log, "c");
    c.sleeping = true;
    for (tStepLog* controller : {&a, &b, &c, &a}) { // a second add changes nothing
        m_physics.AddToUpdateList(controller);
    }
    // Walking along the previous links gives the order of adding, so a new member is linked next
    // to the head on its other side, and the head stays the first one added.
    EXPECT_EQ(Ring(m_physics.GetFirstAwake()), (std::vector<eSimulatedController*> {&a, &b}));
    EXPECT_EQ(Ring(m_physics.GetFirstSleeping()), (std::vector<eSimulatedController*> {&c}));

    m_physics.UpdateController(&b); // unchanged: stays
    EXPECT_EQ(Ring(m_physics.GetFirstAwake()), (std::vector<eSimulatedController*> {&a, &b}));
    a.sleeping = true;
    m_physics.UpdateController(&a);
    // The head itself has left the ring, so the next member, b, takes its place.
    EXPECT_EQ(Ring(m_physics.GetFirstAwake()), (std::vector<eSimulatedController*> {&b}));
    // A controller that changes rings joins the new one as a late arrival, behind c.
    EXPECT_EQ(Ring(m_physics.GetFirstSleeping()), (std::vector<eSimulatedController*> {&c, &a}));
    EXPECT_TRUE(a.GetSleepState());

    m_physics.RemoveFromUpdateList(&c);
    m_physics.RemoveFromUpdateList(&c); // not linked: nothing
    // Leaving a ring clears the links, which is how a second removal can tell that there is
    // nothing to do.
    EXPECT_EQ(c.GetRingNext(), nullptr);
    EXPECT_EQ(Ring(m_physics.GetFirstSleeping()), (std::vector<eSimulatedController*> {&a}));
    m_physics.RemoveFromUpdateList(&a);
    m_physics.RemoveFromUpdateList(&b);
    EXPECT_EQ(m_physics.GetFirstAwake(), nullptr);
    EXPECT_EQ(m_physics.GetFirstSleeping(), nullptr);
}

TEST_F(ePhysicsStepTest, AFrameRunsItsSubStepsInOrderWithEqualLengths)
{
    tStepLog a(&m_log, "a");
    tStepLog b(&m_log, "b");
    m_physics.AddToUpdateList(&a);
    m_physics.AddToUpdateList(&b);
    // The frame number is static and carries over from earlier tests, so the difference is checked
    // and not the value.
    const uint16_t frame = ePhysics::GetPhysicsFrame();
    m_physics.Update(cTimeValue(20)); // 1/30 s in two ticks
    EXPECT_EQ(static_cast<uint16_t>(ePhysics::GetPhysicsFrame() - frame), 2);
    ASSERT_EQ(a.m_dts.size(), 2u);
    EXPECT_FLOAT_EQ(a.m_dts[0], 1.0f / 60.0f);
    // Forces and velocity are done controller by controller, and the frames follow in a second
    // pass, so every velocity is integrated before the first body moves.
    const std::vector<std::string> oneTick {"a forces", "a velocity", "b forces", "b velocity", "a clear", "a frame", "b clear", "b frame"};
    std::vector<std::string> twoTicks = oneTick;
    twoTicks.insert(twoTicks.end(), oneTick.begin(), oneTick.end());
    EXPECT_EQ(m_log, twoTicks);
    EXPECT_FALSE(m_physics.IsUpdating());

    m_log.clear();
    m_physics.Update(cTimeValue(0)); // no time still steps, with dt 0
    EXPECT_EQ(a.m_dts.back(), 0.0f);
    EXPECT_EQ(m_log.size(), twoTicks.size());
    // The controllers are destroyed before the fixture's world, so they are unlinked first and the
    // ring keeps no pointer to them.
    m_physics.RemoveFromUpdateList(&a);
    m_physics.RemoveFromUpdateList(&b);
}

TEST_F(ePhysicsStepTest, AnIdleWorldDoesNotStepAndTheFrameNumberSkipsZero)
{
    tStepLog sleeper(&m_log, "s");
    sleeper.sleeping = true;
    m_physics.AddToUpdateList(&sleeper);
    // With no controller awake, Update makes no calls and leaves the frame number alone.
    const uint16_t frame = ePhysics::GetPhysicsFrame();
    m_physics.Update(cTimeValue(20));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(ePhysics::GetPhysicsFrame(), frame);
    m_physics.RemoveFromUpdateList(&sleeper);

    tStepLog awake(&m_log, "a");
    m_physics.AddToUpdateList(&awake);
    m_physics.SetTicksPerFrame(1);
    std::vector<uint16_t> frames;
    // A 16-bit number has 65,536 values, so 70,000 single-tick updates pass the wrap at least once
    // wherever the count starts.
    for (int i = 0; i < 70000; ++i) {
        m_physics.Update(cTimeValue(1));
        frames.push_back(ePhysics::GetPhysicsFrame());
    }
    for (size_t i = 1; i < frames.size(); ++i) {
        ASSERT_NE(frames[i], 0) << i;
        // After 65535 comes 1, because 0 is left out.
        ASSERT_EQ(frames[i], frames[i - 1] == 65535 ? 1 : frames[i - 1] + 1) << i;
    }
    m_physics.RemoveFromUpdateList(&awake);
}

TEST_F(ePhysicsStepTest, BipedContactsAreKeptOnceAndNeverBeyondTheTable)
{
    eRigidBodyState a;
    eRigidBodyState b;
    m_physics.AddExternalContact(&a, &b, mVec3(1.0f, 2.0f, 3.0f), mVec3(0.0f, 0.0f, 1.0f));
    // A millionth away on x and z is taken as the same point, even though the normal differs, so
    // nothing is added.
    m_physics.AddExternalContact(&a, &b, mVec3(1.0f + 1e-6f, 2.0f, 3.0f - 1e-6f), mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_physics.GetNumExternalContacts(), 1);
    // A ten-thousandth away is far enough to count as a new contact.
    m_physics.AddExternalContact(&a, &b, mVec3(1.0f + 1e-4f, 2.0f, 3.0f), mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_physics.GetNumExternalContacts(), 2);
    // These points lie a whole unit apart, so none is dropped as a repeat, and twice the table's
    // size is sure to fill it.
    for (int i = 0; i < 2 * ePhysics::kMaxExternalContacts; ++i) {
        m_physics.AddExternalContact(&a, &b, mVec3(static_cast<float>(i) + 10.0f, 0.0f, 0.0f), mVec3(0.0f));
    }
    EXPECT_EQ(m_physics.GetNumExternalContacts(), ePhysics::kMaxExternalContacts);
    // The first entry still has its first normal: neither the near repeat nor the overflow wrote
    // over it.
    EXPECT_EQ(m_physics.GetExternalContact(0).normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_physics.GetExternalContact(0).bodyB, &b);

    m_physics.Update(cTimeValue(20)); // reported contacts alone make the world step
    // The contacts last for one Update; they have to be reported again for the next.
    EXPECT_EQ(m_physics.GetNumExternalContacts(), 0);
}

namespace {

// A motor that writes down when the world applies it.
class tLogMotor : public eSimulatedMotor {
public:
    tLogMotor(std::vector<std::string>* log, const char* name) : eSimulatedMotor(nullptr), m_pLog(log), m_name(name) {}

    bool Apply(float /*dt*/) override
    {
        m_pLog->push_back(m_name + " motor");
        // The result is the same on every call, so the log depends just on when the world applies
        // the motor.
        return true;
    }
    void Initialize(const ePhysicsMotorConfig* /*config*/, eSimulatedController* /*controller*/) override {}

private:
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

} // namespace

TEST_F(ePhysicsStepTest, LinkedMotorsRunFirstInEverySubStepAndALinkedMotorAloneMakesItStep)
{
    tLogMotor first(&m_log, "m1");
    tLogMotor second(&m_log, "m2");
    m_physics.AddMotor(&first);
    m_physics.AddMotor(&second);
    m_physics.SetTicksPerFrame(1);
    m_physics.Update(cTimeValue(20));
    // No controller is linked yet, so the motors alone brought about this sub-step, and they ran
    // in the order in which they were added.
    EXPECT_EQ(m_log, (std::vector<std::string> {"m1 motor", "m2 motor"}));

    m_log.clear();
    tStepLog a(&m_log, "a");
    m_physics.AddToUpdateList(&a);
    m_physics.Update(cTimeValue(20));
    // Both motors come before the first controller's forces, so what they apply is there when the
    // velocities are integrated.
    EXPECT_EQ(m_log, (std::vector<std::string> {"m1 motor", "m2 motor", "a forces", "a velocity", "a clear", "a frame"}));
    m_physics.RemoveFromUpdateList(&a);
    m_physics.RemoveMotor(&first);
    // Removing the head passes its place on to the motor that is left.
    EXPECT_EQ(m_physics.GetFirstMotor(), &second);
} // second leaves the ring as it is destroyed
