/*
 * Makes the sample crate: a box-shaped dynamic mesh with a root node and fire nodes, and the
 * texture, material, material set, skin and model template that show it. AddCrateModel first adds
 * all six objects to the game's sets, and only when each exists does it link them from the texture
 * up to the template. The box is drawn rigidly by the root node, while the fire nodes only mark
 * places on it.
 */
#include "sample/SampleCrateWriter.h"

#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"

#include "builders/DynamicMeshBuilder.h"
#include "builders/StaticMeshBuilder.h"

#include "gcKernel/kernel/gcGame.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"

#include <cmath>
#include <cstdio>

namespace sample {

namespace {

constexpr int kCrateRootNode = 0;

// The root, then the fire nodes: low on the -x side at its front and back, which the patch
// lights, and one on the top, which they light and the camera sees.
void AddNodes(eDynamicMesh& mesh)
{
    const float side = -kCrateHalfSize;
    // The box is centred on the origin, so this is 0.2 above its bottom face: a half size of 0.5
    // would give -0.3.
    const float low = 0.2f - kCrateHalfSize;
    const mVec3 places[kCrateFireNodes] = {mVec3(side, -0.6f * kCrateHalfSize, low),
        mVec3(side, 0.6f * kCrateHalfSize, low), mVec3(0.5f * side, 0.0f, kCrateHalfSize)};
    cArray<eDynamicMeshNode>& nodes = mesh.EditNodes();
    nodes.SetSize(1 + kCrateFireNodes, eDynamicMeshNode());
    nodes[kCrateRootNode] = RestNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f));
    for (int n = 0; n < kCrateFireNodes; ++n) {
        char name[32];
        // Numbers start at 01, so a fire node's number equals its index in the node array, the
        // root being 0.
        std::snprintf(name, sizeof name, "%s%02d", kCrateFlameNodeName, n + 1);
        // The root rests unturned at the origin, so a place in its frame is also the place in the
        // model's space.
        nodes[1 + n] = RestNode(kCrateRootNode, name, places[n]);
    }
}

} // namespace

SampleCrateWriter::SampleCrateWriter(gcGame& game, FactoryFiles& files) : SampleGameWriter(game, files) {}

bool SampleCrateWriter::AddCrateModel()
{
    const char* const name = kCrateTemplateName;
    eTextureMap* const texture = Add<eTextureMap>(gcGame::kTextures, guid::kCrateEntityTexture, name);
    eOnePassModelMtl* const material = Add<eOnePassModelMtl>(gcGame::kMaterials, guid::kCrateEntityMaterial, name);
    eModelMtlSet* const materials = Add<eModelMtlSet>(gcGame::kMaterialSets, guid::kCrateEntityMaterialSet, name);
    eDynamicMesh* const mesh = Add<eDynamicMesh>(gcGame::kMeshes, guid::kCrateEntityMesh, name);
    eSkin* const skin = Add<eSkin>(gcGame::kSkins, guid::kCrateEntitySkin, name);
    eDynamicModelTemplate* const model = Add<eDynamicModelTemplate>(gcGame::kGeomTemplates, guid::kCrateEntityModel, name);
    // Checked once after all the Add calls, before anything is linked, so a null from any of them
    // ends the work with no object pointing to another.
    if (texture == nullptr || material == nullptr || materials == nullptr || mesh == nullptr || skin == nullptr ||
        model == nullptr) {
        return false;
    }
    m_files.AddImage(texture, [](const char* path) { return WriteImage(Image::kCrate, path); });
    material->SetTexture(0, cHandleT<eTexture>(texture));
    // The set's only entry is slot 0, which matches list 0, where the box's quads go below.
    materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(material));
    skin->GetMaterialSets().SetSize(1, cHandleT<eModelMtlSet>(materials));
    StaticMeshBuilder box;
    box.AddBox(0, mBox(mVec3(-kCrateHalfSize, -kCrateHalfSize, -kCrateHalfSize),
        mVec3(kCrateHalfSize, kCrateHalfSize, kCrateHalfSize)));
    // Passes the root by its index alone; AddNodes makes the node itself afterwards.
    BuildRigidMesh(*mesh, m_pool, kCrateRootNode, box);
    // The distance from the centre to a corner, the root of three equal squares: a half size of
    // 0.5 would give about 0.866.
    mesh->SetRadius(std::sqrt(3.0f) * kCrateHalfSize);
    AddNodes(*mesh);
    model->SetMesh(cHandleT<eDynamicMesh>(mesh));
    model->GetSkins().SetSize(1, cHandleT<eSkin>(skin));
    // Comes last, so that the template already has its mesh and skin when it is reset.
    model->Reset(m_pool, false);
    return true;
}

} // namespace sample
