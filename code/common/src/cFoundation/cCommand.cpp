/*
 * Joins a command to its group on construction and hands it arguments to parse. Execute points
 * m_arguments at the caller's text without copying it, then Run takes values through the Parse
 * calls, each leaving the cursor at the next token. The text must therefore outlive Run.
 */
#include "cFoundation/cCommand.h"

#include "cFoundation/cCommandGroup.h"
#include "cFoundation/cStr.h"
#include "cFoundation/cStringBuffer.h"

#include <cassert>
#include <cstdio>

namespace {

bool IsBlank(char c)
{
    return c == ' ';
}

} // namespace

cCommand::cCommand(const char* group, const char* name) : m_name(name), m_group(cCommandGroup::FindOrCreate(group))
{
    if (m_group != nullptr) {
        m_group->AddCommand(this);
    }
}

void cCommand::Execute(const char* arguments) const
{
    m_arguments = arguments != nullptr ? arguments : "";
    Run();
}

void cCommand::ParseInt(int* value) const
{
    assert(value != nullptr && "cCommand: ParseInt needs a target");
    // Text that is no number leaves the target as it was, so a default set beforehand survives.
    // Base follows the prefix: 0x10 reads as 16, 010 as 8.
    std::sscanf(m_arguments, "%i", value);
    SkipToken();
}

void cCommand::ParseFloat(float* value) const
{
    assert(value != nullptr && "cCommand: ParseFloat needs a target");
    std::sscanf(m_arguments, "%f", value);
    SkipToken();
}

void cCommand::ParseString(cStr* value) const
{
    assert(value != nullptr && "cCommand: ParseString needs a target");
    cStr text;
    cStringBuffer out(text.Get(), cStr::kSize);
    const char* p = m_arguments;
    if (*p == '"') {
        for (++p; *p != '\0' && *p != '"'; ++p) {
            out << *p;
        }
        if (*p == '"') {
            ++p;
        }
    } else {
        for (; *p != '\0' && !IsBlank(*p); ++p) {
            out << *p;
        }
    }
    m_arguments = p;
    // Drops whatever touches the closing quote: "a b"c d yields a b and leaves the cursor at d.
    SkipToken();
    if (!text.IsEmpty()) {
        *value = text;
    }
}

void cCommand::SkipToken() const
{
    while (*m_arguments != '\0' && !IsBlank(*m_arguments)) {
        ++m_arguments;
    }
    while (IsBlank(*m_arguments)) {
        ++m_arguments;
    }
}
