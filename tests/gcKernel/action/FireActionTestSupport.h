#pragma once

// For the fire actions' tests: the fire manager built inside a game, with nothing left of a
// test in it afterwards (delayed requests run out, the map's lists emptied, no surface
// templates); a fire volume filed in the object table; a script frame whose initiator is a
// chosen object, so that the actions' "<Initiator>" references find it. Main test thread.

#include "ScriptDataTestSupport.h"
#include "ui/UITestSupport.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"

#include "cFoundation/io/cWriteBlock.h"

#include <memory>
#include <vector>

class tFireActionTest : public ScriptDataTest {
protected:
    tFireActionTest() { g_FireMgr.Create(); }
    ~tFireActionTest() override
    {
        while (g_FireMgr.GetRequestCount() > 0) {
            Step(1000.0f);
        }
        g_FireMgr.RegisterSurfaces({});
        g_FireMgr.OnMapEnded();
        for (auto it = m_filed.rbegin(); it != m_filed.rend(); ++it) {
            delete *it;
        }
    }

    // A new T filed in the object table under a GUID of its own, so that handles find it;
    // deleted when the test ends.
    template <class T>
    T* MakeFiled()
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetGUID(cGUID(0xF1A3u, static_cast<uint32_t>(m_filed.size() + 1)));
        EXPECT_TRUE(cManager::Add(object));
        m_filed.push_back(object);
        return object;
    }

    static void Step(float seconds) { g_FireMgr.Update(cTimeValue::FromSeconds(seconds)); }

    // A running script's frame, with initiator as its initiator, while the pointer lives.
    std::unique_ptr<gcEvent::gcStack> RunWith(cBase* initiator)
    {
        SetParticipants({initiator});
        return std::make_unique<gcEvent::gcStack>(nullptr, m_params, m_data);
    }

    // The bytes of action's own block of version with the action block, then what fields
    // writes: a block written by hand, as older or broken files hold it.
    template <class Fields>
    Bytes HandWritten(const gcAction& action, unsigned int version, Fields&& fields)
    {
        return WriteDataFile(m_folder.Path("hand.dat"), [&](cFile& file) {
            cWriteBlock block(file, version);
            action.gcAction::Write(file);
            fields(block);
        });
    }
    // Reads the file HandWritten made into action; the read's answer.
    static bool ReadHandWritten(const std::string& path, cBase& action)
    {
        cFile file;
        EXPECT_TRUE(file.Open(path.c_str()));
        return action.Read(file, cMemPool::GetPoolFromPtr(&action));
    }
    bool ReadHandWritten(cBase& action) { return ReadHandWritten(m_folder.Path("hand.dat"), action); }

    tGameScope m_game;
    std::vector<cObject*> m_filed;
    gcFireVolume* m_volume = MakeFiled<gcFireVolume>();
};
