// FireController Human Variable: what each variable of an entity's heat sensor reads, what
// the two settable ones take, an entity without a sensor, and the listing.

#include "EntityValueTestSupport.h"
#include "fire/HumanTestSupport.h"

#include "gcKernel/value/gcValFireContHumanVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using FireContHumanVariable = gcValFireContHumanVariable;

// Puts known heat into a person's sensor and checks what the value reads from it and which
// variables it may change. Value makes a new object per call, and its reference stays at the
// default, the initiator, so a test must open a tInitiatorFrame on the person before reading or
// setting. What one object sets is read back through another, which shows that the state lives in
// the sensor. The fixture owns the values and deletes them at the end.
class gcValFireContHumanVariableTest : public HumanFireTest {
protected:
    ~gcValFireContHumanVariableTest() override
    {
        for (FireContHumanVariable* value : m_values) {
            delete value;
        }
    }

    FireContHumanVariable* Value(int var)
    {
        FireContHumanVariable* const value = FireContHumanVariable::New(m_scope.Pool(), nullptr);
        value->SetVariable(static_cast<FireContHumanVariable::EVar>(var));
        // Stored at once so that the destructor frees it; callers must not delete what they get.
        m_values.push_back(value);
        return value;
    }
    float Read(int var) { return Value(var)->Evaluate(); }

    std::vector<FireContHumanVariable*> m_values;
};

TEST_F(gcValFireContHumanVariableTest, EachVariableReadsItsPartOfTheSensor)
{
    SetTemplate("Insulation", 0.0f);
    gcEntity* const person = Person("Walker");
    gcFireContHuman& sensor = Sensor(*person);
    // From each direction, 0.5 m away within a reach of 2: (1 - 0.25 / 4) × 16 = 15 for the
    // front, twice that from the front-left and so on, a fifteenth of it in each slot.
    for (int direction = 0; direction < gcFireContHuman::kDirectionCount; ++direction) {
        // Each step turns 45 degrees counterclockwise from +y: direction 0 lies at (0, 0.5) and
        // direction 2 at (-0.5, 0), to the left.
        const float radians = float(direction) * 45.0f / 57.29578f;
        const mVec3 centre(-std::sin(radians) * 0.5f, std::cos(radians) * 0.5f, 0.0f);
        sensor.ApplyEmittedHeat(16.0f * float(direction + 1), centre, 1.0f);
    }
    const tInitiatorFrame frame(person);
    for (int direction = 0; direction < gcFireContHuman::kDirectionCount; ++direction) {
        // Adding the direction works only while the heat variables are consecutive and in the
        // order of the sensor's slots.
        EXPECT_NEAR(Read(FireContHumanVariable::kRoHeatFront + direction), float(direction + 1), 1e-4f) << direction;
    }
    // 1 + 2 + ... + 8 = 36.
    EXPECT_NEAR(Read(FireContHumanVariable::kHeat), 36.0f, 1e-3f) << "the eight summed";
    EXPECT_EQ(Read(FireContHumanVariable::kDetectionRadius), 1.0f);
    EXPECT_EQ(Read(FireContHumanVariable::kActiveDetection), 0.0f);
    EXPECT_EQ(Read(FireContHumanVariable::kRoInsulation), 0.0f);
    // The person already exists, so the new reading shows that insulation comes from the template
    // at the time of the read.
    SetTemplate("Insulation", 12.5f);
    EXPECT_EQ(Read(FireContHumanVariable::kRoInsulation), 12.5f);
    // The table runs from 0 to 11, so 12 is the first number past it.
    EXPECT_EQ(Read(12), 0.0f);
    EXPECT_EQ(Read(-1), 0.0f);
}

