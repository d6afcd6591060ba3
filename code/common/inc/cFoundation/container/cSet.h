#pragma once

// cSet<T>: an ordered set of values kept in a red-black tree and ordered by T::operator<.
// Its nodes live on the heap: its users (the script debugger's breakpoint list) keep it
// for the life of the process, outside every memory pool. One thread at a time.

#include <set>

template <class T>
using cSet = std::set<T>;
