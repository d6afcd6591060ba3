#pragma once

// gcCanRunSessionAction: whether this machine may carry out a script action that changes the
// course of the game (a map or region-set load, a movie, a cinematic, a timer or a trigger).
// Every machine may but a pure network client, which leaves such changes to the host; it
// may only while the running map plays a full-screen streamed cinematic, so that the
// cinematic's script runs on every machine. Main thread only.

bool gcCanRunSessionAction();
