/*
 * Aims one of a model's look-at controllers at another entity's node, a point, a far spot ahead of
 * one of the entity's own nodes, or a fixed heading and pitch. m_nMode says which; the setters
 * switch it and clear the handles the new mode does not use, and Update turns the target into a
 * world position for the model. The angles live in the model and are reached through
 * GetLookAtSlot, which gives -1 when the template's index cannot be used. WriteLook and ReadLook
 * must handle the same bits in the same order.
 */
#include "gcKernel/entity/controller/gcLookAtController.h"

#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/nav/ePoint.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

template class cReflected<gcLookAtController, gcPartialEntityController>;

namespace {

constexpr float kOwnNodeReach = 1000000.0f; // units ahead of the node that mode 3 looks at
// The node on the stream: 8 bits, signed so that -1 (the model's frame) goes as it is.
constexpr int kNodeBits = 8;
// Two bits hold the values 0 to 3, enough for the four modes; a fifth would need a wider field on
// both the writing and the reading side.
constexpr int kModeBits = 2;
constexpr int kHeadingInt = 9;
constexpr int kPitchInt = 8;
// Two fraction bits give steps of 0.25, so an angle of 10.25 can be sent exactly and 10.3 cannot.
constexpr int kAngleFrac = 2;

// A model's node index as the controller keeps it: -1 for none or one beyond its field.
int16_t ToNode(int node) { return node >= 0 && node <= INT16_MAX ? static_cast<int16_t>(node) : int16_t {-1}; }

// Nodes the stream's 8 bits cannot name go as -1 (the model's own frame) rather than as
// another node.
int ToStreamNode(int node) { return node <= INT8_MAX ? node : -1; }

} // namespace

int gcLookAtController::GetLookAtSlot() const
{
    const gcEntity* const entity = GetEntity();
    const gcLookAtControllerTemplate* const lookAtTemplate =
        GetTemplate() != nullptr && GetTemplate()->IsA(gcLookAtControllerTemplate::Type())
            ? static_cast<const gcLookAtControllerTemplate*>(GetTemplate())
            : nullptr;
    if (entity == nullptr || lookAtTemplate == nullptr) {
        return -1;
    }
    const int index = lookAtTemplate->GetLookAt();
    // The index must name an existing entry of the model template and also lie below the number of
    // controllers the entity's model really has. If the template lists 3 entries but the model has
    // 2 controllers, index 2 gives -1.
    const bool valid = gcLookAtControllerTemplate::IsLookAtValid(GetModelTemplate(), index)
                       && index < entity->GetModel().GetNumLookAtControllers();
    return valid ? index : -1;
}

bool gcLookAtController::IsLookAtEntryBeyondModel() const
{
    const gcPartialEntityControllerTemplate* const controllerTemplate = GetTemplate();
    if (controllerTemplate == nullptr || !controllerTemplate->IsA(gcLookAtControllerTemplate::Type())) {
        return false;
    }
    const eDynamicModelTemplate* const model = GetModelTemplate();
    // Without a model there are no entries, so an index of 0 or more counts as beyond it, while a
    // negative index does not. An empty entry inside the range is not beyond the model either,
    // though GetLookAtSlot refuses it.
    const int entries = model != nullptr ? model->GetLookAtTemplates().GetSize() : 0;
    return static_cast<const gcLookAtControllerTemplate*>(controllerTemplate)->GetLookAt() >= entries;
}

float gcLookAtController::GetHeading() const
{
    const int slot = GetLookAtSlot();
    // A slot of 0 or more implies that the entity exists, so it is not tested again here or in the
    // other methods that check the slot.
    return slot >= 0 ? GetEntity()->GetModel().GetLookAtHeading(slot) : 0.0f;
}

float gcLookAtController::GetPitch() const
{
    const int slot = GetLookAtSlot();
    return slot >= 0 ? GetEntity()->GetModel().GetLookAtPitch(slot) : 0.0f;
}

void gcLookAtController::SetHeading(float heading)
{
    // The mode changes and the targets go even when there is no usable slot; in that case the
    // angle itself is not kept anywhere.
    m_nMode = kFixedAngles;
    DropTargets();
    if (const int slot = GetLookAtSlot(); slot >= 0) {
        GetEntity()->GetModel().SetLookAtHeading(slot, heading);
    }
}

