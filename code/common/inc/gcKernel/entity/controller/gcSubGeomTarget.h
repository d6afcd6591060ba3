#pragma once

// gcSubGeomTarget: what a particle system or a geometry curve sub-geometry aims at: a node
// of an entity's model, or a point, with its replication. A member of its controller, which
// its entity owns. Main thread only.

#include "gcKernel/net/gcReplicationGroup.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class cName;
class ePoint;
class gcEntity;
class gcReplicationVisitor;
class mOCS;

class gcSubGeomTarget {
public:
    enum eMode : uint16_t {
        kEntityNode = 0,
        kPoint = 1,
    };
    // The node index crosses the network in 8 signed bits: a larger one is refused.
    static constexpr int kTargetNodeBits = 8;
    static constexpr int kMaxTargetNode = (1 << (kTargetNodeBits - 1)) - 1;
    static constexpr int kModeBits = 2;
    static constexpr int kInterval = 1; // updates between writes

    // The entity's node named node (-1, the model's frame, when the entity does not resolve
    // or its model has no such node); the point is forgotten. A node index above
    // kMaxTargetNode is refused, logged, and the target stays as it was: false.
    bool SetEntityNode(const cHandleT<gcEntity>& entity, const cName& node);
    // The point; the entity is forgotten.
    void SetPoint(const cHandleT<ePoint>& point);

    // The frame aimed at: the entity's node (its model's own frame for -1 or a node the model
    // lacks) or the point's. False, out untouched, while the target does not resolve, or,
    // with waitForInitialUpdate, while the entity still waits for its first update.
    bool FindFrame(bool waitForInitialUpdate, mOCS* out) const;

    // The mode; for entity nodes the node and the entity, for points the point.
    void Replicate(gcReplicationVisitor* visitor);

    eMode GetMode() const { return static_cast<eMode>(m_nTargetMode); }
    const cHandleT<ePoint>& GetPoint() const { return m_hTargetPoint; }
    const cHandleT<gcEntity>& GetEntity() const { return m_hTargetEntity; }
    int GetNode() const { return m_nTargetNode; }

private:
    cHandleT<ePoint> m_hTargetPoint;
    cHandleT<gcEntity> m_hTargetEntity;
    uint16_t m_nTargetMode = kEntityNode; // eMode; another value from the network aims at nothing
    int16_t m_nTargetNode = -1; // on the target entity's model; -1: its own frame
    gcReplicationGroup m_targetGroup;
};
