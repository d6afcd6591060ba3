#include "gcKernel/fire/gcFlameTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/system/eReadHandles.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFlameTemplate, cObject>;

namespace {

constexpr uint32_t kMaxFlameGeoms = 4; // entries an editor offers

} // namespace

const cPropertyGroup* gcFlameTemplate::Properties()
{
    using T = gcFlameTemplate;
    static const cPropertyTable s_particles("Particles", cNamed::Properties(), {
        cPropertyDesc::List<&T::m_fireParticleSysTemplates>(gcPropertyKind_Handle, "Flame", "Particle system for the main flame.",
            kMaxFlameGeoms)
            .Accepts(eGeomTemplate::Type()),
        cPropertyDesc::Field<&T::m_steam>(gcPropertyKind_Handle, "Steam", "Particle system for the steam effect.")
            .Accepts(eGeomTemplate::Type()),
    });
    static const cPropertyTable s_heat("Heat", &s_particles, {
        cPropertyDesc::Field<&T::m_fHeat>(cPropertyKind_Float, "Heat", "Amount of heat generated per second.")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fRadius>(cPropertyKind_Float, "Radius", "Size of the heat emitting sphere.")
            .Range(0.0, 1000.0, 2),
    });
    return &s_heat;
}

void gcFlameTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fHeat);
        block.Write(m_fRadius);
        m_fireParticleSysTemplates.Write(block);
        m_steam.Write(block);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFlameTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        if (version <= 2) {
            cArray<cHandle> obsolete;
            if (!eReadHandles(block, this, "gcFlameTemplate", &obsolete)) {
                return false;
            }
        }
        float heat = 0.0f;
        float radius = m_fRadius;
        GeomTemplates flame = m_fireParticleSysTemplates;
        cHandleT<eGeomTemplate> steam = m_steam;
        block.Read(heat);
        if (version >= 2) {
            block.Read(radius);
        }
        if (version >= 3 && !eReadHandles(block, this, "gcFlameTemplate", &flame)) {
            return false;
        }
        if (version >= 4 && !steam.ReadHeldBy(block, this)) {
            return false;
        }
        m_fHeat = heat;
        m_fRadius = radius;
        m_fireParticleSysTemplates = flame;
        m_steam = steam;
        return true;
    });
}

void gcFlameTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                      unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_fireParticleSysTemplates.GetSize(); ++i) {
        cObject::VisitReferenced(m_fireParticleSysTemplates[i].Get(), mask, this, visit, context, flags);
    }
    cObject::VisitReferenced(m_steam.Get(), mask, this, visit, context, flags);
}
