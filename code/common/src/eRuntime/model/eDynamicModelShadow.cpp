// eDynamicModel's shadow volume: the shadow copy of the mesh placed by the pose, its faces
// classified against the fixed light, the volume written into this frame's vertex batch.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

namespace {

using eShadow = eDynamicMeshExtrudedShadow;

// The one light every volume is cast from: its direction of travel in the world, (-1, 1, -4)
// over its length, from above and slightly from +x and -y.
const mVec3 kLightDirection(-0.23570226f, 0.23570226f, -0.94280904f);

// What one extrusion works in: no allocation per frame.
struct ShadowWork {
    mVec3 positions[eShadow::kMaxVerts]; // model space
    bool lit[eShadow::kMaxFaces];
    uint16_t backFaces[eShadow::kMaxFaces];
    int backCount = 0;
    uint16_t silhouette[eShadow::kMaxEdges];
    int silhouetteCount = 0;
};

bool g_loggedOverLimits = false;

// Whether the shadow data fits the working storage; meshes read from files always do.
bool FitsWork(const eShadow& shadow, const char* meshName)
{
    if (shadow.GetVertCount() <= eShadow::kMaxVerts && shadow.GetFaceCount() <= eShadow::kMaxFaces &&
        shadow.GetEdgeCount() <= eShadow::kMaxEdges) {
        return true;
    }
    if (!g_loggedOverLimits) {
        g_loggedOverLimits = true;
        cLogWarn_("eDynamicModel: the shadow of mesh [%s] has more than %d vertices, %d faces or %d edges; it "
                  "casts no volume.", meshName, eShadow::kMaxVerts, eShadow::kMaxFaces, eShadow::kMaxEdges);
    }
    return false;
}

// Places the single vertices from first to end, in runs that share one frame. A run longer
// than its group ends with the group.
template <class FrameOf>
void PlaceRuns(const eShadow& shadow, int first, int end, FrameOf frameOf, mVec3* outPositions)
{
    int i = first;
    while (i < end) {
        const eDynamicMeshExtrudedShadowVertexOneWeight& head = shadow.GetSingleVert(i);
        const int length = std::clamp(int(head.runLength), 1, end - i);
        const mOCS frame = frameOf(head.index);
        for (const int runEnd = i + length; i < runEnd; ++i) {
            outPositions[i].Xform(shadow.GetSingleVert(i).GetPosition(), frame);
        }
    }
}

// The model-space position of every shadow vertex, in storage order: node runs through
// their node's frame, bone runs through their bone, blended vertices between two bones. A
// node the model has no frame for leaves its run where the mesh stores it.
void PlaceVertices(const eShadow& shadow, const cArray<mOCS>& nodeFrames, const mOCS& toModel, const mOCS* bones,
    mVec3* outPositions)
{
    const int nodeVerts = shadow.GetNodeVertCount();
    const int singleVerts = nodeVerts + shadow.GetBoneVertCount();
    PlaceRuns(shadow, 0, nodeVerts,
        [&](int node) {
            mOCS frame = mOCS::Identity();
            if (node < nodeFrames.GetSize()) {
                frame.Xform(nodeFrames[node], toModel);
            }
            return frame;
        },
        outPositions);
    PlaceRuns(shadow, nodeVerts, singleVerts, [&](int bone) { return bones[bone]; }, outPositions);
    for (int i = 0; i < shadow.GetBlendedVertCount(); ++i) {
        const eDynamicMeshExtrudedShadowVertex& vert = shadow.GetBlendedVert(i);
        const mVec3 position = vert.GetPosition();
        mVec3 first;
        mVec3 second;
        first.Xform(position, bones[vert.bone0]);
        second.Xform(position, bones[vert.bone1]);
        first.Scale(float(vert.weight0) / 255.0f);
        second.Scale(float(vert.weight1) / 255.0f);
        outPositions[singleVerts + i].Add(first, second);
    }
}

// A face is lit when it faces the light; every other face is a back face, in face order.
void ClassifyFaces(const eShadow& shadow, const mVec3& light, ShadowWork& work)
{
    const mVec3* const p = work.positions;
    for (int f = 0; f < shadow.GetFaceCount(); ++f) {
        const uint16_t* const v = shadow.GetFace(f).verts;
        mVec3 edge1;
        mVec3 edge2;
        mVec3 normal;
        edge1.Sub(p[v[1]], p[v[0]]);
        edge2.Sub(p[v[2]], p[v[0]]);
        normal.Cross(edge1, edge2);
        work.lit[f] = normal.Dot(light) < 0.0f;
        if (!work.lit[f]) {
            work.backFaces[work.backCount++] = uint16_t(f);
        }
    }
}

// A missing face counts as lit, so that the open border of a back face still closes the
// volume, and a border between two missing faces casts nothing.
bool IsLit(const ShadowWork& work, int16_t face)
{
    return face == eDynamicMeshExtrudedShadowEdge::kNoFace || work.lit[face];
}

// The edges between a lit face and a back face, in edge order.
void FindSilhouette(const eShadow& shadow, ShadowWork& work)
{
    for (int e = 0; e < shadow.GetEdgeCount(); ++e) {
        const eDynamicMeshExtrudedShadowEdge& edge = shadow.GetEdge(e);
        if (IsLit(work, edge.face0) != IsLit(work, edge.face1)) {
            work.silhouette[work.silhouetteCount++] = uint16_t(e);
        }
    }
}

void AddTriangle(eDynamicVertChunk& batch, const mVec3& a, const mVec3& b, const mVec3& c)
{
    batch.SetNextPosition(a);
    batch.SetNextPosition(b);
    batch.SetNextPosition(c);
}

mVec3 Pushed(const mVec3& position, const mVec3& offset)
{
    mVec3 pushed;
    pushed.Add(position, offset);
    return pushed;
}

// Each back face as the near cap and, pushed along the light, the far cap; each silhouette
// edge as a quad between them, wound so that it faces out of the volume.
void WriteVolume(const eShadow& shadow, const ShadowWork& work, const mVec3& offset, eDynamicVertChunk& batch)
{
    const mVec3* const p = work.positions;
    for (int i = 0; i < work.backCount; ++i) {
        const uint16_t* const v = shadow.GetFace(work.backFaces[i]).verts;
        AddTriangle(batch, p[v[2]], p[v[1]], p[v[0]]);
        AddTriangle(batch, Pushed(p[v[0]], offset), Pushed(p[v[1]], offset), Pushed(p[v[2]], offset));
    }
    for (int i = 0; i < work.silhouetteCount; ++i) {
        const eDynamicMeshExtrudedShadowEdge& edge = shadow.GetEdge(work.silhouette[i]);
        const bool firstLit = IsLit(work, edge.face0);
        const mVec3& a = firstLit ? p[edge.vert1] : p[edge.vert0];
        const mVec3& b = firstLit ? p[edge.vert0] : p[edge.vert1];
        const mVec3 farB = Pushed(b, offset);
        AddTriangle(batch, a, b, farB);
        AddTriangle(batch, a, farB, Pushed(a, offset));
    }
}

} // namespace

