// Laying out and queuing text through eFont::PrintEx against a plain loop over the same
// text: 10,000 lines of 80 characters, each wrapped at 240 font units (two or three lines
// of output), every glyph's quad written into the vertex stream. The plain loop looks up
// the same glyphs (the font's GetKern), breaks at the last space that fits and writes the
// same quads into an array. Both run on a recording device, so no frame reaches a GPU; the
// font's few device calls per text (constants, one draw) are part of its time.

#include "eRuntime/render/eFont.h"

#include "shared/BenchFont.h"

#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kLineLength = 80; // characters
constexpr float kWrapWidth = 240.0f; // font units
constexpr float kLineHeight = 16.0f;

// Words of 2 to 9 lower-case letters between single spaces, the same every run.
std::vector<std::u16string> MakeLines()
{
    std::mt19937 random(2026);
    std::vector<std::u16string> lines(kLines);
    for (std::u16string& line : lines) {
        while (line.size() < kLineLength) {
            const size_t word = 2 + random() % 8;
            for (size_t i = 0; i < word && line.size() < kLineLength; ++i) {
                line += static_cast<char16_t>(u'a' + random() % 26);
            }
            if (line.size() < kLineLength) {
                line += u' ';
            }
        }
    }
    return lines;
}

// The platform moved over to a recording device while it lives (the program's own device is
// put back after), one sprite material, the font and the text.
class FontBench {
public:
    // The program's device is current under its lock while its resources go and come back.
    FontBench()
    {
        eVideoPlatform::LockDevice(true);
        eVideo::UninitializeRegistered();
        m_real = std::move(eVideoPlatform::s_pD3DDevice);
        m_realContext = eVideoPlatform::s_pD3DDeviceContext;
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(m_recorder, 64, 64);
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
        eVideo::InitializeRegistered();
        eVideoPlatform::ResetStates();
        m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
        cManager::Add(m_material);
        m_font = eFont::New(&m_pool, nullptr);
        m_font->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>(m_material));
        MakeBenchGlyphs(*m_font, kLineHeight);
        m_font->Reset(nullptr, false);
        m_camera.MakeOrtho(nullptr);
    }
    ~FontBench()
    {
        delete m_font;
        delete m_material;
        eMaterial::BeginRender();
        eVideo::UninitializeRegistered();
        eVideoPlatform::s_pD3DDevice = std::move(m_real);
        eVideoPlatform::s_pD3DDeviceContext = m_realContext;
        eVideo::InitializeRegistered();
        eVideoPlatform::ResetStates();
        eVideoPlatform::LockDevice(false);
    }
    FontBench(const FontBench&) = delete;
    FontBench& operator=(const FontBench&) = delete;

    const eFont& GetFont() const { return *m_font; }
    const eCamera& GetCamera() const { return m_camera; }
    const std::vector<std::u16string>& GetLines() const { return m_lines; }
    void ForgetCalls() { m_recorder.Clear(); }

private:
    std::unique_ptr<osGpuDevice> m_real;
    osGpuContext* m_realContext = nullptr;
    osGpuRecorder m_recorder;
    cDynamicMemPool m_pool {"FontBench", 1024 * 1024, 0};
    eStandardSpriteMtl* m_material = nullptr;
    eFont* m_font = nullptr;
    eCamera m_camera;
    const std::vector<std::u16string> m_lines = MakeLines();
};

void BM_FontPrintEx(benchmark::State& state)
{
    FontBench bench;
    eFontDraw draw;
    draw.flags = eFontDraw::kWrap;
    draw.maxWidth = kWrapWidth;
    draw.origin = eSprite::kUpperLeft;
    int64_t glyphs = 0;
    for (auto _ : state) {
        for (const std::u16string& line : bench.GetLines()) {
            draw.text = line.c_str();
            draw.info = eFontTextInfo();
            bench.GetFont().PrintEx(&bench.GetCamera(), &draw);
            glyphs += draw.info.quadCounts[0];
        }
        bench.ForgetCalls();
    }
    benchmark::DoNotOptimize(glyphs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// One line's quads into out from its start: greedy breaks at the last space that fits.
size_t PlainLine(const eFont& font, const std::u16string& line, eVertexPCT* out)
{
    size_t quads = 0;
    float x = 0.0f;
    float y = 0.0f;
    size_t lineQuads = 0; // quads of the current line, moved down when the line breaks
    size_t wordQuads = 0; // quads of the word since the last space
    float wordWidth = 0.0f;
    for (const char16_t c : line) {
        const eFontCharKern* const kern = font.GetKern(c);
        if (kern == nullptr) {
            continue;
        }
        if (c == u' ') {
            x += kern->b;
            wordQuads = 0;
            wordWidth = 0.0f;
            continue;
        }
        const float advance = kern->a + kern->b;
        if (x + advance > kWrapWidth && lineQuads > wordQuads) {
            // The word moves to the next line: its quads shift left and down.
            const float shift = x - wordWidth;
            for (size_t q = quads - wordQuads; q < quads; ++q) {
                for (int v = 0; v < 4; ++v) {
                    out[q * 4 + size_t(v)].position.x -= shift;
                    out[q * 4 + size_t(v)].position.z -= kLineHeight;
                }
            }
            x = wordWidth;
            y -= kLineHeight;
            lineQuads = wordQuads;
        }
        const float left = x + kern->a;
        const float s0 = kern->x / 128.0f;
        const float t0 = kern->y / 128.0f;
        const float s1 = (kern->x + kern->w) / 128.0f;
        const float t1 = (kern->y + kern->h) / 128.0f;
        eVertexPCT* const v = out + quads * 4;
        v[0] = {mVec3(left, 0.0f, y), 0xFFFFFFFFu, mVec2(s0, t1), 0};
        v[1] = {mVec3(left + kern->w, 0.0f, y), 0xFFFFFFFFu, mVec2(s1, t1), 0};
        v[2] = {mVec3(left, 0.0f, y + kern->h), 0xFFFFFFFFu, mVec2(s0, t0), 0};
        v[3] = {mVec3(left + kern->w, 0.0f, y + kern->h), 0xFFFFFFFFu, mVec2(s1, t0), 0};
        ++quads;
        ++lineQuads;
        ++wordQuads;
        x += advance + kern->c;
        wordWidth += advance + kern->c;
    }
    return quads;
}

void BM_PlainQuads(benchmark::State& state)
{
    FontBench bench;
    std::vector<eVertexPCT> vertices(kLineLength * 4);
    int64_t glyphs = 0;
    for (auto _ : state) {
        for (const std::u16string& line : bench.GetLines()) {
            glyphs += static_cast<int64_t>(PlainLine(bench.GetFont(), line, vertices.data()));
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(glyphs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_FontPrintEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond);
