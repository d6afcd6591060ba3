/*
 * Files objects by their boxes in a tree whose nodes have up to three children: below, above and
 * straddling a split plane. Nodes are split during walks, and bounds are recomputed when they are
 * next needed, so changes to the tree mostly just clear boundsValid or grow a box. AddObject and
 * UpdateObject use Descend to find an object's node, and Collapse removes nodes that have become
 * needless. SetAllocator has to come first: it supplies the nodes and sizes the stack that Query
 * and Walk share.
 */
#include "eRuntime/physics/eDynamicAABBTree.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cLog.h"

#include <cassert>
#include <cstddef>
#include <new>
#include <xmmintrin.h>

namespace {

// A node holds a box it keeps only while the box is at most this share of its volume.
constexpr float kMaxVolumeShare = 0.125f;

float Volume(const mBox& box)
{
    mVec3 size;
    box.GetSize(&size);
    return size.x * size.y * size.z;
}

// The x, y and z lanes of a comparison's mask; w is padding.
int XyzBits(__m128 mask)
{
    return _mm_movemask_ps(mask) & 7;
}

// Every min of inner not below outer's, every max not above. Walks test boxes at every node
// they meet: the three axes are compared at once, without a branch per axis.
bool Within(const mBox& outer, const mBox& inner)
{
    const __m128 out = _mm_or_ps(_mm_cmplt_ps(inner.min.Lanes(), outer.min.Lanes()),
                                 _mm_cmpgt_ps(inner.max.Lanes(), outer.max.Lanes()));
    return XyzBits(out) == 0;
}

// A shared face is enough to fail, unlike in Within; UpdateObject relies on this to find the
// bounds that a box touches.
bool StrictlyWithin(const mBox& outer, const mBox& inner)
{
    return outer.min.x < inner.min.x && outer.min.y < inner.min.y && outer.min.z < inner.min.z &&
           inner.max.x < outer.max.x && inner.max.y < outer.max.y && inner.max.z < outer.max.z;
}

// Boxes that only touch are not apart: one ending at x = 2 and one starting at x = 2 still meet.
bool Apart(const mBox& a, const mBox& b)
{
    const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(a.min.Lanes(), b.max.Lanes()), _mm_cmpgt_ps(b.min.Lanes(), a.max.Lanes()));
    return XyzBits(apart) != 0;
}

} // namespace

// Keeps the ring, the object's back pointer and the count in step. The loops over a ring stop by
// count, so a count that is off would skip objects or meet them twice. Bounds are left to the
// caller.
template <class T>
void eDynamicAABBTree<T>::LinkObject(Node* node, T* object)
{
    T::TreeRing::Append(node->objects, object);
    object->SetTreeNode(node);
    ++node->count;
}

template <class T>
void eDynamicAABBTree<T>::UnlinkObject(Node* node, T* object)
{
    T::TreeRing::Remove(node->objects, object);
    object->SetTreeNode(nullptr);
    --node->count;
}

// The two nodes must differ: the loop ends when from is empty, which would not happen if its
// objects came straight back.
template <class T>
void eDynamicAABBTree<T>::MoveObjects(Node* from, Node* to)
{
    while (from->objects != nullptr) {
        T* const object = from->objects;
        UnlinkObject(from, object);
        LinkObject(to, object);
    }
}

template <class T>
void eDynamicAABBTree<T>::InvalidateUpwards(Node* node)
{
    for (; node != nullptr; node = node->parent) {
        node->boundsValid = 0;
    }
}

// Nodes with invalid bounds are skipped, since UpdateBounds will read the box anyway when it
// rebuilds them.
template <class T>
void eDynamicAABBTree<T>::GrowValidUpwards(Node* node, const mBox& box)
{
    for (; node != nullptr; node = node->parent) {
        if (node->boundsValid != 0) {
            node->box.Extend(box);
        }
    }
}

