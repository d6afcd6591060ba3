#include "osAudio/osAudioCapture.h"

#include "osAudio/osAudioEngine.h"

#include <algorithm>
#include <chrono>

namespace {

// Long enough for a slow sanitised build to mix a few seconds of output.
constexpr std::chrono::seconds kMixTimeout {20};
// How long a pass waits for wanted frames before it lets the engine go on.
constexpr std::chrono::milliseconds kIdlePass {5};

} // namespace

osAudioCapture::osAudioCapture(osAudioEngine& engine, bool keepSamples)
    : m_engine(&engine),
      m_keepSamples(keepSamples),
      m_channels(engine.GetOutputChannels()),
      m_framesPerPass(engine.GetFramesPerPass())
{
    engine.Attach(this);
}

osAudioCapture::~osAudioCapture()
{
    osAudioEngine* engine = nullptr;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        engine = m_engine;
        m_open = true;
    }
    m_changed.notify_all();
    if (engine != nullptr) {
        engine->Detach();
    }
}

bool osAudioCapture::Mix(uint32_t frames)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    m_framesWanted += frames;
    m_changed.notify_all();
    return m_changed.wait_for(hold, kMixTimeout, [this] { return m_framesWanted <= 0 || m_open; });
}

std::vector<float> osAudioCapture::TakeSamples()
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<float> taken;
    taken.swap(m_samples);
    return taken;
}

uint64_t osAudioCapture::GetFramesMixed() const
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_framesMixed;
}

void osAudioCapture::Pass(MixFunction mix, FAudio* audio, float* output)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // The engine runs this pass inside its own lock: waiting without end would hold that
    // lock from a caller destroying a voice while no frames are wanted. An idle pass gives
    // silence and mixes nothing, so the frames counted stay those asked for.
    if (!m_changed.wait_for(hold, kIdlePass, [this] { return m_framesWanted > 0 || m_open; })) {
        std::fill(output, output + size_t(m_framesPerPass) * m_channels, 0.0f);
        return;
    }
    if (m_open) {
        hold.unlock();
        mix(audio, output);
        return;
    }
    // The voices' callbacks run inside the mix; they must not find this lock taken.
    hold.unlock();
    mix(audio, output);
    hold.lock();
    if (m_keepSamples) {
        m_samples.insert(m_samples.end(), output, output + size_t(m_framesPerPass) * m_channels);
    }
    m_framesMixed += m_framesPerPass;
    m_framesWanted = m_framesWanted > int64_t(m_framesPerPass) ? m_framesWanted - m_framesPerPass : 0;
    m_changed.notify_all();
}

void osAudioCapture::Disown()
{
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_engine = nullptr;
        m_open = true;
    }
    m_changed.notify_all();
}
