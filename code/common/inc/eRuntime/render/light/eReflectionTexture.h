#pragma once

// eReflectionTexture: the scene mirrored in a plane, as a texture: the first material to
// bind it in a frame draws the world's reflected geometry, seen from the viewing camera
// mirrored in the plane, into its render target (referenced, not owned), and every binding
// samples that image. Read on the loader thread or the main thread; applied on the main
// thread inside a frame.

#include "eRuntime/render/material/eVirtualTexture.h"
#include "eRuntime/view/eColor.h"

#include "mAlgebra/mVec3.h"

class eReflectionTexture : public cReflected<eReflectionTexture, eVirtualTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eReflectionTexture", .friendlyName = "Reflection Texture", .id = 288};
    static constexpr unsigned int kVersion = 2; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // without the clear colour

    // "General": the plane and the clear colour.
    static const cFields& Fields();

    explicit eReflectionTexture(cBase* owner) : cReflected(owner) {}

    const mVec3& GetPlaneNormal() const { return m_planeNormal; }
    float GetPlaneOffset() const { return m_fPlaneOffset; }
    eColor GetClearColor() const { return m_clearColor; }
    // The plane n.p = offset the scene is mirrored in.
    void SetPlane(const mVec3& normal, float offset);
    void SetClearColor(eColor colour) { m_clearColor = colour; }

    // Draws the reflection for camera unless the target already holds it for this frame,
    // then binds the render target to stage. Nothing while the target is missing or being
    // drawn into; without a camera there is no view to mirror, and the target is bound as
    // it is.
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

private:
    void DrawReflection(eRenderTarget& target, const eCamera& camera, const eWorld* world) const;

    mVec3 m_planeNormal {0.0f, 0.0f, 1.0f}; // unit as edited; stored as three floats
    float m_fPlaneOffset = 0.0f; // along the normal, -5000 to 5000
    eColor m_clearColor {0xFF000000u}; // the target is cleared to it before drawing
};

extern template class cReflected<eReflectionTexture, eVirtualTexture>;
