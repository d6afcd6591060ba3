// Surface fire, with a fixed seed: one wooden patch (400 m square) burning from one node until
// the pool's 8,000 nodes are alight, frame by frame at 30 Hz with the camera on the patch
// (counters: the worst single manager update and its share of the frame, the worst of its
// visual flames and of its node bands, the frames taken,
// the nodes reached), and the heat of one burning node arriving at 1 to 256 partner patches
// of 64 triangles and 64 nodes each (counter: time per partner), and the fire manager's map
// start over a world of 1,300 surfaces and the 3,100 objects of its scorch file (counters:
// the surfaces and scorch objects made, the share of the frame). No peer: the goals are
// absolute (the worst update at most 6% of a 1/30 s frame, under 1 µs per partner, map start
// under 50 ms).

#include "BenchGameScope.h"
#include "ScorchBenchModels.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFireContSurfaceMgr.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcStaticScorchMgr.h"
#include "gcKernel/entity/controller/gcSurface.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/MeshColliderBuilder.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cClock.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mTriangle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kMaxFrames = 200000;

void SetProperty(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

mTriangle Triangle(const mVec3& a, const mVec3& b, const mVec3& c)
{
    mTriangle triangle;
    triangle.v[0] = a;
    triangle.v[1] = b;
    triangle.v[2] = c;
    return triangle;
}

// cells × rows squares of side at (x, y, 0), two triangles each.
std::vector<mTriangle> Grid(float x, float y, int cells, int rows, float side)
{
    std::vector<mTriangle> triangles;
    for (int row = 0; row < rows; ++row) {
        for (int cell = 0; cell < cells; ++cell) {
            const mVec3 a(x + side * float(cell), y + side * float(row), 0.0f);
            const mVec3 b(a.x + side, a.y, 0.0f);
            const mVec3 c(a.x + side, a.y + side, 0.0f);
            const mVec3 d(a.x, a.y + side, 0.0f);
            triangles.push_back(Triangle(a, b, c));
            triangles.push_back(Triangle(a, c, d));
        }
    }
    return triangles;
}

// The fire manager with a wooden surface template of three levels, filed in the object table.
class SurfaceScene {
public:
    SurfaceScene(float ignition, float maxTemp)
    {
        g_FireMgr.Create();
        SetProperty(*m_material, "Ignition Temp", ignition);
        SetProperty(*m_material, "Cooldown Rate", 1.0f);
        SetProperty(*m_material, "Max Temp", maxTemp);
        File(m_material);
        File(m_template);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        SetProperty(*m_template, "Spread Delay", 1.0f);
        const float levels[][3] = {{20.0f, 0.5f, 1.0f}, {40.0f, 1.0f, 1.5f}, {80.0f, 1.5f, 2.0f}};
        m_template->GetFlameTemplates().SetSize(3, cHandleT<gcFlameSurfaceTemplate>());
        for (int i = 0; i < 3; ++i) {
            m_levels[i] = gcFlameSurfaceTemplate::New(&m_pool, nullptr);
            SetProperty(*m_levels[i], "Heat", levels[i][0]);
            SetProperty(*m_levels[i], "Radius", levels[i][1]);
            SetProperty(*m_levels[i], "Spread Radius", levels[i][2]);
            File(m_levels[i]);
            m_template->GetFlameTemplates()[i] = cHandleT<gcFlameSurfaceTemplate>(m_levels[i]);
        }
    }
    ~SurfaceScene()
    {
        Manager().OnMapEnded();
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
        for (gcFlameSurfaceTemplate* level : m_levels) {
            delete level;
        }
        delete m_template;
        delete m_material;
    }

    gcFireContSurfaceMgr& Manager() const { return *g_FireMgr.GetSurfaceMgr(); }
    gcFireContSurfaceTemplate& Template() const { return *m_template; }

    // A patch in the scene's own pool, past what the manager's pool holds.
    gcFireContSurface* OwnPatch(const std::vector<mTriangle>& triangles)
    {
        gcFireCont* made = nullptr;
        gcFireContTemplate::CreateAndResetInstance(&m_pool, nullptr, m_template, &made);
        gcFireContSurface* const surface = static_cast<gcFireContSurface*>(made);
        surface->SetTriangles(triangles.data(), int(triangles.size()));
        return surface;
    }

    gcFireContSurface* Patch(const std::vector<mTriangle>& triangles)
    {
        const int before = Manager().GetContainerCount();
        Manager().CreateFireCont(triangles.data(), int(triangles.size()), m_template, nullptr);
        return Manager().GetContainerCount() > before
            ? static_cast<gcFireContSurface*>(Manager().GetContainer(before))
            : nullptr;
    }

    // Into the object table until the scene ends (it is not deleted by the scene).
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0xF17Eu, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

private:
    BenchGameScope m_game;
    cDynamicMemPool m_pool {"gcFireContSurfaceBench", 16u << 20, 0};
    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
    gcFireContSurfaceTemplate* m_template = gcFireContSurfaceTemplate::New(&m_pool, nullptr);
    gcFlameSurfaceTemplate* m_levels[3] = {};
    std::vector<cObject*> m_filed;
};

void BM_SurfacePatchBurnTo8000(benchmark::State& state)
{
    SurfaceScene scene(10.0f, 100.0f);
    gcFireContSurface* const patch = scene.Patch(Grid(-200.0f, -200.0f, 1, 1, 400.0f));
    mFrustum frustum;
    frustum.SetFOV(90.0f, 70.0f, 0.1f, 1000.0f);
    mOCS camera = mOCS::Identity();
    camera.origin = mVec3(0.0f, 0.0f, 10.0f);
    double worst = 0.0;
    double worstFlames = 0.0;
    double worstNodes = 0.0;
    int frames = 0;
    for (auto _ : state) {
        patch->FreeAllNodes();
        std::mt19937 random(59);
        std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
        patch->ApplyHeat(110.0f, mVec3(offset(random), offset(random), 0.1f), 1.0f, true);
        worst = 0.0;
        for (frames = 0; frames < kMaxFrames && gcFireContSurface::GetFreeNodeCount() > 0; ++frames) {
            const uint64_t start = cGetTimeTicks();
            scene.Manager().Update(kFrameSeconds, kFrameSeconds, camera, frustum);
            worst = std::max(worst, cTicksToSeconds(cGetTimeTicks() - start));
            const gcFireContSurfaceMgr& manager = scene.Manager();
            worstFlames = std::max(worstFlames, double(manager.GetFlameTime()));
            worstNodes = std::max(worstNodes, double(manager.GetNodeTime()));
        }
    }
    state.counters["worst_update_ms"] = worst * 1000.0;
    state.counters["frame_share_pct"] = worst / double(kFrameSeconds) * 100.0;
    state.counters["worst_flames_ms"] = worstFlames * 1000.0;
    state.counters["worst_nodes_ms"] = worstNodes * 1000.0;
    state.counters["frames"] = frames;
    state.counters["nodes"] = patch->GetNodeCount();
}
BENCHMARK(BM_SurfacePatchBurnTo8000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The source's heat as EmitHeatTo hands it to each partner in turn.
void BM_SurfaceEmissionPerPartner(benchmark::State& state)
{
    const int partners = int(state.range(0));
    SurfaceScene scene(1.0e6f, 1.0e6f); // partners heat up and never ignite
    std::mt19937 random(59);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    std::vector<gcFireContSurface*> targets;
    for (int i = 0; i < partners; ++i) {
        // 64 triangles, 8 m by 4 m, their 64 nodes 0.5 m apart around the burning point.
        gcFireContSurface* const target = scene.OwnPatch(Grid(-4.0f, -2.0f, 8, 4, 1.0f));
        for (int n = 0; n < 64; ++n) {
            const mVec3 at(-2.0f + 0.5f * float(n % 8) + jitter(random), -2.0f + 0.5f * float(n / 8), 0.0f);
            target->SpawnNode(at, nullptr, false, 0);
        }
        targets.push_back(target);
    }
    const mVec3 source(jitter(random), jitter(random), 0.3f);
    for (auto _ : state) {
        for (gcFireContSurface* target : targets) {
            target->ApplyHeat(0.5f, source, 0.4f, true);
        }
    }
    for (gcFireContSurface* target : targets) {
        delete target;
    }
    state.counters["per_partner_us"] =
        benchmark::Counter(double(partners) * 1.0e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurfaceEmissionPerPartner)->RangeMultiplier(4)->Range(1, 256)->Unit(benchmark::kMicrosecond);

// A collision mesh of columns × rows squares of 1 m, 2 m apart, two triangles each. With
// powers of two the collider's median splits part the squares whole, so with leaves of two
// triangles each square is one surface patch.
MeshSource SquaresApart(int columns, int rows)
{
    MeshSource mesh;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto first = static_cast<uint16_t>(mesh.vertices.size());
            const float x = 2.0f * float(column);
            const float y = 2.0f * float(row);
            mesh.vertices.insert(mesh.vertices.end(), {mVec3(x, y, 0.0f), mVec3(x + 1.0f, y, 0.0f),
                                                       mVec3(x + 1.0f, y + 1.0f, 0.0f), mVec3(x, y + 1.0f, 0.0f)});
            mesh.triangles.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
            mesh.triangles.push_back({first, uint16_t(first + 2), uint16_t(first + 3)});
        }
    }
    return mesh;
}

void BM_FireMapStart(benchmark::State& state)
{
    // 10 × 128 + 16 + 4 squares: 1,300 patches.
    const struct {
        int columns;
        int rows;
        int models;
    } kLayouts[] = {{16, 8, 10}, {4, 4, 1}, {2, 2, 1}};
    TemporaryDataFolder data;
    SurfaceScene scene(10.0f, 100.0f);
    gcSurface* const planks = gcSurface::New(&gcGame::GetGamePool(), nullptr);
    scene.File(planks);
    scene.Template().SetSurfaceType(cHandleT<eSurface>(planks));
    eSurfaceSet surfaces(nullptr); // leaves the object table as it goes
    surfaces.SetGUID(cGUID(0x5C7u, 1));
    cManager::Add(&surfaces);
    surfaces.GetSurfaces().SetSize(1, cHandleT<eSurface>(planks));
    StaticModelWorldBuilder world(0x5C6);
    AddScorchModels(world);
    StaticMeshBuilder floor; // what is drawn of the squares: one quad under them all
    floor.AddQuad(0, mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 16.0f, 0.0f), mVec3(32.0f, 0.0f, 0.0f));
    int placed = 0;
    for (const auto& layout : kLayouts) {
        const MeshSource squares = SquaresApart(layout.columns, layout.rows);
        for (int m = 0; m < layout.models; ++m, ++placed) {
            const mOCS frame(mVec3(40.0f * float(placed), 100.0f, 0.0f), mBasis::Identity());
            if (world.AddCollidableModel(floor, squares, surfaces, frame, 2) == nullptr) {
                state.SkipWithError("a collision mesh does not build");
                return;
            }
        }
    }
    cArray<cHandleT<gcFireContSurfaceTemplate>> templates;
    templates.SetSize(1, cHandleT<gcFireContSurfaceTemplate>(&scene.Template()));
    g_FireMgr.RegisterSurfaces(templates);
    if (!g_FireMgr.GetScorchMgr()->BuildScorchData(&world.World(), 0)) {
        state.SkipWithError("the scorch file is not written");
        return;
    }
    double seconds = 0.0;
    int made = 0;
    int scorch = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        g_FireMgr.OnMapStarted(&world.World(), 0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        made = scene.Manager().GetContainerCount();
        scorch = g_FireMgr.GetScorchObjCount();
        g_FireMgr.OnMapEnded();
        state.ResumeTiming();
    }
    g_FireMgr.RegisterSurfaces({});
    state.counters["surfaces"] = made;
    state.counters["scorch_objects"] = scorch;
    state.counters["frame_share_pct"] = 100.0 * seconds / double(state.iterations()) / double(kFrameSeconds);
}
BENCHMARK(BM_FireMapStart)->Unit(benchmark::kMillisecond);

} // namespace
