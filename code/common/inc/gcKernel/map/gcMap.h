#pragma once

// gcMap: the map being played. What lives here yet is the pause-step switch, which the
// console action's "EnablePauseMode" sets and clears and the map's update reads; the map
// itself, its regions, its update and drawing come with the game frame. Main thread only.

class gcMap {
public:
    // While set (and the first viewport's free camera is on), the map update steps the world
    // only on frames where its step inputs are held. Off at start; lasts for the process.
    static bool s_bPauseStepMode;
};
