#pragma once

// cRing: the intrusive ring (a circular doubly linked list, named by its head) that every
// ring of members is kept with, from the object table's bins to the physics world's pairs.
// A member holds its own links, both null while it is in no ring. Links says where they
// are: Links::Next(member) and Links::Prev(member) give references to them (cRingFields for
// two fields, cRingLinksField for one cRingLinks); a Links object with state (which of
// several link sets) is handed to each call. A member joins just before the head, so a walk
// from the head meets the members in the order they joined. A ring owns nothing and is not
// locked: the owner of the head serialises changes.

#include <type_traits>

// The links held in two pointer fields of the member: cRingFields<&T::m_pNext, &T::m_pPrev>.
template <auto NextField, auto PrevField>
struct cRingFields {
    template <class T>
    static auto& Next(T& member)
    {
        return member.*NextField;
    }
    template <class T>
    static auto& Prev(T& member)
    {
        return member.*PrevField;
    }
};

// Both links of a member that belongs to one ring at a time, as one field. The place in the
// ring belongs to the object holding the links: a copy starts in no ring, and assigning to a
// linked member keeps its place.
template <class T>
struct cRingLinks {
    T* prev = nullptr;
    T* next = nullptr;
    cRingLinks() = default;
    cRingLinks(const cRingLinks&) {}
    cRingLinks& operator=(const cRingLinks&) { return *this; }
};

// The links held in one cRingLinks field of the member: cRingLinksField<&T::m_ring>.
template <auto LinksField>
struct cRingLinksField {
    template <class T>
    static auto& Next(T& member)
    {
        return (member.*LinksField).next;
    }
    template <class T>
    static auto& Prev(T& member)
    {
        return (member.*LinksField).prev;
    }
};

template <class T, class Links>
class cRing {
public:
    static bool IsLinked(const T& member, const Links& links = Links()) { return links.Next(member) != nullptr; }

    // Joins the ring of place just before place. Nothing for a member that is in a ring
    // already.
    static void InsertBefore(T* place, T* member, const Links& links = Links())
    {
        if (IsLinked(*member, links)) {
            return;
        }
        T* const last = links.Prev(*place);
        links.Prev(*member) = last;
        links.Next(*member) = place;
        links.Next(*last) = member;
        links.Prev(*place) = member;
    }

    // Joins the ring's end, just before head, or starts the ring. Nothing for a member that
    // is in a ring already.
    static void Append(T*& head, T* member, const Links& links = Links())
    {
        if (head != nullptr) {
            InsertBefore(head, member, links);
            return;
        }
        if (IsLinked(*member, links)) {
            return;
        }
        links.Next(*member) = member;
        links.Prev(*member) = member;
        head = member;
    }

    // Leaves the ring; its next member becomes the head when member was. Nothing for a member
    // in no ring.
    static void Remove(T*& head, T* member, const Links& links = Links())
    {
        if (!IsLinked(*member, links)) {
            return;
        }
        T* const next = links.Next(*member);
        if (next == member) {
            head = nullptr;
        } else {
            T* const prev = links.Prev(*member);
            links.Next(*prev) = next;
            links.Prev(*next) = prev;
            if (head == member) {
                head = next;
            }
        }
        links.Next(*member) = nullptr;
        links.Prev(*member) = nullptr;
    }

    // Each member from head on along the next links, until visit(member) returns false (a
    // visit that returns nothing sees them all). A member's next is read after its visit, so
    // the members that join while the walk runs (at the end) are visited too; visit must not
    // unlink the member it is given.
    template <class Visit>
    static void ForEach(T* head, Visit&& visit, const Links& links = Links())
    {
        for (T* member = head; member != nullptr;) {
            if constexpr (std::is_void_v<std::invoke_result_t<Visit&, T*>>) {
                visit(member);
            } else if (!visit(member)) {
                return;
            }
            T* const next = links.Next(*member);
            member = next == head ? nullptr : next;
        }
    }

    // The head, then the others along the previous links: newest first. A member's previous
    // is read before its visit, so visit may unlink the member it is given unless that is
    // the head; the members that join while the walk runs are not visited.
    template <class Visit>
    static void ForEachBackward(T* head, Visit&& visit, const Links& links = Links())
    {
        for (T* member = head; member != nullptr;) {
            T* const prev = links.Prev(*member);
            visit(member);
            member = prev == head ? nullptr : prev;
        }
    }

    // Bottom-up merge sort: runs of 1, 2, 4, ... are merged pairwise from the head until one
    // run remains. A merge takes from the first run only when its member is strictly less
    // than the second run's, so of two equal members the second run's comes first. Returns
    // the new head, the least member.
    template <class Less>
    static T* Sort(T* head, Less&& less, const Links& links = Links())
    {
        if (head == nullptr) {
            return nullptr;
        }
        links.Next(*links.Prev(*head)) = nullptr; // open the ring
        T* list = head;
        int run = 1;
        while (MergeRuns(&list, run, less, links) > 1) {
            run *= 2;
        }
        // Close the ring again, with the previous links to match.
        T* prev = nullptr;
        for (T* member = list; member != nullptr; member = links.Next(*member)) {
            links.Prev(*member) = prev;
            prev = member;
        }
        links.Next(*prev) = list;
        links.Prev(*list) = prev;
        return list;
    }

private:
    // One pass over the open list: each two neighbouring runs become one. Returns the
    // merges made; one means the list is sorted.
    template <class Less>
    static int MergeRuns(T** list, int run, Less& less, const Links& links)
    {
        T* first = *list;
        T* tail = nullptr;
        int merges = 0;
        while (first != nullptr) {
            ++merges;
            T* second = first;
            int firstSize = 0;
            for (; firstSize < run && second != nullptr; ++firstSize) {
                second = links.Next(*second);
            }
            int secondSize = run;
            while (firstSize > 0 || (secondSize > 0 && second != nullptr)) {
                const bool fromFirst = firstSize > 0 && (secondSize == 0 || second == nullptr || less(*first, *second));
                T* const taken = fromFirst ? first : second;
                if (fromFirst) {
                    first = links.Next(*first);
                    --firstSize;
                } else {
                    second = links.Next(*second);
                    --secondSize;
                }
                (tail == nullptr ? *list : links.Next(*tail)) = taken;
                tail = taken;
            }
            first = second;
        }
        links.Next(*tail) = nullptr;
        return merges;
    }
};
