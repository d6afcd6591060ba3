#pragma once

// For the biped and flying controller tests: one room with a flat triangle-mesh floor whose
// top is at height 0, a model like the biped rig's (a capsule "Body" on the root node, its
// centre kStandingHeight above the ground, and a biped template) for the creatures, walk
// animations whose root node moves at a given velocity, and creatures of one controller
// template each, placed, activated and stepped frame by frame as the entity update does.
// Main test thread.

#include "../EntityTestSupport.h"

#include "physics/controller/BipedRig.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/physics/ePhysics.h"

#include "support/DataFileTestSupport.h"

#include <memory>
#include <vector>

class tCreatureScene {
public:
    static constexpr float kStandingHeight = BipedModel::kStandingHeight;
    static inline const cTimeValue kFrame {10}; // 1/60 s
    static constexpr int kRemoteClient = 1;

    tCreatureScene();
    // The creatures' models leave the world (and its broadphase) before they go.
    ~tCreatureScene();
    tCreatureScene(const tCreatureScene&) = delete;
    tCreatureScene& operator=(const tCreatureScene&) = delete;

    // A looping animation whose root node moves by velocity (units per second, in the
    // model's axes) for ever.
    cHandleT<eAnimation> RootMotion(const mVec3& velocity);
    // An animation config of RootMotion(velocity) with the config flags flags.
    gcEntityAnimationConfig* RootMotionConfig(const mVec3& velocity, int flags = 0);

    // An entity of a template with one controller template of type T, wearing the biped
    // model (or, without biped, the same model with no physics controller), placed in the
    // world at position facing +y and activated. The controller template comes back in
    // *controllerTemplate when asked for.
    template <class T>
    gcEntity* MakeCreature(const char* name, const mVec3& position, bool biped = true, T** controllerTemplate = nullptr)
    {
        return Place(MakeTemplate(name, controllerTemplate), name, position, biped, -1);
    }
    // The same, spawned for the network client kRemoteClient: not locally controlled while
    // a tRemoteScope lives.
    template <class T>
    gcEntity* MakeRemoteCreature(const char* name, const mVec3& position, bool biped = true)
    {
        return Place(MakeTemplate<T>(name, nullptr), name, position, biped, kRemoteClient);
    }

    // One frame of the entity update for entity alone: the logic update, the move, the
    // physics step, the post-physics move of a physics-based controller, the final update.
    void Step(gcEntity* entity, cTimeValue step = kFrame);
    void Steps(gcEntity* entity, int count)
    {
        for (int i = 0; i < count; ++i) {
            Step(entity);
        }
    }

    // MakeCreature in two steps, for a controller template dressed (attack sets, ...) before
    // its entity is made: the template, then a placed, activated entity of it.
    template <class T>
    gcEntityTemplate* MakeCreatureTemplate(const char* name, T** controllerTemplate)
    {
        return MakeTemplate(name, controllerTemplate);
    }
    gcEntity* PlaceCreature(gcEntityTemplate* entityTemplate, const char* name, const mVec3& position,
                            bool biped = true)
    {
        return Place(entityTemplate, name, position, biped, -1);
    }

    // The entity's model leaves the world: nothing meets it any more.
    static void TakeOutOfWorld(gcEntity* entity);

    tEntityScope& Scope() { return m_scope; }
    eWorld* World() { return &m_world.world; }
    // The floor's surface: an engine surface, not a game one.
    const eSurface* FloorSurface() const { return m_floor.Surface(QueryModel::kHard); }
    cMemPool* Pool() { return m_scope.Pool(); }
    const TemporaryDataFolder& Folder() const { return m_folder; }

private:
    template <class T>
    gcEntityTemplate* MakeTemplate(const char* name, T** controllerTemplate)
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, 0);
        T* const made = T::New(m_scope.Pool(), entityTemplate);
        entityTemplate->GetControllers().Add(made);
        if (controllerTemplate != nullptr) {
            *controllerTemplate = made;
        }
        return entityTemplate;
    }
    // netClientId -1: a placed entity, else one spawned for that client.
    gcEntity* Place(gcEntityTemplate* entityTemplate, const char* name, const mVec3& position, bool biped,
                    int netClientId);

    TemporaryDataFolder m_folder;
    ePhysics m_physics;
    BipedWorld m_world;
    QueryModel m_floor {0xC4E0};
    BipedModel m_biped {0xC4E1}; // its model template and mesh dress the creatures
    DynamicModelScene m_plain {0xC4E2}; // the sample model without a physics controller
    std::vector<std::unique_ptr<eAnimation>> m_animations;
    std::vector<std::unique_ptr<gcEntityAnimationConfig>> m_configs;
    std::vector<gcEntity*> m_creatures; // owned by m_scope
    tEntityScope m_scope; // its entities leave the world before it goes
};

// Takes a table case's creature out of the world when the case ends, leaving room for the next.
class tLeavesWorld {
public:
    explicit tLeavesWorld(gcEntity* entity) : m_entity(entity) {}
    ~tLeavesWorld() { tCreatureScene::TakeOutOfWorld(m_entity); }
    tLeavesWorld(const tLeavesWorld&) = delete;
    tLeavesWorld& operator=(const tLeavesWorld&) = delete;

private:
    gcEntity* m_entity;
};

// A networked client of id 2, to which the creatures of kRemoteClient are remote.
class tRemoteScope : public tNetStateScope {
public:
    tRemoteScope() : tNetStateScope(kNetState_Networked | kNetState_Client, tCreatureScene::kRemoteClient + 1) {}
};

inline mVec3 PositionOf(const gcEntity& entity) { return entity.GetLocalToWorld().origin; }
inline gcEntityControllerCommonState& Common(const gcEntity* entity) { return *entity->GetCommonControllerState(); }

// Positions go in the controllers' streams with 11 fraction bits.
inline constexpr float kStreamTolerance = 1.0f / 1024.0f;
