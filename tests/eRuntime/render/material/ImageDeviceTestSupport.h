#pragma once

// Device tests of textures made from image files: the platform in a 64×64 window, PNG as
// the image format, and a data folder with a PNGs folder for the images. Main test thread.

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/system/eConfigBase.h"

#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "cFoundation/system/cCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ImageDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kPNG}));
        std::filesystem::create_directories(m_folder.Path("PNGs"));
        cSetCommandLine("game /width 64 /height 64 /windowed");
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
    }

    void TearDown() override
    {
        eVideoPlatform::Uninitialize();
        cSetCommandLine(nullptr);
    }

    std::string ImagePath(const char* name) const { return m_folder.Path(std::string("PNGs/") + name + ".png"); }

    // Makes map a point-sampled, clamped texture map of the image called name, loaded at once.
    void Load(eTextureMap& map, const char* name) const
    {
        map.SetFilterMode(eTexture::kPoint);
        map.SetWrapMode(eTexture::kClampXY);
        map.SetFilename(cFilename("%s", ImagePath(name).c_str()));
    }

    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
};
