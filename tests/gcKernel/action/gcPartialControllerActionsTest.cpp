// The actions on an entity's partial controllers, found by their slot (an entry, or an
// enumeration alone for each of its entries): the message each one in the slot gets and what
// the action answers, switching them on and off, and the time scale of the first partial-body
// controller; the entity they leave alone, their listings and their blocks.

#include "../entity/controller/PartialControllerTestSupport.h"
#include "../script/EventLogTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityActivatePartialController.h"
#include "gcKernel/action/gcDoEntitySendPartialControllerMessage.h"
#include "gcKernel/action/gcDoEntitySetPartialBodyTimeScale.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/script/gcStateHandler.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tLog = std::vector<std::string>;
using EH = gcDesiredEnumerationEntryHelper;

// A robot with four partial controllers: two partial-body controllers in the slot "Arms",
// a look-at controller in "Head" (both of the enumeration "Parts") and a partial-body
// controller in "Tail" of another enumeration. Each runs a machine of its own whose default
// handler of the message "Attack" logs the controller's name and answers its number.
class gcPartialControllerActionsTest : public tPartialControllerTest {
protected:
    // The values index the entity's controller array, so they must follow the order in which the
    // constructor adds templates to the robot. kTail, as the last one, is also the bound of the
    // loops over all four.
    enum tPart { kLeftArm, kRightArm, kHead, kTail };

    // The template has to be complete, all four controllers included, before MakeEntity builds the
    // robot from it, and Part() works only after that.
    gcPartialControllerActionsTest()
    {
        gcEnumeration* const parts = Enumeration("Parts", {"Arms", "Head"});
        gcEnumeration* const other = Enumeration("Other", {"Tail"});
        gcEntityTemplate* const robot = m_scope.MakeTemplate("Robot", 0);
        robot->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_modelTemplate));
        AddBody(*robot, "LeftArm", parts->Get(0), 0);
        AddBody(*robot, "RightArm", parts->Get(0), 1);
        // Built by hand because AddBody makes partial-body templates only. Its answer 3 continues
        // AddBody's numbering: two controllers are already in the list, and Tail after it gets 4.
        gcLookAtControllerTemplate* const head = gcLookAtControllerTemplate::New(m_scope.Pool(), robot);
        head->SetLookAt(kHeadLookAt);
        Listen(*head, "Head", 3.0f);
        head->SetIdentifier(parts->Get(1));
        robot->GetPartialControllers().Add(head);
        AddBody(*robot, "Tail", other->Get(0), 0);
        m_robot = m_scope.MakeEntity(robot, "Robot01");
        m_arms = parts->Get(0);
        // The enumeration's handle with a null entry handle stands for any entry of "Parts". This
        // differs from a default gcEnumEntryRef, which names no enumeration and matches no
        // controller.
        m_anyPart = gcEnumEntryRef(parts->Get(0).handle, cSubHandleT<gcEnumerationEntry>());
        // Every controller starts switched on, so the tests can tell a controller that was
        // switched off from one left alone.
        for (int i = 0; i <= kTail; ++i) {
            Part(i)->Activate(true);
        }
        // Both logs are emptied here, so that nothing recorded during set-up counts in a test.
        TakeLog();
        tEventLog::s_lines.clear();
    }

    // Entries keep the order of the names given, so Get(0) is the first name. The reference AddNew
    // fills in is not needed, since callers fetch theirs through Get.
    gcEnumeration* Enumeration(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
            entry->SetName(entryName);
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        return enumeration;
    }
    // Two different slots are involved: slot is the enumeration entry by which the actions find
    // the controller, while modelSlot goes to SetSlot. Both arms share the entry "Arms" but have
    // model slots 0 and 1.
    void AddBody(gcEntityTemplate& robot, const char* name, const gcEnumEntryRef& slot, int modelSlot)
    {
        gcPartialBodyControllerTemplate* const body = gcPartialBodyControllerTemplate::New(m_scope.Pool(), &robot);
        body->SetSlot(modelSlot);
        body->SetIdentifier(slot);
        // The size is read before the Add below, so the first controller answers 1 and the second
        // 2. Swapping the two lines would shift every number the tests expect.
        Listen(*body, name, float(robot.GetPartialControllers().GetSize() + 1));
        robot.GetPartialControllers().Add(body);
    }
    // A machine of the controller's own whose default handler of "Attack" logs name, answers
    // result, and logs what the frame holds (tEventLog), then spoils its stack data.
    void Listen(gcPartialEntityControllerTemplate& controllerTemplate, const char* name, float result)
    {
        gcStateMachine* const machine = Machine(name);
        State(machine, "Idle");
        machine->SetInitialState(0);
        OnDefault(machine, m_attack, name)->result = result;
        // m_lastDefault is read straight after OnDefault so that the logging lands on the handler
        // just made. Overwriting params[0] matters to the message test: a later controller given
        // the same records, and not fresh ones, would see the -1.
        tEventLog::Into(*m_lastDefault->GetEvent(), name, [] { gcEvent::GetCurStackData()->params[0] = -1.0f; });
        controllerTemplate.SetStateMachine(cHandleT<gcStateMachine>(machine));
    }
    // The index is a tPart and is not checked against the array's size.
    gcPartialEntityController* Part(int i) const { return m_robot->GetPartialControllerArray()[i]; }
    // Evaluates action with the robot as initiator.
    float Run(const gcExpression& action) const
    {
        // The frame must live until Evaluate returns, because the actions find the robot as
        // initiator through it. Tests that call Evaluate directly, without this frame, get the
        // case where no entity is found.
        const tInitiatorFrame frame(m_robot);
        return action.Evaluate();
    }

    gcEntity* m_robot = nullptr;
    gcEnumEntryRef m_arms;
    gcEnumEntryRef m_anyPart; // "Parts" with no entry
};

