#pragma once

// The frame loops: whenever the game waits (for the background loader, for a dialog) it
// keeps running frames that pump the operating system, update the game, the network and the
// sound, and draw, until its step says the wait is over or the operating system asks to
// quit. One loop body, gcRunFrameLoop, with one step per kind of wait. A frame draws through
// the device when the video platform has one, and is paced to the frame rate either way; the
// profiler times its update, its draw and its present.
// Main thread only; the loading loop reads the loader's running flag once a frame.
//
// Built so far: the loop, the waiting steps' shared body, the loading, region-load and dialog
// loops; the map's loops are the map's own steps (gcMapRun.cpp). The interface is not built
// yet, so no dialog is ever focused or pausing, and a context's dialog is neither updated nor
// drawn.

#include "cFoundation/system/cTimeValue.h"

class gcUIDialog;

// What a wait depends on; a null subject ends the wait at the next frame.
struct gcModalLoopContext {
    const void* subject = nullptr;
    gcUIDialog* dialog = nullptr; // updated and drawn in place of the viewports; null: none
    // Draws the frame between PreFlip and Flip (the map's frame); null: a cleared frame.
    void (*draw)(const void* subject) = nullptr;
};

// One frame's work; false ends the loop.
using gcFrameLoopStep = bool (*)(gcModalLoopContext& context, cTimeValue dt);

// Runs frames of step until it returns false or the operating system asks to quit; a loop
// entered after the quit request draws nothing. Then flushes the video pipeline. flag is
// passed by the map loop and not read.
void gcRunFrameLoop(gcModalLoopContext& context, gcFrameLoopStep step, int flag);

// What every waiting step does before its condition: the game's checks, the game socket's
// flush and the network step, the viewports (for a context without a dialog: the dialog
// stands in for them), the sound, the debug views.
void gcWaitingLoopUpdate(const gcModalLoopContext& context, cTimeValue dt);

// The waiting steps' body: gcWaitingLoopUpdate. False for a null subject; otherwise whether
// the wait goes on, as each step's condition says.
// subject: the loader; goes on while it runs or a dialog of the full-screen interface
// pauses the game.
bool gcLoadingLoopUpdate(gcModalLoopContext& context, cTimeValue dt);
bool gcRegionLoadLoopUpdate(gcModalLoopContext& context, cTimeValue dt); // subject: the loader
bool gcDialogLoopUpdate(gcModalLoopContext& context, cTimeValue dt); // while a dialog is focused
