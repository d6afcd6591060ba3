/*
 * Maps Direct3D vertex semantics to fixed attribute locations and points a vertex array object at
 * the buffers of a draw. LocationOf and IsVertexFormat answer for single elements, while the
 * constructor takes finished attributes as they are. Bind then respecifies every attribute from
 * the streams it is given, so nothing carries over from an earlier draw's buffers.
 */
#include "osGpu/osGpuInputLayout.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>

int osGpuInputLayout::LocationOf(const char* semanticName, uint32_t semanticIndex)
{
    if (semanticName == nullptr) {
        return -1;
    }
    struct Semantic {
        const char* name;
        int location;
        uint32_t indices;
    };
    // These locations must agree with the #define lines of osGpuShader's vertex prelude. TEXCOORD
    // with index 1 gives 3 + 1 = 4; TEXCOORD with index 2 is past its two indices and gives -1.
    static constexpr Semantic kSemantics[] = {
        {"POSITION", 0, 1},
        {"NORMAL", 1, 1},
        {"COLOR", 2, 1},
        {"TEXCOORD", 3, 2},
    };
    for (const Semantic& semantic : kSemantics) {
        if (std::strcmp(semantic.name, semanticName) == 0 && semanticIndex < semantic.indices) {
            return semantic.location + static_cast<int>(semanticIndex);
        }
    }
    return -1;
}

bool osGpuInputLayout::IsVertexFormat(osGpuFormat format)
{
    return format == osGpuFormat::R16G16B16A16_SINT || format == osGpuFormat::R8G8B8A8_UNORM
        || format == osGpuFormat::R32G32B32A32_FLOAT || format == osGpuFormat::R32G32_FLOAT;
}

osGpuInputLayout::osGpuInputLayout(osGpuDevice& device, std::vector<Attribute> attributes)
    : osGpuResource(device)
    , m_attributes(std::move(attributes))
{
    if (device.HasGl()) {
        glGenVertexArrays(1, &m_vertexArray);
    }
}

osGpuInputLayout::~osGpuInputLayout()
{
    GetDevice().GetImmediateContext().Forget(this);
    // Without GL the name stays 0, and the object can go without the context being held.
    if (m_vertexArray != 0) {
        GetDevice().AssertHeld();
        glDeleteVertexArrays(1, &m_vertexArray);
    }
}

void osGpuInputLayout::Bind(const Stream (&streams)[kSlots]) const
{
    // The vertex array records the attribute settings made below, so it has to be bound first.
    glBindVertexArray(m_vertexArray);
    for (const Attribute& attribute : m_attributes) {
        const GLuint location = static_cast<GLuint>(attribute.location);
        // The slot indexes the array unchecked and must be below kSlots.
        const Stream& stream = streams[attribute.slot];
        // A disabled attribute reads GL's constant value for that location instead of fetching
        // from a buffer.
        if (stream.buffer == nullptr) {
            glDisableVertexAttribArray(location);
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, stream.buffer->GetGlName());
        const GLsizei stride = static_cast<GLsizei>(stream.stride);
        // With a buffer bound, GL reads this pointer as a byte offset: a stream offset of 64 and
        // an attribute offset of 12 fetch from byte 76.
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(stream.offset + attribute.offset));
        switch (attribute.format) {
        case osGpuFormat::R16G16B16A16_SINT:
            glVertexAttribIPointer(location, 4, GL_SHORT, stride, offset);
            break;
        case osGpuFormat::R8G8B8A8_UNORM:
            // GL_TRUE normalises, so a byte of 255 arrives as 1.0.
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            break;
        case osGpuFormat::R32G32_FLOAT:
            glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, stride, offset);
            break;
        default:
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, offset);
            break;
        }
        glEnableVertexAttribArray(location);
    }
    // The array buffer binding is not part of the vertex array: each attribute keeps the buffer
    // that was bound when its pointer was set.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
