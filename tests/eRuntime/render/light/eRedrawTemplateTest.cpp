// The stored forms of the redraw geometries, their templates and the projected model
// material: every field in its place, other versions and lists the block cannot hold
// refused with the fields as they were.

#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/light/eShadowTemplate.h"
#include "eRuntime/render/material/eProjectedDynamicMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Registered objects for the templates' handles to name.
class eRedrawTemplateTest : public ::testing::Test {
protected:
    // The four objects get the GUIDs (0x3A01, 7) to (0x3A04, 7), in the order of the list below,
    // since the word is raised before each use. Stored handles name objects by GUID, so the
    // objects must be registered before a test reads a block back and compares Get() with these
    // pointers.
    void SetUp() override
    {
        light = eDynamicLightModelMtl::New(&pool, nullptr);
        projected = eProjectedModelMtl::New(&pool, nullptr);
        fill = eShadowFillModelMtl::New(&pool, nullptr);
        target = eRenderTarget::New(&pool, nullptr);
        uint32_t word = 0x3A00;
        for (cObject* object : std::initializer_list<cObject*> {light, projected, fill, target}) {
            object->SetGUID(cGUID(++word, 7));
            // ASSERT leaves SetUp at the first object the manager turns down, and gtest then skips
            // the test body but still runs TearDown.
            ASSERT_TRUE(cManager::Add(object));
        }
    }
    void TearDown() override
    {
        // Each object is taken out of the manager before it is deleted, so the manager holds no
        // pointer to a freed object. This runs before the fixture's members are destroyed, so the
        // pool the objects were made with is still there.
        for (cObject* object : std::initializer_list<cObject*> {light, projected, fill, target}) {
            cManager::Remove(object);
            delete object;
        }
    }

