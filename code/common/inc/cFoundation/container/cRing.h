#pragma once

// cRing: the intrusive ring (a circular doubly linked list, named by its head) that the
// object table's bins, the list subscribers and the engine's device registrars keep their
// members in. A member holds its own links, both null while it is in no ring. Not locked:
// the owner of the head serialises changes.

template <class T, T* T::*Next, T* T::*Prev>
struct cRing {
    static bool IsLinked(const T& member) { return member.*Next != nullptr; }

    // Joins the ring's end, just before head, or starts the ring. Nothing for a member that
    // is in a ring already.
    static void Append(T*& head, T* member)
    {
        if (IsLinked(*member)) {
            return;
        }
        if (head == nullptr) {
            member->*Next = member;
            member->*Prev = member;
            head = member;
            return;
        }
        T* const last = head->*Prev;
        member->*Prev = last;
        member->*Next = head;
        last->*Next = member;
        head->*Prev = member;
    }

    // Leaves the ring; its next member becomes the head when member was. Nothing for a member
    // in no ring.
    static void Remove(T*& head, T* member)
    {
        if (!IsLinked(*member)) {
            return;
        }
        if (member->*Next == member) {
            head = nullptr;
        } else {
            (member->*Prev)->*Next = member->*Next;
            (member->*Next)->*Prev = member->*Prev;
            if (head == member) {
                head = member->*Next;
            }
        }
        member->*Next = nullptr;
        member->*Prev = nullptr;
    }
};
