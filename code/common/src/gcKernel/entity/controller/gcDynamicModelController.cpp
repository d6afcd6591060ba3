/*
 * Forwards scale changes to the controller's dynamic geometry and replicates that scale as a group
 * of its own after the base class's data. A leading bit tells whether axis flags and a scale
 * follow, so unscaled geometry costs one bit.
 */
#include "gcKernel/entity/controller/gcDynamicModelController.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/geom/eDynamicGeom.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

template class cReflected<gcDynamicModelController, gcSubGeomController>;

namespace {

// The scale's stream form.
constexpr int kScaleIntBits = 11;
constexpr int kScaleFracBits = 10;
constexpr int kAxisBits = 8;

} // namespace

void gcDynamicModelController::SetScale(float scale, unsigned int axisBits)
{
    if (eDynamicGeom* const geom = GetGeom()) {
        geom->SetScale(scale, axisBits);
    }
}

void gcDynamicModelController::Replicate(gcReplicationVisitor* visitor)
{
    gcSubGeomController::Replicate(visitor);
    eDynamicGeom* const geom = GetGeom();
    // Without geometry there is no scale to describe, so the group is left out.
    if (geom == nullptr) {
        return;
    }
    visitor->ReplicateGroup(
        &m_scaleGroup, kScaleInterval,
        [&](cOutStream& out) {
            const unsigned int axes = geom->GetGeomFlags() & eGeom::kGeomScaleAxes;
            out.Write(axes != 0);
            if (axes != 0) {
                out.Write(axes, kAxisBits, false);
                out.Write(geom->GetScale(), kScaleIntBits, kScaleFracBits, true);
            }
        },
        [&](cInStream& in) {
            // Fields must be read in the order and with the widths used by the writer above, or
            // the rest of the stream shifts.
            bool scaled = false;
            in.Read(scaled);
            if (scaled) {
                unsigned int axes = 0;
                float scale = 1.0f;
                in.Read(axes, kAxisBits, false);
                in.Read(scale, kScaleIntBits, kScaleFracBits, true);
                geom->SetScale(scale, axes & eGeom::kGeomScaleAxes);
            }
        });
}
