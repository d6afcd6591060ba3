/*
 * Keeps the entities in a tree: an entity points to its parent and its first child, and siblings
 * form a ring. Attaching leaves the old parent, links the entity, hooks its model to a node of the
 * parent's model and then tells the state machines with a system message; detaching takes the
 * links down before it sends its own message. If entity and parent belong to different net
 * clients, ownership moves instead and a message passes the attachment on. The remaining code
 * places the template's sub-geometries in the model and finds the world frames of named nodes.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/gcEntityNetMessages.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcRunningMap.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/system/cLog.h"

namespace {

bool IsFullscreenCinematicInProgress()
{
    return gcRunningMap::Get().IsFullscreenStreamedCinematicInProgress();
}

bool IsMapRunning()
{
    return gcRunningMap::Get().IsRunning();
}

} // namespace

// ---- Attaching and detaching ----

void gcEntity::AttachToParent(gcEntity* parent, const cName& node, bool activate)
{
    // An empty name falls back on the template's attach node. If that is empty too, the index is
    // -1, which stands for the parent as a whole rather than one of its nodes.
    cName name = node;
    if (name.IsEmpty()) {
        if (const gcEntityTemplate* const entityTemplate = GetTemplate()) {
            name = entityTemplate->GetAttachNode();
        }
    }
    const int index = name.IsEmpty() || parent == nullptr ? -1 : parent->m_model.GetSubObjectIndex(name, 0);
    AttachToParent(parent, index, activate);
}

void gcEntity::AttachToParent(gcEntity* parent, int node, bool activate)
{
    // Asking for the parent and node already in place does nothing, so activate has no effect in
    // that case.
    if (parent == nullptr || (parent == m_pParent && node == m_nAttachNode)) {
        return;
    }
    if (IsSelfOrAncestorOf(parent)) {
        cLogWarn_("gcEntity: [%s] cannot be attached to [%s], which hangs on it.", GetName(), parent->GetName());
        return;
    }
    if (IsAttachmentHandedOver(*parent)) {
        HandOverAttachment(parent, node, activate);
        return;
    }
    CancelMoveRequest();
    // With equal client ids keepOwner is true, so that Detach does not give the entity back to the
    // host just before it joins a parent of the same owner.
    Detach(false, m_nNetClientId == parent->m_nNetClientId);
    LinkToParent(parent);
    m_model.SetLocalToParent(mOCS::Identity());
    m_nAttachNode = static_cast<int16_t>(node);
    HandleActivation();
    // Only a model that has no parent yet is added, so one that is already hooked up is not added
    // a second time.
    if (IsActive() && m_model.GetParent() == nullptr) {
        parent->m_model.AddChild(&m_model, node);
        if (HasActiveUpdate()) {
            m_model.UpdateLocalToWorldRecurse();
        } else {
            m_model.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        }
    }
    HandleParentChange();
    // Sent after the links, the model and the fade are in place, so that a state reacting to it
    // sees the finished attachment.
    SendSystemMessage(gcStateMessages::kAttached, false, kLowHighLevel);
    if (!activate) {
        return;
    }
    if (GetTemplate() == nullptr) {
        cLogWarn_("Entity [%s] does not have a template yet is being activated", GetName());
        return;
    }
    if (!IsMarkedForDestroy() && !WantsActivation()) {
        m_nFlags |= kWantsActivation;
        HandleActivation();
    }
}

// A tree would become a loop, and every walk over it endless.
bool gcEntity::IsSelfOrAncestorOf(const gcEntity* entity) const
{
    // The walk starts at entity itself, so attaching an entity to itself is refused too. With A
    // above B above C, A.IsSelfOrAncestorOf(C) visits C, B and A and returns true.
    for (const gcEntity* link = entity; link != nullptr; link = link->m_pParent) {
        if (link == this) {
            return true;
        }
    }
    return false;
}

// A replicated entity owned elsewhere than its new parent is attached by the parent's owner.
bool gcEntity::IsAttachmentHandedOver(const gcEntity& parent) const
{
    return !gcNetIsLockStep() && m_nPlayerIndex < 0 && !IsFullscreenCinematicInProgress()
        && m_nNetClientId != parent.m_nNetClientId && IsNetReplicated();
}

void gcEntity::HandOverAttachment(gcEntity* parent, int node, bool activate)
{
    // Only the machine that controls the entity goes on; elsewhere the call changes nothing.
    const nwSocket* const socket = nwSocket::GetSocket(nwLink::GetGameSocket());
    if (!IsLocallyControlled() || socket == nullptr) {
        return;
    }
    // A client uses connection 0. Otherwise the connection index is one less than the client id,
    // so client 3 is reached over connection 2.
    const nwConnectionHandle owner = socket->GetConnection(gcNetIsClient() ? 0 : parent->m_nNetClientId - 1);
    // The id is set before Detach, whose hand-back test reads it, and again afterwards with the
    // connection, because Detach may itself have set it to 0.
    SetNetClientId(parent->m_nNetClientId, nwConnectionHandle());
    Detach(false, false);
    SetNetClientId(parent->m_nNetClientId, owner);
    gcEntitySendAttachMessage(*this, *parent, node, activate, owner);
    LinkToParent(parent);
}

// The two halves are independent: children can be released from an entity that has no parent. Only
// direct children are detached, and each keeps its own subtree.
void gcEntity::Detach(bool children, bool keepOwner)
{
    if (m_pParent != nullptr) {
        UnlinkFromParent();
        m_model.Detach();
        m_nAttachNode = -1;
        SendSystemMessage(gcStateMessages::kDetached, false, kLowHighLevel);
        AddToActiveList();
        HandleActivation();
        HandleParentChange();
        // The message and the activation above can run script, so the parent is tested again
        // before the triggers at this place are queried.
        if (IsActive() && m_pParent == nullptr) {
            QueryTriggersHere(1);
        }
        if (!keepOwner && IsOwnerHandedBack()) {
            ApplyPrimaryControllerChange();
            SetNetClientId(0, gcNetGame::GetHostConnection());
        }
    }
    if (children) {
        ForEachChild([](gcEntity& child) { child.Detach(false, false); });
    }
}

// A detached replicated entity a client controls goes back to the host.
bool gcEntity::IsOwnerHandedBack() const
{
    return gcNetIsNetworked() && !gcNetIsLockStep() && !IsMarkedForDestroy()
        && (m_nFlags & kSpawnedInCinematic) == 0 && IsNetReplicated() && IsLocallyControlled()
        && m_nNetClientId != 0 && m_nPlayerIndex < 0 && IsMapRunning();
}

// Takes over the parent's fade and passes it down the subtree. Only the two fade bits are replaced
// and the other flags stay. An entity without a parent keeps its own fade, which its children then
// copy.
void gcEntity::HandleParentChange()
{
    if (m_pParent != nullptr && !IsMarkedForDestroy()) {
        constexpr uint32_t kFadeBits = kFadingIn | kFadingOut;
        m_nFlags = (m_nFlags & ~kFadeBits) | (m_pParent->m_nFlags & kFadeBits);
        m_tFade = m_pParent->m_tFade;
        m_tFadeLength = m_pParent->m_tFadeLength;
    }
    ForEachChild([](gcEntity& child) { child.HandleParentChange(); });
}

// ---- The child ring ----

// New children join at the end of the ring, just before the first child.
void gcEntity::LinkToParent(gcEntity* parent)
{
    // The first child's m_pPrevSibling is the last child, so appending needs no walk. With
    // children A and B, adding C finds B as last and gives A, B, C and back to A. The entity must
    // not be in a ring already, or that ring would be left broken.
    gcEntity* const first = parent->m_pFirstChild;
    if (first == nullptr) {
        parent->m_pFirstChild = this;
        m_pPrevSibling = this;
        m_pNextSibling = this;
    } else {
        gcEntity* const last = first->m_pPrevSibling;
        last->m_pNextSibling = this;
        m_pPrevSibling = last;
        m_pNextSibling = first;
        first->m_pPrevSibling = this;
    }
    m_pParent = parent;
}

void gcEntity::UnlinkFromParent()
{
    if (m_pPrevSibling != nullptr && m_pNextSibling != nullptr) {
        if (m_pParent->m_pFirstChild == this) {
            m_pParent->m_pFirstChild = m_pNextSibling;
        }
        m_pPrevSibling->m_pNextSibling = m_pNextSibling;
        m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
        m_pPrevSibling = nullptr;
        m_pNextSibling = nullptr;
        // An only child is its own next sibling, so the head still points to it after the step
        // above and has to be cleared here.
        if (m_pParent->m_pFirstChild == this) {
            m_pParent->m_pFirstChild = nullptr;
        }
    }
    m_pParent = nullptr;
}

// Copies the children out, which lets a caller relink them while going through the copy. The array
// needs room for kMaxChildWalk entries; children beyond that number are left out.
int gcEntity::CollectChildren(gcEntity** out) const
{
    int count = 0;
    if (const gcEntity* const first = m_pFirstChild) {
        const gcEntity* child = first;
        do {
            out[count++] = const_cast<gcEntity*>(child);
            child = child->m_pNextSibling;
        } while (child != first && child != nullptr && count < kMaxChildWalk);
    }
    return count;
}

// ---- Sub-geometries ----

void gcEntity::AttachSubGeom(int index)
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    // Geometry and configuration are paired by index, so the index has to be valid in both arrays.
    if (entityTemplate == nullptr || index < 0 || index >= m_subGeoms.GetSize()
        || index >= entityTemplate->GetSubGeoms().GetSize()) {
        return;
    }
    const gcEntityGeomConfig* const config = entityTemplate->GetSubGeoms()[index];
    eGeom* const geom = m_subGeoms[index];
    if (config == nullptr || geom == nullptr || !geom->IsA(eDynamicGeom::Type())) {
        return;
    }
    eDynamicGeom* const dynamic = static_cast<eDynamicGeom*>(geom);
    mBasis rotation = mBasis::Identity();
    rotation.SetHPR(config->GetHPR());
    dynamic->SetLocalToParent(mOCS(config->GetOffset(), rotation));
    if (dynamic->IsExactlyA(eDynamicModel::Type())) {
        static_cast<eDynamicModel*>(dynamic)->SetSkin(0, 0, 0, cTimeValue());
    }
    const bool noFarClip = entityTemplate->GetFlag(gcEntityTemplate::kNoFarClip);
    const unsigned int noFarClipFlag = eGeom::kGeomBinned;
    // The bit is switched explicitly on or off, so its earlier value does not matter.
    dynamic->SetGeomFlagsOnOff(noFarClip ? noFarClipFlag : 0u, noFarClip ? 0u : noFarClipFlag);
    const cName& node = config->GetAttachNode();
    m_model.AddChild(dynamic, node.IsEmpty() ? -1 : m_model.GetSubObjectIndex(node, 0));
}

gcSubGeomController* gcEntity::GetSubGeomController(int index) const
{
    return index >= 0 && index < m_subGeomControllers.GetSize() ? m_subGeomControllers[index] : nullptr;
}

// ---- Node frames and the originator ----

const mOCS* gcEntity::GetNodeToWorld(const cName& node) const
{
    const int index = node.IsEmpty() ? -1 : m_model.GetSubObjectIndex(node, 0);
    return index < 0 ? &m_model.GetLocalToWorld() : m_model.GetSubObjectToWorld(index);
}

bool gcEntity::GetNodeToWorld(const cName& node, bool searchChildren, mOCS* outFrame) const
{
    if (node.IsEmpty()) {
        *outFrame = m_model.GetLocalToWorld();
        return true;
    }
    const int index = m_model.GetSubObjectIndex(node, 0);
    if (index == -1 && searchChildren) {
        bool found = false;
        ForEachChild([&](const gcEntity& child) {
            // The test on found stops later children from being asked, so the frame of the first
            // active child that has the node is kept.
            found = found || (child.IsActive() && child.GetNodeToWorld(node, true, outFrame));
        });
        if (found) {
            return true;
        }
    }
    m_model.GetSubObjectToWorld(index, outFrame);
    return index != -1;
}

gcEntity* gcEntity::GetOriginator() const { return m_hOriginator.Get(); }

void gcEntity::SetOriginator(gcEntity* originator) { m_hOriginator = cHandleT<gcEntity>(originator); }