// The entity's look-up the actions walk with: the controllers after the one given, in the
// slot (or any slot of its enumeration), of the kind asked.
TEST_F(gcPartialControllerActionsTest, TheSlotLookUpTakesAnEntryOrEveryEntryOfItsEnumerationOfTheKindAsked)
{
    // Passed as the kind to look for; the cases with nullptr accept a controller of either kind.
    const cType* const body = gcPartialBodyController::Type();
    struct tCase {
        const char* what;
        gcEnumEntryRef slot;
        const cType* type;
        std::vector<int> found;
    };
    // Neither the empty pair nor an entry that no controller carries may be taken for "any entry":
    // both must find nothing, though the latter names the right enumeration.
    const tCase cases[] = {
        {"an entry", m_arms, nullptr, {kLeftArm, kRightArm}},
        {"any entry", m_anyPart, nullptr, {kLeftArm, kRightArm, kHead}},
        {"any entry, partial bodies", m_anyPart, body, {kLeftArm, kRightArm}},
        {"another enumeration", Part(kTail)->GetTemplate()->GetIdentifier(), body, {kTail}},
        {"the empty pair", gcEnumEntryRef(), nullptr, {}},
        {"an entry no controller has", gcEnumEntryRef(m_arms.handle, cSubHandleT<gcEnumerationEntry>(0x7777u)),
            nullptr, {}},
    };
    for (const tCase& c : cases) {
        std::vector<int> found;
        // A null start gives the first match, and passing the last match back gives the next one.
        // For any entry of "Parts" the walk yields 0, 1, 2 and then null, which ends it.
        for (gcPartialEntityController* controller = m_robot->GetPartialController(c.slot, nullptr, c.type, true);
             controller != nullptr; controller = m_robot->GetPartialController(c.slot, controller, c.type, true)) {
            for (int i = 0; i <= kTail; ++i) {
                // Pointers are turned into tPart numbers, so the comparison below covers order as
                // well as membership; a controller returned twice would be listed twice.
                if (Part(i) == controller) {
                    found.push_back(i);
                }
            }
        }
        EXPECT_EQ(found, c.found) << c.what;
    }
}

// ---- Send Partial Controller Message ----

