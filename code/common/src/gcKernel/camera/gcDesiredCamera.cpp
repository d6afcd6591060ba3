/*
 * Turns a stored choice of camera into a live gcCamera, or null when there is none to give. Get
 * switches on m_Type: fixed types go through ViewportOf and CameraOf, while Entity resolves
 * m_Entity and hands it to GetFromEntity, which tries three searches in turn. m_Entity counts only
 * for type Entity, so changing Type to anything else in the properties clears it.
 */
#include "gcKernel/camera/gcDesiredCamera.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredCamera, cBase>;

namespace {

using DesiredCamera = gcDesiredCamera;

// The viewport a fixed type names, 0 to 4; -1 for Entity, Current and numbers outside the
// table.
int ViewportOf(DesiredCamera::gcType type)
{
    // Cinematic and Viewport1 share index 0, so both give the same camera.
    switch (type) {
    case DesiredCamera::kCinematic:
    case DesiredCamera::kViewport1: return 0;
    case DesiredCamera::kViewport2: return 1;
    case DesiredCamera::kViewport3: return 2;
    case DesiredCamera::kViewport4: return 3;
    case DesiredCamera::kViewport5: return 4;
    default: return -1;
    }
}

// The camera of viewport index; null outside the five and before the viewports are built.
gcCamera* CameraOf(int index)
{
    gcViewport* const viewport = gcViewport::Get(index);
    return viewport != nullptr ? &viewport->GetCamera() : nullptr;
}

// The camera of the first viewport whose ManagerEntity is entity, or null.
gcCamera* CameraManagedBy(const gcEntity* entity)
{
    // Viewports are tried from 0 upward, so the lowest index wins if two cameras have the same
    // manager. Callers must pass a non-null entity, since null would match a camera whose manager
    // resolves to null.
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        gcCamera* const camera = CameraOf(i);
        if (camera != nullptr && camera->GetManagerEntity().Get() == entity) {
            return camera;
        }
    }
    return nullptr;
}

} // namespace

const cEnum* cGetEnum(gcDesiredCamera::gcType)
{
    static const cEnumTable s_table("Desired Camera", {
        {"Entity", nullptr, DesiredCamera::kEntity},
        {"Current", nullptr, DesiredCamera::kCurrent},
        {"Cinematic", nullptr, DesiredCamera::kCinematic},
        {"Viewport1", nullptr, DesiredCamera::kViewport1},
        {"Viewport2", nullptr, DesiredCamera::kViewport2},
        {"Viewport3", nullptr, DesiredCamera::kViewport3},
        {"Viewport4", nullptr, DesiredCamera::kViewport4},
        {"Viewport5", "Used as overlay or picture-in-picture", DesiredCamera::kViewport5},
    });
    return &s_table;
}

gcDesiredCamera::gcDesiredCamera(cBase* owner) : cReflected(owner) {}

const cFields& gcDesiredCamera::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&DesiredCamera::m_Type>(cPropertyKind_Enum, "Type", "Object to obtain camera from")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&DesiredCamera::OnCameraChanged>(); }),
        cField<&DesiredCamera::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity to obtain camera from")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&DesiredCamera::UsesEntity>(); }),
    });
    return s_fields;
}

gcCamera* gcDesiredCamera::Get(bool report) const
{
    switch (m_Type) {
    case kEntity: {
        const gcEntity* const entity = m_Entity.Get(true);
        // Local control is tested only here; a direct call to GetFromEntity skips it.
        return entity != nullptr && entity->IsLocallyControlled() ? GetFromEntity(entity, report) : nullptr;
    }
    case kCurrent: return gcCamera::GetCurrent();
    // A number outside the table becomes -1 in ViewportOf, and CameraOf answers that with null.
    default: return CameraOf(ViewportOf(m_Type));
    }
}

gcCamera* gcDesiredCamera::GetFromEntity(const gcEntity* entity, bool /*report*/)
{
    if (entity == nullptr) {
        return nullptr;
    }
    // The order sets the priority: a camera managed by the entity beats the viewport of its
    // player, which beats a camera that merely follows it.
    if (gcCamera* const managed = CameraManagedBy(entity)) {
        return managed;
    }
    // A player's viewport index outside the five names no camera: the search goes on.
    if (const gcPlayer* const player = entity->GetPlayer()) {
        if (gcCamera* const camera = CameraOf(player->GetViewport())) {
            return camera;
        }
    }
    gcViewport* const following = gcViewport::FindCameraFollowing(entity);
    return following != nullptr ? &following->GetCamera() : nullptr;
}

void gcDesiredCamera::GetText(gcText& out) const
{
    if (m_Type == kEntity) {
        m_Entity.GetText(out);
    } else {
        out.AppendEnum(m_Type);
    }
    out.Append(".Camera");
}

void gcDesiredCamera::Empty()
{
    // Assigning the type directly does not go through the property callback, and that callback
    // keeps the entity for kEntity anyway, so the entity is cleared explicitly.
    m_Type = kEntity;
    ClearEntity();
}

void gcDesiredCamera::OnCameraChanged()
{
    if (m_Type != kEntity) {
        ClearEntity();
    }
}

void gcDesiredCamera::ClearEntity()
{
    // The reference is cleared with the rule of a default-built helper, not with whatever rule
    // m_Entity held before.
    m_Entity.Clear(gcDesiredEntityHelper().GetRule());
}
