/*
 * Moves the end of a curve geom to a target entity node and runs events when the curve hits
 * something. Each Update places the end, sets up or turns off the ray cast from the config, runs
 * the events if the curve reports a hit, and then calls the base update. The config supplies the
 * collision settings, while m_target holds the node aimed at and is replicated after the base
 * state.
 */
#include "gcKernel/entity/controller/gcGeomCurveController.h"

#include "gcKernel/entity/controller/gcGeomCurveConfig.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcEntity.h"

#include "eRuntime/geom/eGeomCurve.h"

#include "mAlgebra/mOCS.h"

template class cReflected<gcGeomCurveController, gcSubGeomController>;

eGeomCurve* gcGeomCurveController::GetCurve() const
{
    eDynamicGeom* const geom = GetGeom();
    // Gives null both for a missing geom and for a geom of another kind, so callers must test the
    // result.
    return geom != nullptr && geom->IsA(eGeomCurve::Type()) ? static_cast<eGeomCurve*>(geom) : nullptr;
}

const gcGeomCurveConfig* gcGeomCurveController::GetCurveConfig() const
{
    const gcEntityGeomConfig* const config = GetConfig();
    return config != nullptr && config->IsA(gcGeomCurveConfig::Type()) ? static_cast<const gcGeomCurveConfig*>(config)
                                                                        : nullptr;
}

bool gcGeomCurveController::SetTargetEntityNode(const cHandleT<gcEntity>& entity, const cName& node)
{
    if (!m_target.SetEntityNode(entity, node)) {
        return false;
    }
    // Reached only when the target was accepted. Without a curve the target is still kept, and a
    // later Update uses it once a curve exists.
    if (eGeomCurve* const curve = GetCurve()) {
        curve->ClearEndSet();
    }
    return true;
}

void gcGeomCurveController::Update(cTimeValue step)
{
    eGeomCurve* const curve = GetCurve();
    if (curve == nullptr) {
        return;
    }
    mOCS end;
    // When the target gives no frame, the curve's end is left as it was.
    if (m_target.FindFrame(true, &end)) {
        curve->SetEndOCS(end);
    }
    const gcGeomCurveConfig* const config = GetCurveConfig();
    SetUpCollision(config, *curve);
    // No earlier hit is remembered here, so the events run on each update for which the curve
    // reports one.
    if (config != nullptr && config->GetCollideEvents() && curve->GetHit()) {
        RunCollideEvents(*config, *curve);
    }
    gcSubGeomController::Update(step);
}

// The references resolve as in a script of the entity's own: its initiator the entity.
void gcGeomCurveController::SetUpCollision(const gcGeomCurveConfig* config, eGeomCurve& curve) const
{
    if (config == nullptr || !config->GetCollideEvents()) {
        // The cast is switched off explicitly, so that settings from an earlier update do not stay
        // in force once the events are disabled.
        curve.SetRayCast(false, 0, 0, nullptr, 0);
        return;
    }
    gcEventParams params(GetOwner(), nullptr, nullptr);
    gcEventStackData data;
    // The frame is not used by name, but it must stay in scope while the references below are
    // resolved.
    const gcEvent::gcStack frame(nullptr, params, data);
    eDynamicGeom* ignored[gcGeomCurveConfig::kMaxIgnoredEntities] = {};
    int count = 0;
    const cArray<gcDesiredEntityHelper>& references = config->GetIgnoreEntities();
    for (int i = 0; i < references.GetSize() && count < gcGeomCurveConfig::kMaxIgnoredEntities; ++i) {
        if (gcEntity* const entity = references[i].Get(false)) {
            // References that do not resolve are skipped without leaving a gap: entity,
            // unresolved, entity fills places 0 and 1 and gives a count of 2. The loop also stops
            // at the size of the array.
            ignored[count++] = entity->GetModel().GetRoot();
        }
    }
    curve.SetRayCast(true, config->GetSegments(), count, ignored, config->GetSurfaceMask().GetMask());
}

void gcGeomCurveController::RunCollideEvents(const gcGeomCurveConfig& config, const eGeomCurve& curve)
{
    const eGeom* const hitGeom = curve.GetHitGeom();
    cBase* const hitOwner = hitGeom != nullptr ? hitGeom->GetOwner() : nullptr;
    mOCS location = curve.GetHitOCS();
    gcEventParams params(gcEntity::Cast(GetOwner()), gcEntity::Cast(hitOwner), &location);
    gcEventStackData data;
    if (const gcDesiredEventParams* const overrides = config.GetOverrideParams()) {
        // Its rules read the hit's own records, as a call reads its caller's frame.
        gcEventParams callerParams = params;
        gcEventStackData callerData = data;
        // The frame is built on copies because Get writes into params and data; the rules would
        // otherwise read values that are already partly replaced.
        const gcEvent::gcStack frame(nullptr, callerParams, callerData);
        overrides->Get(&params, &data, nullptr, 0);
    }
    // Set after the overrides, so the config's surface parameter replaces whatever they put in
    // this place.
    data.enumParams[gcEventStackData::kEnumParam1] = config.GetSurfaceParameter();
    if (config.GetGenerateSurfaceTouch()) {
        if (gcSurface* const surface = gcSurface::FromHandle(curve.GetHitSurface())) {
            // The surface's event works on copies, so changes it makes do not reach the OnCollide
            // event that follows.
            gcEventParams touchParams = params;
            gcEventStackData touchData = data;
            surface->GetOnTouched().Apply(touchParams, touchData);
        }
    }
    config.ApplyOnCollide(params, data);
}

void gcGeomCurveController::Replicate(gcReplicationVisitor* visitor)
{
    gcSubGeomController::Replicate(visitor);
    m_target.Replicate(visitor);
}
