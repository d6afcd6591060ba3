#pragma once

// SamplePlayerWriter: adds the player's template to the game object, as a level designer
// would bind input to a character, for any map to place: a dynamic model of a root and a
// "Nozzle" node with a capsule collider and a biped physics template, an idle and a walk
// animation (the walk's root node moves forward at kPlayerWalkSpeed), and the "Player" entity
// template whose PC biped controller runs the state machine "PlayerSM". The machine's one
// state, on each update, turns the keys (W, A, S, D) and the left stick into the controller's
// desired move scale and heading and its rotation heading, and plays the walk while the
// player moves, the idle while it stands. The objects go into the game's groups, whose order
// loads each before the objects that name it, and into the writer's FactoryFiles; every GUID
// and fact comes from SampleLayout.h. Main thread; the game and the files outlive the writer.

#include "sample/SampleFiles.h"

class cMemPool;
class eAnimation;
class eDynamicModelTemplate;
class gcEnumeration;
class gcEvent;
class gcExpression;
class gcGame;
class gcStateMachine;

namespace sample {

class SamplePlayerWriter {
public:
    SamplePlayerWriter(gcGame& game, FactoryFiles& files);

    // The player's objects; false when one cannot be made. The game's "System Messages"
    // must resolve, since the state machine's handler names its message there.
    bool AddPlayerTemplate();

private:
    template <class T>
    T* Add(int group, const cGUID& guid, const char* name);

    // The model template wearing the player's mesh and skin, with its biped physics template.
    bool AddModel();
    // The idle and walk animations, read from their stored form, and the enumeration that
    // names them.
    bool AddAnimations();
    // "PlayerSM": one state whose update runs the input steps.
    gcStateMachine* AddStateMachine();
    // The input steps on event: the controller's desired movement and rotation from the
    // pushed direction, and the animation.
    bool AddInputSteps(gcEvent& event);
    // An "Entity Play Animation" of the player's config in slot of the animation set.
    gcExpression* Play(int slot) const;
    // The template of the PC biped controller running machine, its animation set naming the
    // idle and walk configs by the entries of the enumeration.
    bool AddEntityTemplate(gcStateMachine& machine);

    gcGame& m_game;
    cMemPool* m_pool;
    FactoryFiles& m_files;
    eDynamicModelTemplate* m_model = nullptr;
    eAnimation* m_idle = nullptr;
    eAnimation* m_walk = nullptr;
    gcEnumeration* m_animationNames = nullptr;
};

} // namespace sample
