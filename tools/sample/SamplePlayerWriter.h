#pragma once

// SamplePlayerWriter: adds the player to a map, as a level designer would bind input to a
// character: a dynamic model of a root and a "Nozzle" node with a capsule collider and a
// biped physics template, an idle and a walk animation (the walk's root node moves forward at
// kPlayerWalkSpeed), the "Player" entity template whose PC biped controller runs the state
// machine "PlayerSM", and the placed "Player" entity. The machine's one state, on each update,
// turns the keys and the left stick into the controller's desired move scale and heading and
// its rotation heading, relative to the camera's heading, and plays the walk while it moves,
// the idle while it stands. Every GUID and fact comes from SampleLayout.h; the objects go into
// the map's groups and the files of the writer's FactoryFiles. Main thread; the map and the
// files outlive the writer.

#include "sample/SampleFiles.h"

class cMemPool;
class eAnimation;
class eDynamicModelTemplate;
class gcEntity;
class gcEnumeration;
class gcEvent;
class gcMap;
class gcStateMachine;

namespace sample {

class SamplePlayerWriter {
public:
    SamplePlayerWriter(gcMap& map, FactoryFiles& files);

    // The player's objects; false when one cannot be made. The game's "System Messages"
    // must resolve, since the state machine's handlers name their messages there.
    bool AddPlayer();
    // The map start's steps, after AddPlayer: player 1 takes the player entity and the first
    // viewport.
    void AddStartSteps(gcEvent& event) const;

private:
    template <class T>
    T* Add(int group, const cGUID& guid, const char* name);

    // The model template wearing the player's mesh, with its biped physics template.
    bool AddModel();
    // The idle and walk animations, read from their stored form.
    bool AddAnimations();
    // "PlayerSM": one state whose update runs the input steps.
    gcStateMachine* AddStateMachine();
    // The input steps on event: the controller's desired movement and rotation from the
    // pushed direction, and the animation.
    bool AddInputSteps(gcEvent& event);
    // The template of the PC biped controller running machine, its animation set naming the
    // idle and walk configs by the entries of names, and the placed entity.
    bool AddEntity(gcStateMachine& machine);

    gcMap& m_map;
    cMemPool* m_pool;
    FactoryFiles& m_files;
    eDynamicModelTemplate* m_model = nullptr;
    eAnimation* m_idle = nullptr;
    eAnimation* m_walk = nullptr;
    gcEnumeration* m_animationNames = nullptr;
    gcEntity* m_player = nullptr;
};

} // namespace sample
