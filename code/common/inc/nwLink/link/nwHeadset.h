#pragma once

// nwHeadset: the voice headset of the local player and the voice channel it talks on. This
// platform has no voice service: no headset, voice never allowed, channel 0, and setting
// either does nothing. Main thread only.

class nwHeadset {
public:
    static bool IsHeadsetAvailable() { return false; }
    static bool IsVoiceAllowed() { return false; }
    static int GetChannel() { return 0; }
    static void SetChannel(int /*channel*/) {}
    static void AllowVoice(bool /*allow*/) {}
};
