// The explodeable container template and the explosion flame template: type records and
// property groups, the stored blocks with the versions each reads, refused blocks, the copy
// and the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks how the container and flame templates describe themselves, read and write their stored
// blocks, copy, and walk their references. The fixture makes one template of each kind, and tests
// that need a fresh one per case delete the member and assign a new object to it, so the
// destructor must find a live pointer there. The material, blast and shard are the targets of the
// handles that the tests write and set. Versioned blocks are written by hand, so they can hold
// versions and counts that a round trip through the template's own writer would not give.
class gcFireContExplodeableTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContExplodeableTemplateTest() override
    {
        delete m_template;
        delete m_flame;
    }

    // A container template block of version around an empty base block: material, flame,
    // delay 0.5, count, projectile, clamps 1 to 6.
    void WriteTemplateBlock(const std::string& path, unsigned int version, int count)
    {
        // The block is opened before the base is written, so the base lands inside it. The same
        // fields are written whatever version is given, which leaves the version number and the
        // count as the only differences between cases.
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            WriteContainerTemplateBase(file);
            cHandle(m_material).Write(block);
            cHandle(m_explosion).Write(block);
            block.Write(0.5f);
            block.Write(count);
            cHandle(m_projectile).Write(block);
            // The six clamps get six different values, so a clamp read from the wrong place would
            // show. The first one is the minimum heading, which is why a full read is expected to
            // give 1.
            for (int i = 1; i <= 6; ++i) {
                block.Write(float(i));
            }
        });
    }

    // Looks the property up by its displayed name, starting from the given group and going on to
    // its parents. The name must exist, since the result is used at once.
    static float Get(const cBase& object, const cPropertyGroup* group, const char* name)
    {
        float value = 0.0f;
        group->FindProperty(name)->GetValue(object, value);
        return value;
    }

    // These three are compared by address after a read, which proves that a stored handle led back
    // to the same object and not to an equal one.
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Powder");
    gcFlameExplosionTemplate* m_explosion = MakeLive<gcFlameExplosionTemplate>("Blast");
    gcEntityTemplate* m_projectile = MakeLive<gcEntityTemplate>("Shard");
    gcFireContExplodeableTemplate* m_template = gcFireContExplodeableTemplate::New(&m_pool, nullptr);
    gcFlameExplosionTemplate* m_flame = gcFlameExplosionTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContExplodeableTemplateTest, TypeRecordsGroupsAndFreshValues)
{
    const struct {
        const cType* type;
        unsigned int id;
        const char* friendly;
        const char* parent;
    } types[] = {
        {gcFireContExplodeableTemplate::Type(), 627, "Explodeable Fire Cont Template", "gcFireContTemplate"},
        {gcFlameExplosionTemplate::Type(), 626, "Flame Explosion Template", "gcFlameTemplate"},
        {gcFireContExplodeable::Type(), 628, "Explodeable Fire Cont", "gcFireCont"},
    };
    // Each row ties a type to its id, display name and parent, and requires that it can be
    // instantiated.
    for (const auto& row : types) {
        EXPECT_EQ(row.type->GetTypeId(), row.id) << row.friendly;
        EXPECT_STREQ(row.type->GetFriendlyName(), row.friendly);
        EXPECT_STREQ(row.type->GetParentType()->GetName(), row.parent);
        EXPECT_FALSE(row.type->IsAbstract()) << row.friendly;
    }
    EXPECT_STREQ(gcFireContExplodeableTemplate::Type()->GetDataDirectory(), "FireControllerTemplates");
    EXPECT_STREQ(gcFlameExplosionTemplate::Type()->GetDataDirectory(), "FlameTemplates");
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContExplodeable::Type());
    // The values of an untouched template matter beyond this test: a delay of 0.2, a count of 0
    // and a minimum heading of -180 are also what the version cases expect for fields that were
    // not read.
    EXPECT_FLOAT_EQ(m_template->GetExplosionDelay(), 0.2f);
    EXPECT_EQ(m_template->GetProjectileCount(), 0);
    EXPECT_FLOAT_EQ(m_template->GetMinHeading(), -180.0f);
    EXPECT_FLOAT_EQ(m_template->GetMaxPitch(), 90.0f);
    EXPECT_FLOAT_EQ(m_template->GetMinSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(m_template->GetMaxSpeed(), 10.0f);

    // The projectile group lists the template before the count it was declared after.
    const cPropertyGroup* const projectiles = gcFireContExplodeableTemplate::Properties();
    EXPECT_STREQ(projectiles->GetName(), "Projectiles");
    // The groups form a chain from the innermost outwards: "Projectiles", then "General", then the
    // group of the base template. A lookup that starts at "Projectiles" can therefore reach all
    // three.
    const cPropertyGroup* const general = projectiles->GetParent();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    const cPropertyDesc* const first = projectiles->GetFirst();
    EXPECT_STREQ(first->GetName(), "Projectile Template");
    EXPECT_STREQ(first->GetNext()->GetName(), "Count");
    // The editor limit agrees with the reader, which takes a stored count of 100 and refuses 101.
    EXPECT_EQ(first->GetNext()->GetParams()->maximum, 100.0);
    EXPECT_STREQ(general->GetFirst()->GetNext()->GetNext()->GetName(), "Explosion Delay");

    // "Radius" names the push in "Impulse" and the rumble's reach in "Rumble".
    const cPropertyGroup* const rumble = gcFlameExplosionTemplate::Properties();
    EXPECT_STREQ(rumble->GetName(), "Rumble");
    const cPropertyGroup* const impulse = rumble->GetParent();
    EXPECT_STREQ(impulse->GetName(), "Impulse");
    EXPECT_EQ(impulse->GetParent(), gcFlameTemplate::Properties());
    // Each lookup starts at the group that owns the property, because the nearest "Radius" wins.
    // Starting both from "Rumble" would set the same field twice, and the different values 7 and 9
    // would expose that.
    impulse->FindProperty("Radius")->SetValue(*m_flame, 7.0f);
    rumble->FindProperty("Radius")->SetValue(*m_flame, 9.0f);
    EXPECT_FLOAT_EQ(m_flame->GetImpulseRadius(), 7.0f);
    EXPECT_FLOAT_EQ(m_flame->GetRumbleRadius(), 9.0f);
    EXPECT_STREQ(impulse->FindProperty("Radius")->GetDescription(),
                 "The radius of the explosion's force.  This doesn't affect the visible flame particle.");
}

