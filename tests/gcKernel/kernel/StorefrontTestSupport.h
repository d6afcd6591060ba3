#pragma once

// A storefront session for the tests of the storefront link and the achievements: the
// account in the test's own folder, the link shut down at the end so the next test starts
// from nothing signed in and nothing unlocked.

#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/kernel/gcStorefrontLink.h"

#include "storefront/osStorefront.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class StorefrontSession : public testing::Test {
protected:
    ~StorefrontSession() override { gcStorefrontLink::Shutdown(); }

    // Shuts the link down, injects faults, signs in (waiting at most wait ms), requests the
    // user's achievements and lets one frame deliver them; the request's result.
    bool Start(uint32_t faults = 0, int wait = 1000)
    {
        gcStorefrontLink::Shutdown();
        gcStorefrontLink::SetStorefrontFaults(faults);
        gcStorefrontLink::SignIn(Folder().c_str(), wait);
        const bool requested = eAchievementSystem::RequestUserStatsAndAchievements();
        gcStorefrontLink::ProcessData();
        return requested;
    }

    // Start on a new account: nothing unlocked in earlier runs.
    bool StartAnew(uint32_t faults = 0)
    {
        gcStorefrontLink::Shutdown();
        std::filesystem::remove_all(Folder());
        return Start(faults);
    }

    std::string Folder() const { return m_folder.Path("account"); }
    std::string AccountText() const
    {
        const Bytes bytes = ReadFileBytes(m_folder.Path("account/storefront.txt"));
        return std::string(bytes.begin(), bytes.end());
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
};
