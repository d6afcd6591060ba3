#pragma once

// CountAllocations: counts the heap allocations of the test program made while it lives,
// so that a test can show that a path allocates nothing. Linking it replaces the program's
// global allocation functions (CountingAllocator.cpp). One counter at a time, on any thread.

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    int Count() const;
};
