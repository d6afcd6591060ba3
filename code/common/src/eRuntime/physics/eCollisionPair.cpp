/*
 * Decides whether two bodies, or a body and a piece of static geometry, may touch, tests their
 * shapes, and turns the contacts into solver records. Collide drives this: it wakes a touching
 * pair, runs the shape test, then either separates the pair or reports the contacts and adds
 * contact, unembed, rolling and friction records. The impulse list and the accumulators outlive
 * each call, so the solver can start from the impulses gathered last time. CanCollide has to run
 * before Collide for a reporting-only pair, because it sets the flag that keeps such a pair out of
 * the solver.
 */
#include "eRuntime/physics/eCollisionPair.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/physics/eSimulatedState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kSimulatedOrBiped = eRigidBodyState::kSimulated | eRigidBodyState::kBiped;
// The sub-features of a biped's contact: no shape feature made it.
constexpr uint16_t kExternalSubFeatures = 0xFFFF;

// True when at least one of the given flags is set, so a combined mask such as kSimulatedOrBiped
// asks for either, not both.
bool Has(const eRigidBodyState* body, unsigned int flags)
{
    return (body->GetFlags() & flags) != 0;
}

bool MasksMeet(const eSurface* surface, const eRigidBodyState* body)
{
    return (surface->GetCollisionMask() & body->GetCollisionMask()) != 0;
}

// A soft surface yields: only a body that passes soft surfaces meets one, and then only
// to report the contact.
bool MeetsSoftness(const eRigidBodyState* body, const eSurface* other)
{
    return Has(body, eRigidBodyState::kPassesSoft) || !other->IsSoft();
}

bool OnlyReports(const eRigidBodyState* body, const eSurface* other)
{
    return Has(body, eRigidBodyState::kPassesSoft) && other->IsSoft();
}

bool LetsSubObjectIn(const eRigidBodyState* body, const eRigidBodyState* other)
{
    // The mask has 32 bits, so sub-object indices wrap: index 33 is tested against bit 1, the same
    // bit as index 1. The wrap also keeps the shift within the width of the word.
    return ((body->GetSubObjectMask() >> (other->GetSubObjectIndex() % 32)) & 1u) != 0;
}

// The surface of the geometry's slot that the mesh's leaf names; null for a leaf outside the mesh.
const eSurface* LeafSurface(const eGeom* geom, const eMeshShape* mesh, int leaf)
{
    if (geom == nullptr || leaf >= mesh->GetNumLeaves()) {
        return nullptr;
    }
    return const_cast<eGeom*>(geom)->GetSurface(mesh->GetLeafSurface(leaf)).Get();
}

const eSurface* TileSurface(const eHeightmapShape* terrain, int tile)
{
    const eHeightmapGrid* const grid = terrain->GetGrid();
    // Tiles are numbered across the whole square grid: with 4 tiles a side, 0 to 15 are inside and
    // 16 gives null, which makes CanCollide refuse the pair.
    if (grid == nullptr || tile >= grid->GetTilesPerSide() * grid->GetTilesPerSide()) {
        return nullptr;
    }
    return grid->GetTileSurface(tile);
}

// A mesh body's surface depends on the leaf that the pair stands for; any other body has one
// surface of its own and the primitive is ignored.
const eSurface* BodySurface(const eRigidBodyState* body, int primitive)
{
    if (!Has(body, eRigidBodyState::kMeshShape)) {
        return body->GetSurface().Get();
    }
    return LeafSurface(body->GetGeom(), static_cast<const eMeshShape*>(body->GetShape()), primitive);
}

// Two bodies whose surfaces both come from their own handles, and that hold the same handle.
bool ShareSurface(const eRigidBodyState* a, const eRigidBodyState* b)
{
    // Mesh bodies are excluded because their surfaces come from leaves, so equal handles would not
    // prove equal surfaces. The null test on b comes first, which lets a pair without a second
    // body ask too.
    return b != nullptr && !Has(a, eRigidBodyState::kMeshShape) && !Has(b, eRigidBodyState::kMeshShape) &&
           a->GetSurface() == b->GetSurface();
}

const eSurfacePropertyPair* PairProperties(const eSurface* a, const eSurface* b)
{
    return eSurfacePropertyTable::GetPairProperties(cHandleT<eSurface>(a), cHandleT<eSurface>(b));
}

