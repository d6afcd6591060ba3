// Console command lines: a group or command name typed so far through the completion
// searches of cCommandGroup, and the argument text of a line through a command's Parse
// operations (cParser beneath). The first line is the prefix; the first byte of the rest
// orders the Parse calls, the others are the arguments.

#include "support/FuzzSupport.h"

#include "cFoundation/debug/cCommand.h"
#include "cFoundation/debug/cCommandGroup.h"
#include "cFoundation/text/cStr.h"

namespace {

constexpr size_t kMaxInput = 4096; // bytes; a console line is far shorter

// Reads its arguments in the order its kinds byte gives, two bits a call.
class ArgumentsCommand : public cCommand {
public:
    ArgumentsCommand(const char* group, const char* name) : cCommand(group, name) {}

    void ExecuteWith(uint8_t kinds, const char* arguments)
    {
        m_kinds = kinds;
        Execute(arguments);
    }

private:
    void Run() const override
    {
        for (int call = 0; call < 8; ++call) {
            switch ((m_kinds >> (2 * (call % 4))) & 3) {
            case 0: { int value = 0; ParseInt(&value); break; }
            case 1: { float value = 0.0f; ParseFloat(&value); break; }
            default: { cStr value; ParseString(&value); break; }
            }
        }
    }

    uint8_t m_kinds = 0;
};

// Commands stay registered for the life of the process; a few groups and names give the
// completion searches rings to walk.
ArgumentsCommand s_set("Render", "set");
ArgumentsCommand s_show("render", "Show");
ArgumentsCommand s_spawn("Game", "spawn");
ArgumentsCommand s_spawnAgain("Game", "spawn");
ArgumentsCommand s_empty("", "");

// Both directions from every place the search can start, for groups and their commands.
void Complete(const char* prefix)
{
    for (const cCommandGroup* group = cCommandGroup::FindNext(prefix, nullptr); group != nullptr;) {
        group->FindNextCommand(prefix, nullptr);
        group->FindPrevCommand(prefix, nullptr);
        if (const cCommand* command = group->FindNextCommand("", nullptr)) {
            group->FindNextCommand(prefix, command);
            group->FindPrevCommand(prefix, command);
        }
        cCommandGroup::FindPrev(prefix, group);
        const cCommandGroup* const next = cCommandGroup::FindNext(prefix, group);
        group = next == cCommandGroup::FindNext(prefix, nullptr) ? nullptr : next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    std::string prefix;
    std::string line;
    fuzz::SplitFirstLine(data, size, &prefix, &line);
    Complete(prefix.c_str());
    const uint8_t kinds = line.empty() ? 0 : static_cast<uint8_t>(line[0]);
    s_set.ExecuteWith(kinds, line.empty() ? nullptr : line.c_str() + 1);
    return 0;
}