void eDynamicModel::ExtrudeShadowVolume(const mOCS* bones, const eDynamicMesh* mesh) const
{
    const eShadow& shadow = *mesh->GetExtrudedShadow();
    if (!FitsWork(shadow, mesh->GetName())) {
        return;
    }
    const mOCS& localToWorld = GetLocalToWorld();
    mOCS toModel;
    toModel.AffineInverse(localToWorld);
    ShadowWork work;
    PlaceVertices(shadow, m_nodeFrames, toModel, bones, work.positions);

    mVec3 light;
    light.XformInv(kLightDirection, localToWorld.basis);
    const float extrude = GetDynamicModelTemplate()->GetShadowExtrudeDistance();
    mVec3 offset;
    offset.Scale(light, extrude);
    ClassifyFaces(shadow, light, work);
    FindSilhouette(shadow, work);

    // Culls run before the frame takes the device lock; the batch maps the vertex stream.
    eVideoPlatform::LockDevice(true);
    eDynamicVertChunk batch;
    if (batch.BeginPositionTriList(2 * (work.backCount + work.silhouetteCount), GetRadius() + extrude,
            mVec3::Zero())) {
        WriteVolume(shadow, work, offset, batch);
        batch.End(&m_shadowChunk);
    }
    eVideoPlatform::LockDevice(false);
}
