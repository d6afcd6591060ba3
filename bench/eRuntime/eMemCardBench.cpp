// 100 saves of 256 KiB written and read back through save storage (container, CRC, the
// synced temporary file and its rename, checked reads), against the least that moves the
// same bytes safely by hand: write, fsync and rename, then read. Both run in turns within
// one benchmark so that they see the same machine load, each in its own folder below a
// temporary folder that stands in for the documents folder.
// Counters: per-save times and plain/storage (plain/card), the plain time / ours.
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

// What both benchmarks share: the save root, the data and its stored bytes, and the files
// of the plain writer with the round that writes and reads them all.
class BenchFiles {
public:
    BenchFiles() : m_data(SaveData())
    {
        if (!m_folder.IsReady()) {
            return;
        }
        m_bytes = ContainerBytes(m_folder, m_data);
        for (int i = 0; i < kSaves; ++i) {
            m_names.push_back(SaveName(i));
            m_storagePaths.push_back((m_folder.Storage() / (m_names.back() + ".sav")).string());
            m_plainPaths.push_back((m_folder.Plain() / (m_names.back() + ".sav")).string());
        }
        m_buffer.resize(kSaveSize);
        m_plainBuffer.resize(m_bytes.size());
    }

    bool IsReady() const { return !m_bytes.empty(); }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<std::string>& StoragePaths() const { return m_storagePaths; }
    const void* Data() const { return m_data.data(); }
    void* Buffer() { return m_buffer.data(); }

    bool PlainRound()
    {
        bool done = true;
        for (const std::string& path : m_plainPaths) {
            done = PlainWrite(path, m_bytes) && done;
        }
        for (const std::string& path : m_plainPaths) {
            done = PlainRead(path, m_plainBuffer) && done;
        }
        benchmark::DoNotOptimize(m_plainBuffer.data());
        return done;
    }

private:
    const SaveFolder m_folder;
    const std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_bytes;
    std::vector<std::string> m_names;
    std::vector<std::string> m_storagePaths;
    std::vector<std::string> m_plainPaths;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_plainBuffer;
};

// Runs storageRound and the plain round in turns; the counters under the name given.
template <typename Round>
void RunInTurns(benchmark::State& state, const char* name, BenchFiles& files, Round&& storageRound)
{
    if (!files.IsReady()) {
        state.SkipWithError("no temporary save root");
        return;
    }
    double storageSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        storageSeconds += TimeSeconds([&] {
            if (!storageRound()) {
                state.SkipWithError("save storage failed");
            }
        });
        plainSeconds += TimeSeconds([&] {
            if (!files.PlainRound()) {
                state.SkipWithError("plain files failed");
            }
        });
        benchmark::DoNotOptimize(files.Buffer());
    }
    const double saves = static_cast<double>(state.iterations()) * kSaves;
    state.counters[std::string(name) + "_ms_per_save"] = 1e3 * storageSeconds / saves;
    state.counters["plain_ms_per_save"] = 1e3 * plainSeconds / saves;
    state.counters["plain/" + std::string(name)] = plainSeconds / storageSeconds;
}

void BM_SaveStorageVersusPlainFiles(benchmark::State& state)
{
    BenchFiles files;
    RunInTurns(state, "storage", files, [&] {
        bool done = true;
        for (const std::string& path : files.StoragePaths()) {
            done = eSaveFile::Write(path.c_str(), kVersion, files.Data(), kSaveSize) == eMemCard::kSuccess && done;
        }
        for (const std::string& path : files.StoragePaths()) {
            done = eSaveFile::Read(path.c_str(), files.Buffer(), kSaveSize) == eMemCard::kSuccess && done;
        }
        return done;
    });
}

void BM_CardSaveAndLoadVersusPlainFiles(benchmark::State& state)
{
    BenchFiles files;
    RunInTurns(state, "card", files, [&] {
        bool done = true;
        for (const std::string& name : files.Names()) {
            const eMemCard::eSaveParams params {.directory = "Bench", .filename = name.c_str(), .menuTitle = nullptr,
                .menuText = nullptr, .menuValue = 0, .version = kVersion, .data = files.Data(), .size = kSaveSize,
                .overwrite = true, .menuFlag = false};
            eMemCard::Save(params);
            done = eMemCard::GetStatus() == eMemCard::kSuccess && done;
        }
        for (const std::string& name : files.Names()) {
            const eMemCard::eLoadParams params {.directory = "Bench", .filename = name.c_str(), .menuValue = 0,
                .buffer = files.Buffer(), .expectedSize = kSaveSize};
            eMemCard::Load(params);
            done = eMemCard::GetStatus() == eMemCard::kSuccess && done;
        }
        return done;
    });
}

} // namespace

BENCHMARK(BM_SaveStorageVersusPlainFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CardSaveAndLoadVersusPlainFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
