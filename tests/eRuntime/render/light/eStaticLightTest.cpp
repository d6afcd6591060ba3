/*
 * Checks the static lights' type and property records, their stored blocks, the light they give
 * along a ray, the sample rays they choose and the sun's lens flare. The lighting tests hand a
 * made-up ray to GetDirectLight through DirectLight and RayAlong, so the formulas are checked
 * apart from the sampling. The storage tests compare or build blocks word by word, including older
 * versions of the base block. For the flare, a recording class is registered in the manager, so
 * the sun's handle can find it and the test can look at the positions and directions it was given.
 */
#include "eRuntime/render/light/eStaticPointLight.h"
#include "eRuntime/render/light/eStaticSkyLight.h"
#include "eRuntime/render/light/eStaticSpotLight.h"
#include "eRuntime/render/light/eStaticSunLight.h"
#include "eRuntime/render/light/eStaticSurfaceLight.h"
#include "eRuntime/view/eCamera.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

// An absolute tolerance, meant for results around 1; it is finer than the spacing of floats once
// values reach the hundreds.
constexpr float kNear = 1e-5f;
constexpr float kPi = std::numbers::pi_v<float>;

// A flare that records what it is asked to draw.
class tRecordingLensFlare : public cReflected<tRecordingLensFlare, eLensFlare> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRecordingLensFlare", .friendlyName = "Recording Lens Flare",
        .id = 749};
    using cReflected::cReflected;

    // Must match the base class's const signature, which is why the list it appends to is mutable.
    // The world and the cameras are ignored.
    void Draw(const eWorld* /*world*/, const eCamera& /*camera*/, const eCamera& /*screenCamera*/,
              const mVec3& lightPosition, const mVec3& lightDirection) const override
    {
        draws.emplace_back(lightPosition, lightDirection);
    }

    // One entry per call, the light's position first and its direction second.
    mutable std::vector<std::pair<mVec3, mVec3>> draws;
};

void ExpectNear(const mVec3& actual, const mVec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kNear);
    EXPECT_NEAR(actual.y, expected.y, kNear);
    EXPECT_NEAR(actual.z, expected.z, kNear);
}

// The direction is passed on as it is, so callers give unit vectors where a cosine is expected.
mRay RayAlong(const mVec3& direction, float length) { return mRay(mVec3(0.0f), direction, length); }

mVec3 DirectLight(const eStaticLight& light, const mVec3& normal, const mRay& ray,
                  const mVec3& lightNormal = mVec3(0.0f))
{
    // Starts at -1, which no check expects, so a light that leaves the output alone is not
    // mistaken for one that gives zero.
    mVec3 out(-1.0f);
    // The receiver's position, (7, 7, 7), does not match the ray's origin at 0. The expected
    // values follow from the ray and the normals alone, so a light that used the position would
    // give itself away.
    light.GetDirectLight(&out, mVec3(7.0f), normal, ray, lightNormal);
    return out;
}

class eStaticLightTest : public testing::Test {
protected:
    // Writes `written` in an outer block, then reads it into `read`.
    bool RoundTrip(const eStaticLight& written, eStaticLight& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("light.lit"), [&](cFile& file) { written.Write(file); },
                                         [&](cFile& file) { return read.Read(file, &m_pool); });
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eStaticLightTest", 256 * 1024, 0};
};

} // namespace

// Instantiates all the members of the reflected base for the test class. It stands outside the
// unnamed namespace because an explicit instantiation has to appear in a namespace that encloses
// the template.
template class cReflected<tRecordingLensFlare, eLensFlare>;

