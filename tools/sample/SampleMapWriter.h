#pragma once

// SampleMapWriter: fills one map with the sample data's objects, in the map's own groups and
// pool, with the system's own classes, and writes them with their own writers: each object of
// an external type into a file of its own, the rest inside the map's file. The layout and
// every GUID come from SampleLayout.h; the images are written beside the textures. Main
// thread; the map outlives the writer.

#include "sample/SampleFiles.h"

#include "cFoundation/system/cGUID.h"

class cMemPool;
class ePoint;
class gcEntity;
class gcEvent;
class gcExpression;
class gcFireContDynamicObjTemplate;
class gcMap;
class gcVariable;
class mOCS;
class gcSurface;
class gcTimer;

namespace sample {

class SampleMapWriter {
public:
    explicit SampleMapWriter(gcMap& map);

    // The play map: one room (its concrete floor with a wooden patch, its environment and
    // sky and a flat ambient light), a crate and a burning crate entity by the patch's edge,
    // the point the camera starts at, and the map's events. False when a part cannot be made.
    bool AddPlayScene();
    // The front map's: its start logs kFrontStartedLogLine and hands over to the play map
    // (Load Map: the game's map 1 behind its loading screen 0, then this map ends); its end
    // logs kFrontEndedLogLine.
    void AddHandOver();
    // The round the map plays over its fire (sample/SampleRoundWriter.h), after the play
    // scene. False when a part cannot be made.
    bool AddRound();
    // The player, an entity of the game's player template (sample/SamplePlayerWriter.h) at
    // kPlayerStart, and the map start's steps that give it and the first viewport to player 1,
    // activate it and have the viewport's camera follow it with avoidance; the ambience
    // plays from the start. False when a part cannot be made.
    bool AddPlayer();
    // The CI map's own: a frame count and a timer, started with the map, that counts its
    // updates and after frames of them logs the count, the flames left, how many were put
    // out and how often the hose hit, and quits. False when a part cannot be made.
    bool AddQuitTimer(int frames);
    // The CI map's fire, after the play scene: the player given to player 1 where its hose
    // hits kCiHoseAim (the viewport keeps its default camera), the ambience from the start,
    // the heat that lights the patch as a full fire (kCiFireSeeds), and timers: one started
    // with the map logs the flames after kCiFlameFrames; two hold the hose ("Hose Held")
    // from kCiHoseOnFrames, when "Hose On", started with the map, completes and starts "Hose
    // Off", to kCiHoseOffFrames. False when a part cannot be made.
    bool AddFireTimers();
    // The CI map's save game (kCiCaptureFrames and what follows it in SampleLayout.h): its
    // "Saved", and the timers, started with the map, that capture the game, restore it once
    // while the game's "Restores" is 0, and log "Saved" and whether the capture buffer holds
    // a capture. False when a part cannot be made.
    bool AddSaveGame();
    // The CI map's: a timer, started with the map, that logs the crate entity's flames after
    // kCiFlameFrames. False when a part cannot be made.
    bool AddCrateFlameLog();
    // The CI map's thrown crate (kShotStart and what follows it in SampleLayout.h): its entity
    // template, a projectile with a rumble that shakes the camera, its start point, a timer,
    // started with the map, that throws it with "Entity Spawn" after kCiShotFrames, and the
    // map start's step that gives player 1 the first viewport, whose camera the rumble shakes.
    // False when a part cannot be made.
    bool AddCrateShot();

    // The images, the objects of external types and then the map; false (logged) when a file
    // cannot be written.
    bool Save() const;

private:
    // A new object of T in the map's group, with guid and name; null when the pool is full.
    template <class T>
    T* Add(int group, const cGUID& guid, const char* name);
    // The "Crate" entity template, a burning crate wearing the game's crate model
    // (sample/SampleCrateWriter.h), and one entity of it at kCrateEntityCentre, which the
    // map's start activates.
    bool AddCrateEntity();
    // The wooden patch's fire: the flammable wood, its flame levels (their flames, smoke and
    // steam the game's fire particles) and the surface template of woodSurface, and the map
    // start's steps that register the template and heat the patch after kFireHeatDelay.
    bool AddPatchFire(gcSurface* woodSurface);
    // The map start's step that heats point with amount within kFireHeatRadius after delaySeconds.
    void HeatAtStart(ePoint& point, float amount, float delaySeconds);
    // A timer, started with the map, that completes on the frames-th update; null when the
    // pool is full.
    gcTimer* AddTimer(const cGUID& guid, const char* name, int frames);
    // expression at the end of event's action list.
    static void Append(gcEvent& event, gcExpression* expression);
    // A log statement of message, and of number when given, at the end of event's list.
    void AddLog(gcEvent& event, const char* message, gcExpression* number = nullptr) const;
    // How the crate burns: its wood, its flame (the game's flame particles and steam) and
    // its dynamic-object fire container template; null when a part cannot be made.
    gcFireContDynamicObjTemplate* AddCrateFire();

    // The game's object of T in group; null (logged) when there is none.
    template <class T>
    static T* FindInGame(int group, const cGUID& guid);
    // The player of the game's template at frame, and the map start's steps that give it to
    // player 1 and activate it; null when it cannot be made.
    gcEntity* PlacePlayer(const mOCS& frame);
    // The CI map's player: beyond the patch, facing kCiPlayerHeading, its hose hitting kCiHoseAim.
    bool AddCiPlayer();
    // The map start's step that plays the game's ambience.
    bool AddAmbience();
    // The step variable = value at the end of event's list.
    void SetVariable(gcEvent& event, gcVariable& variable, float value) const;

    gcMap& m_map;
    cMemPool* m_pool;
    FactoryFiles m_files;
};

} // namespace sample
