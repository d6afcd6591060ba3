#pragma once

// What the tests of the camera reference and the camera values share: the five viewports
// built (their cameras are what the references name), entities of a player slot with a
// chosen viewport, and a running event with an initiator. The players and the cameras'
// manager entities are put back afterwards.

#include "ScriptDataTestSupport.h"

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcViewport.h"

#include <gtest/gtest.h>

class CameraReferenceTest : public ScriptDataTest {
protected:
    CameraReferenceTest()
    {
        EXPECT_TRUE(gcViewport::ConstructAll());
        ResetPlayers();
    }
    ~CameraReferenceTest() override
    {
        for (int i = 0; i < gcViewport::kNumViewports; ++i) {
            Camera(i)->SetManagerEntity(cHandleT<gcEntity>());
        }
        gcViewport::ResetAll();
        ResetPlayers();
    }

    static void ResetPlayers()
    {
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }

    // The camera of viewport 0 to 4.
    static gcCamera* Camera(int viewport) { return &gcViewport::Get(viewport)->GetCamera(); }

    // An entity of player slot 1, whose viewport becomes viewport (-1 for none).
    gcEntity* PlayerEntity(const char* name, int viewport)
    {
        gcEntity* const entity = MakeLive<gcEntity>(name);
        entity->SetPlayerIndex(1);
        gcPlayer::Get(1)->SetViewport(viewport);
        return entity;
    }

    // What run() gives while an event runs with initiator as its first participant.
    template <class F>
    auto WithInitiator(cBase* initiator, F&& run)
    {
        SetParticipants({initiator});
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return run();
    }
};
