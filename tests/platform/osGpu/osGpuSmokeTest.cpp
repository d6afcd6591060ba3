/*
 * Passes once the device header compiles and the test program links.
 */
#include "osGpu/osGpuDevice.h"
#include <gtest/gtest.h>
TEST(osGpuSmoke, Builds) {}