    // Reads what write put in an outer block into read; the reader must end where the
    // block does.
    template <class T>
    bool RoundTrip(const std::function<void(cFile&)>& write, T* read)
    {
        // The result is false when Read refuses the block, which the refusal tests rely on. Each
        // call works on the same file name, so a block written by an earlier call is not there to
        // be read later.
        return WriteThenReadInOuterBlock(folder.Path("redraw.bin"), write,
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eRedrawTemplateTest", 256 * 1024, 0};
    eDynamicLightModelMtl* light = nullptr;
    eProjectedModelMtl* projected = nullptr;
    eShadowFillModelMtl* fill = nullptr;
    eRenderTarget* target = nullptr;
};

// The materials list as the templates store it: a count, then each handle.
void WriteMaterials(cWriteBlock& block, const std::vector<const eGeomMtl*>& materials)
{
    // The cast fixes the count at 32 bits; size() returns a size_t, which is wider on 64-bit
    // platforms and would shift the handles behind it.
    block.Write(static_cast<uint32_t>(materials.size()));
    for (const eGeomMtl* material : materials) {
        cHandleT<eGeomMtl>(material).Write(block);
    }
}

} // namespace

TEST_F(eRedrawTemplateTest, TheLightTemplateStoresItsMaterialsAndRadius)
{
    // The fade distance, the radius and the two materials all differ from one another, so a field
    // read into the wrong place shows.
    eDynamicLightTemplate source;
    source.SetFadeDistance(75.0f);
    source.SetRadius(6.5f);
    // The second argument fills the new slots, so both hold light until slot 1 is replaced below.
    // Two different entries make a reversed list visible.
    source.GetMaterials().SetSize(2, cHandleT<eGeomMtl>(light));
    source.GetMaterials()[1] = cHandleT<eGeomMtl>(projected);
    eDynamicLightTemplate read;
    ASSERT_TRUE(RoundTrip([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_EQ(read.GetFadeDistance(), 75.0f);
    EXPECT_EQ(read.GetRadius(), 6.5f);
    ASSERT_EQ(read.GetMaterials().GetSize(), 2);
    EXPECT_EQ(read.GetMaterials()[0].Get(), light);
    EXPECT_EQ(read.GetMaterials()[1].Get(), projected);

    // A round trip alone would pass if Write and Read shared the same wrong order. Comparing the
    // bytes with a block spelled out by hand pins the stored form itself.
    const Bytes written = WriteDataFile(folder.Path("written.bin"), [&](cFile& file) { source.Write(file); });
    const Bytes spelled = WriteDataFile(folder.Path("spelled.bin"), [&](cFile& file) {
        // The kind's block is opened first so that the base part written next lands inside it.
        cWriteBlock own(file, 1);
        // The qualified call skips virtual dispatch and writes the base part alone. The fade
        // distance travels in this part, because only the list and the radius are spelled out
        // after it.
        source.eDynamicGeomTemplate::Write(file);
        WriteMaterials(own, {light, projected});
        own.Write(6.5f);
    });
    EXPECT_EQ(written, spelled);
}

TEST_F(eRedrawTemplateTest, TheShadowTemplateStoresEveryField)
{
    eShadowTemplate source;
    // A new template has the flag on, so storing false proves that the flag is read and not merely
    // left at its default.
    source.SetRenderShadow(false);
    source.SetRenderTarget(cHandleT<eRenderTarget>(target));
    source.SetFillMaterial(cHandleT<eShadowFillModelMtl>(fill));
    source.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(projected));
    // Near comes before far, as the two getters below confirm. With the scale of 2.5 the three
    // floats are all different, so a swap among them would show.
    source.SetPlanes(0.25f, 8.0f);
    source.SetShadowScale(2.5f);
    eShadowTemplate read;
    ASSERT_TRUE(RoundTrip([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_FALSE(read.GetRenderShadow());
    EXPECT_EQ(read.GetRenderTarget().Get(), target);
    EXPECT_EQ(read.GetFillMaterial().Get(), fill);
    // An ASSERT and not an EXPECT, because the next line indexes slot 0, which is there only if
    // the list came back with its entry.
    ASSERT_EQ(read.GetMaterials().GetSize(), 1);
    EXPECT_EQ(read.GetMaterials()[0].Get(), projected);
    EXPECT_EQ(read.GetNearPlane(), 0.25f);
    EXPECT_EQ(read.GetFarPlane(), 8.0f);
    EXPECT_EQ(read.GetShadowScale(), 2.5f);

    const Bytes written = WriteDataFile(folder.Path("written.bin"), [&](cFile& file) { source.Write(file); });
    const Bytes spelled = WriteDataFile(folder.Path("spelled.bin"), [&](cFile& file) {
        // The shadow's version is 5, where the light and the projector use 1. The body after the
        // base part is the flag, the target, the fill material, the list, then near plane, far
        // plane and scale.
        cWriteBlock own(file, 5);
        source.eDynamicGeomTemplate::Write(file);
        own.Write(false);
        cHandleT<eRenderTarget>(target).Write(own);
        cHandleT<eShadowFillModelMtl>(fill).Write(own);
        WriteMaterials(own, {projected});
        // The loop variable is a float, so each value is stored with the float overload, in the
        // order near, far, scale.
        for (const float value : {0.25f, 8.0f, 2.5f}) {
            own.Write(value);
        }
    });
    EXPECT_EQ(written, spelled);
}

TEST_F(eRedrawTemplateTest, TheProjectorTemplateStoresEveryField)
{
    eProjectorTemplate source;
    source.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(projected));
    source.SetOrthoProjection(true);
    source.SetFov(30.0f);
    // The width and height differ, so exchanged components would fail the checks on x and y below.
    source.SetSize(mVec2(4.0f, 2.0f));
    source.SetPlanes(0.5f, 10.0f);
    eProjectorTemplate read;
    ASSERT_TRUE(RoundTrip([&](cFile& file) { source.Write(file); }, &read));
    ASSERT_EQ(read.GetMaterials().GetSize(), 1);
    EXPECT_EQ(read.GetMaterials()[0].Get(), projected);
    EXPECT_TRUE(read.GetOrthoProjection());
    EXPECT_EQ(read.GetFov(), 30.0f);
    EXPECT_EQ(read.GetSize().x, 4.0f);
    EXPECT_EQ(read.GetSize().y, 2.0f);
    EXPECT_EQ(read.GetNearPlane(), 0.5f);
    EXPECT_EQ(read.GetFarPlane(), 10.0f);

    const Bytes written = WriteDataFile(folder.Path("written.bin"), [&](cFile& file) { source.Write(file); });
    const Bytes spelled = WriteDataFile(folder.Path("spelled.bin"), [&](cFile& file) {
        cWriteBlock own(file, 1);
        source.eDynamicGeomTemplate::Write(file);
        WriteMaterials(own, {projected});
        own.Write(true);
        // Five floats follow the flag: the fov, the size as x then y, the near plane and the far
        // plane.
        for (const float value : {30.0f, 4.0f, 2.0f, 0.5f, 10.0f}) {
            own.Write(value);
        }
    });
    EXPECT_EQ(written, spelled);
}

// Another version is skipped whole; a material count the block cannot hold fails the read
// with a log line. Either way the template keeps the fields stored after the list.
TEST_F(eRedrawTemplateTest, RefusedTemplateBlocksLeaveTheFieldsAsTheyWere)
{
    // One row per refusal. The first word of the name picks both the layout that is written and
    // the template class that reads it, so a new row must begin with light, shadow or projector;
    // any other word falls to the projector branch.
    struct Case {
        const char* name;
        unsigned int version;
        // Zero in the version rows, so that nothing is wrong with the list and the version alone
        // is the reason to refuse. The check on the shadow's flag also uses it to tell the two
        // sorts of row apart.
        uint32_t count;
        const char* logged; // null: a version refusal
    };
    const Case cases[] = {
        {"light, version 2", 2, 0, nullptr},
        {"light, count", 1, 1000, "count [1000] does not fit"},
        {"shadow, version 4", 4, 0, nullptr},
        {"shadow, count", 5, 1000, "count [1000] does not fit"},
        {"projector, version 2", 2, 0, nullptr},
        {"projector, count", 1, 1000, "count [1000] does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row, so a message logged by an earlier row cannot satisfy the
        // check on this one.
        LogCapture log;
        const std::string kind(c.name);
        const auto write = [&](cFile& file) {
            cWriteBlock own(file, c.version);
            // The base part is written by a default light template for all three kinds. It is well
            // formed, so the refusal must come from the version or from the count.
            eDynamicLightTemplate().eDynamicGeomTemplate::Write(file);
            // The shadow stores a flag and two handles ahead of its list. Without them the reader
            // would take the count for one of those fields and the row would test something else.
            if (kind.starts_with("shadow")) {
                own.Write(false);
                cHandleT<eRenderTarget>().Write(own);
                cHandleT<eShadowFillModelMtl>().Write(own);
            }
            own.Write(c.count);
            // The only data behind the count: one float, far too little for 1000 handles. For the
            // light of version 2 it completes the body as version 1 stores it, a count of 0 and a
            // radius of 1, so the block is refused for its version and not for being short.
            own.Write(1.0f);
        };
        if (kind.starts_with("light")) {
            eDynamicLightTemplate kept;
            // A value that is neither written above nor expected as a default, so any write to the
            // radius during the failed read would be noticed.
            kept.SetRadius(3.0f);
            EXPECT_FALSE(RoundTrip(write, &kept));
            EXPECT_EQ(kept.GetRadius(), 3.0f);
            // The claimed 1000 entries must not leave a partly grown list behind.
            EXPECT_EQ(kept.GetMaterials().GetSize(), 0);
        } else if (kind.starts_with("shadow")) {
            eShadowTemplate kept;
            kept.SetShadowScale(3.0f);
            EXPECT_FALSE(RoundTrip(write, &kept));
            EXPECT_EQ(kept.GetShadowScale(), 3.0f);
            // The flag before the list is read before the list fails; a refused version reads nothing.
            EXPECT_EQ(kept.GetRenderShadow(), c.count == 0);
        } else {
            eProjectorTemplate kept;
            kept.SetFov(33.0f);
            EXPECT_FALSE(RoundTrip(write, &kept));
            EXPECT_EQ(kept.GetFov(), 33.0f);
        }
        // The version rows check only the false result and the kept fields, not the wording of the
        // log.
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

// Three nested blocks of version 1 around the object part: the kind's, the dynamic
// geometry's and the geometry's; a kind block of another version is skipped.
TEST_F(eRedrawTemplateTest, EachRedrawGeometryIsOneBlockAroundTheDynamicGeometry)
{
    using Owned = std::unique_ptr<eDynamicGeom>;
    // A plain array can be built from these temporaries by moving them; a vector's initializer
    // list would have to copy the unique_ptrs, which cannot be copied. The array is local, so the
    // geometries are gone before the fixture's pool.
    const std::pair<Owned, Owned> kinds[] = {
        {Owned(eDynamicLight::New(&pool, nullptr)), Owned(eDynamicLight::New(&pool, nullptr))},
        {Owned(eShadow::New(&pool, nullptr)), Owned(eShadow::New(&pool, nullptr))},
        {Owned(eProjector::New(&pool, nullptr)), Owned(eProjector::New(&pool, nullptr))},
    };
    for (const auto& [source, read] : kinds) {
        SCOPED_TRACE(source->GetType()->GetName());
        EXPECT_TRUE(RoundTrip([&](cFile& file) { source->Write(file); }, read.get()));
        const Bytes written = WriteDataFile(folder.Path("written.bin"), [&](cFile& file) { source->Write(file); });
        const Bytes spelled = WriteDataFile(folder.Path("spelled.bin"), [&](cFile& file) {
            // A block holding nothing but the base part equals the full write, so none of the
            // three kinds adds a field of its own.
            cWriteBlock own(file, 1);
            source->eDynamicGeom::Write(file);
        });
        EXPECT_EQ(written, spelled);
        LogCapture log;
        EXPECT_FALSE(RoundTrip(
            [&](cFile& file) {
                // The contents are the same as in the block that was accepted above; only the
                // number 2 differs, so the version is what gets refused.
                cWriteBlock own(file, 2);
                source->eDynamicGeom::Write(file);
            },
            read.get()));
    }
}

TEST_F(eRedrawTemplateTest, TheProjectedModelMaterialStoresItsTwoTextures)
{
    // The id and the names are compared with literals, so a change to the type record fails here
    // even where the class itself stays consistent.
    EXPECT_EQ(eProjectedModelMtl::Type()->GetTypeId(), 94u);
    EXPECT_STREQ(eProjectedModelMtl::Type()->GetFriendlyName(), "Projected Model Material");
    EXPECT_EQ(eProjectedModelMtl::Type()->GetParentType(), eModelMtl::Type());
    // The argument only selects the enum type: the record is asked for with kDiffuse and then
    // searched for kClip.
    const cEnum* const textures = cGetEnum(eProjectedModelMtl::kDiffuse);
    const cEnum::cEntry* const clip = textures->Find(eProjectedModelMtl::kClip);
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), "Clip");
    EXPECT_STREQ(clip->GetDescription(), "Texture that is used to clip the diffuse texture");
    EXPECT_STREQ(textures->GetEntryName(eProjectedModelMtl::kDiffuse), "Diffuse");
    std::vector<std::string> names;
    // Collects the names along the group's linked list up to the null at its end. Comparing the
    // whole vector checks the order and the number of entries as well as the names.
    for (const cPropertyDesc* desc = eProjectedModelMtl::Properties()->GetFirst(); desc != nullptr;
         desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Flags", "Cull Flags", "Blend Mode", "Color", "Textures"}));
    // The group hangs below the one eGeomMtl::Properties returns, although the type's parent,
    // checked above, is eModelMtl.
    EXPECT_EQ(eProjectedModelMtl::Properties()->GetParent(), eGeomMtl::Properties());

    // An alias for the fixture's material, which TearDown deletes; the test must not take
    // ownership of it. The material read back is the test's own.
    eProjectedModelMtl& source = *projected;
    source.SetTexture(eProjectedModelMtl::kDiffuse, target);
    source.SetTexture(eProjectedModelMtl::kClip, target);
    // The four bytes are all different, so a swapped channel or a lost alpha would show in the
    // comparison.
    source.SetDiffuseColor(eColor(0x80FF4020u));
    std::unique_ptr<eProjectedModelMtl> read(eProjectedModelMtl::New(&pool, nullptr));
    ASSERT_TRUE(RoundTrip([&](cFile& file) { source.Write(file); }, read.get()));
    EXPECT_EQ(read->GetTexture(eProjectedModelMtl::kDiffuse).Get(), target);
    EXPECT_EQ(read->GetTexture(eProjectedModelMtl::kClip).Get(), target);
    EXPECT_EQ(uint32_t(read->GetDiffuseColor()), 0x80FF4020u);

    LogCapture log;
    EXPECT_FALSE(RoundTrip(
        [&](cFile& file) {
            cWriteBlock own(file, 2);
            // The qualified call writes the eModelMtl part without going back to the kind's own
            // Write.
            source.eModelMtl::Write(file);
        },
        read.get()));
}

// Version 2 stores the diffuse texture and the colour; version 1 has no colour, which then
// stays white; another version is skipped.
TEST_F(eRedrawTemplateTest, TheProjectedDynamicMaterialStoresItsTextureAndColour)
{
    EXPECT_EQ(eProjectedDynamicMtl::Type()->GetTypeId(), 588u);
    EXPECT_STREQ(eProjectedDynamicMtl::Type()->GetFriendlyName(), "Projected Dynamic Material");
    EXPECT_EQ(eProjectedDynamicMtl::Type()->GetParentType(), eGeomMtl::Type());
    EXPECT_STREQ(cGetEnum(eProjectedDynamicMtl::kDiffuse)->GetEntryName(eProjectedDynamicMtl::kDiffuse), "Diffuse");
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = eProjectedDynamicMtl::Properties()->GetFirst(); desc != nullptr;
         desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Flags", "Cull Flags", "Blend Mode", "Color", "Textures"}));

    using Owned = std::unique_ptr<eProjectedDynamicMtl>;
    const Owned source(eProjectedDynamicMtl::New(&pool, nullptr));
    // White is the starting colour, and the version 1 check below relies on it.
    EXPECT_EQ(uint32_t(source->GetColor()), 0xFFFFFFFFu);
    source->SetTexture(eProjectedDynamicMtl::kDiffuse, target);
    source->SetColor(eColor(0x80204060u));
    const Owned read(eProjectedDynamicMtl::New(&pool, nullptr));
    ASSERT_TRUE(RoundTrip([&](cFile& file) { source->Write(file); }, read.get()));
    EXPECT_EQ(read->GetTexture(eProjectedDynamicMtl::kDiffuse).Get(), target);
    EXPECT_EQ(uint32_t(read->GetColor()), 0x80204060u);

    // Returns a writer for a block with a given version number and the body of version 1. The
    // number is captured by value because the parameter is gone by the time the returned lambda
    // runs; the captures by reference name things that outlive it.
    const auto oldForm = [&](unsigned int version) {
        return [&, version](cFile& file) {
            cWriteBlock own(file, version);
            source->eGeomMtl::Write(file);
            cHandleT<eTexture>(target).Write(own);
            // Written while own is still open, so the chunk is part of the kind's block and
            // follows the texture handle.
            eWriteEmptyPlatformChunk(file);
        };
    };
    // A fresh material, since read already carries the stored colour. The source's colour is
    // 0x80204060 at this point, so white also shows that the eGeomMtl part does not carry it.
    const Owned old(eProjectedDynamicMtl::New(&pool, nullptr));
    ASSERT_TRUE(RoundTrip(oldForm(1), old.get()));
    EXPECT_EQ(old->GetTexture(eProjectedDynamicMtl::kDiffuse).Get(), target);
    EXPECT_EQ(uint32_t(old->GetColor()), 0xFFFFFFFFu);
    LogCapture log;
    // The body matches the version 1 block that was just accepted, so the number 3 is the only
    // reason to refuse it.
    EXPECT_FALSE(RoundTrip(oldForm(3), old.get()));
}

// Each template visits itself, then what it names, in its own order; an empty material
// handle is passed over.
TEST_F(eRedrawTemplateTest, TemplatesVisitWhatTheyName)
{
    std::vector<cBase*> visited;
    // The lambda captures nothing and gets the vector through context, so each call must pass
    // &visited there; any other pointer would make the cast invalid.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    eShadowTemplate shadowTemplate;
    shadowTemplate.SetRenderTarget(cHandleT<eRenderTarget>(target));
    shadowTemplate.SetFillMaterial(cHandleT<eShadowFillModelMtl>(fill));
    // Slot 0 stays empty and slot 1 is filled next. The empty slot comes first, so a visit that
    // stopped at it would miss projected.
    shadowTemplate.GetMaterials().SetSize(2, cHandleT<eGeomMtl>());
    shadowTemplate.GetMaterials()[1] = cHandleT<eGeomMtl>(projected);
    shadowTemplate.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    // The exact list rules out a null entry for the empty slot, and it fixes the order: the
    // template, the target, the fill material, then the list.
    EXPECT_EQ(visited, (std::vector<cBase*> {&shadowTemplate, target, fill, projected}));

    // collect only appends, so without clearing, the shadow's four entries would stand in front of
    // these.
    visited.clear();
    eDynamicLightTemplate lightTemplate;
    lightTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(light));
    lightTemplate.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {&lightTemplate, light}));

    visited.clear();
    eProjectorTemplate projectorTemplate;
    projectorTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(projected));
    projectorTemplate.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {&projectorTemplate, projected}));
}
