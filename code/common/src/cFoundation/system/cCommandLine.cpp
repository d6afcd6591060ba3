#include "cFoundation/system/cCommandLine.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/text/cStringBuffer.h"

namespace {

constexpr int kWorkingSize = 256; // characters of line and name looked at, terminator included

const char* g_commandLine = nullptr; // owned by the caller of cSetCommandLine

bool IsBlank(char c)
{
    return c == ' ';
}

// An occurrence of the name counts as the option when a '/' comes right before it (and
// it does not start the text being searched) and the end, a blank or '=' right after.
bool IsOption(const char* searched, const char* occurrence, int nameLength)
{
    const char after = occurrence[nameLength];
    return occurrence != searched && occurrence[-1] == '/' && (after == '\0' || IsBlank(after) || after == '=');
}

// The option's value starts right after its one separator: further blanks are skipped,
// then it runs to the closing double quote or, unquoted, to the next blank.
void CopyValue(const char* afterSeparator, cStr* value)
{
    const char* p = afterSeparator;
    while (IsBlank(*p)) {
        ++p;
    }
    const bool quoted = *p == '"';
    if (quoted) {
        ++p;
    }
    cStringBuffer out(value->Get(), cStr::kSize);
    for (; *p != '\0' && (quoted ? *p != '"' : !IsBlank(*p)); ++p) {
        out << *p;
    }
}

} // namespace

void cSetCommandLine(const char* text)
{
    cLogInfo_("Command line: %s", text != nullptr ? text : "???");
    g_commandLine = text;
}

bool cGetCommandLineValue(const char* name, cStr* value)
{
    if (g_commandLine == nullptr) {
        return false;
    }
    char line[kWorkingSize];
    char wanted[kWorkingSize];
    cStrCopy(line, g_commandLine, kWorkingSize);
    cStrCopy(wanted, name, kWorkingSize);
    cStrToLower(line);
    cStrToLower(wanted);
    if (value != nullptr) {
        value->Truncate(0);
    }
    // An empty name would match everywhere and never move the search on.
    const int nameLength = cStrLength(wanted);
    if (nameLength == 0) {
        return false;
    }

    const char* searched = line;
    while (const char* occurrence = cStrStr(searched, wanted, false)) {
        if (!IsOption(searched, occurrence, nameLength)) {
            searched = occurrence + 1;
            continue;
        }
        const char* afterName = occurrence + nameLength;
        if (*afterName != '\0' && value != nullptr) {
            CopyValue(afterName + 1, value);
        }
        return true;
    }
    return false;
}
