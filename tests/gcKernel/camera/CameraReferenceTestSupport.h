#pragma once

// What the tests of the camera reference and the camera values share: the five viewports
// built (their cameras are what the references name), entities of a player slot with a
// chosen viewport, entities that hear the cameras' messages, and a running event with an
// initiator. The players and the cameras' manager entities are put back afterwards.

#include "ScriptDataTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/ui/gcViewport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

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

    // An entity of a template without controllers, whose own handler of message runs hook
    // (the cameras send it their messages when it is their target or manager).
    gcEntity* Listener(const char* name, gcStateMessages::gcSystemMessage message, std::function<void()> hook)
    {
        gcEntity* const entity = m_scope.MakeEntity(m_scope.MakeTemplate(name, 0), name);
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), name, std::move(hook));
        entity->GetMessageHandlers().Add(handler);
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

    tEntityScope m_scope;
};
