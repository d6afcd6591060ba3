/*
 * Checks that geometry, mesh, model, curve, animation and skin types are registered under fixed
 * ids, and that the mesh and template groups are bound to the right type, directory and extension.
 * One table drives the first test: each row is looked up by id, then its names and parent are
 * compared. The mesh group is built directly, while the template group is made through its type
 * record, which also covers creation by type.
 */
#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/geom/eGeomTemplateGroup.h"
#include "eRuntime/geom/eMeshGroup.h"
#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/model/eSkinGroup.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

namespace {

// One expected registration. The parent is the direct base type, so the rows together also check
// the inheritance chain.
struct GeomTypeRecord {
    const cType* type;
    const char* name;
    const char* friendlyName;
    // The number that stored data knows the type by. Changing it would cut existing data off from
    // its type.
    unsigned int id;
    const cType* parent;
};

} // namespace

// The geometry types the library registers as it loads, found by their stored ids.
TEST(eGeomTypesTest, TheGeometryTypesAreRegisteredUnderTheirIds)
{
    // The rows with a literal friendly name check the exact text. The group rows check only that
    // the name is the one MakeFriendlyName derives from the type name. The order of the rows does
    // not matter.
    const GeomTypeRecord records[] = {
        {eGeom::Type(), "eGeom", "Geom", 22, cBase::Type()},
        {eDynamicGeom::Type(), "eDynamicGeom", "Dynamic Geom", 23, eGeom::Type()},
        {eStaticGeom::Type(), "eStaticGeom", "Static Geom", 26, eGeom::Type()},
        {eGeomTemplate::Type(), "eGeomTemplate", "Geom Template", 32, cObject::Type()},
        {eDynamicGeomTemplate::Type(), "eDynamicGeomTemplate", "Dynamic Geom Template", 34, eGeomTemplate::Type()},
        {eStaticGeomTemplate::Type(), "eStaticGeomTemplate", "Static Geom Template", 33, eGeomTemplate::Type()},
        {eGeomTemplateGroup::Type(), "eGeomTemplateGroup", cType::MakeFriendlyName("eGeomTemplateGroup"), 31,
            cGroup::Type()},
        {eMesh::Type(), "eMesh", "Mesh", 14, cObject::Type()},
        {eStaticMesh::Type(), "eStaticMesh", "Static Mesh", 20, eMesh::Type()},
        {eMeshGroup::Type(), "eMeshGroup", cType::MakeFriendlyName("eMeshGroup"), 15, cGroup::Type()},
        {eStaticModel::Type(), "eStaticModel", "Static Model", 29, eStaticGeom::Type()},
        {eStaticModelTemplate::Type(), "eStaticModelTemplate", "Static Model Template", 30,
            eStaticGeomTemplate::Type()},
        {eGeomCurve::Type(), "eGeomCurve", "Geom Curve", 468, eDynamicGeom::Type()},
        {eGeomCurveTemplate::Type(), "eGeomCurveTemplate", "Geom Curve Template", 467, eDynamicGeomTemplate::Type()},
        {eAnimation::Type(), "eAnimation", "Animation", 46, cObject::Type()},
        {eAnimationGroup::Type(), "eAnimationGroup", cType::MakeFriendlyName("eAnimationGroup"), 47, cGroup::Type()},
        {eSkin::Type(), "eSkin", "Skin", 69, cObject::Type()},
        {eSkinGroup::Type(), "eSkinGroup", cType::MakeFriendlyName("eSkinGroup"), 70, cGroup::Type()},
    };
    for (const GeomTypeRecord& r : records) {
        SCOPED_TRACE(r.name);
        // Compares addresses, so the lookup has to give the very record that Type() returns, not
        // one that looks the same.
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
    }
}

TEST(eGeomTypesTest, TheMeshGroupIsBoundToTheMeshType)
{
    const eMeshGroup group(nullptr);
    EXPECT_EQ(group.GetManagedType(), eMesh::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "Meshes");
    EXPECT_STREQ(group.GetFileExtension(), "msh");
    EXPECT_EQ(eMeshGroup::Type()->GetFlags(), 8u);
}

TEST(eGeomTypesTest, TheTemplateGroupIsBoundToTheTemplateType)
{
    EXPECT_EQ(eGeomTemplateGroup::Type()->GetFlags(), 8u);
    // Has to outlive the group made from it, which is why the group is deleted before the scope
    // ends.
    cDynamicMemPool pool {"eGeomTypesTest", 16 * 1024, 0};
    cBase* const made = eGeomTemplateGroup::Type()->New(&pool, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsExactlyA(eGeomTemplateGroup::Type()));
    // This cast relies on the exact type checked on the line before.
    const eGeomTemplateGroup& group = static_cast<const eGeomTemplateGroup&>(*made);
    EXPECT_EQ(group.GetManagedType(), eGeomTemplate::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "GeomTemplates");
    EXPECT_STREQ(group.GetFileExtension(), "gt");
    // Templates live in files of their own, so references are forced only on request.
    EXPECT_TRUE(eGeomTemplateGroup::IsManagedTypeExternalStatic());
    EXPECT_TRUE(group.IsManagedTypeExternal());
    EXPECT_FALSE(group.IsForceRefed());
    // The second constructor argument is the request. The group made through the type record did
    // not ask, so it reports false.
    EXPECT_TRUE(eGeomTemplateGroup(nullptr, true).IsForceRefed());
    delete made;
}
