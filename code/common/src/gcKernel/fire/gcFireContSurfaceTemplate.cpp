#include "gcKernel/fire/gcFireContSurfaceTemplate.h"

#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/system/eReadHandles.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContSurfaceTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxLevelsOffered = 8; // entries an editor offers

} // namespace

const cPropertyGroup* gcFireContSurfaceTemplate::Properties()
{
    using T = gcFireContSurfaceTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Accepts(gcFlammableMaterial::Type()),
        cPropertyDesc::Field<&T::m_fSpreadDelay>(cPropertyKind_Float, "Spread Delay",
            "Amount of time a flame burns before spawning another flame.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_surfaceType>(ePropertyKind_Surface, "Brennic Surface",
            "Collision surface type that this surface will spawn flames from.")
            .Accepts(eSurface::Type()),
        cPropertyDesc::List<&T::m_flameTemplates>(gcPropertyKind_Handle, "Flame Templates",
            "List of flame templates spawned on this object.", kMaxLevelsOffered)
            .Accepts(gcFlameSurfaceTemplate::Type()),
    });
    return &s_general;
}

const cType* gcFireContSurfaceTemplate::GetInstanceType() const { return gcFireContSurface::Type(); }

void gcFireContSurfaceTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_flammableMaterial.Write(block);
        block.Write(m_fSpreadDelay);
        m_surfaceType.Write(block);
        m_flameTemplates.Write(block);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFireContSurfaceTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<gcFlammableMaterial> material;
        float delay = m_fSpreadDelay;
        cHandleT<eSurface> surface;
        FlameTemplates levels;
        if (!material.ReadHeldBy(block, this)) {
            return false;
        }
        block.Read(delay);
        if (!surface.ReadHeldBy(block, this) || !eReadHandles(block, this, "gcFireContSurfaceTemplate", &levels)) {
            return false;
        }
        m_flammableMaterial = material;
        m_fSpreadDelay = delay;
        m_surfaceType = surface;
        m_flameTemplates = levels;
        return true;
    });
}

void gcFireContSurfaceTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                                unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_flammableMaterial.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_flameTemplates.GetSize(); ++i) {
        cObject::VisitReferenced(m_flameTemplates[i].Get(), mask, this, visit, context, flags);
    }
    cObject::VisitReferenced(m_surfaceType.Get(), mask, this, visit, context, flags);
}

const gcFlammableMaterial* gcFireContSurfaceTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameSurfaceTemplate* gcFireContSurfaceTemplate::GetFlameTemplate(int level) const
{
    return level >= 0 && level < m_flameTemplates.GetSize() ? m_flameTemplates[level].Get() : nullptr;
}