TEST_F(gcValFireContHumanVariableTest, OnlyTheRadiusAndTheActiveModeTakeAValue)
{
    gcEntity* const person = Person("Walker", mVec3(2.0f, 0.0f, 0.0f));
    gcFireContHuman& sensor = Sensor(*person);
    const tInitiatorFrame frame(person);
    Value(FireContHumanVariable::kDetectionRadius)->Set(-2.0f);
    EXPECT_EQ(sensor.GetDetectionRadius(), -2.0f) << "as given";
    Value(FireContHumanVariable::kDetectionRadius)->Set(3.0f);
    // Still the box of radius 1 around (2, 0, 0): setting the radius does not rebuild it.
    EXPECT_EQ(sensor.GetAABBox(), mBox(mVec3(1.0f, -1.0f, -1.0f), mVec3(3.0f, 1.0f, 1.0f))) << "until the owner moves";
    person->SetLocalToWorld(FacingFrame(mVec3(2.0f, 1.0f, 0.0f), 0.0f));
    // Rebuilds the box with the radius of 3 around (2, 1, 0), so x runs from -1 to 5, y from -2 to
    // 4 and z from -3 to 3.
    sensor.UpdatePos();
    EXPECT_EQ(sensor.GetAABBox(), mBox(mVec3(-1.0f, -2.0f, -3.0f), mVec3(5.0f, 4.0f, 3.0f)));

    const struct {
        float value;
        // Each value that should switch off follows a 1, so the mode is on beforehand and the
        // change is visible.
        bool active;
    } modes[] = {{1.0f, true}, {2.0f, false}, {1.0f, true}, {0.5f, false}, {1.0f, true}, {-1.0f, false}};
    for (const auto& mode : modes) {
        Value(FireContHumanVariable::kActiveDetection)->Set(mode.value);
        EXPECT_EQ(sensor.IsActiveDetection(), mode.active) << mode.value;
        EXPECT_EQ(Read(FireContHumanVariable::kActiveDetection), mode.active ? 1.0f : 0.0f) << mode.value;
    }

    sensor.ApplyEmittedHeat(30.0f, mVec3(2.0f, 1.0f, 0.0f), 1.0f);
    // Taken before the refused sets and compared after them, so that a 50 getting through would
    // show.
    const float heat = Read(FireContHumanVariable::kHeat);
    for (const int var : {int(FireContHumanVariable::kHeat), int(FireContHumanVariable::kRoInsulation),
             int(FireContHumanVariable::kRoHeatFront), int(FireContHumanVariable::kRoHeatFrontRight), 12}) {
        Value(var)->Set(50.0f);
    }
    EXPECT_EQ(Read(FireContHumanVariable::kHeat), heat);
    EXPECT_EQ(Read(FireContHumanVariable::kRoInsulation), 1.0f);
    EXPECT_EQ(sensor.GetDetectionRadius(), 3.0f);
}

TEST_F(gcValFireContHumanVariableTest, AnEntityWithoutASensorReadsZeroAndTakesNothing)
{
    gcEntity* const bystander = m_scope.MakeEntity(m_scope.MakeTemplate("Bystander", 0), "Bystander");
    // The test means nothing if the bystander has a container after all.
    ASSERT_EQ(bystander->GetFireCont(), nullptr);
    {
        // Lives only to the end of this block; the reads after it run without any script frame.
        const tInitiatorFrame frame(bystander);
        for (int var = FireContHumanVariable::kHeat; var <= FireContHumanVariable::kRoHeatFrontRight; ++var) {
            EXPECT_EQ(Read(var), 0.0f) << var;
            Value(var)->Set(1.0f);
        }
    }
    EXPECT_EQ(Read(FireContHumanVariable::kDetectionRadius), 0.0f) << "no script frame: no entity";
    Value(FireContHumanVariable::kDetectionRadius)->Set(5.0f);
}

TEST_F(gcValFireContHumanVariableTest, ItListsTheVariableByName)
{
    const cEnum* const names = cGetEnum(FireContHumanVariable::EVar {});
    EXPECT_STREQ(names->GetName(), "Fire Cont Variable");
    // Listed in the order of their numbers from 0, since the loop uses the index as the variable.
    const char* const expected[] = {"Heat", "DetectionRadius", "ActiveDetection", "RoInsulation", "RoHeatFront",
        "RoHeatFrontLeft", "RoHeatLeft", "RoHeatBackLeft", "RoHeatBack", "RoHeatBackRight", "RoHeatRight",
        "RoHeatFrontRight"};
    for (int var = 0; var < int(std::size(expected)); ++var) {
        EXPECT_STREQ(names->GetEntryName(var), expected[var]) << var;
    }
    // No frame is open here: the listing names the rule itself and needs no entity.
    EXPECT_EQ(ValueText(*Value(FireContHumanVariable::kRoHeatLeft)), "<Initiator>.FireContHuman[RoHeatLeft]");
    EXPECT_EQ(ValueText(*Value(12)), "<Initiator>.FireContHuman[???]");
}

} // namespace
