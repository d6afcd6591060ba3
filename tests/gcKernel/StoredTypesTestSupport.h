#pragma once

// The stored types of the libraries, for the tests that run over every registered class:
// which types there are (the registry's, without the test program's own classes), a
// populated object of each (the typed sample where ScriptSamples.h has one, else every
// shown plain field set through the property records), the text a typed sample stands
// for, and the bytes an object writes.

#include "support/DataFileTestSupport.h"

#include <string>
#include <vector>

class cBase;
class cMemPool;
class cType;

// A registered class of the libraries.
struct tStoredType {
    const cType* type;
    // True when the class has a typed sample, whose text SampleTextOf gives.
    bool hasSample;
};

// The concrete registered classes of the libraries, in id order. Every one of them can be
// made with its factory and written on its own.
std::vector<tStoredType> StoredTypes();

// The populated object of type, in pool: its typed sample, or a new object whose shown
// plain fields each hold a value of their own. Null when the type has neither a sample
// nor a field the records can set.
cBase* MakePopulated(const tStoredType& type, cMemPool* pool);

// The typed samples of ScriptSamples.h, by class (StoredTypeSamples.cpp): whether type has
// one, a new one (null without), and the text it stands for, for an object of such a class.
bool HasTypedSample(const cType& type);
cBase* MakeTypedSample(const cType& type, cMemPool* pool);
std::string SampleTextOf(const cBase& object);

// The bytes of a data file at path that holds what object writes.
Bytes StoredBytes(const cBase& object, const std::string& path);
