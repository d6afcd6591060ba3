/*
 * Checks that a language list subscriber fills itself from the supported text languages on Attach,
 * empties itself on Detach, and leaves the ring of subscribers when it is detached or destroyed.
 * The fixture's configuration is not handed to the subscribers: being alive is enough for
 * cLanguage to find it, so it has to exist before Attach. The remaining tests cover copying
 * through the probe, the stored block layout and creation from a memory pool.
 */
#include "cFoundation/platform/cLanguageSubscriber.h"

#include "platform/ConfigTestSupport.h"

#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

// Test class, id 748: tLanguageProbe : cLanguageSubscriber, which opens cLanguageSubscriber's
// AssignCopy to the tests.

namespace {

class tLanguageProbe : public cReflected<tLanguageProbe, cLanguageSubscriber> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tLanguageProbe", .friendlyName = "Language Probe", .id = 748};

    explicit tLanguageProbe(cBase* owner) : cReflected(owner) {}

    // Takes any cBase, so a test can also hand in a source of another class, as it does with the
    // configuration.
    void AssignFrom(const cBase& source) { cLanguageSubscriber::AssignCopy(&source); }
};

class cLanguageSubscriberTest : public ::testing::Test {
protected:
    // Two flags give a count of three because English is on in a fresh configuration; the tests
    // rely on that default.
    cLanguageSubscriberTest()
    {
        const cPropertyDesc& flags = Property(m_config, "Supported Text Languages");
        flags.SetValue(m_config, true, cLanguage::kGerman);
        flags.SetValue(m_config, true, cLanguage::kItalian);
    }

    cConfigBase m_config {nullptr}; // English, German and Italian
};

} // namespace

template class cReflected<tLanguageProbe, cLanguageSubscriber>;

TEST_F(cLanguageSubscriberTest, AttachCountsTheSupportedLanguagesOnceAndDetachResets)
{
    cLanguageSubscriber subscriber(nullptr);
    subscriber.Attach();
    EXPECT_TRUE(subscriber.IsAttached());
    EXPECT_TRUE(subscriber.IsLinked());
    EXPECT_EQ(subscriber.GetNumItems(), 3);
    EXPECT_EQ(subscriber.GetSelected(), 0);
    // Attaching again must not announce the languages a second time, which would raise the count
    // from 3 to 6.
    subscriber.Attach();
    EXPECT_EQ(subscriber.GetNumItems(), 3);

    EXPECT_EQ(subscriber.GetItem(2), cLanguage::GetLanguageId(2));
    EXPECT_EQ(subscriber.GetIndex(subscriber.GetItem(1)), 1);
    EXPECT_EQ(subscriber.GetItem(3), nullptr);

    subscriber.Select(2);
    subscriber.Detach();
    EXPECT_FALSE(subscriber.IsAttached());
    EXPECT_FALSE(subscriber.IsLinked());
    EXPECT_EQ(subscriber.GetNumItems(), 0);
    EXPECT_EQ(subscriber.GetSelected(), -1);
    EXPECT_EQ(subscriber.GetFirstVisible(), -1);
}

TEST_F(cLanguageSubscriberTest, DestroyedSubscriberLeavesTheRing)
{
    cLanguageSubscriber kept(nullptr);
    kept.Attach();
    {
        // The inner scope destroys an attached subscriber without Detach, so its destructor has to
        // unlink it; otherwise kept would point at dead memory.
        cLanguageSubscriber gone(nullptr);
        gone.Attach();
        EXPECT_EQ(kept.GetNext(), &gone);
    }
    EXPECT_EQ(kept.GetNext(), &kept);
    EXPECT_EQ(kept.GetPrev(), &kept);
}

TEST_F(cLanguageSubscriberTest, AssignCopyTakesTheSelectionButNotTheRing)
{
    cLanguageSubscriber source(nullptr);
    source.Attach();
    source.SetNumVisible(2);
    source.Select(2);
    tLanguageProbe target(nullptr);
    target.AssignFrom(source);
    EXPECT_EQ(target.GetSelected(), 2);
    EXPECT_EQ(target.GetFirstVisible(), source.GetFirstVisible());
    EXPECT_EQ(target.GetNumItems(), 3);
    EXPECT_EQ(target.GetNumVisible(), 2);
    EXPECT_FALSE(target.IsAttached());
    EXPECT_FALSE(target.IsLinked());

    // A source that is not a language subscriber is ignored, so the selection keeps its initial
    // -1.
    tLanguageProbe untouched(nullptr);
    untouched.AssignFrom(m_config);
    EXPECT_EQ(untouched.GetSelected(), -1);
}

TEST_F(cLanguageSubscriberTest, StoredFormIsAnEmptyBlockInsideABlock)
{
    const TemporaryDataFolder folder;
    const cLanguageSubscriber subscriber(nullptr);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("sub.dat"), [&](cFile& f) { subscriber.Write(f); }));
    ASSERT_EQ(payload.size(), 16u);
    // Bytes 4 to 7 lie between the two checks and are not compared.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 4), Words({0xBBBBBBBBu}));
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.end()), Words({1, 0xBEBEBEBEu}));

    cLanguageSubscriber back(nullptr);
    EXPECT_TRUE(RoundTrip(folder, subscriber, back));
    // A 2 in place of the 1 is refused, first in the outer block and then in the inner one.
    EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) {
        cWriteBlock block(f, 2);
        cWriteBlock inner(f, 1);
    }, back));
    EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) {
        cWriteBlock block(f, 1);
        cWriteBlock inner(f, 2);
    }, back));
}

TEST_F(cLanguageSubscriberTest, RegisteredWithItsFactory)
{
    const cType* const type = cLanguageSubscriber::Type();
    EXPECT_EQ(type->GetTypeId(), 239u);
    EXPECT_STREQ(type->GetName(), "cLanguageSubscriber");
    EXPECT_STREQ(type->GetFriendlyName(), "Language Subscriber");
    EXPECT_EQ(type->GetParentType(), cListSubscriber::Type());

    // Declared before the object made from it, and the object is deleted before the pool goes out
    // of scope.
    cStaticMemPool pool("cLanguageSubscriberTest", 4096, 0);
    cLanguageSubscriber* const made = cLanguageSubscriber::New(&pool, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), type);
    delete made;
}
