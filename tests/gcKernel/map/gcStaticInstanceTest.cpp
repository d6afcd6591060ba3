// Static instances: the geometry made from the template at each Reset with the scale and the
// far-clip switch, the old block form, a copy's place and name, and reads that fail.

#include "ScriptDataTestSupport.h"

#include "gcKernel/map/gcStaticInstance.h"

#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mOCS.h"

#include <string>

namespace {

// Each test works on m_instance, which starts with no template set by the fixture. WriteBlock and
// ReadFrom let a test feed it stored data that the class itself would not write, such as an
// unknown version or an object of the wrong class.
class gcStaticInstanceTest : public ScriptDataTest {
protected:
    // This body runs before the base class is torn down, so the instance goes while the pool it
    // was made from still exists.
    ~gcStaticInstanceTest() override { delete m_instance; }

    // A hand-made block of version: the object part, the template, the geometry (none, or
    // one of the class of stray), the scale, the two old words of version 9, the switch.
    void WriteBlock(const std::string& path, unsigned int version, float scale, bool noFarClip,
                    const cBase* stray = nullptr)
    {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            const cObject part(nullptr);
            // The qualified call writes the cObject part alone, without virtual dispatch. The
            // writes that follow must keep the order in which the instance reads them.
            part.cObject::Write(file);
            cHandle(m_template).Write(block);
            block.WriteBase(stray);
            block.Write(scale);
            // The two words sit between the scale and the switch, so a reader of version 9 has to
            // step over both to reach the switch. Version 10 has the switch straight after the
            // scale.
            if (version == 9) {
                block.Write(0xDEADBEEFu);
                block.Write(7u);
            }
            block.Write(noFarClip);
        });
    }

    bool ReadFrom(const std::string& path)
    {
        cFile file;
        // False means either that the file did not open or that the read was refused. A read
        // replaces what m_instance held, so tests can call this repeatedly on the same object.
        return file.Open(path.c_str()) && m_instance->Read(file, &m_pool);
    }

    eStaticModelTemplate* m_template = MakeLive<eStaticModelTemplate>("Column");
    gcStaticInstance* m_instance = gcStaticInstance::New(&m_pool, nullptr);
};

TEST_F(gcStaticInstanceTest, AResetMakesTheTemplatesGeometryWithTheScaleAndTheFarClipSwitch)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->SetScale(2.0f);
    // The switch goes on, off and on again over one instance, so a reset has to clear the binned
    // flag as well as set it. The scale and the name must hold through each change.
    for (const bool noFarClip : {true, false, true}) {
        m_instance->SetNoFarClip(noFarClip);
        m_instance->Reset(&m_pool, false);
        const eGeom* const geom = m_instance->GetGeom();
        ASSERT_NE(geom, nullptr);
        EXPECT_EQ(geom->GetTemplate(), m_template);
        EXPECT_FLOAT_EQ(geom->GetScale(), 2.0f);
        EXPECT_EQ((geom->GetGeomFlags() & eGeom::kGeomBinned) != 0, noFarClip);
        // Comparing with the whole mask asks for each of its bits, however many it has. This part
        // does not depend on the far-clip switch.
        EXPECT_EQ(geom->GetGeomFlags() & eGeom::kGeomScaleAxes, eGeom::kGeomScaleAxes);
        EXPECT_STREQ(m_instance->GetName(), "Column");
    }
}

TEST_F(gcStaticInstanceTest, AResetKeepsTheGeometryAndItsPlace)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->Reset(&m_pool, false);
    eGeom* const geom = m_instance->GetGeom();
    ASSERT_NE(geom, nullptr);
    mOCS frame = mOCS::Identity();
    // A place away from the origin, so that a reset which put the geometry back to its starting
    // frame would show. The second reset is a full one and must still keep the same object.
    frame.origin = mVec3(4.0f, -2.0f, 9.0f);
    geom->SetLocalToWorld(frame);
    m_instance->Reset(&m_pool, true);
    EXPECT_EQ(m_instance->GetGeom(), geom);
    EXPECT_EQ(m_instance->GetGeom()->GetLocalToWorld(), frame);
}

TEST_F(gcStaticInstanceTest, WithoutATemplateThereIsNoGeometryAndNothingToActivate)
{
    // Geometry is made first, so that the null further down shows a reset removing it and not
    // merely failing to make it.
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->Reset(&m_pool, false);
    ASSERT_NE(m_instance->GetGeom(), nullptr);
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>());
    m_instance->Reset(&m_pool, false);
    EXPECT_EQ(m_instance->GetGeom(), nullptr);
    // With no geometry there is nothing to place, so both calls must return without needing the
    // world, which is null here.
    m_instance->Activate(true, nullptr);
    m_instance->Activate(false, nullptr);
    EXPECT_EQ(m_instance->GetGeom(), nullptr);
}

