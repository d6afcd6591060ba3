/*
 * Checks how property groups link from a class to its base and how records are found along that
 * chain. Properties returns the group nearest the class, and the parent links lead from there to
 * cNamed's group, where the chain ends. The tests list the chain, search it, write through the
 * inherited Name record and let several threads ask for a group at once. Groups are function-local
 * statics, so comparing pointers tells whether two calls gave the same one.
 */
#include "cFoundation/object/cPropertyGroup.h"

#include "cFoundation/text/cName.h"
#include "cFoundation/object/cNamed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Test classes, ids 740 to 742: tHydrant : cNamed with two groups, tGroupValve : cNamed without
// groups of its own, tPump : cNamed whose group is first asked for by several threads.

namespace {

class tHydrant : public cReflected<tHydrant, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tHydrant", .friendlyName = "Hydrant", .id = 740};
    explicit tHydrant(cBase* owner) : cReflected(owner) {}

    // s_general has to be defined before s_misc, which takes its address as parent. Returning
    // s_misc, the last link added, makes both groups reachable; returning s_general would hide
    // Painted.
    static const cPropertyGroup* Properties()
    {
        static const cPropertyTable s_general("General", cNamed::Properties(), {
            cPropertyDesc::Field<&tHydrant::m_fPressure>(cPropertyKind_Float, "Pressure", "Water pressure.")
                .Range(0.0, 16.0, 1),
            cPropertyDesc::Field<&tHydrant::m_nOutlets>(cPropertyKind_Int, "Outlets", nullptr).Range(1, 4),
        });
        static const cPropertyTable s_misc("Misc", &s_general, {
            cPropertyDesc::Field<&tHydrant::m_bPainted>(cPropertyKind_Bool, "Painted", "Shown in red."),
        });
        return &s_misc;
    }

    float m_fPressure = 6.0f; // bar, 0 to 16
    int m_nOutlets = 2;
    bool m_bPainted = true;
};

// Declares no Properties, so a request for its groups ends up at cNamed's. The registered name is
// tValve, unlike the C++ name.
class tGroupValve : public cReflected<tGroupValve, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tValve", .friendlyName = "Valve", .id = 741};
    explicit tGroupValve(cBase* owner) : cReflected(owner) {}
};

class tPump : public cReflected<tPump, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPump", .friendlyName = "Pump", .id = 742};
    explicit tPump(cBase* owner) : cReflected(owner) {}

    // C++ guarantees that a function-local static is built once even when first calls overlap. No
    // other test here asks for this group, which leaves the first call to the threads.
    static const cPropertyGroup* Properties()
    {
        static const cPropertyTable s_general("General", cNamed::Properties(), {
            cPropertyDesc::Field<&tPump::m_fFlow>(cPropertyKind_Float, "Flow", nullptr),
        });
        return &s_general;
    }

    float m_fFlow = 0.0f;
};

// Group names and record names from group along the chain, as an editor walks them.
std::vector<std::string> Walk(const cPropertyGroup* group)
{
    std::vector<std::string> seen;
    for (; group != nullptr; group = group->GetParent()) {
        // The brackets tell groups from records in the flat list, for instance "[Misc]" followed
        // by "Painted". A null group gives an empty list.
        seen.push_back(std::string("[") + group->GetName() + "]");
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            seen.push_back(desc->GetName());
        }
    }
    return seen;
}

} // namespace

template class cReflected<tHydrant, cNamed>;
template class cReflected<tGroupValve, cNamed>;
template class cReflected<tPump, cNamed>;

TEST(cPropertyGroupTest, NamedGroupIsGeneralWithTheOneNameRecordAndEndsTheChain)
{
    const cPropertyGroup* const group = cNamed::Properties();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(cNamed::Properties(), group);
    EXPECT_EQ(cNamed(nullptr).GetProperties(), group);
    // cBase offers no group, which is why the parent of cNamed's group is null as well.
    EXPECT_EQ(cBase::Properties(), nullptr);
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), nullptr);

    const cPropertyDesc* const name = group->GetFirst();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetNext(), nullptr);
    EXPECT_STREQ(name->GetName(), "Name");
    EXPECT_EQ(name->GetKind(), 20);
    EXPECT_STREQ(name->GetDescription(), "Identifies the object.");
    ASSERT_NE(name->GetParams(), nullptr);
    EXPECT_EQ(name->GetParams()->charSet, cNamed::GetCharSet());
    EXPECT_TRUE(name->GetValueType() == typeid(cName));
    EXPECT_FALSE(name->IsIndexed());
}

