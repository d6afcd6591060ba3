#pragma once

// gcEntityRecord: the type record of the entity class, which the game library names (in
// triggers, references, the map's groups) before it builds the class: entities are found
// through this record alone until then (gcTargetRecord).

#include "gcKernel/script/gcTargetRecord.h"

struct gcEntityRecord : gcTargetRecord<gcEntityRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntity", .friendlyName = "Entity", .id = 140,
        .dataDirectory = "Entities", .fileExtension = "ent"};
};
