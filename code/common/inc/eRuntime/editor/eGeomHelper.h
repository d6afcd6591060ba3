#pragma once

// eGeomHelper: the base of the helper gizmos, small value shapes that debug and editing code
// builds on the stack and culls; Cull queues a heap copy that the next DrawHelpers draws
// over the viewport and deletes. The queue owns its copies. Main thread only.

#include "cFoundation/container/cSet.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCamera;
class eMaterial;
class ePixelShader;
class eVertexShader;

class alignas(16) eGeomHelper {
public:
    // Bits of the flags.
    enum : uint32_t {
        kFlag_Wireframe = 1, // edges instead of faces where a shape has both; no shading
        kFlag_Switch2 = 2, // handed (inverted) to the material; no other effect
        kFlag_SecondPass = 4, // drawn after every gizmo without it (translucent overlays)
        kFlag_Switch4 = 8, // handed to the material; no other effect
        kFlag_Shaded = 16, // faces lit by ComputeColor, unless wireframe
    };

    // The fixed light of the shading: (2, 3, 4) normalised.
    static const mVec3 s_lightDir;

    // Identity frame, flags 0, opaque white.
    eGeomHelper();
    eGeomHelper(const mOCS& frame, unsigned int colour, unsigned int flags);
    eGeomHelper(const eGeomHelper&) = default;
    eGeomHelper& operator=(const eGeomHelper&) = default;
    virtual ~eGeomHelper() = default;

    // A new heap copy of the most-derived gizmo; null when memory runs out.
    virtual eGeomHelper* Clone() const = 0;

    // flags = (flags | on) & ~off: off wins.
    void SetFlagsOnOff(unsigned int on, unsigned int off) { m_nFlags = (m_nFlags | on) & ~off; }
    unsigned int GetFlags() const { return m_nFlags; }
    void SetColor(unsigned int colour) { m_nColor = colour; }
    unsigned int GetColor() const { return m_nColor; } // 0xAARRGGBB
    void SetLocalToWorld(const mOCS& frame) { m_localToWorld = frame; }
    const mOCS* GetLocalToWorld() const { return &m_localToWorld; }

    // Queues a copy for the next DrawHelpers. The camera is not consulted.
    void Cull(const eCamera& camera) const;
    // Draws the queued copies, those without the second-pass flag first, each pass in
    // the queue's order, then deletes them. An empty queue touches no renderer state.
    static void DrawHelpers(const eCamera& camera);
    // The copies waiting for DrawHelpers, ordered by address.
    static const cSet<eGeomHelper*>& GetQueue() { return s_queue; }

    // Bracket any drawing of gizmos: BeginRender saves the current programs and material
    // and applies the helper material; EndRender restores what was saved.
    static void BeginRender(const eCamera& camera);
    static void EndRender(const eCamera& camera);
    // Draws this gizmo now, placed by its frame; between BeginRender and EndRender.
    void DrawImmediate(const eCamera& camera) const;

protected:
    // Emits the shape's vertices, in local coordinates.
    virtual void DrawHelper(const eCamera& camera) const = 0;

    // colour with red, green and blue scaled by (normal . light + 3) / 4, alpha kept.
    static unsigned int ComputeColor(unsigned int colour, const mVec3& normal, const mVec3& light);
    // s_lightDir in the gizmo's local space.
    mVec3 GetLocalLight() const;
    // The colour of the face through a, b, c: lit when shaded and not wireframe, else
    // the gizmo colour. light: GetLocalLight().
    unsigned int GetFaceColor(const mVec3& a, const mVec3& b, const mVec3& c, const mVec3& light) const;
    bool IsWireframe() const { return (m_nFlags & kFlag_Wireframe) != 0; }

private:
    uint32_t m_nFlags = 0;
    mOCS m_localToWorld;
    uint32_t m_nColor = 0xFFFFFFFFu;

    static cSet<eGeomHelper*> s_queue; // owns its entries
    // The renderer state BeginRender found; null between frames.
    static const eVertexShader* s_pPrevVertexShader;
    static const ePixelShader* s_pPrevPixelShader;
    static const eMaterial* s_pPrevMaterial;
};
