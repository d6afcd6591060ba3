#pragma once

// eSoundDataMap: the sound asset stored in the data files of the "Sounds" folder: an
// eSoundData in a block of its own. Threads as eSoundData.

#include "eRuntime/sound/eSoundData.h"

class eSoundDataMap : public cReflected<eSoundDataMap, eSoundData> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSoundDataMap", .friendlyName = "Sound Data", .id = 42};
    static constexpr unsigned int kVersion = 2; // of the map's own block (empty), the only one read

    using cReflected::cReflected;
};

extern template class cReflected<eSoundDataMap, eSoundData>;
