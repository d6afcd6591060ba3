// starter: the launcher. Hands the process to the game library with the command line and
// exits 0 when the game reports success, -1 (255) when it does not. It owns no state, reads
// no files and parses nothing of the command line itself.

#include "gcCommandLineJoin.h"

#include "gcKernel/kernel/gcKernel.h"

#include <string>

int main(int argc, char** argv)
{
    const std::string commandLine = gcJoinCommandLine(argc, argv);
    return gcKernel::Run(nullptr, commandLine.c_str(), nullptr) ? 0 : -1;
}
