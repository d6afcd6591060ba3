#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/geom/eGeomTemplateGroup.h"
#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

namespace {

struct TypeRecord {
    const cType* type;
    const char* name;
    const char* friendlyName;
    unsigned int id;
    const cType* parent;
};

} // namespace

// The geometry types the library registers as it loads, found by their stored ids.
TEST(eGeomTypesTest, TheGeometryTypesAreRegisteredUnderTheirIds)
{
    const TypeRecord records[] = {
        {eGeom::Type(), "eGeom", "Geom", 22, cBase::Type()},
        {eDynamicGeom::Type(), "eDynamicGeom", "Dynamic Geom", 23, eGeom::Type()},
        {eStaticGeom::Type(), "eStaticGeom", "Static Geom", 26, eGeom::Type()},
        {eGeomTemplate::Type(), "eGeomTemplate", "Geom Template", 32, cObject::Type()},
        {eDynamicGeomTemplate::Type(), "eDynamicGeomTemplate", "Dynamic Geom Template", 34, eGeomTemplate::Type()},
        {eStaticGeomTemplate::Type(), "eStaticGeomTemplate", "Static Geom Template", 33, eGeomTemplate::Type()},
        {eGeomTemplateGroup::Type(), "eGeomTemplateGroup", cType::MakeFriendlyName("eGeomTemplateGroup"), 31,
            cGroup::Type()},
    };
    for (const TypeRecord& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
    }
}

TEST(eGeomTypesTest, TheTemplateGroupIsBoundToTheTemplateType)
{
    EXPECT_EQ(eGeomTemplateGroup::Type()->GetFlags(), 8u);
    cDynamicMemPool pool {"eGeomTypesTest", 16 * 1024, 0};
    cBase* const made = eGeomTemplateGroup::Type()->New(&pool, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsExactlyA(eGeomTemplateGroup::Type()));
    const eGeomTemplateGroup& group = static_cast<const eGeomTemplateGroup&>(*made);
    EXPECT_EQ(group.GetManagedType(), eGeomTemplate::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "GeomTemplates");
    EXPECT_STREQ(group.GetFileExtension(), "gt");
    // Templates live in files of their own, so references are forced only on request.
    EXPECT_TRUE(eGeomTemplateGroup::IsManagedTypeExternalStatic());
    EXPECT_TRUE(group.IsManagedTypeExternal());
    EXPECT_FALSE(group.IsForceRefed());
    EXPECT_TRUE(eGeomTemplateGroup(nullptr, true).IsForceRefed());
    delete made;
}
