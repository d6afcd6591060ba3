// A dialog of 100 widgets updated and drawn for 1,000 frames against Dear ImGui building and
// drawing a window of 100 buttons with the same labels ("Button 0" to "Button 99") for as
// many frames, both into the program's offscreen GL context (1280 x 720).
//
//   Ours: the dialog's root group holds 10 groups of 10 cells in a row; each cell holds a
//     sprite control under a text control showing the label, like a button's face and its
//     caption; the face and the glyphs lie on one page of art, as ImGui's frames and text
//     share its font atlas. A frame is the dialog's Update and its Draw into the whole
//     screen.
//   ImGui: one window of 10 rows of 10 buttons (SameLine), ImGui's own font; a frame is
//     NewFrame, the window, Render and its OpenGL 3 backend drawing the draw data. The window
//     has no title bar and no background, as the dialog has no frame and no background.
//
// Each side draws one frame untimed (ImGui builds its font atlas and GL objects, the dialog
// measures its widgets), then into the back buffer cleared once before its frames; every
// frame ends with glFinish (bench/gcKernel/UIBenchFrame.h). The time is the process's CPU
// time over the 1,000 frames (MeasureProcessCPUTime), so the GL driver's threads count for
// both: on llvmpipe they are most of it. A side that leaves no pixel drawn fails its row.

#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIControl.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "gcKernel/UIBenchFrame.h"
#include "shared/BenchFont.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include "osGpu/osGpuContext.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidgets = 100;
constexpr int kPerRow = 10;
constexpr int kFrames = 1000;
constexpr int kPage = 128; // texels of the art page's side
constexpr int kGlyphRows = 6; // of 16 glyphs, 8 x 12 texels each, from the page's top
constexpr int kFaceCorner = 96; // texels: the face's block runs from here to the page's end
// ImGui's button: its default colour, and about its size around these labels in its font.
constexpr std::array<uint8_t, 4> kFaceColour {66, 150, 250, 102};
constexpr float kFaceWidth = 72.0f;
constexpr float kFaceHeight = 20.0f;
constexpr float kSpacingX = 8.0f; // ImGui's default spacing between items
constexpr float kSpacingY = 4.0f;

std::string Label(int i) { return "Button " + std::to_string(i); }

std::vector<std::string> MakeLabels()
{
    std::vector<std::string> labels;
    for (int i = 0; i < kWidgets; ++i) {
        labels.push_back(Label(i));
    }
    return labels;
}

// The RGBA texels of the art page: the glyphs white in stripes of coverage, the face's block
// in its flat colour, the rest clear.
std::vector<uint8_t> MakePage()
{
    std::vector<uint8_t> page;
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
            if (y < kGlyphRows * 12) {
                page.insert(page.end(), {255, 255, 255, static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : 0)});
            } else if (x >= kFaceCorner && y >= kFaceCorner) {
                page.insert(page.end(), kFaceColour.begin(), kFaceColour.end());
            } else {
                page.insert(page.end(), {0, 0, 0, 0});
            }
        }
    }
    return page;
}

// One page of art, as ImGui keeps its font and the white of its frames on one texture: its
// PNG written into a data folder of its own, its texture and sprite material, the button
// face's sprite on its block and the font on its glyphs. The font is the font benchmark's:
// the printable ASCII glyphs, 8 x 12 texels each, a 1, b 7 (spaces 5).
class UIArt {
public:
    UIArt()
    {
        m_previousDataDir.Set("%s", cFile::GetDataDirectory());
        std::filesystem::create_directories(m_root / "PNGs");
        cFile::SetDataDirectory(m_root.c_str());
        m_config.GetProperties()->FindProperty("Image File Format")->SetValue(m_config, int32_t {eConfigBase::kPNG});
        const std::string path = (m_root / "PNGs" / "page.png").string();
        stbi_write_png(path.c_str(), kPage, kPage, 4, MakePage().data(), kPage * 4);
        m_texture->SetFilterMode(eTexture::kPoint);
        m_texture->SetWrapMode(eTexture::kClampXY);
        m_texture->SetFilename(cFilename("%s", path.c_str()));
        cManager::Add(m_texture);
        cManager::Add(m_material);
        m_material->SetTexture(0, m_texture);
        m_material->CreateData();
        m_face->SetMaterial(m_material);
        m_face->SetSize(mVec2(kFaceWidth, kFaceHeight));
        // Inside the block by half a texel, so that no sample falls outside it.
        const float inner = (static_cast<float>(kFaceCorner) + 0.5f) / kPage;
        const float outer = (static_cast<float>(kPage) - 0.5f) / kPage;
        m_face->SetNormalizedTexCoords(mVec2(inner, inner), mVec2(outer, outer));
        cManager::Add(m_face);
        m_font->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>(m_material));
        MakeBenchGlyphs(*m_font, 16.0f);
        m_font->Reset(nullptr, false);
        cManager::Add(m_font);
    }
    ~UIArt()
    {
        eMaterial::BeginRender();
        for (cObject* object : std::initializer_list<cObject*> {m_font, m_face, m_material}) {
            cManager::Remove(object);
            delete object;
        }
        cManager::Remove(m_texture);
        m_texture->PlatformFree();
        delete m_texture;
        cFile::SetDataDirectory(m_previousDataDir.Get());
        std::filesystem::remove_all(m_root);
    }
    UIArt(const UIArt&) = delete;
    UIArt& operator=(const UIArt&) = delete;

    eSprite* GetFace() const { return m_face; }
    eFont* GetFont() const { return m_font; }