TEST_F(gcFireContExplodeableTemplateTest, ContainerTemplateReadsVersionsOneToThreeAndRefusesBadCounts)
{
    const std::string path = m_folder.Path("explodeable.fct");
    // Version 1 stops after the handles, version 2 adds the delay, and version 3 adds the count,
    // projectile and clamps. With a count of 101 the delay has already become 0.5 when the read
    // fails, while everything from the count onwards keeps its fresh value. An unknown version
    // fails before any field is taken.
    const struct {
        unsigned int version;
        int count;
        bool reads;
        bool handles; // the material and the flame read (a refused count comes after them)
        float delay;
        int readCount;
        float minHeading;
    } cases[] = {
        {1, 3, true, true, 0.2f, 0, -180.0f}, // the handles only
        {2, 3, true, true, 0.5f, 0, -180.0f},
        {3, 3, true, true, 0.5f, 3, 1.0f},
        {3, 100, true, true, 0.5f, 100, 1.0f},
        {3, 101, false, true, 0.5f, 0, -180.0f},
        {3, -1, false, true, 0.5f, 0, -180.0f},
        {4, 3, false, false, 0.2f, 0, -180.0f},
        {0, 3, false, false, 0.2f, 0, -180.0f},
    };
    for (const auto& c : cases) {
        // A new template for each row keeps values read in an earlier row from passing as values
        // of this one.
        delete m_template;
        m_template = gcFireContExplodeableTemplate::New(&m_pool, nullptr);
        WriteTemplateBlock(path, c.version, c.count);
        // The capture starts after the file is written, so what it holds comes from the read.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version << " " << c.count;
        EXPECT_EQ(m_template->GetFlammableMaterial(), c.handles ? m_material : nullptr) << c.version;
        EXPECT_EQ(m_template->GetFlameTemplate(), c.handles ? m_explosion : nullptr) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetExplosionDelay(), c.delay) << c.version;
        EXPECT_EQ(m_template->GetProjectileCount(), c.readCount) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetMinHeading(), c.minHeading) << c.version;
        // The projectile is stored after the count, so a refused count or an older version leaves
        // it null even though the file holds its handle.
        EXPECT_EQ(m_template->GetProjectileTemplate(), c.readCount > 0 ? m_projectile : nullptr) << c.version;
        // The log must name the class exactly when the read is refused, and a successful read must
        // not mention it.
        EXPECT_EQ(log.Contains("gcFireContExplodeableTemplate"), !c.reads) << c.version << " " << c.count;
    }
}

