#pragma once

// What the entity tests share: a primary controller that records what the entity asks of
// it (tTestController, made by tTestControllerTemplate), and a scope with a game object,
// a pool and templates to build and spawn entities from.

#include "../ui/UITestSupport.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"

#include <functional>
#include <string>
#include <vector>

// A primary controller that logs each call the entity makes of it ("Update", "Move",
// "PostPhysicsMove", "OnActivated", "OnDeactivated", "OnSelected", "OnDeselected",
// "OnSnappedTo") into its own log, and into the shared one with its entity's name when
// s_pSharedLog is set, then runs m_onCall when set. The base behaviour runs too (its
// messages, its state machines).
class tTestController : public cReflected<tTestController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestController", .friendlyName = "Test Controller", .id = 698};

    explicit tTestController(cBase* owner) : cReflected(owner) {}

    void Update(cTimeValue step) override
    {
        Record("Update");
        gcEntityController::Update(step);
    }
    void Move(cTimeValue /*step*/) override { Record("Move"); }
    void PostPhysicsMove(cTimeValue /*step*/) override { Record("PostPhysicsMove"); }
    void OnActivated() override
    {
        Record("OnActivated");
        gcEntityController::OnActivated();
    }
    void OnDeactivated() override
    {
        Record("OnDeactivated");
        gcEntityController::OnDeactivated();
    }
    void OnSelected() override
    {
        Record("OnSelected");
        gcEntityController::OnSelected();
    }
    void OnDeselected() override
    {
        Record("OnDeselected");
        gcEntityController::OnDeselected();
    }
    void OnSnappedTo(const mOCS& frame, bool resetVelocity) override
    {
        Record("OnSnappedTo");
        gcEntityController::OnSnappedTo(frame, resetVelocity);
    }
    // Marks the controller physics-based, as a controller that moves through the physics step.
    void SetPhysicsBased(bool on)
    {
        m_nFlags = static_cast<uint8_t>(on ? (m_nFlags | kPhysicsBased) : (m_nFlags & ~kPhysicsBased));
    }

    std::vector<std::string> m_calls;
    static inline std::vector<std::string>* s_pSharedLog = nullptr;
    // When set, runs with the call's name once it is logged, before the base behaviour: what
    // a controller's own code or its scripts do from inside the entity's call.
    std::function<void(const std::string& call)> m_onCall;

private:
    void Record(const char* call)
    {
        m_calls.emplace_back(call);
        if (s_pSharedLog != nullptr) {
            const gcEntity* const entity = GetEntity();
            s_pSharedLog->push_back(std::string(entity != nullptr ? entity->GetName() : "?") + "." + call);
        }
        if (m_onCall) {
            m_onCall(call);
        }
    }
};

// Makes tTestControllers; asks for trigger queries when queriesTriggers is set.
class tTestControllerTemplate : public cReflected<tTestControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestControllerTemplate",
        .friendlyName = "Test Controller Template", .id = 693};

    explicit tTestControllerTemplate(cBase* owner) : cReflected(owner) {}

    const cType* GetControllerType() const override { return tTestController::Type(); }
    void SetQueriesTriggers(bool on) { m_nFlags = on ? (m_nFlags | kQueryTriggers) : (m_nFlags & ~kQueryTriggers); }
};

// Marks object loaded (or not), as its factory does for an object read from a file: stream
// handles (cHandle::Read) resolve only to loaded objects.
struct tLoadedMark : cObject {
    static void Mark(cObject& object, bool loaded) { (object.*&tLoadedMark::SetFlag)(kFlag_Loaded, loaded); }
};
inline void MarkLoaded(cObject& object, bool loaded = true)
{
    tLoadedMark::Mark(object, loaded);
}

// A game object (its dynamic-instance pool, system messages, player slots) and a pool for
// templates and placed entities. Templates and entities are filed in the object table under
// GUIDs of their own, so that their handles resolve and their keys find them (queued
// messages, stream handles); the scope deletes the entities still alive, then the templates.
class tEntityScope : public tGameScope {
public:
    static constexpr unsigned int kPoolBytes = 4 * 1024 * 1024;

    tEntityScope() = default;
    ~tEntityScope()
    {
        for (const cHandleT<gcEntity>& entity : m_entities) {
            delete entity.Get();
        }
        for (const cHandleT<gcEntityTemplate>& entityTemplate : m_templates) {
            delete entityTemplate.Get();
        }
    }
    tEntityScope(const tEntityScope&) = delete;
    tEntityScope& operator=(const tEntityScope&) = delete;