void gcLookAtController::SetPitch(float pitch)
{
    m_nMode = kFixedAngles;
    DropTargets();
    if (const int slot = GetLookAtSlot(); slot >= 0) {
        GetEntity()->GetModel().SetLookAtPitch(slot, pitch);
    }
}

void gcLookAtController::SetHeadingPitch(float heading, float pitch, bool snap)
{
    SetHeading(heading);
    SetPitch(pitch);
    // The snap comes last so that it acts on both new angles.
    if (const int slot = GetLookAtSlot(); slot >= 0 && snap) {
        GetEntity()->GetModel().SnapLookAt(slot);
    }
}

void gcLookAtController::SetTargetEntityNode(const cHandleT<gcEntity>& target, const cName& node)
{
    const gcEntity* const entity = target.Get();
    m_nMode = kEntityNode;
    m_hEntityTarget = target;
    m_hPointTarget = cHandleT<ePoint>();
    // The name is turned into an index at once, against the model the target has now. If the
    // target does not resolve, the mode is still kEntityNode, and the next Update falls back to
    // fixed angles.
    m_nNode = entity != nullptr ? ToNode(entity->GetModel().GetSubObjectIndex(node, 0)) : int16_t {-1};
}

// m_nNode keeps its old value, which is harmless because this mode does not read it.
void gcLookAtController::SetTargetPoint(const cHandleT<ePoint>& point)
{
    m_nMode = kPoint;
    m_hPointTarget = point;
    m_hEntityTarget = cHandleT<gcEntity>();
}

void gcLookAtController::SetAlignToNode(const cName& node)
{
    const gcEntity* const entity = GetEntity();
    m_nMode = kOwnNode;
    DropTargets();
    m_nNode = entity != nullptr ? ToNode(entity->GetModel().GetSubObjectIndex(node, 0)) : int16_t {-1};
}

void gcLookAtController::DropTargets()
{
    m_hPointTarget = cHandleT<ePoint>();
    m_hEntityTarget = cHandleT<gcEntity>();
}

// Writes outPoint only when it returns true. False means that the target no longer resolves or
// that the mode has no target.
bool gcLookAtController::GetTargetPoint(mVec3* outPoint) const
{
    mOCS frame;
    switch (m_nMode) {
    case kEntityNode: {
        const gcEntity* const target = m_hEntityTarget.Get();
        if (target == nullptr) {
            return false;
        }
        target->GetModel().GetSubObjectToWorld(m_nNode, &frame); // a node it lacks gives its frame
        *outPoint = frame.origin;
        return true;
    }
    case kPoint: {
        const ePoint* const point = m_hPointTarget.Get();
        if (point == nullptr) {
            return false;
        }
        *outPoint = point->GetFrame().origin;
        return true;
    }
    case kOwnNode:
        // The entity is used without a test, so a caller must have checked it, as Update does. A
        // node at the origin whose basis[1] is (0, 1, 0) gives the point (0, 1000000, 0).
        GetEntity()->GetModel().GetSubObjectToWorld(m_nNode, &frame);
        outPoint->AddScaled(frame.origin, frame.basis[1], kOwnNodeReach);
        return true;
    default:
        return false;
    }
}

void gcLookAtController::Update(cTimeValue step)
{
    gcPartialEntityController::Update(step);
    gcEntity* const entity = GetEntity();
    if (entity == nullptr || m_nMode == kFixedAngles) {
        return;
    }
    const int slot = GetLookAtSlot();
    mVec3 point;
    // The point is worked out again on each update, so the look follows a moving target. A missing
    // slot skips only the call to the model; the target and mode are kept.
    if (GetTargetPoint(&point)) {
        if (slot >= 0) {
            entity->GetModel().LookAtPoint(slot, point);
        }
        return;
    }
    // The target is gone, so the look returns to zero heading and pitch. Because the handles are
    // cleared as well, it does not resume if the target would resolve again later.
    m_nMode = kFixedAngles;
    DropTargets();
    if (slot >= 0) {
        entity->GetModel().SetLookAtHeading(slot, 0.0f);
        entity->GetModel().SetLookAtPitch(slot, 0.0f);
    }
}

