#pragma once

// eLensFlare: the flare of sprites a bright light throws across the screen, stored in files
// of its own and drawn for the sun light of a map. So far only what the sun light asks of
// it: its type and its draw, which draws nothing while the flare has no sprites. Main thread.

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"

class eCamera;
class eWorld;
class mVec3;

// Handle references to lens flares in property tables.
inline constexpr cPropertyKind ePropertyKind_LensFlare = cPropertyKind(69);

class eLensFlare : public cReflected<eLensFlare, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eLensFlare", .friendlyName = "Lens Flare", .id = 411,
        .dataDirectory = "LensFlares", .fileExtension = "lfl"};

    explicit eLensFlare(cBase* owner) : cReflected(owner) {}

    // Draws the flare for a light at lightPosition shining along lightDirection, seen by
    // camera, with screenCamera the orthographic camera of 2D drawing.
    virtual void Draw(const eWorld* world, const eCamera& camera, const eCamera& screenCamera,
                      const mVec3& lightPosition, const mVec3& lightDirection) const;
};

extern template class cReflected<eLensFlare, cObject>;
