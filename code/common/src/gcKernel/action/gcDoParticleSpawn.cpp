/*
 * Script action that spawns a particle system at an event's location, at a point, at an entity's
 * node or at the end of a hose's fog stream. Evaluate picks one Spawn method by location; each
 * works out a frame and ends in CreateInstance, the first three by way of CreateAt, which checks
 * the template. The fog path makes its own stricter check, because it goes on to set values that
 * just the fog system has. The entity and node operands are shared by the last two locations.
 */
#include "gcKernel/action/gcDoParticleSpawn.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysTemplate.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mOCS.h"

#include <cmath>

template class cReflected<gcDoParticleSpawn, gcAction>;

const cEnum* cGetEnum(gcDoParticleSpawn::gcLocation)
{
    static const cEnumTable s_table("Location", {
        {"Event Location", gcDoParticleSpawn::kEventLocation},
        {"Point", gcDoParticleSpawn::kPoint},
        {"From Entity", gcDoParticleSpawn::kFromEntity},
        {"Fog Nozzle", gcDoParticleSpawn::kFogNozzle},
    });
    return &s_table;
}

// Shown in four groups, the hose's entity and node a second time under their fog names;
// stored as Location, Point, From Entity, From Node, Node Index, then each later version's
// fields.
const cFields& gcDoParticleSpawn::Fields()
{
    using T = gcDoParticleSpawn;
    // The 19 entries are 16 fields and 3 group starts, and the 4 groups include General. The two
    // NotStored rows show members that are already stored at 2 and 3, so leaving out NotStored
    // would write them twice. Slots rise with the version: 0 to 4 are the original fields, 5 came
    // with version 2, 6 and 7 with 3, 8 to 10 with 4, then 11, 12 and 13 with 5, 6 and 7. A new
    // field belongs at 14 with a higher version.
    static const cFieldTable<19, 4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Particle>(gcPropertyKind_Handle, "Particle", "The template to use for the spawned particle.")
            .Since(2)
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.Accepts(eGeomTemplate::Type()); }),
        cField<&T::m_Location>(cPropertyKind_Enum, "Location", "Where the m_DesiredEntity will be spawned.")
            .StoredAt(0)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnLocationChanged>(); }),
        cGroupStart("On Point"),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point", "")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPoint>(); }),
        cGroupStart("From Entity"),
        cField<&T::m_FromEntity>(gcPropertyKind_DesiredEntity, "From Entity",
            "The entity the spawned particle will be spawned from.")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFromEntity>(); }),
        cField<&T::m_FromNode>(cPropertyKind_Name, "From Node", "The node the spawned particle will be spawned from.")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFromEntity>(); }),
        cField<&T::m_NodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Value to append to Node")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFromEntity>(); }),
        cGroupStart("Fog Nozzle"),
        cField<&T::m_FromEntity>(gcPropertyKind_DesiredEntity, "Hose Entity", "Hose entity.")
            .NotStored()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_FromNode>(cPropertyKind_Name, "Spray Node", "Node on the hose to spray from.")
            .NotStored()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_StreamNum>(cPropertyKind_OwnedValue, "Stream Num", "Which stream this particle represents.")
            .Since(3)
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_Heading>(cPropertyKind_OwnedValue, "Heading", "Offset heading.")
            .Since(4)
            .StoredAt(8)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_Pitch>(cPropertyKind_OwnedValue, "Pitch", "Offset pitch.")
            .Since(4)
            .StoredAt(9)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_HeadingSpeed>(cPropertyKind_OwnedValue, "Heading Speed",
            "Direction and speed of player heading change.")
            .Since(3)
            .StoredAt(7)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_PitchSpeed>(cPropertyKind_OwnedValue, "Pitch Speed",
            "Direction and speed of player pitch change.")
            .Since(5)
            .StoredAt(11)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_MinLength>(cPropertyKind_OwnedValue, "Min Length", "Min Length.")
            .Since(6)
            .StoredAt(12)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_MaxLength>(cPropertyKind_OwnedValue, "Max Length", "Max Length.")
            .Since(4)
            .StoredAt(10)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
        cField<&T::m_LastSpawned>(cPropertyKind_Bool, "Last Spawned", "Set to true when leaving the spray state.")
            .Since(7)
            .StoredAt(13)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFogNozzle>(); }),
    });
    return s_fields;
}

