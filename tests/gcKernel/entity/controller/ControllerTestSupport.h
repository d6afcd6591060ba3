#pragma once

// What the controller tests share:
// - tControllerTest: a fixture with state machines and script data (StateMachineTest), an
//   entity scope and a world, and a model template whose mesh has a root node "Root" and a
//   child "Hand"; entity templates that use it, root-motion animations, paths and active
//   navigation meshes, all in the object table so that their handles resolve.
// - tControllerAccess: calls a controller's protected movement operations and its physics
//   controller choice, as its subclasses do from their Move.
// Main test thread.

#include "../EntityTestSupport.h"
#include "../../script/StateMachineTestSupport.h"

#include "eRuntime/model/DynamicMeshSample.h"
#include "eRuntime/nav/NavMeshTestSupport.h"
#include "eRuntime/nav/PathTestSupport.h"
#include "support/AnimationTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

// The protected movement operations of any controller, and its physics controller choice.
class tControllerAccess {
public:
    static void ApplyMovement(gcEntityController& c, cTimeValue step, mOCS* frame)
    {
        (c.*&tProtected::ApplyMovement)(step, frame);
    }
    static void UpdateLocalToWorld(gcEntityController& c, cTimeValue step, mOCS* frame, mVec3* hpr)
    {
        (c.*&tProtected::UpdateLocalToWorld)(step, frame, hpr);
    }
    static void HandleHPRChange(gcEntityController& c, mVec3* hpr, cTimeValue step)
    {
        (c.*&tProtected::HandleHPRChange)(hpr, step);
    }
    static void HandleFollowPath(gcEntityController& c, cTimeValue step) { (c.*&tProtected::HandleFollowPath)(step); }
    static void HandleHeightOnPath(const gcEntityController& c, mVec3* position)
    {
        (c.*&tProtected::HandleHeightOnPath)(position);
    }
    static void HandleNextAnimation(gcEntityController& c, cTimeValue step)
    {
        (c.*&tProtected::HandleNextAnimation)(step);
    }
    static void SetPhysicsController(gcEntityController& c, const cType* type)
    {
        (c.*&tProtected::SetPhysicsController)(type);
    }
    static void ReleasePhysicsController(gcEntityController& c) { (c.*&tProtected::ReleasePhysicsController)(); }
    // Root motion and the desired headings applied, as a simple controller's Move does.
    static void Step(gcEntityController& c, cTimeValue step)
    {
        mOCS frame;
        UpdateLocalToWorld(c, step, &frame, nullptr);
        ApplyMovement(c, step, &frame);
    }

private:
    // Names the protected operations; never made.
    class tProtected : public gcEntityController {
    public:
        using gcEntityController::ApplyMovement;
        using gcEntityController::HandleFollowPath;
        using gcEntityController::HandleHeightOnPath;
        using gcEntityController::HandleHPRChange;
        using gcEntityController::HandleNextAnimation;
        using gcEntityController::ReleasePhysicsController;
        using gcEntityController::SetPhysicsController;
        using gcEntityController::UpdateLocalToWorld;
    };
};

class tControllerTest : public StateMachineTest {
protected:
    static constexpr int kRootNode = 0;
    static constexpr int kHandNode = 1;

