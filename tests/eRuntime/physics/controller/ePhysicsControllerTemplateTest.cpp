/*
 * Checks the template behind a keyframed controller: its lists of body, constraint and motor
 * configurations, its collision mask, and how they survive writing, reading and copying. Stored
 * data sits in two nested blocks, an outer one for the keyframed template and an inner one for the
 * lists and mask. Several tests build these blocks by hand in a temporary file, so that older and
 * broken layouts can be read as well as the current one; ReadInner supplies the outer block for
 * them. Templates and configurations come from one shared pool. The last tests cover a single
 * configuration's stored name and the property descriptions.
 */
#include "eRuntime/geom/eMesh.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Concrete constraint and motor configurations: the engine has none yet. Only the constraint
// is registered, so only constraints are stored; motors stay in memory.
class tConstraintConfig : public cReflected<tConstraintConfig, ePhysicsConstraintConfig> {
public:
    // The id has to be free in the registry, where stored elements find the type to create.
    static constexpr cTypeInfo kTypeInfo {.name = "tConstraintConfig", .friendlyName = "TestConstraintConfig",
        .id = 703};
    using cReflected::cReflected;
    // Defined so that the class can be instantiated. No constraint is ever made from it here, so
    // it names no type.
    const cType* GetInstanceType() const override { return nullptr; }
};

// Without type information of its own it cannot be recreated from a file, so the tests only put it
// into lists that are read over, never into one that is written.
class tMotorConfig : public ePhysicsMotorConfig {
public:
    using ePhysicsMotorConfig::ePhysicsMotorConfig;
    const cType* GetInstanceType() const override { return nullptr; }
};

} // namespace

template class cReflected<tConstraintConfig, ePhysicsConstraintConfig>;

namespace {

cDynamicMemPool& Pool()
{
    // Built on first use and kept until the program ends, so it outlives the templates and
    // configurations of every test.
    static cDynamicMemPool pool("ePhysicsControllerTemplateTest", 1 << 20, 0);
    return pool;
}

// A template in the test pool, where its lists make their elements.
std::unique_ptr<eKeyframedControllerTemplate> NewTemplate()
{
    // The default deleter is enough, because objects from the pool are released with a plain
    // delete.
    return std::unique_ptr<eKeyframedControllerTemplate>(eKeyframedControllerTemplate::New(&Pool(), nullptr));
}

template <class T>
T* Named(cBase* owner, const char* name)
{
    // Allocates from the shared pool. Callers pass the result straight to a list and do not delete
    // it themselves.
    T* const config = new (&Pool(), __FILE__, __LINE__) T(owner);
    config->SetConfigName(cName(name));
    return config;
}

// Takes the base array, so one helper serves all three kinds of list. Names come out in list
// order, which lets the comparisons check order too.
std::vector<std::string> Names(const cBaseArray& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i) {
        // Zero-filled for each element, so a name that is not written reads as empty and not as
        // the one before.
        char name[cName::kTextSize] = {};
        list.Get(i)->GetName(name);
        names.push_back(name);
    }
    return names;
}

class ePhysicsControllerTemplateTest : public ::testing::Test {
protected:
    // A keyframed template of two bodies, a constraint, no motor and mask 0x5.
    void Fill(eKeyframedControllerTemplate& tmpl)
    {
        // Adds to what is there and clears nothing, so filling the same template twice doubles its
        // lists.
        tmpl.GetBodyConfigs().Add(Named<eKeyframedControllerConfig>(&tmpl, "Hips"));
        tmpl.GetBodyConfigs().Add(Named<eKeyframedControllerConfig>(&tmpl, "Head"));
        tmpl.GetConstraintConfigs().Add(Named<tConstraintConfig>(&tmpl, "Hinge"));
        // Differs from the initial mask of 1, so a mask that was not read or copied is noticed.
        tmpl.SetCollisionMask(0x5);
    }

