/*
 * Fills eCameraBins queues, draws them, and checks the order of the records and the device state
 * in force at each one. The fixture opens no device; the checks read static members of the video,
 * material and queue classes. Drawing calls back into RecordingGeom, which copies that state into
 * a shared list, while the test material writes its calls to a shared journal, and the tests
 * compare both with the expected values. The last two tests don't draw and inspect the returned
 * records instead. Static state carries over from one queue to the next, so a test must allow for
 * what an earlier draw left behind.
 */
#include "eRuntime/render/eCameraBins.h"

#include "support/QueuedGeom.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Test classes, ids 646 and 647: tQueueMaterial : eMaterial, which notes its applies and
// unapplies, and tQueueGeomMtl : eGeomMtl, which draws nothing.

namespace {

// The materials reach this through a pointer, which lets their const Apply and Unapply append to
// it, and two materials sharing one journal show how their calls interleave.
struct Journal {
    std::vector<std::string> events;
};

class tQueueMaterial : public cReflected<tQueueMaterial, eMaterial> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tQueueMaterial", .friendlyName = "Queue Material", .id = 646};

    explicit tQueueMaterial(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera*, const eWorld*) const override { journal->events.push_back("apply " + name); }
    void Unapply() const override { journal->events.push_back("unapply " + name); }
    void CreateData() override {}

    // Must be set before the material is drawn, because Apply and Unapply dereference it
    // unchecked; the fixture's constructor does so.
    Journal* journal = nullptr;
    std::string name;
};

class tQueueGeomMtl : public cReflected<tQueueGeomMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tQueueGeomMtl", .friendlyName = "Queue Geom Material", .id = 647};

    explicit tQueueGeomMtl(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
};

// What the device state was when a record was drawn.
struct Drawn {
    int id; // the record's sub-object
    // Read while the record is being drawn, so it still names the geometry of the record before
    // it, or null if that was forgotten.
    const eGeom* lastDrawnGeom;
    const eMaterial* material;
    bool alphaBlend;
    bool alphaWrite;
    eVideo::FogPair fog;
    eViewport viewport;
};

class RecordingGeom : public QueuedGeom {
public:
    explicit RecordingGeom(std::vector<Drawn>* drawn) : m_drawn(drawn) {}

    void Draw(const eDrawInfo& drawInfo) const override
    {
        // The state is copied here, in the middle of the queue's draw, because later records and
        // the end of the draw change it again.
        m_drawn->push_back(Drawn {drawInfo.subObject, eCameraBins::GetLastDrawnGeom(), eMaterial::GetLastMaterial(),
                                  eVideoPlatform::s_bAlphaBlendEnable, eVideoPlatform::s_bAlphaWriteEnable,
                                  eVideo::s_fogConst, eVideoPlatform::s_viewport});
    }

private:
    std::vector<Drawn>* m_drawn;
};

class eCameraBinsDrawTest : public ::testing::Test {
protected:
    eCameraBinsDrawTest()
    {
        near.SetViewport(&kNearViewport, false);
        far.SetViewport(&kFarViewport, false);
        fogged.SetViewport(&kNearViewport, false);
        fogged.SetFlags(eCamera::kCameraFlag_Fog, 0);
        fogged.SetFogInfo(10.0f, 110.0f, eColor(0xFFFFFFFFu));
        // The materials are built with an owner only, so their journal and their names, A and B,
        // are filled in here.
        for (int i = 0; i < 2; ++i) {
            materials[i].journal = &journal;
            materials[i].name = std::string(1, char('A' + i));
        }
    }

    // Designated initializers must follow the order of these fields. A null camera or geom stands
    // for the fixture's near and geom; a null material is passed on as null.
    struct Add {
        int id;
        int layer;
        uint16_t flags = 0;
        float depth = 0.0f;
        const eCamera* camera = nullptr;
        const eMaterial* material = nullptr;
        const eGeom* geom = nullptr;
        float opacity = 1.0f;
    };

    // The parameter hides the member of the same name, so a test can fill a queue of its own. A
    // failed ASSERT_NE leaves only this helper, not the calling test.
    void Queue(eCameraBins& bins, const Add& add)
    {
        ASSERT_NE(bins.AddDrawInfoEx(add.material, nullptr, add.flags, add.layer, add.camera ? add.camera : &near,
                                     add.geom ? add.geom : &geom, uint16_t(add.id), add.depth, add.opacity, 1.0f, 0),
                  nullptr);
    }