void gcDoParticleSpawn::SetLocation(gcLocation location)
{
    m_Location = location;
    OnLocationChanged();
}

void gcDoParticleSpawn::OnLocationChanged()
{
    // A switch between From Entity and Fog Nozzle keeps the entity, node and index, since both use
    // them. The point and the stream values are kept on every change.
    if (m_Location == kEventLocation || m_Location == kPoint) {
        m_FromEntity.Clear(gcDesiredEntityHelper::kNone);
        m_FromNode = cName();
        m_NodeIndex.Clear();
    }
}

void gcDoParticleSpawn::BuildNodeName(cName& outName) const
{
    outName = gcIndexedNodeName(m_FromNode, m_NodeIndex);
}

// Angles to a unit vector in the nozzle's own axes, with y forward and z up. Heading 0 and pitch 0
// give (0, 1, 0); heading 90 gives (-1, 0, 0), so positive heading turns towards -x; pitch 90
// gives (0, 0, 1) whatever the heading.
mVec3 gcDoParticleSpawn::StreamDirection(float headingDegrees, float pitchDegrees)
{
    const float heading = headingDegrees * kDegreesToRadians;
    const float pitch = pitchDegrees * kDegreesToRadians;
    return mVec3(-std::sin(heading) * std::cos(pitch), std::cos(heading) * std::cos(pitch), std::sin(pitch));
}

// The Spawn methods report whether they got as far as creating, but that answer is dropped here
// and the script gets 1 in each case.
float gcDoParticleSpawn::Evaluate() const
{
    switch (m_Location) {
    case kEventLocation:
        SpawnAtEventLocation();
        break;
    case kPoint:
        SpawnAtPoint();
        break;
    case kFromEntity:
        SpawnFromEntity();
        break;
    case kFogNozzle:
        SpawnFogNozzle();
        break;
    }
    return 1.0f;
}

bool gcDoParticleSpawn::SpawnAtEventLocation() const
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    // Both tests are needed: there may be no current event, and an event may carry no location.
    if (params == nullptr || params->location == nullptr) {
        return false;
    }
    return CreateAt(*params->location);
}

bool gcDoParticleSpawn::SpawnAtPoint() const
{
    const ePoint* const point = m_Point.Get(true);
    return point != nullptr && CreateAt(point->GetFrame());
}

// Treats an inactive entity like a missing one, so callers have a single null test to make.
gcEntity* gcDoParticleSpawn::GetActiveEntity() const
{
    gcEntity* const entity = m_FromEntity.Get(true);
    return entity != nullptr && entity->IsActive() ? entity : nullptr;
}

// Fails when a name is given that the model lacks; it does not fall back to the model's frame.
// That fallback is for an empty name alone. On failure outFrame is left untouched.
bool gcDoParticleSpawn::FindNodeFrame(const gcEntity& entity, mOCS* outFrame) const
{
    cName name;
    BuildNodeName(name);
    const eDynamicModel& model = entity.GetModel();
    int node = -1; // the model's own frame
    if (name.Get()[0] != '\0') {
        node = model.GetSubObjectIndex(name, 0);
        if (node < 0) {
            return false;
        }
    }
    model.GetSubObjectToWorld(node, outFrame);
    // Takes scale and skew out of the node's axes. Without it a scaled model would stretch the
    // spawned system, and StreamEnd would no longer yield the length it is asked for.
    outFrame->basis.Orthonormalize();
    return true;
}

bool gcDoParticleSpawn::SpawnFromEntity() const
{
    const gcEntity* const entity = GetActiveEntity();
    mOCS frame;
    // The order of the tests matters: the entity must be known to be non-null before it is
    // dereferenced, and the frame must be filled before CreateAt reads it.
    return entity != nullptr && FindNodeFrame(*entity, &frame) && CreateAt(frame);
}

