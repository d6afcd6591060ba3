#pragma once

// For the gcKernel benchmarks that run entities: the game and its system messages, made and
// torn down around a benchmark, with the fire pools the game's configuration file gives the
// fire manager. Main thread.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

// The game object the entities ask for their dynamic-instance pool, and the system messages
// as a game file gives them: one entry per message of an enumeration in the object table.
class BenchGameScope {
public:
    static constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;

    BenchGameScope()
    {
        gcConfiguration::Create();
        UseStoredFireBudgets();
        cMemAllocator& pool = *gcGame::GetGamePool().GetAllocator();
        if (pool.GetStart() == nullptr) {
            pool.AllocPoolMemory(kGamePoolBytes, nullptr);
        }
        gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        m_pMessages = gcEnumeration::New(&gcGame::GetGamePool(), nullptr);
        m_pMessages->SetGUID(cGUID(0xBE, 1));
        cManager::Add(m_pMessages);
        const cEnum* const names = cGetEnum(gcStateMessages::gcSystemMessage {});
        for (int n = 0; n < gcStateMessages::kNumSystemMessages; ++n) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&gcGame::GetGamePool(), m_pMessages);
            entry->SetName(names->GetEntryName(n));
            gcEnumEntryRef ref;
            m_pMessages->AddNew(entry, &ref);
        }
        game->SetSystemMessages(cHandleT<gcEnumeration>(m_pMessages));
        gcStateMessages::SetEnumeration(cHandleT<gcEnumeration>(m_pMessages));
    }
    ~BenchGameScope()
    {
        gcStateMessages::SetEnumeration({});
        delete m_pMessages;
        gcGame::DeleteGame();
        gcConfiguration::Uninitialize();
    }
    BenchGameScope(const BenchGameScope&) = delete;
    BenchGameScope& operator=(const BenchGameScope&) = delete;

private:
    // A configuration file's budgets are doubled as they are read, so the game's fire pools
    // are twice the defaults. The fire manager takes them at its first creation.
    static void UseStoredFireBudgets()
    {
        gcConfig& config = *gcConfig::Get();
        const cPropertyGroup& properties = *config.GetProperties();
        properties.FindProperty("Fire 1")->SetValue(config, 2u * config.GetFire1());
        properties.FindProperty("Fire 2")->SetValue(config, 2u * config.GetFire2());
    }

    gcEnumeration* m_pMessages = nullptr;
};