    std::vector<int> DrawnIds() const
    {
        std::vector<int> ids;
        for (const Drawn& d : drawn) {
            ids.push_back(d.id);
        }
        return ids;
    }

    static constexpr eViewport kNearViewport {0, 0, 64, 32};
    static constexpr eViewport kFarViewport {64, 0, 64, 32};

    // The 129 is 128 + 1: the pass takes Normal geometry (1) and reserves alpha (128).
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(129, nullptr);
    eCamera near;
    eCamera far;
    eCamera fogged;
    Journal journal;
    tQueueMaterial materials[2] {tQueueMaterial(nullptr), tQueueMaterial(nullptr)};
    std::vector<Drawn> drawn;
    RecordingGeom geom {&drawn};
    RecordingGeom otherGeom {&drawn};
};

} // namespace

// An explicit instantiation has to stand in a namespace enclosing the template, hence outside the
// unnamed one, and it instantiates the members of the base whether or not they are used.
template class cReflected<tQueueMaterial, eMaterial>;
template class cReflected<tQueueGeomMtl, eGeomMtl>;

TEST_F(eCameraBinsDrawTest, EmptyQueueTouchesNoState)
{
    // A real draw comes first so that the last geometry is not null; otherwise an empty draw that
    // reset it would go unnoticed.
    Queue(*bins, {.id = 1, .layer = 2});
    bins->Draw(true);
    ASSERT_EQ(eCameraBins::GetLastDrawnGeom(), &geom);
    eCameraBins empty(129, nullptr);
    empty.Draw(true);
    EXPECT_EQ(eCameraBins::GetLastDrawnGeom(), &geom);
    eCameraBins::ClearLastDrawnGeom();
    EXPECT_EQ(eCameraBins::GetLastDrawnGeom(), nullptr);
}

TEST_F(eCameraBinsDrawTest, SortedDrawOrder)
{
    // Records take the viewport index of the camera added last: those up to id 60 get 0, and id 12
    // gets 1.
    bins->AddCamera(&near, 0);
    Queue(*bins, {.id = 10, .layer = 0, .flags = 32, .material = &materials[1]});
    Queue(*bins, {.id = 11, .layer = 0, .flags = 4, .material = &materials[0]});
    Queue(*bins, {.id = 30, .layer = 2, .flags = 128, .depth = 1.0f});
    Queue(*bins, {.id = 31, .layer = 2, .flags = 128, .depth = 9.0f});
    Queue(*bins, {.id = 32, .layer = 2, .flags = 4, .depth = 50.0f});
    Queue(*bins, {.id = 20, .layer = 1, .flags = 4});
    Queue(*bins, {.id = 60, .layer = 6});
    bins->AddCamera(&far, 1);
    Queue(*bins, {.id = 12, .layer = 0, .camera = &far});
    bins->Draw(true);
    // Viewport index outranks layer, so 12 comes last although it is in layer 0. Within index 0
    // the layers ascend. In layer 2 the record without flag 128 leads, then the two with it go
    // from far to near, depth 9 before depth 1. In layer 0, 10 and 11 stay as added.
    EXPECT_EQ(DrawnIds(), (std::vector<int> {10, 11, 20, 32, 31, 30, 60, 12}));

    // The records stay sorted; an unsorted draw keeps the queue's order.
    drawn.clear();
    bins->Draw(false);
    EXPECT_EQ(DrawnIds(), (std::vector<int> {10, 11, 20, 32, 31, 30, 60, 12}));
    drawn.clear();
    // A fresh queue is needed to see the order of adding, since the first one has already been
    // rearranged by its sorted draw.
    eCameraBins unsorted(129, nullptr);
    Queue(unsorted, {.id = 2, .layer = 6});
    Queue(unsorted, {.id = 1, .layer = 0});
    unsorted.Draw(false);
    EXPECT_EQ(DrawnIds(), (std::vector<int> {2, 1}));
}

