// The partial body and look-at controller variables: the controller found under its entry,
// its weight and angles read and assigned, a look-at entry beyond the model's, an entity
// controlled elsewhere, a missing controller, and the text.

#include "../entity/controller/PartialControllerTestSupport.h"

#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValEntityPartialControllerVariable.h"
#include "gcKernel/value/gcValLookAtControllerVariable.h"

#include "eRuntime/anim/eModelLookAtController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Spawns a partial body controller and a look-at controller, each filed under its own entry of one
// enumeration, and drives the script values that reach them. A value holds an entity reference and
// an entry reference; the entry leads to the controller whose template carries it as identifier.
// Assignments are checked on the controller itself and then read back through the value, so a
// write that is refused shows in both places. The texts are gathered through a one-line buffer and
// compared whole.
template <class Value>
std::string ValueTextOf(const Value& value)
{
    // Zero-filled, so a value that writes nothing yields an empty string. The return copies the
    // characters out before the buffer goes away.
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetText(text);
    return line;
}

class gcValPartialControllerVariablesTest : public tPartialControllerTest {
protected:
    gcValPartialControllerVariablesTest()
    {
        gcEnumeration* const parts = MakeLive<gcEnumeration>("Parts");
        // The entry is named before it is added, and AddNew writes the resulting pair of set and
        // entry into m_entries, which the templates and Aim use from then on.
        for (int i = 0; i < 2; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, parts);
            entry->SetName(i == 0 ? "Arms" : "Head");
            parts->AddNew(entry, &m_entries[i]);
        }
        // These identifiers are what the values search by: entry 0 leads to the partial body and
        // entry 1 to the look-at.
        m_bodyTemplate->SetIdentifier(m_entries[0]);
        m_lookAtTemplate->SetIdentifier(m_entries[1]);
        m_lookAtTemplate->SetLookAt(kHeadLookAt);
        m_body = Spawn<gcPartialBodyController>(m_bodyTemplate, "Waver01");
        m_lookAt = Spawn<gcLookAtController>(m_lookAtTemplate, "Guard01");
        m_lookAt->Activate(true);
    }

    // A template because the two value classes are separate types that offer the same pair of
    // reference getters. The entry is an index into m_entries: 0 for the partial body, 1 for the
    // look-at.
    template <class Value>
    void Aim(Value& value, const gcEntity* entity, int entry)
    {
        value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(entity)));
        value.GetControllerReference().SetHelper(gcDesiredEnumerationEntryHelper(m_entries[entry]));
    }

    gcPartialBodyControllerTemplate* m_bodyTemplate = AddPartialTemplate<gcPartialBodyControllerTemplate>("Waver");
    gcLookAtControllerTemplate* m_lookAtTemplate = AddPartialTemplate<gcLookAtControllerTemplate>("Guard");
    gcEnumEntryRef m_entries[2]; // "Arms" names the partial body, "Head" the look-at
    gcPartialBodyController* m_body = nullptr;
    gcLookAtController* m_lookAt = nullptr;
    gcEventParams m_noParticipants;
    gcEventStackData m_frameData;
    // Must stay declared after the parameters and the data it is built from, because members are
    // initialised in the order of their declaration.
    const gcEvent::gcStack m_frame {nullptr, m_noParticipants, m_frameData}; // a script runs
};

TEST_F(gcValPartialControllerVariablesTest, TheWeightIsReadAndAssignedWithoutAClamp)
{
    gcValEntityPartialControllerVariable weight(nullptr);
    Aim(weight, m_body->GetEntity(), 0);
    EXPECT_EQ(weight.Evaluate(), 1.0f);
    // 3 and -2 lie outside 0 to 1 and still come back unchanged. No arithmetic touches the number,
    // so exact comparison is right.
    for (const float assigned : {0.25f, 3.0f, -2.0f}) {
        weight.Set(assigned);
        EXPECT_EQ(m_body->GetWeight(), assigned);
        EXPECT_EQ(weight.Evaluate(), assigned);
    }
    EXPECT_EQ(ValueTextOf(weight), "Waver01[Parts.Arms].Variable[ControllerWeight]");

    gcValEntityPartialControllerVariable copy(nullptr);
    // Assignment carries over both references and the variable: the copy prints the same text and
    // reads the -2 that the last pass of the loop left on the controller.
    copy = weight;
    EXPECT_EQ(ValueTextOf(copy), ValueTextOf(weight));
    EXPECT_EQ(copy.Evaluate(), -2.0f);
}

