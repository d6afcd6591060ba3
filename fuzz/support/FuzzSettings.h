#pragma once

// For the settings-consumer target and its seeds: the current user's settings in a scratch
// folder ($XDG_CONFIG_HOME points there while the folder lives), and the product's
// settings file in it, the one file every key of the product reads. One per process.

#include "support/FuzzSupport.h"

#include "cFoundation/platform/cConfigBase.h"

#include <cstdlib>
#include <filesystem>

namespace fuzz {

class SettingsFolder {
public:
    SettingsFolder()
        : m_productFile(m_folder.GetRoot() / cConfigBase::kDefaultCompany / cConfigBase::kDefaultTitle / kFileName)
    {
        setenv("XDG_CONFIG_HOME", m_folder.GetRoot().c_str(), 1);
        std::filesystem::create_directories(m_productFile.parent_path());
    }
    ~SettingsFolder() { unsetenv("XDG_CONFIG_HOME"); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // The settings of the product's key "Software\<company>\<title>", the defaults'.
    const std::filesystem::path& GetProductFile() const { return m_productFile; }
    void WriteProductFile(const uint8_t* data, size_t size) const { m_folder.WriteFile(m_productFile, data, size); }

private:
    static constexpr const char* kFileName = "settings.reg"; // the settings store's

    ScratchFolder m_folder;
    std::filesystem::path m_productFile;
};

} // namespace fuzz