// Rebuilds the box from the node's own objects and its children's boxes, going down only into
// children whose bounds are invalid. A node with neither objects nor children ends with the empty
// box.
template <class T>
void eDynamicAABBTree<T>::UpdateBounds(Node* node)
{
    node->box.SetEmpty();
    T* object = node->objects;
    for (int i = 0; i < node->count; ++i, object = object->GetTreeNext()) {
        mBox box;
        object->GetAABB(&box);
        node->box.Extend(box);
    }
    for (Node* child : node->children) {
        if (child != nullptr) {
            if (child->boundsValid == 0) {
                UpdateBounds(child);
            }
            node->box.Extend(child->box);
        }
    }
    node->boundsValid = 1;
}

// Gives the child a box belongs to, or -1 if it is too large to leave the node. The node's bounds
// must be valid, as the limit is a share of their volume: in a 4 x 4 x 4 node the limit is 8, so a
// 2 x 2 x 2 box may go down and a 2 x 2 x 3 box stays.
template <class T>
int eDynamicAABBTree<T>::ClassifyAgainstSplit(const Node* node, const mBox& box)
{
    if (Volume(box) > Volume(node->box) * kMaxVolumeShare) {
        return -1;
    }
    const int axis = node->splitAxis;
    const float centre = 0.5f * (box.min[axis] + box.max[axis]);
    const float half = 0.5f * (box.max[axis] - box.min[axis]);
    const float split = node->splitPoint[axis];
    // With the split at 10, a box from 6 to 8 is below it. One from 8 to 10 touches the plane and
    // counts as straddling, as does one from 9 to 11.
    if (split > centre + half) {
        return Node::kBelow;
    }
    if (centre - half > split) {
        return Node::kAbove;
    }
    return Node::kStraddling;
}

// Creates the child on first use. The result can be null, and callers then keep the object in the
// node itself.
template <class T>
typename eDynamicAABBTree<T>::Node* eDynamicAABBTree<T>::TakeChild(Node* node, int child)
{
    if (node->children[child] == nullptr && m_pAllocator != nullptr) {
        node->children[child] = m_pAllocator->Take(node);
    }
    return node->children[child];
}

// Finds the node where a box belongs, at start or beneath it, without linking anything. It may
// create the last child on the path, and it refreshes invalid bounds on the way because the
// classification reads them. A node that is not split takes every box.
template <class T>
typename eDynamicAABBTree<T>::Node* eDynamicAABBTree<T>::Descend(Node* start, const mBox& box)
{
    if (start->split == 0) {
        return start;
    }
    Node* node = start;
    for (;;) {
        if (node->boundsValid == 0) {
            UpdateBounds(node);
        }
        const int child = ClassifyAgainstSplit(node, box);
        if (child < 0) {
            return node;
        }
        Node* const next = TakeChild(node, child);
        if (next == nullptr) {
            return node;
        }
        node = next;
        if (node->split == 0) {
            return node;
        }
    }
}

template <class T>
void eDynamicAABBTree<T>::AddObject(T* object, bool place)
{
    if (m_pRoot == nullptr && m_pAllocator != nullptr) {
        m_pRoot = m_pAllocator->Take(nullptr);
    }
    // Without a root the object stays out of the tree.
    if (m_pRoot == nullptr) {
        return;
    }
    // Filing at the root reads no box and leaves the root's bounds as they were.
    if (!place) {
        LinkObject(m_pRoot, object);
        return;
    }
    mBox box;
    object->GetAABB(&box);
    Node* const node = Descend(m_pRoot, box);
    LinkObject(node, object);
    GrowValidUpwards(node, box);
}

// Without collapse, the node stays even if empty and the bounds keep their size, which is looser
// but still covers what remains.
template <class T>
void eDynamicAABBTree<T>::RemoveObject(T* object, bool collapse)
{
    Node* const node = object->GetTreeNode();
    if (node == nullptr) {
        return;
    }
    UnlinkObject(node, object);
    if (collapse) {
        InvalidateUpwards(node);
        Collapse(node);
    }
}

