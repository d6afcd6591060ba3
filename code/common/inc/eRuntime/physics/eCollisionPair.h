#pragma once

// eCollisionPair: a potential contact between two bodies, linked into the pair ring of
// each of its bodies. So far only those links and the relative unembedding velocity that
// the solver asks of two bodies; the pair's tests, contacts and impulses come with the
// collision step. The broadphase owns its pairs; a pair owns neither body. Main thread only.

class eRigidBodyState;
class mVec3;

class eCollisionPair {
public:
    // b is null for a pair with static geometry. Linked into no ring.
    eCollisionPair(eRigidBodyState* a, eRigidBodyState* b) : m_pBodyA(a), m_pBodyB(b) {}

    eRigidBodyState* GetBodyA() const { return m_pBodyA; }
    eRigidBodyState* GetBodyB() const { return m_pBodyB; }
    // The body of the pair that is not body; null for body B of a static pair.
    eRigidBodyState* GetOtherBody(const eRigidBodyState* body) const;

    // The links of body's ring (body must be A or B of this pair).
    eCollisionPair* GetNext(const eRigidBodyState* body) const;
    eCollisionPair* GetPrev(const eRigidBodyState* body) const;
    void SetLinks(const eRigidBodyState* body, eCollisionPair* prev, eCollisionPair* next);

    // out = a's unembedding velocity when a is simulated, else zero, less b's when b is given
    // and simulated. The contact offsets are not used: unembedding moves whole bodies.
    static void GetUnembedVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3* offsetA,
                                   const mVec3* offsetB, mVec3* out);

private:
    struct eRingLinks {
        eCollisionPair* next = nullptr;
        eCollisionPair* prev = nullptr;
    };

    eRingLinks& LinksOf(const eRigidBodyState* body);
    const eRingLinks& LinksOf(const eRigidBodyState* body) const;

    eRigidBodyState* m_pBodyA;
    eRigidBodyState* m_pBodyB;
    eRingLinks m_linksA;
    eRingLinks m_linksB;
};
