/*
 * Keeps what a piece of geometry aims at: a node of an entity, or a point. The mode decides which
 * handle counts, both in FindFrame and in the stream, and the setters clear the handle of the
 * other kind.
 */
#include "gcKernel/entity/controller/gcSubGeomTarget.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cName.h"

bool gcSubGeomTarget::SetEntityNode(const cHandleT<gcEntity>& entity, const cName& node)
{
    const gcEntity* const target = entity.Get();
    // An entity that cannot be resolved gives -1, and the target is still accepted with its handle
    // stored.
    const int index = target != nullptr ? target->GetModel().GetSubObjectIndex(node, 0) : -1;
    // Checked before any member changes, so a refused node leaves the previous target whole.
    if (index > kMaxTargetNode) {
        cLogWarn_("gcSubGeomTarget: node %d of entity %s does not fit the %d-bit node field; the target is "
                  "kept.", index, target->GetName(), kTargetNodeBits);
        return false;
    }
    m_nTargetMode = kEntityNode;
    m_hTargetEntity = entity;
    // Negative results are stored as -1, for which FindFrame yields the entity's own frame.
    m_nTargetNode = static_cast<int16_t>(index < 0 ? -1 : index);
    m_hTargetPoint = cHandleT<ePoint>();
    return true;
}

void gcSubGeomTarget::SetPoint(const cHandleT<ePoint>& point)
{
    m_nTargetMode = kPoint;
    m_hTargetPoint = point;
    m_hTargetEntity = cHandleT<gcEntity>();
}

bool gcSubGeomTarget::FindFrame(bool waitForInitialUpdate, mOCS* out) const
{
    switch (m_nTargetMode) {
    case kEntityNode: {
        const gcEntity* const entity = m_hTargetEntity.Get();
        // The caller can ask to wait, in which case an entity still due its initial update counts
        // as not found. On false, out is left untouched.
        if (entity == nullptr || (waitForInitialUpdate && entity->NeedsInitialUpdate())) {
            return false;
        }
        entity->GetModel().GetSubObjectToWorld(m_nTargetNode, out); // its own frame outside the nodes
        return true;
    }
    case kPoint: {
        const ePoint* const point = m_hTargetPoint.Get();
        if (point == nullptr) {
            return false;
        }
        *out = point->GetFrame();
        return true;
    }
    default:
        return false;
    }
}

void gcSubGeomTarget::Replicate(gcReplicationVisitor* visitor)
{
    visitor->ReplicateGroup(
        &m_targetGroup, kInterval,
        [&](cOutStream& out) {
            out.Write(m_nTargetMode, kModeBits, false);
            if (m_nTargetMode == kEntityNode) {
                out.Write(m_nTargetNode, kTargetNodeBits, false);
                m_hTargetEntity.Write(out);
            } else if (m_nTargetMode == kPoint) {
                m_hTargetPoint.Write(out);
            }
        },
        [&](cInStream& in) {
            // The mode must be read first, since it decides what follows: a node and an entity
            // handle, a point handle, or nothing.
            in.Read(m_nTargetMode, kModeBits, false);
            if (m_nTargetMode == kEntityNode) {
                in.Read(m_nTargetNode, kTargetNodeBits, false);
                m_hTargetEntity.Read(in);
            } else if (m_nTargetMode == kPoint) {
                m_hTargetPoint.Read(in);
            }
        });
}
