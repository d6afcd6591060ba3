#pragma once

// Devices for the tests of the renderer's device resources: a recording device without GL
// installed in the video platform's statics, whose context calls a test compares with a
// table, and the platform's own 64×64 window and GL device.

#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// While it lives, the platform's device records its calls and draws nothing. The device
// comes with its context held by the test's thread.
class RecordingDevice {
public:
    RecordingDevice()
    {
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(m_recorder, 64, 64);
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
    }
    ~RecordingDevice()
    {
        eVideoPlatform::s_pD3DDeviceContext = nullptr;
        eVideoPlatform::s_pD3DDevice.reset();
    }
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    // The calls since the last Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> records = m_recorder.GetRecords();
        m_recorder.Clear();
        return records;
    }

private:
    osGpuRecorder m_recorder;
};

// "<call> <argument> ...", as the recorder writes a call.
inline std::string Call(const std::string& call, std::initializer_list<int64_t> arguments)
{
    std::string record = call;
    for (const int64_t argument : arguments) {
        record += " " + std::to_string(argument);
    }
    return record;
}

// Opens the platform in a 64×64 window; false when it could not.
inline bool OpenWindowedDevice()
{
    cSetCommandLine("game /width 64 /height 64 /windowed");
    return eVideoPlatform::Initialize(nullptr, nullptr, nullptr);
}

inline void CloseDevice()
{
    eVideoPlatform::Uninitialize();
    cSetCommandLine(nullptr);
}
