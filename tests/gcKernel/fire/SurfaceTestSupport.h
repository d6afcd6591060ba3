/*
 * Builds the geometry and the objects a surface fire test starts from, and reads the resulting
 * nodes back. The fixture's constructor fills one material and one surface template; a test then
 * turns triangles from the free helpers into patches with Patch, may change the material or place
 * the sphere, and looks at a patch through NodesOf. Patches made by one test share that template.
 * The fixture records each patch it makes and deletes them, then the volume, while the game scope
 * and the base fixture still exist.
 */
#pragma once

// Surface fire for the tests: triangles and squares of patches, the nodes of a patch in
// spawn order, and a fixture with the fire manager created, a wooden material (ignition 10,
// cooldown 5, maximum 100), a surface template of three flame levels (heat 2, 4, 8; radius
// 0.5, 1, 1.5; spread radius 1, 1.5, 2) and a sphere volume. The patches it makes are
// deleted when the test ends.

#include "ScriptDataTestSupport.h"
#include "ui/UITestSupport.h"

#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mTriangle.h"

#include <gtest/gtest.h>

#include <vector>

using SurfaceNode = gcFireContSurface::gcFireNodeSurface;

inline mTriangle Triangle(const mVec3& a, const mVec3& b, const mVec3& c)
{
    mTriangle triangle;
    triangle.v[0] = a;
    triangle.v[1] = b;
    triangle.v[2] = c;
    return triangle;
}

// A square of side in the plane z = height, facing +z (-z when flipped), corner at (x, y).
inline std::vector<mTriangle> Square(float x, float y, float side, float height = 0.0f, bool flipped = false)
{
    const mVec3 a(x, y, height);
    const mVec3 b(x + side, y, height);
    const mVec3 c(x + side, y + side, height);
    const mVec3 d(x, y + side, height);
    // Both forms cut the square along the a-c diagonal. With side 1, a, b, c gives (1, 0, 0) x (1,
    // 1, 0) = (0, 0, 1), hence +z; swapping the last two corners turns the normal round.
    if (flipped) {
        return {Triangle(a, c, b), Triangle(a, d, c)};
    }
    return {Triangle(a, b, c), Triangle(a, c, d)};
}

// The pointers lead into the surface's own list, so they are good only while the surface and those
// nodes exist.
inline std::vector<SurfaceNode*> NodesOf(const gcFireContSurface& surface)
{
    std::vector<SurfaceNode*> nodes;
    for (auto entry = surface.GetNodes().GetHead(); entry != nullptr; entry = entry->GetNext()) {
        nodes.push_back(entry->GetValue());
    }
    return nodes;
}

class SurfaceFireTest : public ScriptDataTest {
protected:
    SurfaceFireTest()
    {
        // The members are already built when this body runs, so the manager is created after the
        // material, template and volume, but before the first patch.
        g_FireMgr.Create();
        SetMaterial(10.0f, 5.0f, 100.0f);
        const float levels[][3] = {{2.0f, 0.5f, 1.0f}, {4.0f, 1.0f, 1.5f}, {8.0f, 1.5f, 2.0f}}; // heat, radius, spread
        // The list gets its three empty handles first, because the loop fills it by index.
        m_template->GetFlameTemplates().SetSize(3, cHandleT<gcFlameSurfaceTemplate>());
        int index = 0;
        for (const auto& level : levels) {
            gcFlameSurfaceTemplate* const flame = MakeLive<gcFlameSurfaceTemplate>("Level");
            const cPropertyGroup& properties = *flame->GetProperties();
            properties.FindProperty("Heat")->SetValue(*flame, level[0]);
            properties.FindProperty("Radius")->SetValue(*flame, level[1]);
            properties.FindProperty("Spread Radius")->SetValue(*flame, level[2]);
            m_template->GetFlameTemplates()[index++] = cHandleT<gcFlameSurfaceTemplate>(flame);
        }
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_volume->SetVolumeType(gcFireVolumeShape::kSphere);
    }
    ~SurfaceFireTest() override
    {
        // The patches go here, before the members and the base class with the pool they were made
        // from.
        for (gcFireCont* surface : m_surfaces) {
            delete surface;
        }
        delete m_volume;
    }

    void SetMaterial(float ignition, float cooldown, float maxTemp)
    {
        const cPropertyGroup& properties = *m_material->GetProperties();
        properties.FindProperty("Ignition Temp")->SetValue(*m_material, ignition);
        properties.FindProperty("Cooldown Rate")->SetValue(*m_material, cooldown);
        properties.FindProperty("Max Temp")->SetValue(*m_material, maxTemp);
    }

    gcFireContSurface* Patch(const std::vector<mTriangle>& triangles)
    {
        gcFireCont* made = nullptr;
        gcFireContTemplate::CreateAndResetInstance(&m_pool, nullptr, m_template, &made);
        EXPECT_NE(made, nullptr);
        // The cast is unchecked: it relies on the surface template creating an instance of this
        // type.
        gcFireContSurface* const surface = static_cast<gcFireContSurface*>(made);
        surface->SetTriangles(triangles.data(), int(triangles.size()));
        m_surfaces.push_back(surface);
        return surface;
    }

    void PlaceVolume(const mVec3& centre, float radius)
    {
        m_volume->SetRadius(radius);
        m_volume->GetVolume().SetLocalToWorld(mOCS(centre, mBasis::Identity()));
    }

    // Declared first, so the scope is entered before the objects below are made and left after the
    // members that follow it are gone.
    tGameScope m_game;
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcFireContSurfaceTemplate* m_template = MakeLive<gcFireContSurfaceTemplate>("Floor");
    gcFireVolume* m_volume = gcFireVolume::New(&m_pool, nullptr);
    std::vector<gcFireCont*> m_surfaces;
};