    // Reads what write puts inside the keyframed template's own block of version 1.
    bool ReadInner(const std::function<void(cFile&)>& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("tmpl"),
            [&](cFile& file) {
                // Stays open while write runs, so whatever write puts in the file is nested inside
                // it, and closes when the lambda returns.
                cWriteBlock outer(file, eKeyframedControllerTemplate::kVersion);
                write(file);
            },
            [&](cFile& file) { return m_read.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
    // Declared ahead of the references below, because members are initialised in order of
    // declaration and the references are bound to these objects.
    std::unique_ptr<eKeyframedControllerTemplate> m_tmplObject = NewTemplate();
    std::unique_ptr<eKeyframedControllerTemplate> m_readObject = NewTemplate();
    eKeyframedControllerTemplate& m_tmpl = *m_tmplObject;
    eKeyframedControllerTemplate& m_read = *m_readObject;
};

} // namespace

TEST_F(ePhysicsControllerTemplateTest, ConstructedEmptyWithMaskOne)
{
    EXPECT_EQ(m_tmpl.GetBodyConfigs().GetSize(), 0);
    EXPECT_EQ(m_tmpl.GetConstraintConfigs().GetSize(), 0);
    EXPECT_EQ(m_tmpl.GetMotorConfigs().GetSize(), 0);
    // Also the mask a new template keeps after reading a block too old to store one.
    EXPECT_EQ(m_tmpl.GetCollisionMask(), 1u);
    EXPECT_EQ(m_tmpl.GetMesh().Get(), nullptr);
    EXPECT_EQ(m_tmpl.GetInstanceType(), eKeyframedController::Type());
}

TEST_F(ePhysicsControllerTemplateTest, ListsAndMaskRoundTripAndCopy)
{
    Fill(m_tmpl);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("tmpl"), [&](cFile& file) { m_tmpl.Write(file); },
        [&](cFile& file) { return m_read.Read(file, nullptr); }));
    const auto* const copy = static_cast<const eKeyframedControllerTemplate*>(m_tmpl.Copy(&Pool(), nullptr));
    // The template read from the file and the copy made in memory must pass the same checks.
    for (const eKeyframedControllerTemplate* t : {static_cast<const eKeyframedControllerTemplate*>(&m_read), copy}) {
        EXPECT_EQ(Names(t->GetBodyConfigs()), (std::vector<std::string> {"Hips", "Head"}));
        EXPECT_TRUE(t->GetBodyConfigs()[1]->IsExactlyA(eKeyframedControllerConfig::Type()));
        // Elements must belong to the template that now holds them, not to the one they came from.
        EXPECT_EQ(t->GetBodyConfigs()[1]->GetOwner(), t);
        EXPECT_EQ(Names(t->GetConstraintConfigs()), (std::vector<std::string> {"Hinge"}));
        EXPECT_EQ(t->GetMotorConfigs().GetSize(), 0);
        EXPECT_EQ(t->GetCollisionMask(), 0x5u);
        if (t != &m_read) {
            EXPECT_NE(t->GetBodyConfigs()[0], m_tmpl.GetBodyConfigs()[0]); // its own configurations
            // The copy is held by a plain pointer, unlike m_read, so it is deleted here at the end
            // of its pass.
            delete t;
        }
    }
}

