#pragma once

// The frame of the fuzz targets that read objects from a data file: a scratch data folder
// and a pool, the input written there as one file and opened, and the check that a read
// leaves nothing in the pool behind, also when it fails. One per target, one thread. With
// it, the read most targets make of each object: twice in a row, then deleted.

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

// Reads object's stored form twice in a row from file, so that the second read meets what
// the first left, hands the object to use(const T&) after each read that succeeds, then
// deletes it: a leak or a dangling reference a failed read left shows.
template <class T, class Use>
void ReadTwiceAndDelete(T* object, cFile& file, cMemPool* pool, Use&& use)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (object->Read(file, pool)) {
            use(*object);
        }
    }
    delete object;
}

template <class T>
void ReadTwiceAndDelete(T* object, cFile& file, cMemPool* pool)
{
    ReadTwiceAndDelete(object, file, pool, [](const T&) {});
}

// The input as fileName, read twice into a new T of the scope's pool (ReadTwiceAndDelete),
// handed to inspect(T&, cMemPool*) after each read that succeeds.
template <class T, class Inspect>
void ReadNewTwice(DataFileScope& scope, const char* fileName, const uint8_t* data, size_t size, Inspect&& inspect)
{
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput(fileName, data, size, [&](cFile& file) {
        ReadTwiceAndDelete(T::New(pool, nullptr), file, pool,
            [&](const T& object) { inspect(const_cast<T&>(object), static_cast<cMemPool*>(pool)); });
    });
}

} // namespace fuzz
