#pragma once

// gcPartialEntityController: the base of the controllers that run beside the primary one and
// own part of an entity (a partial body animation, a look-at node): its own state machine,
// an active/disabled switch, a time scale and replication. Made by its template, owned by
// the entity (its cBase owner). Main thread only.
//
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class eDynamicModelTemplate;
class gcEntity;
class gcEventParams;
class gcEventStackData;
class gcPartialEntityControllerTemplate;
class gcReplicationVisitor;

class gcPartialEntityController : public cReflected<gcPartialEntityController, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPartialEntityController",
        .friendlyName = "Partial Entity Controller", .id = 261};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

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
    // Enabling sends "StateMachineEnter" the first time, then "Activate", then OnActivated;
    // disabling runs OnDeactivated and sends "Deactivate". Nothing when already so.
    void Activate(bool active);
    bool IsEnterPending() const { return (m_nFlags & kEnterPending) != 0; }
    // To the state machine with the entity as initiator; 0 when the entity is not
    // controlled on this machine.
    float Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& stack);
    float Send(gcStateMessages::gcSystemMessage message, const gcEventParams& params, const gcEventStackData& stack);
    // Negative: the entity's scaled step.
    float GetTimeScale() const { return m_fTimeScale; }
    void SetTimeScale(float scale) { m_fTimeScale = scale; }
    gcStateInfo& GetStateInfo() { return m_stateInfo; }

    // Disabled with "StateMachineEnter" pending; the state machine restarts from the
    // template's with no initial state.
    void Reset(cMemPool* pool, bool full) override;
    // The state machine's timer and "StateUpdate", on the machine that controls the entity.
    virtual void Update(cTimeValue step);
    virtual void PostUpdateFinal() {}
    // Enabled, enter pending and (full) the state info; reading activates as received.
    virtual void Replicate(gcReplicationVisitor* visitor);
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

protected:
    // The model template of the entity's template, which the kinds check their model slots
    // against; null without an entity, a template or a model template.
    const eDynamicModelTemplate* GetModelTemplate() const;

private:
    float m_fTimeScale = -1.0f;
    const gcPartialEntityControllerTemplate* m_pTemplate = nullptr; // not owned
    gcStateInfo m_stateInfo;
    uint16_t m_nFlags = kDisabled | kEnterPending; // gcFlags
    gcReplicationGroup m_replication;
};

extern template class cReflected<gcPartialEntityController, cBase>;
