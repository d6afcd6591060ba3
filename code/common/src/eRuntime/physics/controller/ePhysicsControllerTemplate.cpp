#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/ePhysicsController.h"

#include "cFoundation/system/cLog.h"

template class cReflected<ePhysicsControllerTemplate, cBase>;

namespace {

// The block versions from which each part is stored.
constexpr unsigned int kBodyListVersion = 2;
constexpr unsigned int kConstraintListVersion = 3;
constexpr unsigned int kMotorListVersion = 4;
constexpr unsigned int kCollisionMaskVersion = 5;

} // namespace

ePhysicsControllerTemplate::ePhysicsControllerTemplate(cBase* owner)
    : cReflected(owner), m_bodyConfigs(this), m_constraintConfigs(this), m_motorConfigs(this)
{
}

const cPropertyGroup* ePhysicsControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", cBase::Properties());
    return &s_general;
}

void ePhysicsControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_bodyConfigs.Write(block);
        m_constraintConfigs.Write(block);
        m_motorConfigs.Write(block);
        block.Write(m_collisionMask);
    });
}

bool ePhysicsControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (ReadLists(block)) {
            return true;
        }
        m_bodyConfigs.RemoveAll();
        m_constraintConfigs.RemoveAll();
        m_motorConfigs.RemoveAll();
        return false;
    });
}

bool ePhysicsControllerTemplate::ReadLists(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    if (version < kBodyListVersion) {
        cName name;
        name.Read(block);
        if (m_bodyConfigs.GetSize() > 0 && m_bodyConfigs[0] != nullptr) {
            m_bodyConfigs[0]->SetConfigName(name);
        } else {
            cLogWarn_("ePhysicsControllerTemplate: no body configuration takes the body name [%s] of [%s].",
                         name.Get(), block.GetFile().GetFilename());
        }
    } else if (!m_bodyConfigs.Read(block)) {
        return false;
    }
    if (version >= kConstraintListVersion && !m_constraintConfigs.Read(block)) {
        return false;
    }
    if (version >= kMotorListVersion && !m_motorConfigs.Read(block)) {
        return false;
    }
    if (version >= kCollisionMaskVersion) {
        block.Read(m_collisionMask);
    }
    return true;
}

void ePhysicsControllerTemplate::CreateAndResetInstance(cMemPool* pool, eDynamicModel* model,
                                                        const ePhysicsControllerTemplate* tmpl,
                                                        ePhysicsController** slot)
{
    if (*slot != nullptr && (tmpl == nullptr || (*slot)->GetTemplate() != tmpl)) {
        delete *slot;
        *slot = nullptr;
    }
    if (tmpl == nullptr) {
        return;
    }
    if (*slot == nullptr) {
        *slot = NewInstance(pool, model, *tmpl);
        if (*slot == nullptr) {
            return;
        }
    }
    (*slot)->Reset(pool, true);
}

ePhysicsController* ePhysicsControllerTemplate::NewInstance(cMemPool* pool, eDynamicModel* model,
                                                           const ePhysicsControllerTemplate& tmpl)
{
    const cType* const type = tmpl.GetInstanceType();
    cBase* const made = type != nullptr ? type->New(pool, model) : nullptr;
    if (made == nullptr || !made->IsA(ePhysicsController::Type())) {
        cLogError_("ePhysicsControllerTemplate: [%s] makes no controller.", tmpl.GetType()->GetName());
        delete made;
        return nullptr;
    }
    ePhysicsController* const controller = static_cast<ePhysicsController*>(made);
    controller->m_pTemplate = &tmpl;
    controller->m_pModel = model;
    return controller;
}
