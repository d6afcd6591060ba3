#pragma once

// gcParticleSystemController: the sub-geometry controller of a particle system: the base's
// update and fade, and a target (an entity's node or a point) its particles are drawn
// toward, which scripts set and the network carries. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/entity/controller/gcSubGeomTarget.h"

class gcParticleSystemController : public cReflected<gcParticleSystemController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcParticleSystemController",
        .friendlyName = "Particle System Controller", .id = 504};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcParticleSystemController(cBase* owner) : cReflected(owner) {}
    gcParticleSystemController& operator=(const gcParticleSystemController& source) = default;

    // See gcSubGeomTarget: false when the node is refused.
    bool SetTargetEntityNode(const cHandleT<gcEntity>& entity, const cName& node)
    {
        return m_target.SetEntityNode(entity, node);
    }
    // The point keeps the node index an entity target stored.
    void SetTargetPoint(const cHandleT<ePoint>& point) { m_target.SetPoint(point); }
    // The two setters under the names the sub-geometry script action gives them: the target
    // is the particles' attractor.
    bool SetAttractorEntity(const cHandleT<gcEntity>& entity, const cName& node)
    {
        return SetTargetEntityNode(entity, node);
    }
    void SetAttractorPoint(const cHandleT<ePoint>& point) { SetTargetPoint(point); }
    const gcSubGeomTarget& GetTarget() const { return m_target; }

    // The base's update, then the target's position, while it resolves, becomes the
    // particle system's attractor.
    void Update(cTimeValue step) override;
    // The opacity, then the target.
    void Replicate(gcReplicationVisitor* visitor) override;

private:
    gcSubGeomTarget m_target;
};

extern template class cReflected<gcParticleSystemController, gcSubGeomController>;
