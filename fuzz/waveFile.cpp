// Wave files: the bytes as a file, opened by the wave reader and decoded
// into a sound's record. Broken chunks, sizes past the file, formats the voices cannot
// play and blocks that do not decode must fail, and an accepted file must hold a whole data
// block with block sizes that fit its format, decoded into the frames of its whole blocks
// (all of them without a "fact" count, none past them with one).

#include "support/FuzzSupport.h"

#include "eRuntime/sound/eSoundLoadData.h"
#include "eRuntime/sound/eSoundWaveData.h"
#include "eRuntime/sound/eWaveFile.h"

#include "cFoundation/system/cTimeValue.h"

#include <string>

namespace {
constexpr size_t kMaxInput = 256 * 1024; // bytes
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder;
    if (size > kMaxInput) {
        return 0;
    }
    const std::string path = (folder.GetRoot() / "input.wav").string();
    folder.WriteFile(path, data, size);
    eWaveFile file;
    if (file.Open(path.c_str())) {
        if (file.GetSize() > size || file.GetFormat().blockAlign == 0 || file.GetLength() < 0) {
            __builtin_trap(); // a data block larger than the file, or blocks of nothing
        }
        if (file.GetSize() > 0) {
            volatile uint8_t last = file.GetData()[file.GetSize() - 1];
            (void)last;
        }
        unsigned char buffer[64];
        file.Seek(static_cast<int>(file.GetSize() / 2));
        file.Read(buffer, sizeof(buffer));
    }
    eSoundWaveData record;
    cTimeValue length;
    if (eSoundLoadData(path.c_str(), &record, &length, nullptr)) {
        const eSoundWaveData copy = record;
        const uint32_t wholeFrames = record.GetDataSize() / record.GetFormat().blockAlign * record.GetSamplesPerBlock();
        if (copy.GetDataSize() != record.GetDataSize() || copy.GetFormat().channels == 0 ||
            copy.GetPcmFrames() > wholeFrames || (file.GetFactFrames() == 0 && copy.GetPcmFrames() != wholeFrames)) {
            __builtin_trap();
        }
        if (copy.GetPcmFrames() > 0) {
            volatile int16_t last = copy.GetPcmSamples()[copy.GetPcmFrames() * copy.GetFormat().channels - 1];
            (void)last;
        }
    }
    return 0;
}
