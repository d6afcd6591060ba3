#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/system/eConfigBase.h"

namespace {

int ConfiguredTreeNodes()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetCollisionTreeNodes() : eBroadphase::kDefaultTreeNodes;
}

} // namespace

eBroadphase::eBroadphase()
    : m_allocator(ConfiguredTreeNodes())
{
    m_tree.SetAllocator(&m_allocator);
}

eBroadphase::~eBroadphase()
{
    m_tree.Flatten();
    const auto* const root = m_tree.GetRootNode();
    while (root != nullptr && root->objects != nullptr) {
        RemoveRigidBody(root->objects);
    }
}

void eBroadphase::AddRigidBody(eRigidBodyState* body)
{
    if (body->IsInBroadphase()) {
        return;
    }
    m_tree.AddObject(body, true);
    if (body->IsInBroadphase()) {
        ++m_nBodies;
    }
}

void eBroadphase::RemoveRigidBody(eRigidBodyState* body)
{
    body->SetFlagsOnOff(0, eRigidBodyState::kInWorld);
    if (body->IsInBroadphase()) {
        m_tree.RemoveObject(body, true);
        --m_nBodies;
    }
    body->InvalidatePairs();
}

void eBroadphase::UpdateRigidBody(eRigidBodyState* body)
{
    m_tree.UpdateObject(body);
}