// The flag first: most bodies a pair wakes are awake, and finding the state is not free.
void WakeUpBody(const eRigidBodyState* body)
{
    if (!Has(body, eRigidBodyState::kAsleep)) {
        return;
    }
    if (eSimulatedState* const state = eSimulatedController::StateOf(body)) {
        state->WakeUp();
    }
}

// A body without a controller counts as standing still.
mVec3 VelocityAt(const eRigidBodyState* body, const mVec3& point)
{
    mVec3 velocity(0.0f);
    if (const ePhysicsController* const controller = body->GetController()) {
        controller->GetVelocity(body->GetSubObjectIndex(), point, &velocity);
    }
    return velocity;
}

// What the other side of a contact event is: the owner of the body's geometry.
cBase* OwnerOf(const eRigidBodyState* body)
{
    return body != nullptr && body->GetGeom() != nullptr ? body->GetGeom()->GetOwner() : nullptr;
}

void ReportTo(const eRigidBodyState* body, const mVec3& point, const mVec3& normal, const eRigidBodyState* other,
              const eSurface* otherSurface, float speed, float factor)
{
    if (eSimulatedController* const controller = eSimulatedController::ControllerOf(body)) {
        controller->AddContact(point, normal, OwnerOf(other), cHandleT<eSurface>(otherSurface),
            other != nullptr ? other->GetSubObjectIndex() : 0, speed, factor);
    }
}

// Packs both features into one word so that contacts can be matched with a single comparison:
// featureA 3 and featureB 2 give 0x00020003.
uint32_t FeatureWords(const eContactFeature& feature)
{
    return static_cast<uint32_t>(feature.featureA) | (static_cast<uint32_t>(feature.featureB) << 16);
}

// A's sub-object goes in the low byte and B's in the high one: 1 and 2 give 0x0201.
uint16_t SubFeatureBytes(const eContactFeature& feature)
{
    return static_cast<uint16_t>(feature.subObjectA | (feature.subObjectB << 8));
}

// The means over a test's contacts that the pair's shared records act at.
struct eContactMeans {
    explicit eContactMeans(const eCollisionContactInfo& info)
    {
        const int count = info.GetNumContacts();
        // The info must hold at least one contact, since the weight divides by the count. Collide
        // returns on an empty result before either user of the means is reached.
        const float weight = 1.0f / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const eCollisionContact& contact = *info.GetContact(i);
            normal.AddScaled(contact.normal, weight);
            pointA.AddScaled(contact.pointA, weight);
            pointB.AddScaled(contact.pointB, weight);
            depth += contact.depth * weight;
        }
        normal.Normalize();
        // Needs the finished mean of pointA, hence a second loop. Two points 2 m apart have a
        // spread of 1 m; a single contact has a spread of 0, which is why the friction radius is
        // also held to a minimum.
        for (int i = 0; i < count; ++i) {
            spread += info.GetContact(i)->pointA.Distance(pointA) * weight;
        }
    }

    mVec3 normal {0.0f};
    mVec3 pointA {0.0f};
    mVec3 pointB {0.0f};
    float depth = 0.0f;
    float spread = 0.0f; // the mean distance of the points on A from their mean
};

} // namespace

// Orders pairs by body A, then body B, then static geometry, then primitive, so two pairs are
// equivalent only when all four agree. The geometry addresses are compared as integers because the
// language leaves < on unrelated pointers unspecified.
bool eCollisionPair::operator<(const eCollisionPair& other) const
{
    if (m_pBodyA != other.m_pBodyA) {
        return eRigidBodyState::Precedes(m_pBodyA, other.m_pBodyA);
    }
    if (m_pBodyB != other.m_pBodyB) {
        return eRigidBodyState::Precedes(m_pBodyB, other.m_pBodyB);
    }
    if (m_pStaticGeom != other.m_pStaticGeom) {
        return reinterpret_cast<uintptr_t>(m_pStaticGeom) < reinterpret_cast<uintptr_t>(other.m_pStaticGeom);
    }
    return m_primitive < other.m_primitive;
}

// For body A of a static pair the result is body B, which callers must expect to be null. The
// argument has to be one of the pair's bodies: anything other than A yields A.
eRigidBodyState* eCollisionPair::GetOtherBody(const eRigidBodyState* body) const
{
    return body == m_pBodyA ? m_pBodyB : m_pBodyA;
}

