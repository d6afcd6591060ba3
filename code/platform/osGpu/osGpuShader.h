#pragma once

// osGpuShader: one vertex or pixel program compiled from GLSL 330 source, in place of
// Direct3D bytecode. The device puts "#version 330 core", the stage's prelude and the
// defines in front of the source. A vertex program defines `vec4 vsMain()`, returning
// Direct3D's clip position, and reads its inputs at the semantic locations
// (POSITION, NORMAL, COLOR, TEXCOORD0, TEXCOORD1); a pixel program defines
// `vec4 psMain()`. The prelude declares every varying (vColor, vTexCoord0 to vTexCoord3,
// vFog) and zeroes it first (vFog 1, unfogged), so any vertex
// and pixel program link. Constant blocks are named VSConstants and PSConstants.
// Made by osGpuDevice; linked in pairs by osGpuContext.

#include "osGpu/osGpuResource.h"
#include "osGpu/osGpuTypes.h"

#include <string>
#include <vector>

// A pixel program's sampler uniform and the texture and sampler slots it reads.
struct osGpuTextureUnit {
    const char* sampler = nullptr;
    uint32_t textureSlot = 0; // below osGpuTextureSlots
    uint32_t samplerSlot = 0; // below osGpuTextureSlots
};

struct osGpuShaderSource {
    const char* name = nullptr;
    osGpuStage stage = osGpuStage::Vertex;
    const char* defines = ""; // "#define" lines
    const char* source = nullptr;
    std::vector<osGpuTextureUnit> units; // pixel programs; unit i is GL texture unit i
};

class osGpuShader : public osGpuResource {
public:
    static constexpr uint32_t kMaxUnits = 8; // GL units a pixel program may read
    // An input of a vertex program.
    struct Input {
        std::string name;
        int location = 0;
        bool isInteger = false;
    };

    // The text the GL compiler sees.
    static std::string Assemble(const osGpuShaderSource& source);

    osGpuShader(osGpuDevice& device, const osGpuShaderSource& source);
    ~osGpuShader();

    // False (logged) when the source did not compile.
    bool IsValid() const { return m_valid; }
    osGpuStage GetStage() const { return m_stage; }
    const std::string& GetName() const { return m_name; }
    const std::vector<osGpuTextureUnit>& GetUnits() const { return m_units; }
    const std::vector<Input>& GetInputs() const { return m_inputs; }
    unsigned GetGlName() const { return m_shader; }

private:
    bool HasValidUnits() const;
    bool Compile(const std::string& text);
    bool ReadInputs();

    const std::string m_name;
    const osGpuStage m_stage;
    const std::vector<osGpuTextureUnit> m_units;
    std::vector<Input> m_inputs;
    unsigned m_shader = 0;
    bool m_valid = false;
};
