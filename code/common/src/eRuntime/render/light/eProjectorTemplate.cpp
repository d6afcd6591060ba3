#include "eRuntime/render/light/eProjectorTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/system/eReadHandles.h"

template class cReflected<eProjectorTemplate, eDynamicGeomTemplate>;

eProjectorTemplate::eProjectorTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(20.0f);
}

const cPropertyGroup* eProjectorTemplate::Properties()
{
    using T = eProjectorTemplate;
    static const cPropertyTable s_general("General", eDynamicGeomTemplate::Properties(), {
        eRedrawGeom::MaterialsProperty<&T::m_materials>(),
        cPropertyDesc::Field<&T::m_bOrthoProjection>(cPropertyKind_Bool, "Ortho projection",
            "Causes the projector to use an orthogonal projection instead of perspective"),
        cPropertyDesc::Field<&T::m_fFov>(cPropertyKind_Float, "Fov", "Field of view")
            .Range(1.0, 120.0, 2)
            .ApplicableIf<&T::IsPerspective>(),
        cPropertyDesc::Field<&T::m_size>(cPropertyKind_Vec2, "Size", "Size of the ortho projection")
            .Range(0.25, 16.0, 2)
            .ApplicableIf<&T::GetOrthoProjection>(),
        cPropertyDesc::Field<&T::m_fNearPlane>(cPropertyKind_Float, "Near Plane", "near plane of the projection")
            .Range(0.01, 16.0, 2),
        cPropertyDesc::Field<&T::m_fFarPlane>(cPropertyKind_Float, "Far Plane", "far plane of the projection")
            .Range(0.01, 32.0, 2),
    });
    return &s_general;
}

void eProjectorTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_materials.Write(block);
        block.Write(m_bOrthoProjection);
        block.Write(m_fFov);
        block.Write(m_size.x);
        block.Write(m_size.y);
        block.Write(m_fNearPlane);
        block.Write(m_fFarPlane);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool eProjectorTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        eRedrawMaterials materials;
        bool ortho = false;
        float values[5] = {}; // fov, width, height, near, far
        if (!eReadHandles(block, this, "eProjectorTemplate", &materials)) {
            return false;
        }
        block.Read(ortho);
        block.Read(5, values);
        m_materials = materials;
        m_bOrthoProjection = ortho;
        m_fFov = values[0];
        m_size = mVec2(values[1], values[2]);
        m_fNearPlane = values[3];
        m_fFarPlane = values[4];
        return true;
    });
}

void eProjectorTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    eDynamicGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    eRedrawGeom::VisitMaterials(m_materials, mask, this, visit, context, flags);
}

const cType* eProjectorTemplate::GetInstanceType() const { return eProjector::Type(); }

mFrustum eProjectorTemplate::GetProjection() const
{
    mFrustum projection;
    if (m_bOrthoProjection) {
        const float halfWidth = m_size.x * 0.5f;
        const float halfHeight = m_size.y * 0.5f;
        projection.SetOrtho(m_fNearPlane, m_fFarPlane, -halfWidth, halfWidth, halfHeight, -halfHeight);
    } else {
        projection.SetFOV(m_fFov, m_fFov, m_fNearPlane, m_fFarPlane);
    }
    return projection;
}
