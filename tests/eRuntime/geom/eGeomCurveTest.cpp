/*
 * Checks eGeomCurve from its template's factory to the vertices it draws. The fixture registers a
 * material that records its calls, makes a curve through the template and sets up a camera, bins
 * and a recording vertex stream. A test sets the template or the end frame, calls Update, which
 * shapes the control points and runs the trace, and then reads the curve, culls it with CullOnce
 * or draws it with Drawn. An end set by SetEndOCS counts only from the next Update, so that order
 * has to be kept.
 */
#include "eRuntime/geom/eGeomCurve.h"

#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"
#include "eRuntime/view/eCamera.h"
#include "geom/GeomTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A trail material of no registered kind of its own, that records the per-draw step the
// curve asks of it.
class TestTrailMtl : public eGeomTrailMtl {
public:
    TestTrailMtl() : eGeomTrailMtl(nullptr) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
    void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const override
    {
        applied.push_back({&camera, frame, scale, opacity});
    }

    struct Applied {
        const eCamera* camera;
        mOCS frame;
        float scale;
        float opacity;
    };
    mutable std::vector<Applied> applied;

private:
    void AssignCopy(const cBase* /*source*/) override {}
};

// A wall: the plane through point with unit normal, which every ray crossing it from the
// normal's side hits. Records every cast it is asked to walk.
class CurveWallWalk : public eRayCastWalk {
public:
    // Takes the place of the current walk and keeps the one it replaced for the destructor to put
    // back. It has to exist before the Update whose casts it should see, and nested walks have to
    // go in reverse order.
    CurveWallWalk() : m_previous(Install(this)) {}
    ~CurveWallWalk() { Install(m_previous); }

    bool Walk(eRayCast& cast, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override
    {
        casts.push_back({cast.ray.origin, cast.ray.direction, cast.ray.length, cast.GetCollisionMask(),
            cast.GetIgnoreCount()});
        if (!hasWall) {
            return false;
        }
        const float startSide = Side(cast.ray.origin);
        const float along = cast.ray.direction.Dot(normal);
        // A start behind the wall, or a ray running along it or away from it, misses. Turning away
        // along >= 0 also keeps the division below from dividing by zero. A start exactly on the
        // wall still hits, at distance 0.
        if (startSide < 0.0f || along >= 0.0f) {
            return false;
        }
        // From the origin straight up to a wall at y = 4 facing down, startSide is 4 and along is
        // -1, giving distance 4; a cast only 1 m long then misses.
        const float distance = -startSide / along;
        if (distance > cast.ray.length) {
            return false;
        }
        cast.hit.distance = distance;
        cast.hit.position.AddScaled(cast.ray.origin, cast.ray.direction, distance);
        cast.hit.normal = normal;
        cast.hit.geom = &wallGeom;
        return true;
    }

    struct Cast {
        mVec3 origin, direction;
        float length;
        unsigned int mask;
        int ignoreCount;
    };
    bool hasWall = false;
    mVec3 point {0.0f, 0.0f, 0.0f};
    mVec3 normal {0.0f, -1.0f, 0.0f};
    PlainGeom wallGeom;
    std::vector<Cast> casts;

private:
    // Signed distance from the wall's plane, positive on the side the normal points to; it relies
    // on a unit normal.
    float Side(const mVec3& p) const
    {
        mVec3 offset;
        offset.Sub(p, point);
        return offset.Dot(normal);
    }

    eRayCastWalk* m_previous;
};

mOCS CurveFrameAt(float x, float y, float z)
{
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(x, y, z);
    return frame;
}

void ExpectCurveNear(const mVec3& actual, const mVec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

mVec3 Midpoint(const eVertexPCT& a, const eVertexPCT& b)
{
    mVec3 middle;
    middle.Lerp(a.position, b.position, 0.5f);
    return middle;
}

// A curve made by its template's factory, the template holding a live trail material;
// drawn into the recording vertex stream.
class eGeomCurveTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        // Has to be set before MakeCurve, because the curve takes its cull classes from the
        // material when it is reset.
        material.SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
        ASSERT_TRUE(cManager::Add(&material));
        curveTemplate.SetMaterial(cHandleT<eGeomTrailMtl>(&material));
        // With both offsets 0 the inner control points fall on the ends; tests that need a bend
        // set their own offsets.
        curveTemplate.SetControlPointOffsets(0.0f, 0.0f);
        MakeCurve();
        camera.SetCameraToWorld(CurveFrameAt(0.0f, 0.0f, 10.0f), true);
    }
    void TearDown() override
    {
        // The curve is deleted while the material is still registered and the pool, a fixture
        // member, still exists.
        delete slot;
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    void MakeCurve() { eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &curveTemplate, &slot); }
    eGeomCurve& Curve() { return *static_cast<eGeomCurve*>(slot); }

