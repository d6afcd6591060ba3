/*
 * Darkens the mesh vertices around one point as heat reaches it. Create sets the point, BindVerts
 * lends it a range of vertices with their saved colours and the colour streams, and each ApplyHeat
 * raises the intensity and rewrites those colours. The vertices and streams are borrowed, so they
 * have to outlive the binding.
 */
#include "gcKernel/fire/gcStaticScorch.h"

#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/geom/eStaticModel.h"
#include "mAlgebra/mBox.h"

#include <algorithm>

template class cReflected<gcStaticScorch, cBase>;

float gcStaticScorch::sm_fScorchRate = 0.01f;
float gcStaticScorch::sm_fScorchIntensityMax = 0.7f;

void gcStaticScorch::Create(const mVec3& pos)
{
    Clear();
    m_pos = pos;
}

// Just forgets the finder index; the owner has to take the object out of the finder first.
void gcStaticScorch::Clear()
{
    m_pos.Set(0.0f);
    m_fIntensity = 0.0f;
    m_pVerts = nullptr;
    m_nVertCount = 0;
    m_nSweepAndPruneIdx = -1;
    m_ppStreams = nullptr;
}

void gcStaticScorch::BindVerts(const SVert* verts, int count, eStaticModelColorStream* const* streams)
{
    m_pVerts = verts;
    m_nVertCount = count;
    m_ppStreams = streams;
}

void gcStaticScorch::ApplyHeat(float heat, const mVec3& centre, float radius)
{
    mVec3 offset;
    offset.Sub(m_pos, centre);
    // The point counts as a sphere of its own radius. Comparing squares spares a square root.
    const float reach = radius + sm_kfRadius;
    if (offset.Dot(offset) > reach * reach) {
        return;
    }
    // Kept in 0 to 1 whatever the rate, the ceiling or the sign of the heat: outside it the
    // channels would wrap round instead of darkening.
    m_fIntensity = std::clamp(std::min(m_fIntensity + sm_fScorchRate * heat, sm_fScorchIntensityMax), 0.0f, 1.0f);
    const float kept = 1.0f - m_fIntensity;
    eStaticModelColorStream* changed = nullptr; // uploaded once its run of entries ends
    for (int i = 0; i < m_nVertCount; ++i) {
        const SVert& vert = m_pVerts[i];
        eStaticModelColorStream* const stream = m_ppStreams[vert.model];
        if (stream != changed && changed != nullptr) {
            changed->Upload();
        }
        changed = stream;
        // Starting from the saved colour, not the one in the stream, keeps repeated heat from
        // darkening twice. From zero, a heat of 10 at a rate of 0.01 gives intensity 0.1 and keeps
        // 0.9 of the colour.
        eColor colour = vert.colour;
        colour.ModulateColor(kept);
        stream->GetColors()[vert.vertex] = colour;
    }
    if (changed != nullptr) {
        changed->Upload();
    }
}

void gcStaticScorch::DrawDebug(const eCamera& camera) const
{
    mVec3 min;
    min.Sub(m_pos, mVec3(sm_kfRadius));
    mVec3 max;
    max.Add(m_pos, mVec3(sm_kfRadius));
    eBoxHelper(mBox(min, max), kDebugColour, 0).Cull(camera);
}
