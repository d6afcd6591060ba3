/*
 * Collects debug gizmos and draws them together. Cull stores a heap clone in a static queue, and
 * DrawHelpers renders the queue in two passes, deletes the clones and empties it, so a gizmo lasts
 * for one drawing. The queue is shared without a lock, so callers must not use it from several
 * threads at once.
 */
#include "eRuntime/editor/eGeomHelper.h"

#include "eRuntime/editor/eGeomHelperMtl.h"

// Unit length, as ComputeColor relies on its dot with a unit normal staying within -1 to 1.
const mVec3 eGeomHelper::s_lightDir(0.3713900f, 0.5570860f, 0.7427810f);

cSet<eGeomHelper*> eGeomHelper::s_queue;
const eVertexShader* eGeomHelper::s_pPrevVertexShader = nullptr;
const ePixelShader* eGeomHelper::s_pPrevPixelShader = nullptr;
const eMaterial* eGeomHelper::s_pPrevMaterial = nullptr;

eGeomHelper::eGeomHelper() : m_localToWorld(mOCS::Identity()) {}

eGeomHelper::eGeomHelper(const mOCS& frame, unsigned int colour, unsigned int flags)
    : m_nFlags(flags), m_localToWorld(frame), m_nColor(colour)
{
}

void eGeomHelper::Cull(const eCamera& /*camera*/) const
{
    eGeomHelper* const copy = Clone();
    // The queue owns the copy once it is inserted; a copy it refuses is deleted here.
    if (copy != nullptr && !s_queue.insert(copy).second) {
        delete copy;
    }
}

void eGeomHelper::DrawHelpers(const eCamera& camera)
{
    if (s_queue.empty()) {
        return;
    }
    BeginRender(camera);
    // Overlay and translucent gizmos wait for the second pass, over what the first has drawn.
    for (const bool secondPass : {false, true}) {
        for (const eGeomHelper* helper : s_queue) {
            if (((helper->m_nFlags & kFlag_SecondPass) != 0) == secondPass) {
                helper->DrawImmediate(camera);
            }
        }
    }
    for (eGeomHelper* helper : s_queue) {
        delete helper;
    }
    s_queue.clear();
    EndRender(camera);
}

void eGeomHelper::DrawImmediate(const eCamera& camera) const
{
    const eGeomHelperMtl* const material = eGeomHelperMtl::Get();
    if (material != nullptr) {
        // The Switch2 and SecondPass flags are passed inverted: leaving them clear turns their
        // argument on.
        material->ApplyDynamic(m_localToWorld, camera, (m_nFlags & kFlag_Wireframe) != 0,
            (m_nFlags & kFlag_Switch2) == 0, (m_nFlags & kFlag_SecondPass) == 0, (m_nFlags & kFlag_Switch4) != 0);
    }
    DrawHelper(camera);
}

unsigned int eGeomHelper::ComputeColor(unsigned int colour, const mVec3& normal, const mVec3& light)
{
    // Maps the dot to a brightness from 127 to 255: 1 gives 255, 0 gives 191 and -1 gives 127, so
    // faces turned away keep about half their colour. Alpha is left alone.
    const unsigned int intensity = static_cast<unsigned int>((normal.Dot(light) + 3.0f) * 0.25f * 255.0f);
    const auto scale = [&](int shift) { return (((colour >> shift) & 0xFFu) * intensity / 255u) << shift; };
    return (colour & 0xFF000000u) | scale(16) | scale(8) | scale(0);
}

mVec3 eGeomHelper::GetLocalLight() const
{
    const mBasis& basis = m_localToWorld.basis;
    // Dotting with each basis axis brings the world light into local space, so face normals need
    // no transform.
    return mVec3(basis[0].Dot(s_lightDir), basis[1].Dot(s_lightDir), basis[2].Dot(s_lightDir));
}

unsigned int eGeomHelper::GetFaceColor(const mVec3& a, const mVec3& b, const mVec3& c, const mVec3& light) const
{
    if ((m_nFlags & (kFlag_Wireframe | kFlag_Shaded)) != kFlag_Shaded) {
        return m_nColor;
    }
    mVec3 normal;
    normal.MakeNormal(a, b, c);
    return ComputeColor(m_nColor, normal, light);
}