TEST_F(eStaticLightTest, TypeRecordsGroupAndDefaults)
{
    struct Record {
        unsigned int id;
        const cType* type;
        const char* friendlyName;
    };
    for (const Record& r : std::vector<Record> {{74, eStaticLight::Type(), "Static Light"},
                                                {75, eStaticPointLight::Type(), "Omni/Point Light"},
                                                {76, eStaticSpotLight::Type(), "Spot Light"},
                                                {77, eStaticSurfaceLight::Type(), "Surface Light"},
                                                {78, eStaticSkyLight::Type(), "Skylight"},
                                                {79, eStaticSunLight::Type(), "Directional Light"},
                                                {411, eLensFlare::Type(), "Lens Flare"}}) {
        SCOPED_TRACE(r.friendlyName);
        // Looking the type up by its literal id shows both that the type is registered and that
        // the id has not moved.
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
    }
    EXPECT_TRUE(eStaticLight::Type()->IsAbstract());
    EXPECT_STREQ(eStaticSunLight::Type()->GetDataDirectory(), "StaticLight");
    EXPECT_STREQ(eStaticSunLight::Type()->GetFileExtension(), "lit");
    EXPECT_STREQ(eLensFlare::Type()->GetDataDirectory(), "LensFlares");
    EXPECT_EQ(cType::GetTypeFromId(80), eStaticLightGroup::Type());
    EXPECT_STREQ(eStaticLightGroup::Type()->GetFriendlyName(), "StaticLightGroup");
    EXPECT_EQ(eStaticLightGroup(nullptr).GetManagedType(), eStaticLight::Type());

    const eStaticSpotLight spot(nullptr);
    EXPECT_EQ(spot.GetIntensity(), 1.0f);
    EXPECT_EQ(uint32_t(spot.GetColor()), 0xFFFFFFFFu);
    EXPECT_EQ(spot.GetPenetration(), 0.05f);
    EXPECT_EQ(spot.GetFov(), 90.0f); // outside its editing range of 1 to 89
    EXPECT_EQ(eStaticSkyLight(nullptr).GetDomeAngle(), 180.0f);
    EXPECT_EQ(eStaticSkyLight(nullptr).GetNumStratifiedSamples(), 8);
    EXPECT_EQ(eStaticPointLight(nullptr).GetNumStratifiedSamples(), 1);
    EXPECT_EQ(eStaticSurfaceLight(nullptr).GetSize().x, 1.0f);
    EXPECT_TRUE(eStaticSunLight(nullptr).IsLensFlareEnabled());
}

TEST_F(eStaticLightTest, PropertyRecords)
{
    eStaticSunLight sun(nullptr);
    const cPropertyGroup* const group = sun.GetProperties();
    const cPropertyDesc* const flare = group->FindProperty("Lens Flare");
    // The flare record is used through its pointer right after this, so a missing property must
    // end the test here.
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->GetParams()->acceptedType, eLensFlare::Type());
    EXPECT_EQ(group->FindProperty("Pitch")->GetParams()->minimum, -90.0);
    EXPECT_EQ(group->FindProperty("Intensity")->GetParams()->maximum, 1000.0);
    // Sets the value through the property record and reads it with the getter, which shows that
    // the record is bound to the light's own field.
    EXPECT_TRUE(group->FindProperty("Penetration")->SetValue(sun, 0.5f));
    EXPECT_EQ(sun.GetPenetration(), 0.5f);
    eStaticSpotLight spot(nullptr);
    EXPECT_EQ(spot.GetProperties()->FindProperty("Fov")->GetParams()->minimum, 1.0);
    eStaticPointLight point(nullptr);
    // The point light adds no property group of its own and hands out the base's.
    EXPECT_EQ(point.GetProperties(), eStaticLight::Properties());
}

TEST_F(eStaticLightTest, TheBaseBlockStoresItsFieldsInOrder)
{
    eStaticPointLight light(nullptr);
    light.SetIntensity(2.0f);
    light.SetColor(eColor(0x80FF4020u));
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    light.SetFrame(frame);
    // The qualified call writes the base part without the point light's own block around it, so
    // the file holds a single block.
    const Bytes file = WriteDataFile(m_folder.Path("light.lit"), [&](cFile& out) { light.eStaticLight::Write(out); });
    const Bytes payload = PayloadOfSingleBlock(file);
    EXPECT_EQ(file[16], 5u); // the base block's version
    // In order: intensity 2, the colour, the origin 1, 2, 3, the three basis rows of the identity,
    // and the penetration 0.05. That is 1 + 1 + 3 + 9 + 1 = 15 words.
    const Bytes fields = Words({0x40000000u, 0x80FF4020u, 0x3F800000u, 0x40000000u, 0x40400000u, 0x3F800000u, 0, 0, 0,
                                0x3F800000u, 0, 0, 0, 0x3F800000u, 0x3D4CCCCDu});
    // The subtraction below would step in front of the payload's start if it were shorter than the
    // fields.
    ASSERT_GE(payload.size(), fields.size());
    // Compares the tail only, because the object part stands in front of the light's fields and
    // its length is of no interest here.
    EXPECT_EQ(Bytes(payload.end() - long(fields.size()), payload.end()), fields);
}

TEST_F(eStaticLightTest, EveryKindReadsBackWhatItWrote)
{
    eStaticSpotLight spot(nullptr);
    spot.SetFov(30.0f);
    spot.SetIntensity(3.0f);
    eStaticSurfaceLight surface(nullptr);
    surface.SetSize(mVec2(2.0f, 4.0f));
    eStaticSkyLight sky(nullptr);
    sky.SetDomeAngle(120.0f);
    eStaticSunLight sun(nullptr);
    sun.SetHeadingPitch(45.0f, -30.0f);
    sun.SetColor(eColor(0xFF102030u));

    eStaticSpotLight spotRead(nullptr);
    ASSERT_TRUE(RoundTrip(spot, spotRead));
    EXPECT_EQ(spotRead.GetFov(), 30.0f);
    EXPECT_EQ(spotRead.GetIntensity(), 3.0f);
    eStaticSurfaceLight surfaceRead(nullptr);
    ASSERT_TRUE(RoundTrip(surface, surfaceRead));
    EXPECT_EQ(surfaceRead.GetSize().y, 4.0f);
    eStaticSkyLight skyRead(nullptr);
    ASSERT_TRUE(RoundTrip(sky, skyRead));
    EXPECT_EQ(skyRead.GetDomeAngle(), 120.0f);
    eStaticSunLight sunRead(nullptr);
    // The switch is on by default, so it is turned off first; a read that reset it would then be
    // noticed.
    sunRead.EnableLensFlare(false);
    ASSERT_TRUE(RoundTrip(sun, sunRead));
    EXPECT_EQ(sunRead.GetHeading(), 45.0f);
    EXPECT_EQ(sunRead.GetPitch(), -30.0f);
    EXPECT_EQ(uint32_t(sunRead.GetColor()), 0xFF102030u);
    EXPECT_FALSE(sunRead.IsLensFlareEnabled()); // run-time only: reading leaves it

    // A kind's block of another version, and a light read as another kind, are refused.
    LogCapture log;
    eStaticSkyLight wrongKind(nullptr);
    EXPECT_FALSE(RoundTrip(spot, wrongKind)); // a version-1 block where the sky wants 2
    EXPECT_EQ(wrongKind.GetDomeAngle(), 180.0f);
}

TEST_F(eStaticLightTest, OlderBaseBlocksAndShortOnes)
{
    // A point light's block around a base block of `version` holding `fields`.
    const auto readBase = [&](unsigned int version, const Bytes& fields, eStaticPointLight& into) {
        return WriteThenReadInOuterBlock(m_folder.Path("light.lit"),
            [&](cFile& file) {
                cWriteBlock kind(file, eStaticPointLight::kVersion);
                cWriteBlock base(file, version);
                into.cObject::Write(file);
                base.WriteRaw(int(fields.size()), fields.data());
            },
            [&](cFile& file) { return into.Read(file, &m_pool); });
    };
    // The origin at 0 and the identity basis: 12 words.
    const Bytes frame = Words({0, 0, 0, 0x3F800000u, 0, 0, 0, 0x3F800000u, 0, 0, 0, 0x3F800000u});
    {
        eStaticPointLight light(nullptr);
        // Version 3 has one extra word between the colour and the frame, and no penetration. If
        // that word were kept, the frame would slip by one and basis row 1 would read (0, 0, 1)
        // instead of (0, 1, 0).
        ASSERT_TRUE(readBase(3, Concat({Words({0x40000000u, 0xFF00FF00u, 0xDEADBEEFu}), frame}), light));
        EXPECT_EQ(light.GetIntensity(), 2.0f);
        EXPECT_EQ(uint32_t(light.GetColor()), 0xFF00FF00u);
        EXPECT_EQ(light.GetFrame().basis[1], mVec3(0.0f, 1.0f, 0.0f)); // the extra word was dropped
        EXPECT_EQ(light.GetPenetration(), 0.05f);
    }
    {
        eStaticPointLight light(nullptr);
        // Version 4 has neither the extra word nor the penetration, so the default of 0.05 has to
        // stay.
        ASSERT_TRUE(readBase(4, Concat({Words({0x40000000u, 0xFF00FF00u}), frame}), light));
        EXPECT_EQ(light.GetFrame().basis[2], mVec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(light.GetPenetration(), 0.05f);
    }
    LogCapture log;
    // The body is complete for version 5, with 2 + 12 + 1 words, so these blocks are refused for
    // their number and not for their length.
    for (const unsigned int version : {2u, 6u}) {
        eStaticPointLight light(nullptr);
        EXPECT_FALSE(readBase(version, Concat({Words({0x40000000u, 0xFF00FF00u}), frame, Words({0})}), light));
    }
    eStaticPointLight light(nullptr);
    // Three words where version 5 needs 15, so the data ends within the frame's origin. The
    // intensity of 2 is there in full, yet the light keeps 1: fields are not applied one by one as
    // they are read.
    EXPECT_FALSE(readBase(5, Words({0x40000000u, 0xFF00FF00u, 0}), light));
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_TRUE(log.Contains("ends inside"));
}

TEST_F(eStaticLightTest, DirectLightFormulas)
{
    const mVec3 up(0.0f, 0.0f, 1.0f);
    eStaticPointLight point(nullptr);
    point.SetIntensity(2.0f);
    // The last three arguments land in x, y and z: 255 gives 1, 51 gives 0.2 and 0 gives 0. With
    // 100 / (4 pi) × 2 = 50 / pi, the result is 50 / pi, 10 / pi and 0.
    point.SetColor(eColor(255, 255, 51, 0));
    // colour/255 × 100 / (pi len²) × intensity × cos, at len 2 and cos 1.
    ExpectNear(DirectLight(point, up, RayAlong(up, 2.0f)), mVec3(50.0f / kPi, 10.0f / kPi, 0.0f));

    eStaticSkyLight sky(nullptr);
    sky.SetIntensity(0.5f);
    // A unit vector with a cosine of 0.8 to the normal. The sky gives 0.5 × 0.8 = 0.4 and the sun,
    // at its default intensity of 1, gives 0.8; neither falls off with distance, so a ray length
    // of -1 is fine.
    mVec3 slanted(0.0f, 0.6f, 0.8f);
    ExpectNear(DirectLight(sky, up, RayAlong(slanted, -1.0f)), mVec3(0.4f));
    eStaticSunLight sun(nullptr);
    ExpectNear(DirectLight(sun, up, RayAlong(slanted, -1.0f)), mVec3(0.8f));

    // Facing away, or edge-on, nothing from any kind.
    eStaticSpotLight spot(nullptr);
    eStaticSurfaceLight surface(nullptr);
    const mVec3 down(0.0f, 0.0f, -1.0f);
    for (const eStaticLight* light : std::vector<const eStaticLight*> {&point, &sky, &sun, &spot, &surface}) {
        // The light normal points up, against the downward ray, so a surface light does face the
        // receiver here. The zero comes from the receiver's own cosine of -1, not from the
        // light's.
        ExpectNear(DirectLight(*light, up, RayAlong(down, 2.0f), up), mVec3(0.0f));
        ExpectNear(DirectLight(*light, up, RayAlong(mVec3(1.0f, 0.0f, 0.0f), 2.0f), up), mVec3(0.0f));
    }
}

TEST_F(eStaticLightTest, TheSpotConeHasAHardEdge)
{
    // Shining down: a receiver below, facing up, sees the light along +z.
    eStaticSpotLight spot(nullptr);
    mOCS frame = mOCS::Identity();
    // Row 1 is the direction the spot shines in, here straight down.
    frame.basis.Set(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, -1.0f), mVec3(0.0f, 1.0f, 0.0f));
    spot.SetFrame(frame);
    const mVec3 up(0.0f, 0.0f, 1.0f);
    struct Case {
        float degreesOffAxis;
        bool lit;
    };
    // The default fov of 90 degrees gives a half angle of 45. The cases on both sides of it show
    // full darkness from 45 on, with the edge itself left out.
    for (const Case c : {Case {0.0f, true}, Case {44.0f, true}, Case {45.0f, false}, Case {60.0f, false}}) {
        SCOPED_TRACE(c.degreesOffAxis);
        const float a = mAngle::ToRadians(c.degreesOffAxis);
        // Even at 60 degrees the cosine to the receiver's normal is still 0.5, so the darkness
        // there is the cone's doing and not that of a receiver turned away.
        const mVec3 towardLight(std::sin(a), 0.0f, std::cos(a));
        const mVec3 light = DirectLight(spot, up, RayAlong(towardLight, 1.0f));
        EXPECT_EQ(light.x > 0.0f, c.lit);
    }
}

