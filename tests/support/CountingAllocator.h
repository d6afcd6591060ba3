#pragma once

// CountAllocations: counts the heap allocations of the test program made while it lives,
// so that a test can show that a path allocates nothing. RefuseAllocations: while it lives,
// every heap allocation of at least a given size fails as memory that ran out does (null
// from the nothrow forms, std::bad_alloc from the others), so that a test can show that a
// path survives it. Linking either replaces the program's global allocation functions
// (CountingAllocator.cpp). One of each at a time, on any thread.

#include <cstddef>

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    int Count() const;
};

class RefuseAllocations {
public:
    explicit RefuseAllocations(std::size_t minBytes);
    ~RefuseAllocations();
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;
};
