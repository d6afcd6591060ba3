#include "gcKernel/fire/gcFireContFirePathTemplate.h"

#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContFirePathTemplate, gcFireContTemplate>;

const cPropertyGroup* gcFireContFirePathTemplate::Properties()
{
    using T = gcFireContFirePathTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Accepts(gcFlammableMaterial::Type()),
        cPropertyDesc::Field<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template",
            "Flame template spawned on this object.")
            .Accepts(gcFlameFirePathTemplate::Type()),
        cPropertyDesc::Field<&T::m_fBurnDuration>(cPropertyKind_Float, "Burn Duration",
            "Amount of time the fire burns before burning out. 0 for infinite")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fSpreadDelay>(cPropertyKind_Float, "Spread Delay",
            "Time delay before spreading to next node. 0 for single frame.")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fWaterToDestroy>(cPropertyKind_Float, "Water To Destroy",
            "Amount of water needed to destroy the node. 0 for invincible to water.")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fReigniteDelay>(cPropertyKind_Float, "Reignite Delay",
            "Time to delay before reigniting after being extinquished.")
            .Range(0.0, 10000.0, 2),
    });
    return &s_general;
}

const cType* gcFireContFirePathTemplate::GetInstanceType() const { return gcFireContFirePath::Type(); }

void gcFireContFirePathTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_flammableMaterial.Write(block);
        m_flameTemplate.Write(block);
        block.Write(m_fBurnDuration);
        block.Write(m_fSpreadDelay);
        block.Write(m_fWaterToDestroy);
        block.Write(m_fReigniteDelay);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFireContFirePathTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<gcFlammableMaterial> material;
        cHandleT<gcFlameFirePathTemplate> flameTemplate;
        if (!material.ReadHeldBy(block, this) || !flameTemplate.ReadHeldBy(block, this)) {
            return false;
        }
        float burnDuration = 0.0f;
        float spreadDelay = 0.0f;
        float waterToDestroy = 0.0f;
        float reigniteDelay = m_fReigniteDelay;
        block.Read(burnDuration);
        block.Read(spreadDelay);
        block.Read(waterToDestroy);
        if (block.GetVersion() >= 2) {
            block.Read(reigniteDelay);
        }
        m_flammableMaterial = material;
        m_flameTemplate = flameTemplate;
        m_fBurnDuration = burnDuration;
        m_fSpreadDelay = spreadDelay;
        m_fWaterToDestroy = waterToDestroy;
        m_fReigniteDelay = reigniteDelay;
        return true;
    });
}

void gcFireContFirePathTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                                 unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_flammableMaterial.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_flameTemplate.Get(), mask, this, visit, context, flags);
}

const gcFlammableMaterial* gcFireContFirePathTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameFirePathTemplate* gcFireContFirePathTemplate::GetFlameTemplate() const { return m_flameTemplate.Get(); }