    // A straight curve from the origin up the y axis to (0, 10, 0), bending 1 m in at both
    // ends, so its points rise all the way; updated once.
    void ShapeStraight()
    {
        // The inner points come to (0, 1, 0) and (0, 9, 0): the end frame points back down, so its
        // offset of 1 leads from y = 10 to y = 9.
        curveTemplate.SetControlPointOffsets(1.0f, 1.0f);
        mOCS end = CurveFrameAt(0.0f, 10.0f, 0.0f);
        end.basis.SetDir(mVec3(0.0f, -1.0f, 0.0f));
        Curve().SetEndOCS(end);
        Curve().Update(cTimeValue(10));
    }

    // Returns how many records one Cull added to the bins. Pass a new cullId each time unless the
    // repeat itself is under test, since a repeated id adds nothing.
    int CullOnce(unsigned int cullId, int overrideCount = 0, const cHandleT<eMaterial>* overrides = nullptr)
    {
        const int before = bins->GetDrawInfoCount();
        Curve().Cull(cullId, camera, mFrustum(), bins.get(), 0, overrideCount, overrides, 1.0f);
        return bins->GetDrawInfoCount() - before;
    }

    // Returns only what this Draw wrote, found from the stream's cursor before and after; an
    // unmoved cursor gives an empty list. The opacity comes from the draw record, not from the
    // curve.
    std::vector<eVertexPCT> Drawn(float opacity = 1.0f)
    {
        eDrawInfo record {};
        record.camera = &camera;
        record.geom = slot;
        record.opacity = opacity;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        Curve().Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    cDynamicMemPool pool {"eGeomCurveTest", 64 * 1024, 0};
    TestTrailMtl material;
    eGeomCurveTemplate curveTemplate;
    eGeom* slot = nullptr;
    eCamera camera;
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
};

} // namespace

TEST_F(eGeomCurveTest, TheFactoryMakesACurveWithItsMaterialsCullClasses)
{
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsExactlyA(eGeomCurve::Type()));
    EXPECT_STREQ(eGeomCurve::Type()->GetFriendlyName(), "Geom Curve");
    EXPECT_EQ(eGeomCurve::Type()->GetParentType(), eDynamicGeom::Type());
    EXPECT_EQ(slot->GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal | eGeomMtl::kCullReflected));

    curveTemplate.SetMaterial(cHandleT<eGeomTrailMtl>());
    slot->Reset(&pool, false);
    EXPECT_EQ(slot->GetGeomCullFlags(), 0u) << "no material, no cull classes";
}

TEST_F(eGeomCurveTest, UpdateShapesTheControlPointsAndReadiesTheEnd)
{
    curveTemplate.SetControlPointOffsets(1.0f, 2.0f);
    Curve().Update(cTimeValue(10));
    EXPECT_FALSE(Curve().IsEndReady()) << "no end set";

    mOCS end = CurveFrameAt(4.0f, 10.0f, 0.0f);
    end.basis.SetDir(mVec3(0.0f, -1.0f, 0.0f));
    Curve().SetEndOCS(end);
    EXPECT_TRUE(Curve().IsEndSet());
    EXPECT_FALSE(Curve().IsEndReady()) << "ready from the next update on";
    Curve().Update(cTimeValue(10));
    EXPECT_TRUE(Curve().IsEndReady());
    ExpectCurveNear(Curve().GetControlPoint(0), mVec3(0.0f, 0.0f, 0.0f));
    ExpectCurveNear(Curve().GetControlPoint(1), mVec3(0.0f, 1.0f, 0.0f));
    // Offset 1 runs along the end's own direction: (4, 10, 0) plus 2 times (0, -1, 0) is (4, 8,
    // 0).
    ExpectCurveNear(Curve().GetControlPoint(2), mVec3(4.0f, 8.0f, 0.0f));
    ExpectCurveNear(Curve().GetControlPoint(3), mVec3(4.0f, 10.0f, 0.0f));
}

