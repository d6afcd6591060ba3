// Linked into programs whose main is their own (the benchmarks): the whole process runs in a
// RunFolder, made before main and removed at exit.

#include "RunFolder.h"

namespace {

const RunFolder g_processFolder("emberlake-run");

} // namespace
