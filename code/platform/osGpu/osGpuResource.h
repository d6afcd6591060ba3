#pragma once

// osGpuResource: what every object made by an osGpuDevice shares: its device, the
// device generation it was made in and a serial number that names it in recordings.
// An object of an older generation belongs to a lost device: using it does nothing and
// counts as a stale use. Touched only by the thread that holds the device's context.

#include <cstdint>

class osGpuDevice;

class osGpuResource {
public:
    osGpuResource(const osGpuResource&) = delete;
    osGpuResource& operator=(const osGpuResource&) = delete;

    osGpuDevice& GetDevice() const { return m_device; }
    uint32_t GetId() const { return m_id; }
    // False once the device was lost after this object was made.
    bool IsCurrent() const;

protected:
    explicit osGpuResource(osGpuDevice& device);
    ~osGpuResource() = default;

private:
    osGpuDevice& m_device;
    const uint64_t m_generation;
    const uint32_t m_id;
};
