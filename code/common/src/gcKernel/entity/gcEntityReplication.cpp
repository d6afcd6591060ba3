// The entity's replication (gcEntity.h): its groups on the replication visitor's stream, the
// network loops over the ring of entities for each connection, the routing of entity
// messages, the transfer of control and the save-game capture and restore of dynamic
// entities.

#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/entity/gcMsgAckEntityState.h"
#include "gcKernel/entity/gcMsgEntitySpawn.h"
#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetSend.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicateNumbers.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcRunningMap.h"

#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/model/eSkin.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

#include <algorithm>

namespace {

// Replication intervals, in replication updates.
constexpr int kEveryUpdate = 1;
// Variables and relationships are offered far less often than state and placement, which go with
// every update. An active entity's script data goes twice as often as an inactive one's.
constexpr int kScriptDataInterval = 50;
constexpr int kActiveScriptDataInterval = 25;

// Field widths of the groups.
constexpr int kClientIdBits = 4;
constexpr int kControllerBits = 4;
constexpr int kAttachNodeBits = 8;
constexpr int kMaterialSetBits = 6;
constexpr int kSurfaceSetBits = 4;
constexpr int kGeomFlagBits = 8;
constexpr int kFadeTickBits = 16;
constexpr int kCommonStateFlagBits = 10;
constexpr int kScaleIntBits = 11;
constexpr int kScaleFracBits = 10;
// Positions and angles travel with a fixed number of fraction bits: 11 bits give steps of 1/2048
// and 2 bits steps of 1/4, so a placement comes back rounded.
constexpr int kPositionIntBits = 14;
constexpr int kPositionFracBits = 11;
constexpr int kAngleIntBits = 9;
constexpr int kAngleFracBits = 2;
constexpr int kReservedIntBits = 8;
constexpr int kReservedFracBits = 10;
constexpr int kLeadTimeIntBits = 3;
constexpr int kLeadTimeFracBits = 10;

// The node is read back sign-extended (so that -1, the model root, survives): its 8 bits
// carry -1 to 127.
constexpr int kMaxStateAttachNode = (1 << (kAttachNodeBits - 1)) - 1;
// The fade length is read back sign-extended too.
constexpr int kMaxFadeTicks = (1 << (kFadeTickBits - 1)) - 1;

// The save game's list of dynamic entities holds at most this many.
constexpr int kMaxSavedEntities = 1000;
// Each saved entity's state is preceded by its length in bits, so that a restore reads past
// the state of an entity it cannot resolve and stays in step whatever one state reads.
constexpr int kStateLengthBits = 32;

constexpr unsigned int kReadyPeerMask = 1; // a peer ready for game state
constexpr unsigned int kSendMaskAny = 0;

bool IsReady(const nwConnection* connection)
{
    // A connection that has gone counts as not ready, so callers can pass a lookup's result
    // without testing it.
    return connection != nullptr && (connection->GetSendMask() & kReadyPeerMask) != 0;
}

void SendToConnection(nwConnection::nwSendMethod method, nwConnectionHandle connection, const nwMsg& message,
                      unsigned int mask)
{
    gcNetSendToConnection(method, 1, &connection, message, mask);
}

// A save keeps dynamic entities that have a template, belong to the local client and are not
// excluded by their template.
bool IsSavedInMemoryCard(const gcEntity& entity)
{
    const gcEntityTemplate* const entityTemplate = entity.GetTemplate();
    return entity.IsDynamicInstance() && entityTemplate != nullptr
        && entity.GetNetClientId() == gcNetGame::GetLocalClientId()
        && !entityTemplate->GetFlag(gcEntityTemplate::kNoMemoryCardSave);
}

// The state of entity (null: none) with its length in front.
void WriteSizedState(cOutStream& out, gcReplicationVisitor& visitor, gcEntity* entity)
{
    // The length is not known until the state is written, so a zero holds its place and is
    // overwritten afterwards. Offsets count bits: with the length at 100 the state starts at 132,
    // and if it ends at 172 the value 40 goes back to 100. An entity that is null leaves a length
    // of 0.
    const int lengthAt = out.GetCurrentOffset();
    out.Write(0u, kStateLengthBits, false);
    const int start = out.GetCurrentOffset();
    if (entity != nullptr) {
        entity->Replicate(&visitor);
    }
    const int end = out.GetCurrentOffset();
    out.SetCurrentOffset(lengthAt);
    out.Write(static_cast<unsigned int>(end - start), kStateLengthBits, false);
    // Back to the end of the state; otherwise the next write would land on top of it.
    out.SetCurrentOffset(end);
}

// Reads the length and the state of entity (null: skipped); false when the length runs past
// the stream.
bool ReadSizedState(cInStream& in, gcReplicationVisitor& visitor, gcEntity* entity)
{
    unsigned int length = 0;
    in.Read(length, kStateLengthBits, false);
    const int64_t start = in.GetCurrentOffset();
    // The buffer size is in bytes and the offsets in bits, hence the factor 8. The sum is done in
    // 64 bits because a corrupt length can be as large as 32 bits allow and would overflow an int.
    if (in.HasBufferOverflowed() || int64_t {length} > int64_t {in.GetBufferSize()} * 8 - start) {
        return false;
    }
    if (entity != nullptr) {
        entity->Replicate(&visitor);
    }
    // Continues at the place the length gives, however much the entity read, so that one odd state
    // does not shift all that follow.
    in.SetCurrentOffset(static_cast<int>(start + length));
    return true;
}

void AddToCurrentMapWorld(gcEntity& entity)
{
    if (eWorld* const world = gcRunningMap::Get().GetWorld()) {
        entity.AddToWorld(world);
    }
}

// The enumeration of a set that takes part: it resolves, has as many entries as the set has
// values and, for a partial replication, has replicated entries; null for a set that does not.
const gcEnumeration* ReplicatedEnumeration(const cHandleT<gcEnumeration>& handle, int length, bool full)
{
    const gcEnumeration* const enumeration = handle.Get();
    // Entries are matched by position alone. A set whose length differs from its enumeration's
    // would pair values with the wrong entries, so it is left out even of a full replication.
    if (enumeration == nullptr || enumeration->GetSize() != length || (!full && !enumeration->HasReplicatedEntries())) {
        return nullptr;
    }
    return enumeration;
}

// Whether an entry of a set that takes part does.
bool IsEntryReplicated(const gcEnumeration& enumeration, int entry, bool full)
{
    return full || enumeration.IsEntryReplicated(entry);
}

int ScriptDataInterval(const gcEntity& entity)
{
    return entity.IsActive() ? kActiveScriptDataInterval : kScriptDataInterval;
}

} // namespace

