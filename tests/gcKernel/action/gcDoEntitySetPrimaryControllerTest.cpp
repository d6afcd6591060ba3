// Entity Set Primary Controller: the numbered or previous controller it requests, forced or
// at the next update, the entity it leaves alone, the editor's rule that keeps the number
// and "Use Previous" apart, its listing and the order of its stored block.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntitySetPrimaryController.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EntitySetPrimaryController = gcDoEntitySetPrimaryController;

// A walker of three test controllers, the first primary.
class gcDoEntitySetPrimaryControllerTest : public tControllerTest {
protected:
    // Forcing controller 0 at once gives every test the same start: index 0 and no change waiting.
    gcDoEntitySetPrimaryControllerTest()
    {
        m_walker = Spawn(MakeWalkerTemplate("Walker", 3), "Walker01");
        m_walker->SetPrimaryController(0, true);
    }
    ~gcDoEntitySetPrimaryControllerTest() override { delete m_action; }

    // Wraps the number in a constant expression, because the operand is evaluated when the action
    // runs. It takes a float so that a test can pass a fraction.
    void Number(float index) { m_action->GetController() = tConstant::Make(&m_pool, index); }
    // The initiator is a parameter so that a test can pass null, which gives a running script
    // whose entity cannot be found. That is a different case from calling Evaluate with no frame.
    float Run(gcEntity* initiator)
    {
        const tInitiatorFrame frame(initiator);
        return m_action->Evaluate();
    }
    // The flag is set while a requested change waits for the entity's update, so it tells a
    // request from a change already made.
    bool Pending() const { return (m_walker->GetFlags() & gcEntity::kControllerChangePending) != 0; }

    gcEntity* m_walker = nullptr;
    EntitySetPrimaryController* m_action = EntitySetPrimaryController::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetPrimaryControllerTest, TheNumberedControllerIsRequestedAndTakenAtOnceWhenForced)
{
    // No update runs in this test, so the unforced request for controller 2 stays pending and the
    // index stays 0.
    Number(2.0f);
    EXPECT_EQ(Run(m_walker), 1.0f);
    EXPECT_TRUE(Pending()) << "unforced, the change waits for the update";
    EXPECT_EQ(m_walker->GetPrimaryControllerIndex(), 0);

    m_action->SetForce(true);
    // Rounding 1.9 would give 2, which is also a valid controller, so ending on 1 shows that the
    // fraction is cut off. The forced change also ends the request for 2 left pending above.
    Number(1.9f);
    EXPECT_EQ(Run(m_walker), 1.0f);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(m_walker->GetPrimaryControllerIndex(), 1) << "the number is truncated";

    // The walker stands on controller 1 at this point, so the return to 0 is a real change made by
    // the empty operand.
    m_action->GetController().Clear();
    EXPECT_EQ(Run(m_walker), 1.0f);
    EXPECT_EQ(m_walker->GetPrimaryControllerIndex(), 0) << "an empty number is controller 0";
}

TEST_F(gcDoEntitySetPrimaryControllerTest, UsePreviousGoesBackWhateverTheNumber)
{
    // Going from 0 to 2 makes 0 the previous controller. The three possible outcomes then differ:
    // 2 if nothing happens, 1 if the number is used and 0 if the walker goes back.
    m_walker->SetPrimaryController(2, true);
    ASSERT_EQ(m_walker->GetPreviousPrimaryControllerIndex(), 0);
    m_action->SetUsePrevious(true);
    Number(1.0f);
    m_action->SetForce(true);
    EXPECT_EQ(Run(m_walker), 1.0f);
    EXPECT_EQ(m_walker->GetPrimaryControllerIndex(), 0);
}

TEST_F(gcDoEntitySetPrimaryControllerTest, AnEntityNotFoundOrControlledElsewhereIsLeftAloneWithZero)
{
    // Forced, so a change that slipped through would show in the index at once. The pending flag
    // is checked at the end as well, to rule out a request that is only waiting.
    m_action->SetForce(true);
    Number(1.0f);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    EXPECT_EQ(Run(nullptr), 0.0f);

    // Client 3 owns the walker while the scope sets up a networked client with 1. This time the
    // initiator is found, so the refusal comes from who controls it.
    m_walker->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(m_walker), 0.0f);
    EXPECT_EQ(m_walker->GetPrimaryControllerIndex(), 0);
    EXPECT_FALSE(Pending());
}

