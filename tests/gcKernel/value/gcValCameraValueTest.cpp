// The two camera values kept for older scripts, gcValCameraValue and
// gcValCameraFollowEntity3rdVariable: they read 0.0 whatever the cameras hold, take no
// assignment, show their fixed texts and load only the block version they were last written
// in.

#include "../camera/CameraReferenceTestSupport.h"

#include "gcKernel/value/gcValCameraFollowEntity3rdVariable.h"
#include "gcKernel/value/gcValCameraValue.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes a class's block in another version.
template <class T>
class tOldBlock : public T {
public:
    using T::T;
    void WriteAs(cFile& file, unsigned int version) const { this->WriteBlock(file, version); }
};

using gcValCameraValueTest = CameraReferenceTest;

TEST_F(gcValCameraValueTest, TheOldValuesReadZeroWhateverTheCamerasHold)
{
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        Camera(i)->SetShakeIntensity(0.5f);
        Camera(i)->GetTopMode().follow.desiredFollowDistance = 8.0f;
    }
    const gcValCameraValue value(nullptr);
    gcValCameraFollowEntity3rdVariable variable(nullptr);
    EXPECT_EQ(value.Evaluate(), 0.0f);
    EXPECT_EQ(variable.Evaluate(), 0.0f);
    variable.Set(3.0f);
    EXPECT_EQ(variable.Evaluate(), 0.0f);
    EXPECT_EQ(TextOf(value), "CameraValue(Old)");
    EXPECT_EQ(TextOf(variable), "FollowEntity3rd(Old)");
}

template <class T>
bool ReadsVersion(const std::string& path, cMemPool* pool, unsigned int version)
{
    WriteDataFile(path, [&](cFile& file) { tOldBlock<T>(nullptr).WriteAs(file, version); });
    const LogCapture log;
    T read(nullptr);
    cFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    return read.Read(file, pool);
}

TEST_F(gcValCameraValueTest, EachLoadsOnlyTheVersionItWasLastWrittenIn)
{
    const std::string path = m_folder.Path("old.dat");
    for (const unsigned int version : {0u, 1u, 2u, 3u, 4u}) {
        EXPECT_EQ(ReadsVersion<gcValCameraValue>(path, &m_pool, version), version == 3) << version;
        EXPECT_EQ(ReadsVersion<gcValCameraFollowEntity3rdVariable>(path, &m_pool, version), version == 2) << version;
    }
}

} // namespace
