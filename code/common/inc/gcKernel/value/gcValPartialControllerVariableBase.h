#pragma once

// gcValPartialControllerVariableBase<T, Var, kDefault, Controller>: what the values of one
// partial controller of an entity share beyond gcValControllerVariableBase: the reference
// to the entry the entity's template lists the controller under ("Controller"), the search
// for the entity's first partial controller of class Controller under that entry, and the
// text "[controller].Variable[variable]" after the entity's. Stored by T in its own block,
// the controller's field between the entity's and the variable's. Main thread only.

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValControllerVariableBase.h"

#include "cFoundation/object/cFieldTable.h"

template <class T, class Var, Var kDefault, class Controller>
class gcValPartialControllerVariableBase : public gcValControllerVariableBase<T, Var, kDefault> {
    using Base = gcValControllerVariableBase<T, Var, kDefault>;

public:
    gcDesiredEnumerationEntry& GetControllerReference() { return m_Controller; }
    const gcDesiredEnumerationEntry& GetControllerReference() const { return m_Controller; }

    // The entity's text, then "[" the controller entry ("<none>" while unset) "].Variable["
    // the variable's name "]".
    void GetText(gcText& out) const override
    {
        this->m_Reference.GetText(out);
        out.Append("[");
        m_Controller.GetText(out, false);
        out.AppendF("].Variable[%s]", this->GetVariableName());
    }

protected:
    explicit gcValPartialControllerVariableBase(cBase* owner) : Base(owner) {}

    // The first of the entity's partial controllers under the Controller entry that is a
    // Controller; null when the entity or the controller is missing. An entity another
    // machine controls gives null when local is asked for: assignments write on the
    // controlling machine only.
    Controller* FindController(bool local) const
    {
        const gcEntity* const entity = local ? this->FindLocalEntity() : this->FindEntity();
        if (entity == nullptr) {
            return nullptr;
        }
        gcEnumEntryRef entry;
        m_Controller.GetSubObject(&entry);
        return static_cast<Controller*>(entity->GetPartialController(entry, nullptr, Controller::Type(), true));
    }

    static auto ControllerField()
    {
        return cField<&gcValPartialControllerVariableBase::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef,
                                                                            "Controller", "");
    }

    gcDesiredEnumerationEntry m_Controller {this};
};
