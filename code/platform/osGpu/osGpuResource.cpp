/*
 * Stamps each object with its device's generation when made, for IsCurrent to compare later.
 */
#include "osGpu/osGpuResource.h"

#include "osGpu/osGpuDevice.h"

osGpuResource::osGpuResource(osGpuDevice& device)
    : m_device(device)
    , m_generation(device.GetGeneration())
    , m_id(device.NextResourceId())
{
}

bool osGpuResource::IsCurrent() const
{
    return m_generation == m_device.GetGeneration();
}