class gcDoEntitySendPartialControllerMessageTest : public gcPartialControllerActionsTest {
protected:
    // Message and first operand are the same for all tests of this action; each test sets the
    // controller slot itself.
    gcDoEntitySendPartialControllerMessageTest()
    {
        m_send->GetMessage().SetHelper(EH(m_attack));
        m_send->SetChild(0, tConstant::Make(&m_pool, 1.0f));
    }
    // The action was made from the fixture's pool, and this destructor runs before the base class
    // and its members go.
    ~gcDoEntitySendPartialControllerMessageTest() override { delete m_send; }

    // Initialized after the base fixture and before the constructor's body, which already uses it.
    gcDoEntitySendPartialControllerMessage* m_send = gcDoEntitySendPartialControllerMessage::New(&m_pool, nullptr);
};

// Each controller in the slot gets the records as the action made them, whatever the one
// before did to its own; the action answers the last one's answer.
TEST_F(gcDoEntitySendPartialControllerMessageTest, EachControllerInTheSlotGetsTheSameRecordsAndTheLastAnswers)
{
    struct tCase {
        const char* what;
        gcEnumEntryRef slot;
        float result;
        tLog log;
    };
    // With "Arms", LeftArm answers 1 and RightArm 2, so the action answers 2. The 1 for no slot
    // comes from no controller, as the empty log shows: it is the action's own answer when there
    // is nobody to send to.
    const tCase cases[] = {
        {"one entry", m_arms, 2.0f, {"LeftArm", "RightArm"}},
        {"any entry of the enumeration", m_anyPart, 3.0f, {"LeftArm", "RightArm", "Head"}},
        {"no slot", gcEnumEntryRef(), 1.0f, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // These lines pile up across cases; left in place, those of an earlier case would be
        // checked again under the wrong description.
        tEventLog::s_lines.clear();
        m_send->GetController().SetHelper(EH(c.slot));
        EXPECT_EQ(Run(*m_send), c.result);
        EXPECT_EQ(TakeLog(), c.log);
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            // RightArm's line is the telling one, since LeftArm's handler has spoiled its own
            // records by then.
            EXPECT_EQ(line.param1, 600) << line.tag << " sees <Param1> as the action gave it";
            EXPECT_EQ(line.initiator, m_robot) << line.tag;
        }
    }
}

TEST_F(gcDoEntitySendPartialControllerMessageTest, AnEntityNotFoundOrControlledElsewhereGetsNothingAndZero)
{
    m_send->GetController().SetHelper(EH(m_arms));
    // Zero tells a missing entity apart from an empty slot, which answers 1.
    EXPECT_EQ(m_send->Evaluate(), 0.0f) << "no script runs";
    // The robot is given to client 3 while the scope below runs as a networked client with 1, so
    // its control lies elsewhere even though Run does find it.
    m_robot->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(*m_send), 0.0f);
    // The log has not been taken since set-up, so this one check covers both calls above.
    EXPECT_EQ(TakeLog(), tLog {});
}

TEST_F(gcDoEntitySendPartialControllerMessageTest, TheListingShowsTheSlotAnyEntryTheMessageAndTheSlots)
{
    m_send->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    m_send->GetController().SetHelper(EH(m_anyPart));
    EXPECT_EQ(TextOf(*m_send), "<Participant1>.SendPartialControllerMessage( Parts.<any>, Orders.Attack, 1.000 )");
    // An empty operand leaves no gap in the listing: with child 0 gone and child 2 set, only 3.000
    // follows the message, and no comma precedes it.
    m_send->SetChild(0, nullptr);
    m_send->SetChild(2, tConstant::Make(&m_pool, 3.0f));
    m_send->GetController().SetHelper(EH(m_arms));
    EXPECT_EQ(TextOf(*m_send), "<Participant1>.SendPartialControllerMessage( Parts.Arms, Orders.Attack 3.000 )");
    EXPECT_EQ(m_send->GetChild(4), nullptr);
}

// ---- Activate Partial Controller ----

