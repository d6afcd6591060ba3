#pragma once

// gcSaveGameSubscriber: the list subscriber, set up in data, whose rows are the save-game
// slots of a profile. Main thread only.

#include "gcKernel/settings/gcSettingsSubscriber.h"

class gcSaveGameSubscriber
    : public gcSettingsSubscriber<gcSaveGameSubscriber, gcGameSettings::kSaveGameSubscription> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcSaveGameSubscriber", .friendlyName = "Save Game Subscriber", .id = 437};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using gcSettingsSubscriber::gcSettingsSubscriber;

    // The save-game slots.
    static int GetRowCount(const gcGameSettings& settings) { return settings.GetNumSaveGames(); }
};

extern template class cReflected<gcSaveGameSubscriber, cListSubscriber>;
