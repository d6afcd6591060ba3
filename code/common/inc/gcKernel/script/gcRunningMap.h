#pragma once

// gcRunningMap: what the entities, their controllers, the fire and the cameras ask of the map
// being played: its world, its "World Gravity", whether it runs or is paused, its full-screen
// streamed cinematic, and its place in the game's map list. A map installs the map's answers
// while it is current (gcGameRunningMap); otherwise this base answers as no map: no world,
// the default gravity, neither running, paused nor playing a cinematic, in no game. Get and Set may be called from any thread;
// the answers are asked on the thread that runs the map.

#include "mAlgebra/mVec3.h"

class eWorld;

class gcRunningMap {
public:
    // The gravity without a running map, metres per second squared.
    static constexpr mVec3 kDefaultGravity {0.0f, 0.0f, -9.8f};

    // The answers installed, this base's own until a map installs its own.
    static gcRunningMap& Get();
    // null: this base's answers again.
    static void Set(gcRunningMap* answers);

    virtual ~gcRunningMap() = default;

    // The world of the running map, null without one.
    virtual eWorld* GetWorld() const { return nullptr; }
    // The running map's gravity, metres per second squared; kDefaultGravity without one.
    virtual mVec3 GetGravity() const { return kDefaultGravity; }
    virtual bool IsRunning() const { return false; }
    virtual bool IsPaused() const { return false; }
    virtual bool IsFullscreenStreamedCinematicPlaying() const { return false; }
    virtual bool IsFullscreenStreamedCinematicInProgress() const { return false; }
    // The running map's index in the game's map list (-1 when the game does not list it);
    // false without a running map or a game.
    virtual bool GetIndexInGame(int* /*outIndex*/) const { return false; }
};