// ---- The groups ----

void gcEntity::Replicate(gcReplicationVisitor* visitor)
{
    // Nothing can be laid out without a template. Over the network an entity outside any world is
    // passed over as well; a save game still handles it.
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr || (visitor->IsNetOp() && m_model.GetWorld() == nullptr)) {
        return;
    }
    // Held until the function returns, so that changes made while reading raise no script events.
    const gcEventsOff eventsOff;
    const bool netOp = visitor->IsNetOp();
    const bool full = visitor->IsFullReplication();
    // The same sequence serves for writing and reading, so the order of these calls is part of the
    // stream's format: a group added or moved has to be so on both sides.
    ReplicateVariables(*visitor, *entityTemplate);
    ReplicateRelationships(*visitor, *entityTemplate);
    if (full) {
        ReplicateTimeSince(*visitor);
    }
    visitor->ReplicateGroup(&m_replicationGroups[kStateGroup], kEveryUpdate,
        [&](cOutStream& out) { WriteState(out, netOp, full); },
        [&](cInStream& in) { ReadState(in, netOp, full); });
    ReplicateControllers(*visitor);
    ReplicateSubGeoms(*visitor);
    if (full && m_pCommonState != nullptr) {
        ReplicateControllerState(*visitor);
    }
    // Placement comes last because it builds on what the state group has set up when reading: the
    // world, the parent and the primary controller.
    visitor->ReplicateGroup(&m_replicationGroups[kPlacementGroup], kEveryUpdate,
        [&](cOutStream& out) { WritePlacement(out, full); },
        [&](cInStream& in) { ReadPlacement(in, netOp, full); });
}

void gcEntity::ReplicateVariables(gcReplicationVisitor& visitor, const gcEntityTemplate& entityTemplate)
{
    const cBaseArrayT<gcFloatSet>& sets = entityTemplate.GetVariables();
    const bool full = visitor.IsFullReplication();
    // If the entity's sets no longer match the template's in number, no value takes part at all.
    const bool matches = m_variables.GetSize() == sets.GetSize();
    // Calls each(value, the template's value) for every value that takes part.
    auto forEachValue = [&](auto each) {
        for (int i = 0; matches && i < sets.GetSize(); ++i) {
            const gcFloatSet* const set = sets[i];
            cArray<float>& values = m_variables[i];
            const gcEnumeration* const enumeration =
                set != nullptr ? ReplicatedEnumeration(set->GetEnumeration(), values.GetSize(), full) : nullptr;
            // Skipped sets and entries leave no mark in the stream. Writer and reader therefore
            // have to reach the same choice from the same template and enumeration.
            for (int j = 0; enumeration != nullptr && j < values.GetSize(); ++j) {
                if (IsEntryReplicated(*enumeration, j, full)) {
                    each(values[j], set->GetValue(j));
                }
            }
        }
    };
    visitor.ReplicateGroup(&m_replicationGroups[kVariablesGroup], ScriptDataInterval(*this),
        [&](cOutStream& out) {
            // Each value costs one bit while it equals the template's; the number follows just
            // when it differs.
            forEachValue([&](float& value, float templateValue) {
                const bool changed = !(value == templateValue); // a value that is not a number has changed
                out.Write(changed);
                if (changed) {
                    out.Write(value, kReplicatedNumberIntBits, kReplicatedNumberFracBits, true);
                }
            });
        },
        [&](cInStream& in) {
            forEachValue([&](float& value, float templateValue) {
                bool changed = false;
                in.Read(changed);
                // The template's value is put in first, so a value that has gone back to its
                // default at the sender does so here too, although no number is sent for it.
                value = templateValue;
                if (changed) {
                    in.Read(value, kReplicatedNumberIntBits, kReplicatedNumberFracBits, true);
                }
            });
        });
}

