#include "eRuntime/particle/eFireParticleSysSteam.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A loader thread reads steam templates, each read pre-warming a puff, while the main
// thread makes puffs and the manager deletes them: the count of puffs is changed from both
// threads and must come back to where it was, and the loader's puffs must leave the main
// thread's random sequence alone (ThreadSanitizer sees an unguarded change of either).
TEST(eFireParticleSysSteamThreadTest, PuffsPrewarmedOnTheLoaderAndMadeOnTheMainThreadAreCountedExactly)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("steam.gt");
    WriteDataFile(path, [](cFile& file) { eFireParticleSysSteamTemplate(nullptr).Write(file); });
    const int before = eFireParticleSysSteam::s_nInstanceCount;

    cDynamicMemPool mainPool {"eFireParticleSysSteamThreadTest main", 1024 * 1024, 0};
    eFireParticleSysSteamTemplate running(nullptr);
    std::atomic<bool> loaded {false};
    std::thread loader([&] {
        cDynamicMemPool loadPool {"eFireParticleSysSteamThreadTest load", 1024 * 1024, 0};
        const auto readHeld = NewInPool<eFireParticleSysSteamTemplate>(loadPool);
        eFireParticleSysSteamTemplate& read = *readHeld;
        for (int i = 0; i < 50; ++i) {
            cFile file;
            EXPECT_TRUE(file.Open(path.c_str()) && read.Read(file, &loadPool));
        }
        loaded = true;
    });
    while (!loaded) {
        eGeom* puff = nullptr;
        eGeomTemplate::CreateAndResetInstance(&mainPool, nullptr, &running, &puff);
        ASSERT_NE(puff, nullptr);
        g_FireParticleSysMgr.Update(0.2f); // a default puff lives 0.3 s: every second update ends one
    }
    loader.join();
    g_FireParticleSysMgr.OnMapEnded();
    EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, before);
}
