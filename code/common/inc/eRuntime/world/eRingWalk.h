#pragma once

// eRingWalk: a walk over one of the world's rings (a cRing) that survives members leaving
// while it runs. The world's culls and queries hand control to geometry and volumes in
// the middle of a walk, and those may leave a list or be destroyed; every unlink goes
// through Remove, which steps each walk in progress past the member first, so a member
// that left is never reached. Members that join during a walk come after its last member
// and are not visited. Walks live on the stack and nest (a cull inside a cull); the walks
// in progress form one chain per ring kind. Main thread only.

#include "cFoundation/container/cRing.h"

template <class T, class Links>
class eRingWalk {
public:
    using Ring = cRing<T, Links>;

    // From head to the member before it, as the ring stands now.
    explicit eRingWalk(T* head)
        : m_pNext(head)
        , m_pLast(head != nullptr ? Links::Prev(*head) : nullptr)
        , m_pOuter(s_pInnermost)
    {
        s_pInnermost = this;
    }
    ~eRingWalk() { s_pInnermost = m_pOuter; }
    eRingWalk(const eRingWalk&) = delete;
    eRingWalk& operator=(const eRingWalk&) = delete;

    // The next member, null once the walk is through.
    T* Step()
    {
        T* const member = m_pNext;
        if (member != nullptr) {
            m_pNext = member == m_pLast ? nullptr : Links::Next(*member);
        }
        return member;
    }

    // Leaves the ring of head (Ring::Remove) after every walk in progress stepped past it.
    static void Remove(T*& head, T* member)
    {
        if (!Ring::IsLinked(*member)) {
            return;
        }
        for (eRingWalk* walk = s_pInnermost; walk != nullptr; walk = walk->m_pOuter) {
            walk->Forget(member);
        }
        Ring::Remove(head, member);
    }

private:
    // Members are only ever removed during a walk, so the last one stays ahead of (or is)
    // the next one, and a removed last one is replaced by its predecessor.
    void Forget(const T* member)
    {
        if (m_pNext == nullptr) {
            return;
        }
        if (member == m_pNext) {
            m_pNext = member == m_pLast ? nullptr : Links::Next(*member);
        } else if (member == m_pLast) {
            m_pLast = Links::Prev(*member);
        }
    }

    T* m_pNext; // null: through
    T* m_pLast;
    eRingWalk* m_pOuter; // the walk this one runs inside, if any

    static inline eRingWalk* s_pInnermost = nullptr;
};
