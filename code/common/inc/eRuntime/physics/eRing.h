#pragma once

// eRing: the circular, doubly linked rings the broadphase keeps its members in (the pairs
// of its awake and sleeping rings, the bodies of a box-tree node): insertion just before
// the head, so that a walk from the head meets the members in insertion order; removal;
// the walk; and a merge sort. Links names a member's own links: static Next(m), Prev(m)
// and Set(m, prev, next); a member in no ring has null links. A ring owns nothing. Main
// thread only.

template <class T, class Links>
class eRing {
public:
    static void LinkBefore(T** head, T* member)
    {
        if (*head == nullptr) {
            Links::Set(member, member, member);
            *head = member;
            return;
        }
        T* const last = Links::Prev(*head);
        Links::Set(member, last, *head);
        Links::Set(last, Links::Prev(last), member);
        Links::Set(*head, member, Links::Next(*head));
    }

    static void Unlink(T** head, T* member)
    {
        T* const prev = Links::Prev(member);
        T* const next = Links::Next(member);
        if (next == member) {
            *head = nullptr;
        } else {
            Links::Set(prev, Links::Prev(prev), next);
            Links::Set(next, prev, Links::Next(next));
            if (*head == member) {
                *head = next;
            }
        }
        Links::Set(member, nullptr, nullptr);
    }

    // Each member from head on, until visit(member) returns false. visit must not unlink
    // the member after the one it is given.
    template <class Visit>
    static void ForEach(T* head, Visit&& visit)
    {
        for (T* member = head; member != nullptr;) {
            T* const after = Links::Next(member);
            if (!visit(member)) {
                return;
            }
            member = after == head ? nullptr : after;
        }
    }

    // Bottom-up merge sort: runs of 1, 2, 4, ... are merged pairwise from the head until one
    // run remains. A merge takes from the first run only when its member is strictly less
    // than the second run's, so of two equal members the second run's comes first. Returns
    // the new head, the least member.
    template <class Less>
    static T* Sort(T* head, Less&& less)
    {
        if (head == nullptr) {
            return nullptr;
        }
        T* const last = Links::Prev(head);
        Links::Set(last, Links::Prev(last), nullptr); // open the ring
        T* list = head;
        int run = 1;
        while (MergeRuns(&list, run, less) > 1) {
            run *= 2;
        }
        // Close the ring again, with the previous links to match.
        T* prev = nullptr;
        for (T* member = list; member != nullptr; member = Links::Next(member)) {
            Links::Set(member, prev, Links::Next(member));
            prev = member;
        }
        Links::Set(prev, Links::Prev(prev), list);
        Links::Set(list, prev, Links::Next(list));
        return list;
    }

private:
    static void SetNext(T* member, T* next) { Links::Set(member, Links::Prev(member), next); }

    // One pass over the open list: each two neighbouring runs become one. Returns the
    // merges made; one means the list is sorted.
    template <class Less>
    static int MergeRuns(T** list, int run, Less& less)
    {
        T* first = *list;
        T* tail = nullptr;
        int merges = 0;
        while (first != nullptr) {
            ++merges;
            T* second = first;
            int firstSize = 0;
            for (; firstSize < run && second != nullptr; ++firstSize) {
                second = Links::Next(second);
            }
            int secondSize = run;
            while (firstSize > 0 || (secondSize > 0 && second != nullptr)) {
                const bool fromFirst = firstSize > 0 && (secondSize == 0 || second == nullptr || less(*first, *second));
                T* const taken = fromFirst ? first : second;
                if (fromFirst) {
                    first = Links::Next(first);
                    --firstSize;
                } else {
                    second = Links::Next(second);
                    --secondSize;
                }
                if (tail == nullptr) {
                    *list = taken;
                } else {
                    SetNext(tail, taken);
                }
                tail = taken;
            }
            first = second;
        }
        SetNext(tail, nullptr);
        return merges;
    }
};

// The links of a member that belongs to one ring at a time. The place in the ring belongs to
// the object holding the links: a copy starts in no ring, and assigning to a linked member
// keeps its place.
template <class T>
struct eRingLinks {
    T* prev = nullptr;
    T* next = nullptr;
    eRingLinks() = default;
    eRingLinks(const eRingLinks&) {}
    eRingLinks& operator=(const eRingLinks&) { return *this; }
};