void gcEntity::ReplicateRelationships(gcReplicationVisitor& visitor, const gcEntityTemplate& entityTemplate)
{
    const cArray<cHandleT<gcEnumeration>>& sets = entityTemplate.GetRelationshipSets();
    const bool full = visitor.IsFullReplication();
    const bool matches = m_relationshipSets.GetSize() == sets.GetSize();
    // Calls each(value) for every value that takes part.
    auto forEachValue = [&](auto each) {
        for (int i = 0; matches && i < sets.GetSize(); ++i) {
            cArray<cHandle>& values = m_relationshipSets[i];
            const gcEnumeration* const enumeration = ReplicatedEnumeration(sets[i], values.GetSize(), full);
            for (int j = 0; enumeration != nullptr && j < values.GetSize(); ++j) {
                if (IsEntryReplicated(*enumeration, j, full)) {
                    each(values[j]);
                }
            }
        }
    };
    visitor.ReplicateGroup(&m_replicationGroups[kRelationshipsGroup], ScriptDataInterval(*this),
        [&](cOutStream& out) { forEachValue([&](const cHandle& value) { value.Write(out); }); },
        [&](cInStream& in) {
            forEachValue([&](cHandle& value) { value.Read(in); });
            // The handles were read straight into the sets, past the compact list, which has to be
            // brought up to date.
            RebuildRelationshipList();
        });
}

void gcEntity::ReplicateTimeSince(gcReplicationVisitor& visitor)
{
    // No counts are written: both sides walk their own sets, so these need the same shape, which
    // they take from the template.
    visitor.ReplicateGroup(&m_replicationGroups[kTimeSinceGroup], kEveryUpdate,
        [&](cOutStream& out) {
            for (int i = 0; i < m_timeSinceSets.GetSize(); ++i) {
                for (int j = 0; j < m_timeSinceSets[i].GetSize(); ++j) {
                    m_timeSinceSets[i][j].Write(out);
                }
            }
        },
        [&](cInStream& in) {
            for (int i = 0; i < m_timeSinceSets.GetSize(); ++i) {
                for (int j = 0; j < m_timeSinceSets[i].GetSize(); ++j) {
                    m_timeSinceSets[i][j].Read(in);
                }
            }
        });
}

void gcEntity::WriteState(cOutStream& out, bool netOp, bool full) const
{
    // ReadState reads these fields back in the same order and under the same conditions; a change
    // here needs its counterpart there.
    out.Write(IsActive());
    out.Write(WantsActivation());
    out.Write(IsMarkedForDestroy());
    out.Write(NeedsInitialUpdate());
    m_hOriginator.Write(out);
    // The owner's id makes sense just between connected machines, so a save game goes without it.
    if (netOp && full) {
        out.Write(int {m_nNetClientId}, kClientIdBits, true);
    }
    if (full) {
        m_tAlive.Write(out);
    }
    out.Write(int {m_nPrimaryController}, kControllerBits, true);
    // Sent one higher than it is, so that 0 stands for no pending controller; the reader takes the
    // 1 off again.
    out.Write(m_nPendingPrimaryController + 1, kControllerBits, true);

    out.Write(m_pParent != nullptr);
    if (m_pParent != nullptr) {
        int node = m_nAttachNode;
        // Past 127 the sign extension would turn the node into another one: 200 in 8 bits would
        // come back as -56.
        if (node < -1 || node > kMaxStateAttachNode) {
            cLogError_("gcEntity: [%s] hangs on node [%i], beyond the [%i] the replication carries; its parent's "
                       "root goes instead.", GetName(), node, kMaxStateAttachNode);
            node = -1;
        }
        cHandle(m_pParent).Write(out);
        out.Write(node, kAttachNodeBits, true);
    }

    // A set that is not the skin's (-1) goes out as all ones, which names no set of a skin that
    // has fewer than the bits can count.
    const cHandleT<eSkin> skin = m_model.GetSkin();
    const int materialSet = m_model.GetMaterialSetIndex();
    const int surfaceSet = m_model.GetSurfaceSetIndex();
    bool sendSkin = skin.Get() != nullptr;
    if (sendSkin && (materialSet > kMaxReplicatedMaterialSet || surfaceSet > kMaxReplicatedSurfaceSet)) {
        cLogError_("gcEntity: [%s] has material set [%i] and surface set [%i], beyond the [%i] and [%i] the "
                   "replication carries; its skin is not sent.", GetName(), materialSet, surfaceSet,
                   kMaxReplicatedMaterialSet, kMaxReplicatedSurfaceSet);
        sendSkin = false;
    }
    out.Write(sendSkin);
    if (sendSkin) {
        skin.Write(out);
        // The cast turns -1 into all ones, of which the field keeps its own width: 63 for the
        // material set's 6 bits and 15 for the surface set's 4.
        out.Write(static_cast<unsigned int>(materialSet), kMaterialSetBits, true);
        out.Write(static_cast<unsigned int>(surfaceSet), kSurfaceSetBits, true);
    }

    // Just the flags for the scaled axes are sent. An unscaled model costs a single bit.
    const unsigned int scaleFlags = m_model.GetGeomFlags() & eGeom::kGeomScaleAxes;
    out.Write(scaleFlags != 0);
    if (scaleFlags != 0) {
        out.Write(scaleFlags, kGeomFlagBits, true);
        out.Write(m_model.GetScale(), kScaleIntBits, kScaleFracBits, true);
    }

    if (IsMarkedForDestroy()) {
        // A countdown that alone changes must not make the group differ from the last sent.
        const bool checksummed = out.PauseCRC();
        out.Write(std::clamp(int {m_tFadeLength}, 0, kMaxFadeTicks), kFadeTickBits, true);
        out.EnableCRC(checksummed);
    }
}

