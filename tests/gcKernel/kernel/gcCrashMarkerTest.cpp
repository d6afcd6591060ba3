#include "gcKernel/kernel/gcCrashMarker.h"

#include "gcKernel/kernel/gcUserDataFolder.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// XDG_DATA_HOME points at a fresh folder while a test runs.
class gcCrashMarkerTest : public testing::Test {
protected:
    gcCrashMarkerTest()
    {
        const char* const previous = std::getenv("XDG_DATA_HOME");
        m_previous = previous != nullptr ? previous : "";
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
    }
    ~gcCrashMarkerTest() override { setenv("XDG_DATA_HOME", m_previous.c_str(), 1); }

    std::filesystem::path Dumps() const { return m_folder.Path("data/QVEmberlake/Dumps"); }

    std::vector<std::string> Markers() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(Dumps(), ignored)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string Contents(const std::string& name) const
    {
        const Bytes bytes = ReadFileBytes((Dumps() / name).string());
        return std::string(bytes.begin(), bytes.end());
    }

    // A child that installs the marker and raises signal, its files cut at fileLimit bytes
    // when that is given; the signal that ended it.
    static int CrashChild(int signal, rlim_t fileLimit = RLIM_INFINITY)
    {
        const pid_t child = fork();
        if (child == 0) {
            gcCrashMarker::Install();
            const rlimit limit {fileLimit, fileLimit};
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
            setrlimit(RLIMIT_FSIZE, &limit);
            raise(signal);
            _exit(0); // not reached: the signal ends the child
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    static std::string NameAt(time_t seconds)
    {
        tm local {};
        localtime_r(&seconds, &local);
        char name[64];
        std::strftime(name, sizeof(name), "qvemberlake_%Y-%m-%d_%H-%M-%S.dmp", &local);
        return name;
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
    std::string m_previous;
};

} // namespace

TEST_F(gcCrashMarkerTest, NamesFollowTheLocalTime)
{
    struct Case {
        int64_t seconds;
        int64_t offset;
        const char* name;
    };
    const Case cases[] = {
        {1611129903, 0, "qvemberlake_2021-01-20_08-05-03.dmp"},
        {1611129903, 3600, "qvemberlake_2021-01-20_09-05-03.dmp"},
        {1611129903, -9 * 3600, "qvemberlake_2021-01-19_23-05-03.dmp"},
        {0, 0, "qvemberlake_1970-01-01_00-00-00.dmp"},
        {951782400, 0, "qvemberlake_2000-02-29_00-00-00.dmp"}, // a leap day of a century
        {4107542399, 0, "qvemberlake_2100-02-28_23-59-59.dmp"}, // 2100 is no leap year
        {-1, 0, "qvemberlake_1969-12-31_23-59-59.dmp"},
    };
    for (const Case& c : cases) {
        char name[gcCrashMarker::kNameLength + 1];
        gcCrashMarker::FormatName(gcCrashMarker::ToLocalTime(c.seconds, c.offset), name);
        EXPECT_STREQ(name, c.name) << c.seconds << " " << c.offset;
    }
}

// Each crash signal leaves one whole dump named by the moment it came (its title, the signal,
// the stack and the end line), and still ends the process by that signal.
TEST_F(gcCrashMarkerTest, CrashSignalLeavesAWholeDumpAndEndsTheProcess)
{
    std::filesystem::create_directories(m_folder.Path("data/QVEmberlake"));
    const struct {
        int signal;
        const char* line;
    } cases[] = {
        {SIGSEGV, "SIGSEGV (11) at address 0x"},
        {SIGABRT, "SIGABRT (6) at address 0x"},
        {SIGFPE, "SIGFPE (8) at address 0x"},
        {SIGBUS, "SIGBUS (7) at address 0x"},
        {SIGILL, "SIGILL (4) at address 0x"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Dumps());
        const time_t before = time(nullptr);
        EXPECT_EQ(CrashChild(c.signal), c.signal);
        const time_t after = time(nullptr);
        const std::vector<std::string> markers = Markers();
        ASSERT_EQ(markers.size(), 1u) << c.signal << ": the dump alone, no part of it beside";
        bool inWindow = false;
        for (time_t moment = before; moment <= after; ++moment) {
            inWindow = inWindow || markers[0] == NameAt(moment);
        }
        EXPECT_TRUE(inWindow) << markers[0];
        const std::string dump = Contents(markers[0]);
        EXPECT_EQ(dump.rfind(std::string(gcCrashMarker::kTitle) + "\n" + c.line, 0), 0u) << dump;
        EXPECT_NE(dump.find("\nstack:\n"), std::string::npos) << dump;
        EXPECT_TRUE(dump.ends_with("\nend\n")) << dump;
    }
}

// A dump that cannot be written whole (the disk takes only its first bytes) is not left at
// all, neither cut short under its name nor in part beside it.
TEST_F(gcCrashMarkerTest, ADumpThatCannotBeWrittenWholeLeavesNothing)
{
    std::filesystem::create_directories(m_folder.Path("data/QVEmberlake"));
    for (const rlim_t limit : {rlim_t {0}, rlim_t {10}, rlim_t {60}}) {
        std::filesystem::remove_all(Dumps());
        EXPECT_EQ(CrashChild(SIGSEGV, limit), SIGSEGV);
        EXPECT_EQ(Markers(), std::vector<std::string> {}) << limit;
    }
}

// At the next start the marker of the last crash is left as it is: nothing reads or removes it.
TEST_F(gcCrashMarkerTest, NextStartLeavesTheLastMarker)
{
    std::filesystem::create_directories(m_folder.Path("data/QVEmberlake"));
    ASSERT_EQ(CrashChild(SIGSEGV), SIGSEGV);
    const std::vector<std::string> left = Markers();
    ASSERT_EQ(left.size(), 1u);
    const pid_t child = fork();
    if (child == 0) {
        _exit(gcCrashMarker::Install() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Markers(), left);
}

TEST_F(gcCrashMarkerTest, WithoutTheGamesFolderNoMarkerIsLeft)
{
    EXPECT_EQ(CrashChild(SIGSEGV), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(Dumps()));
}

// A folder too long for the path buffer installs nothing, so a crash leaves no marker and
// writes past nothing.
TEST_F(gcCrashMarkerTest, FolderTooLongForThePathInstallsNothing)
{
    const std::string longFolder = m_folder.Path(std::string(gcCrashMarker::kPathSize - 40, 'd'));
    std::filesystem::create_directories(longFolder + "/QVEmberlake");
    setenv("XDG_DATA_HOME", longFolder.c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        _exit(gcCrashMarker::Install() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "Install refused the folder";
    EXPECT_EQ(CrashChild(SIGABRT), SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(longFolder + "/QVEmberlake/Dumps"));
}

TEST_F(gcCrashMarkerTest, UserDataFolderFallsBackOnHome)
{
    struct Case {
        const char* data;
        const char* home;
        bool found;
        const char* folder;
    };
    const Case cases[] = {
        {"/srv/data/", "/home/u", true, "/srv/data"},
        {"relative", "/home/u", true, "/home/u/.local/share"},
        {nullptr, "/home/u", true, "/home/u/.local/share"},
        {nullptr, nullptr, false, ""},
    };
    const char* const home = std::getenv("HOME");
    const std::string previousHome = home != nullptr ? home : "";
    for (const Case& c : cases) {
        c.data != nullptr ? setenv("XDG_DATA_HOME", c.data, 1) : unsetenv("XDG_DATA_HOME");
        c.home != nullptr ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char folder[64] = "x";
        EXPECT_EQ(gcGetUserDataFolder(folder, sizeof(folder)), c.found);
        EXPECT_STREQ(folder, c.folder);
    }
    setenv("HOME", previousHome.c_str(), 1);
    setenv("XDG_DATA_HOME", std::string(100, 'a').insert(0, "/").c_str(), 1);
    char small[32] = "x";
    EXPECT_FALSE(gcGetUserDataFolder(small, sizeof(small)));
    EXPECT_STREQ(small, "");
}
