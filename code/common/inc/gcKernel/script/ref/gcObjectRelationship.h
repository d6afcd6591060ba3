#pragma once

// gcObjectRelationship: the base of the relationships that find an object in a named slot of
// an entity or of an entity template, which a reference may hold in place of its rule. Only
// the base so far; the entity and template relationships and their stored form come with the
// entities.

#include "gcKernel/script/gcScriptClass.h"

class cObject;
class gcText;

class gcObjectRelationship : public gcScriptClass<gcObjectRelationship, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcObjectRelationship", .friendlyName = "Object Relationship",
        .id = 305, .isAbstract = true};
    static constexpr unsigned int kVersion = 2;

    explicit gcObjectRelationship(cBase* owner) : gcScriptClass(owner) {}

    // The object in the slot, when it is of type; null otherwise.
    virtual cObject* Get(bool report, const cType* type) const = 0;
    virtual void GetText(gcText& out) const = 0;
};

extern template class cReflected<gcObjectRelationship, cBase>;