void gcEntity::ReadState(cInStream& in, bool netOp, bool full)
{
    bool active = false;
    bool wantsActivation = false;
    bool markedForDestroy = false;
    bool needsInitialUpdate = false;
    in.Read(active);
    in.Read(wantsActivation);
    in.Read(markedForDestroy);
    in.Read(needsInitialUpdate);
    m_hOriginator.Read(in);
    if (netOp && full) {
        int clientId = 0;
        in.Read(clientId, kClientIdBits, true);
        m_nNetClientId = static_cast<int8_t>(clientId);
    }
    if (full) {
        m_tAlive.Read(in);
    }
    // Just this one flag is taken from the stream; the other bits keep their local values.
    m_nFlags = needsInitialUpdate ? (m_nFlags | kNeedsInitialUpdate) : (m_nFlags & ~kNeedsInitialUpdate);
    AddToCurrentMapWorld(*this);

    int primary = -1;
    in.Read(primary, kControllerBits, true);
    // A negative index leaves the current primary controller in place; the stream cannot switch it
    // off.
    if (primary >= 0) {
        RequestPrimaryController(primary);
        ApplyPrimaryControllerChange();
    }
    int pending = 0;
    in.Read(pending, kControllerBits, true);
    // Requested after the primary controller has been applied, so it stays pending here as it was
    // at the sender instead of taking over at once.
    if (pending - 1 >= 0) {
        RequestPrimaryController(pending - 1);
    }

    bool hasParent = false;
    in.Read(hasParent);
    gcEntity* parent = nullptr;
    if (hasParent) {
        cHandle parentHandle;
        parentHandle.Read(in);
        int node = -1;
        in.Read(node, kAttachNodeBits, true);
        // Stored before ApplyReceivedParent runs, which compares it with the node the model hangs
        // on now and attaches the model there.
        m_nAttachNode = static_cast<int16_t>(node);
        parent = Cast(parentHandle.Get());
        // A parent that is this entity or one of its descendants would close the hierarchy into a
        // ring, and walks up or down it would not end.
        if (parent != nullptr && IsSelfOrAncestorOf(parent)) {
            cLogError_("gcEntity: [%s] cannot hang on [%s], which hangs on it; it is detached.", GetName(),
                       parent->GetName());
            parent = nullptr;
        }
    }
    // Also called without a parent, or with one whose handle did not resolve: the entity is then
    // detached from the parent it has here.
    ApplyReceivedParent(parent, active);

    bool hasSkin = false;
    in.Read(hasSkin);
    if (hasSkin) {
        cHandle skin;
        unsigned int materialSet = 0;
        unsigned int surfaceSet = 0;
        skin.Read(in);
        in.Read(materialSet, kMaterialSetBits, true);
        in.Read(surfaceSet, kSurfaceSetBits, true);
        m_model.SetSkin(cHandleT<eSkin>(skin), static_cast<int>(materialSet), static_cast<int>(surfaceSet),
                        cTimeValue());
    }

    bool scaled = false;
    in.Read(scaled);
    if (scaled) {
        unsigned int flags = 0;
        float scale = 1.0f;
        in.Read(flags, kGeomFlagBits, true);
        in.Read(scale, kScaleIntBits, kScaleFracBits, true);
        m_model.SetScale(scale, flags);
    }

    // An entity that is marked for destruction here but alive at the sender is revived: its marks
    // and its fade are dropped before it is activated below.
    if (!markedForDestroy) {
        m_nFlags &= ~(kMarkedForDestroy | kFadingIn | kFadingOut);
        m_tFade = cTimeValue();
        m_tFadeLength = cTimeValue();
    }
    if (!IsMarkedForDestroy()) {
        Activate(active || wantsActivation);
    }
    if (markedForDestroy) {
        int ticks = 0;
        // The ticks are read even when the entity is already on its way out, since the stream
        // carries them whenever the mark is set. Destroy is then skipped, so that a repeated
        // message does not restart the countdown.
        in.Read(ticks, kFadeTickBits, true);
        if (!IsMarkedForDestroy()) {
            Destroy(cTimeValue(std::max(ticks, 0)));
        }
    }
}