TEST_F(gcPartialControllerActionsTest, ActivationSwitchesEveryControllerInTheSlotAndAnswersOne)
{
    gcDoEntityActivatePartialController& activate = *Own(gcDoEntityActivatePartialController::New(&m_pool, nullptr));
    // A new action activates by default, so switching off has to be asked for.
    activate.SetAction(gcDoEntityActivatePartialController::kDeactivate);
    activate.GetController().SetHelper(EH(m_arms));
    EXPECT_EQ(Run(activate), 1.0f);
    // Reads the states afresh at each call, in tPart order: LeftArm, RightArm, Head, Tail.
    const auto active = [&] {
        std::vector<bool> states;
        for (int i = 0; i <= kTail; ++i) {
            states.push_back(Part(i)->IsActive());
        }
        return states;
    };
    EXPECT_EQ(active(), (std::vector<bool> {false, false, true, true}));

    // The arms are off already, so only Head changes. Tail stays on because it belongs to the
    // other enumeration.
    activate.GetController().SetHelper(EH(m_anyPart));
    EXPECT_EQ(Run(activate), 1.0f) << "switching off what is off changes nothing";
    EXPECT_EQ(active(), (std::vector<bool> {false, false, false, true}));

    activate.SetAction(gcDoEntityActivatePartialController::kActivate);
    activate.GetController().SetHelper(EH(gcEnumEntryRef()));
    // The answer 1 means the entity was found and is controlled here, not that a controller was
    // switched.
    EXPECT_EQ(Run(activate), 1.0f) << "no controller in the slot";
    activate.GetController().SetHelper(EH(m_arms));
    EXPECT_EQ(Run(activate), 1.0f);
    // Head was switched off through "any entry" and stays off, since only "Arms" is switched on
    // again.
    EXPECT_EQ(active(), (std::vector<bool> {true, true, false, true}));

    EXPECT_EQ(activate.Evaluate(), 0.0f) << "no script runs";
    m_robot->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    activate.SetAction(gcDoEntityActivatePartialController::kDeactivate);
    EXPECT_EQ(Run(activate), 0.0f);
    // The arm was switched on just before, so finding it on shows that the refused deactivation
    // did not reach it.
    EXPECT_TRUE(Part(kLeftArm)->IsActive()) << "controlled elsewhere";
}

TEST_F(gcPartialControllerActionsTest, ActivationListsItsActionAndSlotAndStoresEntityActionSlot)
{
    gcDoEntityActivatePartialController& activate = *Own(gcDoEntityActivatePartialController::New(&m_pool, nullptr));
    activate.GetController().SetHelper(EH(m_anyPart));
    EXPECT_EQ(TextOf(activate), "<Initiator>.ActivatePartialController( Parts.<any> )");
    activate.SetAction(static_cast<gcDoEntityActivatePartialController::gcActivationAction>(5));
    EXPECT_EQ(TextOf(activate), "<Initiator>.???PartialController( Parts.<any> )");

    std::vector<std::string> names;
    // Walks the property records in their linked order, so the comparison also fixes the order of
    // the names.
    for (const cPropertyDesc* record = gcDoEntityActivatePartialController::Properties()->GetFirst();
         record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Action", "Entity", "Controller"}));

    gcDesiredEntity& entity = *Own(gcDesiredEntity::New(&m_pool, nullptr));
    // This helper and the slot's below differ from what a new action holds, so finding them after
    // the read proves they came from the file.
    entity.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    gcDesiredEnumerationEntry& slot = *Own(gcDesiredEnumerationEntry::New(&m_pool, nullptr));
    slot.SetHelper(EH(EH::kEnumParam2, EH::kLast));
    unsigned int version = gcDoEntityActivatePartialController::kVersion;
    // Writes the block by hand, field by field, so the reader is checked against a fixed layout
    // and not against the action's own Write. The version is captured by reference, which lets the
    // second half reuse this with another number.
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // The qualified call writes the gcAction part alone, bypassing the override. The
        // out-of-range action value set above therefore never enters the file; kDeactivate is
        // written separately.
        static_cast<const gcAction&>(activate).gcAction::Write(file);
        entity.Write(file);
        block.Write(int32_t {gcDoEntityActivatePartialController::kDeactivate});
        slot.Write(file);
    };
    gcDoEntityActivatePartialController& read = *Own(gcDoEntityActivatePartialController::New(&m_pool, nullptr));
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("activate.dat"), write,
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    EXPECT_EQ(read.GetEntity().GetHelper(), entity.GetHelper());
    EXPECT_EQ(read.GetAction(), gcDoEntityActivatePartialController::kDeactivate);
    EXPECT_EQ(read.GetController().GetHelper(), slot.GetHelper());

    // The same fields under version 1 must be refused, so the version number alone decides.
    version = 1;
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("older.dat"), write,
        [&](cFile& file) { return Own(gcDoEntityActivatePartialController::New(&m_pool, nullptr))->Read(file, &m_pool); }));
}

