#pragma once

// SamplePlayerWriter: adds the player's template to the game object, as a level designer
// would bind input to a character, for any map to place: a dynamic model of a root and a
// "Nozzle" node with a capsule collider and a biped physics template, an idle and a walk
// animation (the walk's root node moves forward at kPlayerWalkSpeed), and the "Player" entity
// template whose PC biped controller runs the state machine "PlayerSM". The machine's one
// state, on each update, turns the keys (W, A, S, D) and the left stick into the controller's
// desired move scale and heading and its rotation heading, and plays the walk while the
// player moves, the idle while it stands; then it runs the hose (SampleLayout.h): while the
// hose is held it casts the water ray from the nozzle, sprays the fog and spawns a water drop
// of the jet linked back to the nozzle, and pressing and releasing start and stop the hose's
// sound. The objects go into the game's groups, whose order
// loads each before the objects that name it, and into the writer's FactoryFiles; every GUID
// and fact comes from SampleLayout.h. Main thread; the game and the files outlive the writer (SampleGameWriter).

#include "sample/SampleGameWriter.h"


class eAnimation;
class eDynamicModelTemplate;
class eGeomTemplate;
class eSoundData;
class gcEnumeration;
class gcEvent;
class gcEntityTemplate;
class gcExpression;
class gcStateMachine;
class gcVariable;

namespace sample {

class SamplePlayerWriter : private SampleGameWriter {
public:
    SamplePlayerWriter(gcGame& game, FactoryFiles& files);

    // The player's objects; false when one cannot be made. The game's "System Messages"
    // must resolve, since the state machine's handler names its message there, and so must
    // the hose's sound (sample/SampleSoundWriter.h) and the water drop's template
    // (sample/SampleWaterDropWriter.h); the hose's fog template is taken when
    // the game holds it, and the fog spawns nothing while it does not.
    bool AddPlayerTemplate();

private:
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
    // The game's "Hose Held", "Hose On", "Hose Hits" and "Hose Sound", and the hose's sound,
    // fog and water drop.
    bool AddHoseObjects();
    // The hose steps on event, after the input steps: the held state into the run's fifth
    // temporary; on a change, the sound started or stopped (and the last fog on release)
    // and "Hose On" set; while held, the water ray, the fog and a drop of the jet.
    void AddHoseSteps(gcEvent& event) const;
    // The ray from the nozzle, kHosePitch below its facing, that waters where it hits and
    // counts the hit.
    gcExpression* CastHose() const;
    // A fog of the nozzle's stream, reaching the floor; the last of a spray when last.
    gcExpression* SprayFog(bool last) const;
    // A water drop from the nozzle, along the ray at the drop's speed, into <TempObject1>.
    gcExpression* SpawnDrop() const;
    // <TempObject1>'s stream linked back to the player's nozzle.
    gcExpression* LinkDrop() const;
    // "Hose Sound" set to what the hose sound's start on the player's channel answers.
    gcExpression* StartHoseSound() const;
    // The player's hose sound channel stopped.
    gcExpression* StopHoseSound() const;
    // The template of the PC biped controller running machine, its animation set naming the
    // idle and walk configs by the entries of the enumeration.
    bool AddEntityTemplate(gcStateMachine& machine);

    eDynamicModelTemplate* m_model = nullptr;
    eAnimation* m_idle = nullptr;
    eAnimation* m_walk = nullptr;
    gcEnumeration* m_animationNames = nullptr;
    gcVariable* m_hoseHeld = nullptr;
    gcVariable* m_hoseOn = nullptr;
    gcVariable* m_hoseHits = nullptr;
    gcVariable* m_hoseSoundSeconds = nullptr; // "Hose Sound"
    eSoundData* m_hoseSound = nullptr;
    eGeomTemplate* m_hoseFog = nullptr; // null while the game holds no fog template
    gcEntityTemplate* m_waterDrop = nullptr;
};

} // namespace sample
