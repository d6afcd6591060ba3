#pragma once

// Log lines with their kinds, collected by a log callback into the list its user pointer
// names: cLogSetCallback(CollectLoggedLine, &lines). Whichever thread logs appends.

#include "cFoundation/system/cLog.h"

#include <string>
#include <utility>
#include <vector>

using tLoggedLines = std::vector<std::pair<cLogType, std::string>>;

inline void CollectLoggedLine(void* user, cLogType kind, const char* text)
{
    static_cast<tLoggedLines*>(user)->emplace_back(kind, text);
}
