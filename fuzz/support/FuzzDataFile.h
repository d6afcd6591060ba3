#pragma once

// The frame of the fuzz targets that read objects from a data file: a scratch data folder
// and a pool, the input written there as one file and opened, and the check that a read
// leaves nothing in the pool behind, also when it fails. One per target, one thread.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

class DataFileScope {
public:
    // Larger inputs are skipped: the readers' limits lie far below.
    static constexpr size_t kMaxInput = 64 * 1024; // bytes

    DataFileScope(const char* poolName, unsigned int poolBytes) : m_pool(poolName, poolBytes, 0)
    {
        cFile::SetDataDirectory(m_folder.GetRoot().c_str());
    }

    cDynamicMemPool* GetPool() { return &m_pool; }

    // Writes the input as fileName in the folder and, when it opens as a data file, hands it
    // to read(cFile&); traps when the pool then holds more than before.
    template <class Read>
    void ReadInput(const char* fileName, const uint8_t* data, size_t size, Read&& read)
    {
        if (size > kMaxInput) {
            return;
        }
        const unsigned int baseline = m_pool.GetAllocator()->GetUsedSize();
        const std::filesystem::path path = m_folder.GetRoot() / fileName;
        m_folder.WriteFile(path, data, size);
        {
            cFile file;
            if (file.Open(path.c_str())) {
                read(file);
            }
        }
        if (m_pool.GetAllocator()->GetUsedSize() != baseline) {
            __builtin_trap(); // a read left objects or memory behind
        }
    }

private:
    ScratchFolder m_folder;
    cDynamicMemPool m_pool;
};

} // namespace fuzz