void gcEntity::ApplyReceivedParent(gcEntity* parent, bool active)
{
    // The links are rebuilt just when the parent or the node has changed. The old ties go first,
    // both the entity's link and the model's attachment, so that the entity is not in two places
    // at once.
    if (parent != m_pParent || m_model.GetAttachedSubIndex() != m_nAttachNode) {
        if (m_pParent != nullptr) {
            UnlinkFromParent();
        }
        m_model.Detach();
        if (parent != nullptr) {
            LinkToParent(parent);
            // An inactive entity is linked to its parent, but its model is not attached to the
            // parent's model.
            if (active) {
                // Identity puts the model exactly on the parent's node; no offset is carried in
                // the stream.
                m_model.SetLocalToParent(mOCS::Identity());
                parent->m_model.AddChild(&m_model, m_nAttachNode);
            }
        } else {
            m_nAttachNode = -1;
        }
    }
    // Runs whether or not anything has changed above.
    HandleParentChange();
}

void gcEntity::ReplicateControllers(gcReplicationVisitor& visitor)
{
    // Each controller replicates through its own call. They are walked in list order and empty
    // places add nothing, so both sides need the same controllers at the same indices.
    for (int i = 0; i < m_subGeomControllers.GetSize(); ++i) {
        if (m_subGeomControllers[i] != nullptr) {
            m_subGeomControllers[i]->Replicate(&visitor);
        }
    }
    for (int i = 0; i < m_controllers.GetSize(); ++i) {
        if (m_controllers[i] != nullptr) {
            m_controllers[i]->Replicate(&visitor);
        }
    }
    for (int i = 0; i < m_partialControllers.GetSize(); ++i) {
        if (m_partialControllers[i] != nullptr) {
            m_partialControllers[i]->Replicate(&visitor);
        }
    }
}

void gcEntity::ReplicateSubGeoms(gcReplicationVisitor& visitor)
{
    visitor.ReplicateGroup(&m_replicationGroups[kSubGeomGroup], kEveryUpdate,
        [&](cOutStream& out) {
            for (int i = 0; i < m_subGeoms.GetSize(); ++i) {
                // An empty place writes no bit and the reader passes it over likewise, so the bits
                // line up as long as both sides have the same sub-geoms.
                if (const eGeom* const geom = m_subGeoms[i]) {
                    const bool attached = geom->IsA(eDynamicGeom::Type())
                        && static_cast<const eDynamicGeom*>(geom)->GetParent() != nullptr;
                    out.Write(attached);
                }
            }
        },
        [&](cInStream& in) {
            for (int i = 0; i < m_subGeoms.GetSize(); ++i) {
                eGeom* const geom = m_subGeoms[i];
                if (geom == nullptr) {
                    continue;
                }
                bool attached = false;
                in.Read(attached);
                if (attached) {
                    AttachSubGeom(i);
                } else {
                    // A detached sub-geom is also neither placed nor collidable; the first
                    // argument switches no flag on.
                    geom->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
                    if (geom->IsA(eDynamicGeom::Type())) {
                        static_cast<eDynamicGeom*>(geom)->Detach();
                    }
                }
            }
        });
}

void gcEntity::ReplicateControllerState(gcReplicationVisitor& visitor)
{
    // The caller has checked that the common state exists; it is not tested again here.
    gcEntityControllerCommonState& state = *m_pCommonState;
    visitor.ReplicateGroup(&m_replicationGroups[kControllerStateGroup], kEveryUpdate,
        [&](cOutStream& out) {
            out.Write(state.m_nFlags, kCommonStateFlagBits, true);
            state.m_pathController.Write(out);
            state.m_navMeshPos.Write(out);
            state.m_navMeshStart.Write(out);
            out.Write(state.m_fReserved, kReservedIntBits, kReservedFracBits, true);
            out.Write(state.m_fPathLeadTime, kLeadTimeIntBits, kLeadTimeFracBits, true);
        },
        [&](cInStream& in) {
            unsigned int flags = 0;
            in.Read(flags, kCommonStateFlagBits, true);
            state.m_nFlags = flags;
            state.m_pathController.Read(in);
            state.m_navMeshPos.Read(in);
            state.m_navMeshStart.Read(in);
            in.Read(state.m_fReserved, kReservedIntBits, kReservedFracBits, true);
            in.Read(state.m_fPathLeadTime, kLeadTimeIntBits, kLeadTimeFracBits, true);
        });
}

void gcEntity::WritePlacement(cOutStream& out, bool full) const
{
    // An attached entity sends this one bit, because its place follows from the parent and node in
    // the state group.
    out.Write(m_pParent == nullptr);
    if (m_pParent != nullptr) {
        return;
    }
    // A primary index without a controller sends the bare placement.
    const gcEntityController* const controller = GetPrimaryController();
    // The index goes with the placement so that the reader knows which form follows: -1 for the
    // bare position and angles, otherwise that controller's own movement data.
    out.Write(controller != nullptr ? int {m_nPrimaryController} : -1, kControllerBits, true);
    if (controller != nullptr) {
        controller->WriteMovement(out, full);
        return;
    }
    const mOCS& frame = m_model.GetLocalToWorld();
    float angles[3] = {};
    frame.basis.GetHPR(&angles[0], &angles[1], &angles[2]);
    // Writes three numbers in a row starting at x, so the vector's components have to lie next to
    // each other in memory.
    out.Write(3, &frame.origin.x, kPositionIntBits, kPositionFracBits, false);
    out.Write(3, angles, kAngleIntBits, kAngleFracBits, true);
}

