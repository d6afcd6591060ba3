/*
 * Builds one string from the program's arguments, skipping argv[0], so an argc of 0 or 1 gives an
 * empty line.
 */
#include "gcCommandLineJoin.h"

#include <cstring>

std::string gcJoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        const bool quoted = std::strchr(argv[i], ' ') != nullptr;
        if (quoted) {
            line += '"';
        }
        line += argv[i];
        if (quoted) {
            line += '"';
        }
    }
    return line;
}