TEST_F(eCameraBinsDrawTest, MaterialsApplyOnceARunAndAreUnappliedAtTheEnd)
{
    Queue(*bins, {.id = 1, .layer = 2, .material = &materials[0]});
    Queue(*bins, {.id = 2, .layer = 2, .material = &materials[0]});
    Queue(*bins, {.id = 3, .layer = 2});
    Queue(*bins, {.id = 4, .layer = 3, .material = &materials[1]});
    bins->Draw(false);
    // Records 1 and 2 share one apply. A is unapplied only when record 4 brings B, and B, with no
    // successor, is unapplied by the end of the draw.
    EXPECT_EQ(journal.events, (std::vector<std::string> {"apply A", "unapply A", "apply B", "unapply B"}));
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[2].material, &materials[0]) << "a record without a material leaves the last one applied";
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);
}

TEST_F(eCameraBinsDrawTest, AlphaStateFollowsTheRecordAndThePass)
{
    struct Case {
        uint16_t cullFlags;
        int layer;
        uint16_t flags;
        float opacity;
        bool blend;
        bool write;
    };
    // With 129, alpha is written only for the record with flag 8; with 1 nothing reserves alpha
    // and it is written. Blending comes on for opacity below 1, for layer 0 and for flag 32,
    // whatever the pass.
    const Case cases[] = {
        {129, 2, 0, 1.0f, false, false}, {129, 2, 8, 1.0f, false, true}, {129, 2, 0, 0.5f, true, false},
        {129, 0, 0, 1.0f, true, false},  {129, 3, 32, 1.0f, true, false}, {1, 2, 0, 1.0f, false, true},
        {1, 2, 0, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the opposite state, so that a skipped switch shows.
        eVideo::SetAlphaBlendEnable(!c.blend);
        eVideo::SetAlphaWriteEnable(!c.write);
        drawn.clear();
        // A queue per case, because the pass flags are given at construction and a record of the
        // previous case would be drawn again.
        eCameraBins pass(c.cullFlags, nullptr);
        Queue(pass, {.id = 1, .layer = c.layer, .flags = c.flags, .opacity = c.opacity});
        pass.Draw(true);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].alphaBlend, c.blend) << c.cullFlags << " " << c.layer << " " << c.flags;
        EXPECT_EQ(drawn[0].alphaWrite, c.write) << c.cullFlags << " " << c.layer << " " << c.flags;
    }
}

TEST_F(eCameraBinsDrawTest, CameraAndLayerSetViewportFogAndLastGeometry)
{
    // No camera is added to the queue, so all four records have the same viewport index; the
    // switches seen below come from the camera stored in each record.
    Queue(*bins, {.id = 1, .layer = 2, .camera = &fogged});
    Queue(*bins, {.id = 2, .layer = 2, .camera = &fogged});
    Queue(*bins, {.id = 3, .layer = 6, .camera = &fogged, .geom = &otherGeom});
    Queue(*bins, {.id = 4, .layer = 6, .camera = &far, .geom = &otherGeom});
    bins->Draw(false);
    ASSERT_EQ(drawn.size(), 4u);
    const eVideo::FogPair fog = eVideo::MakeFogPair(true, 10.0f, 110.0f);
    EXPECT_EQ(drawn[0].fog, fog);
    EXPECT_EQ(drawn[0].viewport, kNearViewport);
    // Holds even if an earlier test left a geometry behind, since going to the first record's
    // camera forgets it too.
    EXPECT_EQ(drawn[0].lastDrawnGeom, nullptr);
    EXPECT_EQ(drawn[1].lastDrawnGeom, &geom) << "a geometry drawn twice in a row sees itself";
    EXPECT_EQ(drawn[2].fog, eVideo::FogPair {}) << "no fog outside the scene layers";
    EXPECT_EQ(drawn[2].lastDrawnGeom, &geom);
    EXPECT_EQ(drawn[3].viewport, kFarViewport);
    // Record 3 drew the same otherGeom just before, so without the reset this would be &otherGeom.
    EXPECT_EQ(drawn[3].lastDrawnGeom, nullptr) << "a camera switch forgets the geometry";
}