// The radius reaches the farthest corner of the control points' box grown by the width.
TEST_F(eGeomCurveTest, TheRadiusGrowsWithTheCurveAndNeverShrinks)
{
    const auto radiusWithEndAt = [&](float y) {
        Curve().SetEndOCS(CurveFrameAt(4.0f, y, 0.0f));
        Curve().Update(cTimeValue(10));
        return Curve().GetRadius();
    };
    // The box from (0, 0, 0) to (4, 10, 0), grown by the trail width of 0.25, has its farthest
    // corner at (4.25, 10.25, 0.25), about 11.1 m from the origin.
    EXPECT_FLOAT_EQ(radiusWithEndAt(10.0f), std::sqrt(4.25f * 4.25f + 10.25f * 10.25f + 0.25f * 0.25f));
    const float grown = std::sqrt(4.25f * 4.25f + 20.25f * 20.25f + 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(radiusWithEndAt(20.0f), grown);
    EXPECT_FLOAT_EQ(radiusWithEndAt(5.0f), grown) << "a shorter curve keeps the larger radius";
}

// Targets are drawn once the timer passes the rate; the offsets then move by the same
// velocity every update, a step of dt / rate of the way to the target.
TEST_F(eGeomCurveTest, InnerJitterMovesTowardTargetsAtTheRate)
{
    curveTemplate.SetControlPointJitter(1.0f);
    curveTemplate.SetControlJitterRate(600);
    Curve().SetEndOCS(CurveFrameAt(0.0f, 10.0f, 0.0f));
    // The timer stands at 300 and then at 600, which reaches the rate of 600 but does not pass it,
    // so nothing moves yet.
    for (int update = 0; update < 2; ++update) {
        Curve().Update(cTimeValue(300));
        ExpectCurveNear(Curve().GetInnerJitter(0), mVec3::Zero(), 0.0f);
    }
    Curve().Update(cTimeValue(300));
    // The third update passes the rate, draws the targets and already takes the first step: 300 /
    // 600 is half the way.
    const mVec3 first[2] = {Curve().GetInnerJitter(0), Curve().GetInnerJitter(1)};
    EXPECT_GT(first[0].LengthSquared() + first[1].LengthSquared(), 0.0f);
    for (const mVec3& offset : first) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::fabs(offset[axis]), 0.5f) << "half the way to a target within 1";
        }
    }
    Curve().Update(cTimeValue(300));
    for (int k = 0; k < 2; ++k) {
        mVec3 twice;
        twice.Scale(first[k], 2.0f);
        ExpectCurveNear(Curve().GetInnerJitter(k), twice);
    }
    // The control points themselves do not jitter.
    ExpectCurveNear(Curve().GetControlPoint(1), mVec3::Zero());
}