void gcEntity::ReadPlacement(cInStream& in, bool netOp, bool full)
{
    bool free = false;
    in.Read(free);
    if (!free) {
        return;
    }
    int index = -1;
    in.Read(index, kControllerBits, true);
    if (index < 0) {
        mVec3 position;
        float angles[3] = {};
        in.Read(3, &position.x, kPositionIntBits, kPositionFracBits, false);
        in.Read(3, angles, kAngleIntBits, kAngleFracBits, true);
        mOCS frame;
        frame.origin = position;
        frame.basis.SetHPR(angles[0], angles[1], angles[2]);
        // The bare placement is taken over at once by a snap to the received frame.
        SnapTo(frame, true);
        return;
    }
    gcEntityController* const controller = GetController(index);
    if (controller == nullptr) {
        cLogError_("gcEntity: [%s] received the movement of controller [%i] of its [%i]; it is refused.", GetName(),
                   index, GetNumControllers());
        in.SkipToEnd(); // its movement cannot be told from what follows
        return;
    }
    // Over the network the controller that wrote the movement is made the primary one before it
    // reads it.
    if (netOp) {
        RequestPrimaryController(index);
        ApplyPrimaryControllerChange();
    }
    controller->ReadMovement(in, full);
}

// ---- Ownership over a connection ----

bool gcEntity::BelongsToFarSide(nwConnectionHandle connection) const
{
    // Client ids are one higher than connection indices, so an entity with client id 3 belongs to
    // the connection with index 2. The first half answers for a machine that is not a pure client,
    // the second for a client, where whatever is not its own belongs to the far side.
    return (!gcNetIsPureClient() && connection.GetConnectionIndex() == m_nNetClientId - 1)
        || (gcNetIsClient() && m_nNetClientId != gcNetGame::GetLocalClientId());
}

bool gcEntity::BelongsToThisSide(nwConnectionHandle connection) const
{
    return (!gcNetIsPureClient() && connection.GetConnectionIndex() != m_nNetClientId - 1)
        || (gcNetIsClient() && m_nNetClientId == gcNetGame::GetLocalClientId());
}

// ---- The network loops ----

void gcEntity::NetReplicate(int count, nwConnectionHandle* connections, bool initial)
{
    // Only the connection slots with a cursor (and group records) are served.
    const int slots = std::min(count, gcReplicationGroup::kConnectionSlots);
    for (int i = 0; i < slots; ++i) {
        const nwConnectionHandle connection = connections[i];
        if (!IsReady(nwSocket::GetConnection(connection))) {
            continue;
        }
        // Sends the spawns first, so that the states sent below concern entities the peer has been
        // told of.
        if (initial) {
            InitialNetUpdate(connection);
        }
        // Each connection slot has its own cursor into the ring of entities. The walk takes up
        // where the last one stopped, so entities late in the ring get their turn even when the
        // send limit cuts a walk short.
        gcEntity* const start = s_pNextNetUpdate[i] != nullptr ? s_pNextNetUpdate[i] : s_pFirstEntity;
        if (start == nullptr) {
            return;
        }
        gcEntity* entity = start;
        const nwConnection* link = nullptr;
        do {
            if (entity->IsNetReplicated()) {
                bool chosen = false;
                // Random thinning spreads the load: inactive entities are chosen one time in two,
                // others three times in four, and player-controlled active ones each time. An
                // initial walk overrides the draw.
                if (!entity->IsActive()) {
                    chosen = (cIRand() & 1u) == 1u;
                } else if (entity->IsPlayerControlled(true)) {
                    chosen = true;
                } else {
                    chosen = (cIRand() & 3u) != 0u;
                }
                if (chosen || initial) {
                    entity->NetReplicate(connection, initial);
                }
            }
            entity = entity->m_pNextEntity;
            // Looked up again after each entity, because the connection may be gone after a send
            // and the old pointer would then be stale.
            link = nwSocket::GetConnection(connection);
        } while (link != nullptr && (initial || !link->AtSendLimit()) && entity != start);
        // After a full round this is the start again; after a walk cut short it is the first
        // entity not yet visited.
        s_pNextNetUpdate[i] = entity;
    }
}

void gcEntity::NetReplicate(nwConnectionHandle connection, bool initial) const
{
    // An entity's state is not sent to the side that owns it, which would overwrite the owner's
    // newer state with an older copy.
    if (nwSocket::GetConnection(connection) == nullptr || BelongsToFarSide(connection)) {
        return;
    }
    const gcMsgUpdateEntityState message(this, initial);
    // The initial state has to arrive and goes reliably; a lost regular update is made up for by a
    // later one.
    SendToConnection(initial ? nwConnection::Reliable : nwConnection::Unreliable, connection, message, kSendMaskAny);
}

