#pragma once

// tNozzle (type id 736): a named test object with a value of its own in one block of
// version 1 after cNamed's, which records the names of the nozzles deleted, for the tests
// of containers that own reflected objects.

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <string>
#include <vector>

class tNozzle : public cReflected<tNozzle, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tNozzle", .friendlyName = "Nozzle", .id = 736};

    explicit tNozzle(cBase* owner) : cReflected(owner) {}
    ~tNozzle() override { s_deleted.push_back(GetName()); }

    void Write(cFile& file) const override
    {
        WriteBlock(file, 1, [&](cWriteBlock& block) { block.Write(flow); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        return ReadBlock(file, pool, 1, 1, [&](cReadBlock& block) {
            block.Read(flow);
            return true;
        });
    }

    float flow = 0.0f; // litres per second

    // The names of the nozzles deleted, oldest first; tests clear it when they start.
    static inline std::vector<std::string> s_deleted;
};
