/*
 * Holds a wave twice: as the ADPCM blocks from the file and as the PCM frames decoded from them.
 * Assign fills both from an open eWaveFile, copying duplicates both, and FreeSamples drops both
 * while leaving the format fields. Resample stands apart and converts a run of samples between
 * rates by averaging.
 */
#include "eRuntime/sound/eSoundWaveData.h"

#include "eRuntime/sound/eAdpcmDecoder.h"
#include "eRuntime/sound/eWaveFile.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cstring>

eSoundWaveData::eSoundWaveData(const eSoundWaveData& source)
{
    *this = source;
}

eSoundWaveData& eSoundWaveData::operator=(const eSoundWaveData& source)
{
    // Copying onto itself would lose the wave, since both copy helpers release the old buffer
    // before reading the source.
    if (this != &source) {
        CopyBlock(source.m_data.get(), source.m_dataSize);
        // Takes the channel count from the source, because m_format here still describes the old
        // wave.
        CopyPcm(source.m_pcm.get(), source.m_pcmFrames, source.m_format.channels);
        m_format = source.m_format;
        m_samplesPerBlock = source.m_samplesPerBlock;
        m_sampleFrames = source.m_sampleFrames;
    }
    return *this;
}

void eSoundWaveData::CopyBlock(const uint8_t* data, uint32_t size)
{
    m_data.reset();
    m_dataSize = 0;
    if (data != nullptr) {
        m_data = std::make_unique<uint8_t[]>(size);
        std::memcpy(m_data.get(), data, size);
        m_dataSize = size;
    }
}

void eSoundWaveData::CopyPcm(const int16_t* samples, uint32_t frames, uint32_t channels)
{
    m_pcm.reset();
    m_pcmFrames = 0;
    if (samples != nullptr) {
        // Sized by the frames kept, so a copy does not carry the padding that the buffer from
        // Assign may still hold at its end.
        const size_t count = size_t {frames} * channels;
        m_pcm = std::make_unique<int16_t[]>(count);
        std::copy(samples, samples + count, m_pcm.get());
        m_pcmFrames = frames;
    }
}

bool eSoundWaveData::Assign(const eWaveFile& file)
{
    const eWaveFormat& format = file.GetFormat();
    const uint16_t samplesPerBlock = static_cast<uint16_t>(file.GetSamplesPerBlock());
    const uint32_t frames = eAdpcmDecoder::CountFrames(file.GetSize(), format, samplesPerBlock);
    // Decodes into a local buffer so that a failure leaves the record's present wave untouched.
    auto pcm = std::make_unique<int16_t[]>(size_t {frames} * format.channels);
    if (!eAdpcmDecoder::Decode(file.GetData(), file.GetSize(), format, samplesPerBlock, pcm.get())) {
        return false;
    }
    CopyBlock(file.GetData(), file.GetSize());
    m_pcm = std::move(pcm);
    // The padding after the wave's own frames is left out; a count past the blocks, or none,
    // keeps every frame.
    const uint32_t factFrames = file.GetFactFrames();
    // With 2024 decoded frames, a fact count of 2000 keeps 2000, while 0 or 3000 keeps all 2024.
    m_pcmFrames = factFrames > 0 ? std::min(frames, factFrames) : frames;
    m_format = format;
    m_samplesPerBlock = samplesPerBlock;
    // The file refuses formats without bits or channels.
    m_sampleFrames = static_cast<uint32_t>(uint64_t {m_dataSize} * 8 / (m_format.bitsPerSample * m_format.channels));
    return true;
}

void eSoundWaveData::FreeSamples()
{
    m_data.reset();
    m_dataSize = 0;
    m_pcm.reset();
    m_pcmFrames = 0;
}

namespace {

// Walks the filter's windows over count source samples at ratio: visit(first, window start,
// window end) for each output, in order.
template <class Visit>
void ForEachWindow(double ratio, int count, Visit&& visit)
{
    // The ratio must be above zero or the walk would not end. Four samples at ratio 1.5 start
    // windows at 0, 1.5 and 3.0, giving three outputs with first at 0, 1 and 3.
    double start = 0.0;
    for (int first = 0; first < count; first = static_cast<int>(start)) {
        const double end = start + ratio;
        visit(first, start, end);
        start = end;
    }
}

} // namespace

bool eSoundWaveData::Resample(const short* source, double sourceRate, int sourceCount, short* destination,
                              double destinationRate, int* ioCount)
{
    // Below 2, a window touches at most three source samples, which is what the weights array
    // holds. The range test is written in the negative so that a NaN ratio is refused as well.
    const double ratio = sourceRate / destinationRate;
    if (ioCount == nullptr || !(ratio > 0.0 && ratio < 2.0) || sourceCount < 0 || *ioCount < 0 ||
        (sourceCount > 0 && (source == nullptr || destination == nullptr))) {
        cLogWarn_("eSoundWaveData: cannot resample %d samples from %g to %g per second", sourceCount, sourceRate,
                  destinationRate);
        return false;
    }
    int outputs = 0;
    // A dry run of the same walk counts the outputs, so nothing is written when the destination is
    // too small.
    ForEachWindow(ratio, sourceCount, [&](int, double, double) { ++outputs; });
    if (outputs > *ioCount) {
        cLogWarn_("eSoundWaveData: resampling gives %d samples, the destination holds %d", outputs, *ioCount);
        return false;
    }
    const int last = sourceCount - 1;
    int written = 0;
    ForEachWindow(ratio, sourceCount, [&](int first, double start, double end) {
        const int lastCovered = static_cast<int>(end);
        // Each source sample weighs by how much of it the window covers.
        const double firstWeight = lastCovered == first ? ratio : 1.0 - (start - first);
        // At ratio 1.5 the second window runs from 1.5 to 3.0 and weighs samples 1, 2 and 3 by
        // 0.5, 1.0 and 0. The weights used add up to the ratio, hence the division below.
        const double weights[3] = {firstWeight, lastCovered - first == 1 ? ratio - firstWeight : 1.0,
                                   ratio - firstWeight - 1.0};
        double sum = 0.0;
        for (int k = first; k <= lastCovered; ++k) {
            // The last window can reach past the source; the final sample is repeated there.
            sum += source[std::min(k, last)] * weights[k - first];
        }
        destination[written++] = cTruncateToRange<short>(sum / ratio, -32767, 32767);
    });
    *ioCount = written;
    return true;
}
