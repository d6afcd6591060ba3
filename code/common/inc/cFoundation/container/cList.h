#pragma once

// cList<T>: a doubly linked list whose nodes come from a node pool of fixed capacity, carved
// out of one allocation in a memory pool. The list never grows: its users size the node pool
// for everything it will ever hold at once, and several lists may share one node pool. The
// node pool owns the node block; a list owns nothing and only links nodes. Values are stored
// by copy and never destroyed, so T must be trivially destructible. One thread at a time
// for a node pool and every list over it.

#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>

template <class T>
class cList {
    static_assert(std::is_trivially_destructible_v<T>, "cList: nodes are reused without destroying their values");

public:
    class cNode {
    public:
        cNode* GetPrev() const { return m_pPrev; }
        cNode* GetNext() const { return m_pNext; }
        bool IsFree() const { return m_bFree != 0; }
        T& GetValue() { return m_value; }
        const T& GetValue() const { return m_value; }

    private:
        friend class cList;
        cNode* m_pPrev;
        cNode* m_pNext;
        uint8_t m_bFree; // 1 while the node is in the free chain
        T m_value;       // constructed while the node is in a list
    };

    // A position in a list: one node.
    using CIter = cNode*;

    // The free nodes of one allocation, chained through their links.
    class cNodePool {
    public:
        cNodePool() = default;
        // The memory pool it was made in must still be there.
        ~cNodePool() { Release(); }
        cNodePool(const cNodePool&) = delete;
        cNodePool& operator=(const cNodePool&) = delete;

        // capacity nodes in one allocation from pool's allocator, all chained as free in
        // block order. A node pool made before is released first: every list over it must be
        // empty. False (logged) for no memory pool or no room; a capacity below 1 gives an
        // empty node pool.
        bool Create(int capacity, cMemPool* pool);
        // Gives the node block back to its pool.
        void Release();

        int GetCapacity() const { return m_capacity; }
        int GetFreeCount() const { return m_freeCount; }

    private:
        friend class cList;
        // The first free node, unchained; null when none is left.
        cNode* Take();
        void Give(cNode* node);

        cNode* m_pNodes = nullptr; // capacity nodes back to back
        cNode* m_pFreeHead = nullptr;
        int m_freeCount = 0;
        int m_capacity = 0;
    };

    explicit cList(cNodePool* nodePool = nullptr) : m_pNodePool(nodePool) {}
    cList(const cList&) = delete;
    cList& operator=(const cList&) = delete;

    // Only while the list is empty.
    void SetNodePool(cNodePool* nodePool) { m_pNodePool = nodePool; }
    cNodePool* GetNodePool() const { return m_pNodePool; }

    // Each takes a node from the node pool and returns it holding the value; null (logged)
    // when the node pool has no free node. InsertBefore with a null position adds at the tail.
    CIter AddHead(const T& value);
    CIter AddTail(const T& value);
    CIter InsertBefore(CIter position, const T& value);
    // Unlinks a node of this list and gives it back to the node pool.
    void Remove(CIter node);
    void RemoveAll();

    CIter GetHead() const { return m_pHead; }
    CIter GetTail() const { return m_pTail; }
    int GetCount() const { return m_count; }
    int GetMaxCount() const { return m_maxCount; } // the highest count reached

private:
    CIter TakeNode(const T& value);
    void Link(CIter node, CIter prev, CIter next);

    cNodePool* m_pNodePool = nullptr; // not owned
    cNode* m_pHead = nullptr;
    cNode* m_pTail = nullptr;
    int m_count = 0;
    int m_maxCount = 0;
};

// Every instance shares one header, so TEList names the same list.
template <class T>
using TEList = cList<T>;

