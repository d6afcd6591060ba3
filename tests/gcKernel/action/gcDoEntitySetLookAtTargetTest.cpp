// Entity Set LookAt Target: each mode's target on every look-at controller of the slot, the
// walk that stops at a controller whose look-at entry lies beyond its model, the entity it
// leaves alone, the editor's conditions, its listing and the one block version it reads.

#include "../entity/controller/PartialControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"
#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EH = gcDesiredEnumerationEntryHelper;

// A guard with four look-at controllers of the enumeration "Looks": "Head" on the model's
// head entry, "Head" on its eyes entry, "Eyes" on entry 5 (the model has two), "Head" on the
// head entry again; a target wearing the same model, and a point.
class gcDoEntitySetLookAtTargetTest : public tPartialControllerTest {
protected:
    static constexpr int kBeyondModel = 5;

    // The template gets its four controllers before either entity is made from it. The order of
    // the AddLookAt calls fixes the indexes the tests use: 0, 1 and 3 carry "Head", while 2
    // carries "Eyes" and the entry outside the model.
    gcDoEntitySetLookAtTargetTest()
    {
        gcEnumeration* const looks = MakeLive<gcEnumeration>("Looks");
        for (const char* name : {"Head", "Eyes"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, looks);
            entry->SetName(name);
            gcEnumEntryRef ref;
            looks->AddNew(entry, &ref);
        }
        m_head = looks->Get(0);
        // Built from the enumeration's handle and a default sub-handle, so it names "Looks"
        // without choosing an entry. The action then matches controllers of either entry.
        m_anyLook = gcEnumEntryRef(m_head.handle, cSubHandleT<gcEnumerationEntry>());
        gcEntityTemplate* const guard = m_scope.MakeTemplate("Guard", 0);
        guard->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_modelTemplate));
        AddLookAt(*guard, looks->Get(0), kHeadLookAt);
        AddLookAt(*guard, looks->Get(0), kEyesLookAt);
        AddLookAt(*guard, looks->Get(1), kBeyondModel);
        AddLookAt(*guard, looks->Get(0), kHeadLookAt);
        m_guard = m_scope.MakeEntity(guard, "Guard01");
        m_target = m_scope.MakeEntity(guard, "Target01");
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        m_action->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        m_action->SetNode(cName("Head"));
        m_action->SetPoint(cHandleT<ePoint>(m_point));
    }
    // The action is made with New and no parent, and nothing else in the fixture takes it over, so
    // it has to be deleted here.
    ~gcDoEntitySetLookAtTargetTest() override { delete m_action; }

    // The new template is made in the scope's pool with the guard as parent. It is appended, so
    // call order becomes controller index; adding one in the middle would shift every index in the
    // tests.
    void AddLookAt(gcEntityTemplate& guard, const gcEnumEntryRef& slot, int entry)
    {
        gcLookAtControllerTemplate* const lookAt = gcLookAtControllerTemplate::New(m_scope.Pool(), &guard);
        lookAt->SetLookAt(entry);
        lookAt->SetIdentifier(slot);
        guard.GetPartialControllers().Add(lookAt);
    }
    // The cast is unchecked. It holds because the guard's template is given look-at controllers
    // and no other partial controllers; adding another kind to the fixture would break it.
    gcLookAtController& LookAt(int i) const
    {
        return static_cast<gcLookAtController&>(*m_guard->GetPartialControllerArray()[i]);
    }
    // Evaluates the action inside an event frame in which the guard is the initiator and the
    // target the first participant. The frame has to stay alive until Evaluate returns, because
    // the action resolves its entities through it; calling Evaluate directly gives 0 instead.
    float Run()
    {
        gcEventParams params(m_guard, m_target, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }
    std::vector<int> Modes() const
    {
        std::vector<int> modes;
        // The four matches the number of AddLookAt calls in the constructor and has to change with
        // it.
        for (int i = 0; i < 4; ++i) {
            modes.push_back(LookAt(i).GetMode());
        }
        return modes;
    }

    gcEnumEntryRef m_head;
    gcEnumEntryRef m_anyLook; // "Looks" with no entry
    gcEntity* m_guard = nullptr;
    gcEntity* m_target = nullptr;
    ePoint* m_point = MakeLive<ePoint>("Mark");
    gcDoEntitySetLookAtTarget* m_action = gcDoEntitySetLookAtTarget::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetLookAtTargetTest, EachModeSetsItsTargetOnEveryLookAtControllerOfTheSlot)
{
    using L = gcLookAtController;
    // With the entry "Head" chosen, controllers 0, 1 and 3 match. Controller 2 is passed over for
    // its slot, so its entry outside the model does not stop the walk before 3.
    m_action->GetController().SetHelper(EH(m_head));
    struct tCase {
        gcDoEntitySetLookAtTarget::gcMode mode;
        L::gcMode expected;
        bool entityTarget;
        bool pointTarget;
        int node;
    };
    // The rows run in order on the same controllers, and each starts from what the last one left.
    // Row two expects the head node because row one set it. Row four uses a mode with no
    // enumerator, so it expects exactly the state of row three: own node and no targets.
    const tCase cases[] = {
        {gcDoEntitySetLookAtTarget::kLookAtEntityNode, L::kEntityNode, true, false, kHeadNode},
        {gcDoEntitySetLookAtTarget::kLookAtPoint, L::kPoint, false, true, kHeadNode}, // the node stays
        {gcDoEntitySetLookAtTarget::kAlignToEntityNode, L::kOwnNode, false, false, kHeadNode},
        {static_cast<gcDoEntitySetLookAtTarget::gcMode>(3), L::kOwnNode, false, false, kHeadNode}, // nothing set
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        m_action->SetMode(c.mode);
        EXPECT_EQ(Run(), 1.0f);
        // These are the three controllers of the slot "Head"; index 2 is checked separately below
        // and must keep its starting mode in every row.
        for (const int i : {0, 1, 3}) {
            EXPECT_EQ(LookAt(i).GetMode(), c.expected) << i;
            EXPECT_EQ(LookAt(i).GetEntityTarget().Get(), c.entityTarget ? m_target : nullptr) << i;
            EXPECT_EQ(LookAt(i).GetPointTarget().Get(), c.pointTarget ? m_point : nullptr) << i;
            EXPECT_EQ(LookAt(i).GetNode(), c.node) << i;
        }
        EXPECT_EQ(LookAt(2).GetMode(), L::kFixedAngles) << "another slot";
    }

    m_action->SetMode(gcDoEntitySetLookAtTarget::kLookAtEntityNode);
    // The frame built by Run supplies no first temporary object, so the target resolves to
    // nothing. The controller still switches to the entity mode, but with a null target and node
    // -1, since there is no model to find "Head" on.
    m_action->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(LookAt(0).GetMode(), L::kEntityNode) << "an unresolved target is still set";
    EXPECT_EQ(LookAt(0).GetEntityTarget().Get(), nullptr);
    EXPECT_EQ(LookAt(0).GetNode(), -1);
}

