#pragma once

// What the partial controller tests share: a fixture with state machines (StateMachineTest),
// an entity scope, and a model template whose mesh has the nodes "Root" and "Head", two
// look-at records ("Head" with its settings, "Eyes" without) and two partial animation
// slots; entities wearing it with one partial controller of a template the test sets up,
// and replication round trips of one controller. Main test thread.

#include "../EntityTestSupport.h"
#include "../../script/StateMachineTestSupport.h"

#include "eRuntime/model/DynamicMeshSample.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <vector>

class tPartialControllerTest : public StateMachineTest {
protected:
    static constexpr int kRootNode = 0;
    static constexpr int kHeadNode = 1;
    static constexpr int kHeadLookAt = 0; // has settings
    static constexpr int kEyesLookAt = 1; // an empty settings entry
    static constexpr int kPartialSlots = 2;
    static constexpr int kStreamBytes = 256;

    tPartialControllerTest()
    {
        m_mesh = MakeLive<eDynamicMesh>("Body Mesh");
        m_mesh->SetRadius(1.0f);
        cArray<eDynamicMeshNode>& nodes = m_mesh->EditNodes();
        nodes.SetSize(2, eDynamicMeshNode());
        nodes[kRootNode] = MakeNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity());
        nodes[kHeadNode] = MakeNode(kRootNode, "Head", mVec3(0.0f, 0.0f, 2.0f), mBasis::Identity());
        cArray<eDynamicMeshLookAt>& lookAts = m_mesh->EditLookAts();
        lookAts.SetSize(2, eDynamicMeshLookAt());
        lookAts[kHeadLookAt].name = cName("Head");
        lookAts[kHeadLookAt].node = kHeadNode;
        lookAts[kEyesLookAt].name = cName("Eyes");
        lookAts[kEyesLookAt].node = kHeadNode;
        m_modelTemplate = MakeLive<eDynamicModelTemplate>("Body Model");
        m_modelTemplate->SetMesh(cHandleT<eDynamicMesh>(m_mesh));
        m_modelTemplate->SetPartialAnimationControllerCount(kPartialSlots);
        m_modelTemplate->Reset(&m_pool, false);
        m_modelTemplate->GetLookAtTemplates().Set(kHeadLookAt,
                                                  eDynamicModelLookAtTemplate::New(&m_pool, m_modelTemplate));
    }

    // An entity template wearing the body model with one partial controller template of
    // class T, which the test may set up before it spawns an entity.
    template <class T>
    T* AddPartialTemplate(const char* name)
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, 0);
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_modelTemplate));
        T* const partialTemplate = T::New(m_scope.Pool(), entityTemplate);
        partialTemplate->SetStateMachine(cHandleT<gcStateMachine>(m_machine));
        entityTemplate->GetPartialControllers().Add(partialTemplate);
        return partialTemplate;
    }
    // An entity of controllerTemplate's entity template and its one partial controller.
    template <class C>
    C* Spawn(const gcPartialEntityControllerTemplate* controllerTemplate, const char* name)
    {
        gcEntityTemplate* const entityTemplate = static_cast<gcEntityTemplate*>(controllerTemplate->GetOwner());
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        EXPECT_EQ(entity->GetPartialControllerArray().GetSize(), 1);
        gcPartialEntityController* const partial = entity->GetPartialControllerArray()[0];
        EXPECT_TRUE(partial != nullptr && partial->IsA(C::Type()));
        return static_cast<C*>(partial);
    }

    // from's state written by a visitor of operation write, then read into to by read.
    static void Replicate(gcPartialEntityController& from, gcPartialEntityController& to,
                          gcReplicationVisitor::gcOperation write = gcReplicationVisitor::MemCardWrite,
                          gcReplicationVisitor::gcOperation read = gcReplicationVisitor::MemCardRead)
    {
        std::vector<uint8_t> bytes(kStreamBytes);
        cOutStream out(bytes.data(), kStreamBytes, false);
        gcReplicationVisitor writer(write);
        writer.SetMemCardStream(&out);
        from.Replicate(&writer);
        ASSERT_FALSE(out.HasBufferOverflowed());
        cInStream in(bytes.data(), out.NumBytesWritten());
        gcReplicationVisitor reader(read);
        reader.SetMemCardStream(&in);
        to.Replicate(&reader);
        EXPECT_FALSE(in.HasBufferOverflowed());
    }

    // One network pass of from's state to to, full or incremental, for no connection (so
    // every pass sends).
    static void SendNet(gcPartialEntityController& from, gcPartialEntityController& to, bool full)
    {
        std::vector<uint8_t> bytes(kStreamBytes);
        cOutStream out(bytes.data(), kStreamBytes, true);
        gcReplicationVisitor writer(gcReplicationVisitor::NetWriteDelta);
        writer.SetNetStream(&out, nwConnectionHandle(), full, false);
        from.Replicate(&writer);
        ASSERT_FALSE(out.HasBufferOverflowed());
        cInStream in(bytes.data(), kStreamBytes);
        gcReplicationVisitor reader(gcReplicationVisitor::NetRead);
        reader.SetNetStream(&in, nwConnectionHandle(), full, false);
        to.Replicate(&reader);
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset()) << "the reader takes what the writer wrote";
    }

    tEntityScope m_scope;
    gcStateMachine* m_machine = Machine("Partial");
    gcState* m_idle = State(m_machine, "Idle");
    eDynamicMesh* m_mesh = nullptr;
    eDynamicModelTemplate* m_modelTemplate = nullptr;
};
