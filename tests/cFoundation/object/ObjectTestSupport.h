#pragma once

// Data objects for the tests of handles and the object table. Ids 733 to 735:
//   tItem (733) : cObject          a value, stored in one block of version 1 after cObject's
//   tExternalItem (734) : tItem    of an external type, folder "Items", extension "itm"
//   tHolder (735) : cNamed         holds a handle, so that the handle lies in a pool

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

class tItem : public cReflected<tItem, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tItem", .friendlyName = "Item", .id = 733};

    explicit tItem(cBase* owner) : cReflected(owner) {}

    void MarkLoaded() { SetFlag(kFlag_Loaded, true); }
    void MarkLanguageSpecific() { SetFlag(kFlag_LanguageSpecific, true); }

    void Write(cFile& file) const override
    {
        WriteBlock(file, 1, [&](cWriteBlock& block) { block.Write(value); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        return ReadBlock(file, pool, 1, 1, [&](cReadBlock& block) {
            block.Read(value);
            return true;
        });
    }

    int value = 0;
};

class tExternalItem : public cReflected<tExternalItem, tItem> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tExternalItem", .friendlyName = "External Item", .id = 734,
        .dataDirectory = "Items", .fileExtension = "itm", .flags = cType::kFlag_External};

    explicit tExternalItem(cBase* owner) : cReflected(owner) {}
};

class tHolder : public cReflected<tHolder, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tHolder", .friendlyName = "Holder", .id = 735};

    explicit tHolder(cBase* owner) : cReflected(owner) {}

    cHandle handle;
};