template <class T>
void eDynamicAABBTree<T>::UpdateObject(T* object)
{
    Node* const node = object->GetTreeNode();
    if (node == nullptr) {
        return;
    }
    mBox box;
    object->GetAABB(&box);
    if (node->box == box) {
        return;
    }
    if (node->boundsValid == 0) {
        UpdateBounds(node);
    }
    // Climbs only until a node's bounds hold the new box, so a small move searches a small part of
    // the tree. The root is taken even if the box reaches outside it.
    Node* from = node;
    while (from->parent != nullptr && !Within(from->box, box)) {
        from = from->parent;
        if (from->boundsValid == 0) {
            UpdateBounds(from);
        }
    }
    Node* const target = Descend(from, box);
    if (target == node) {
        GrowValidUpwards(node, box);
        // A bound the box now touches may have to shrink again once the box moves on.
        for (Node* up = node; up != nullptr; up = up->parent) {
            // Each level is judged by itself. If the box now ends at x = 10 in a node spanning 0
            // to 10, that node is invalidated, while a parent that surrounds the box on all sides
            // stays valid. A valid node can therefore have an invalid child.
            if (!StrictlyWithin(up->box, box)) {
                up->boundsValid = 0;
            }
        }
        return;
    }
    UnlinkObject(node, object);
    InvalidateUpwards(node);
    // Bounds at or above the old node were just invalidated, so the descent is repeated from
    // target without the object counted in them.
    Node* const filed = Descend(target, box);
    LinkObject(filed, object);
    GrowValidUpwards(filed, box);
    // Comes last, since it may return node and even nodes above it to the allocator, and target
    // could be one of them.
    Collapse(node);
}

// Sets the split point to the mean of the objects' centres, sorts the objects into the children
// and leaves the oversized ones here. The node must hold at least one object, because the mean
// divides by the count. Centres at 0, 2 and 10 on an axis put the split at 4.
template <class T>
void eDynamicAABBTree<T>::Split(Node* node)
{
    mVec3 sum(0.0f);
    T* object = node->objects;
    for (int i = 0; i < node->count; ++i, object = object->GetTreeNext()) {
        mBox box;
        object->GetAABB(&box);
        mVec3 centre;
        box.GetCenter(&centre);
        sum.Add(centre);
    }
    sum.Scale(1.0f / static_cast<float>(node->count));
    node->splitPoint = sum;
    node->split = 1;
    // The bounds have to be valid before the objects are unlinked below: ClassifyAgainstSplit
    // measures each object against the volume of the full node.
    if (node->boundsValid == 0) {
        UpdateBounds(node);
    }
    mVec3 size;
    node->box.GetSize(&size);
    node->splitAxis = (size.x > size.y && size.x > size.z) ? 0 : (size.y > size.x && size.y > size.z) ? 1 : 2;

    T* lists[Node::kNumChildren] = {nullptr, nullptr, nullptr};
    T* stays = nullptr;
    while (node->objects != nullptr) {
        T* const moved = node->objects;
        mBox box;
        moved->GetAABB(&box);
        UnlinkObject(node, moved);
        const int child = ClassifyAgainstSplit(node, box);
        // The object has left the node's ring, so its ring links are free to hold it in a
        // temporary list.
        T::TreeRing::Append(child < 0 ? stays : lists[child], moved);
    }
    int nonEmpty = 0;
    for (T* list : lists) {
        nonEmpty += list != nullptr ? 1 : 0;
    }
    // The temporary rings carry no count or back pointer; LinkObject sets both again as each
    // object is filed.
    const auto fileRing = [](T* head, Node* into) {
        while (head != nullptr) {
            T* const object = head;
            T::TreeRing::Remove(head, object);
            LinkObject(into, object);
        }
    };
    fileRing(stays, node);
    for (int child = 0; child < Node::kNumChildren; ++child) {
        if (lists[child] != nullptr) {
            // If all objects that could go down belong to the same child, that child would
            // separate nothing, so they return to the node.
            Node* const into = nonEmpty == 1 ? nullptr : TakeChild(node, child);
            fileRing(lists[child], into != nullptr ? into : node);
        }
    }
    for (Node* child : node->children) {
        if (child != nullptr) {
            UpdateBounds(child);
        }
    }
}