TEST_F(gcFireContExplodeableTemplateTest, FlameTemplateVersionOneHoldsOnlyTheLinearPush)
{
    const std::string path = m_folder.Path("blast.ft");
    const struct {
        unsigned int version;
        bool reads;
        float angular;
        float lifeTime;
    } cases[] = {{1, true, 0.0f, 0.0f}, {2, true, 3.0f, 4.0f}, {3, false, 0.0f, 0.0f}, {0, false, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        delete m_flame;
        m_flame = gcFlameExplosionTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 50.0f, 6.0f);
            // Version 1 holds two floats and version 2 holds seven, numbered in stored order:
            // force 1, impulse radius 2, angular force 3, rumble life 4. Version 3 gets all seven
            // as well, so it is refused for its number and not for being short.
            for (int i = 1; i <= (c.version >= 2 ? 7 : 2); ++i) {
                block.Write(float(i));
            }
        });
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        // The file holds a heat of 50 in every case. Finding 0 after a refusal shows that the
        // version is checked before the base block is read.
        EXPECT_FLOAT_EQ(m_flame->GetHeat(), c.reads ? 50.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetImpulseForce(), c.reads ? 1.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetImpulseRadius(), c.reads ? 2.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetMaxAngularForce(), c.angular) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetRumbleLifeTime(), c.lifeTime) << c.version;
    }
}

TEST_F(gcFireContExplodeableTemplateTest, RoundTripsCopiesAndVisitsMaterialFlameThenProjectile)
{
    const cPropertyGroup* const projectiles = gcFireContExplodeableTemplate::Properties();
    // Every value set here differs from the fresh one, for example 1.5 against 0.2 for the delay,
    // so a field lost on the way would show in the object read back.
    projectiles->FindProperty("Explosion Delay")->SetValue(*m_template, 1.5f);
    projectiles->FindProperty("Count")->SetValue(*m_template, 4);
    projectiles->FindProperty("Max Heading")->SetValue(*m_template, 45.0f);
    projectiles->FindProperty("Min Pitch")->SetValue(*m_template, 10.0f);
    projectiles->FindProperty("Max Speed")->SetValue(*m_template, 20.0f);
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
    m_template->SetFlameTemplate(cHandleT<gcFlameExplosionTemplate>(m_explosion));
    m_template->SetProjectileTemplate(cHandleT<gcEntityTemplate>(m_projectile));

    gcFireContExplodeableTemplate* const read = gcFireContExplodeableTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_FLOAT_EQ(read->GetExplosionDelay(), 1.5f);
    EXPECT_EQ(read->GetProjectileCount(), 4);
    EXPECT_FLOAT_EQ(read->GetMaxHeading(), 45.0f);
    EXPECT_FLOAT_EQ(read->GetMinPitch(), 10.0f);
    EXPECT_FLOAT_EQ(read->GetMaxSpeed(), 20.0f);
    EXPECT_EQ(read->GetProjectileTemplate(), m_projectile);

    std::vector<cBase*> visited;
    // The callback captures nothing, so the vector travels through the context pointer.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // Each is followed into what it refers to before the next.
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(visited[0], read);
    EXPECT_EQ(visited[1], m_material);
    EXPECT_EQ(visited[2], m_explosion);
    // The projectile is searched for from the fourth place on, because objects that the flame
    // refers to may come before it.
    EXPECT_NE(std::find(visited.begin() + 3, visited.end(), m_projectile), visited.end());

    gcFireContExplodeableTemplate* const copy = gcFireContExplodeableTemplate::New(&m_pool, nullptr);
    *copy = *read;
    // The source is deleted before the copy is examined, so the copy has to stand on its own.
    delete read;
    EXPECT_EQ(copy->GetProjectileCount(), 4);
    EXPECT_EQ(copy->GetFlameTemplate(), m_explosion);
    delete copy;

    const cPropertyGroup* const rumble = gcFlameExplosionTemplate::Properties();
    const char* const names[] = {"LinearForce", "Angular Force", "LifeTime", "Controller Intensity",
                                 "Camera Intensity"};
    // The five properties get rising values from 0.1 to about 0.5, so two fields swapped between
    // writing and reading would not compare equal.
    float value = 0.1f;
    for (const char* const name : names) {
        rumble->FindProperty(name)->SetValue(*m_flame, value);
        value += 0.1f;
    }
    gcFlameExplosionTemplate* const flame = gcFlameExplosionTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_flame, *flame));
    for (const char* const name : names) {
        EXPECT_FLOAT_EQ(Get(*flame, rumble, name), Get(*m_flame, rumble, name)) << name;
    }
    delete flame;
}

} // namespace
