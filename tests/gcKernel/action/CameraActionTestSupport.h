#pragma once

// What the camera actions' tests share: the five viewports, two entities ("Hero" as the
// running event's initiator, "Guide" as its first participant), placed points, actions made
// on viewport 1's camera and deleted with the fixture, their evaluation inside the event's
// frame, and their text. Main test thread.

#include "../ScriptTestSupport.h"
#include "../entity/EntityTestSupport.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

class CameraActionTest : public ScriptTest {
protected:
    CameraActionTest() { gcViewport::ConstructAll(); }
    ~CameraActionTest() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            delete *it;
        }
        gcViewport::ResetAll();
    }

    // A new T on viewport 1's camera, deleted with the fixture.
    template <class T>
    T* Make()
    {
        T* const action = T::New(&m_pool, nullptr);
        action->GetCamera().SetCameraType(gcDesiredCamera::kViewport1);
        m_made.push_back(action);
        return action;
    }
    // The camera viewport 1 shows, which the actions Make gives name.
    static gcCamera& Camera() { return gcViewport::Get(0)->GetCamera(); }

    // A point at frame, filed in the object table so that handles to it resolve.
    ePoint* MakePoint(const mOCS& frame)
    {
        ePoint* const point = ePoint::New(&m_pool, nullptr);
        point->SetFrame(frame);
        point->SetGUID(cGUID(0xCA3u, static_cast<uint32_t>(m_made.size() + 1)));
        EXPECT_TRUE(cManager::Add(point));
        m_made.push_back(point);
        return point;
    }

    gcValNumber* Number(float value) { return gcValNumber::Make(&m_pool, value); }

    // The action's result, evaluated as the running event's action.
    float Run(const gcExpression& action)
    {
        const gcEvent::gcStack frame(nullptr, m_frameParams, m_frameData);
        return action.Evaluate();
    }

    static std::string Text(const gcExpression& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetTextRecursive(text);
        return line;
    }
    // The names of the records of object's own group that an editor offers now, in order.
    static std::vector<std::string> Offered(const cBase& object)
    {
        std::vector<std::string> names;
        for (const cPropertyDesc* d = object.GetProperties()->GetFirst(); d != nullptr; d = d->GetNext()) {
            if (d->IsApplicable(object)) {
                names.emplace_back(d->GetName());
            }
        }
        return names;
    }
    static std::string CameraText(const gcDesiredCamera& camera)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        camera.GetText(text);
        return line;
    }

    tEntityScope m_entities;
    gcEntity* const m_hero = m_entities.MakeEntity(m_entities.MakeTemplate("HeroTemplate"), "Hero");
    gcEntity* const m_guide = m_entities.MakeEntity(m_entities.MakeTemplate("GuideTemplate"), "Guide");

private:
    gcEventParams m_frameParams {m_hero, m_guide, nullptr};
    gcEventStackData m_frameData;
    std::vector<cBase*> m_made;
};
