// FireController Variable: the flames, heat and kind of a burning crate's container, an
// entity without one, a number the table lacks, assignments that change nothing, and the text.

#include "fire/DynObjTestSupport.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValFireContVariable.h"

#include <gtest/gtest.h>

namespace {

using FireContVariable = gcValFireContVariable;

// Reads the flame count, heat and kind of a crate's fire container before and after setting it
// alight, and compares them with the container. Name picks the entity and Read the variable, both
// on one value that keeps the last choice. The script frame stays open for the whole test.
class gcValFireContVariableTest : public DynObjFireTest {
protected:
    void Name(gcEntity* entity) { m_value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(entity))); }
    float Read(int variable)
    {
        m_value.SetVariable(static_cast<FireContVariable::EVar>(variable));
        return m_value.Evaluate();
    }

    FireContVariable m_value {nullptr};
    gcEventParams m_params; // no participants
    gcEventStackData m_data;
    // Declared after the parameters and data, which have to exist before it.
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValFireContVariableTest, ReadsTheFlamesHeatAndKindOfAnyContainer)
{
    gcEntity* const crate = Crate(TreeNodes());
    Name(crate);
    gcFireContDynamicObj& fire = FireOf(crate);
    EXPECT_EQ(Read(FireContVariable::kRoFlameCount), 0.0f);
    EXPECT_EQ(Read(FireContVariable::kRoContType), 1.0f) << "a dynamic object";

    const mVec3 twig = fire.GetNode(2).GetPos();
    // The heat is centred 0.1 beside node 2, and an Update follows before the one flame is
    // counted.
    fire.ApplyHeat(20.0f, mVec3(twig.x + 0.1f, twig.y, twig.z), 1.0f, true);
    fire.Update(1.0f, 1.0f);
    EXPECT_EQ(Read(FireContVariable::kRoFlameCount), 1.0f);
    EXPECT_EQ(Read(FireContVariable::kRoHeatTotal), fire.GetHeatTotal());
    EXPECT_EQ(Read(3), 0.0f) << "no such variable";
    EXPECT_EQ(Read(-1), 0.0f);

    // The last Read left -1 chosen. Without a real variable here the Set would miss the flame
    // count and prove nothing.
    m_value.SetVariable(FireContVariable::kRoFlameCount);
    m_value.Set(7.0f);
    EXPECT_EQ(fire.GetFlameCount(), 1) << "read-only";
}

TEST_F(gcValFireContVariableTest, WithoutAContainerItReadsZeroAndTheTextNamesTheVariable)
{
    gcEntity* const plain = m_scope.MakeEntity(m_scope.MakeTemplate("Plain", 0), "Crate07");
    Name(plain);
    // Kind 0 stands for no container, as against 1 for the dynamic object above.
    EXPECT_EQ(Read(FireContVariable::kRoContType), 0.0f);
    EXPECT_EQ(RuleText(m_value), "Crate07.FireCont[RoContType]");
    m_value.SetVariable(static_cast<FireContVariable::EVar>(9));
    EXPECT_EQ(RuleText(m_value), "Crate07.FireCont[???]");
    Name(nullptr);
    EXPECT_EQ(Read(FireContVariable::kRoFlameCount), 0.0f);
}

} // namespace
