#pragma once

// Burning dynamic objects for the tests: a fixture with the fire manager created (out of the
// editor), a wooden material (ignition 10, cooldown 1, maximum 100), a container template of
// health 100 whose flame templates "Trunk", "Branch" and "Twig" (entries 0 to 2; heat 2,
// radius 0.5, ignite delay 4) pick the mesh nodes, and crates: entities at a place whose
// model's mesh has the nodes asked for, with the template's container, active. A handler of
// a crate's own logs a system message with a tag.

#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFireContDynamicObjMgr.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/script/gcMessageHandler.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using DynObjNode = gcFireContDynamicObj::gcFireNodeDynObj;

// One mesh node: its name, its mesh parent (-1 for a root) and its place in the parent.
struct tMeshNode {
    const char* name;
    int parent;
    mVec3 pos;
};

// Trunk01 above the origin, Branch01 and Twig01 a metre on along x each.
inline std::vector<tMeshNode> TreeNodes()
{
    return {
        {"Trunk01", -1, mVec3(0.0f, 0.0f, 1.0f)},
        {"Branch01", 0, mVec3(1.0f, 0.0f, 0.0f)},
        {"Twig01", 1, mVec3(1.0f, 0.0f, 0.0f)},
    };
}

class DynObjFireTest : public StateMachineTest {
protected:
    DynObjFireTest()
    {
        tEventLog::s_lines.clear();
        g_FireMgr.Create();
        g_FireMgr.SetVariable(gcFireMgr::kIsInEditor, 0.0f);
        SetMaterial(10.0f, 1.0f, 100.0f);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        SetTemplate("Health", 100.0f);
        for (const char* name : {"Trunk", "Branch", "Twig"}) {
            AddFlameTemplate(name, 2.0f, 0.5f);
        }
    }

    gcFireContDynamicObjMgr& Manager()
    {
        return *static_cast<gcFireContDynamicObjMgr*>(g_FireMgr.GetManager(gcFireCont::kDynamicObject));
    }

    void SetMaterial(float ignition, float cooldown, float maxTemp)
    {
        const cPropertyGroup& properties = *m_material->GetProperties();
        properties.FindProperty("Ignition Temp")->SetValue(*m_material, ignition);
        properties.FindProperty("Cooldown Rate")->SetValue(*m_material, cooldown);
        properties.FindProperty("Max Temp")->SetValue(*m_material, maxTemp);
    }

    template <class V>
    void SetTemplate(const char* property, V value)
    {
        m_template->GetProperties()->FindProperty(property)->SetValue(*m_template, value);
    }

    // A flame template of heat and radius for the nodes named name and two characters more,
    // appended to the template's list; ignite delay 4, no damage.
    gcFlameDynObjTemplate* AddFlameTemplate(const char* name, float heat, float radius)
    {
        gcFlameDynObjTemplate* const flame = MakeLive<gcFlameDynObjTemplate>(name);
        flame->SetNodeName(cName(name));
        const cPropertyGroup& properties = *flame->GetProperties();
        properties.FindProperty("Heat")->SetValue(*flame, heat);
        properties.FindProperty("Radius")->SetValue(*flame, radius);
        properties.FindProperty("Ignite Delay")->SetValue(*flame, 4.0f);
        auto& list = m_template->GetFlameTemplates();
        list.SetSize(list.GetSize() + 1, cHandleT<gcFlameDynObjTemplate>(flame));
        return flame;
    }

    static void SetFlameValue(gcFlameDynObjTemplate& flame, const char* property, float value)
    {
        flame.GetProperties()->FindProperty(property)->SetValue(flame, value);
    }

    gcFlameDynObjTemplate* FlameTemplate(int entry) { return m_template->GetFlameTemplates()[entry].Get(); }

    // An active entity at at whose model's mesh has nodes, with the template's container.
    gcEntity* Crate(const std::vector<tMeshNode>& nodes, const mVec3& at = mVec3(0.0f, 0.0f, 0.0f))
    {
        eDynamicMesh* const mesh = MakeLive<eDynamicMesh>("Mesh");
        cArray<eDynamicMeshNode>& meshNodes = mesh->EditNodes();
        meshNodes.SetSize(int(nodes.size()), eDynamicMeshNode());
        for (size_t i = 0; i < nodes.size(); ++i) {
            meshNodes[int(i)].name = cName(nodes[i].name);
            meshNodes[int(i)].parent = nodes[i].parent;
            meshNodes[int(i)].restPos = nodes[i].pos;
        }
        m_model = MakeLive<eDynamicModelTemplate>("Model");
        m_model->SetMesh(cHandleT<eDynamicMesh>(mesh));
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate("Crate", 0);
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_model));
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, "Crate");
        entity->SetLocalToWorld(mOCS(at, mBasis::Identity()));
        entityTemplate->SetFireContTemplate(cHandle(m_template));
        entity->Reset(m_scope.Pool(), true);
        entity->Activate(true);
        return entity;
    }

    static gcFireContDynamicObj& FireOf(gcEntity* entity)
    {
        gcFireCont* const container = entity->GetFireCont();
        EXPECT_NE(container, nullptr);
        EXPECT_TRUE(container->IsA(gcFireContDynamicObj::Type()));
        return *static_cast<gcFireContDynamicObj*>(container);
    }

    // The entity's own handler of message runs a logging action tagged tag.
    void Listen(gcEntity* entity, gcStateMessages::gcSystemMessage message, const char* tag,
                std::function<void()> hook = {})
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), tag, std::move(hook));
        entity->GetMessageHandlers().Add(handler);
    }

    tEntityScope m_scope;
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcFireContDynamicObjTemplate* m_template = MakeLive<gcFireContDynamicObjTemplate>("Crate Fire");
    eDynamicModelTemplate* m_model = nullptr; // the last crate's
};
