/*
 * Registers a command with its group and parses its arguments through a cParser. Execute starts a
 * fresh parser and calls Run, whose Parse calls consume the arguments in order. The parser is
 * shared state changed by const methods, so one command must not be executed from two threads at
 * once.
 */
#include "cFoundation/debug/cCommand.h"

#include "cFoundation/debug/cCommandGroup.h"
#include "cFoundation/text/cStr.h"

#include <cassert>
#include <cstdio>

namespace {

constexpr const char* kBlank = " ";

} // namespace

cCommand::cCommand(const char* group, const char* name) : m_name(name), m_group(cCommandGroup::FindOrCreate(group))
{
    // FindOrCreate gives null once the group table is full; the command then exists but no group
    // lists it.
    if (m_group != nullptr) {
        m_group->AddCommand(this);
    }
}

void cCommand::Execute(const char* arguments) const
{
    m_arguments = cParser(arguments, false);
    Run();
}

void cCommand::ParseInt(int* value) const
{
    assert(value != nullptr && "cCommand: ParseInt needs a target");
    // sscanf does not move the parser, hence the SkipToken after it; a failed conversion also
    // skips its token.
    std::sscanf(m_arguments.GetCurrent(), "%i", value);
    SkipToken();
}

void cCommand::ParseFloat(float* value) const
{
    assert(value != nullptr && "cCommand: ParseFloat needs a target");
    std::sscanf(m_arguments.GetCurrent(), "%f", value);
    SkipToken();
}

void cCommand::ParseString(cStr* value) const
{
    assert(value != nullptr && "cCommand: ParseString needs a target");
    cStr text;
    if (m_arguments.Next("\"", nullptr, true)) {
        m_arguments.Value(text.Get(), cStr::kSize, "\"", nullptr);
    } else {
        m_arguments.ValueAny(text.Get(), cStr::kSize, kBlank, nullptr);
    }
    SkipToken();
    if (!text.IsEmpty()) {
        *value = text;
    }
}

void cCommand::SkipToken() const
{
    char none[1];
    // The one-byte buffer has room for a terminator only: the call is made for its advance, not
    // its text.
    m_arguments.ValueAny(none, sizeof(none), kBlank, nullptr);
    m_arguments.Skip(kBlank);
}
