// FireMgr Register Surfaces: the surface container manager takes the list in order in place
// of its own, an empty list empties it and no more than 32 are taken; a stored list of more
// than 32 is refused; its listing, its record, which holds no more than 32, and its stored
// block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireMgrRegisterSurfaces.h"
#include "gcKernel/fire/gcFireContSurfaceMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using FireMgrRegisterSurfaces = gcDoFireMgrRegisterSurfaces;
using tTemplate = cHandleT<gcFireContSurfaceTemplate>;

// Follows a list of surface templates from the action into the surface container manager and
// through the stored block. Hold fills the action's list, Evaluate hands it over, and Registered
// copies out what the manager then has, so that whole lists can be compared in order. The limit of
// 32 is checked in three places that treat excess differently: the manager cuts the list, the
// property record refuses the insertion, and reading rejects the whole block.
const gcFireContSurfaceMgr& SurfaceMgr()
{
    // The cast is unchecked, so it relies on kSurface naming a manager of this class.
    return *static_cast<const gcFireContSurfaceMgr*>(g_FireMgr.GetManager(gcFireCont::kSurface));
}

std::vector<tTemplate> Registered()
{
    std::vector<tTemplate> registered;
    for (int i = 0; i < SurfaceMgr().GetSurfaceTemplateCount(); ++i) {
        registered.push_back(SurfaceMgr().GetSurfaceTemplate(i));
    }
    return registered;
}

class gcDoFireMgrRegisterSurfacesTest : public tFireActionTest {
protected:
    ~gcDoFireMgrRegisterSurfacesTest() override { delete m_action; }

    // count handles, each to an object of its own (which handles find whatever its class).
    std::vector<tTemplate> Templates(int count)
    {
        std::vector<tTemplate> templates;
        for (int i = 0; i < count; ++i) {
            // Passing through an untyped cHandle lets a gcFireVolume stand behind a template
            // handle. Each handle has its own object, so a wrong order shows in a comparison.
            templates.emplace_back(cHandle(MakeFiled<gcFireVolume>()));
        }
        return templates;
    }
    void Hold(const std::vector<tTemplate>& templates)
    {
        FireMgrRegisterSurfaces::Templates& list = m_action->GetTemplates();
        // Sized first, then filled by index. An empty vector leaves an empty list, and more than
        // 32 are let through, which the manager's test needs.
        list.SetSize(static_cast<int>(templates.size()), {});
        for (int i = 0; i < list.GetSize(); ++i) {
            list[i] = templates[i];
        }
    }
    std::vector<tTemplate> Held(const FireMgrRegisterSurfaces& action)
    {
        std::vector<tTemplate> held;
        // The cast is there to call GetTemplates on a const action; the list is only read.
        FireMgrRegisterSurfaces::Templates& list = const_cast<FireMgrRegisterSurfaces&>(action).GetTemplates();
        for (int i = 0; i < list.GetSize(); ++i) {
            held.push_back(list[i]);
        }
        return held;
    }
    // A block of the action with count, then count empty handles.
    void HandWrittenCount(int count, int handles)
    {
        // The count and the number of handles are separate so that a block can claim more than it
        // holds, such as 5 with 2 present.
        HandWritten(*m_action, 1, [&](cWriteBlock& block) {
            block.Write(count);
            for (int i = 0; i < handles; ++i) {
                tTemplate().Write(block);
            }
        });
    }

    FireMgrRegisterSurfaces* m_action = FireMgrRegisterSurfaces::New(&m_pool, nullptr);
};

TEST_F(gcDoFireMgrRegisterSurfacesTest, TheManagerTakesTheListInOrderInPlaceOfItsOwn)
{
    const std::vector<tTemplate> first = Templates(3);
    Hold(first);
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    EXPECT_EQ(Registered(), first);

    // Shorter and in another order than the first list, so handles left over, appended or sorted
    // would all fail the comparison.
    const std::vector<tTemplate> second = {first[2], first[0]};
    Hold(second);
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    EXPECT_EQ(Registered(), second);

    Hold({});
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    EXPECT_EQ(Registered(), std::vector<tTemplate> {}) << "an empty list empties the manager's";
}

TEST_F(gcDoFireMgrRegisterSurfacesTest, TheManagerTakesNoMoreThan32AndLogsTheRest)
{
    // Two more than the manager takes: indexes 0 to 31 are kept, 32 and 33 dropped, and the action
    // still answers 1.
    const std::vector<tTemplate> templates = Templates(34);
    Hold(templates);
    const LogCapture log;
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    EXPECT_EQ(Registered(), std::vector<tTemplate>(templates.begin(), templates.begin() + 32));
    EXPECT_TRUE(log.Contains("[2] beyond"));
}

