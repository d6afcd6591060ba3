/*
 * Describes the settings of a projector and turns them into the frustum that eProjector both culls
 * with and projects through. The ortho switch decides which fields count: the size shapes an
 * orthographic box, the field of view a perspective frustum, and the near and far planes serve
 * both.
 */
#include "eRuntime/render/light/eProjectorTemplate.h"

#include "eRuntime/render/light/eProjector.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eProjectorTemplate, eDynamicGeomTemplate>;

const cFields& eProjectorTemplate::Fields()
{
    using T = eProjectorTemplate;
    static const cFieldTable<6> s_fields("General", eDynamicGeomTemplate::Properties(), {
        cField<&T::m_materials>(eRedrawGeom::MaterialsProperty<&T::m_materials>()),
        cField<&T::m_bOrthoProjection>(cPropertyKind_Bool, "Ortho projection",
            "Causes the projector to use an orthogonal projection instead of perspective"),
        cField<&T::m_fFov>(cPropertyKind_Float, "Fov", "Field of view").Shown([](cPropertyDesc& record) {
            // Fov applies in perspective mode and Size in ortho mode, matching the branch that
            // reads each of them in GetProjection.
            record.Range(1.0, 120.0, 2).ApplicableIf<&T::IsPerspective>();
        }),
        cField<&T::m_size>(cPropertyKind_Vec2, "Size", "Size of the ortho projection").Shown([](cPropertyDesc& record) {
            record.Range(0.25, 16.0, 2).ApplicableIf<&T::GetOrthoProjection>();
        }),
        cField<&T::m_fNearPlane>(cPropertyKind_Float, "Near Plane", "near plane of the projection")
            .Shown([](cPropertyDesc& record) { record.Range(0.01, 16.0, 2); }),
        cField<&T::m_fFarPlane>(cPropertyKind_Float, "Far Plane", "far plane of the projection")
            .Shown([](cPropertyDesc& record) { record.Range(0.01, 32.0, 2); }),
    });
    return s_fields;
}

eProjectorTemplate::eProjectorTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(20.0f);
}

const cType* eProjectorTemplate::GetInstanceType() const { return eProjector::Type(); }

mFrustum eProjectorTemplate::GetProjection() const
{
    mFrustum projection;
    if (m_bOrthoProjection) {
        // Size holds the full width and height, while the planes are measured from the centre: a
        // size of (4, 2) gives left -2, right 2, top 1 and bottom -1.
        const float halfWidth = m_size.x * 0.5f;
        const float halfHeight = m_size.y * 0.5f;
        projection.SetOrtho(m_fNearPlane, m_fFarPlane, -halfWidth, halfWidth, halfHeight, -halfHeight);
    } else {
        // One angle serves both axes, so the perspective frustum has a square cross-section.
        projection.SetFOV(m_fFov, m_fFov, m_fNearPlane, m_fFarPlane);
    }
    return projection;
}