TEST_F(ePhysicsControllerTemplateTest, OlderBlocksReadWhatTheyHold)
{
    // Fields by the version from which they are stored.
    const auto writeVersion = [&](unsigned int version) {
        // The version is captured by value because the returned writer runs after the parameter is
        // gone.
        return [&, version](cFile& file) {
            cWriteBlock block(file, version);
            // Version 1 stores a single body name where later versions store a list.
            if (version == 1) {
                cName("Spine").Write(block);
            } else {
                m_tmpl.GetBodyConfigs().Write(block);
            }
            if (version >= 3) {
                m_tmpl.GetConstraintConfigs().Write(block);
            }
            if (version >= 4) {
                m_tmpl.GetMotorConfigs().Write(block);
            }
            if (version >= 5) {
                // Neither the initial 1 nor the 0x5 from Fill, so this value can only have come
                // from the block.
                block.Write(0x30u);
            }
        };
    };
    Fill(m_tmpl);
    struct Case {
        unsigned int version;
        std::vector<std::string> bodies, constraints, motors;
        unsigned int mask;
    };
    const std::vector<std::string> before {"Old"};
    // A stored list replaces the old one, and a list that the version lacks is left as it was.
    // Version 4 therefore clears the motors with an empty list, while version 3 keeps Old. Version
    // 1 has no body list; its name goes to the body already there, turning Old into Spine.
    const Case cases[] = {
        {1, {"Spine"}, before, before, 1},
        {2, {"Hips", "Head"}, before, before, 1},
        {3, {"Hips", "Head"}, {"Hinge"}, before, 1},
        {4, {"Hips", "Head"}, {"Hinge"}, {}, 1},
        {5, {"Hips", "Head"}, {"Hinge"}, {}, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::unique_ptr<eKeyframedControllerTemplate> readObject = NewTemplate();
        eKeyframedControllerTemplate& read = *readObject;
        // Each list starts with one element named Old, so that a list left alone can be told from
        // one replaced by an empty list.
        read.GetBodyConfigs().Add(Named<eKeyframedControllerConfig>(&read, "Old"));
        read.GetConstraintConfigs().Add(Named<tConstraintConfig>(&read, "Old"));
        read.GetMotorConfigs().Add(Named<tMotorConfig>(&read, "Old"));
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("old"),
            [&](cFile& file) {
                cWriteBlock outer(file, eKeyframedControllerTemplate::kVersion);
                // The first call builds the writer for this version and the second runs it on the
                // file.
                writeVersion(c.version)(file);
            },
            [&](cFile& file) { return read.Read(file, nullptr); }));
        EXPECT_EQ(Names(read.GetBodyConfigs()), c.bodies);
        EXPECT_EQ(Names(read.GetConstraintConfigs()), c.constraints);
        EXPECT_EQ(Names(read.GetMotorConfigs()), c.motors);
        EXPECT_EQ(read.GetCollisionMask(), c.mask);
    }

    // A version-2 block into a new template leaves the other lists empty and the mask 1.
    ASSERT_TRUE(ReadInner(writeVersion(2)));
    EXPECT_EQ(Names(m_read.GetBodyConfigs()), (std::vector<std::string> {"Hips", "Head"}));
    EXPECT_EQ(m_read.GetConstraintConfigs().GetSize(), 0);
    EXPECT_EQ(m_read.GetCollisionMask(), 1u);
}

TEST_F(ePhysicsControllerTemplateTest, AnOldBodyNameWithoutABodyIsDroppedWithALogLine)
{
    const LogCapture log;
    // The same version 1 layout as before, but the template has no body to take the name. The read
    // still succeeds and the name survives only in the log.
    EXPECT_TRUE(ReadInner([](cFile& file) {
        cWriteBlock block(file, 1);
        cName("Spine").Write(block);
    }));
    EXPECT_EQ(m_read.GetBodyConfigs().GetSize(), 0);
    EXPECT_TRUE(log.Contains("Spine"));
}

