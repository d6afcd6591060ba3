#pragma once

// gcPartialEntityControllerTemplate: the abstract base of the data objects, held in an
// entity template's "Partial Controllers", that create an entity's partial controllers: the
// identifier scripts find the controller by ("Name") and its state machine. Owned by its
// entity template. Main thread only.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

class gcEntity;
class gcPartialEntityController;

class gcPartialEntityControllerTemplate : public cReflected<gcPartialEntityControllerTemplate, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPartialEntityControllerTemplate",
        .friendlyName = "Partial Entity Controller Template", .id = 260, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit gcPartialEntityControllerTemplate(cBase* owner) : cReflected(owner) {}
    gcPartialEntityControllerTemplate& operator=(const gcPartialEntityControllerTemplate& source) = default;

    // The partial controller class this template creates.
    virtual const cType* GetControllerType() const = 0;

    // As gcEntityControllerTemplate::CreateAndResetInstance, for a partial controller slot.
    static void CreateAndResetInstance(cMemPool* pool, gcEntity* entity,
                                       const gcPartialEntityControllerTemplate* controllerTemplate,
                                       gcPartialEntityController*& slot);

    const gcEnumEntryRef& GetIdentifier() const { return m_name; }
    void SetIdentifier(const gcEnumEntryRef& name) { m_name = name; }
    const cHandleT<gcStateMachine>& GetStateMachine() const { return m_hStateMachine; }
    void SetStateMachine(const cHandleT<gcStateMachine>& machine) { m_hStateMachine = machine; }

    // The "Name" entry's text; the base's name while the entry does not resolve.
    void GetName(char* out) const override;
    // "General": "Name", "State Machine"; both stored, and visited: the name's enumeration
    // and the state machine.
    static const cFields& Fields();

private:
    gcEnumEntryRef m_name; // "Name"
    cHandleT<gcStateMachine> m_hStateMachine; // "State Machine"
};

extern template class cReflected<gcPartialEntityControllerTemplate, cBase>;
