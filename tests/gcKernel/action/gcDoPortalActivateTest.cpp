// Portal Activate and Set Object Relationship: the portal opened or closed, the relationship
// slot set or emptied, what they answer without their objects, their listings and blocks.

#include "../ScriptDataTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoPortalActivate.h"
#include "gcKernel/action/gcDoSetObjectRelationship.h"

#include "eRuntime/world/ePortal.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

namespace {

// Tests two actions that act on referenced objects: one opens or closes a portal, the other puts
// an entity in a relationship slot. Run() evaluates either of them inside an event frame, which
// lets a reference such as Participant1 be resolved from the participants set before the call. The
// result is then read from the portal or the slot itself, since the answer alone does not tell
// whether an object was found.
class gcDoPortalActivateTest : public ScriptDataTest {
protected:
    float Run(gcExpression& action)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    ePortal* m_portal = MakeLive<ePortal>("Door");
    gcDoPortalActivate* m_action = Own(gcDoPortalActivate::New(&m_pool, nullptr));
};

TEST_F(gcDoPortalActivateTest, ThePortalIsOpenedOrClosedAndNoPortalStillAnswersOne)
{
    EXPECT_TRUE(m_action->IsActivate()) << "a new action opens";
    EXPECT_EQ(ValueText(*m_action), "ActivatePortal( <none> )");
    EXPECT_EQ(Run(*m_action), 1.0f) << "no portal";

    m_action->GetPortal().SetHelper(gcDesiredPortalHelper(cHandleT<ePortal>(m_portal)));
    // Closing first and opening second makes the second pass a real change of state.
    for (const bool activate : {false, true}) {
        m_action->SetActivate(activate);
        EXPECT_EQ(Run(*m_action), 1.0f);
        EXPECT_EQ(m_portal->IsActive(), activate);
    }
    m_action->SetActivate(false);
    // The flag picks the name of the call, so one class lists as two different calls.
    EXPECT_EQ(ValueText(*m_action), "DeactivatePortal( Door )");
}

TEST_F(gcDoPortalActivateTest, TheRelationshipActionWithoutItsObjectsListsNoneAndAnswersZero)
{
    gcDoSetObjectRelationship& set = *Own(gcDoSetObjectRelationship::New(&m_pool, nullptr));
    EXPECT_EQ(ValueText(set), "<none> = <none>");
    // Unlike the portal action, which answers 1 without a portal, this one answers 0 when it has
    // no slot to set.
    EXPECT_EQ(Run(set), 0.0f);
}

TEST_F(gcDoPortalActivateTest, TheSlotTakesTheObjectFoundOrIsEmptied)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    gcDoSetObjectRelationship& set = *Own(gcDoSetObjectRelationship::New(&m_pool, nullptr));
    tRelationship* const slot = tRelationship::New(&m_pool, &set);
    set.SetSourceRelationship(slot);
    gcDesiredEntity* const named = gcDesiredEntity::New(&m_pool, &set);
    named->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    set.SetObject(named);
    EXPECT_EQ(ValueText(set), "Slot = Entity( <Participant1> )");

    // Participant1 is the second entry, as the list counts from 0.
    SetParticipants({nullptr, hero});
    EXPECT_EQ(Run(set), 1.0f);
    EXPECT_EQ(slot->target.Get(), hero);
    SetParticipants({nullptr, nullptr});
    EXPECT_EQ(Run(set), 1.0f);
    EXPECT_EQ(slot->target.Get(), nullptr) << "nothing found empties the slot";
    // Filled again by hand; the slot is already empty, so without this the last check would prove
    // nothing.
    slot->target = cHandle(hero);
    set.SetObject(nullptr);
    EXPECT_EQ(Run(set), 1.0f);
    EXPECT_EQ(slot->target.Get(), nullptr) << "no reference empties it too";
}

TEST_F(gcDoPortalActivateTest, ARelationshipBlockOfAnotherVersionIsRefused)
{
    const gcDoSetObjectRelationship& written = *Own(gcDoSetObjectRelationship::New(&m_pool, nullptr));
    for (const unsigned int version : {3u, 5u}) {
        const std::string path = m_folder.Path("relationship.dat");
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            written.gcAction::Write(file);
            // Two null pointers stand in for the slot and the object, so the layout is complete
            // and only the version can be the cause of the refusal.
            cBasePtr(nullptr).Write(block);
            cBasePtr(nullptr).Write(block);
        });
        gcDoSetObjectRelationship& read = *Own(gcDoSetObjectRelationship::New(&m_pool, nullptr));
        cFile file;
        // A file that does not open would also make the read fail, so that case is ruled out
        // first.
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(read.Read(file, &m_pool)) << version;
    }
}

} // namespace