TEST_F(ePhysicsControllerTemplateTest, BadBlocksFailWithNothingHalfRead)
{
    Fill(m_read);
    m_read.SetCollisionMask(0x9);
    // Versions no reader takes leave the template as it was.
    for (const unsigned int version : {0u, 6u}) {
        // These lie just outside the versions 1 to 5 that are read.
        SCOPED_TRACE(version);
        const LogCapture log;
        EXPECT_FALSE(ReadInner([&](cFile& file) {
            cWriteBlock block(file, version);
            // Would pass for the count of an empty body list if the version were accepted, so the
            // surviving bodies show that the version is checked before anything is cleared.
            block.Write(0u);
        }));
        EXPECT_EQ(Names(m_read.GetBodyConfigs()), (std::vector<std::string> {"Hips", "Head"}));
        EXPECT_EQ(m_read.GetCollisionMask(), 0x9u);
        EXPECT_FALSE(log.Messages().empty());
    }
    {
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("outer"),
            [&](cFile& file) {
                cWriteBlock outer(file, 2);
                // The qualified call writes only the base part, since the test has already opened
                // the outer block with a version of its own choosing.
                m_tmpl.ePhysicsControllerTemplate::Write(file);
            },
            [&](cFile& file) { return m_read.Read(file, nullptr); }));
        EXPECT_EQ(m_read.GetCollisionMask(), 0x9u);
    }
    // Lists that cannot be read: a count beyond the block, or a body list holding a constraint.
    const std::function<void(cFile&)> badLists[] = {
        [](cFile& file) {
            cWriteBlock block(file, 5);
            // A count of a hundred million with no elements after it; the reader must fail and not
            // trust the number.
            block.Write(100000000u);
        },
        [&](cFile& file) {
            cWriteBlock block(file, 5);
            // Runs after Fill in the loop below, so the list holds at least one Hinge. An empty
            // list would contain no element of the wrong type and so prove nothing. The rest of
            // the block is well formed.
            m_read.GetConstraintConfigs().Write(block);
            m_read.GetConstraintConfigs().Write(block);
            m_read.GetMotorConfigs().Write(block);
            block.Write(0x30u);
        },
    };
    for (const auto& write : badLists) {
        // Fills the lists again, so that finding them empty afterwards is a result of the failed
        // read.
        Fill(m_read);
        const LogCapture log;
        EXPECT_FALSE(ReadInner(write));
        // Once reading has begun, a failure empties all three lists, unlike a refused version,
        // which changes nothing.
        EXPECT_EQ(m_read.GetBodyConfigs().GetSize(), 0);
        EXPECT_EQ(m_read.GetConstraintConfigs().GetSize(), 0);
        EXPECT_EQ(m_read.GetMotorConfigs().GetSize(), 0);
        EXPECT_FALSE(log.Messages().empty());
    }
}

TEST_F(ePhysicsControllerTemplateTest, ConfigurationsKeepTheirNameInTheirBlocks)
{
    eKeyframedControllerConfig config(nullptr);
    config.SetConfigName(cName("Left Hand"));
    eKeyframedControllerConfig read(nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("config"), [&](cFile& file) { config.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.GetConfigName(), cName("Left Hand"));
    char name[cName::kTextSize] = {};
    // The general name of the object must be the same as its configuration name.
    read.GetName(name);
    EXPECT_STREQ(name, "Left Hand");

    // Only version 1, inside and out, is read; the name stays as it was otherwise.
    for (const unsigned int outer : {1u, 2u}) {
        for (const unsigned int inner : {1u, 2u}) {
            if (outer == 1 && inner == 1) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << outer << " " << inner);
            const LogCapture log;
            EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("bad"),
                [&](cFile& file) {
                    cWriteBlock outerBlock(file, outer);
                    cWriteBlock innerBlock(file, inner);
                    // A different name, so that one taken from a refused block would show in the
                    // comparison below.
                    cName("Other").Write(innerBlock);
                },
                [&](cFile& file) { return read.Read(file, nullptr); }));
            EXPECT_EQ(read.GetConfigName(), cName("Left Hand"));
        }
    }
}

TEST_F(ePhysicsControllerTemplateTest, PropertyRecords)
{
    struct Record {
        const cPropertyGroup* group;
        const char* name;
        const char* description;
    };
    const Record records[] = {
        {ePhysicsControllerConfig::Properties(), "Collider Name", "Name of the collider to use"},
        {ePhysicsConstraintConfig::Properties(), "Constraint Name", "Name of the collider to use"},
        {ePhysicsMotorConfig::Properties(), "Motor Name", "Name of the motor"},
        {eKeyframedControllerTemplate::Properties(), "Body properties", "List of keyframed properties"},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        // Looked up by its display name, so renaming a property breaks this test even if its data
        // is unchanged.
        const cPropertyDesc* const desc = r.group->FindProperty(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_STREQ(r.group->GetName(), "General");
    }
    // The same group object, not an equal one: the keyframed configuration adds no properties of
    // its own.
    EXPECT_EQ(eKeyframedControllerConfig::Properties(), ePhysicsControllerConfig::Properties());
    // The template does have its own group, chained to that of its base class.
    EXPECT_EQ(eKeyframedControllerTemplate::Properties()->GetParent(), ePhysicsControllerTemplate::Properties());
    EXPECT_TRUE(eKeyframedControllerTemplate::Properties()->FindProperty("Body properties")->IsList());
}
