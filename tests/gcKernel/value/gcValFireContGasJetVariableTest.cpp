// FireController Gas Jet Variable: the switches of an entity's gas jet as read and set (only
// exactly 1 switches on), an entity whose container is of another kind or that has none, a
// number the table lacks, and the text.

#include "fire/DynObjTestSupport.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValFireContGasJetVariable.h"

#include <gtest/gtest.h>

namespace {

using GasJetVariable = gcValFireContGasJetVariable;

// Switches a stove's gas jet through the value and compares the readings with the jet itself. The
// constructor prepares the main and pilot flame templates and hangs them on the jet template, and
// Stove puts that template on an entity and brings it to life. Name and Assign then drive one
// value inside a script frame that lasts the whole test. The second test aims the same value at
// entities that have no gas jet.
class gcValFireContGasJetVariableTest : public DynObjFireTest {
protected:
    gcValFireContGasJetVariableTest()
    {
        // The casts to the common base give the list a single element type; without them its type
        // could not be deduced.
        for (gcFlameTemplate* flame : {static_cast<gcFlameTemplate*>(m_mainFlame), static_cast<gcFlameTemplate*>(m_pilot)}) {
            const cPropertyGroup& properties = *flame->GetProperties();
            properties.FindProperty("Heat")->SetValue(*flame, 2.0f);
            properties.FindProperty("Radius")->SetValue(*flame, 0.5f);
        }
        m_jetTemplate->SetMainFlameTemplate(cHandleT<gcFlameGasJetTemplate>(m_mainFlame));
        m_jetTemplate->SetPilotFlameTemplate(cHandleT<gcFlameGasJetPilotTemplate>(m_pilot));
    }

    gcEntity* Stove()
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate("Stove", 0);
        gcEntity* const stove = m_scope.MakeEntity(entityTemplate, "Stove01");
        // The jet template must be on the entity template before Reset and Activate, which bring
        // the stove up with it.
        entityTemplate->SetFireContTemplate(cHandle(m_jetTemplate));
        stove->Reset(m_scope.Pool(), true);
        stove->Activate(true);
        return stove;
    }
    void Name(gcEntity* entity) { m_value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(entity))); }
    // Takes a plain int so that the tests can loop over the variables and pass numbers the table
    // lacks.
    float Assign(int variable, float value)
    {
        m_value.SetVariable(static_cast<GasJetVariable::EVar>(variable));
        m_value.Set(value);
        return m_value.Evaluate();
    }

    // These three are initialised before the constructor body runs, which already uses them.
    gcFlameGasJetTemplate* const m_mainFlame = MakeLive<gcFlameGasJetTemplate>("Jet");
    gcFlameGasJetPilotTemplate* const m_pilot = MakeLive<gcFlameGasJetPilotTemplate>("Pilot");
    gcFireContGasJetTemplate* const m_jetTemplate = MakeLive<gcFireContGasJetTemplate>("Stove Jet");
    GasJetVariable m_value {nullptr};
    gcEventParams m_params; // no participants
    gcEventStackData m_data;
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValFireContGasJetVariableTest, OnlyExactlyOneSwitchesTheJetOn)
{
    gcEntity* const stove = Stove();
    ASSERT_NE(stove->GetFireCont(), nullptr);
    // Guards the static_cast below, which would be undefined on a container of another type.
    ASSERT_TRUE(stove->GetFireCont()->IsA(gcFireContGasJet::Type()));
    const auto& jet = static_cast<const gcFireContGasJet&>(*stove->GetFireCont());
    Name(stove);
    EXPECT_EQ(Assign(GasJetVariable::kIsGasOn, 0.5f), 0.0f);
    EXPECT_EQ(Assign(GasJetVariable::kIsGasOn, 1.0f), 1.0f);
    EXPECT_EQ(Assign(GasJetVariable::kIsBurning, 1.0f), 1.0f);
    // The gas is on at this point, so the 0 shows that 2 really switched it off and was not merely
    // ignored.
    EXPECT_EQ(Assign(GasJetVariable::kIsGasOn, 2.0f), 0.0f) << "2 switches off";
    EXPECT_FALSE(jet.IsGasOn());
    EXPECT_EQ(Assign(GasJetVariable::kHasPilotLight, 1.0f), 1.0f);
    EXPECT_TRUE(jet.HasPilotLight());
    EXPECT_EQ(Assign(GasJetVariable::kHasPilotLight, -1.0f), 0.0f);
    EXPECT_EQ(Assign(3, 1.0f), 0.0f) << "no such variable";
    // The Assign above left 3 as the chosen variable, hence the unknown name.
    EXPECT_EQ(RuleText(m_value), "Stove01.FireContGasJet[???]");
    m_value.SetVariable(GasJetVariable::kIsBurning);
    EXPECT_EQ(RuleText(m_value), "Stove01.FireContGasJet[IsBurning]");
}

// The container of another kind has none of a gas jet's fields: the value leaves it alone.
TEST_F(gcValFireContGasJetVariableTest, AContainerOfAnotherKindOrNoneReadsZeroAndTakesNothing)
{
    gcEntity* const crate = Crate(TreeNodes());
    const float health = FireOf(crate).GetHealth();
    gcEntity* const plain = m_scope.MakeEntity(m_scope.MakeTemplate("Plain", 0), "Plain01");
    // Three ways to have no gas jet: a container of another kind, no container, and no entity. The
    // cast on nullptr keeps the list to one type.
    for (gcEntity* entity : {crate, plain, static_cast<gcEntity*>(nullptr)}) {
        Name(entity);
        for (int variable = 0; variable < GasJetVariable::kNumVars; ++variable) {
            EXPECT_EQ(Assign(variable, 1.0f), 0.0f) << variable;
        }
    }
    // A set that treated the crate's container as a gas jet would write into fields with another
    // meaning; unchanged health and an undestroyed crate show that none did so here.
    EXPECT_EQ(FireOf(crate).GetHealth(), health);
    EXPECT_FALSE(FireOf(crate).IsDestroyed());
}

} // namespace