TEST_F(eGeomCurveTest, TheTraceWalksTheSplineInStepsAndStopsAtTheFirstHit)
{
    CurveWallWalk walk;
    eDynamicGeom* ignored[eGeomCurve::kMaxIgnoreGeoms] = {};
    tTestDynamicGeom others[eGeomCurve::kMaxIgnoreGeoms];
    for (int i = 0; i < eGeomCurve::kMaxIgnoreGeoms; ++i) {
        ignored[i] = &others[i];
    }
    Curve().SetRayCast(true, 2, eGeomCurve::kMaxIgnoreGeoms, ignored, 0x21u);
    ShapeStraight();
    EXPECT_FALSE(Curve().GetHit());
    // Without a wall the trace runs to the end of the curve, so the single Update in ShapeStraight
    // makes two casts for every segment.
    ASSERT_EQ(walk.casts.size(), size_t(eGeomCurve::kNumSegments * 2));
    ExpectCurveNear(walk.casts.front().origin, mVec3::Zero());
    float travelled = 0.0f;
    for (size_t i = 0; i < walk.casts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk.casts[i].mask, 0x21u);
        EXPECT_EQ(walk.casts[i].ignoreCount, eSweptTest::kMaxIgnoreGeoms) << "the cast holds what it can";
        if (i > 0) {
            mVec3 previousEnd;
            previousEnd.AddScaled(walk.casts[i - 1].origin, walk.casts[i - 1].direction, walk.casts[i - 1].length);
            ExpectCurveNear(walk.casts[i].origin, previousEnd, 1e-4f);
        }
        // The lengths add up to the 10 m between the ends only because the curve is straight and
        // never turns back.
        travelled += walk.casts[i].length;
    }
    EXPECT_NEAR(travelled, 10.0f, 1e-4f) << "the rays run the whole straight curve";

    walk.casts.clear();
    walk.hasWall = true;
    walk.point = mVec3(0.0f, 4.0f, 0.0f);
    Curve().Update(cTimeValue(10));
    ASSERT_TRUE(Curve().GetHit());
    EXPECT_LT(walk.casts.size(), size_t(eGeomCurve::kNumSegments * 2)) << "the trace stops at the hit";
    ExpectCurveNear(Curve().GetHitOCS().origin, mVec3(0.0f, 4.0f, 0.0f), 1e-4f);
    // The basis follows the hit normal.
    ExpectCurveNear(Curve().GetHitOCS().basis[1], mVec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(Curve().GetHitGeom(), &walk.wallGeom);

    // The wall is still in place, so the hit can go away only because Update drops it when the
    // trace is off.
    Curve().SetRayCast(false, 2, 0, nullptr, 0x21u);
    Curve().Update(cTimeValue(10));
    EXPECT_FALSE(Curve().GetHit()) << "no trace, no hit";
}

TEST_F(eGeomCurveTest, MoreGeometriesToIgnoreThanTheCurveHoldsAreLoggedAndCut)
{
    CurveWallWalk walk;
    LogCapture log;
    tTestDynamicGeom others[eGeomCurve::kMaxIgnoreGeoms + 2];
    eDynamicGeom* ignored[eGeomCurve::kMaxIgnoreGeoms + 2] = {};
    for (int i = 0; i < eGeomCurve::kMaxIgnoreGeoms + 2; ++i) {
        ignored[i] = &others[i];
    }
    Curve().SetRayCast(true, 1, eGeomCurve::kMaxIgnoreGeoms + 2, ignored, 1u);
    EXPECT_TRUE(log.Contains("at most 7"));
    ShapeStraight();
    EXPECT_EQ(walk.casts.size(), size_t(eGeomCurve::kNumSegments));
}