TEST(cPropertyGroupTest, DerivedGroupsListTheirOwnRecordsFirstThenTheBaseChain)
{
    // "[General]" appears twice because groups of the same name are not merged: tHydrant's own
    // comes first, then cNamed's.
    const std::vector<std::string> expected = {"[Misc]", "Painted", "[General]", "Pressure", "Outlets", "[General]", "Name"};
    EXPECT_EQ(Walk(tHydrant::Properties()), expected);
    const tHydrant hydrant(nullptr);
    // Asked through a cBase reference, the object still answers with the groups of its real class.
    EXPECT_EQ(static_cast<const cBase&>(hydrant).GetProperties(), tHydrant::Properties());
    EXPECT_EQ(tHydrant::Properties()->GetParent()->GetParent(), cNamed::Properties());

    // A class without groups of its own offers its base's.
    EXPECT_EQ(tGroupValve::Properties(), cNamed::Properties());
    EXPECT_EQ(tGroupValve(nullptr).GetProperties(), cNamed::Properties());
}

TEST(cPropertyGroupTest, RecordsAreFoundByNameAlongTheChainWithTheirRanges)
{
    const cPropertyGroup& group = *tHydrant::Properties();
    const cPropertyDesc* const pressure = group.FindProperty("Pressure");
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->GetKind(), cPropertyKind_Float);
    ASSERT_NE(pressure->GetParams(), nullptr);
    EXPECT_EQ(pressure->GetParams()->minimum, 0.0);
    EXPECT_EQ(pressure->GetParams()->maximum, 16.0);
    EXPECT_EQ(pressure->GetParams()->precision, 1);

    const cPropertyDesc* const outlets = group.FindProperty("Outlets");
    ASSERT_NE(outlets, nullptr);
    // A null description stays null and does not become an empty text.
    EXPECT_EQ(outlets->GetDescription(), nullptr);
    // The range was given as the integers 1 and 4, and the parameters hold it in the same fields
    // as a float record's.
    EXPECT_EQ(outlets->GetParams()->minimum, 1.0);
    EXPECT_EQ(outlets->GetParams()->maximum, 4.0);

    // Painted was declared without a range, so it has no parameters.
    EXPECT_EQ(group.FindProperty("Painted")->GetParams(), nullptr);
    // The search returns the base's own record and not a copy.
    EXPECT_EQ(group.FindProperty("Name"), cNamed::Properties()->GetFirst());
    EXPECT_EQ(group.FindProperty("name"), nullptr); // names match exactly
    EXPECT_EQ(group.FindProperty("Flow"), nullptr);
    EXPECT_EQ(group.FindProperty(nullptr), nullptr);
}

TEST(cPropertyGroupTest, NameRecordWritesTheNameAndTellsTheObject)
{
    // A local subclass counts the callback. It inherits the constructor and goes through the same
    // Name record as its base.
    struct tCounted : tGroupValve {
        using tGroupValve::tGroupValve;
        int changes = 0;
        void OnNameChanged() override { ++changes; }
    };
    tCounted valve(nullptr);
    const cPropertyDesc& name = *cNamed::Properties()->FindProperty("Name");
    ASSERT_TRUE(name.SetValue(valve, cName("Valve01")));
    EXPECT_STREQ(valve.GetName(), "Valve01");
    EXPECT_EQ(valve.changes, 0); // the editor runs the callback after the change
    name.NotifyChanged(valve);
    EXPECT_EQ(valve.changes, 1);
    cName read;
    ASSERT_TRUE(name.GetValue(valve, read));
    EXPECT_EQ(read, "Valve01");
}

TEST(cPropertyGroupTest, FirstCallsFromSeveralThreadsGetOneGroup)
{
    constexpr int kThreads = 8;
    // Holds the threads back until they have all been created. Otherwise the first could finish
    // building the group before the last one starts.
    std::atomic<bool> go {false};
    // Sized in advance so that each thread writes its own element. No lock is needed, because the
    // vector does not grow while the threads run.
    std::vector<const cPropertyGroup*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value, since the loop changes it while threads are already running. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            while (!go.load()) {
            }
            seen[size_t(i)] = tPump::Properties();
        });
    }
    go = true;
    // The results may be read only after the joins, which order the threads' writes before the
    // reads below.
    for (std::thread& t : threads) {
        t.join();
    }
    for (const cPropertyGroup* group : seen) {
        EXPECT_EQ(group, seen[0]);
    }
    // Also shows that the shared group is complete, with its record and its link to the base.
    EXPECT_EQ(Walk(seen[0]), (std::vector<std::string> {"[General]", "Flow", "[General]", "Name"}));
}
