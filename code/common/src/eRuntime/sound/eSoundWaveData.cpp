#include "eRuntime/sound/eSoundWaveData.h"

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
    if (this != &source) {
        CopyBlock(source.m_data.get(), source.m_dataSize);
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

void eSoundWaveData::Assign(const eWaveFile& file)
{
    CopyBlock(file.GetData(), file.GetSize());
    m_format = file.GetFormat();
    m_samplesPerBlock = static_cast<uint16_t>(file.GetSamplesPerBlock());
    // The file refuses formats without bits or channels.
    m_sampleFrames = static_cast<uint32_t>(uint64_t {m_dataSize} * 8 / (m_format.bitsPerSample * m_format.channels));
}

void eSoundWaveData::FreeSamples()
{
    m_data.reset();
    m_dataSize = 0;
}

namespace {

// Walks the filter's windows over count source samples at ratio: visit(first, window start,
// window end) for each output, in order.
template <class Visit>
void ForEachWindow(double ratio, int count, Visit&& visit)
{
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
    const double ratio = sourceRate / destinationRate;
    if (ioCount == nullptr || !(ratio > 0.0 && ratio < 2.0) || sourceCount < 0 || *ioCount < 0 ||
        (sourceCount > 0 && (source == nullptr || destination == nullptr))) {
        cLogWarn_("eSoundWaveData: cannot resample %d samples from %g to %g per second", sourceCount, sourceRate,
                  destinationRate);
        return false;
    }
    int outputs = 0;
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
        const double weights[3] = {firstWeight, lastCovered - first == 1 ? ratio - firstWeight : 1.0,
                                   ratio - firstWeight - 1.0};
        double sum = 0.0;
        for (int k = first; k <= lastCovered; ++k) {
            sum += source[std::min(k, last)] * weights[k - first];
        }
        destination[written++] = cTruncateToRange<short>(sum / ratio, -32767, 32767);
    });
    *ioCount = written;
    return true;
}