// ---- Set Partial Body Time Scale ----

TEST_F(gcPartialControllerActionsTest, TheTimeScaleGoesToTheFirstPartialBodyControllerInTheSlotOnly)
{
    gcDoEntitySetPartialBodyTimeScale& scale = *Own(gcDoEntitySetPartialBodyTimeScale::New(&m_pool, nullptr));
    scale.GetController().SetHelper(EH(m_arms));
    scale.GetTimeScale() = tConstant::Make(&m_pool, 0.25f);
    EXPECT_EQ(Run(scale), 1.0f);
    EXPECT_EQ(Part(kLeftArm)->GetTimeScale(), 0.25f);
    // The value -1 is what a controller holds when no scale has been set; Head is checked for it
    // below.
    EXPECT_EQ(Part(kRightArm)->GetTimeScale(), -1.0f) << "the second in the slot keeps its own";

    // The scale was 0.25 until now, so reading 0 afterwards shows that a missing operand is
    // written as 0 and does not leave the old value standing.
    scale.GetTimeScale().Clear();
    EXPECT_EQ(Run(scale), 1.0f);
    EXPECT_EQ(Part(kLeftArm)->GetTimeScale(), 0.0f) << "no operand is a scale of 0";

    // The look-at controller in "Head" is no partial-body controller, and nothing sits in
    // the empty slot.
    for (const gcEnumEntryRef& slot : {m_robot->GetPartialControllerArray()[kHead]->GetTemplate()->GetIdentifier(),
             gcEnumEntryRef()}) {
        scale.GetController().SetHelper(EH(slot));
        // Here a slot without a partial-body controller answers 0, whereas sending and activating
        // answer 1 when the slot is empty.
        EXPECT_EQ(Run(scale), 0.0f);
    }
    EXPECT_EQ(Part(kHead)->GetTimeScale(), -1.0f);
    scale.GetController().SetHelper(EH(m_arms));
    EXPECT_EQ(scale.Evaluate(), 0.0f) << "no script runs";

    // Controlled elsewhere: the scale is set all the same.
    m_robot->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // Differs from the 0 left by the cleared operand, so the check below can only pass if this run
    // wrote it.
    scale.GetTimeScale() = tConstant::Make(&m_pool, 2.0f);
    EXPECT_EQ(Run(scale), 1.0f);
    EXPECT_EQ(Part(kLeftArm)->GetTimeScale(), 2.0f);
}

TEST_F(gcPartialControllerActionsTest, TheTimeScaleListsSlotAndScaleAndReadsVersionFourOnly)
{
    gcDoEntitySetPartialBodyTimeScale& scale = *Own(gcDoEntitySetPartialBodyTimeScale::New(&m_pool, nullptr));
    scale.GetController().SetHelper(EH(m_arms));
    // A missing operand lists as a bare 0, while a constant is printed with three decimals.
    EXPECT_EQ(TextOf(scale), "<Initiator>.SetPartialBodyTimeScale( Parts.Arms, 0 )");
    scale.GetTimeScale() = tConstant::Make(&m_pool, 0.5f);
    EXPECT_EQ(TextOf(scale), "<Initiator>.SetPartialBodyTimeScale( Parts.Arms, 0.500 )");

    // Stands in as the writer of a block marked version 3, which a current action then tries to
    // read.
    tScriptClassOfVersion<gcDoEntitySetPartialBodyTimeScale> older(nullptr, 3);
    const LogCapture log;
    EXPECT_FALSE(RoundTrip(older, *Own(gcDoEntitySetPartialBodyTimeScale::New(&m_pool, nullptr))));
    // Refusing the block is not enough: the failed read must also leave a message in the log.
    EXPECT_FALSE(log.Messages().empty());
}

} // namespace
