#pragma once

// osGpuTypes: the enumerations and descriptions of the device layer. Numeric values are
// Direct3D 11's and DXGI's, so the renderer writes its descriptions as it always has;
// only the values the renderer uses are named. Plain data, any thread.

#include <cstdint>

using osGpuResult = uint32_t;
constexpr osGpuResult osGpuResult_Ok = 0;
constexpr osGpuResult osGpuResult_DeviceRemoved = 0x887A0005;
constexpr osGpuResult osGpuResult_DeviceReset = 0x887A0007;
constexpr osGpuResult osGpuResult_InvalidCall = 0x887A0001;

// Texture and sampler slots of the pixel stage.
constexpr uint32_t osGpuTextureSlots = 4;

// Present flag: test whether the frame could be shown; show nothing.
constexpr uint32_t osGpuPresent_Test = 1;

// Depth-stencil view flag: draws through the view test depth and never write it.
constexpr uint32_t osGpuDsv_ReadOnlyDepth = 0x1;

enum class osGpuFormat : uint32_t {
    Unknown = 0,
    R32G32B32A32_FLOAT = 2,
    R16G16B16A16_SINT = 14,
    R32G32_FLOAT = 16,
    R8G8B8A8_UNORM = 28,
    R24G8_TYPELESS = 44,
    D24_UNORM_S8_UINT = 45,
    R16_UINT = 57,
    B8G8R8A8_UNORM = 87,
};

enum osGpuBind : uint32_t {
    osGpuBind_VertexBuffer = 0x1,
    osGpuBind_IndexBuffer = 0x2,
    osGpuBind_ConstantBuffer = 0x4,
    osGpuBind_ShaderResource = 0x8,
    osGpuBind_RenderTarget = 0x20,
    osGpuBind_DepthStencil = 0x40,
};

enum class osGpuMap : uint32_t {
    WriteDiscard = 4,
    WriteNoOverwrite = 5,
};

enum class osGpuTopology : uint32_t {
    Undefined = 0,
    LineList = 2,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6, // ours: Direct3D 11 has no fans
};

enum class osGpuBlend : uint32_t {
    Zero = 1,
    One = 2,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
};

enum class osGpuBlendOp : uint32_t {
    Add = 1,
    RevSubtract = 3,
};

enum osGpuColorWrite : uint8_t {
    osGpuColorWrite_Red = 0x1,
    osGpuColorWrite_Green = 0x2,
    osGpuColorWrite_Blue = 0x4,
    osGpuColorWrite_Alpha = 0x8,
    osGpuColorWrite_All = 0xF,
};

enum class osGpuFill : uint32_t {
    Wireframe = 2,
    Solid = 3,
};

enum class osGpuCull : uint32_t {
    None = 1,
    Back = 3,
};

enum class osGpuComparison : uint32_t {
    Less = 2,
    LessEqual = 4,
    Greater = 5,
    Always = 8,
};

enum class osGpuDepthWrite : uint32_t {
    Zero = 0,
    All = 1,
};

enum class osGpuFilter : uint32_t {
    MinMagMipPoint = 0,
    MinMagPointMipLinear = 0x1,
    MinMagLinearMipPoint = 0x14,
    MinMagMipLinear = 0x15,
};

enum class osGpuAddress : uint32_t {
    Wrap = 1,
    Clamp = 3,
};

enum osGpuClear : uint32_t {
    osGpuClear_Depth = 0x1,
    osGpuClear_Stencil = 0x2, // accepted and ignored: no stencil state is ever enabled
};

struct osGpuBufferDesc {
    uint32_t byteWidth = 0;
    uint32_t bindFlags = 0; // exactly one of vertex, index or constant
};

struct osGpuTextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    osGpuFormat format = osGpuFormat::Unknown;
    uint32_t bindFlags = 0;
};

struct osGpuSubresourceData {
    const void* data = nullptr;
    uint32_t rowPitch = 0; // bytes from one row to the next
};

// One render target's blending; the renderer never blends more than target 0.
struct osGpuBlendDesc {
    bool blendEnable = false;
    osGpuBlend srcBlend = osGpuBlend::One;
    osGpuBlend destBlend = osGpuBlend::Zero;
    osGpuBlendOp blendOp = osGpuBlendOp::Add;
    osGpuBlend srcBlendAlpha = osGpuBlend::One;
    osGpuBlend destBlendAlpha = osGpuBlend::Zero;
    osGpuBlendOp blendOpAlpha = osGpuBlendOp::Add;
    uint8_t renderTargetWriteMask = osGpuColorWrite_All;

    bool operator==(const osGpuBlendDesc&) const = default;
};

struct osGpuRasterizerDesc {
    osGpuFill fillMode = osGpuFill::Solid;
    osGpuCull cullMode = osGpuCull::Back;
    bool frontCounterClockwise = false;
    int32_t depthBias = 0; // in units of the depth buffer's smallest step
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true; // false clamps depth instead of clipping
    bool scissorEnable = false;

    bool operator==(const osGpuRasterizerDesc&) const = default;
};

// Stencil testing is never enabled by the renderer; a description asking for it fails.
struct osGpuDepthStencilDesc {
    bool depthEnable = true;
    osGpuDepthWrite depthWriteMask = osGpuDepthWrite::All;
    osGpuComparison depthFunc = osGpuComparison::Less;
    bool stencilEnable = false;

    bool operator==(const osGpuDepthStencilDesc&) const = default;
};

struct osGpuSamplerDesc {
    osGpuFilter filter = osGpuFilter::MinMagMipLinear;
    osGpuAddress addressU = osGpuAddress::Clamp;
    osGpuAddress addressV = osGpuAddress::Clamp;
    osGpuAddress addressW = osGpuAddress::Clamp;
    float mipLODBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    float minLOD = 0.0f;
    float maxLOD = 3.402823466e+38f;

    bool operator==(const osGpuSamplerDesc&) const = default;
};

// Semantics map to fixed attribute locations: POSITION 0, NORMAL 1, COLOR 2, TEXCOORD n 3 + n.
struct osGpuInputElementDesc {
    const char* semanticName = nullptr;
    uint32_t semanticIndex = 0;
    osGpuFormat format = osGpuFormat::Unknown;
    uint32_t inputSlot = 0; // 0 or 1
    uint32_t alignedByteOffset = 0;
};

struct osGpuViewport {
    float topLeftX = 0.0f;
    float topLeftY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;

    bool operator==(const osGpuViewport&) const = default;
};

struct osGpuRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const osGpuRect&) const = default;
};

enum class osGpuStage : uint32_t {
    Vertex,
    Pixel,
};