TEST_F(gcDoEntitySetLookAtTargetTest, AnEnumerationAloneSetsEachInOrderUntilAnEntryBeyondTheModel)
{
    // All four controllers match now. The walk sets 0 and 1, then reaches 2, whose entry 5 is
    // outside the two the model has, and ends there. Controller 3 keeps its fixed angles although
    // its own entry is valid. The action still answers 1.
    m_action->GetController().SetHelper(EH(m_anyLook));
    m_action->SetMode(gcDoEntitySetLookAtTarget::kLookAtPoint);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(Modes(), (std::vector<int> {gcLookAtController::kPoint, gcLookAtController::kPoint,
                           gcLookAtController::kFixedAngles, gcLookAtController::kFixedAngles}));

    // A reference with no enumeration is different from one with no entry: it matches nothing.
    // Controller 0 keeps the point mode from the run above, where a match would have moved it to
    // its own node.
    m_action->GetController().SetHelper(EH(gcEnumEntryRef()));
    m_action->SetMode(gcDoEntitySetLookAtTarget::kAlignToEntityNode);
    EXPECT_EQ(Run(), 1.0f) << "an empty slot matches none";
    EXPECT_EQ(LookAt(0).GetMode(), gcLookAtController::kPoint);
}

TEST_F(gcDoEntitySetLookAtTargetTest, AnEntityNotFoundOrControlledElsewhereIsLeftAloneWithZero)
{
    m_action->GetController().SetHelper(EH(m_head));
    // Without a frame there is no initiator to resolve, so the action answers 0 before it reaches
    // any controller.
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    // The guard belongs to client 3 while the scope below sets up a networked client with 1, so
    // the guard counts as controlled elsewhere. The scope has to be alive while Run is called.
    m_guard->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_EQ(LookAt(0).GetMode(), gcLookAtController::kFixedAngles);
}