bool eCollisionPair::CanCollide()
{
    const bool simulatedA = Has(m_pBodyA, eRigidBodyState::kSimulated);
    // Something in the pair must be simulated: body A against static geometry, at least one of the
    // two otherwise.
    if (IsStatic() ? !simulatedA : !simulatedA && !Has(m_pBodyB, eRigidBodyState::kSimulated)) {
        return false;
    }
    const eSurface* const surfaceA = GetBodyASurface();
    // Bodies of one surface resolve its handle once: most bodies of a world share a few.
    const eSurface* const surfaceB = ShareSurface(m_pBodyA, m_pBodyB) ? surfaceA : GetBodyBSurface();
    // A leaf or tile out of range ends here as well, as its surface lookup gives null.
    if (surfaceA == nullptr || surfaceB == nullptr) {
        return false;
    }
    if ((Has(m_pBodyA, kSimulatedOrBiped) && !MasksMeet(surfaceB, m_pBodyA)) || !MeetsSoftness(m_pBodyA, surfaceB)) {
        return false;
    }
    if (IsStatic()) {
        // Collide reads this flag after reporting and stops there, so the pair yields contact
        // events but no solver records.
        if (OnlyReports(m_pBodyA, surfaceB)) {
            m_flags |= kContactsOnly;
        }
        return true;
    }
    if (Has(m_pBodyB, kSimulatedOrBiped) && (!MasksMeet(surfaceA, m_pBodyB) || !MeetsSoftness(m_pBodyB, surfaceA))) {
        return false;
    }
    if (OnlyReports(m_pBodyA, surfaceB) || OnlyReports(m_pBodyB, surfaceA)) {
        m_flags |= kContactsOnly;
    }
    // Parts of one geometry meet only if each body's mask admits the other's sub-object; a refusal
    // from either side is enough to keep them apart.
    const bool sameGeometry = m_pBodyA->GetGeom() != nullptr && m_pBodyA->GetGeom() == m_pBodyB->GetGeom();
    return !sameGeometry || (LetsSubObjectIn(m_pBodyA, m_pBodyB) && LetsSubObjectIn(m_pBodyB, m_pBodyA));
}

// A cheap early answer before the full shape test. True means the pair is asleep or the axis
// remembered from the last miss still separates the shapes; false only means that the full test is
// needed.
bool eCollisionPair::IsDisjoint() const
{
    if (BodiesSleeping()) {
        return true;
    }
    if ((m_flags & kAxisCached) == 0 || IsStatic()) {
        return false;
    }
    float minA = 0.0f;
    float maxA = 0.0f;
    float minB = 0.0f;
    float maxB = 0.0f;
    m_pBodyA->GetShape()->GetProjectedMinMax(m_separatingAxis, m_pBodyA->GetLocalToWorld(), &minA, &maxA);
    m_pBodyB->GetShape()->GetProjectedMinMax(m_separatingAxis, m_pBodyB->GetLocalToWorld(), &minB, &maxB);
    const float centreA = (minA + maxA) * 0.5f;
    const float halfA = (maxA - minA) * 0.5f;
    // Centre plus half is A's maximum and centre minus half its minimum, so this asks whether B
    // starts beyond A's end or ends before A's start. With A at 0 to 2 and B at 3 to 4, 3 - 1 - 1
    // = 1 is above 0: disjoint. Intervals that just touch are not.
    return minB - halfA - centreA > 0.0f || maxB + halfA - centreA < 0.0f;
}

bool eCollisionPair::BodiesSleeping() const
{
    // One awake body keeps the pair active; static geometry has no say, so body A alone decides
    // there.
    return Has(m_pBodyA, eRigidBodyState::kAsleep) && (IsStatic() || Has(m_pBodyB, eRigidBodyState::kAsleep));
}

// The two flags may come from different bodies: a simulated box against a mesh body that is not
// simulated counts. Has would accept either flag alone, so the whole mask is compared.
bool eCollisionPair::HasMeshShape() const
{
    const unsigned int both = m_pBodyA->GetFlags() | (IsStatic() ? 0u : m_pBodyB->GetFlags());
    const unsigned int meshOfSimulated = eRigidBodyState::kSimulated | eRigidBodyState::kMeshShape;
    return (both & meshOfSimulated) == meshOfSimulated;
}