// The system stands at the stream's end, turned as the nozzle is; it reads the nozzle's
// live position (the Spray Node's frame without Node Index, the model's own for a name the
// model lacks) for as long as it lives. The hose owns it, so that the hose, when it goes
// first, can stop it reading its node.
bool gcDoParticleSpawn::SpawnFogNozzle() const
{
    gcEntity* const hose = GetActiveEntity();
    mOCS frame;
    if (hose == nullptr || !FindNodeFrame(*hose, &frame)) {
        return false;
    }
    // The origin alone moves to the end of the stream; the basis stays the nozzle's. The
    // right-hand side still reads the old origin, so the frame can be both input and target.
    frame.origin = StreamEnd(frame, m_Heading.Evaluate(), m_Pitch.Evaluate(), m_MaxLength.Evaluate());
    const eGeomTemplate* const fogTemplate = m_Particle.Get();
    // IsExactlyA, where CreateAt is content with IsA: a derived template could make another class
    // of system, and the static_cast below would then be wrong.
    if (fogTemplate == nullptr || !fogTemplate->IsExactlyA(eFireParticleSysWaterHoseFogTemplate::Type())) {
        return false;
    }
    // An exact fog template makes fog systems only.
    auto* const fog = static_cast<eFireParticleSysWaterHoseFog*>(CreateInstance(*fogTemplate, frame, hose));
    // Creation can fail and give null, in which case the settings are skipped. The method still
    // returns true, which means that the checks were passed.
    if (fog != nullptr) {
        fog->SetHosePos(&hose->GetNodeToWorld(m_FromNode)->origin);
        fog->SetStreamNum(cTruncateToInt32(m_StreamNum.Evaluate()));
        fog->SetHeadingSpeed(m_HeadingSpeed.Evaluate());
        fog->SetPitchSpeed(m_PitchSpeed.Evaluate());
        fog->SetMinLength(m_MinLength.Evaluate());
        fog->SetLastSpawned(m_LastSpawned);
    }
    return true;
}

// Turns the local direction into world space along the nozzle's axes, scales it, then adds the
// nozzle's position. With an unrotated nozzle at (1, 2, 3), heading 0, pitch 0 and length 5, the
// direction (0, 1, 0) becomes (0, 5, 0) and the end (1, 7, 3). Scaling must come before the
// addition, or the nozzle's position would be multiplied as well.
mVec3 gcDoParticleSpawn::StreamEnd(const mOCS& nozzle, float headingDegrees, float pitchDegrees, float length)
{
    const mVec3 direction = StreamDirection(headingDegrees, pitchDegrees);
    mVec3 end;
    end.AddScaled(nozzle.basis[0], direction.x, nozzle.basis[1], direction.y, nozzle.basis[2], direction.z);
    end.Scale(length);
    end.Add(nozzle.origin);
    return end;
}

bool gcDoParticleSpawn::CreateAt(const mOCS& frame) const
{
    const eGeomTemplate* const geomTemplate = m_Particle.Get();
    if (geomTemplate == nullptr) {
        return false;
    }
    // Other kinds of geometry are refused because CreateInstance takes its memory from the fire
    // particle manager's pool.
    if (!geomTemplate->IsA(eFireParticleSysTemplate::Type())) {
        cLogWarn_("gcDoParticleSpawn: '%s' makes no fire particle system; nothing spawned.", geomTemplate->GetName());
        return false;
    }
    // No owner is passed, unlike the fog path, where the hose owns the system.
    CreateInstance(*geomTemplate, frame, nullptr);
    return true;
}

// May return null, so callers that use the result must test it. The instance is placed in the
// world here, and callers need not set its transform again.
eGeom* gcDoParticleSpawn::CreateInstance(const eGeomTemplate& geomTemplate, const mOCS& frame, cBase* owner)
{
    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(g_FireParticleSysMgr.GetMemPool(), owner, &geomTemplate, &geom);
    if (geom != nullptr) {
        geom->SetLocalToWorld(frame);
    }
    return geom;
}

void gcDoParticleSpawn::GetText(gcText& out) const
{
    out.Append("SpawnParticle(");
    switch (m_Location) {
    case kEventLocation:
        out.Append("at EventLocation");
        break;
    case kPoint:
        out.Append("at ");
        m_Point.GetText(out);
        break;
    // Both locations read the same entity and node, so they share one text, such as
    // "SpawnParticle(from hose.nozzle)". The index is written just when a node name is set,
    // directly behind it.
    case kFromEntity:
    case kFogNozzle:
        out.Append("from ");
        m_FromEntity.GetText(out);
        if (m_FromNode.Get()[0] != '\0') {
            out.Append(".").Append(m_FromNode.Get());
            if (const gcExpression* const index = m_NodeIndex.Get()) {
                index->GetTextRecursive(out);
            }
        }
        break;
    }
    out.Append(")");
}
