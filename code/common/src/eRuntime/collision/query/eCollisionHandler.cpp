/*
 * Runs the candidates gathered in the cull bins through CollideCandidate, static entries first,
 * then dynamic ones. Each is screened by MayReach on its bounding radius, and the collector gets a
 * new frame only when the geometry or collider changes. Report hands one of the collector's
 * contact lists to the callback, if there is one and the list is not empty.
 */
#include "eRuntime/collision/query/eCollisionHandler.h"

#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicModel.h"

void eCollisionHandler::SetFrame(const mOCS& frame) { m_collector.SetFrame(frame); }

// Rejects nothing, so with this body the reach test in both loops drops no entry.
bool eCollisionHandler::MayReach(const mVec3& /*centre*/, float /*radius*/) const { return true; }

void eCollisionHandler::ProcessCullBins()
{
    if (m_pBins == nullptr) {
        return;
    }
    if ((m_nFlags & kQuerySkipStatic) == 0) {
        const eGeom* previous = nullptr;
        for (int i = 0; i < m_pBins->staticCount; ++i) {
            const eCollisionInfo& entry = m_pBins->staticEntries[i];
            const mOCS& frame = entry.geom->GetLocalToWorld();
            if (!MayReach(frame.origin, entry.shape->GetBoundingRadius())) {
                continue;
            }
            // Updated only after the reach test, so previous names the geometry whose frame was
            // really set, not one that was skipped.
            if (entry.geom != previous) {
                SetFrame(frame);
                previous = entry.geom;
            }
            CollideCandidate(entry);
        }
    }
    if ((m_nFlags & kQuerySkipDynamic) == 0) {
        const eGeom* previous = nullptr;
        int previousCollider = -1;
        for (int i = 0; i < m_pBins->dynamicCount; ++i) {
            const eCollisionInfo& entry = m_pBins->dynamicEntries[i];
            int ignoredCollider = -1;
            // A false result can still name one collider to leave out, so both answers are
            // checked.
            if (IsIgnored(entry.geom, &ignoredCollider) || entry.collider == ignoredCollider) {
                continue;
            }
            // The dynamic list holds dynamic models only (eCollisionQuery).
            mOCS frame;
            static_cast<const eDynamicModel*>(entry.geom)->GetColliderToWorld(entry.collider, &frame);
            if (!MayReach(frame.origin, entry.shape->GetBoundingRadius())) {
                continue;
            }
            // Colliders of one model have their own frames, so geometry and collider must both
            // match before a frame is reused.
            if (entry.geom != previous || entry.collider != previousCollider) {
                SetFrame(frame);
                previous = entry.geom;
                previousCollider = entry.collider;
            }
            CollideCandidate(entry);
        }
    }
}

void eCollisionHandler::Report(int list, bool withCollector)
{
    const int count = m_collector.GetCount(list);
    const eContactCollector::cCallback callback = m_collector.GetCallback();
    if (count > 0 && callback != nullptr) {
        callback(withCollector ? &m_collector : nullptr, m_collector.GetUserData(), m_collector.GetContacts(list),
                 count);
    }
}
