#pragma once

// The game frame the game-library targets read into: the configuration made and the game's
// own pool given its memory once per process, with the log silenced; and the input written
// as the data file an object of the game loads.

#include "support/FuzzSupport.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/text/cStr.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fuzz {

// True once the frame stands; false when the configuration or the pool's memory is refused.
inline bool GameFrameReady()
{
    constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;
    static const bool s_ready = [] {
        SilenceLog();
        return gcConfiguration::Create() != nullptr &&
               gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(kGamePoolBytes, nullptr);
    }();
    return s_ready;
}

// The bytes as the data file the object of type with guid loads, its folder made.
inline void WriteObjectFile(const cType* type, const cGUID& guid, const uint8_t* data, size_t size)
{
    cStr name;
    cObject::BuildFilename(type, guid, false, false, &name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    std::ofstream out(name.Get(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzz
