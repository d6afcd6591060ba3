#pragma once

// eDrawInfo: one queued draw of the draw queue (eCameraBins): which geometry to draw with
// which material, vertex shader and camera, its sort word and its per-draw values. A plain
// record inside the queue's fixed storage; it points at, never owns, what it draws. Main
// thread only, as the queue.

#include "eRuntime/view/eColor.h"

#include <cstdint>

class eCamera;
class eGeom;
class eMaterial;
class eVertexShader;

struct eDrawInfo {
    // The layers, drawn in this order; the layer is bits 9 to 11 of sortFlags.
    enum eDrawLayer : int {
        kLayerPreScene = 0, // kept in the order of adding
        kLayerUnder = 1,
        kLayerNormal = 2,
        kLayerOver = 3,
        kLayerShadowVolume = 4,
        kLayerLightVolume = 5,
        kLayerPostScene = 6,
        kLayerCount = 7,
    };
    static constexpr int kLayerShift = 9;
    static constexpr unsigned kLayerMask = 7; // after the shift

    // The flag bits of sortFlags (bits 0 to 8); bits of a caller's own only order records.
    enum eSortFlag : uint16_t {
        kSortNotAlphaTested = 4,
        kSortGlow = 8, // the record writes alpha
        kSortTranslucent = 16, // opacity below 1
        kSortBlended = 32, // the material blends
        kSortByDepth = 128, // back to front by depth
        kSortCameraEffect = 256,
    };

    // Leaves every field but color (0) unset: the queue fills a record when it is added.
    eDrawInfo() {}

    int GetLayer() const { return int(sortFlags >> kLayerShift & kLayerMask); }
    // Ors the layer in; the layer bits are expected to be clear.
    void SetLayer(int layer) { sortFlags = uint16_t(sortFlags | unsigned(layer) << kLayerShift); }
    // 0 to 1.
    float GetOpacity2() const { return eColor::ChannelToFloat(opacity2); }
    void SetOpacity2(float value) { opacity2 = eColor::ChannelFromFloat(value); }
    // PreScene always blends; other layers when translucent or the material blends.
    bool NeedsAlphaBlend() const
    {
        return GetLayer() == kLayerPreScene || (sortFlags & (kSortTranslucent | kSortBlended)) != 0;
    }
    bool NeedsAlphaWrite() const { return (sortFlags & kSortGlow) != 0; }

    uint16_t sortFlags; // flag bits 0 to 8, layer bits 9 to 11
    uint16_t sortGroup; // object-table slot of the material's first texture, or the caller's own
    uint16_t subObject; // part of the geometry, passed through to it
    uint8_t viewport; // the queue's viewport index when added
    uint8_t opacity2; // 0 to 255
    const eVertexShader* vertexShader; // may be null
    const eMaterial* material; // may be null
    const eGeom* geom; // never null
    const eCamera* camera;
    float opacity; // 0 to 1; below 1 is translucent
    uint16_t insertion; // 1-based order of adding
    float depth; // distance from the camera
    eColor color; // per-draw tint
};
