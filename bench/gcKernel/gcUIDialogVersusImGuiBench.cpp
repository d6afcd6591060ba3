// A dialog of 100 widgets updated and drawn for 1,000 frames against Dear ImGui building and
// drawing a window of 100 buttons with the same labels ("Button 0" to "Button 99") for as
// many frames, both into the program's offscreen GL context (1280 x 720).
//
//   Ours: the dialog's root group holds 10 groups of 10 cells in a row; each cell holds a
//     sprite control under a text control showing the label, like a button's face and its
//     caption. A frame is the dialog's Update and its Draw into the whole screen.
//   ImGui: one window of 10 rows of 10 buttons (SameLine), ImGui's own font; a frame is
//     NewFrame, the window, Render and its OpenGL 3 backend drawing the draw data. The window
//     has no title bar and no background, as the dialog has no frame and no background.
//
// Both sides draw into the back buffer cleared once before their frames, and end each frame
// with glFinish (bench/gcKernel/UIBenchFrame.h); the pixels they leave drawn are reported. The time is the process's CPU time over the
// 1,000 frames (MeasureProcessCPUTime), so the GL driver's own threads count for both.

#include "gcKernel/UIBenchFrame.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuContext.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidgets = 100;
constexpr int kPerRow = 10;
constexpr int kFrames = 1000;

std::vector<std::string> MakeLabels()
{
    std::vector<std::string> labels;
    for (int i = 0; i < kWidgets; ++i) {
        labels.push_back("Button " + std::to_string(i));
    }
    return labels;
}

// An ImGui context with its OpenGL 3 backend on the program's GL context while it lives.
class ImGuiButtons {
public:
    ImGuiButtons()
    {
        m_context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(bench::kScreenWidth), static_cast<float>(bench::kScreenHeight));
        io.DeltaTime = 1.0f / 60.0f;
        eVideoPlatform::LockDevice(true);
        m_ready = ImGui_ImplOpenGL3_Init("#version 330 core");
        eVideoPlatform::LockDevice(false);
    }
    ~ImGuiButtons()
    {
        eVideoPlatform::LockDevice(true);
        if (m_ready) {
            ImGui_ImplOpenGL3_Shutdown();
        }
        // ImGui's backend sets GL state behind the engine's context.
        eVideoPlatform::GetDeviceContext()->InvalidateGlState();
        eVideoPlatform::LockDevice(false);
        ImGui::DestroyContext(m_context);
    }
    ImGuiButtons(const ImGuiButtons&) = delete;
    ImGuiButtons& operator=(const ImGuiButtons&) = delete;

    bool IsReady() const { return m_ready; }

    // Builds the window and draws it; the caller holds the device lock.
    void Frame()
    {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::Begin("Buttons", nullptr,
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
                ImGuiWindowFlags_NoSavedSettings);
        for (int i = 0; i < kWidgets; ++i) {
            if (i % kPerRow != 0) {
                ImGui::SameLine();
            }
            m_clicks += ImGui::Button(m_labels[static_cast<size_t>(i)].c_str()) ? 1 : 0;
        }
        ImGui::End();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    int GetClicks() const { return m_clicks; }
    int GetVertices() const { return ImGui::GetDrawData()->TotalVtxCount; }

private:
    ImGuiContext* m_context = nullptr;
    bool m_ready = false;
    int m_clicks = 0;
    const std::vector<std::string> m_labels = MakeLabels();
};

void BM_ImGui100Buttons(benchmark::State& state)
{
    ImGuiButtons buttons;
    if (!buttons.IsReady()) {
        state.SkipWithError("ImGui's OpenGL 3 backend did not start");
        return;
    }
    bench::ClearScreen();
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            bench::DrawFinishedFrame([&] { buttons.Frame(); });
        }
    }
    benchmark::DoNotOptimize(buttons.GetClicks());
    state.counters["vertices"] = buttons.GetVertices();
    state.counters["pixels"] = bench::CountDrawnPixels();
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_ImGui100Buttons)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
