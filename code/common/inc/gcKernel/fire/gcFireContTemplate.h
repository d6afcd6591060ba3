#pragma once

// gcFireContTemplate: the abstract base of the data objects ("FireControllerTemplates",
// "fct") an entity's fire container is made from: each kind template names its container
// class (GetInstanceType). Lives in the pool of the group that loaded it. Main thread,
// except that the loader thread reads it.

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

class cMemPool;
class gcEntity;
class gcFireCont;

class gcFireContTemplate : public cReflected<gcFireContTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContTemplate", .friendlyName = "Fire Cont Template",
        .id = 614, .dataDirectory = "FireControllerTemplates", .fileExtension = "fct", .flags = 5,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read

    explicit gcFireContTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContTemplate& operator=(const gcFireContTemplate& source) = default;

    // The container class this template makes.
    virtual const cType* GetInstanceType() const = 0;

    // Keeps slot's container when fireTemplate made it, else replaces it by a new one of the
    // template's class owned by entity (deletes it for a null template); then resets it.
    static void CreateAndResetInstance(cMemPool* pool, gcEntity* entity, const gcFireContTemplate* fireTemplate,
                                       gcFireCont** slot);

};

extern template class cReflected<gcFireContTemplate, cObject>;