private:
    const std::filesystem::path m_root = std::filesystem::temp_directory_path() / "emberlake-ui-bench";
    cStr m_previousDataDir;
    eConfigBase m_config {nullptr};
    cDynamicMemPool m_pool {"UIArt", 1u << 20, 0};
    eTextureMap* const m_texture = eTextureMap::New(&m_pool, nullptr);
    eStandardSpriteMtl* const m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eSprite* const m_face = eSprite::New(&m_pool, nullptr);
    eFont* const m_font = eFont::New(&m_pool, nullptr);
};

// The dialog of 100 buttons, open on an interface of its own: its root group one column of
// 10 groups, each a row of 10 cells; each cell a sprite control with the face, and over it a
// text control with the label.
class UIButtons {
public:
    explicit UIButtons(const UIArt& art)
    {
        gcUIWidgetGroup& root = m_dialog->GetWidgetGroup();
        root.SetOrigin(eSprite::kUpperLeft);
        root.SetDimensions(kWidgets / kPerRow, 1);
        for (int row = 0; row < kWidgets / kPerRow; ++row) {
            gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
            group->SetDimensions(1, kPerRow);
            root.InsertInDrawOrder(gcUICell(row, 0), group, nullptr);
            for (int col = 0; col < kPerRow; ++col) {
                AddButton(*group, gcUICell(0, col), art, Label(row * kPerRow + col));
            }
            group->InsertIntoDialog(m_dialog);
        }
        root.Show(true);
        root.HandleShow(false);
        const eViewport screen(0, 0, bench::kScreenWidth, bench::kScreenHeight);
        m_camera.SetViewport(&screen, false);
        m_camera.MakeOrtho(nullptr);
        m_camera.GetOrthoRect(&m_rect);
        m_ui.OpenDialog(m_dialog, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    }
    ~UIButtons()
    {
        m_ui.CloseAllDialogs();
        eMaterial::BeginRender();
        delete m_dialog;
    }
    UIButtons(const UIButtons&) = delete;
    UIButtons& operator=(const UIButtons&) = delete;

    // Updates the dialog by a 60th of a second and draws it; the caller holds the device lock.
    void Frame()
    {
        m_dialog->Update(cTimeValue(cTimeValue::TICKS_PER_SECOND / 60));
        eMaterial::BeginRender();
        eVideo::SetViewport(nullptr);
        m_dialog->Draw(m_camera, m_rect, 0);
        eMaterial::Flip();
    }

private:
    void AddButton(gcUIWidgetGroup& group, gcUICell cell, const UIArt& art, const std::string& label)
    {
        gcUIControl* const face = gcUIControl::New(&m_pool, nullptr);
        face->SetSprite(gcUIControl::kEnabledSprite, cHandleT<eSprite>(art.GetFace()));
        face->SetCellPadRightBottom(mVec2(kSpacingX, kSpacingY));
        group.InsertInDrawOrder(cell, face, nullptr);
        gcUITextControl* const text = gcUITextControl::New(&m_pool, nullptr);
        text->SetFont(cHandleT<eFont>(art.GetFont()));
        text->SetJustification(eSprite::kMidCenter);
        const std::u16string caption(label.begin(), label.end());
        text->SetTextBufferSize(static_cast<int>(caption.size()) + 1);
        text->SetText(caption.c_str(), -1);
        group.InsertInDrawOrder(cell, text, face);
    }

    cDynamicMemPool m_pool {"UIButtons", 1u << 20, 0};
    gcUI m_ui {nullptr}; // a full-screen interface of its own, on which the dialog is open
    gcUIDialog* m_dialog = gcUIDialog::New(&m_pool, nullptr);
    eCamera m_camera;
    eRect m_rect;
};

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

// One frame untimed, then kFrames frames per iteration into the cleared back buffer.
template <class Side>
void RunFrames(benchmark::State& state, Side& side)
{
    bench::DrawFinishedFrame([&] { side.Frame(); });
    bench::ClearScreen();
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            bench::DrawFinishedFrame([&] { side.Frame(); });
        }
    }
    const int pixels = bench::CountDrawnPixels();
    if (pixels == 0) {
        state.SkipWithError("nothing was drawn");
    }
    state.counters["pixels"] = pixels;
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_UIDialog100Widgets(benchmark::State& state)
{
    const UIArt art;
    UIButtons buttons(art);
    RunFrames(state, buttons);
}

void BM_ImGui100Buttons(benchmark::State& state)
{
    ImGuiButtons buttons;
    if (!buttons.IsReady()) {
        state.SkipWithError("ImGui's OpenGL 3 backend did not start");
        return;
    }
    RunFrames(state, buttons);
    benchmark::DoNotOptimize(buttons.GetClicks());
    state.counters["vertices"] = buttons.GetVertices();
}

BENCHMARK(BM_UIDialog100Widgets)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImGui100Buttons)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
