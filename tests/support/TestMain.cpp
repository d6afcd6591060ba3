// Entry point of every test program: points the home and XDG folders at a fresh
// temporary folder so that no test ever reads or writes the real user's files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TemporaryHome {
public:
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberlake-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_root = pattern;
        SetFolder("HOME", "home");
        SetFolder("XDG_CONFIG_HOME", "home/.config");
        SetFolder("XDG_DATA_HOME", "home/.local/share");
        SetFolder("XDG_CACHE_HOME", "home/.cache");
        SetFolder("XDG_DOCUMENTS_DIR", "home/Documents");
    }

    ~TemporaryHome()
    {
        if (!m_root.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_root, ignored);
        }
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool IsReady() const { return !m_root.empty(); }

private:
    void SetFolder(const char* variable, const char* relative)
    {
        const std::filesystem::path folder = m_root / relative;
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }

    std::filesystem::path m_root;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const TemporaryHome home;
    if (!home.IsReady()) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