TEST_F(eGeomCurveTest, CullAddsOneTrailRecordOncePerPass)
{
    // The render flags are static, so they are saved here and put back below for the later checks
    // and for other tests.
    const uint32_t renderFlags = eCamera::GetRenderFlags();
    // The refusals below each use a new id, so that none can be mistaken for the refusal of a
    // repeated one.
    EXPECT_EQ(CullOnce(1), 0) << "not before the end is ready";
    ShapeStraight();
    EXPECT_EQ(CullOnce(2), 1);
    EXPECT_EQ(CullOnce(2), 0) << "culled with this id already";

    const eDrawInfo* const record = &bins->GetDrawInfo(0);
    EXPECT_EQ(record->material, &material);
    EXPECT_EQ(record->geom, slot);
    EXPECT_EQ(record->camera, &camera);
    EXPECT_EQ(record->subObject, 0);
    EXPECT_EQ(record->sortFlags & 0x1FF, 0x80 | eDrawInfo::kSortNotAlphaTested);
    EXPECT_FLOAT_EQ(record->depth, 10.0f);
    EXPECT_FLOAT_EQ(record->opacity, 1.0f);
    EXPECT_EQ(static_cast<uint32_t>(record->color), 0xFFFFFFFFu);

    const cHandleT<eMaterial> override;
    // An override count or an override list alone is enough to keep the trail out, even when the
    // other is missing.
    EXPECT_EQ(CullOnce(3, 1, nullptr), 0) << "an override count";
    EXPECT_EQ(CullOnce(4, 0, &override), 0) << "an override list";
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_GeomTrail);
    EXPECT_EQ(CullOnce(5), 0) << "trails not shown";
    eCamera::SetRenderFlagsOnOff(renderFlags, 0);
    Curve().SetOpacity(0.0f);
    EXPECT_EQ(CullOnce(6), 0) << "invisible";
    Curve().SetOpacity(1.0f);
    curveTemplate.SetMaterial(cHandleT<eGeomTrailMtl>());
    EXPECT_EQ(CullOnce(7), 0) << "no material";
}

// A straight ribbon up the y axis, seen from 10 m above its start: 1 + 5 × 10 points, two
// vertices each, the start pair a full width apart across the view.
TEST_F(eGeomCurveTest, DrawWritesOneStripOfTwoVerticesAPoint)
{
    curveTemplate.SetTextureTile(2.0f);
    ShapeStraight();
    const std::vector<eVertexPCT> vertices = Drawn(0.5f);
    ASSERT_EQ(vertices.size(), size_t(2 * eGeomCurve::GetNumPoints(10)));
    EXPECT_EQ(vertices.size(), 102u);
    // Half the default width of 0.25 lies to each side. The curve runs along y and is seen along
    // z, so the ribbon opens along x.
    ExpectCurveNear(vertices[0].position, mVec3(-0.125f, 0.0f, 0.0f));
    ExpectCurveNear(vertices[1].position, mVec3(0.125f, 0.0f, 0.0f));
    ExpectCurveNear(Midpoint(vertices[100], vertices[101]), mVec3(0.0f, 10.0f, 0.0f), 1e-4f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        // The v coordinate is 0 on one edge and 1 on the other. The alpha is the opacity cut to a
        // byte: 0.5 × 255 is 127.5, which gives 0x7F over white.
        EXPECT_EQ(vertices[i].uv.y, float(i % 2)) << i;
        EXPECT_EQ(vertices[i].colour, 0x7FFFFFFFu) << i;
    }
    EXPECT_EQ(vertices[0].uv.x, 0.0f);
    EXPECT_NEAR(vertices[101].uv.x, 5.0f, 1e-4f) << "10 m tiled every 2 m";

    // The material is asked once for the whole strip. It gets an opacity of 1 although the draw
    // was at 0.5, since the vertex alpha already carries that.
    ASSERT_EQ(material.applied.size(), 1u);
    EXPECT_EQ(material.applied[0].camera, &camera);
    EXPECT_EQ(material.applied[0].frame.origin, mOCS::Identity().origin);
    EXPECT_EQ(material.applied[0].frame.basis, mBasis::Identity());
    EXPECT_EQ(material.applied[0].scale, 1.0f);
    EXPECT_EQ(material.applied[0].opacity, 1.0f);

    curveTemplate.SetTileTextureOverDistance(false);
    EXPECT_NEAR(Drawn().back().uv.x, 2.0f, 1e-5f) << "twice over the whole length";
}

