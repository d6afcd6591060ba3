#include "eRuntime/physics/eCollisionPair.h"

#include "eRuntime/physics/eRigidBodyState.h"

eCollisionPair::eCollisionPair() : m_pBodyA(nullptr), m_pBodyB(nullptr) {}

eCollisionPair::eCollisionPair(eRigidBodyState* a, eRigidBodyState* b) : m_pBodyA(a), m_pBodyB(b) {}

eCollisionPair::eCollisionPair(eRigidBodyState* a, eRigidBodyState* b, uint16_t primitive)
    : m_pBodyA(a), m_pBodyB(b), m_primitive(primitive)
{
}

eCollisionPair::eCollisionPair(eRigidBodyState* a, const eGeom* staticGeom, const eShape* staticShape, uint16_t primitive)
    : m_pBodyA(a), m_pBodyB(nullptr), m_pStaticGeom(staticGeom), m_pStaticShape(staticShape), m_primitive(primitive)
{
}

bool eCollisionPair::operator<(const eCollisionPair& other) const
{
    if (m_pBodyA != other.m_pBodyA) {
        return eRigidBodyState::Precedes(m_pBodyA, other.m_pBodyA);
    }
    if (m_pBodyB != other.m_pBodyB) {
        return eRigidBodyState::Precedes(m_pBodyB, other.m_pBodyB);
    }
    if (m_pStaticGeom != other.m_pStaticGeom) {
        return reinterpret_cast<uintptr_t>(m_pStaticGeom) < reinterpret_cast<uintptr_t>(other.m_pStaticGeom);
    }
    return m_primitive < other.m_primitive;
}

void eCollisionPair::SetFlagsOnOff(unsigned int on, unsigned int off)
{
    m_flags = static_cast<uint16_t>((m_flags & ~off) | on);
}

eRigidBodyState* eCollisionPair::GetOtherBody(const eRigidBodyState* body) const
{
    return body == m_pBodyA ? m_pBodyB : m_pBodyA;
}

eCollisionPair* eCollisionPair::GetNext(const eRigidBodyState* body) const { return LinksOf(body).next; }

eCollisionPair* eCollisionPair::GetPrev(const eRigidBodyState* body) const { return LinksOf(body).prev; }

void eCollisionPair::SetLinks(const eRigidBodyState* body, eCollisionPair* prev, eCollisionPair* next)
{
    eRingLinks& links = LinksOf(body);
    links.prev = prev;
    links.next = next;
}

eCollisionPair::eRingLinks& eCollisionPair::LinksOf(const eRigidBodyState* body)
{
    return body == m_pBodyA ? m_linksA : m_linksB;
}

const eCollisionPair::eRingLinks& eCollisionPair::LinksOf(const eRigidBodyState* body) const
{
    return body == m_pBodyA ? m_linksA : m_linksB;
}

void eCollisionPair::GetUnembedVelocity(const eRigidBodyState* a, const eRigidBodyState* b,
                                        const mVec3& /*armA*/, const mVec3& /*armB*/, mVec3* out)
{
    const mVec3 zero(0.0f);
    const auto velocityOf = [&](const eRigidBodyState* body) -> const mVec3& {
        return (body->GetFlags() & eRigidBodyState::kSimulated) != 0 ? body->GetUnembedVelocity() : zero;
    };
    *out = velocityOf(a);
    if (b != nullptr) {
        out->Sub(*out, velocityOf(b));
    }
}