void gcEntity::NetAck(int count, nwConnectionHandle* connections)
{
    // Caps the messages of one walk; an entity that had nothing to send does not count towards it.
    constexpr int kAcksPerWalk = 2;
    const int slots = std::min(count, gcReplicationGroup::kConnectionSlots);
    for (int i = 0; i < slots; ++i) {
        const nwConnectionHandle connection = connections[i];
        const nwConnection* link = nwSocket::GetConnection(connection);
        // About every second call passes a connection over, which halves the rate.
        if (link == nullptr || (cIRand() & 1u) != 0u || !IsReady(link)) {
            continue;
        }
        gcEntity* const start = s_pNextNetAck[i] != nullptr ? s_pNextNetAck[i] : s_pFirstEntity;
        if (start == nullptr) {
            return;
        }
        gcEntity* entity = start;
        int sent = 0;
        do {
            if (entity->IsNetReplicated() && entity->NetAck(connection)) {
                ++sent;
            }
            entity = entity->m_pNextEntity;
            link = nwSocket::GetConnection(connection);
        } while (sent < kAcksPerWalk && link != nullptr && entity != start);
        s_pNextNetAck[i] = entity;
    }
}

bool gcEntity::NetAck(nwConnectionHandle connection) const
{
    if (nwSocket::GetConnection(connection) == nullptr) {
        return false;
    }
    // The acknowledgement goes to the owner, since that is the side whose states are received
    // here.
    if (BelongsToFarSide(connection)) {
        SendToConnection(nwConnection::Unreliable, connection, gcMsgAckEntityState(this), kReadyPeerMask);
        return true;
    }
    // An entity owned on this side has no state to acknowledge. Instead, a dynamic one has its
    // spawn message repeated about one time in four, so that a peer lacking the entity gets
    // another chance to make it.
    if (IsDynamicInstance() && (cIRand() & 3u) == 3u && BelongsToThisSide(connection)) {
        SendToConnection(nwConnection::Unreliable, connection, gcMsgEntitySpawn(this), kReadyPeerMask);
        return true;
    }
    return false;
}

void gcEntity::InitialNetUpdate(nwConnectionHandle connection)
{
    // Each walk runs while the connection lasts.
    const auto walk = [connection](auto each) {
        // Returning false ends the walk as soon as the connection is gone.
        gcEntityRing::ForEach(s_pFirstEntity, [&](const gcEntity* entity) {
            if (nwSocket::GetConnection(connection) == nullptr) {
                return false;
            }
            each(*entity);
            return true;
        });
    };
    // Spawns go first and reliably, because the two walks below send messages about entities the
    // peer may not have yet.
    walk([connection](const gcEntity& entity) {
        if (entity.IsDynamicInstance() && !entity.IsNetLocalOnly()) {
            SendToConnection(nwConnection::Reliable, connection, gcMsgEntitySpawn(&entity), kReadyPeerMask);
        }
    });
    walk([connection](const gcEntity& entity) {
        if (entity.IsNetReplicated() && entity.IsActive() && entity.IsPlayerControlled(true)) {
            // Player-controlled entities are sent ahead of the general walk, as a regular update
            // rather than an initial one.
            entity.NetReplicate(connection, false);
        }
    });
    walk([connection](const gcEntity& entity) {
        if (entity.IsNetSimulated()) {
            SendToConnection(entity.IsNetSimulatedReliable() ? nwConnection::Reliable : nwConnection::Unreliable,
                             connection, gcMsgUpdateEntityStateSimulated(&entity, true), kReadyPeerMask);
        }
    });
}

void gcEntity::Deliver(const nwMsg& message, nwConnectionHandle from) const
{
    // In these cases the message is spread rather than sent to one owner: a machine that is not a
    // pure client passes it to all ready peers but the one it came from, and a pure client sends
    // it up its own link.
    if (gcNetIsLockStep() || IsNetSimulated() || gcNetIsClient()) {
        if (!gcNetIsPureClient()) {
            gcNetSendToAll(nwConnection::Reliable, message, kReadyPeerMask, from);
        } else if (gcNetIsClient()) {
            gcNetSend(nwConnection::Reliable, message, kReadyPeerMask);
        }
        return;
    }
    const nwSocket* const socket = nwSocket::GetSocket(nwLink::GetGameSocket());
    // An id of 0 or less has no connection behind it, so there is nobody to deliver to.
    if (m_nNetClientId <= 0 || socket == nullptr) {
        return;
    }
    const nwConnectionHandle owner = socket->GetConnection(m_nNetClientId - 1);
    // A message that came from the owner is not sent back to it.
    if (nwSocket::GetConnection(owner) != nullptr && owner != from) {
        SendToConnection(nwConnection::Reliable, owner, message, kReadyPeerMask);
    }
}

