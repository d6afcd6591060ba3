#pragma once

// gcResolvedHandle: the object of class T a handle named when it was last resolved, kept
// beside the handle's user for the handles a send resolves on every message. It is answered
// again without reading the object table while the handle asked for is the one resolved and
// no object has left the table since (cManager::GetRemoveCount), since a handle names its
// object until the object leaves the table; a handle that named nothing is resolved anew each
// time. A plain value, copied with its user; main thread only.

#include "gcKernel/script/gcHandleOf.h"

#include "cFoundation/object/cManager.h"

#include <cstdint>

template <class T>
class gcResolvedHandle {
public:
    // gcHandleOf<T>(handle).
    T* Get(const cHandle& handle)
    {
        if (m_pObject != nullptr && handle == m_handle && m_nRemoves == cManager::GetRemoveCount()) {
            return m_pObject;
        }
        m_nRemoves = cManager::GetRemoveCount();
        m_handle = handle;
        m_pObject = gcHandleOf<T>(handle);
        return m_pObject;
    }

private:
    cHandle m_handle; // resolved last
    T* m_pObject = nullptr; // what m_handle named then; null: resolve again
    uint64_t m_nRemoves = 0; // cManager::GetRemoveCount then
};
