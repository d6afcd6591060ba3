// Functions, variables, constants and external variables: their groups, their properties,
// the blocks they refuse and what a function's visit reaches.

#include "ScriptTestSupport.h"

#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <algorithm>
#include <vector>

namespace {

using gcScriptDataTest = ScriptTest;

// The last column decides two things at once: a group of an external type does not force
// references by default, and the group of variables, the one type here that is not external, does.
TEST_F(gcScriptDataTest, GroupsManageOneTypeAndForceReferencesOnlyForATypeThatIsNotExternal)
{
    const struct {
        const cType* group;
        const cType* managed;
        const char* folder;
        const char* extension;
        bool external;
    } cases[] = {
        {gcFunctionGroup::Type(), gcFunction::Type(), "Functions", "fn", true},
        {gcVariableGroup::Type(), gcVariable::Type(), "Variables", "kv", false},
        {gcConstantGroup::Type(), gcConstant::Type(), "Constants", "k", true},
        {gcExternalVariableGroup::Type(), gcExternalVariable::Type(), "External Variables", "ekv", true},
    };
    for (const auto& c : cases) {
        // The group is made through its type descriptor, which returns a general object, so the
        // cast relies on each type in the table being a group.
        cGroup* const group = static_cast<cGroup*>(c.group->New(&m_pool, nullptr));
        ASSERT_NE(group, nullptr) << c.group->GetName();
        EXPECT_EQ(group->GetManagedType(), c.managed) << c.group->GetName();
        EXPECT_STREQ(group->GetDataDirectory(), c.folder);
        EXPECT_STREQ(group->GetFileExtension(), c.extension);
        EXPECT_EQ(group->IsManagedTypeExternal(), c.external) << c.group->GetName();
        EXPECT_EQ(group->IsForceRefed(), !c.external) << c.group->GetName();
        delete group;
    }
    // The second constructor argument forces references even for functions, whose group leaves
    // them unforced by default, as the first row shows.
    EXPECT_TRUE(gcFunctionGroup(nullptr, true).IsForceRefed());
}

TEST_F(gcScriptDataTest, EachNumberIsOnePropertyOfItsNameAndRangeAfterTheNamedGroup)
{
    // The limit stands for both ends of the range: 9999.999 means from -9999.999 to 9999.999.
    const struct {
        const cPropertyGroup* group;
        const char* name;
        double limit;
    } cases[] = {
        {gcVariable::Properties(), "Value", 9999.999},
        {gcConstant::Properties(), "Constant", 100000.0},
        {gcExternalVariable::Properties(), "Value", 9999.999},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.group, nullptr);
        EXPECT_STREQ(c.group->GetName(), "General");
        // The number sits in a group of its own whose parent is the group of the named base class,
        // so the inherited properties are reached through the parent.
        EXPECT_EQ(c.group->GetParent(), cNamed::Properties());
        const cPropertyDesc* const value = c.group->GetFirst();
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value->GetName(), c.name);
        // No property follows the first one, so adding another to any of these types makes this
        // test fail.
        EXPECT_EQ(value->GetNext(), nullptr);
        EXPECT_EQ(value->GetKind(), cPropertyKind_Float);
        ASSERT_NE(value->GetParams(), nullptr);
        EXPECT_EQ(value->GetParams()->minimum, -c.limit) << c.name;
        EXPECT_EQ(value->GetParams()->maximum, c.limit) << c.name;
        EXPECT_EQ(value->GetParams()->precision, 3);
    }
    gcVariable variable(nullptr);
    // Writes through the descriptor and reads through the object, to show that the property is
    // bound to the number GetValue returns.
    ASSERT_TRUE(gcVariable::Properties()->GetFirst()->SetValue(variable, 4.5f));
    EXPECT_EQ(variable.GetValue(), 4.5f);
}

TEST_F(gcScriptDataTest, AFunctionShowsItsEventAsAnEvent)
{
    gcFunction function(nullptr);
    const cPropertyDesc* const onCalled = gcFunction::Properties()->FindProperty("OnCalled");
    ASSERT_NE(onCalled, nullptr);
    EXPECT_EQ(onCalled->GetKind(), gcPropertyKind_Event);
    EXPECT_STREQ(onCalled->GetDescription(), "Applied when this function is called");
    EXPECT_EQ(onCalled->GetParams()->acceptedType, gcEvent::Type());
    cBase* event = nullptr;
    ASSERT_TRUE(onCalled->GetValue(function, event));
    // The property gives the address of the event inside the function, not a copy, so changes made
    // through it reach the function itself.
    EXPECT_EQ(event, &function.GetOnCalled());
    // The event is reached through the property OnCalled, but has no event name itself.
    EXPECT_EQ(function.GetOnCalled().GetEventName(), nullptr);
}

// Every block but version 1 is skipped: the object keeps its default.
template <class T>
void ExpectOnlyVersionOneRead(const std::string& path)
{
    // T has to be constructible from an owner and offer SetValue, GetValue, Write and Read. The
    // stored 7 differs from the default 0, so a value that slipped through would show.
    T stored(nullptr);
    stored.SetValue(7.0f);
    // The file is written once by the real code and kept as bytes. The loop then patches one byte
    // of it and writes it out again, so the rest of the block stays valid and only the version can
    // be the reason for a refusal.
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { stored.Write(file); });
    constexpr size_t kVersionWord = 16;
    for (const uint8_t version : {uint8_t(0), uint8_t(2)}) {
        bytes[kVersionWord] = version;
        WriteFileBytes(path, bytes);
        const LogCapture log;
        // A new object for each version: the 0 expected below is its default, not something left
        // from the round before.
        T read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(read.Read(file, nullptr)) << T::kTypeInfo.name << " " << int(version);
        EXPECT_EQ(read.GetValue(), 0.0f) << T::kTypeInfo.name;
    }
}

TEST_F(gcScriptDataTest, ANumberBlockOfAnotherVersionIsSkippedAndTheNumberStaysZero)
{
    const TemporaryDataFolder folder;
    // The type is named explicitly because the path alone gives the compiler nothing to deduce it
    // from.
    ExpectOnlyVersionOneRead<gcVariable>(folder.Path("variable.kv"));
    ExpectOnlyVersionOneRead<gcConstant>(folder.Path("constant.k"));
    ExpectOnlyVersionOneRead<gcExternalVariable>(folder.Path("external.ekv"));
}

TEST_F(gcScriptDataTest, AFunctionsVisitDescendsIntoItsEvent)
{
    gcFunction* const function = gcFunction::New(&m_pool, nullptr);
    tProbe* const probe = tProbe::Make(&m_pool, 1);
    function->GetOnCalled().GetExpressions().AddExpression(probe);
    std::vector<cBase*> visited;
    // The visitor captures nothing and gets the vector through the context pointer. It records the
    // second object passed to it, the one being visited.
    function->VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    // The search asks only whether the event and the probe in it were visited, so the order and
    // further visited objects do not matter. Finding the probe shows that the visit goes on into
    // the event's expressions.
    EXPECT_NE(std::find(visited.begin(), visited.end(), &function->GetOnCalled()), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), probe), visited.end());
    delete function;
}

} // namespace
