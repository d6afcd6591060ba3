#pragma once

// eSoundLoadData: decodes the wave file at path into record (format, samples per block, a
// copy of the data block and its samples decoded) and gives its playing time in outLength. A
// file that cannot be read, decoded or played is logged ("Unable to load WAV file: %s") and
// leaves both as they were: false. The pool is not used. Any thread, for records it owns.

class cMemPool;
class cTimeValue;
class eSoundWaveData;

bool eSoundLoadData(const char* path, eSoundWaveData* record, cTimeValue* outLength, cMemPool* pool);
