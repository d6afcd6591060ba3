#include "gcKernel/script/gcText.h"

#include <gtest/gtest.h>

TEST(gcTextTest, AppendsAreCutAtTheBufferAndStayTerminated)
{
    char buffer[8] = "ab";
    gcText text(buffer);
    text.Append("cdef").AppendNumber(1.5f).Append(nullptr);
    EXPECT_STREQ(buffer, "abcdef1");
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_FALSE(text.Fits());
}
