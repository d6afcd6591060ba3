#include "eRuntime/render/material/eMaterialXboxSettings.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Settings with nothing to choose; the record stays the base's.
class tSettings : public eMaterialXboxSettings {
public:
    using eMaterialXboxSettings::eMaterialXboxSettings;

    void Apply(const eCamera*, const eWorld*) const override {}
    void CreateData(eModelMtl*) const override {}
    void Unapply() const override {}

private:
    void AssignCopy(const cBase*) override {}
};

TEST(eMaterialXboxSettings, TypeRecordAndValidity)
{
    ExpectTypeRecord(eMaterialXboxSettings::Type(),
        {486, "eMaterialXboxSettings", "Material XBox Settings", cBase::Type(), nullptr, nullptr, 0});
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

    WriteOuterBlock(path, [&](cWriteBlock& outer) { cWriteBlock block(outer.GetFile(), 2); });
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(settings.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);
}

} // namespace
