#pragma once

// cSList: an intrusive singly linked list named by its head, whose members join at the
// front, as the renderer's static program objects and constant blocks keep themselves
// listed. A member holds its own next link. Not locked: the owner of the head serialises
// changes.

template <class T, T* T::*Next>
struct cSList {
    static void PushFront(T*& head, T* member)
    {
        member->*Next = head;
        head = member;
    }

    // Leaves the list; nothing for a member that is not in it.
    static void Remove(T*& head, T* member)
    {
        for (T** link = &head; *link != nullptr; link = &((*link)->*Next)) {
            if (*link == member) {
                *link = member->*Next;
                member->*Next = nullptr;
                return;
            }
        }
    }
};
