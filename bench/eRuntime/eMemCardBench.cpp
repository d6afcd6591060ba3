// 100 saves of 256 KiB written and read back through save storage (container, CRC, the
// synced temporary file and its rename, checked reads), against the least that moves the
// same bytes safely by hand: write, fsync and rename, then read. Both run in turns within
// one benchmark so that they see the same machine load, each in its own folder below a
// temporary folder that stands in for the documents folder.
// Counters: per-save times and storage/plain, the ratio of the times.
//
// The storage benchmark runs the container's writer and reader, the work Save and Load do
// after their checks. The card benchmark runs Save and Load themselves once, with the
// 100 ms wait each save holds the caller for.

#include "eRuntime/system/eMemCard.h"
#include "eRuntime/system/eSaveFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSaves = 100;
constexpr int32_t kSaveSize = 256 * 1024;
constexpr uint32_t kVersion = 3;

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A documents folder of our own with a formatted save root, removed afterwards.
class SaveFolder {
public:
    SaveFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberlake-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_root = pattern;
        setenv("XDG_DOCUMENTS_DIR", m_root.c_str(), 1);
        eMemCard::Initialize();
        std::filesystem::create_directories(Storage());
        std::filesystem::create_directories(Plain());
    }
    ~SaveFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    bool IsReady() const { return !m_root.empty(); }
    std::filesystem::path Storage() const { return std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Bench"; }
    std::filesystem::path Plain() const { return m_root / "plain"; }

private:
    std::filesystem::path m_root;
};

std::vector<uint8_t> SaveData()
{
    std::vector<uint8_t> data(kSaveSize);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    }
    return data;
}

std::string SaveName(int index)
{
    return "Save" + std::to_string(index);
}

// The same bytes save storage stores, kept whole for the plain writer.
std::vector<uint8_t> ContainerBytes(const SaveFolder& folder, const std::vector<uint8_t>& data)
{
    const std::string path = (folder.Plain() / "container.sav").string();
    eSaveFile::Write(path.c_str(), kVersion, data.data(), kSaveSize);
    std::vector<uint8_t> bytes(eSaveFile::kHeaderSize + data.size());
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) {
        close(fd);
    }
    unlink(path.c_str());
    return read ? bytes : std::vector<uint8_t> {};
}

bool PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    return close(fd) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0;
}

bool PlainRead(const std::string& path, std::vector<uint8_t>& outBytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool read = ::read(fd, outBytes.data(), outBytes.size()) == static_cast<ssize_t>(outBytes.size());
    close(fd);
    return read;
}

void BM_SaveStorageVersusPlainFiles(benchmark::State& state)
{
    const SaveFolder folder;
    const std::vector<uint8_t> data = SaveData();
    const std::vector<uint8_t> bytes = folder.IsReady() ? ContainerBytes(folder, data) : std::vector<uint8_t> {};
    if (bytes.empty()) {
        state.SkipWithError("no temporary save root");
        return;
    }
    std::vector<std::string> storagePaths;
    std::vector<std::string> plainPaths;
    for (int i = 0; i < kSaves; ++i) {
        storagePaths.push_back((folder.Storage() / (SaveName(i) + ".sav")).string());
        plainPaths.push_back((folder.Plain() / (SaveName(i) + ".sav")).string());
    }
    std::vector<uint8_t> buffer(kSaveSize);
    std::vector<uint8_t> plainBuffer(bytes.size());

    double storageSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        storageSeconds += TimeSeconds([&] {
            for (const std::string& path : storagePaths) {
                if (eSaveFile::Write(path.c_str(), kVersion, data.data(), kSaveSize) != eMemCard::kSuccess) {
                    state.SkipWithError("save failed");
                }
            }
            for (const std::string& path : storagePaths) {
                if (eSaveFile::Read(path.c_str(), buffer.data(), kSaveSize) != eMemCard::kSuccess) {
                    state.SkipWithError("load failed");
                }
            }
        });
        plainSeconds += TimeSeconds([&] {
            for (const std::string& path : plainPaths) {
                if (!PlainWrite(path, bytes)) {
                    state.SkipWithError("plain write failed");
                }
            }
            for (const std::string& path : plainPaths) {
                if (!PlainRead(path, plainBuffer)) {
                    state.SkipWithError("plain read failed");
                }
            }
        });
        benchmark::DoNotOptimize(buffer.data());
        benchmark::DoNotOptimize(plainBuffer.data());
    }
    const double saves = static_cast<double>(state.iterations()) * kSaves;
    state.counters["storage_ms_per_save"] = 1e3 * storageSeconds / saves;
    state.counters["plain_ms_per_save"] = 1e3 * plainSeconds / saves;
    state.counters["storage/plain"] = storageSeconds / plainSeconds;
}

void BM_CardSaveAndLoadVersusPlainFiles(benchmark::State& state)
{
    const SaveFolder folder;
    const std::vector<uint8_t> data = SaveData();
    const std::vector<uint8_t> bytes = folder.IsReady() ? ContainerBytes(folder, data) : std::vector<uint8_t> {};
    if (bytes.empty()) {
        state.SkipWithError("no temporary save root");
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> plainPaths;
    for (int i = 0; i < kSaves; ++i) {
        names.push_back(SaveName(i));
        plainPaths.push_back((folder.Plain() / (names.back() + ".sav")).string());
    }
    std::vector<uint8_t> buffer(kSaveSize);
    std::vector<uint8_t> plainBuffer(bytes.size());

    double cardSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        cardSeconds += TimeSeconds([&] {
            for (const std::string& name : names) {
                const eMemCard::eSaveParams params {.directory = "Bench", .filename = name.c_str(), .menuTitle = nullptr,
                    .menuText = nullptr, .menuValue = 0, .version = kVersion, .data = data.data(), .size = kSaveSize,
                    .overwrite = true, .menuFlag = false};
                eMemCard::Save(params);
                if (eMemCard::GetStatus() != eMemCard::kSuccess) {
                    state.SkipWithError("save failed");
                }
            }
            for (const std::string& name : names) {
                const eMemCard::eLoadParams params {.directory = "Bench", .filename = name.c_str(), .menuValue = 0,
                    .buffer = buffer.data(), .expectedSize = kSaveSize};
                eMemCard::Load(params);
                if (eMemCard::GetStatus() != eMemCard::kSuccess) {
                    state.SkipWithError("load failed");
                }
            }
        });
        plainSeconds += TimeSeconds([&] {
            for (const std::string& path : plainPaths) {
                PlainWrite(path, bytes);
            }
            for (const std::string& path : plainPaths) {
                PlainRead(path, plainBuffer);
            }
        });
        benchmark::DoNotOptimize(buffer.data());
    }
    const double saves = static_cast<double>(state.iterations()) * kSaves;
    state.counters["card_ms_per_save"] = 1e3 * cardSeconds / saves;
    state.counters["plain_ms_per_save"] = 1e3 * plainSeconds / saves;
    state.counters["card/plain"] = cardSeconds / plainSeconds;
}

} // namespace

BENCHMARK(BM_SaveStorageVersusPlainFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CardSaveAndLoadVersusPlainFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
