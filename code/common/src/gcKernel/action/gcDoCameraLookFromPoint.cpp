/*
 * Sets a camera to look from a point, either at an entity or along a fixed orientation. A point
 * that does not resolve is no failure, since the camera's current position takes its place; only a
 * missing camera or wrong channel returns 0.
 */
#include "gcKernel/action/gcDoCameraLookFromPoint.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoCameraLookFromPoint, gcDoCameraMode>;

const cFields& gcDoCameraLookFromPoint::Fields()
{
    using T = gcDoCameraLookFromPoint;
    static const cFieldTable<2> s_fields("Mode Parameters", gcDoCameraMode::Properties(), {
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point",
            "Point to look from. If none, uses current camera position."),
        cField<&T::m_AtEntity>(gcPropertyKind_DesiredEntity, "At Entity", "Entity to look at."),
    });
    return s_fields;
}

// Judges by how the reference is set up, not by whether an entity resolves now, so the text stays
// the same whatever exists at the time.
bool gcDoCameraLookFromPoint::NamesAtEntity() const
{
    return !(m_AtEntity.GetHelper() == gcDesiredEntityHelper(gcDesiredEntityHelper::kNone))
        || m_AtEntity.GetRelationship() != nullptr;
}

float gcDoCameraLookFromPoint::Evaluate() const
{
    gcCamera* const camera = GetCameraOnChannel();
    if (camera == nullptr) {
        return 0.0f;
    }
    const ePoint* const point = m_Point.Get(true);
    const mVec3 position = point != nullptr ? point->GetFrame().origin : camera->GetPosition();
    // A resolved entity decides the view, and the point's orientation is then not used.
    if (gcEntity* const target = m_AtEntity.Get(true)) {
        camera->SetLookFromPointAtEntity(GetBlendTime(), position, cHandleT<gcEntity>(target));
        return 1.0f;
    }
    // Without a point the camera keeps its present heading, pitch and roll along with its
    // position.
    gcCameraHPR orientation = camera->GetHPR();
    if (point != nullptr) {
        point->GetFrame().basis.GetHPR(orientation.heading, orientation.pitch, orientation.roll);
    }
    camera->SetLookFromPoint(GetBlendTime(), position, orientation);
    return 1.0f;
}

void gcDoCameraLookFromPoint::GetText(gcText& out) const
{
    const bool atEntity = NamesAtEntity();
    GetCamera().GetText(out);
    gcCallText call(out, atEntity ? "LookFromPointAtEntity" : "LookFromPoint");
    m_Point.GetText(call.Next());
    if (atEntity) {
        m_AtEntity.GetText(call.Next());
    }
    call.End();
}