TEST_F(gcStaticInstanceTest, ActivatingPlacesTheGeometryInTheWorldCollidableAndDeactivatingTakesItOut)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->Reset(&m_pool, false);
    const eGeom* const geom = m_instance->GetGeom();
    ASSERT_NE(geom, nullptr);
    constexpr unsigned int kInWorld = eGeom::kGeomPlaced | eGeom::kGeomCollidable;
    // The world is a local and dies before the fixture deletes m_instance, so the geometry has to
    // be out of it by the end of the test.
    eWorld world;
    m_instance->Activate(true, &world);
    EXPECT_EQ(geom->GetWorld(), &world);
    // Activation must set both bits, hence the comparison with the full mask. After deactivation
    // neither may remain, hence the comparison with zero.
    EXPECT_EQ(geom->GetGeomFlags() & kInWorld, kInWorld);
    m_instance->Activate(false, &world);
    EXPECT_EQ(geom->GetWorld(), nullptr);
    EXPECT_EQ(geom->GetGeomFlags() & kInWorld, 0u);
}

TEST_F(gcStaticInstanceTest, BothStoredVersionsReadTheScaleAndTheSwitchAndOthersFail)
{
    const std::string path = m_folder.Path("static.sti");
    // The refused versions 8 and 11 lie directly on either side of the accepted pair, so a check
    // that was one off at either end would fail here.
    const struct {
        unsigned int version;
        bool reads;
    } cases[] = {{9, true}, {10, true}, {8, false}, {11, false}};
    for (const auto& c : cases) {
        WriteBlock(path, c.version, 3.5f, true);
        // A new capture for each version, made before the read, so that a message found in it
        // belongs to this version's failure.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path), c.reads) << c.version;
        if (!c.reads) {
            EXPECT_TRUE(log.Contains("gcStaticInstance")) << c.version;
            continue;
        }
        EXPECT_FLOAT_EQ(m_instance->GetScale(), 3.5f) << c.version;
        EXPECT_TRUE(m_instance->IsNoFarClip()) << c.version;
        // The read ends with a reset: the template's geometry, scaled and binned.
        ASSERT_NE(m_instance->GetGeom(), nullptr) << c.version;
        EXPECT_FLOAT_EQ(m_instance->GetGeom()->GetScale(), 3.5f) << c.version;
        EXPECT_NE(m_instance->GetGeom()->GetGeomFlags() & eGeom::kGeomBinned, 0u) << c.version;
    }
}

TEST_F(gcStaticInstanceTest, AStoredObjectThatIsNoGeometryFailsTheReadAndLeavesNoGeometry)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->Reset(&m_pool, false);
    ASSERT_NE(m_instance->GetGeom(), nullptr);
    const std::string path = m_folder.Path("stray.sti");
    // The block has the current version and a live object of another class where the geometry
    // belongs, so the class of that object is what makes the read fail.
    WriteBlock(path, gcStaticInstance::kVersion, 1.0f, false, m_template);
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path));
    EXPECT_EQ(m_instance->GetGeom(), nullptr);
}

TEST_F(gcStaticInstanceTest, AStoredGeometryReadsBackInPlace)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->SetScale(0.5f);
    m_instance->Reset(&m_pool, false);
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    m_instance->GetGeom()->SetLocalToWorld(frame);
    gcStaticInstance* const read = gcStaticInstance::New(&m_pool, nullptr);
    ASSERT_TRUE(RoundTrip(*m_instance, *read));
    ASSERT_NE(read->GetGeom(), nullptr);
    // The read makes a geometry of its own. Its frame and scale must match the source's, while the
    // template is the same shared object.
    EXPECT_NE(read->GetGeom(), m_instance->GetGeom());
    EXPECT_EQ(read->GetGeom()->GetTemplate(), m_template);
    EXPECT_EQ(read->GetGeom()->GetLocalToWorld(), frame);
    EXPECT_FLOAT_EQ(read->GetGeom()->GetScale(), 0.5f);
    delete read;
}

TEST_F(gcStaticInstanceTest, ACopyStandsWhereTheSourceStandsUnderANameOfItsOwn)
{
    m_instance->SetTemplate(cHandleT<eStaticGeomTemplate>(m_template));
    m_instance->SetScale(1.5f);
    m_instance->SetNoFarClip(true);
    m_instance->Reset(&m_pool, false);
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(-6.0f, 0.0f, 12.0f);
    m_instance->GetGeom()->SetLocalToWorld(frame);

    gcStaticInstance* const copy = gcStaticInstance::New(&m_pool, nullptr);
    *copy = *m_instance;
    // The test never resets the copy, so the assignment itself has to produce the geometry with
    // its scale, its place and the binned flag.
    ASSERT_NE(copy->GetGeom(), nullptr);
    EXPECT_NE(copy->GetGeom(), m_instance->GetGeom());
    EXPECT_EQ(copy->GetGeom()->GetLocalToWorld(), frame);
    EXPECT_FLOAT_EQ(copy->GetGeom()->GetScale(), 1.5f);
    EXPECT_TRUE(copy->IsNoFarClip());
    EXPECT_NE(copy->GetGeom()->GetGeomFlags() & eGeom::kGeomBinned, 0u);
    const std::string name = copy->GetName();
    // The copy's name is the template's six letters plus two more characters, eight in all. Which
    // two characters they are is left open; the next check only asks that the name begins with
    // "Column".
    EXPECT_EQ(name.size(), std::string("Column").size() + 2) << name;
    EXPECT_EQ(name.rfind("Column", 0), 0u) << name;
    delete copy;
}

} // namespace
