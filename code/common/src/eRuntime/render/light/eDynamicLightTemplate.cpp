#include "eRuntime/render/light/eDynamicLightTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/system/eReadHandles.h"

template class cReflected<eDynamicLightTemplate, eDynamicGeomTemplate>;

eDynamicLightTemplate::eDynamicLightTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(50.0f);
}

const cPropertyGroup* eDynamicLightTemplate::Properties()
{
    static const cPropertyTable s_general("General", eDynamicGeomTemplate::Properties(), {
        eRedrawGeom::MaterialsProperty<&eDynamicLightTemplate::m_materials>(),
        cPropertyDesc::Field<&eDynamicLightTemplate::m_fRadius>(cPropertyKind_Float, "Radius", "")
            .Range(0.0, 255.0, 2),
    });
    return &s_general;
}

void eDynamicLightTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_materials.Write(block);
        block.Write(m_fRadius);
    });
}

bool eDynamicLightTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        eRedrawMaterials materials;
        float radius = 0.0f;
        if (!eReadHandles(block, this, "eDynamicLightTemplate", &materials)) {
            return false;
        }
        block.Read(radius);
        m_materials = materials;
        m_fRadius = radius;
        return true;
    });
}

void eDynamicLightTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                            unsigned int flags)
{
    eDynamicGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    eRedrawGeom::VisitMaterials(m_materials, mask, this, visit, context, flags);
}

const cType* eDynamicLightTemplate::GetInstanceType() const { return eDynamicLight::Type(); }