// Tidies up from a node that lost an object. An empty leaf is returned and its parent examined in
// turn; an empty root is kept and merely marked as not split. A node below the root with a single
// child is taken out, its objects going to the parent and its child into its slot. Other nodes
// stay as they are.
template <class T>
void eDynamicAABBTree<T>::Collapse(Node* node)
{
    const int nChildren = node->CountChildren();
    Node* const parent = node->parent;
    if (node->count == 0 && nChildren == 0) {
        if (parent == nullptr) {
            node->split = 0;
            return;
        }
        // Parent was read beforehand, because node belongs to the allocator again after this.
        ReturnChild(node);
        Collapse(parent);
        return;
    }
    if (nChildren == 1 && parent != nullptr) {
        MoveObjects(node, parent);
        InvalidateUpwards(parent);
        Node* child = nullptr;
        for (Node* candidate : node->children) {
            child = candidate != nullptr ? candidate : child;
        }
        for (Node*& slot : parent->children) {
            if (slot == node) {
                slot = child;
            }
        }
        child->parent = parent;
        m_pAllocator->Return(node);
    }
}

// Nodes are returned to whichever allocator is set, so a change must not happen while the tree
// holds nodes from another one. The stack gets one entry for each node the allocator reports.
template <class T>
void eDynamicAABBTree<T>::SetAllocator(Allocator* allocator)
{
    m_nWalkCapacity = allocator != nullptr ? allocator->GetNumNodes() : 0;
    m_walkStack.reset(new (std::nothrow) eWalkEntry[m_nWalkCapacity]());
    if (m_walkStack == nullptr) {
        cLogError_("eDynamicAABBTree: a walk stack of %d entries cannot be allocated.", m_nWalkCapacity);
        m_nWalkCapacity = 0;
    }
    // Without a stack the allocator is withheld too, so no root is created and no walk has a node
    // to start from.
    m_pAllocator = m_walkStack != nullptr ? allocator : nullptr;
}

// Pushes the start node with the caller's state. On true, the caller must clear m_bWalking when
// its loop ends; on false, nothing was set.
template <class T>
bool eDynamicAABBTree<T>::BeginWalk(const eNodeIterator& start, int state, int* outDepth)
{
    if (start.node == nullptr) {
        return false;
    }
    assert(!m_bWalking && "walks of one tree do not nest: they share the stack");
    m_bWalking = true;
    m_walkStack[0] = {start.node, state};
    *outDepth = 1;
    return true;
}

template <class T>
void eDynamicAABBTree<T>::PushChildren(const Node* node, int state, int* ioDepth)
{
    for (Node* child : node->children) {
        if (child != nullptr) {
            assert(*ioDepth < m_nWalkCapacity && "each node is pushed once");
            m_walkStack[(*ioDepth)++] = {child, state};
        }
    }
}

// Inside means that the query holds the whole node: a query from 0 to 10 on each axis holds bounds
// from 2 to 5.
template <class T>
int eDynamicAABBTree<T>::ClassifyAgainstQuery(Node* node, const mBox& box)
{
    const mBox& bounds = GetValidBounds(node);
    return Within(box, bounds) ? kInside : Apart(box, bounds) ? kApart : kOverlapping;
}

