#pragma once

// gcDesiredObject: the abstract reference a script object owns to name an object it acts on
// when the script runs (a participant of the running event, its iterator, a temporary
// object, or one chosen in the editor); what it names is null when nothing is found. Only
// the object, its type and its text so far; the rules, the relationship and the stored form
// come with the object references.

#include "cFoundation/object/cReflected.h"

class gcText;

class gcDesiredObject : public cReflected<gcDesiredObject, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcDesiredObject", .friendlyName = "Desired Object", .id = 300, .isAbstract = true};

    explicit gcDesiredObject(cBase* owner) : cReflected(owner) {}

    // The object named in the current frame, or null; the flag changes nothing.
    virtual cBase* GetObjectA(bool flag) const = 0;
    // Appends the reference's text ("<Initiator>", an object's name).
    virtual void GetText(gcText& out) const = 0;
    // The class the reference names.
    virtual const cType* GetDesiredType() const = 0;
};

extern template class cReflected<gcDesiredObject, cBase>;