    cMemPool* Pool() { return &m_pool; }

    // A template in the scope's pool with `controllers` test controller templates.
    // A valid guid files it under that key, marked loaded (as read from its file).
    gcEntityTemplate* MakeTemplate(const char* name, int controllers = 1, const cGUID& guid = cGUID())
    {
        gcEntityTemplate* const entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
        entityTemplate->SetName(name);
        for (int i = 0; i < controllers; ++i) {
            entityTemplate->GetControllers().Add(tTestControllerTemplate::New(&m_pool, entityTemplate));
        }
        File(*entityTemplate, guid);
        m_templates.emplace_back(entityTemplate);
        return entityTemplate;
    }
    // A placed entity of entityTemplate in the scope's pool, reset and named.
    gcEntity* MakeEntity(gcEntityTemplate* entityTemplate, const char* name, const cGUID& guid = cGUID())
    {
        gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
        entity->SetName(name);
        File(*entity, guid);
        m_entities.emplace_back(entity);
        entity->SetTemplate(cHandleT<gcEntityTemplate>(entityTemplate));
        return entity;
    }

private:
    // Files object in the object table: under guid when it is valid, marked loaded (as read
    // from its file), else under a key of the scope's own.
    void File(cObject& object, const cGUID& guid)
    {
        if (guid.IsValid()) {
            object.SetGUID(guid);
            MarkLoaded(object);
        } else {
            object.SetGUID(cGUID(0xE7517u, ++m_lastGuid));
        }
        cManager::Add(&object);
    }

    cStaticMemPool m_pool {"Entity Test", kPoolBytes, 0};
    uint32_t m_lastGuid = 0;
    std::vector<cHandleT<gcEntity>> m_entities;
    std::vector<cHandleT<gcEntityTemplate>> m_templates;
};

// What only the entity's own code and its template's spawn may do, for the tests: spawning
// a dynamic instance in place of gcEntityTemplate::CreateDynamicInstance, setting the parent
// link alone, without the attachment that comes with it, and an initial state.
class tEntityTestAccess {
public:
    static void Spawn(gcEntity& entity, const char* name, int netClientId = 0)
    {
        entity.OnSpawned(entity.GetOwnPool(), cName(name), netClientId);
    }
    static void SetParentLink(gcEntity& child, gcEntity* parent) { child.m_pParent = parent; }
    // The initial state selection of machine level (0 low, 1 high), as the editor's lists set it.
    static void SetInitialState(gcEntity& entity, int level, const gcStateRef& state)
    {
        entity.m_initialState[level] = state;
    }
    // The queries' tests: flags and age set by hand, the trigger queries, the sound slots, the
    // sub-geometries and the rumble of one configuration for one player.
    static void SetFlag(gcEntity& entity, uint32_t flag, bool on)
    {
        entity.m_nFlags = on ? (entity.m_nFlags | flag) : (entity.m_nFlags & ~flag);
    }
    static void SetAlive(gcEntity& entity, cTimeValue alive) { entity.m_tAlive = alive; }
    static void QueryTriggersHere(gcEntity& entity, unsigned int mode, const gcTrigger* only)
    {
        entity.QueryTriggersHere(mode, only);
    }
    static eLumoSoundHandle& Slot(gcEntity& entity, int slot) { return entity.m_pSounds[slot]; }
    static cArray<eGeom*>& SubGeoms(gcEntity& entity) { return entity.m_subGeoms; }
    static void CalcRumble(const gcEntity& entity, const gcEntityRumbleConfig& config, const gcPlayer& player)
    {
        entity.CalcRumble(&config, &player);
    }
};

// Sets the network-state word and the local client id for one test.
class tNetStateScope {
public:
    tNetStateScope(uint32_t state, int localClientId) : m_state(g_NetState), m_clientId(gcNetGame::GetLocalClientId())
    {
        g_NetState = state;
        gcNetGame::SetLocalClientId(localClientId);
    }
    ~tNetStateScope()
    {
        g_NetState = m_state;
        gcNetGame::SetLocalClientId(m_clientId);
    }
    tNetStateScope(const tNetStateScope&) = delete;
    tNetStateScope& operator=(const tNetStateScope&) = delete;

private:
    uint32_t m_state;
    int m_clientId;
};

extern template class cReflected<tTestController, gcEntityController>;
extern template class cReflected<tTestControllerTemplate, gcEntityControllerTemplate>;
