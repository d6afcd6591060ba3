// FireController Dynamic Obj Variable: what each variable reads and takes from the entity's
// dynamic-object container, an entity without one, a number the table lacks, and the text.

#include "fire/DynObjTestSupport.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValFireContDynamicObjVariable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FireContDynamicObjVariable = gcValFireContDynamicObjVariable;

// Sets and reads back the fire variables of a crate through one value, and compares them with the
// crate's own container. Name points the value at an entity, and Assign chooses a variable, sets
// it and evaluates it, so a refused set shows up as the old reading. A script frame lives as long
// as the fixture.
class gcValFireContDynamicObjVariableTest : public DynObjFireTest {
protected:
    // A null entity gives an empty handle, which the value must treat like an entity that isn't
    // there.
    void Name(gcEntity* entity) { m_value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(entity))); }
    float Assign(FireContDynamicObjVariable::EVar variable, float value)
    {
        // The variable comes first, because both Set and Evaluate act on the one chosen last.
        m_value.SetVariable(variable);
        m_value.Set(value);
        return m_value.Evaluate();
    }

    FireContDynamicObjVariable m_value {nullptr};
    gcEventParams m_params; // no participants
    gcEventStackData m_data;
    // Stays below m_params and m_data, which must be constructed before the frame takes them.
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValFireContDynamicObjVariableTest, ReadsAndSetsTheContainersHealthAndDamageFlag)
{
    // The template's 40 is the ceiling for the crate's health: 25 is kept, 90 is cut to 40.
    SetTemplate("Health", 40.0f);
    gcEntity* const crate = Crate(TreeNodes());
    Name(crate);
    const gcFireContDynamicObj& fire = FireOf(crate);
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::Health, 25.0f), 25.0f);
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::Health, 90.0f), 40.0f) << "the template's at most";
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::RoMaxHealth, 5.0f), 40.0f) << "read-only";
    EXPECT_FLOAT_EQ(fire.GetHealth(), 40.0f);
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::IsDamagedByFire, 0.0f), 0.0f);
    EXPECT_FALSE(fire.IsDamagedByFire());
    // The flag is not limited to 1: -2 switches it on as well, and it then reads as 1.
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::IsDamagedByFire, -2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Assign(static_cast<FireContDynamicObjVariable::EVar>(3), 7.0f), 0.0f) << "no such variable";

    // Comes last, since it destroys the container that the checks above need intact.
    EXPECT_FLOAT_EQ(Assign(FireContDynamicObjVariable::Health, 0.0f), 0.0f);
    EXPECT_TRUE(fire.IsDestroyed()) << "a health of 0 destroys";
}

TEST_F(gcValFireContDynamicObjVariableTest, AnEntityWithoutTheContainerReadsZeroAndTakesNothing)
{
    // This template gets no fire container, so there is nothing to read or set.
    gcEntity* const plain = m_scope.MakeEntity(m_scope.MakeTemplate("Plain", 0), "Plain01");
    Name(plain);
    EXPECT_EQ(Assign(FireContDynamicObjVariable::Health, 5.0f), 0.0f);
    EXPECT_EQ(Assign(FireContDynamicObjVariable::IsDamagedByFire, 1.0f), 0.0f);
    Name(nullptr);
    EXPECT_EQ(Assign(FireContDynamicObjVariable::RoMaxHealth, 1.0f), 0.0f);
}

TEST_F(gcValFireContDynamicObjVariableTest, TheTextNamesTheVariable)
{
    Name(m_scope.MakeEntity(m_scope.MakeTemplate("Plain", 0), "Crate07"));
    m_value.SetVariable(FireContDynamicObjVariable::IsDamagedByFire);
    EXPECT_EQ(RuleText(m_value), "Crate07.FireContDynamicObj[IsDamagedByFire]");
    m_value.SetVariable(static_cast<FireContDynamicObjVariable::EVar>(9));
    EXPECT_EQ(RuleText(m_value), "Crate07.FireContDynamicObj[???]");
}

} // namespace
