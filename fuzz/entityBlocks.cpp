// Entity blocks and the relationship references' blocks: the bytes as a file holding a
// placed entity, then an entity relationship, then a template relationship, each read twice
// in a row into one object. Versions, counts and handles that do not fit must fail the read
// and leave nothing behind; whatever reads must name its relationships (an entity) or give
// its text and object (a relationship) and visit its references, and nothing may stay
// behind once it is deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"
#include "support/FuzzScript.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityRelationship.h"
#include "gcKernel/entity/gcEntityTemplateRelationship.h"

#include "cFoundation/object/cPropertyDesc.h"

namespace {

void Inspect(gcEntity& entity, cMemPool* /*pool*/)
{
    char name[cPropertyListParams::kLabelSize] = "";
    for (int i = 0; i <= entity.GetNumRelationships(); ++i) {
        entity.GetRelationshipName(i, name);
        entity.GetRelationshipData(i);
    }
    entity.VisitReferences(0, nullptr, nullptr, nullptr, 0);
}

void Inspect(gcObjectRelationship& relationship, cMemPool* /*pool*/)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    relationship.GetText(text);
    relationship.Get(false, cObject::Type());
    relationship.VisitReferences(0, nullptr, nullptr, nullptr, 0);
}

template <class T>
void ReadAs(fuzz::DataFileScope& scope, const char* fileName, const uint8_t* data, size_t size)
{
    fuzz::ReadNewTwice<T>(scope, fileName, data, size, [](T& object, cMemPool* pool) { Inspect(object, pool); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::GameFrameReady()) {
        return 0;
    }
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz entityBlocks", 4 * 1024 * 1024);
    ReadAs<gcEntity>(scope, "input.ent", data, size);
    ReadAs<gcEntityRelationship>(scope, "input.erl", data, size);
    ReadAs<gcEntityTemplateRelationship>(scope, "input.trl", data, size);
    return 0;
}
