/*
 * Feeds the text that osGpuShader::Assemble builds to glslangValidator as a second opinion on it.
 * One test wants exit status 0 for the shared test programs; the other wants a broken program
 * refused, which shows that the check can fail.
 */
#include "GpuTestSupport.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs glslangValidator on text for the stage; its exit status.
int Validate(const std::string& text, const char* stage)
{
    const std::string command = std::string("glslangValidator --stdin -S ") + stage + " > /dev/null";
    FILE* pipe = popen(command.c_str(), "w");
    if (pipe == nullptr) {
        return -1;
    }
    std::fwrite(text.data(), 1, text.size(), pipe);
    // pclose waits for the validator and returns its status; an end by a signal gives -1, which is
    // not the 0 of a pass.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(osGpuShaderTest, AssembledTestProgramsPassASecondCompiler)
{
    const osGpuShaderSource sources[] = {
        {"pass", osGpuStage::Vertex, "#define UNUSED 1\n", kPassVertexSource, {}},
        {"colour", osGpuStage::Pixel, "", kColourPixelSource, {}},
        {"texture", osGpuStage::Pixel, "", kTexturePixelSource, {{"image", 0, 0}}},
    };
    for (const osGpuShaderSource& source : sources) {
        const std::string text = osGpuShader::Assemble(source);
        // rfind from position 0 can match at the start alone, so this tests a prefix.
        EXPECT_EQ(text.rfind("#version 330 core\n", 0), 0u);
        EXPECT_EQ(Validate(text, source.stage == osGpuStage::Vertex ? "vert" : "frag"), 0) << text;
    }
}

TEST(osGpuShaderTest, ASecondCompilerCatchesABrokenProgram)
{
    const osGpuShaderSource broken = {"broken", osGpuStage::Pixel, "", "vec4 psMain() { return undefinedName; }\n", {}};
    EXPECT_NE(Validate(osGpuShader::Assemble(broken), "frag"), 0);
}
