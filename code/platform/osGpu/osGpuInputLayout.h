#pragma once

// osGpuInputLayout: how the vertex buffers of slots 0 and 1 feed a vertex program's
// inputs, held in one GL vertex array object. Each element goes to the fixed location of
// its semantic. Made by osGpuDevice, bound by osGpuContext at a draw.

#include "osGpu/osGpuResource.h"
#include "osGpu/osGpuTypes.h"

#include <vector>

class osGpuBuffer;

class osGpuInputLayout : public osGpuResource {
public:
    static constexpr uint32_t kSlots = 2;

    // What one slot holds at a draw.
    struct Stream {
        const osGpuBuffer* buffer = nullptr;
        uint32_t stride = 0;
        uint32_t offset = 0;

        bool operator==(const Stream&) const = default;
    };

    struct Attribute {
        int location = 0;
        osGpuFormat format = osGpuFormat::Unknown;
        uint32_t slot = 0;
        uint32_t offset = 0;
    };

    // The location of a semantic, or -1 when it has none.
    static int LocationOf(const char* semanticName, uint32_t semanticIndex);
    // Whether format is one a vertex element may have, and whether it reads as integers.
    static bool IsVertexFormat(osGpuFormat format);
    static bool IsIntegerFormat(osGpuFormat format) { return format == osGpuFormat::R16G16B16A16_SINT; }

    osGpuInputLayout(osGpuDevice& device, std::vector<Attribute> attributes);
    ~osGpuInputLayout();

    const std::vector<Attribute>& GetAttributes() const { return m_attributes; }
    // Binds the vertex array and points every attribute into streams.
    void Bind(const Stream (&streams)[kSlots]) const;

private:
    const std::vector<Attribute> m_attributes;
    unsigned m_vertexArray = 0;
};
