#pragma once

// ePlatformWriteTable<T>: the writers through which a resource class T stores its
// platform-specific data, one slot per target platform id (cFile::GetTargetPlatformId).
// Slot 0 (pc) holds the class's own writer from the start; programs that link the engine may
// fill the other slots. Each class keeps one table as its static s_platformWrite and writes
// the chunk last, inside its own block. Main thread only.

#include "cFoundation/io/cFile.h"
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