const eSurface* eCollisionPair::GetBodyASurface() const
{
    return BodySurface(m_pBodyA, m_primitive);
}

const eSurface* eCollisionPair::GetBodyBSurface() const
{
    if (!IsStatic()) {
        return BodySurface(m_pBodyB, m_primitive);
    }
    if (m_pStaticShape == nullptr) {
        return nullptr;
    }
    if (m_pStaticShape->IsA(eMeshShape::Type())) {
        return LeafSurface(m_pStaticGeom, static_cast<const eMeshShape*>(m_pStaticShape), m_primitive);
    }
    if (m_pStaticShape->IsA(eHeightmapShape::Type())) {
        return TileSurface(static_cast<const eHeightmapShape*>(m_pStaticShape), m_primitive);
    }
    return nullptr;
}

void eCollisionPair::WakeUpPair()
{
    // Only a pair with stored impulses, one that was touching after its last update, passes on
    // wakefulness. A first contact therefore wakes a sleeping partner at the next call, once its
    // records are stored.
    if (m_nImpulses == 0) {
        return;
    }
    WakeUpBody(m_pBodyA);
    if (!IsStatic()) {
        WakeUpBody(m_pBodyB);
    }
}

// The count must follow the list, because WakeUpPair judges by the count alone whether the pair
// touches.
void eCollisionPair::RemoveContacts()
{
    eContactImpulseStore::GiveAll(&m_pImpulses);
    m_nImpulses = 0;
}

void eCollisionPair::ClearAccumulators()
{
    // The stored tangents can stay: the next friction build scales them by these zeros, so old
    // directions carry nothing over.
    std::fill(std::begin(m_frictionAccumulators), std::end(m_frictionAccumulators), 0.0f);
    m_rollingAccumulator = 0.0f;
}

// Returns true only when records went to the solver. The order matters: the frame stamp comes
// first so that a second call in the same frame does nothing, and waking comes before the test
// because a miss drops the impulses that WakeUpPair looks at.
bool eCollisionPair::Collide(uint16_t frame, eConstraintSolver* solver)
{
    if (m_frameStamp == frame) {
        return false;
    }
    m_frameStamp = frame;
    if (BodiesSleeping()) {
        return false;
    }
    WakeUpPair();
    eCollisionContactInfo info;
    if (!TestShapes(&info)) {
        Separate(info);
        return false;
    }
    // The shapes met but gave no points: nothing can be averaged or solved, and the impulses of
    // last time are kept.
    if (info.GetNumContacts() == 0) {
        return false;
    }
    const eSurface* const surfaceA = GetBodyASurface();
    const eSurface* const surfaceB = GetBodyBSurface();
    const eSurfacePropertyPair* const properties = PairProperties(surfaceA, surfaceB);
    if (properties == nullptr) {
        return false; // nothing to solve with; the records of last time stay
    }
    ReportContacts(info, surfaceA, surfaceB);
    if ((m_flags & kContactsOnly) != 0) {
        return false;
    }
    AddContactRecords(info, *properties, solver);
    // The shapes meet now, so the axis of an earlier miss no longer separates them. The next miss
    // that yields an axis stores a new one.
    m_flags &= static_cast<uint16_t>(~kAxisCached);
    return true;
}

// Adds one contact that no shape test found. With null accumulators its impulses gather in the
// solver's own records, so nothing is carried to the next update; the stored record only marks the
// pair as touching.
bool eCollisionPair::AddExternalContact(const mVec3& position, const mVec3& normal, eConstraintSolver* solver)
{
    if (BodiesSleeping()) {
        return false;
    }
    WakeUpPair();
    const eSurfacePropertyPair* const properties = PairProperties(GetBodyASurface(), GetBodyBSurface());
    if (properties == nullptr) {
        return false; // no values to solve the contact with: it is skipped
    }
    eContactImpulse* const record = eContactImpulseStore::Take();
    // The solver's direction is the reverse of the contact normal, as in AddContactRecords.
    mVec3 direction;
    direction.Negate(normal);
    eConstraintRecord* const contact =
        AddContactConstraint(solver, m_pBodyA, m_pBodyB, *properties, direction, position, position, nullptr);
    // A depth of 0 gives a target speed of 0, so this record asks for no push.
    AddUnembedConstraint(solver, m_pBodyA, m_pBodyB, direction, position, position, 0.0f);
    // A single point has no spread to take a radius from, so the spin friction's limit uses a
    // radius of 1.
    AddFrictionConstraints(solver, m_pBodyA, m_pBodyB, *properties, direction, position, position, nullptr, 1.0f,
        contact, contact != nullptr ? 1 : 0);
    if (record != nullptr) {
        // Keeps the pair touching until its next test, so that it wakes and joins islands.
        record->subFeatures = kExternalSubFeatures;
        record->next = m_pImpulses;
        m_pImpulses = record;
        ++m_nImpulses;
    }
    return true;
}

