#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/physics/eRigidBodyState.h"

eBroadphase::~eBroadphase()
{
    while (m_pFirst != nullptr) {
        RemoveRigidBody(m_pFirst);
    }
}

void eBroadphase::AddRigidBody(eRigidBodyState* body)
{
    if (body->IsInBroadphase()) {
        return;
    }
    mBox box;
    body->GetAABB(&box);
    if (m_pFirst == nullptr) {
        body->SetBroadphaseLinks(body, body);
        m_pFirst = body;
    } else {
        eRigidBodyState* const last = m_pFirst->GetBroadphasePrev();
        body->SetBroadphaseLinks(last, m_pFirst);
        last->SetBroadphaseLinks(last->GetBroadphasePrev(), body);
        m_pFirst->SetBroadphaseLinks(body, m_pFirst->GetBroadphaseNext());
    }
    ++m_nBodies;
}

void eBroadphase::RemoveRigidBody(eRigidBodyState* body)
{
    body->SetFlagsOnOff(0, eRigidBodyState::kInWorld);
    if (body->IsInBroadphase()) {
        eRigidBodyState* const prev = body->GetBroadphasePrev();
        eRigidBodyState* const next = body->GetBroadphaseNext();
        if (next == body) {
            m_pFirst = nullptr;
        } else {
            prev->SetBroadphaseLinks(prev->GetBroadphasePrev(), next);
            next->SetBroadphaseLinks(prev, next->GetBroadphaseNext());
            if (m_pFirst == body) {
                m_pFirst = next;
            }
        }
        body->SetBroadphaseLinks(nullptr, nullptr);
        --m_nBodies;
    }
    body->InvalidatePairs();
}
