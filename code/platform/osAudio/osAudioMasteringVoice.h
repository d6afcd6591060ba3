#pragma once

// osAudioMasteringVoice: the voice that takes the mix of every other voice to the output
// device. Made by osAudioEngine::CreateMasteringVoice; everything it offers is osAudioVoice's.

#include "osAudio/osAudioVoice.h"

class osAudioMasteringVoice : public osAudioVoice {
private:
    friend class osAudioEngine;
    explicit osAudioMasteringVoice(FAudioVoice* voice) : osAudioVoice(voice) {}
};
