/*
 * Tests the registry of command groups and the prefix search used for completing names, both over
 * groups and over the commands in one group. A command joins its group when it is constructed, and
 * the group is created on first use. Walk repeats a search from its own last result, which checks
 * the order and the wrap-around together. The registry is shared by the whole process and has a
 * fixed number of places, so the last test fills it up and works whatever groups exist already.
 */
#include "cFoundation/debug/cCommandGroup.h"

#include "cFoundation/debug/cCommand.h"
#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Groups and commands stay registered for the life of the process, so each test uses
// group names of its own and static commands.

namespace {

class NamedCommand : public cCommand {
public:
    NamedCommand(const char* group, const char* name) : cCommand(group, name) { }

private:
    void Run() const override { }
};

std::string NameOf(const cCommand* command)
{
    return command != nullptr ? command->GetName() : "(none)";
}

std::string NameOf(const cCommandGroup* group)
{
    return group != nullptr ? group->GetName() : "(none)";
}

// The names met by going round the ring from the first match until it comes back.
template <typename Step>
std::vector<std::string> Walk(Step step)
{
    std::vector<std::string> names;
    const auto* first = step(nullptr);
    // A null step ends the walk when a search has no further match. The limit of 10 stops a search
    // that circles without ever meeting its first match again.
    for (const auto* item = first; item != nullptr && names.size() < 10; item = step(item)) {
        names.push_back(NameOf(item));
        if (step(item) == first) {
            break;
        }
    }
    return names;
}

void Collect(void* user, cLogType, const char* text)
{
    static_cast<std::vector<std::string>*>(user)->push_back(text);
}

} // namespace

TEST(cCommandGroupTest, CommandsAreKeptInOrderOfNameIgnoringCaseAndEqualNamesGoLast)
{
    // Constructed out of order on purpose: b, A, xB, xa, XA must become A, b, xa, XA, xB. The last
    // two spellings of xa are equal without case and keep their order of construction.
    static NamedCommand b("Render", "b");
    static NamedCommand a("Render", "A");
    static NamedCommand xb("Render", "xB");
    static NamedCommand xa("Render", "xa");
    static NamedCommand xaAgain("Render", "XA");
    // The lookup ignores case, and the group keeps the spelling it was created with.
    const cCommandGroup* render = cCommandGroup::FindOrCreate("render");
    ASSERT_NE(render, nullptr);
    EXPECT_STREQ(render->GetName(), "Render");

    EXPECT_EQ(NameOf(render->FindNextCommand("", nullptr)), "(none)") << "an empty prefix matches only an empty name";
    EXPECT_EQ(NameOf(render->FindNextCommand("a", nullptr)), "A");
    EXPECT_EQ(NameOf(render->FindNextCommand("B", nullptr)), "b");
    EXPECT_EQ(Walk([render](const cCommand* after) { return render->FindNextCommand("x", after); }),
        (std::vector<std::string> {"xa", "XA", "xB"}));
    // Backwards the search starts at the first command, then goes on with the last.
    EXPECT_EQ(Walk([render](const cCommand* before) { return render->FindPrevCommand("x", before); }),
        (std::vector<std::string> {"xB", "XA", "xa"}));
    EXPECT_EQ(NameOf(render->FindPrevCommand("A", nullptr)), "A");
}

TEST(cCommandGroupTest, GroupCompletionExcludesItsStartAndWrapsAround)
{
    cCommandGroup* physics = cCommandGroup::FindOrCreate("Physics");
    cCommandGroup* render = cCommandGroup::FindOrCreate("Render");
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(cCommandGroup::FindOrCreate("PHYSICS"), physics);

    EXPECT_EQ(cCommandGroup::FindNext("re", nullptr), render);
    // The start is never its own match, so with no other group beginning with "re" the result is
    // null.
    EXPECT_EQ(cCommandGroup::FindNext("re", render), nullptr);
    EXPECT_EQ(cCommandGroup::FindNext("re", physics), render);
    EXPECT_EQ(cCommandGroup::FindPrev("PH", render), physics);
    EXPECT_EQ(cCommandGroup::FindPrev("ph", physics), nullptr);
    EXPECT_EQ(cCommandGroup::FindNext(nullptr, nullptr), nullptr);

    // Without regard to case, Path comes before pause (t before u) and both before Physics (a
    // before h).
    cCommandGroup* path = cCommandGroup::FindOrCreate("Path");
    cCommandGroup* pause = cCommandGroup::FindOrCreate("pause");
    EXPECT_EQ(Walk([](const cCommandGroup* after) { return cCommandGroup::FindNext("p", after); }),
        (std::vector<std::string> {"Path", "pause", "Physics"}));
    EXPECT_EQ(cCommandGroup::FindNext("p", physics), path) << "wraps to the start of the ring";
    EXPECT_EQ(cCommandGroup::FindPrev("p", path), physics) << "wraps to the end of the ring";
    EXPECT_EQ(cCommandGroup::FindPrev("p", nullptr), path);
    // Going back from Path wraps to the end, passes Physics, which does not begin with "pa", and
    // stops at pause.
    EXPECT_EQ(cCommandGroup::FindPrev("pa", path), pause);
}

TEST(cCommandGroupTest, A33rdGroupIsRefusedAndItsCommandStaysUnregistered)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        // Asks for as many groups as there are places. Groups made earlier take some of them, so
        // the last names may be refused, but the registry is full afterwards either way.
        for (int i = 0; i < cCommandGroup::kMaxGroups; ++i) {
            made.push_back("Full" + std::to_string(i));
        }
        return made;
    }();
    cCommandGroup* first = nullptr;
    for (const std::string& name : names) {
        cCommandGroup* group = cCommandGroup::FindOrCreate(name.c_str());
        // Keeps the first group obtained, to prove later that a full registry still finds what it
        // holds.
        first = first != nullptr ? first : group;
    }
    ASSERT_NE(first, nullptr);

    std::vector<std::string> messages;
    // Installed only after the filling, whose refusals would otherwise be counted among the
    // messages.
    const cLogCallback previous = cLogSetCallback(Collect, &messages);
    EXPECT_EQ(cCommandGroup::FindOrCreate("OneTooMany"), nullptr);
    // Its constructor asks for the same refused group and adds the second message.
    static NamedCommand orphan("OneTooMany", "lost");
    // The callback holds the address of the local messages, so it must be replaced before the test
    // returns.
    cLogSetCallback(previous, nullptr);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.front(), "cCommandGroup: no room for group [OneTooMany]; all 32 groups are in use.");

    EXPECT_EQ(cCommandGroup::FindOrCreate(first->GetName()), first) << "existing groups are still found";
    EXPECT_EQ(cCommandGroup::FindNext("OneTooMany", nullptr), nullptr);
}
