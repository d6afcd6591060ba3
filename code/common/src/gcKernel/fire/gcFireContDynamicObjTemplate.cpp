#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"

#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/system/eReadHandles.h"
#include "gcKernel/script/gcPropertyKind.h"

#include <cstdint>

template class cReflected<gcFireContDynamicObjTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxFlameTemplatesOffered = 8; // entries an editor offers

} // namespace

const cPropertyGroup* gcFireContDynamicObjTemplate::Properties()
{
    using T = gcFireContDynamicObjTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Accepts(gcFlammableMaterial::Type()),
        cPropertyDesc::Field<&T::m_fHealth>(cPropertyKind_Float, "Health",
            "Amount of fire damage an object can take before being destroyed.")
            .Range(0.0, 10000.0, 2)
            .ApplicableIf<&T::IsDamagedByFire>(),
        cPropertyDesc::Field<&T::m_bDamagedByFire>(cPropertyKind_Bool, "Damaged By Fire",
            "Fire will decrease the object's health and eventually destroy it."),
        cPropertyDesc::List<&T::m_flameTemplates>(gcPropertyKind_Handle, "Flame Templates",
            "List of flame templates spawned on this object.", kMaxFlameTemplatesOffered)
            .Accepts(gcFlameDynObjTemplate::Type()),
    });
    return &s_general;
}

const cType* gcFireContDynamicObjTemplate::GetInstanceType() const { return gcFireContDynamicObj::Type(); }

void gcFireContDynamicObjTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_flammableMaterial.Write(block);
        block.Write(m_fHealth);
        block.Write(static_cast<uint8_t>(m_bDamagedByFire ? 1 : 0));
        m_flameTemplates.Write(block);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFireContDynamicObjTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<gcFlammableMaterial> material;
        float health = m_fHealth;
        uint8_t damaged = 0;
        FlameTemplates flameTemplates;
        if (!material.ReadHeldBy(block, this)) {
            return false;
        }
        block.Read(health);
        block.Read(damaged);
        if (!eReadHandles(block, this, "gcFireContDynamicObjTemplate", &flameTemplates)) {
            return false;
        }
        m_flammableMaterial = material;
        m_fHealth = health;
        m_bDamagedByFire = damaged != 0;
        m_flameTemplates = flameTemplates;
        return true;
    });
}

void gcFireContDynamicObjTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit,
                                                   void* context, unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_flammableMaterial.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_flameTemplates.GetSize(); ++i) {
        cObject::VisitReferenced(m_flameTemplates[i].Get(), mask, this, visit, context, flags);
    }
}

const gcFlammableMaterial* gcFireContDynamicObjTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}