template <class T>
bool cList<T>::cNodePool::Create(int capacity, cMemPool* pool)
{
    static constexpr const char* kSourceFile = "code/common/inc/cFoundation/cList";
    static constexpr int kSourceLine = 89;

    Release();
    if (pool == nullptr) {
        cLogError_("cList: no memory pool for [%i] nodes.", capacity);
        return false;
    }
    if (capacity < 1) {
        return true;
    }
    const uint64_t size = uint64_t(capacity) * sizeof(cNode);
    cMemAllocator* const allocator = pool->GetAllocator();
    void* const block =
        size <= UINT32_MAX ? allocator->Malloc(unsigned(size), int(alignof(cNode)), kSourceFile, kSourceLine) : nullptr;
    if (block == nullptr) {
        cLogError_("cList: [%s] has no room for [%i] nodes of [%zu] bytes.", pool->GetName(), capacity, sizeof(cNode));
        return false;
    }
    m_pNodes = static_cast<cNode*>(block);
    for (int i = 0; i < capacity; ++i) {
        cNode* const node = new (m_pNodes + i) cNode;
        node->m_pPrev = i > 0 ? m_pNodes + i - 1 : nullptr;
        node->m_pNext = i < capacity - 1 ? m_pNodes + i + 1 : nullptr;
        node->m_bFree = 1;
    }
    m_pFreeHead = m_pNodes;
    m_freeCount = capacity;
    m_capacity = capacity;
    return true;
}

template <class T>
void cList<T>::cNodePool::Release()
{
    cGlobalDelete(m_pNodes);
    m_pNodes = nullptr;
    m_pFreeHead = nullptr;
    m_freeCount = 0;
    m_capacity = 0;
}

template <class T>
typename cList<T>::cNode* cList<T>::cNodePool::Take()
{
    cNode* const node = m_pFreeHead;
    if (node == nullptr) {
        return nullptr;
    }
    m_pFreeHead = node->m_pNext;
    if (m_pFreeHead != nullptr) {
        m_pFreeHead->m_pPrev = nullptr;
    }
    node->m_bFree = 0;
    --m_freeCount;
    return node;
}

template <class T>
void cList<T>::cNodePool::Give(cNode* node)
{
    node->m_bFree = 1;
    node->m_pPrev = nullptr;
    node->m_pNext = m_pFreeHead;
    if (m_pFreeHead != nullptr) {
        m_pFreeHead->m_pPrev = node;
    }
    m_pFreeHead = node;
    ++m_freeCount;
}

template <class T>
typename cList<T>::CIter cList<T>::AddHead(const T& value)
{
    CIter const node = TakeNode(value);
    if (node != nullptr) {
        Link(node, nullptr, m_pHead);
    }
    return node;
}

template <class T>
typename cList<T>::CIter cList<T>::AddTail(const T& value)
{
    CIter const node = TakeNode(value);
    if (node != nullptr) {
        Link(node, m_pTail, nullptr);
    }
    return node;
}

template <class T>
typename cList<T>::CIter cList<T>::InsertBefore(CIter position, const T& value)
{
    if (position == nullptr) {
        return AddTail(value);
    }
    CIter const node = TakeNode(value);
    if (node != nullptr) {
        Link(node, position->m_pPrev, position);
    }
    return node;
}

template <class T>
void cList<T>::Remove(CIter node)
{
    assert(node != nullptr && !node->IsFree() && "cList: the node is in no list");
    (node->m_pPrev != nullptr ? node->m_pPrev->m_pNext : m_pHead) = node->m_pNext;
    (node->m_pNext != nullptr ? node->m_pNext->m_pPrev : m_pTail) = node->m_pPrev;
    m_pNodePool->Give(node);
    --m_count;
}

template <class T>
void cList<T>::RemoveAll()
{
    while (m_pHead != nullptr) {
        Remove(m_pHead);
    }
}

template <class T>
typename cList<T>::CIter cList<T>::TakeNode(const T& value)
{
    CIter const node = m_pNodePool != nullptr ? m_pNodePool->Take() : nullptr;
    if (node == nullptr) {
        cLogError_("cList: no free node left.");
        return nullptr;
    }
    new (&node->m_value) T(value);
    return node;
}

template <class T>
void cList<T>::Link(CIter node, CIter prev, CIter next)
{
    node->m_pPrev = prev;
    node->m_pNext = next;
    (prev != nullptr ? prev->m_pNext : m_pHead) = node;
    (next != nullptr ? next->m_pPrev : m_pTail) = node;
    ++m_count;
    m_maxCount = std::max(m_maxCount, m_count);
}
