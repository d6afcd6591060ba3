#pragma once

// Helpers for the tests of files and blocks: a fresh temporary folder that is the data
// folder and the current folder while a test runs, and byte-level access to what lands
// on disk, so that tests can check stored forms byte for byte and damage them.

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using Bytes = std::vector<uint8_t>;

class TemporaryDataFolder {
public:
    TemporaryDataFolder()
        : m_previousFolder(std::filesystem::current_path())
        , m_previousDataDir("%s", cFile::GetDataDirectory())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberlake-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_root = pattern;
            std::filesystem::current_path(m_root);
            cFile::SetDataDirectory(m_root.c_str());
        }
        EXPECT_FALSE(m_root.empty()) << "no temporary folder";
    }

    ~TemporaryDataFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previousFolder, ignored);
        cFile::SetDataDirectory(m_previousDataDir);
        if (!m_root.empty()) {
            // Read-only entries would not stop removal, but their folders might.
            std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
            std::filesystem::remove_all(m_root, ignored);
        }
    }

    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // The absolute path of relative inside the folder.
    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previousFolder;
    cStr m_previousDataDir;
};

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian words, to spell out expected files.
inline void AppendWord(Bytes& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

inline Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    for (const uint32_t word : words) {
        AppendWord(bytes, word);
    }
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Collects every message logged while it lives and keeps it out of the test output.
class LogCapture {
public:
    LogCapture() : m_previous(cLogSetCallback(&LogCapture::Collect, this)) {}
    ~LogCapture() { cLogSetCallback(m_previous, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }
    // Whether a message holds text.
    bool Contains(const std::string& text) const
    {
        for (const std::string& message : m_messages) {
            if (message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    static void Collect(void* user, cLogType, const char* text)
    {
        static_cast<LogCapture*>(user)->m_messages.push_back(text);
    }

    cLogCallback m_previous;
    std::vector<std::string> m_messages;
};

// Writes a data file through write(cFile&), then returns its bytes.
template <typename Writer>
Bytes WriteDataFile(const std::string& path, Writer&& write)
{
    cFile file;
    EXPECT_TRUE(file.Create(path.c_str()));
    write(file);
    EXPECT_TRUE(file.Close(false));
    return ReadFileBytes(path);
}

// A data file at path holding one outer block of version 1: what write puts there, then
// kOuterSentinel, so that a test can check that its reader ends where the writer did.
constexpr int kOuterSentinel = 0x5AFE;

template <typename Writer>
Bytes WriteOuterBlock(const std::string& path, Writer&& write)
{
    return WriteDataFile(path, [&](cFile& file) {
        cWriteBlock outer(file, 1);
        write(outer);
        outer.Write(kOuterSentinel);
    });
}

// Opens the outer block, hands it to read, then returns the word that follows what read
// consumed (kOuterSentinel when it consumed exactly what was written).
template <typename Reader>
int ReadOuterBlock(const std::string& path, Reader&& read)
{
    cFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    cReadBlock outer(file, 1, false);
    read(outer);
    int sentinel = 0;
    outer.Read(sentinel);
    return sentinel;
}

// What read(file) returns for the data file at path that write(file) made inside an outer
// block; the outer block's sentinel must follow what read consumed.
template <typename Writer, typename Reader>
bool WriteThenReadInOuterBlock(const std::string& path, Writer&& write, Reader&& read)
{
    WriteOuterBlock(path, [&](cWriteBlock& outer) { write(outer.GetFile()); });
    bool result = false;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { result = read(outer.GetFile()); }), kOuterSentinel);
    return result;
}

// The payload (padding included) of a data file that holds one block: what lies between
// the block's version word at 16 and its end marker, which the trailer follows.
inline Bytes PayloadOfSingleBlock(const Bytes& file)
{
    constexpr size_t kPayloadStart = 20;
    constexpr size_t kEndSize = 8; // end marker and trailer
    if (file.size() < kPayloadStart + kEndSize) {
        ADD_FAILURE() << "not a file with one block";
        return {};
    }
    return Bytes(file.begin() + kPayloadStart, file.end() - kEndSize);
}

// Opens path and hands its first block to read(cReadBlock&).
template <typename Reader>
void ReadFirstBlock(const std::string& path, Reader&& read)
{
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    cReadBlock block(file, 1, false);
    read(block);
}