bool eCollisionPair::TestShapes(eCollisionContactInfo* info) const
{
    const mOCS& frameA = m_pBodyA->GetLocalToWorld();
    const eShape* const shapeA = m_pBodyA->GetShape();
    if (IsStatic()) {
        return shapeA->Collide(m_pStaticShape, 0, m_primitive, frameA, m_pStaticGeom->GetLocalToWorld(), info);
    }
    const bool meshA = Has(m_pBodyA, eRigidBodyState::kMeshShape);
    const bool meshB = Has(m_pBodyB, eRigidBodyState::kMeshShape);
    // The pair's primitive names a leaf of one shape only: A's when A is a mesh, else B's if that
    // is one. The other side gets 0.
    const int primitiveA = meshA ? m_primitive : 0;
    const int primitiveB = !meshA && meshB ? m_primitive : 0;
    return shapeA->Collide(m_pBodyB->GetShape(), primitiveA, primitiveB, frameA, m_pBodyB->GetLocalToWorld(), info);
}

void eCollisionPair::Separate(const eCollisionContactInfo& info)
{
    mVec3 axis;
    if (info.GetSeperationAxis(&axis)) {
        m_separatingAxis = axis;
        m_flags |= kAxisCached;
    }
    // Impulses from the ended contact must not warm start a later one, so both the per-contact
    // list and the shared friction sums are dropped.
    RemoveContacts();
    ClearAccumulators();
}

void eCollisionPair::ReportContacts(const eCollisionContactInfo& info, const eSurface* surfaceA,
                                    const eSurface* surfaceB) const
{
    const bool toA = Has(m_pBodyA, eRigidBodyState::kReportsContacts);
    const bool toB = !IsStatic() && Has(m_pBodyB, eRigidBodyState::kReportsContacts);
    if (!toA && !toB) {
        return;
    }
    const eContactMeans means(info);
    // Both velocities are taken at the same point, so their difference is the relative motion
    // there and not an effect of two different arms.
    mVec3 relative = VelocityAt(m_pBodyA, means.pointA);
    if (!IsStatic()) {
        relative.Sub(VelocityAt(m_pBodyB, means.pointA));
    }
    const float speed = relative.Length();
    // The share of the motion that runs along the normal, from 0 for pure sliding to 1 for a
    // head-on hit. A relative velocity of (3, 0, 4) against a z normal has speed 5 and factor 0.8.
    // The test avoids dividing by a speed of 0.
    const float factor = speed > 0.0f ? std::fabs(relative.Dot(means.normal) / speed) : 0.0f;
    if (toA) {
        ReportTo(m_pBodyA, means.pointA, means.normal, m_pBodyB, surfaceB, speed, factor);
    }
    if (toB) {
        mVec3 normalOfB;
        normalOfB.Negate(means.normal);
        ReportTo(m_pBodyB, means.pointA, normalOfB, m_pBodyA, surfaceA, speed, factor);
    }
}

// Both the feature word and the sub-features must match for a contact to count as the same one as
// last time. A new contact starts from 0.
float eCollisionPair::RememberedImpulse(const eContactImpulse& fresh) const
{
    for (const eContactImpulse* record = m_pImpulses; record != nullptr; record = record->next) {
        if (record->feature == fresh.feature && record->subFeatures == fresh.subFeatures) {
            return record->impulse;
        }
    }
    return 0.0f;
}