TEST_F(eCameraBinsDrawTest, BlendingMaterialMarksItsRecords)
{
    materials[1].SetBlendMode(eMaterial::kBlendAdd);
    // The flags argument is 0 for both records, so a difference in sortFlags can only come from
    // the material.
    const eDrawInfo* const opaque =
        bins->AddDrawInfoEx(&materials[0], nullptr, 0, 2, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0);
    const eDrawInfo* const blended =
        bins->AddDrawInfoEx(&materials[1], nullptr, 0, 2, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(blended, nullptr);
    // The layer sits above the flag bits: layer 2 gives 2 << 9 = 1024 and no flag is set.
    EXPECT_EQ(opaque->sortFlags, 2 << 9);
    EXPECT_EQ(blended->sortFlags, 2 << 9 | eDrawInfo::kSortBlended);
    EXPECT_EQ(blended->sortGroup, 0) << "no texture";
    EXPECT_TRUE(blended->NeedsAlphaBlend());

    // The first texture's object-table slot groups records by texture.
    eTextureMap texture(nullptr);
    ASSERT_TRUE(cManager::Add(&texture));
    materials[0].SetTexture(0, cHandleT<eTexture>(&texture));
    const eDrawInfo* const textured =
        bins->AddDrawInfoEx(&materials[0], nullptr, 0, 2, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0);
    ASSERT_NE(textured, nullptr);
    EXPECT_EQ(textured->sortGroup, cHandle(&texture).GetIndex());
    // The texture is a local and is destroyed before the fixture's material, so the material must
    // let go of its handle first.
    materials[0].SetTexture(0, cHandleT<eTexture>());
}

TEST_F(eCameraBinsDrawTest, GeometryMaterialsGiveLayerAndFlags)
{
    struct Case {
        const char* what;
        int geometryFlags;
        eGeomMtl::eLayer layer;
        uint16_t sortFlags; // expected
    };
    // Without the alpha test a record gets flag 4, with glow it gets flag 8, and the layer goes in
    // from bit 9 up. The third row gives 1536 + 8 + 4 = 1548, and the caller's 128 makes it 1676.
    const Case cases[] = {
        {"not alpha-tested", 0, eGeomMtl::kLayerNormal, 2 << 9 | 4},
        {"alpha-tested", eGeomMtl::kAlphaTest, eGeomMtl::kLayerUnder, 1 << 9},
        {"glows", eGeomMtl::kGlow, eGeomMtl::kLayerOver, 3 << 9 | 8 | 4},
        {"alpha-tested and glows", eGeomMtl::kAlphaTest | eGeomMtl::kGlow, eGeomMtl::kLayerNormal, 2 << 9 | 8},
    };
    for (const Case& c : cases) {
        // The material ends with its iteration while the record in bins still points to it, so
        // this queue must not be drawn afterwards.
        tQueueGeomMtl material(nullptr);
        material.SetGeometryFlag(c.geometryFlags, true);
        material.SetLayer(c.layer);
        const eDrawInfo* const record =
            bins->AddDrawInfo(&material, nullptr, 1, 128, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0);
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(record->sortFlags, c.sortFlags | 128) << c.what;
        EXPECT_EQ(record->material, &material) << c.what;
    }
    // The first and the last case are in the Normal layer; the bare record below makes it three.
    EXPECT_EQ(bins->GetGeomCount(eGeomMtl::kLayerNormal, 0), 2);

    const eDrawInfo* const bare = bins->AddDrawInfo(nullptr, nullptr, 1, 16, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->sortFlags, 2 << 9 | 16) << "no material: Normal and the caller's flags";
    EXPECT_EQ(bare->sortGroup, 0);

    tQueueGeomMtl disabled(nullptr);
    disabled.SetGeometryFlag(eGeomMtl::kFlag_Disabled, true);
    const int before = bins->GetDrawInfoCount();
    EXPECT_EQ(bins->AddDrawInfo(&disabled, nullptr, 1, 0, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0), nullptr);
    // 8 | 64 = 72 has no bit in common with the pass's 129, so the record is refused even without
    // a material. Neither refusal may change the record count or the layer count.
    EXPECT_EQ(bins->AddDrawInfo(nullptr, nullptr, 8 | 64, 0, &near, &geom, 0, 0.0f, 1.0f, 1.0f, 0), nullptr)
        << "the pass draws Normal (1) and reserves alpha (128) only";
    EXPECT_EQ(bins->GetDrawInfoCount(), before);
    EXPECT_EQ(bins->GetGeomCount(eGeomMtl::kLayerNormal, 0), 3);
}
