#include "eRuntime/particle/eFireParticleSysMgr.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// A loader thread reads templates, and so pre-warms their instances, while the main thread
// updates and culls the manager's systems: the table and its count must stay the main
// thread's alone (ThreadSanitizer sees any write from the loader).
TEST(eFireParticleSysThreadTest, PrewarmingOnTheLoaderLeavesTheTableToTheMainThread)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("loaded.gt");
    WriteDataFile(path, [](cFile& file) { tFireParticleSysTemplate().Write(file); });

    cDynamicMemPool mainPool {"eFireParticleSysThreadTest main", 1024 * 1024, 0};
    tFireParticleSysTemplate running;
    std::vector<eGeom*> systems(20, nullptr);
    for (eGeom*& system : systems) {
        eGeomTemplate::CreateAndResetInstance(&mainPool, nullptr, &running, &system);
        ASSERT_NE(system, nullptr);
    }
    const int listed = g_FireParticleSysMgr.GetCount();

    std::atomic<bool> loaded {false};
    std::atomic<int> listedPrewarms {0};
    std::thread loader([&] {
        cDynamicMemPool loadPool {"eFireParticleSysThreadTest load", 1024 * 1024, 0};
        const auto readHeld = NewInPool<tFireParticleSysTemplate>(loadPool);
        tFireParticleSysTemplate& read = *readHeld;
        for (int i = 0; i < 50; ++i) {
            cFile file;
            if (file.Open(path.c_str()) && read.Read(file, &loadPool) &&
                (read.GetInstance() == nullptr || read.GetInstance()->GetMgrIdx() != -1)) {
                ++listedPrewarms;
            }
        }
        loaded = true;
    });
    const eCamera camera;
    auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    while (!loaded) {
        g_FireParticleSysMgr.Update(0.033f);
        g_FireParticleSysMgr.Cull(0, camera, camera.GetFrustum(), bins.get());
        EXPECT_EQ(g_FireParticleSysMgr.GetCount(), listed);
    }
    loader.join();
    EXPECT_EQ(listedPrewarms, 0);
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), listed);
    for (eGeom* system : systems) {
        delete system;
    }
}

// Pre-warming on the loader seeds from the template alone: while a loader thread reads
// templates, the main thread's systems take the same seeds, in the same order, as without
// it (ThreadSanitizer sees any touch of the manager's seed sequence from the loader).
TEST(eFireParticleSysThreadTest, PrewarmingOnTheLoaderLeavesTheMainSeedsAsTheyWere)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("loaded.gt");
    WriteDataFile(path, [](cFile& file) { tFireParticleSysTemplate().Write(file); });
    cDynamicMemPool mainPool {"eFireParticleSysThreadTest seeds", 1024 * 1024, 0};
    tFireParticleSysTemplate running;
    ASSERT_EQ(g_FireParticleSysMgr.GetCount(), 0);
    const auto makeSeeds = [&](int count) {
        g_FireParticleSysMgr.OnMapEnded(); // the map starts over
        std::vector<uint32_t> seeds;
        for (int i = 0; i < count; ++i) {
            eGeom* system = nullptr;
            eGeomTemplate::CreateAndResetInstance(&mainPool, nullptr, &running, &system);
            EXPECT_NE(system, nullptr);
            seeds.push_back(static_cast<eFireParticleSys*>(system)->GetRandomSequence().GetSeed());
            delete system;
        }
        return seeds;
    };
    const std::vector<uint32_t> alone = makeSeeds(200);

    std::atomic<bool> started {false};
    std::thread loader([&] {
        cDynamicMemPool loadPool {"eFireParticleSysThreadTest seeds load", 1024 * 1024, 0};
        const auto readHeld = NewInPool<tFireParticleSysTemplate>(loadPool);
        tFireParticleSysTemplate& read = *readHeld;
        for (int i = 0; i < 30; ++i) {
            cFile file;
            EXPECT_TRUE(file.Open(path.c_str()) && read.Read(file, &loadPool));
            started = true;
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    const std::vector<uint32_t> withLoader = makeSeeds(200);
    loader.join();
    EXPECT_EQ(withLoader, alone);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystemsMade(), 200u);
    g_FireParticleSysMgr.OnMapEnded();
}