TEST_F(gcDoEntitySetLookAtTargetTest, TheEditorOffersWhatTheModeUsesAndTheListingNamesIt)
{
    const cPropertyGroup& group = *gcDoEntitySetLookAtTarget::Properties();
    std::vector<std::string> names;
    // Following the records from first to next compares their order as well as their names, so
    // moving a property in the table fails the test.
    for (const cPropertyDesc* record = group.GetFirst(); record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Entity", "Controller", "Mode", "Target Entity", "Node", "Point"}));
    // Asks about the action as it is at the time of the call, so the mode has to be set first. The
    // name must exist in the group, since the result of FindProperty is used without a check.
    const auto offered = [&](const char* name) { return group.FindProperty(name)->IsApplicable(*m_action); };
    m_action->GetController().SetHelper(EH(m_head));
    struct tCase {
        gcDoEntitySetLookAtTarget::gcMode mode;
        bool target, node, point;
        const char* text;
    };
    // Each row pairs the fields offered with the listing, which shows the same operands. Mode 7
    // has no enumerator: none of the three fields is offered, and the listing stops after the
    // entity, without even the slot.
    const tCase cases[] = {
        {gcDoEntitySetLookAtTarget::kLookAtEntityNode, true, true, false,
            "<Initiator>[Looks.Head].LookAtEntityNode( <Participant1>.Head )"},
        {gcDoEntitySetLookAtTarget::kLookAtPoint, false, false, true, "<Initiator>[Looks.Head].LookAtPoint( Mark )"},
        {gcDoEntitySetLookAtTarget::kAlignToEntityNode, false, true, false,
            "<Initiator>[Looks.Head].AlignToEntityNode( Head )"},
        {static_cast<gcDoEntitySetLookAtTarget::gcMode>(7), false, false, false, "<Initiator>"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_action->SetMode(c.mode);
        EXPECT_EQ(offered("Target Entity"), c.target);
        EXPECT_EQ(offered("Node"), c.node);
        EXPECT_EQ(offered("Point"), c.point);
        EXPECT_TRUE(offered("Controller"));
        EXPECT_EQ(ValueText(*m_action), c.text);
    }
}

TEST_F(gcDoEntitySetLookAtTargetTest, OnlyItsOwnBlockVersionIsRead)
{
    m_action->SetMode(gcDoEntitySetLookAtTarget::kLookAtPoint);
    // The versions on either side of 2 are both refused, so neither an older nor a newer block is
    // taken.
    for (const unsigned int version : {1u, 3u}) {
        SCOPED_TRACE(version);
        tScriptClassOfVersion<gcDoEntitySetLookAtTarget> stored(nullptr, version);
        // The stored mode differs from the one a new action starts with. If the refused read had
        // taken anything from the block, the mode check at the end of the loop would show it.
        stored.SetMode(gcDoEntitySetLookAtTarget::kLookAtPoint);
        gcDoEntitySetLookAtTarget& read = *Own(gcDoEntitySetLookAtTarget::New(&m_pool, nullptr));
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("look.dat"), [&](cFile& file) { stored.Write(file); },
            [&](cFile& file) { return read.Read(file, &m_pool); }));
        EXPECT_EQ(read.GetMode(), gcDoEntitySetLookAtTarget::kLookAtEntityNode);
    }
}

} // namespace
