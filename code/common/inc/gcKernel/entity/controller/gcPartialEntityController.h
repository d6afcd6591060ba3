#pragma once

// gcPartialEntityController: the base of the controllers that run beside the primary one and
// own part of an entity (a partial body animation, a look-at node): its own state machine,
// an active/disabled switch, a time scale and replication. Made by its template, owned by
// the entity (its cBase owner). Main thread only.
//
// Built here as far as the entity calls it; the partial body and look-at controllers come
// with the controllers.

#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcStateInfo.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class gcEntity;
class gcPartialEntityControllerTemplate;
class gcReplicationVisitor;

class gcPartialEntityController : public cReflected<gcPartialEntityController, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPartialEntityController",
        .friendlyName = "Partial Entity Controller", .id = 261};

    // Bits of m_nFlags.
    enum gcFlags : uint16_t {
        kDisabled = 1u << 0,
        kEnterPending = 1u << 1, // "StateMachineEnter" not sent yet
    };

    explicit gcPartialEntityController(cBase* owner) : cReflected(owner) {}
    gcPartialEntityController& operator=(const gcPartialEntityController& source) = default;

    const gcPartialEntityControllerTemplate* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(const gcPartialEntityControllerTemplate* controllerTemplate) { m_pTemplate = controllerTemplate; }
    gcEntity* GetEntity() const;
    bool IsActive() const { return (m_nFlags & kDisabled) == 0; }
    void Activate(bool active);
    // Negative: the entity's scaled step.
    float GetTimeScale() const { return m_fTimeScale; }
    void SetTimeScale(float scale) { m_fTimeScale = scale; }
    gcStateInfo& GetStateInfo() { return m_stateInfo; }

    // Restarts the state machine from its initial state.
    void Reset(cMemPool* pool, bool full) override;
    virtual void Update(cTimeValue step);
    virtual void PostUpdateFinal() {}
    virtual void Replicate(gcReplicationVisitor* visitor);

private:
    float m_fTimeScale = -1.0f;
    const gcPartialEntityControllerTemplate* m_pTemplate = nullptr; // not owned
    gcStateInfo m_stateInfo;
    uint16_t m_nFlags = kDisabled | kEnterPending; // gcFlags
    gcReplicationGroup m_replication;
};

extern template class cReflected<gcPartialEntityController, cBase>;