    tControllerTest()
    {
        m_mesh = MakeLive<eDynamicMesh>("Walker Mesh");
        m_mesh->SetRadius(1.0f);
        cArray<eDynamicMeshNode>& nodes = m_mesh->EditNodes();
        nodes.SetSize(2, eDynamicMeshNode());
        nodes[kRootNode] = MakeNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity());
        nodes[kHandNode] = MakeNode(kRootNode, "Hand", mVec3(0.5f, 0.0f, 1.0f), mBasis::Identity());
        m_modelTemplate = MakeLive<eDynamicModelTemplate>("Walker Model");
        m_modelTemplate->SetMesh(cHandleT<eDynamicMesh>(m_mesh));
        m_modelTemplate->Reset(&m_pool, false); // what it makes goes with it, after the entities
    }

    // An entity template of `controllers` test controllers (tTestController) wearing the
    // walker model.
    gcEntityTemplate* MakeWalkerTemplate(const char* name, int controllers = 1)
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, controllers);
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_modelTemplate));
        return entityTemplate;
    }
    // Appends a controller template of class T to entityTemplate's "Controllers".
    template <class T>
    T* AddController(gcEntityTemplate& entityTemplate)
    {
        T* const controllerTemplate = T::New(m_scope.Pool(), &entityTemplate);
        entityTemplate.GetControllers().Add(controllerTemplate);
        return controllerTemplate;
    }
    // A placed entity of entityTemplate at frame, in the world with its initial controller
    // selected.
    gcEntity* Spawn(gcEntityTemplate* entityTemplate, const char* name, const mOCS& frame = mOCS::Identity())
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        entity->GetModel().SetLocalToWorld(frame);
        entity->AddToWorld(&m_world);
        entity->SnapTo(frame, true);
        return entity;
    }

    // A looping (or not) animation of length ticks (a multiple of 20) that moves nothing.
    eAnimation* Animation(const char* name, int length, bool looping)
    {
        eAnimation* const animation = MakeLive<eAnimation>(name);
        animation->SetFrameLength(cTimeValue(20));
        animation->SetNumFrames(length / 20 + 1);
        SetProperty(*animation, "Looping", looping);
        return animation;
    }
    // A looping (or not) animation of ticks length whose root node moves by displacement
    // and turns by degrees about z, evenly.
    eAnimation* MakeRootMotion(const mVec3& displacement, float degrees, int ticks, bool looping = true)
    {
        StoredAnimation stored;
        stored.frameLength = ticks;
        stored.frames = 2;
        stored.looping = looping;
        stored.positionScale = 1.0f / 256.0f;
        stored.nodeFlags = {eAnimation::kNode_NoScale,
            uint8_t(eAnimation::kNode_OneRotationKey | eAnimation::kNode_OnePositionKey | eAnimation::kNode_NoScale)};
        stored.rotationKeys = {StoredAnimation::RotationZ(0.0f), StoredAnimation::RotationZ(degrees),
            StoredAnimation::RotationZ(0.0f)};
        stored.positionKeys = {stored.Position(mVec3(0.0f, 0.0f, 0.0f)), stored.Position(displacement),
            stored.Position(mVec3(0.5f, 0.0f, 1.0f))};
        eAnimation* const animation = MakeLive<eAnimation>("Root Motion");
        EXPECT_TRUE(WriteThenReadInOuterBlock(
            m_folder.Path("motion.anm"), [&](cFile& file) { stored.Write(file); },
            [&](cFile& file) { return animation->Read(file, nullptr); }));
        return animation;
    }
    // A path read from stored.
    ePath* MakePath(const StoredPath& stored)
    {
        ePath* const path = MakeLive<ePath>("Walk Path");
        EXPECT_TRUE(ReadPath(m_folder, *path, stored));
        return path;
    }
    // An active navigation mesh read from stored; it leaves the active meshes when the
    // fixture goes.
    eNavMesh* MakeNavMesh(const StoredNavMesh& stored)
    {
        eNavMesh* const mesh = MakeLive<eNavMesh>("Walk Mesh");
        EXPECT_TRUE(ReadNavMesh(m_folder, *mesh, stored));
        mesh->Activate(true);
        return mesh;
    }

    static gcEntityControllerCommonState& Common(const gcEntity& entity)
    {
        return *entity.GetCommonControllerState();
    }
    static bool HasFlag(const gcEntity& entity, uint32_t flag)
    {
        return (entity.GetCommonControllerState()->m_nFlags & flag) != 0;
    }
    static mOCS FrameAt(const mVec3& position, float heading = 0.0f)
    {
        mOCS frame = mOCS::Identity();
        frame.origin = position;
        frame.basis.SetHPR(heading, 0.0f, 0.0f);
        return frame;
    }

    eDynamicMesh* m_mesh = nullptr;
    eDynamicModelTemplate* m_modelTemplate = nullptr;
    eWorld m_world;
    tEntityScope m_scope;
};