// The vertex alpha is the opacity held to 0 … 1; an opacity that is not a number draws clear.
TEST_F(eGeomCurveTest, TheVertexAlphaHoldsTheOpacityToItsRange)
{
    struct Case {
        float opacity;
        uint32_t colour;
    };
    // 0.25 × 255 is 63.75, cut to 63 or 0x3F. The infinities end at the limit on their side. NaN
    // needs its own case because it fails every ordered comparison, so a plain clamp could let it
    // through.
    const Case cases[] = {
        {0.25f, 0x3FFFFFFFu},
        {2.0f, 0xFFFFFFFFu},
        {-1.0f, 0x00FFFFFFu},
        {std::numeric_limits<float>::infinity(), 0xFFFFFFFFu},
        {-std::numeric_limits<float>::infinity(), 0x00FFFFFFu},
        {std::numeric_limits<float>::quiet_NaN(), 0x00FFFFFFu},
    };
    ShapeStraight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        const std::vector<eVertexPCT> vertices = Drawn(c.opacity);
        ASSERT_EQ(vertices.size(), 102u);
        EXPECT_EQ(vertices.front().colour, c.colour);
        EXPECT_EQ(vertices.back().colour, c.colour);
    }
}

TEST_F(eGeomCurveTest, TheTaperNarrowsTheChosenEnd)
{
    struct Case {
        eGeomCurveTemplate::eTaperType type;
        float startHalfWidth; // across the first pair, seen square on
        bool endClosed;
    };
    // At 40 percent the start lies 0.05 from the centre instead of 0.125, and the end stays open.
    // At 0 percent the end closes while the start keeps its full width.
    const Case cases[] = {
        {eGeomCurveTemplate::kTaperStart, 0.125f * 0.4f, false},
        {eGeomCurveTemplate::kTaperEnd, 0.125f, true},
    };
    ShapeStraight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The next Draw takes up the new taper; the control points stay as they are, so no Update
        // is needed.
        curveTemplate.SetTaper(true, c.type == eGeomCurveTemplate::kTaperEnd ? 0.0f : 40.0f, c.type);
        const std::vector<eVertexPCT> vertices = Drawn();
        ASSERT_EQ(vertices.size(), 102u);
        EXPECT_NEAR(vertices[1].position.x, c.startHalfWidth, 1e-6f);
        EXPECT_EQ(vertices[100].position == vertices[101].position, c.endClosed);
    }
}

TEST_F(eGeomCurveTest, AHitEndsTheDrawnRibbonAtTheWall)
{
    CurveWallWalk walk;
    walk.hasWall = true;
    walk.point = mVec3(0.0f, 4.0f, 0.0f);
    // Set before ShapeStraight, because the Update in there runs the trace this test needs.
    Curve().SetRayCast(true, 1, 0, nullptr, 1u);
    ShapeStraight();
    ASSERT_TRUE(Curve().GetHit());
    const std::vector<eVertexPCT> vertices = Drawn();
    // The ribbon keeps its 51 points after a hit and spreads them over the shorter stretch, with
    // the last pair at y = 4.
    ASSERT_EQ(vertices.size(), 102u);
    ExpectCurveNear(Midpoint(vertices[100], vertices[101]), mVec3(0.0f, 4.0f, 0.0f), 1e-4f);
}

TEST_F(eGeomCurveTest, WithoutAMaterialOrAStripNothingIsDrawn)
{
    ShapeStraight();
    curveTemplate.SetMaterial(cHandleT<eGeomTrailMtl>());
    EXPECT_TRUE(Drawn().empty());
    curveTemplate.SetMaterial(cHandleT<eGeomTrailMtl>(&material));
    // The setter takes 0 although the property's range starts at 1, so Draw has to turn it down
    // itself.
    curveTemplate.SetSubdivisions(0);
    EXPECT_TRUE(Drawn().empty()) << "a count set in code outside the range";
    EXPECT_TRUE(material.applied.empty());
}

TEST_F(eGeomCurveTest, StoredFormIsOneBlockAroundTheDynamicGeometry)
{
    TemporaryDataFolder folder;
    eGeomCurve source;
    eGeomCurve read;
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("curve.bin"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    LogCapture log;
    // The version 2 block holds a proper base block, so it is the version number that Read
    // refuses.
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("curve2.bin"),
        [&](cFile& file) {
            cWriteBlock own(file, 2);
            source.eDynamicGeom::Write(file);
        },
        [&](cFile& file) { return read.Read(file, nullptr); }));
}