TEST_F(eStaticLightTest, SurfaceLightsOnlyLightWhatLiesInFrontOfThem)
{
    eStaticSurfaceLight surface(nullptr);
    surface.SetIntensity(1.0f);
    const mVec3 up(0.0f, 0.0f, 1.0f);
    const mVec3 emitsDown(0.0f, 0.0f, -1.0f);
    // In front: cos2 × cos1 / (pi len²) × 100 × intensity with both cosines 1 and len 10.
    ExpectNear(DirectLight(surface, up, RayAlong(up, 10.0f), emitsDown), mVec3(1.0f / kPi));
    // Behind its plane (the light emits away from the receiver).
    ExpectNear(DirectLight(surface, up, RayAlong(up, 10.0f), up), mVec3(0.0f));

    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(0.0f, 0.0f, 5.0f);
    surface.SetFrame(frame);
    surface.SetSize(mVec2(2.0f, 4.0f));
    // The sample point varies from call to call, so the bounds are tried on 20 of them.
    for (int i = 0; i < 20; ++i) {
        mRay ray;
        mVec3 normal;
        surface.GetSampleRay(&ray, &normal, mVec3(0.0f), up);
        mVec3 point = ray.origin;
        // Walks the ray to its end to get back the sampled point, which works only if the length
        // is the true distance to the light. With a size of 2 by 4 centred on (0, 0, 5), x stays
        // within 1 and z within 2 of the centre.
        point.AddScaled(ray.direction, ray.length);
        EXPECT_LE(std::fabs(point.x), 1.0f + kNear);
        EXPECT_NEAR(point.y, 0.0f, kNear); // the rectangle spans rows 0 and 2 through (0, 0, 5)
        EXPECT_LE(std::fabs(point.z - 5.0f), 2.0f + kNear);
        EXPECT_EQ(normal, frame.basis[1]);
    }
}

TEST_F(eStaticLightTest, SampleRaysOfPointsAndTheSun)
{
    eStaticPointLight point(nullptr);
    mOCS frame = mOCS::Identity();
    // A 3-4-5 triangle: the distance from 0 is 5 and the direction is (0, 3/5, 4/5).
    frame.origin = mVec3(0.0f, 3.0f, 4.0f);
    point.SetFrame(frame);
    mRay ray;
    // A point has no surface normal, so the output must keep this value; a light that wrote to it
    // would be caught.
    mVec3 untouched(9.0f);
    point.GetSampleRay(&ray, &untouched, mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f));
    ExpectNear(ray.direction, mVec3(0.0f, 0.6f, 0.8f));
    EXPECT_NEAR(ray.length, 5.0f, kNear);
    EXPECT_EQ(untouched, mVec3(9.0f));
    // With no distance there is no direction to normalise, and the ray must come out as zeros
    // rather than as a division by zero.
    point.GetSampleRay(&ray, &untouched, frame.origin, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ray.direction, mVec3(0.0f)); // from its own position
    EXPECT_EQ(ray.length, 0.0f);

    eStaticSunLight sun(nullptr);
    // Heading 90 and pitch -30 give sin 90 × cos 30 = 0.866 for x, 0 for y and 0.5 for z.
    sun.SetHeadingPitch(90.0f, -30.0f);
    sun.GetSampleRay(&ray, &untouched, mVec3(1.0f), mVec3(0.0f, 0.0f, 1.0f));
    // (sin h cos p, -cos h cos p, -sin p)
    ExpectNear(ray.direction, mVec3(std::cos(mAngle::ToRadians(30.0f)), 0.0f, 0.5f));
    EXPECT_EQ(ray.length, -1.0f);
    EXPECT_EQ(ray.origin, mVec3(1.0f));
}

