#pragma once

// The fixture of the tests that apply materials on a recording device: the registered
// resources made, device states at their defaults, no material applied and no program
// current, before and after each test. Main test thread.

#include "render/device/DeviceTestSupport.h"

#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterial.h"

#include <gtest/gtest.h>

class MaterialApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(eVideo::InitializeRegistered());
        eVideoPlatform::ResetStates();
        eMaterial::BeginRender();
        ePixelShader::Flip();
        eVertexShader::Flip();
        m_device.Take();
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        ePixelShader::Flip();
        eVertexShader::Flip();
        eVideo::UninitializeRegistered();
    }

    RecordingDevice m_device;
};