void gcEntity::SetNetClientId(int id, nwConnectionHandle connection)
{
    // Set before the message is built, so that the state sent to the connection carries the new
    // owner.
    m_nNetClientId = static_cast<int8_t>(id);
    if (!gcNetIsLockStep() && nwSocket::GetConnection(connection) != nullptr) {
        SendToConnection(nwConnection::Reliable, connection, gcMsgUpdateEntityState(this, true), kReadyPeerMask);
    }
    // Children change hands with their parent, and through the recursion so do their own children.
    ForEachChild([id, connection](gcEntity& child) { child.SetNetClientId(id, connection); });
}

void gcEntity::ResetNetConnection(int connection)
{
    // Runs the ordinary replication walk with a clearing visitor for this one connection, so the
    // clearing reaches the same groups that replication uses.
    gcReplicationVisitor visitor(gcReplicationVisitor::NetClear);
    visitor.SetNetConnection(connection);
    gcEntityRing::ForEach(s_pFirstEntity, [&](gcEntity* entity) { entity->Replicate(&visitor); });
}

// ---- The save game ----

void gcEntity::MemoryCardReplicateDynamic(gcReplicationVisitor& visitor)
{
    if (visitor.IsWriteOp()) {
        cOutStream* const out = visitor.GetOutStream();
        if (out == nullptr) {
            return;
        }
        cHandle saved[kMaxSavedEntities];
        int count = 0;
        int refused = 0;
        // The save has two parts. First comes the list: a set bit, the template and the key for
        // each entity, closed by a clear bit. Then each listed entity follows again with its
        // handle and its sized state. Entities past the limit are counted and appear in neither
        // part.
        gcEntityRing::ForEach(s_pFirstEntity, [&](const gcEntity* entity) {
            if (!IsSavedInMemoryCard(*entity)) {
                return;
            }
            if (count == kMaxSavedEntities) {
                ++refused;
                return;
            }
            out->Write(true);
            entity->GetTemplateHandle().Write(*out);
            cObjectKey(entity).Write(*out);
            saved[count++] = cHandle(entity);
        });
        out->Write(false);
        if (refused > 0) {
            cLogError_("gcEntity: [%i] dynamic entities beyond the [%i] a save game holds are not saved.", refused,
                       kMaxSavedEntities);
        }
        for (int i = 0; i < count; ++i) {
            saved[i].Write(*out);
            // An entity that no longer resolves still writes a length of 0, so the number of
            // states matches the list.
            WriteSizedState(*out, visitor, Cast(saved[i].Get()));
        }
    } else if (visitor.IsReadOp()) {
        cInStream* const in = visitor.GetInStream();
        if (in != nullptr) {
            RestoreDynamic(*in, visitor);
        }
    }
}

void gcEntity::RestoreDynamic(cInStream& in, gcReplicationVisitor& visitor)
{
    const gcEventsOff eventsOff;
    gcEntity* created[kMaxSavedEntities];
    int createdCount = 0;
    // Nothing this restore made stays behind a stream that cannot be read.
    const auto refuse = [&](const char* why) {
        cLogError_("gcEntity: the saved dynamic entities are refused: %s.", why);
        // Just the entities made by this restore are destroyed; those that already existed stay,
        // with whatever state they have read so far.
        for (int i = 0; i < createdCount; ++i) {
            created[i]->Destroy(cTimeValue());
        }
    };

    // Every listed entity exists before any state is read, so that states naming each other
    // resolve.
    int entries = 0;
    bool listed = false;
    in.Read(listed);
    while (listed && !in.HasBufferOverflowed()) {
        // Tested before the next entry is read, so a list of exactly 1000 passes. Since every
        // listed entry counts, made or not, this also keeps the array of created entities within
        // its bounds.
        if (entries == kMaxSavedEntities) {
            refuse("the list is longer than a save game holds");
            return;
        }
        cHandle templateHandle;
        cObjectKey key;
        templateHandle.Read(in);
        key.Read(in);
        // Counted even when the entity cannot be made, because its state is in the stream all the
        // same and has to be read past.
        ++entries;
        auto* const entityTemplate = static_cast<gcEntityTemplate*>(templateHandle.GetIfA(gcEntityTemplate::Type()));
        if (key == 0) {
            cLogError_("gcEntity: a saved dynamic entity without a key is not restored.");
        } else if (cManager::Find(key) != nullptr) {
            // Already there: its state is read into it.
        } else if (entityTemplate == nullptr) {
            cLogError_("gcEntity: saved dynamic entity [%08X] names no loaded template; it is not restored.",
                       unsigned {key});
        } else if (gcEntity* const entity = entityTemplate->CreateDynamicInstance(key.GetGUID(), -1, -1)) {
            created[createdCount++] = entity;
        }
        in.Read(listed);
    }
    // The loop may also have ended because the stream ran out, in which case the list cannot be
    // relied on.
    if (in.HasBufferOverflowed()) {
        refuse("the list runs past the save game");
        return;
    }
    // As many states are read as entries were listed. If the second of three names no loaded
    // template, two entities are made and three states read; the second handle finds no entity and
    // its state is skipped by its length.
    for (int i = 0; i < entries; ++i) {
        cHandle entity;
        entity.Read(in);
        if (!ReadSizedState(in, visitor, Cast(entity.Get()))) {
            refuse("a state runs past the save game");
            return;
        }
    }
}
