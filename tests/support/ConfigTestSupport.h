#pragma once

// Helpers for the tests of the foundation configuration classes: reading an object back from
// what a writer put into a data file, and reaching values through the property records, the
// way the editor does.

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes a data file through write(cFile&) and reads it into target; the result of Read.
template <typename Writer>
bool ReadBackFrom(const TemporaryDataFolder& folder, Writer&& write, cBase& target)
{
    const std::string path = folder.Path("config.dat");
    WriteDataFile(path, write);
    cFile in;
    EXPECT_TRUE(in.Open(path.c_str()));
    return target.Read(in, nullptr);
}

// A reference visit's callback that appends each object it is given to the std::vector<cBase*>
// its context points at.
inline void CollectReference(cBase* /*referrer*/, cBase* object, void* context)
{
    static_cast<std::vector<cBase*>*>(context)->push_back(object);
}

inline bool RoundTrip(const TemporaryDataFolder& folder, const cBase& source, cBase& target)
{
    return ReadBackFrom(folder, [&](cFile& f) { source.Write(f); }, target);
}

// The record called name of object's class. When there is none the test fails and a
// stand-in comes back that refuses every value and names no elements, so the test goes on
// to its end instead of crashing.
inline const cPropertyDesc& Property(const cBase& object, const char* name)
{
    static const cPropertyDesc s_missing =
        cPropertyDesc::Accessors<nullptr, &cBase::GetOwner>(cPropertyKind_Int, "<missing>", "");
    const cPropertyGroup* const group = object.GetProperties();
    const cPropertyDesc* const desc = group != nullptr ? group->FindProperty(name) : nullptr;
    if (desc == nullptr) {
        ADD_FAILURE() << "no property record [" << name << "]";
        return s_missing;
    }
    return *desc;
}

template <class V>
V PropertyValue(const cBase& object, const char* name, int index = 0)
{
    V value {};
    EXPECT_TRUE(Property(object, name).GetValue(object, value, index)) << name << " " << index;
    return value;
}

template <class V>
void SetProperty(cBase& object, const char* name, V value)
{
    EXPECT_TRUE(Property(object, name).SetValue(object, value)) << name;
}

inline std::string ElementLabel(const cBase& object, const char* name, int index)
{
    char label[cPropertyListParams::kLabelSize] = {};
    EXPECT_TRUE(Property(object, name).GetElementLabel(object, index, label));
    return label;
}