// Visits the objects other than skip whose boxes meet or touch the query box. The next object is
// read after Visit returns, so a visitor must not remove or refile objects during the walk.
template <class T>
void eDynamicAABBTree<T>::Query(const eNodeIterator& start, const mBox& box, const T* skip, eVisitor& visitor)
{
    int depth = 0;
    if (!BeginWalk(start, kUntested, &depth)) {
        return;
    }
    // Local copies: the visitor's calls would otherwise make every node reload them.
    const eNodeIterator walk = start;
    const mBox query = box;
    eWalkEntry* const stack = m_walkStack.get();
    while (depth > 0) {
        const eWalkEntry entry = stack[--depth];
        Node* const node = entry.node;
        // Split first, so that objects moving into new children are not met twice.
        if (NeedsSplit(walk, node)) {
            Split(node);
        }
        const int state = entry.state == kUntested ? ClassifyAgainstQuery(node, query) : entry.state;
        if (state == kApart) {
            continue;
        }
        T* object = node->objects;
        for (int i = node->count; i > 0; --i, object = object->GetTreeNext()) {
            mBox objectBox;
            object->GetAABB(&objectBox);
            if (object != skip && !Apart(query, objectBox)) {
                visitor.Visit(object);
            }
        }
        // A child is tested before it is pushed, which spares the stack the many children
        // that lie apart. Only a child still to be split waits untested: its split comes
        // when it is popped, in the order of the walk.
        for (Node* child : node->children) {
            if (child == nullptr) {
                continue;
            }
            int childState = kInside;
            // A parent's bounds cover its children, so once a node is inside, everything beneath
            // it is inside without a test.
            if (state != kInside) {
                childState = NeedsSplit(walk, child) ? kUntested : ClassifyAgainstQuery(child, query);
            }
            if (childState != kApart) {
                assert(depth < m_nWalkCapacity && "each node is pushed once");
                stack[depth++] = {child, childState};
            }
        }
    }
    m_bWalking = false;
}

// Visits nodes depth first, passing each one its level below the start, which is 0 for the start
// and 1 for its children. A node is visited before it is split, and children made by that split
// are pushed and visited as well.
template <class T>
void eDynamicAABBTree<T>::Walk(const eNodeIterator& start, eNodeVisitor& visitor)
{
    int depth = 0;
    if (!BeginWalk(start, 0, &depth)) {
        return;
    }
    while (depth > 0) {
        const eWalkEntry entry = m_walkStack[--depth];
        visitor.VisitNode(entry.node, entry.state);
        if (NeedsSplit(start, entry.node)) {
            Split(entry.node);
        }
        PushChildren(entry.node, entry.state + 1, &depth);
    }
    m_bWalking = false;
}

template <class T>
const mBox& eDynamicAABBTree<T>::GetValidBounds(Node* node)
{
    if (node->boundsValid == 0) {
        UpdateBounds(node);
    }
    return node->box;
}

// Brings every object back to the root and returns the other nodes. The objects must move first,
// because RemoveAllChildren returns nodes without looking at what they hold.
template <class T>
void eDynamicAABBTree<T>::Flatten()
{
    if (m_pRoot == nullptr) {
        return;
    }
    MoveToRoot(m_pRoot);
    RemoveAllChildren(m_pRoot);
    m_pRoot->boundsValid = 0;
}

template <class T>
void eDynamicAABBTree<T>::MoveToRoot(Node* node)
{
    for (Node* child : node->children) {
        if (child != nullptr) {
            MoveToRoot(child);
        }
    }
    if (node != m_pRoot) {
        MoveObjects(node, m_pRoot);
    }
}

// Works from the leaves up, since a node's child pointers are needed until its children have been
// returned.
template <class T>
void eDynamicAABBTree<T>::RemoveAllChildren(Node* node)
{
    for (Node* child : node->children) {
        if (child != nullptr) {
            RemoveAllChildren(child);
        }
    }
    if (node != m_pRoot && node->parent != nullptr) {
        ReturnChild(node);
    }
}

// Needs a node with a parent, and one whose objects and children have already been moved or
// returned.
template <class T>
void eDynamicAABBTree<T>::ReturnChild(Node* node)
{
    Node* const parent = node->parent;
    for (Node*& slot : parent->children) {
        if (slot == node) {
            slot = nullptr;
        }
    }
    // A node without children is split no more: its next balanced walk may split it anew.
    if (parent->CountChildren() == 0) {
        parent->split = 0;
    }
    m_pAllocator->Return(node);
}

// What a query reads of a node it tests fills the node's first cache line.
static_assert(alignof(eDynamicAABBTreeNode<eRigidBodyState>) == 64);
static_assert(offsetof(eDynamicAABBTreeNode<eRigidBodyState>, objects) == 64);

// The member definitions live in this source file, so a tree of another object type needs its own
// instantiation here.
template class eDynamicAABBTree<eRigidBodyState>;
