/*
 * Keeps command groups in a fixed table and links them in a ring sorted by name; each group heads
 * a similar ring of its commands. FindOrCreate and AddCommand fill the rings, and the Find calls
 * walk them by prefix in either direction. Groups are not removed here, so their addresses stay
 * valid.
 */
#include "cFoundation/debug/cCommandGroup.h"

#include "cFoundation/container/cRing.h"
#include "cFoundation/debug/cCommand.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

// constinit has the table ready before any constructor runs at startup, so static commands in
// other source files can register in any order.
constinit cCommandGroup cCommandGroup::s_groups[kMaxGroups];
constinit int cCommandGroup::s_nGroups = 0;
constinit cCommandGroup* cCommandGroup::s_pFirstGroup = nullptr;

namespace {

int CompareNames(const char* a, const char* b)
{
    return cStrCompare(a, b, true);
}

bool BeginsWith(const char* name, const char* prefix)
{
    // A limit of 0 compares the whole texts: an empty prefix matches only an empty name.
    return cStrNCompare(name, prefix, cStrLength(prefix), true) == 0;
}

} // namespace

template <typename Node>
void cCommandGroup::LinkSorted(Node*& ioFirst, Node* node)
{
    using Ring = cRing<Node, cRingFields<&Node::m_next, &Node::m_prev>>;
    if (ioFirst == nullptr) {
        Ring::Append(ioFirst, node);
        return;
    }
    // The node goes before the first one whose name sorts after its own, or last.
    const bool becomesFirst = CompareNames(node->m_name, ioFirst->m_name) < 0;
    Node* place = ioFirst;
    if (!becomesFirst) {
        do {
            // Equal names pass too, so a newcomer follows its equals. With a and c present, b
            // stops at c; d comes round to the first node, and inserting before that puts it last.
            place = place->m_next;
        } while (place != ioFirst && CompareNames(node->m_name, place->m_name) >= 0);
    }
    Ring::InsertBefore(place, node);
    // In a ring, the place before the first node is also the place after the last. Only moving the
    // head pointer makes the node first.
    if (becomesFirst) {
        ioFirst = node;
    }
}

template <typename Node>
const Node* cCommandGroup::FindInRing(const Node* first, const Node* anchor, const char* prefix, bool forward)
{
    const auto step = [forward](const Node* node) -> const Node* { return forward ? node->m_next : node->m_prev; };
    if (first == nullptr) {
        return nullptr;
    }
    // The walk starts one step beyond the anchor and ends on returning to it, so the anchor itself
    // is not returned: null means no other match.
    const Node* end = anchor;
    // Without an anchor the first node is tested up front, in both directions. A backward search
    // then goes on from the last node.
    if (anchor == nullptr) {
        if (BeginsWith(first->m_name, prefix)) {
            return first;
        }
        end = first;
    }
    for (const Node* node = step(end); node != end; node = step(node)) {
        if (BeginsWith(node->m_name, prefix)) {
            return node;
        }
    }
    return nullptr;
}

cCommandGroup* cCommandGroup::FindOrCreate(const char* name)
{
    for (int i = 0; i < s_nGroups; ++i) {
        if (CompareNames(s_groups[i].m_name, name) == 0) {
            return &s_groups[i];
        }
    }
    if (s_nGroups == kMaxGroups) {
        cLogError_("cCommandGroup: no room for group [%s]; all %i groups are in use.", name != nullptr ? name : "", kMaxGroups);
        return nullptr;
    }
    cCommandGroup* group = &s_groups[s_nGroups++];
    // The name has to be set before linking, since LinkSorted compares it.
    group->m_name = name;
    LinkSorted(s_pFirstGroup, group);
    return group;
}

void cCommandGroup::AddCommand(cCommand* command)
{
    // Reads the command's name to place it, so cCommand calls this from its constructor body,
    // after its members are set.
    LinkSorted(m_firstCommand, command);
}

const cCommandGroup* cCommandGroup::FindNext(const char* prefix, const cCommandGroup* after)
{
    return FindInRing<cCommandGroup>(s_pFirstGroup, after, prefix, true);
}

const cCommandGroup* cCommandGroup::FindPrev(const char* prefix, const cCommandGroup* before)
{
    return FindInRing<cCommandGroup>(s_pFirstGroup, before, prefix, false);
}

const cCommand* cCommandGroup::FindNextCommand(const char* prefix, const cCommand* after) const
{
    return FindInRing<cCommand>(m_firstCommand, after, prefix, true);
}

const cCommand* cCommandGroup::FindPrevCommand(const char* prefix, const cCommand* before) const
{
    return FindInRing<cCommand>(m_firstCommand, before, prefix, false);
}