TEST_F(gcDoEntitySetPrimaryControllerTest, TheEditorKeepsTheNumberAndUsePreviousApart)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* record = EntitySetPrimaryController::Properties()->GetFirst(); record != nullptr;
         record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Entity", "Controller", "Use Previous", "Force"}));
    const cPropertyDesc& controller = *EntitySetPrimaryController::Properties()->FindProperty("Controller");
    const cPropertyDesc& usePrevious = *EntitySetPrimaryController::Properties()->FindProperty("Use Previous");

    // The number is put back on each pass because switching "Use Previous" empties it in both
    // directions, off as well as on.
    for (const bool on : {true, false}) {
        Number(1.0f);
        ASSERT_TRUE(usePrevious.SetValue(*m_action, on));
        usePrevious.NotifyChanged(*m_action);
        EXPECT_EQ(m_action->GetController().Get(), nullptr) << "switched " << on;
    }
    // "Use Previous" is switched on first and the number given after it, since switching would
    // empty the number. Notifying the change of "Controller" then works the other way: it turns
    // "Use Previous" off and keeps the number.
    ASSERT_TRUE(usePrevious.SetValue(*m_action, true));
    Number(2.0f);
    controller.NotifyChanged(*m_action);
    EXPECT_FALSE(m_action->IsUsePrevious());
    EXPECT_NE(m_action->GetController().Get(), nullptr);
}

TEST_F(gcDoEntitySetPrimaryControllerTest, TheListingSaysSetOrForceAndPrimaryOrPrevious)
{
    struct tCase {
        bool force;
        bool usePrevious;
        bool hasNumber;
        const char* text;
    };
    const tCase cases[] = {
        {false, false, true, "<Initiator>.SetPrimaryController( 2.000 )"},
        {true, false, false, "<Initiator>.ForcePrimaryController( 0 )"},
        {false, true, false, "<Initiator>.SetPreviousController( )"},
        {true, true, false, "<Initiator>.ForcePreviousController( )"},
    };
    // The number is given after both setters for a reason. Row two expects 0 although row one
    // stored 2.000 and the loop itself never clears it, so the setters have to leave the operand
    // empty.
    for (const tCase& c : cases) {
        m_action->SetUsePrevious(c.usePrevious);
        m_action->SetForce(c.force);
        if (c.hasNumber) {
            Number(2.0f);
        }
        EXPECT_EQ(ValueText(*m_action), c.text);
    }
}

TEST_F(gcDoEntitySetPrimaryControllerTest, ItsBlockHoldsEntityNumberUsePreviousAndForceInThatOrderAndNoOlderBlockIsRead)
{
    // The operands are built apart from the action, so the block can be written by hand, field by
    // field. A change of order in the action's own Read then fails here, which writing and reading
    // with the same class might hide.
    gcDesiredEntity& entity = *gcDesiredEntity::New(&m_pool, nullptr);
    entity.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    gcDesiredValue number(nullptr);
    number = tConstant::Make(&m_pool, 3.0f);
    // The lambda captures this by reference, so changing it further down makes the same lambda
    // write the same body under another version.
    unsigned int version = EntitySetPrimaryController::kVersion;
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // The qualified call writes only the base action's part. A virtual call would write the
        // whole action, with its own block and fields.
        static_cast<const gcAction&>(*m_action).gcAction::Write(file);
        entity.Write(file);
        number.Write(block);
        // The two flags have opposite values so that reading them in the wrong order would be
        // noticed: "Use Previous" comes first as true, then force as false.
        block.Write(true);
        block.Write(false);
    };
    EntitySetPrimaryController* const read = EntitySetPrimaryController::New(&m_pool, nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("primary.dat"), write,
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetEntity().GetHelper(), entity.GetHelper());
    EXPECT_FLOAT_EQ(read->GetController().Evaluate(), 3.0f);
    EXPECT_TRUE(read->IsUsePrevious());
    EXPECT_FALSE(read->IsForce());
    delete read;

    // Only the version number differs from the block accepted above, so the refusal cannot come
    // from the contents.
    version = EntitySetPrimaryController::kVersion - 1;
    EntitySetPrimaryController* const older = EntitySetPrimaryController::New(&m_pool, nullptr);
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("older.dat"), write,
        [&](cFile& file) { return older->Read(file, &m_pool); }))
        << "only version " << EntitySetPrimaryController::kVersion << " is read";
    delete older;
    delete &entity;
}

} // namespace
