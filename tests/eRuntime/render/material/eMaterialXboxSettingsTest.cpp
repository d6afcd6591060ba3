/*
 * Checks the type record of the abstract Xbox settings through a minimal subclass, and that their
 * stored block is accepted at version 1 and refused at version 2.
 */
#include "eRuntime/render/material/eMaterialXboxSettings.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Settings with nothing to choose; the record stays the base's.
class tSettings : public eMaterialXboxSettings {
public:
    using eMaterialXboxSettings::eMaterialXboxSettings;

    // These overrides do nothing; they make the class concrete, so that the base's IsValid, Read
    // and Write can be called on an object.
    void Apply(const eCamera*, const eWorld*) const override {}
    void CreateData(eModelMtl*) const override {}
    void Unapply() const override {}

private:
    void AssignCopy(const cBase*) override {}
};

TEST(eMaterialXboxSettings, TypeRecordAndValidity)
{
    const cType* const type = eMaterialXboxSettings::Type();
    EXPECT_EQ(cType::GetTypeFromId(486), type);
    EXPECT_STREQ(type->GetName(), "eMaterialXboxSettings");
    EXPECT_STREQ(type->GetFriendlyName(), "Material XBox Settings");
    EXPECT_EQ(type->GetParentType(), cBase::Type());
    EXPECT_TRUE(type->IsAbstract());
    EXPECT_TRUE(tSettings(nullptr).IsValid());
}

TEST(eMaterialXboxSettings, StoredFormIsAnEmptyBlockOfVersionOne)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("settings.bin");
    tSettings settings {nullptr};
    WriteOuterBlock(path, [&](cWriteBlock& outer) { settings.Write(outer.GetFile()); });
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_TRUE(settings.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);

    // The block object lives just as long as the lambda, so it is written empty. Its version is
    // then the one thing that can make Read fail, and the outer block must still end at the
    // sentinel.
    WriteOuterBlock(path, [&](cWriteBlock& outer) { cWriteBlock block(outer.GetFile(), 2); });
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(settings.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);
}

} // namespace