// Builds the new impulse list beside the old one, since each contact looks up its former impulse
// in the old list. The contact records go in first because rolling and sliding friction take their
// limits from them.
void eCollisionPair::AddContactRecords(const eCollisionContactInfo& info, const eSurfacePropertyPair& properties,
                                       eConstraintSolver* solver)
{
    const int count = info.GetNumContacts();
    eContactImpulse* fresh = nullptr; // in the order the pair keeps them: last contact first
    int freshCount = 0;
    eConstraintRecord* firstContact = nullptr;
    int storedContacts = 0; // the solver keeps them consecutively from firstContact
    for (int i = 0; i < count; ++i) {
        const eCollisionContact& contact = *info.GetContact(i);
        eCollision::AddContact(contact.pointA, contact.normal);
        // Without a record (the store ran empty) the contact accumulates in its solver
        // record alone and is not remembered.
        eContactImpulse* const record = eContactImpulseStore::Take();
        if (record != nullptr) {
            record->feature = FeatureWords(contact.feature);
            record->subFeatures = SubFeatureBytes(contact.feature);
            record->impulse = RememberedImpulse(*record);
            record->next = fresh;
            fresh = record;
            ++freshCount;
        }
        mVec3 direction;
        direction.Negate(contact.normal);
        // The solver record is given the address of the impulse inside the pair's record, so that
        // record has to stay in the pair's list while the solver works.
        eConstraintRecord* const stored = AddContactConstraint(solver, m_pBodyA, m_pBodyB, properties, direction,
            contact.pointA, contact.pointB, record != nullptr ? &record->impulse : nullptr);
        if (stored != nullptr) {
            // Friction gets its parents as a start and a length, so only contacts that the solver
            // accepted are counted.
            firstContact = firstContact != nullptr ? firstContact : stored;
            ++storedContacts;
        }
    }

    const eContactMeans means(info);
    mVec3 direction;
    direction.Negate(means.normal);
    AddUnembedConstraint(solver, m_pBodyA, m_pBodyB, direction, means.pointA, means.pointB, means.depth);
    AddRollingFriction(info, properties, means.pointA, means.pointB, solver, firstContact, storedContacts);
    // The mean distance of the points from their centre acts as the lever for spin friction:
    // widely spaced contacts resist turning more. The minimum radius keeps some resistance for a
    // single point.
    AddFrictionConstraints(solver, m_pBodyA, m_pBodyB, properties, direction, means.pointA, means.pointB,
        m_frictionAccumulators, std::max(means.spread, properties.minContactRadius), firstContact, storedContacts,
        m_frictionTangents);

    // Only now can the old list go, after the loop has read every remembered impulse from it.
    RemoveContacts();
    m_pImpulses = fresh;
    m_nImpulses = static_cast<uint16_t>(freshCount);
}

void eCollisionPair::AddRollingFriction(const eCollisionContactInfo& info, const eSurfacePropertyPair& properties,
                                        const mVec3& pointA, const mVec3& pointB, eConstraintSolver* solver,
                                        eConstraintRecord* firstContact, int contactCount)
{
    float radiusA = 0.0f;
    float radiusB = 0.0f;
    const bool rolls = m_pBodyA->GetShape()->NeedsRollingFriction(&radiusA) ||
        (!IsStatic() && m_pBodyB->GetShape()->NeedsRollingFriction(&radiusB));
    if (!rolls) {
        return;
    }
    // One contact rolls about the bodies' relative spin, two about the line between them;
    // more hold the shape still.
    mVec3 axis(0.0f);
    // GetAngularVelocity ignores its arms; zeros just fill the parameters.
    const mVec3 noArm(0.0f);
    if (info.GetNumContacts() == 1) {
        GetAngularVelocity(m_pBodyA, m_pBodyB, noArm, noArm, &axis);
    } else if (info.GetNumContacts() == 2) {
        axis.Sub(info.GetContact(0)->pointA, info.GetContact(1)->pointA);
    }
    // Stops here for three or more contacts, whose axis was left at zero, and also for one contact
    // without relative spin or two at the same point: none of them gives an axis to roll about.
    if (axis.Normalize() == 0.0f) {
        return;
    }
    // The radius times the rolling coefficient bounds this record against the contact impulses, so
    // a larger radius allows a stronger braking turn.
    AddRollingFrictionConstraint(solver, m_pBodyA, m_pBodyB, properties, axis, pointA, pointB, &m_rollingAccumulator,
        std::max(radiusA + radiusB, properties.minContactRadius), firstContact, contactCount);
}
