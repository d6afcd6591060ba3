#pragma once

// gcProfileSubscriber: the list subscriber, set up in data, whose rows are the profiles the
// game settings listed. Main thread only.

#include "gcKernel/settings/gcSettingsSubscriber.h"

class gcProfileSubscriber : public gcSettingsSubscriber<gcProfileSubscriber, gcGameSettings::kProfileSubscription> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcProfileSubscriber", .friendlyName = "Profiles Subscriber", .id = 495};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using gcSettingsSubscriber::gcSettingsSubscriber;

    // The profile header entries.
    static int GetRowCount(const gcGameSettings& settings) { return settings.ProfileGetMax(); }
};

extern template class cReflected<gcProfileSubscriber, cListSubscriber>;
