#pragma once

// Shared by the fuzz targets, under libFuzzer and under the replay main alike: a quiet
// log, the input as text (or as the UTF-16 file of a text), and a scratch folder of the
// process for the readers that take their data from disk. One thread.

#include "cFoundation/memory/cLeakCheck.h"
#include "cFoundation/system/cLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

// Drops every log line: the targets feed broken data on purpose, and writing out each
// complaint would slow the search many times over.
inline void SilenceLog()
{
    cLogSetCallback([](void*, cLogType, const char*) {}, nullptr);
}

// Every program that includes this is silent from its start.
inline const bool kLogSilenced = (SilenceLog(), true);

// AddressSanitizer's runtime: linked exactly when the program is built with it.
extern "C" __attribute__((weak)) void __asan_init();

// Every program that includes this stops at its start when the pools would hide their
// ranges from the leak checker that runs in it (heap blocks held only from pool objects
// would show as leaks).
inline const bool kLeakCheckMatches = C_LEAK_CHECK == (&__asan_init != nullptr) || (__builtin_trap(), false);

// The input as a text; a NUL byte inside ends it, as it would for the C string readers.
inline std::string AsText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size).c_str();
}

// text as a UTF-16 little-endian file: the byte-order mark, then each byte as one unit.
inline std::string AsUtf16File(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Stops the run, as a crash libFuzzer keeps the input of, where a property the target
// checks does not hold.
inline void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// The input's bytes cut in two at the first line break: the first line, then the rest, NUL
// bytes and all (a binary file after a line naming it).
inline void SplitFirstLineBytes(const uint8_t* data, size_t size, std::string* outFirst, std::string* outRest)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t newline = bytes.find('\n');
    *outFirst = bytes.substr(0, newline);
    *outRest = newline == std::string::npos ? std::string() : bytes.substr(newline + 1);
}

// The input as a text cut in two at its first line break: the first line, then the rest.
inline void SplitFirstLine(const uint8_t* data, size_t size, std::string* outFirst, std::string* outRest)
{
    const std::string text = AsText(data, size);
    SplitFirstLineBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), outFirst, outRest);
}

// A fresh folder below the system's temporary folder, removed with everything in it when
// the process ends (libFuzzer ends by exit, so static destructors run).
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberlake-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort(); // nothing to fuzz without a folder
        }
        m_root = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& GetRoot() const { return m_root; }

    // Replaces the file at path (absolute, or relative to the folder) by the bytes.
    void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) const
    {
        std::ofstream out(m_root / path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_root;
};

} // namespace fuzz
