// The people's heat sensor: the eight directions about the owner's frame, passive emission
// averaged over fifteen updates, active queries shown one update later, insulation, water
// from one side, the reset, the copy and the sensor an entity makes from its template.

#include "FireTestSupport.h"
#include "value/NumberTestSupport.h"
#include "HumanTestSupport.h"

#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

namespace {

// Drives the heat sensors of people, mostly by calls on the sensor itself and in places through
// g_FireMgr. Heat comes in by emission or by query, loses strength with distance, has the
// insulation taken off and is filed under one of eight directions in a ring of slots. Update moves
// the ring on, and GetReceivedHeat gives the reading of that update, so the order of applying and
// updating decides what a test sees. The people share one template: its radius and active flag
// reach a sensor when it is made or reset, so tests set them before calling Person.
constexpr float kHumanFrame = 1.0f / 30.0f;

// The offset of length distance at angle degrees counter-clockwise from the front of frame.
mVec3 OffsetAt(const mOCS& frame, float degrees, float distance)
{
    const float radians = degrees / 57.29578f;
    // Positive angles turn towards minus basis[0], the left side. At 90 degrees the sine is 1 and
    // the offset is -basis[0] times distance; at 0 degrees it is basis[1] times distance, straight
    // ahead. The result is relative and leaves out the frame's origin.
    mVec3 side = frame.basis[0];
    side *= -std::sin(radians) * distance;
    mVec3 ahead = frame.basis[1];
    ahead *= std::cos(radians) * distance;
    mVec3 offset;
    offset.Add(side, ahead);
    return offset;
}

mVec3 Plus(const mVec3& a, const mVec3& b)
{
    mVec3 sum;
    sum.Add(a, b);
    return sum;
}

class gcFireContHumanTest : public HumanFireTest {
protected:
    gcFireContHumanTest() { m_frustum.SetFOV(120.0f, 120.0f, 0.1f, 1000.0f); }
    ~gcFireContHumanTest() override
    {
        // The neighbours come from m_pool, a member, so they are deleted in the destructor's body,
        // before the members go.
        for (tFireCont* neighbour : m_neighbours) {
            delete neighbour;
        }
    }

    // Every slot's value of direction.
    static std::vector<float> Column(const gcFireContHuman& sensor, int direction)
    {
        std::vector<float> column;
        for (int slot = 0; slot < gcFireContHuman::kSlotCount; ++slot) {
            column.push_back(sensor.GetSlotHeat(slot, direction));
        }
        return column;
    }
    // EXPECT_EQ compares these floats exactly, so a test passes a value that has no rounding, such
    // as 0.5, or one computed by the same division as the sensor's share.
    static std::vector<float> Filled(float value) { return std::vector<float>(gcFireContHuman::kSlotCount, value); }

    // A burning dynamic-object neighbour whose box is box, with one node of heat rate 10
    // and radius 1 at node.
    tFireCont* BurningNeighbour(const mBox& box, const mVec3& node)
    {
        tFireCont* const neighbour = tFireCont::New(&m_pool, nullptr);
        neighbour->SetAABBox(box);
        neighbour->Join(gcFireCont::kDynamicObject);
        // The node gets its heat rate and radius directly, without a flame template. push_back
        // stores a copy, so the fields have to be set before it.
        gcFireNode burning;
        burning.m_localToWorld.origin = node;
        burning.m_bBurning = true;
        burning.m_fHeatRate = 10.0f;
        burning.m_fRadius = 1.0f;
        neighbour->m_nodes.push_back(burning);
        m_neighbours.push_back(neighbour);
        return neighbour;
    }
    void StepHumans(float seconds)
    {
        // Just the manager of the human kind is stepped. The burning neighbours belong to another
        // kind and so emit nothing of their own accord; heat that shows up was asked for by a
        // sensor.
        g_FireMgr.GetManager(gcFireCont::kHuman)->Update(seconds, seconds, mOCS::Identity(), m_frustum);
    }

    cDynamicMemPool m_pool {"gcFireContHumanTest", 256 * 1024, 0};
    mFrustum m_frustum;
    std::vector<tFireCont*> m_neighbours;
};

TEST_F(gcFireContHumanTest, EachDirectionCoversFortyFiveDegreesAboutItsAxisInTheOwnersFrame)
{
    const mOCS frame = FacingFrame(mVec3(5.0f, -3.0f, 1.0f), 90.0f); // front along world -x
    gcEntity* const person = Person("Walker", frame.origin, 90.0f);
    const gcFireContHuman& sensor = Sensor(*person);
    // Each direction is 45 degrees wide and centred on its axis, so the borders lie at 22.5
    // degrees and every 45 from there. 22.4 / 45 rounds to 0 and 22.6 / 45 to 1; 157.4 still
    // belongs to 3, and 202.6 already to 5. -22.6 is 337.4, which wraps round to 7.
    const struct {
        float degrees; // counter-clockwise from the front
        int direction;
    } cases[] = {
        {0.0f, 0}, {45.0f, 1}, {90.0f, 2}, {135.0f, 3}, {180.0f, 4}, {225.0f, 5}, {270.0f, 6}, {315.0f, 7},
        {22.4f, 0}, {22.6f, 1}, {-22.4f, 0}, {-22.6f, 7}, {157.4f, 3}, {202.6f, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sensor.GetHeatDirIndex(OffsetAt(frame, c.degrees, 3.0f)), c.direction) << c.degrees;
    }
    EXPECT_EQ(sensor.GetHeatDirIndex(Plus(OffsetAt(frame, 90.0f, 1.0f), mVec3(0.0f, 0.0f, 50.0f))), 2)
        << "height does not count";
    // An offset without a horizontal part has no angle. Heat at the person's feet or straight
    // overhead counts as coming from the front, and later tests rely on this when they apply heat
    // at the owner's own position.
    EXPECT_EQ(sensor.GetHeatDirIndex(mVec3(0.0f, 0.0f, 0.0f)), gcFireContHuman::kFront);
    EXPECT_EQ(sensor.GetHeatDirIndex(mVec3(0.0f, 0.0f, 4.0f)), gcFireContHuman::kFront);
    EXPECT_EQ(sensor.GetHeatDirIndex(mVec3(kNaN, 1.0f, 0.0f)), gcFireContHuman::kFront) << "no index past the ring";
}

TEST_F(gcFireContHumanTest, EmittedHeatIsAFifteenthInEverySlotUntilTheFifteenthUpdate)
{
    gcEntity* const person = Person("Walker", mVec3(2.0f, 2.0f, 0.0f));
    gcFireContHuman& sensor = Sensor(*person);
    // Reach: detection radius 1 + heat radius 1; at distance 1: (1 - 1/4) × 32 - insulation 1.
    sensor.ApplyEmittedHeat(32.0f, mVec3(1.0f, 2.0f, 0.0f), 1.0f);
    const float heat = 23.0f;
    EXPECT_EQ(Column(sensor, gcFireContHuman::kRight), Filled(0.0f));
    EXPECT_EQ(Column(sensor, gcFireContHuman::kLeft), Filled(heat / 15.0f));
    // The ring starts at slot 0 and each update moves one on. Fourteen updates pass slots 1 to 14
    // with a fifteenth of the heat in each; the next one is back at slot 0, whose share is gone by
    // then.
    for (int update = 1; update < gcFireContHuman::kSlotCount; ++update) {
        sensor.Update(0.03f, 0.03f);
        ASSERT_FLOAT_EQ(sensor.GetReceivedHeat(), heat / 15.0f) << update;
        ASSERT_FLOAT_EQ(sensor.GetReceivedHeatDir(gcFireContHuman::kLeft), heat / 15.0f) << update;
    }
    sensor.Update(0.03f, 0.03f);
    EXPECT_EQ(sensor.GetReceivedHeat(), 0.0f);

    sensor.ApplyEmittedHeat(100.0f, mVec3(4.0f, 2.0f, 0.0f), 0.0f); // at the reach: outside
    sensor.ApplyEmittedHeat(1.0f, mVec3(2.0f, 2.0f, 0.0f), 1.0f); // all of it insulated
    // A NaN that got into a slot would make the comparison with zero below fail, as NaN equals
    // nothing.
    sensor.ApplyEmittedHeat(kNaN, mVec3(2.0f, 2.0f, 0.0f), 1.0f);
    for (int direction = 0; direction < gcFireContHuman::kDirectionCount; ++direction) {
        EXPECT_EQ(Column(sensor, direction), Filled(0.0f)) << direction;
    }
}

TEST_F(gcFireContHumanTest, AnActiveSensorIgnoresEmissionAndShowsQueriedHeatOneUpdateLaterForOneUpdate)
{
    SetTemplate("Active Detection", true);
    SetTemplate("Insulation", 30.0f); // a thirtieth while active: 1
    gcEntity* const person = Person("Walker");
    gcFireContHuman& sensor = Sensor(*person);
    ASSERT_TRUE(sensor.IsActiveDetection());
    sensor.ApplyEmittedHeat(50.0f, mVec3(0.0f, 0.0f, 0.0f), 1.0f);
    // 5 less the active insulation of 1 gives the 4 expected below. The emission of 50 just before
    // would swamp that reading if the sensor took it in.
    sensor.ApplyHeat(5.0f, mVec3(0.0f, 0.0f, 0.0f), 1.0f, true);
    sensor.ApplyHeat(1.0f, mVec3(0.0f, 0.0f, 0.0f), 1.0f, true); // no more than the insulation
    EXPECT_EQ(sensor.GetReceivedHeat(), 0.0f);
    const std::vector<float> readings = [&] {
        std::vector<float> read;
        for (int update = 0; update < 3; ++update) {
            sensor.Update(0.03f, 0.03f);
            read.push_back(sensor.GetReceivedHeatDir(gcFireContHuman::kFront));
        }
        return read;
    }();
    EXPECT_EQ(readings, (std::vector<float> {4.0f, 0.0f, 0.0f}));
}

TEST_F(gcFireContHumanTest, ItsManagerUpdatesItAndAnActiveSensorAsksTheNeighboursItsBoxMeets)
{
    SetTemplate("Active Detection", true);
    SetTemplate("Insulation", 0.0f);
    SetTemplate("Detection Radius", 2.0f);
    gcEntity* const active = Person("Asker");
    // The template is shared, so the order matters: the asker was made while the flag was set and
    // stays active, and the person made after this line is passive.
    SetTemplate("Active Detection", false);
    gcEntity* const passive = Person("Listener", mVec3(0.0f, 1.0f, 0.0f));
    // The node 1 m behind the asker: reach 2 + 1, (1 - 1/9) × 10 heat rate × 0.03 s.
    BurningNeighbour(mBox(mVec3(-1.0f, -2.0f, 0.0f), mVec3(1.0f, -1.0f, 1.0f)), mVec3(0.0f, -1.0f, 0.0f));
    BurningNeighbour(mBox(mVec3(40.0f, 0.0f, 0.0f), mVec3(41.0f, 1.0f, 1.0f)), mVec3(40.5f, 0.5f, 0.5f));

    StepHumans(kHumanFrame);
    EXPECT_EQ(Sensor(*active).GetCurSlot(), 1) << "each sensor updated once";
    EXPECT_EQ(Sensor(*passive).GetCurSlot(), 1);
    EXPECT_EQ(Sensor(*active).GetReceivedHeat(), 0.0f) << "it shows at the next update";
    StepHumans(kHumanFrame);
    // The time in the product is 0.03 and not the 1/30 of the step: 8/9 × 10 × 0.03 is about
    // 0.267, whereas 1/30 would give about 0.296, well outside the float tolerance.
    EXPECT_FLOAT_EQ(Sensor(*active).GetReceivedHeatDir(gcFireContHuman::kBack), 8.0f / 9.0f * 10.0f * 0.03f);
    EXPECT_FLOAT_EQ(Sensor(*active).GetReceivedHeat(), 8.0f / 9.0f * 10.0f * 0.03f) << "not the far neighbour";
    // The listener's box runs from y -1 to 3 and so touches the near neighbour's too. Its zero
    // comes from not asking, not from being out of reach.
    EXPECT_EQ(Sensor(*passive).GetReceivedHeat(), 0.0f) << "a passive sensor asks no one";
}

TEST_F(gcFireContHumanTest, ScriptHeatAndWaterReachTheSensorsWhoseBoxMeetsTheirCube)
{
    SetTemplate("Insulation", 0.0f);
    gcEntity* const near = Person("Near");
    gcEntity* const far = Person("Far", mVec3(30.0f, 0.0f, 0.0f));
    g_FireMgr.ApplyHeat(10.0f, mVec3(0.0f, 1.5f, 0.0f), 1.0f, 0.0f); // reach 2, distance 1.5
    Sensor(*near).Update(0.03f, 0.03f);
    Sensor(*far).Update(0.03f, 0.03f);
    EXPECT_FLOAT_EQ(Sensor(*near).GetReceivedHeatDir(gcFireContHuman::kFront), (1.0f - 2.25f / 4.0f) * 10.0f);
    EXPECT_EQ(Sensor(*far).GetReceivedHeat(), 0.0f);

    // Empties the ring of the script heat, so the column below holds nothing but the 30 / 15 = 2
    // of the next line, less 15 / 15 = 1 of water.
    Sensor(*near).Reset(&g_FireMgr.GetFire2(), true);
    Sensor(*near).ApplyEmittedHeat(30.0f, mVec3(0.0f, 0.0f, 0.0f), 1.0f); // 2 a slot ahead
    g_FireMgr.ApplyWater(15.0f, mVec3(0.0f, 1.5f, 0.0f), 1.0f, 0.0f);
    EXPECT_EQ(Column(Sensor(*near), gcFireContHuman::kFront), Filled(1.0f)) << "a fifteenth off every slot";
    // At 150 this water would take 10 from each slot if it got here, so the 1 left in the column
    // shows that the box test kept it away.
    g_FireMgr.ApplyWater(150.0f, mVec3(30.0f, 1.5f, 0.0f), 1.0f, 0.0f);
    EXPECT_EQ(Column(Sensor(*near), gcFireContHuman::kFront), Filled(1.0f)) << "water beyond its box";
}

TEST_F(gcFireContHumanTest, WaterCoolsOnlyItsDirectionNeverBelowZeroAndNotWhenIgnored)
{
    SetTemplate("Insulation", 0.0f);
    gcEntity* const person = Person("Walker", mVec3(0.0f, 0.0f, 0.0f), 180.0f); // front along -y
    gcFireContHuman& sensor = Sensor(*person);
    // With the front along -y the person's left is world +x and the back is +y, the reverse of an
    // unturned person.
    const mVec3 left(1.0f, 0.0f, 0.0f);
    const mVec3 back(0.0f, 1.0f, 0.0f);
    sensor.ApplyEmittedHeat(30.0f, left, 1.0f); // (1 - 1/4) × 30 = 22.5 in all, 1.5 a slot
    sensor.ApplyEmittedHeat(30.0f, back, 1.0f);
    // The water is not weakened by distance as heat is: from 1 away the full 15 counts, 1 a slot,
    // and 1.5 - 1 leaves 0.5.
    sensor.ApplyWater(15.0f, left, 0.1f);
    EXPECT_EQ(Column(sensor, gcFireContHuman::kLeft), Filled(0.5f));
    EXPECT_EQ(Column(sensor, gcFireContHuman::kBack), Filled(1.5f));
    sensor.ApplyWater(1000.0f, left, 0.1f);
    EXPECT_EQ(Column(sensor, gcFireContHuman::kLeft), Filled(0.0f));
    // Taking NaN from 1.5 gives NaN, and a plain test for less than zero is false for it. The
    // lower limit has to turn that case into 0 as well.
    sensor.ApplyWater(kNaN, back, 0.1f);
    EXPECT_EQ(Column(sensor, gcFireContHuman::kBack), Filled(0.0f)) << "NaN water leaves no NaN heat";

    // Set after the person was made and without a reset, yet it holds for the next ApplyWater,
    // unlike the radius and the active flag, which a sensor keeps for itself.
    SetTemplate("Ignore water", true);
    sensor.ApplyEmittedHeat(30.0f, left, 1.0f);
    sensor.ApplyWater(1000.0f, left, 0.1f);
    EXPECT_EQ(Column(sensor, gcFireContHuman::kLeft), Filled(1.5f));
}

TEST_F(gcFireContHumanTest, AResetEmptiesTheRingKeepsTheSlotAndTakesTheTemplatesSensor)
{
    gcEntity* const person = Person("Walker", mVec3(3.0f, 0.0f, 0.0f));
    gcFireContHuman& sensor = Sensor(*person);
    EXPECT_EQ(sensor.GetDetectionRadius(), 1.0f);
    EXPECT_EQ(sensor.GetAABBox(), mBox(mVec3(2.0f, -1.0f, -1.0f), mVec3(4.0f, 1.0f, 1.0f)));
    sensor.ApplyEmittedHeat(30.0f, mVec3(3.0f, 0.0f, 0.0f), 1.0f);
    // Three updates bring the ring to slot 3, so a reset that went back to slot 0 would be
    // noticed.
    for (int update = 0; update < 3; ++update) {
        sensor.Update(0.03f, 0.03f);
    }
    SetTemplate("Detection Radius", 2.5f);
    SetTemplate("Active Detection", true);
    sensor.Reset(&g_FireMgr.GetFire2(), true);
    EXPECT_EQ(sensor.GetCurSlot(), 3);
    EXPECT_EQ(Column(sensor, gcFireContHuman::kFront), Filled(0.0f));
    EXPECT_EQ(sensor.GetDetectionRadius(), 2.5f);
    EXPECT_TRUE(sensor.IsActiveDetection());
    EXPECT_EQ(sensor.GetAABBox(), mBox(mVec3(0.5f, -2.5f, -2.5f), mVec3(5.5f, 2.5f, 2.5f)));

    // With a radius of -3 the box would run from 3 + 3 = 6 down to 3 - 3 = 0, its minimum above
    // its maximum. Such radii have to count as 0, which shrinks the box to the owner's position.
    for (const float radius : {-3.0f, kNaN}) {
        sensor.SetDetectionRadius(radius);
        sensor.OnEntityMoved();
        EXPECT_EQ(sensor.GetAABBox(), mBox(mVec3(3.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 0.0f)))
            << radius << ": no box turned inside out in the overlap finder";
    }
}

TEST_F(gcFireContHumanTest, AnEntityMakesItsSensorFromItsTemplateAndTakesItAlongWhenDeleted)
{
    const gcFireContMgr& manager = *g_FireMgr.GetManager(gcFireCont::kHuman);
    // The manager is global and may hold other sensors, so the test compares with this count
    // instead of a fixed number.
    const int before = manager.GetContainerCount();
    gcEntity* const person = Person("Walker");
    ASSERT_NE(person->GetFireCont(), nullptr);
    ASSERT_TRUE(person->GetFireCont()->IsA(gcFireContHuman::Type()));
    const gcFireContHuman& sensor = Sensor(*person);
    EXPECT_EQ(sensor.GetTypeEnum(), gcFireCont::kHuman);
    EXPECT_EQ(sensor.GetHumanTemplate(), m_template.get());
    EXPECT_EQ(sensor.GetFireContMgr(), &manager);
    EXPECT_EQ(manager.GetContainerCount(), before + 1);
    const int index = sensor.GetSweepAndPruneIdx();
    ASSERT_GE(index, 0);
    EXPECT_EQ(g_FireMgr.GetSweepAndPrune()->GetObject(index), &sensor);
    EXPECT_FALSE(sensor.IsBurning());
    delete person;
    EXPECT_EQ(manager.GetContainerCount(), before);
}

TEST_F(gcFireContHumanTest, ACopyTakesTheRingAndTheSensorButKeepsItsOwnRegistration)
{
    SetTemplate("Insulation", 0.0f);
    gcEntity* const person = Person("Walker");
    gcEntity* const other = Person("Other", mVec3(10.0f, 0.0f, 0.0f));
    gcFireContHuman& source = Sensor(*person);
    source.ApplyEmittedHeat(15.0f, mVec3(-0.5f, 0.0f, 0.0f), 1.0f);
    source.Update(0.03f, 0.03f);
    // Changed on the sensor and not in the template, which still says passive and radius 1. The
    // copy can have these values from the source alone.
    source.SetActiveDetection(true);
    source.SetDetectionRadius(4.0f);
    const gcFireContMgr& manager = *g_FireMgr.GetManager(gcFireCont::kHuman);
    const int before = manager.GetContainerCount();

    cBase* const made = source.Copy(&g_FireMgr.GetFire2(), other);
    ASSERT_NE(made, nullptr);
    gcFireContHuman& copy = *static_cast<gcFireContHuman*>(made);
    EXPECT_EQ(copy.GetCurSlot(), 1);
    EXPECT_EQ(Column(copy, gcFireContHuman::kLeft), Column(source, gcFireContHuman::kLeft));
    EXPECT_TRUE(copy.IsActiveDetection());
    EXPECT_EQ(copy.GetDetectionRadius(), 4.0f);
    EXPECT_EQ(manager.GetContainerCount(), before + 1);
    ASSERT_GE(copy.GetSweepAndPruneIdx(), 0);
    // If the copy took over the source's index, both would share one entry in the overlap finder,
    // and deleting the copy would take the source out of it. The lookup after the delete checks
    // for that.
    EXPECT_NE(copy.GetSweepAndPruneIdx(), source.GetSweepAndPruneIdx());
    EXPECT_EQ(g_FireMgr.GetSweepAndPrune()->GetObject(copy.GetSweepAndPruneIdx()), &copy);
    delete made;
    EXPECT_EQ(manager.GetContainerCount(), before);
    EXPECT_EQ(g_FireMgr.GetSweepAndPrune()->GetObject(source.GetSweepAndPruneIdx()), &source)
        << "the source is still where it was";
}

} // namespace