TEST_F(eStaticLightTest, EightSkyRaysCoverEveryStratumWhicheverSkyAsks)
{
    eStaticSkyLight first(nullptr);
    eStaticSkyLight second(nullptr);
    // Two bands times four quarters make 8 strata, and a set drops repeats. Eight rays can fill it
    // only if each lands in a different one. The calls alternate between two skies, so the
    // sequence must be shared: if each sky counted for itself, the two would visit the same
    // strata.
    std::set<std::pair<int, int>> strata; // elevation band, azimuth quarter
    for (int i = 0; i < 8; ++i) {
        mRay ray;
        mVec3 normal;
        (i % 2 == 0 ? first : second).GetSampleRay(&ray, &normal, mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(ray.direction.Dot(ray.direction), 1.0f, 1e-4f);
        EXPECT_GE(ray.direction.z, 0.0f);
        EXPECT_EQ(ray.length, -1.0f);
        // The lower band lies below 45 degrees of elevation (a of at least one half).
        const int band = ray.direction.z < std::sqrt(0.5f) ? 1 : 0;
        // The angle is 0 along +y and grows towards -x. atan2 gives -pi to pi, so negative values
        // are raised by a full turn: -160 degrees becomes 200, and 200 / 90 cuts to quarter 2.
        float azimuth = std::atan2(-ray.direction.x, ray.direction.y);
        if (azimuth < 0.0f) {
            azimuth += 2.0f * kPi;
        }
        strata.emplace(band, int(azimuth / (0.5f * kPi)));
    }
    EXPECT_EQ(strata.size(), 8u);

    // A narrower dome keeps the rays closer to the zenith.
    first.SetDomeAngle(60.0f);
    // The dome angle is the full opening, so 60 degrees allows 30 on each side of the zenith and z
    // stays at or above cos 30, about 0.866. Eight rays go through the lower band as well, where
    // the limit matters.
    for (int i = 0; i < 8; ++i) {
        mRay ray;
        mVec3 normal;
        first.GetSampleRay(&ray, &normal, mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f));
        EXPECT_GE(ray.direction.z, std::cos(mAngle::ToRadians(30.0f)) - kNear);
    }
}

TEST_F(eStaticLightTest, TheSunDrawsItsFlareFarAlongTheSunlightWhenEnabled)
{
    auto* const flare = tRecordingLensFlare::New(&m_pool, nullptr);
    // The sun holds its flare by handle, so the flare needs a GUID and a place in the manager
    // before the handle is used.
    flare->SetGUID(cGUID(0x749, 1));
    ASSERT_TRUE(cManager::Add(flare));
    eStaticSunLight sun(nullptr);
    sun.SetHeadingPitch(0.0f, 30.0f);
    eCamera camera;
    mOCS at = mOCS::Identity();
    at.origin = mVec3(10.0f, 0.0f, 0.0f);
    camera.SetCameraToWorld(at, true);

    // With an empty handle the call has to do nothing, even though the switch is on by default.
    // The next call tests the opposite case, a flare that is set but switched off.
    sun.DrawLensFlare(nullptr, camera, camera); // no flare yet
    sun.SetLensFlare(cHandleT<eLensFlare>(flare));
    sun.EnableLensFlare(false);
    sun.DrawLensFlare(nullptr, camera, camera);
    EXPECT_TRUE(flare->draws.empty());

    sun.EnableLensFlare(true);
    sun.DrawLensFlare(nullptr, camera, camera);
    // Exactly one draw: the two calls before it left nothing, and the checks below need entry 0 to
    // exist.
    ASSERT_EQ(flare->draws.size(), 1u);
    // v = (-sin h cos p, cos h cos p, sin p); the light stands at the camera - v × 1024.
    const mVec3 v(0.0f, std::cos(mAngle::ToRadians(30.0f)), 0.5f);
    ExpectNear(flare->draws[0].second, v);
    // The camera at (10, 0, 0) minus 1024 × (0, 0.866, 0.5) gives about (10, -886.8, -512). Floats
    // near 887 lie about 0.00006 apart, more than kNear, so y has to match to the last bit.
    ExpectNear(flare->draws[0].first, mVec3(10.0f, -1024.0f * v.y, -512.0f));

    // A copy keeps the flare and its switch.
    sun.EnableLensFlare(false);
    // A new sun has the switch on and no flare, so both values checked below must have come from
    // the assignment.
    eStaticSunLight copy(nullptr);
    copy = sun;
    EXPECT_FALSE(copy.IsLensFlareEnabled());
    EXPECT_EQ(copy.GetLensFlare().Get(), flare);
    // Deleted by hand because the test made it itself; the fixture's pool, a member, is still
    // alive here.
    delete flare;
}
