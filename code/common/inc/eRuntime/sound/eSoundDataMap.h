#pragma once

// eSoundDataMap: the sound asset stored in the data files of the "Sounds" folder: an
// eSoundData in a block of its own. Threads as eSoundData.

#include "eRuntime/sound/eSoundData.h"

class eSoundDataMap : public cReflected<eSoundDataMap, eSoundData> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSoundDataMap", .friendlyName = "Sound Data", .id = 42};
    static constexpr unsigned int kVersion = 2; // of the map's own block, the only one read

    using cReflected::cReflected;

    void Write(cFile& file) const override { WriteBlock(file, kVersion); }
    // Version 2 only; another is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override { return ReadBlock(file, pool, kVersion, kVersion); }
};

extern template class cReflected<eSoundDataMap, eSoundData>;
