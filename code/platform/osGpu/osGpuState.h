#pragma once

// osGpuState: an immutable state object, the description it was made from. Made and
// shared by osGpuDevice (one object per distinct description and generation), which
// keeps it until it goes. The GL state it stands for is set by osGpuContext when a draw
// needs it; only a sampler state owns a GL object.

#include "osGpu/osGpuResource.h"
#include "osGpu/osGpuTypes.h"

template <class Desc>
class osGpuState : public osGpuResource {
public:
    osGpuState(osGpuDevice& device, const Desc& desc)
        : osGpuResource(device)
        , m_desc(desc)
    {
    }

    const Desc& GetDesc() const { return m_desc; }

private:
    const Desc m_desc;
};

using osGpuBlendState = osGpuState<osGpuBlendDesc>;
using osGpuRasterizerState = osGpuState<osGpuRasterizerDesc>;
using osGpuDepthStencilState = osGpuState<osGpuDepthStencilDesc>;

// osGpuSamplerState: a sampler description and its GL sampler object.
class osGpuSamplerState : public osGpuState<osGpuSamplerDesc> {
public:
    osGpuSamplerState(osGpuDevice& device, const osGpuSamplerDesc& desc);
    ~osGpuSamplerState();

    unsigned GetGlName() const { return m_sampler; }

private:
    unsigned m_sampler = 0;
};