void gcLookAtController::OnActivated()
{
    if (const int slot = GetLookAtSlot(); slot >= 0) {
        GetEntity()->GetModel().EnableLookAtController(slot, true);
        return;
    }
    const gcEntity* const entity = GetEntity();
    char name[cName::kTextSize] = "";
    if (GetTemplate() != nullptr) {
        GetTemplate()->GetName(name);
    }
    // The index is read from the template directly, since GetLookAtSlot gives -1 for every failure
    // and would hide the configured value from the log. Here -1 can also mean that the template is
    // missing or of another type.
    const int index = GetTemplate() != nullptr && GetTemplate()->IsA(gcLookAtControllerTemplate::Type())
                          ? static_cast<const gcLookAtControllerTemplate*>(GetTemplate())->GetLookAt()
                          : -1;
    cLogError_("Invalid LookAt controller index for entity [%s], controller: [%s:%i]",
               entity != nullptr ? entity->GetName() : "", name, index);
}

void gcLookAtController::OnDeactivated()
{
    if (const int slot = GetLookAtSlot(); slot >= 0) {
        GetEntity()->GetModel().EnableLookAtController(slot, false);
    }
}

void gcLookAtController::Replicate(gcReplicationVisitor* visitor)
{
    gcPartialEntityController::Replicate(visitor);
    const int slot = GetLookAtSlot();
    if (slot < 0) {
        return;
    }
    const bool full = visitor->IsFullReplication();
    const bool snap = visitor->IsMemoryCardOp();
    visitor->ReplicateGroup(
        &m_lookReplication, 0,
        [&](cOutStream& out) {
            // The flag is written even when no look follows, so the reader knows whether to call
            // ReadLook. A full replication sends the look of an inactive controller too.
            const bool sent = full || IsActive();
            out.Write(sent);
            if (sent) {
                WriteLook(out, slot);
            }
        },
        [&](cInStream& in) {
            bool sent = false;
            in.Read(sent);
            if (sent) {
                // snap matters only for fixed angles; the target modes ignore it and are aimed by
                // the next Update.
                ReadLook(in, snap);
            }
        });
}

void gcLookAtController::WriteLook(cOutStream& out, int slot) const
{
    out.Write(static_cast<unsigned int>(m_nMode), kModeBits, true);
    switch (m_nMode) {
    case kEntityNode:
        // Node 127 is sent as it is, while node 128 is sent as -1, and the receiver then aims at
        // the target model's own frame.
        out.Write(ToStreamNode(m_nNode), kNodeBits, true);
        m_hEntityTarget.Write(out);
        break;
    case kPoint:
        m_hPointTarget.Write(out);
        break;
    case kOwnNode:
        out.Write(ToStreamNode(m_nNode), kNodeBits, false);
        break;
    default: {
        const eDynamicModel& model = GetEntity()->GetModel();
        // Fixed angles are read back from the model, because the controller keeps no copy of them.
        out.Write(model.GetLookAtHeading(slot), kHeadingInt, kAngleFrac, true);
        out.Write(model.GetLookAtPitch(slot), kPitchInt, kAngleFrac, true);
        break;
    }
    }
}

void gcLookAtController::ReadLook(cInStream& in, bool snap)
{
    unsigned int mode = kFixedAngles;
    in.Read(mode, kModeBits, true);
    int node = -1;
    switch (mode) {
    case kEntityNode:
        in.Read(node, kNodeBits, true);
        m_hEntityTarget.Read(in);
        m_hPointTarget = cHandleT<ePoint>();
        break;
    case kPoint:
        m_hPointTarget.Read(in);
        m_hEntityTarget = cHandleT<gcEntity>();
        break;
    case kOwnNode:
        in.Read(node, kNodeBits, false);
        DropTargets();
        break;
    default: {
        float heading = 0.0f;
        float pitch = 0.0f;
        in.Read(heading, kHeadingInt, kAngleFrac, true);
        in.Read(pitch, kPitchInt, kAngleFrac, true);
        SetHeadingPitch(heading, pitch, snap);
        // SetHeadingPitch has already set the mode and cleared the targets, so this case skips the
        // assignments below that finish the other modes.
        return;
    }
    }
    m_nMode = static_cast<uint16_t>(mode);
    m_nNode = static_cast<int16_t>(node);
}
