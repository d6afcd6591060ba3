// A 16 MiB data file of nested versioned blocks written with cWriteBlock and read back
// with cReadBlock, against the C library moving the same bytes whole (fwrite and fread),
// timed in turns within one benchmark so that all four see the same machine load.
// Counters: the four throughputs in MB/s and the C library's time / the blocks' for writing
// and reading.

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include "shared/FreadWhole.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr unsigned int kFileSize = 16u << 20; // bytes, at least

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kNames = 1000;

// The names the records carry, formatted before any clock runs: the C library's writer is
// handed finished bytes, and so the block writer is handed finished objects.
const std::vector<cName>& RecordNames()
{
    static const std::vector<cName> s_names = [] {
        std::vector<cName> names(kNames);
        for (int i = 0; i < kNames; ++i) {
            names[i].Set("Record%i", i);
        }
        return names;
    }();
    return s_names;
}

// One saved record: a few fields, a name and a nested block, as an object's blocks are.
void WriteRecord(cFile& file, int id)
{
    cWriteBlock record(file, 2);
    record.Write(id);
    const float position[3] = {1.0f * id, 2.0f, -3.0f};
    record.Write(3, position);
    RecordNames()[id % kNames].Write(record);
    record.Write(id % 2 == 0);
    {
        cWriteBlock detail(file, 1);
        const unsigned short flags[4] = {1, 2, 3, static_cast<unsigned short>(id)};
        detail.Write(4, flags);
        float curve[16];
        for (int i = 0; i < 16; ++i) {
            curve[i] = 0.25f * i;
        }
        detail.Write(16, curve);
    }
    record.Write(0x5EED0000u + static_cast<unsigned int>(id));
}

bool WriteBlocks(const char* path)
{
    cFile file;
    if (!file.Create(path)) {
        return false;
    }
    {
        cWriteBlock list(file, 1);
        for (int id = 0; file.GetCurrentPos() < kFileSize; ++id) {
            list.Write(true); // another record follows
            WriteRecord(file, id);
        }
        list.Write(false);
    }
    return file.Close(true);
}

// Reads the file as object readers do and returns a digest of the fields.
uint32_t ReadBlocks(const char* path)
{
    cFile file;
    if (!file.Open(path)) {
        return 0;
    }
    uint32_t digest = 0;
    cReadBlock list(file, 1, false);
    bool more = false;
    for (list.Read(more); more; list.Read(more)) {
        cReadBlock record(file, 2, false);
        if (record.GetVersion() != 2) {
            record.Skip();
            continue;
        }
        int id = 0;
        float position[3];
        cName name;
        bool even = false;
        unsigned int tail = 0;
        record.Read(id);
        record.Read(3, position);
        name.Read(record);
        record.Read(even);
        {
            cReadBlock detail(file, 1, false);
            unsigned short flags[4];
            float curve[16];
            detail.Read(4, flags);
            detail.Read(16, curve);
            digest += flags[3] + static_cast<uint32_t>(curve[15]);
        }
        record.Read(tail);
        digest = digest * 31 + static_cast<uint32_t>(id) + tail + static_cast<uint32_t>(name.GetLength());
    }
    return digest;
}

bool FwriteWhole(const char* path, const FreadBytes& bytes)
{
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data.get(), 1, bytes.size, out) == bytes.size;
    return std::fclose(out) == 0 && written;
}

void BM_DataFileVersusWholeFile(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "emberlake-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const bool backups = cFileSystem::EnableBackups(false);
    const std::string blocksPath = folder + "/records.dat";
    const std::string plainPath = folder + "/plain.dat";

    FreadBytes bytes;
    if (!WriteBlocks(blocksPath.c_str()) || (bytes = FreadWhole(blocksPath.c_str())).size < kFileSize) {
        state.SkipWithError("could not write the data file");
    }
    const uint32_t expected = ReadBlocks(blocksPath.c_str());

    double writeSeconds = 0.0;
    double readSeconds = 0.0;
    double fwriteSeconds = 0.0;
    double freadSeconds = 0.0;
    for (auto _ : state) {
        writeSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(WriteBlocks(blocksPath.c_str())); });
        readSeconds += TimeSeconds([&] {
            if (ReadBlocks(blocksPath.c_str()) != expected) {
                state.SkipWithError("read back other data");
            }
        });
        fwriteSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(FwriteWhole(plainPath.c_str(), bytes)); });
        freadSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(FreadWhole(plainPath.c_str()).data.get()); });
    }
    const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(bytes.size) / 1e6;
    state.counters["blocks_write_MBps"] = megabytes / writeSeconds;
    state.counters["fwrite_MBps"] = megabytes / fwriteSeconds;
    state.counters["blocks_read_MBps"] = megabytes / readSeconds;
    state.counters["fread_MBps"] = megabytes / freadSeconds;
    state.counters["fwrite/write_blocks"] = fwriteSeconds / writeSeconds;
    state.counters["fread/read_blocks"] = freadSeconds / readSeconds;

    cFileSystem::EnableBackups(backups);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(BM_DataFileVersusWholeFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
