#pragma once

// ePlatformWriteTable<T>: the writers through which a resource class T stores its
// platform-specific data, one slot per target platform id (cFile::GetTargetPlatformId).
// Slot 0 (pc) holds the class's own writer from the start; programs that link the engine may
// fill the other slots. Each class keeps one table as its static s_platformWrite and writes
// the chunk last, inside its own block. Main thread only.

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFields.h"
#include "cFoundation/system/cLog.h"

#include <array>

// Target platforms a writer table has a slot for: pc, gc, xbox, ps2, psp, pcr, ps3, x360,
// wii, switch, ps4, xb1.
inline constexpr int kNumWriterPlatforms = 12;

// The chunk of the pc writers: one empty versioned block of version 1.
void eWriteEmptyPlatformChunk(cFile& file);
// Reads the chunk a pc writer wrote (or any platform's) and steps over its content,
// whatever its version. False when it is not a good block.
bool eSkipPlatformChunk(cFile& file);
// Logs that a platform has no writer, so the object's chunk is left out of the file.
void eLogMissingPlatformWriter(const char* className, unsigned int platform);

template <class T>
class ePlatformWriteTable {
public:
    using Writer = void (*)(const T*, cFile&);

    explicit constexpr ePlatformWriteTable(Writer pcWriter) : m_writers {pcWriter} {}

    // Stores writer in the slot of platform; false, logged, for a platform outside the table.
    bool Set(int platform, Writer writer)
    {
        if (platform < 0 || platform >= kNumWriterPlatforms) {
            cLogError_("%s: no writer slot for platform %d", T::Type()->GetName(), platform);
            return false;
        }
        m_writers[static_cast<std::size_t>(platform)] = writer;
        return true;
    }

    Writer Get(unsigned int platform) const
    {
        return platform < kNumWriterPlatforms ? m_writers[platform] : nullptr;
    }

    // The writer of the file's target platform; a platform without one gets no chunk.
    void Write(const T& object, cFile& file) const
    {
        const unsigned int platform = cFile::GetTargetPlatformId();
        if (const Writer writer = Get(platform)) {
            writer(&object, file);
        } else {
            eLogMissingPlatformWriter(T::Type()->GetName(), platform);
        }
    }

private:
    std::array<Writer, kNumWriterPlatforms> m_writers;
};

// ePlatformBlock<T, Read>: the row of a resource's field table that stands for the platform
// block ending its stored form (the last row, or the one stored last): written by the
// writer of the file's target platform (T::s_platformWrite), read by Read(object, file),
// which for the pc chunks that hold nothing steps over the chunk (eSkipPlatformChunk).
// Neither shown nor visited. Built in a class's table source, as the table is.
template <class T>
bool eSkipPlatformChunkOf(T& /*object*/, cFile& file)
{
    return eSkipPlatformChunk(file);
}

// For the kinds whose files may lack the chunk (written for a platform without a writer):
// the chunk is stepped over when there is one, and the read goes on either way.
template <class T>
bool eStepOverPlatformChunkOf(T& /*object*/, cFile& file)
{
    static_cast<void>(eSkipPlatformChunk(file));
    return true;
}

template <class T, bool (*Read)(T& object, cFile& file) = &eSkipPlatformChunkOf<T>>
class ePlatformBlock : public cFieldEntry {
public:
    ePlatformBlock()
    {
        m_write = [](const cBase& object, cWriteBlock& block) {
            T::s_platformWrite.Write(static_cast<const T&>(object), block.GetFile());
        };
        m_read = [](cBase& object, cReadBlock& block) { return Read(static_cast<T&>(object), block.GetFile()); };
    }
    // Its place in the block, for a table whose rows all give theirs.
    ePlatformBlock& StoredAt(int place)
    {
        m_storedAt = place;
        return *this;
    }
};
