#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcPartialEntityControllerTemplate, cBase>;

void gcPartialEntityControllerTemplate::CreateAndResetInstance(
    cMemPool* pool, gcEntity* entity, const gcPartialEntityControllerTemplate* controllerTemplate,
    gcPartialEntityController*& slot)
{
    if (slot != nullptr && (controllerTemplate == nullptr || slot->GetTemplate() != controllerTemplate)) {
        delete slot;
        slot = nullptr;
    }
    if (controllerTemplate == nullptr) {
        return;
    }
    if (slot == nullptr) {
        const cType* const type = controllerTemplate->GetControllerType();
        cBase* const object = type != nullptr ? type->New(pool, entity) : nullptr;
        if (object == nullptr || !object->IsA(gcPartialEntityController::Type())) {
            cLogError_("gcPartialEntityControllerTemplate: [%s] makes no partial controller.",
                       type != nullptr ? type->GetName() : "<none>");
            delete object;
            return;
        }
        slot = static_cast<gcPartialEntityController*>(object);
        slot->SetTemplate(controllerTemplate);
    }
    slot->Reset(pool, true);
}

void gcPartialEntityControllerTemplate::GetName(char* out) const
{
    if (const gcEnumeration* const enumeration = m_name.Get()) {
        enumeration->GetEntryName(m_name.sub.GetIndex(), out);
        return;
    }
    cBase::GetName(out);
}

void gcPartialEntityControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_name.handle.Write(block);
        block.Write(m_name.sub.GetValue());
        m_hStateMachine.Write(block);
    });
}

bool gcPartialEntityControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    // Read aside: a block that fails leaves the template as it was.
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        gcEnumEntryRef name;
        cHandleT<gcStateMachine> machine;
        uint32_t entry = 0;
        bool read = name.handle.ReadHeldBy(block, this);
        block.Read(entry);
        read = machine.ReadHeldBy(block, this) && read;
        if (!read) {
            return false;
        }
        name.sub = cSubHandleT<gcEnumerationEntry>(entry);
        m_name = name;
        m_hStateMachine = machine;
        return true;
    });
}

void gcPartialEntityControllerTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit,
                                                        void* context, unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_name.handle.cHandle::Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_hStateMachine.cHandle::Get(), mask, this, visit, context, flags);
}

const cPropertyGroup* gcPartialEntityControllerTemplate::Properties()
{
    using T = gcPartialEntityControllerTemplate;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&T::m_name>(gcPropertyKind_EnumEntryRef, "Name", "Identifies this object."),
        cPropertyDesc::Field<&T::m_hStateMachine>(gcPropertyKind_StateMachine, "State Machine",
            "Handles the behavior of this controller.")
            .Accepts(gcStateMachine::Type()),
    });
    return &s_general;
}
