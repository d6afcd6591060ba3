/*
 * Checks that an object key is the exclusive or of the two GUID halves and that it survives a
 * round trip through a bit stream in its compact form.
 */
#include "cFoundation/object/cObjectKey.h"

#include "object/ObjectTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <utility>

TEST(cObjectKeyTest, FoldsTheGUIDOfAnObject)
{
    cDynamicMemPool pool("cObjectKeyTest", 16 * 1024, 0);
    tItem* const item = tItem::New(&pool, nullptr);
    // 0xF0F0F0F0 ^ 0x0FF00FF0 = 0xFF00FF00.
    item->SetGUID(cGUID(0xF0F0F0F0, 0x0FF00FF0));
    const cObjectKey key(item);
    EXPECT_EQ(static_cast<unsigned int>(key), 0xFF00FF00u);
    EXPECT_EQ(key.GetGUID(), cGUID(0xFF00FF00, 0));
    EXPECT_EQ(key, cObjectKey(cGUID(0xFF00FF00, 0)));
    // The cast picks the constructor taking an object; a null object gives key 0.
    EXPECT_EQ(static_cast<unsigned int>(cObjectKey(static_cast<const cObject*>(nullptr))), 0u);
    delete item;
}

TEST(cObjectKeyTest, StreamFormIsTheCompactThirtyTwoBitForm)
{
    // Values 0 and 1 take 2 bits. The larger ones take 33, one more than a plain word.
    const std::pair<unsigned int, int> cases[] = {{0, 2}, {1, 2}, {2, 33}, {0xFFFFFFFF, 33}};
    for (const auto& [value, bits] : cases) {
        unsigned char buffer[8] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        cObjectKey(cGUID(value, 0)).Write(out);
        EXPECT_EQ(out.GetCurrentOffset(), bits) << value;
        cInStream in(buffer, sizeof(buffer));
        // Starts at 5, a value absent from the cases, so a Read that stored nothing would show.
        cObjectKey read(cGUID(5, 0));
        read.Read(in);
        EXPECT_EQ(static_cast<unsigned int>(read), value);
    }
}