TEST_F(gcValPartialControllerVariablesTest, TheLookAtAnglesTurnTheLookToFixedAngles)
{
    gcEntity* const target = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    // Starts the look-at on an entity, so that the change to fixed angles and the loss of the
    // target can be seen after the first assignment.
    m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Head"));
    gcValLookAtControllerVariable look(nullptr);
    Aim(look, m_lookAt->GetEntity(), 1);
    // No variable has been chosen yet, so this goes to the default one, the heading, as the 30 in
    // the target's first component confirms.
    look.Set(30.0f);
    EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kFixedAngles);
    EXPECT_EQ(m_lookAt->GetEntityTarget(), cHandleT<gcEntity>());
    look.SetVariable(gcValLookAtControllerVariable::LocalPitch);
    look.Set(-10.0f);
    const eModelLookAtController& head = *m_lookAt->GetEntity()->GetModel().GetLookAtControllerState(kHeadLookAt);
    // Heading is the first component and pitch the second. The second assignment changed the pitch
    // alone and had to keep the 30 from the first.
    EXPECT_EQ(head.GetTarget(), mVec3(30.0f, -10.0f, 0.0f));
    m_lookAt->SetHeadingPitch(30.0f, -10.0f, true);
    EXPECT_EQ(look.Evaluate(), -10.0f);
    look.SetVariable(gcValLookAtControllerVariable::LocalHeading);
    EXPECT_EQ(look.Evaluate(), 30.0f);
    EXPECT_EQ(ValueTextOf(look), "Guard01[Parts.Head].Variable[LocalHeading]");
}

TEST_F(gcValPartialControllerVariablesTest, ALookAtEntryBeyondTheModelsIsNotAssigned)
{
    gcEntity* const target = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Head"));
    // Changed on the template after the controller was spawned, so the assignment below has to go
    // by the template's present entry. It must give up before it touches the mode, which therefore
    // still follows the entity's node.
    m_lookAtTemplate->SetLookAt(5);
    gcValLookAtControllerVariable look(nullptr);
    Aim(look, m_lookAt->GetEntity(), 1);
    look.Set(30.0f);
    EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kEntityNode) << "nothing changed";
}

TEST_F(gcValPartialControllerVariablesTest, AControllerElsewhereOrMissingIsNotWritten)
{
    gcValEntityPartialControllerVariable weight(nullptr);
    // The entry exists and has a controller, but of the other kind. The value treats that as no
    // controller: it reads 0, and the assignment leaves the body's weight at its initial 1.
    Aim(weight, m_body->GetEntity(), 1); // the look-at's entry: no partial body under it
    EXPECT_EQ(weight.Evaluate(), 0.0f);
    weight.Set(0.5f);
    EXPECT_EQ(m_body->GetWeight(), 1.0f);

    Aim(weight, m_body->GetEntity(), 0);
    m_body->GetEntity()->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // Stops the test if the setup did not take the entity out of local control, since the refusal
    // checked next depends on it.
    ASSERT_FALSE(m_body->GetEntity()->IsLocallyControlled());
    weight.Set(0.5f);
    EXPECT_EQ(weight.Evaluate(), 1.0f) << "read, not assigned";

    gcValEntityPartialControllerVariable unset(nullptr);
    unset.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(m_body->GetEntity())));
    EXPECT_EQ(ValueTextOf(unset), "Waver01[<none>].Variable[ControllerWeight]");
    unset.SetVariable(static_cast<gcValEntityPartialControllerVariable::gcPartialControllerVariable>(4));
    EXPECT_EQ(ValueTextOf(unset), "Waver01[<none>].Variable[???]");
}

} // namespace
