// The cost of terrain in a frame: 256 × 256 tiles (16 × 16 heightmaps of one 65-sample
// template, 4 km a side), seen from 100 camera positions high enough that a quarter of the
// tiles lie in view. Each frame culls every heightmap whose sphere the frustum keeps (the
// quadtree walk and a record per visible tile) into draw queues and draws them, against
// drawing every tile of every heightmap through the same per-tile draw. Both wait for the
// device at the end of each frame, so the device's own work is in both.

#include "DeviceFrame.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"
#include "eRuntime/terrain/eHeightFile.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mSphere.h"

#include "osGpu/osGpuContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPatches = 16; // heightmaps a side
constexpr int kTilesPerPatch = 16; // tiles a side of one heightmap
constexpr float kPatchSize = 256.0f; // metres: 64 sample intervals of 4 m
constexpr int kCameras = 100;
constexpr float kFOV = 75.0f; // degrees
constexpr float kTerrainSide = kPatches * kPatchSize;
constexpr int kMaxRecords = 4000; // of one queue
constexpr uint32_t kGuidBase = 0xBE7D;

class bTerrainScene {
public:
    bTerrainScene()
    {
        m_open = eVideoPlatform::IsInitialized();
        if (!m_open) {
            return;
        }
        eVideo::SetFogInfo(nullptr);
        std::string folder = (std::filesystem::temp_directory_path() / "emberlake-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) {
            m_open = false;
            return;
        }
        m_folder = folder;
        m_previousDataDir = cFile::GetDataDirectory();
        cFile::SetDataDirectory(m_folder.c_str());
        // Gentle hills, so tiles differ in height.
        constexpr int kSide = 129;
        std::vector<float> samples(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i) {
            samples[static_cast<size_t>(i)] = 0.25f + 0.1f * std::sin(0.1f * static_cast<float>(i % kSide)) *
                std::cos(0.13f * static_cast<float>(i / kSide));
        }
        eHeightFile::Write(cFilename("%s/Heightmaps/hills.raw", m_folder.c_str()), kSide, samples.data());

        m_material = eStandardHeightmapMtl::New(&m_pool, nullptr);
        Register(m_material);
        m_template = eHeightmapTemplate::New(&m_pool, nullptr);
        Register(m_template);
        m_template->SetFilename(cFilename("hills.raw"));
        m_template->CreateData();
        for (int i = 0; i < m_template->GetNumTiles(); ++i) {
            m_template->GetTile(i).material = cHandleT<eMaterial>(m_material);
        }
        const float origin = -0.5f * (kPatches - 1) * kPatchSize;
        for (int i = 0; i < kPatches * kPatches; ++i) {
            eGeom* geom = nullptr;
            eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, m_template, &geom);
            geom->SetLocalToWorld(mOCS(mVec3(origin + static_cast<float>(i % kPatches) * kPatchSize,
                                            origin + static_cast<float>(i / kPatches) * kPatchSize, 0.0f),
                mBasis::Identity()));
            m_heightmaps.push_back(static_cast<eHeightmap*>(geom));
        }
        // Looking down from positions over the inner half of the terrain, so each view is
        // a quarter of it.
        mBasis down;
        down.SetHP(0.0f, -90.0f);
        const float reach = 0.25f * kTerrainSide;
        const float height = QuarterViewHeight();
        for (int i = 0; i < kCameras; ++i) {
            eCamera camera;
            camera.SetFOV(kFOV, 1.0f, 2.0f * height);
            const float x = reach * (static_cast<float>(i % 10) / 4.5f - 1.0f);
            const float y = reach * (static_cast<float>(i / 10) / 4.5f - 1.0f);
            camera.SetCameraToWorld(mOCS(mVec3(x, y, height), down), true);
            camera.UpdateWorldToProj();
            m_cameras.push_back(camera);
        }
    }
    ~bTerrainScene()
    {
        for (eHeightmap* heightmap : m_heightmaps) {
            delete heightmap;
        }
        delete m_template;
        delete m_material;
        if (!m_folder.empty()) {
            cFile::SetDataDirectory(m_previousDataDir.c_str());
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    bool IsOpen() const { return m_open && m_template != nullptr && m_template->GetVertexData() != nullptr; }

    // The tiles in view of the next camera, as a viewport's cull and draw take them.
    void CullAndDraw()
    {
        const eCamera& camera = NextCamera();
        const mFrustum& frustum = camera.GetWorldFrustum();
        NewQueue(camera);
        for (const eHeightmap* heightmap : m_heightmaps) {
            const unsigned int clip =
                frustum.Clip(mSphere(heightmap->GetLocalToWorld().origin, heightmap->GetRadius()), 0x40);
            if (clip == 0) {
                continue;
            }
            if (m_bins->GetDrawInfoCount() > kMaxRecords - kTilesPerPatch * kTilesPerPatch) {
                DrawQueue();
                NewQueue(camera);
            }
            heightmap->Cull(++m_cullId, camera, frustum, m_bins.get(), clip, 0, nullptr, 1.0f);
        }
        DrawQueue();
        bench::FinishFrame(&m_pixels);
    }

    // Every tile of every heightmap through the same per-tile draw (which, with no queue
    // behind it, writes the transforms for every tile: two products more per tile).
    void DrawEveryTile()
    {
        const eCamera& camera = NextCamera();
        bench::DrawFrameLocked([&] {
            m_material->ApplyStatic(&camera, nullptr);
            eVideo::ApplyVertexShader(&camera, m_material->GetVertexShader());
            eDrawInfo record;
            record.camera = &camera;
            record.material = m_material;
            record.opacity = 1.0f;
            for (const eHeightmap* heightmap : m_heightmaps) {
                for (int tile = 0; tile < kTilesPerPatch * kTilesPerPatch; ++tile) {
                    record.subObject = static_cast<uint16_t>(tile);
                    heightmap->Draw(record);
                }
            }
        });
        bench::FinishFrame(&m_pixels);
    }

    int64_t m_records = 0; // drawn by CullAndDraw

private:
    // The height from which a down-looking camera of the bench's view sees a quarter of the
    // terrain's area.
    static float QuarterViewHeight()
    {
        eCamera probe;
        probe.SetFOV(kFOV, 1.0f, 2.0f);
        float nearDist, farDist, left, right, top, bottom;
        probe.GetFrustum().GetPerspective(&nearDist, &farDist, &left, &right, &top, &bottom);
        const float footprintPerHeight2 = std::fabs(right - left) * std::fabs(top - bottom) / (nearDist * nearDist);
        return 0.5f * kTerrainSide / std::sqrt(footprintPerHeight2);
    }
    const eCamera& NextCamera()
    {
        m_nextCamera = (m_nextCamera + 1) % kCameras;
        return m_cameras[static_cast<size_t>(m_nextCamera)];
    }
    void DrawQueue()
    {
        m_records += m_bins->GetDrawInfoCount();
        bench::DrawFrameLocked([&] { m_bins->Draw(true); });
    }
    void NewQueue(const eCamera& camera)
    {
        m_bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        m_bins->AddCamera(&camera, 0);
    }
    void Register(cObject* object)
    {
        object->SetGUID(cGUID(kGuidBase, ++m_nextGuid));
        cManager::Add(object);
    }

    bool m_open = false;
    std::string m_folder;
    std::string m_previousDataDir;
    cDynamicMemPool m_pool {"bench terrain", 16 * 1024 * 1024, 0};
    eStandardHeightmapMtl* m_material = nullptr;
    eHeightmapTemplate* m_template = nullptr;
    std::vector<eHeightmap*> m_heightmaps;
    std::vector<eCamera> m_cameras;
    int m_nextCamera = 0;
    std::unique_ptr<eCameraBins> m_bins;
    unsigned int m_cullId = 0;
    uint32_t m_nextGuid = 0;
    std::vector<uint32_t> m_pixels;
};

template <void (bTerrainScene::*frame)()>
void BM_Terrain(benchmark::State& state)
{
    bTerrainScene scene; // made and freed while the device lives
    if (!scene.IsOpen()) {
        state.SkipWithError("no device or no terrain");
        return;
    }
    // The first frame compiles the device's programs for this state; it is not what a
    // frame costs, and whichever arm ran first would pay it alone.
    (scene.*frame)();
    scene.m_records = 0;
    for (auto _ : state) {
        (scene.*frame)();
    }
    state.SetItemsProcessed(state.iterations() * kPatches * kPatches * kTilesPerPatch * kTilesPerPatch);
    if (scene.m_records > 0) {
        state.counters["tilesDrawn"] = benchmark::Counter(static_cast<double>(scene.m_records) /
            static_cast<double>(state.iterations()));
    }
}

} // namespace

BENCHMARK(BM_Terrain<&bTerrainScene::CullAndDraw>)->Name("BM_HeightmapCullAndDraw")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Terrain<&bTerrainScene::DrawEveryTile>)->Name("BM_HeightmapDrawEveryTile")->Unit(benchmark::kMillisecond);