TEST_F(gcDoFireMgrRegisterSurfacesTest, ListsTheSameWhateverItsListAndShowsAListOf32Templates)
{
    EXPECT_EQ(TextOf(*m_action), "FireMgr.RegisterSurfaces()");
    Hold(Templates(2));
    EXPECT_EQ(TextOf(*m_action), "FireMgr.RegisterSurfaces()");

    const cPropertyDesc* const record = FireMgrRegisterSurfaces::Properties()->GetFirst();
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->GetName(), "Surface Fire Templates");
    EXPECT_STREQ(record->GetDescription(), "List of fire controllers used on surfaces.");
    EXPECT_TRUE(record->IsList());
    EXPECT_EQ(record->GetListParams().count, 32u);
    ASSERT_NE(record->GetParams(), nullptr);
    ASSERT_NE(record->GetParams()->acceptedType, nullptr);
    EXPECT_STREQ(record->GetParams()->acceptedType->GetName(), "gcFireContSurfaceTemplate");
    EXPECT_EQ(record->GetNext(), nullptr);

    // The record inserts up to 32 templates and refuses a 33rd.
    Hold(Templates(31));
    // Index 31 is the end of a list of 31, so this adds the 32nd. The next call asks for index 32
    // and must leave the size at 32.
    EXPECT_TRUE(record->InsertElement(*m_action, 31));
    const LogCapture log;
    EXPECT_FALSE(record->InsertElement(*m_action, 32));
    EXPECT_EQ(m_action->GetTemplates().GetSize(), 32);
    EXPECT_TRUE(log.Contains("holds at most 32"));
}

TEST_F(gcDoFireMgrRegisterSurfacesTest, StoresTheCountThenEachHandleAndVisitsThem)
{
    const std::vector<tTemplate> templates = Templates(2);
    Hold(templates);
    // Written from where the action holds them: a handle stores its object's data too when
    // the object lives in the holder's pool.
    const FireMgrRegisterSurfaces::Templates& held = m_action->GetTemplates();
    const Bytes expected = HandWritten(*m_action, 1, [&](cWriteBlock& block) {
        // The count comes first, as an int, since the reader needs it to know how many handles
        // follow.
        block.Write(2);
        held[0].Write(block);
        held[1].Write(block);
    });
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);
    FireMgrRegisterSurfaces* const read = FireMgrRegisterSurfaces::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    EXPECT_EQ(Held(*read), templates);

    std::vector<cBase*> visited;
    // The callback cannot capture, so the vector travels through the context pointer and is cast
    // back inside.
    read->VisitReferences(~0u, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    for (const cHandle& handle : templates) {
        // Looks each object up instead of comparing lists, so the visit may report other objects
        // and use any order.
        EXPECT_NE(std::find(visited.begin(), visited.end(), handle.Get()), visited.end());
    }
    delete read;
}

TEST_F(gcDoFireMgrRegisterSurfacesTest, AStoredListOfMoreThan32OrABadCountIsRefusedWhole)
{
    struct tCase {
        const char* what;
        int count;
        int handles;
        bool read;
    };
    // Covers both ends of the accepted range, 0 and 32, one step past each, and a count that is in
    // range but runs past the end of the block.
    const tCase cases[] = {
        {"32, the most", 32, 32, true},
        {"none", 0, 0, true},
        {"33", 33, 33, false},
        {"a negative count", -1, 0, false},
        {"more than the block holds", 5, 2, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        HandWrittenCount(c.count, c.handles);
        FireMgrRegisterSurfaces* const read = FireMgrRegisterSurfaces::New(&m_pool, nullptr);
        Hold(Templates(1));
        // The reader starts with one template. A size of 0 after a refusal therefore shows that
        // the old list was dropped too, along with any handles read before the failure.
        read->GetTemplates() = m_action->GetTemplates();
        const LogCapture log;
        EXPECT_EQ(ReadHandWritten(*read), c.read);
        EXPECT_EQ(read->GetTemplates().GetSize(), c.read ? c.count : 0) << "nothing half-read stays";
        // The message must appear for a refused block and stay away for an accepted one.
        EXPECT_EQ(log.Contains("surface templates"), !c.read);
        delete read;
    }
}

} // namespace
