#pragma once

// osGpuStateCache: the state objects of one kind that a device made, so that equal
// descriptions share one object, as Direct3D's do. Objects of a lost generation are kept
// (their users may still hold them) but never handed out again. Owned by osGpuDevice.

#include <memory>
#include <vector>

class osGpuDevice;

template <class State>
class osGpuStateCache {
public:
    template <class Desc>
    const State* FindOrCreate(osGpuDevice& device, const Desc& desc)
    {
        for (const std::unique_ptr<State>& state : m_states) {
            if (state->IsCurrent() && state->GetDesc() == desc) {
                return state.get();
            }
        }
        m_states.push_back(std::make_unique<State>(device, desc));
        return m_states.back().get();
    }

    void Clear() { m_states.clear(); }

private:
    std::vector<std::unique_ptr<State>> m_states;
};
