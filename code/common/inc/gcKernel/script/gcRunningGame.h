#pragma once

// gcRunningGame: what the entities and the dialogs ask of the game object: the pool their
// dynamic instances are made in, and the game's global interface events a dialog applies
// when no handler of its own takes the message. The game object installs the game's answers
// when it is made (gcGameRunningGame); until then this base answers as no game: no pool and
// no events. Main thread only.

class cMemPool;
class gcEvent;

class gcRunningGame {
public:
    // The game's global interface events.
    enum gcUIEvent : int {
        kOnUIFocusedChanged = 0,
        kOnUIConfirm = 1,
        kOnUIBack = 2,
    };

    // The answers installed, this base's own until a game installs its own.
    static gcRunningGame& Get();
    // null: this base's answers again.
    static void Set(gcRunningGame* answers);

    virtual ~gcRunningGame() = default;

    // The game's "Dynamic Instances" pool, null without a game.
    virtual cMemPool* GetDynamicInstancesPool() const { return nullptr; }
    // The game's event, null without a game.
    virtual gcEvent* GetUIEvent(gcUIEvent /*event*/) const { return nullptr; }
};
