/*
 * Opens a wave file and hands it to a sound's record, logging one warning whether opening or
 * decoding fails. The length is written on success alone, and the pool is ignored.
 */
#include "eRuntime/sound/eSoundLoadData.h"

#include "eRuntime/sound/eSoundWaveData.h"
#include "eRuntime/sound/eWaveFile.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cTimeValue.h"

bool eSoundLoadData(const char* path, eSoundWaveData* record, cTimeValue* outLength, cMemPool* /*pool*/)
{
    eWaveFile file;
    if (!file.Open(path) || !record->Assign(file)) {
        cLogWarn_("Unable to load WAV file: %s", path != nullptr ? path : "");
        return false;
    }
    *outLength = file.GetLength();
    return true;
}
