/*
 * Collects the contacts of a collision query in separate lists, each with its own rule for
 * duplicates. AddPoint and AddHit build a record, moved by m_frame, and Add passes it to the rule
 * of its list. The swept list is sorted by time and drops contacts on features another contact
 * covers; the others keep distinct normals, one contact per surface and owner, or everything until
 * full. SetSweep has to come before swept hits, as they are tested against its direction and
 * length. AddSlopeContacts then extends the finished swept list.
 */
#include "eRuntime/collision/eContactCollector.h"

#include "eRuntime/collision/eSurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSweptDotLimit = -0.0001f; // a contact must face into the sweep at least this much
constexpr float kSweptDepthLimit = -0.00001f; // ... and the sweep must move into it at least this far
// Compared with 1 minus the cosine of the angle between two normals, so it merges normals up to
// about a quarter of a degree apart.
constexpr float kNormalTolerance = 1e-5f;
constexpr float kPointTolerance = 1e-5f;

constexpr uint32_t kFaceBit = mTriangle::mTriColPos_Face;
constexpr uint32_t kEdgeBits = mTriangle::mTriColPos_Edge01 | mTriangle::mTriColPos_Edge12 | mTriangle::mTriColPos_Edge20;
constexpr uint32_t kVertexBits =
    mTriangle::mTriColPos_Vertex0 | mTriangle::mTriColPos_Vertex1 | mTriangle::mTriColPos_Vertex2;

enum class Feature { None, Vertex, Edge, Face };

Feature FeatureOf(const eContact& contact)
{
    // The smallest feature wins: a location with both a vertex and a face bit counts as a vertex.
    if ((contact.location & kVertexBits) != 0) {
        return Feature::Vertex;
    }
    if ((contact.location & kEdgeBits) != 0) {
        return Feature::Edge;
    }
    return (contact.location & kFaceBit) != 0 ? Feature::Face : Feature::None;
}

const mVec3& Corner(const eContact& contact, int c)
{
    return contact.triangle.v[c];
}

// The corner a vertex contact lies on.
const mVec3& ContactVertex(const eContact& contact)
{
    const uint32_t at = contact.location;
    return Corner(contact, (at & mTriangle::mTriColPos_Vertex0) != 0 ? 0 : (at & mTriangle::mTriColPos_Vertex1) != 0 ? 1 : 2);
}

// The ends of the edge an edge contact lies on: (p0, p1), (p1, p2) or (p2, p0).
struct Edge {
    // These refer into the contact's triangle, so an Edge must not outlive the contact it came
    // from.
    const mVec3& end0;
    const mVec3& end1;
};

Edge ContactEdge(const eContact& contact)
{
    const uint32_t at = contact.location;
    const int first = (at & mTriangle::mTriColPos_Edge01) != 0 ? 0 : (at & mTriangle::mTriColPos_Edge12) != 0 ? 1 : 2;
    // The modulo closes the loop: edge 20 starts at corner 2 and ends at corner (2 + 1) % 3 = 0.
    return {Corner(contact, first), Corner(contact, (first + 1) % 3)};
}

bool SamePoint(const mVec3& a, const mVec3& b)
{
    return a.ApproxEqual(b, kPointTolerance);
}

bool SameEdge(const Edge& a, const Edge& b)
{
    // Both directions are tried, since two neighbouring triangles usually run along their shared
    // edge in opposite ways.
    return (SamePoint(a.end0, b.end0) && SamePoint(a.end1, b.end1)) ||
           (SamePoint(a.end0, b.end1) && SamePoint(a.end1, b.end0));
}

bool TriangleHasCorner(const eContact& contact, const mVec3& point)
{
    return SamePoint(Corner(contact, 0), point) || SamePoint(Corner(contact, 1), point) ||
           SamePoint(Corner(contact, 2), point);
}

bool TriangleHasEdge(const eContact& contact, const Edge& edge)
{
    for (int e = 0; e < 3; ++e) {
        if (SameEdge(Edge {Corner(contact, e), Corner(contact, (e + 1) % 3)}, edge)) {
            return true;
        }
    }
    return false;
}

bool SameTriangle(const eContact& a, const eContact& b)
{
    // Corners are compared in order, so the same triangle listed from another corner does not
    // match.
    return SamePoint(Corner(a, 0), Corner(b, 0)) && SamePoint(Corner(a, 1), Corner(b, 1)) &&
           SamePoint(Corner(a, 2), Corner(b, 2));
}

// Whether other, at an earlier slot or not, covers a vertex contact's vertex.
bool CoversVertex(const eContact& other, bool earlier, const mVec3& vertex)
{
    switch (FeatureOf(other)) {
    case Feature::Vertex:
        // Two contacts on the same vertex cover each other, and without the order test both would
        // go. With slots 1 and 3 on one vertex, slot 3 is dropped and slot 1 stays.
        return earlier && SamePoint(ContactVertex(other), vertex);
    case Feature::Edge: {
        const Edge edge = ContactEdge(other);
        return SamePoint(edge.end0, vertex) || SamePoint(edge.end1, vertex);
    }
    case Feature::Face:
        return TriangleHasCorner(other, vertex);
    case Feature::None:
        break;
    }
    return false;
}

bool CoversEdge(const eContact& other, bool earlier, const Edge& edge)
{
    switch (FeatureOf(other)) {
    case Feature::Edge:
        return earlier && SameEdge(ContactEdge(other), edge);
    case Feature::Face:
        return TriangleHasEdge(other, edge);
    // A vertex never covers an edge: only an equal or larger feature can stand in for a smaller
    // one.
    case Feature::Vertex:
    case Feature::None:
        break;
    }
    return false;
}

bool CoversFace(const eContact& other, bool earlier, const eContact& face)
{
    return earlier && FeatureOf(other) == Feature::Face && SameTriangle(other, face);
}

// Whether contact `at` of the scratch list is covered by another of it, so that a sphere
// sliding across the seams of a mesh meets each triangle feature once: a vertex by an
// earlier contact on it, an edge ending there or a face having it; an edge by an earlier
// contact on it or a face having it; a face by an earlier contact on the same triangle.
bool IsCovered(const eContact* scratch, int count, int at)
{
    const eContact& contact = scratch[at];
    // A contact without feature bits gives Feature::None, matches none of the cases below and is
    // therefore always kept.
    const Feature feature = FeatureOf(contact);
    for (int i = 0; i < count; ++i) {
        if (i == at) {
            continue;
        }
        const bool earlier = i < at;
        const bool covered = (feature == Feature::Vertex && CoversVertex(scratch[i], earlier, ContactVertex(contact))) ||
                             (feature == Feature::Edge && CoversEdge(scratch[i], earlier, ContactEdge(contact))) ||
                             (feature == Feature::Face && CoversFace(scratch[i], earlier, contact));
        if (covered) {
            return true;
        }
    }
    return false;
}

} // namespace

// With the zero direction set here every facing value is 0, so swept contacts are refused until
// SetSweep gives a real direction.
eContactCollector::eContactCollector() : m_direction(0.0f, 0.0f, 0.0f), m_frame(mOCS::Identity()), m_counts {} {}

void eContactCollector::SetSweep(const mVec3& direction, float length)
{
    // Stored as given. It must already be in the space m_frame maps into, because it is compared
    // with normals that have been through that frame.
    m_direction = direction;
    m_fLength = length;
}

void eContactCollector::ResetCounts()
{
    for (int32_t& count : m_counts) {
        count = 0;
    }
}

void eContactCollector::Truncate(int list, int count)
{
    // Can only shorten a list: with 5 contacts held, a count of 9 leaves 5 and a count of -1
    // leaves none.
    m_counts[list] = std::clamp(count, 0, int(m_counts[list]));
}

void eContactCollector::AppendRecords(int list, const eContact* records, int count)
{
    // Copies straight to the end without the sorting or duplicate rules of Add; what does not fit
    // is dropped.
    for (int i = 0; i < count && m_counts[list] < kMaxContacts; ++i) {
        m_lists[list][m_counts[list]++] = records[i];
    }
}

void eContactCollector::SetCallback(cCallback callback, void* userData)
{
    m_callback = callback;
    m_pUserData = userData;
}

void eContactCollector::Add(int list, const eContact& record, bool keepAll)
{
    // Only the swept list looks at keepAll. A list number outside the four cases drops the record.
    switch (list) {
    case eList_Swept:
        AddSwept(record, keepAll);
        break;
    case eList_Normals:
        AddDistinctNormal(record);
        break;
    case eList_Surfaces:
        AddPerSurface(record);
        break;
    case eList_Plain:
        AddPlain(record);
        break;
    default:
        break;
    }
}

void eContactCollector::AddPoint(int list, const mVec3& point, const mVec3& normal, float depth, const eGeom* geom,
                                 int collider, cBase* owner, const eSurface* surface, bool keepAll)
{
    // A bare point has no triangle, so an empty one with a zero plane stands in. Location 0 makes
    // AddHit use the given normal and exempts the contact from the covering test; the depth
    // travels in the time field.
    mTriangle none(mVec3::Zero(), mVec3::Zero(), mVec3::Zero(), 0);
    none.plane.Set(0.0f, 0.0f, 0.0f, 0.0f);
    AddHit(list, point, normal, depth, geom, collider, owner, surface, 0, none, keepAll);
}

void eContactCollector::AddHit(int list, const mVec3& point, const mVec3& normal, float time, const eGeom* geom,
                               int collider, cBase* owner, const eSurface* surface, uint32_t location,
                               const mTriangle& triangle, bool keepAll)
{
    eContact record;
    // A hit on a face takes the triangle's plane normal instead of the one passed in, except on
    // the normals list, which keeps the caller's.
    const bool facePlane = (location & kFaceBit) != 0 && list != eList_Normals;
    record.normal.XformVec(facePlane ? triangle.plane.GetNormal() : normal, m_frame);
    // The frame may change the length, and the facing, duplicate and elevation tests all rely on
    // unit normals.
    record.normal.Normalize();
    record.point.Xform(point, m_frame);
    record.time = time;
    record.owner = owner;
    record.surface = surface;
    record.geom = geom;
    record.collider = collider;
    record.location = location;
    record.triangle = triangle;
    // A soft contact surface overrides the requested list, so a caller asking for the swept list
    // will find its count unchanged.
    const bool soft = surface != nullptr && surface->GetSurfaceFlag(eSurface::kSoftContact);
    Add(soft ? eList_Surfaces : list, record, keepAll);
}

void eContactCollector::AddSwept(const eContact& record, bool keepAll)
{
    // Negative when the normal points against the sweep; times the length it tells how far the
    // sweep goes into the surface. At -0.5 a sweep of 0.1 gives -0.05 and is kept, while one of
    // 0.00001 gives -0.000005 and is refused.
    const float facing = m_direction.Dot(record.normal);
    if (facing >= kSweptDotLimit || facing * m_fLength >= kSweptDepthLimit) {
        return;
    }
    eContact* const list = m_lists[eList_Swept];
    int32_t& count = m_counts[eList_Swept];
    if (count == 0) {
        list[0] = record;
        count = 1;
        return;
    }

    // One slot more than the list, so that a full list and the new record can be sorted together
    // before the cut.
    eContact scratch[kMaxContacts + 1];
    int scratchCount = 0;
    bool inserted = false;
    for (int i = 0; i < count; ++i) {
        // Strictly later, so a record goes behind those of equal time: adding 0.2 to 0.2 and 0.5
        // puts it second. The older contact then wins when both lie on the same feature.
        if (!inserted && list[i].time > record.time) {
            scratch[scratchCount++] = record;
            inserted = true;
        }
        scratch[scratchCount++] = list[i];
    }
    if (!inserted) {
        scratch[scratchCount++] = record;
    }
    // Without keepAll only contacts tied with the earliest time survive. The list is sorted, so
    // they form a run at the front: times 0.2, 0.2 and 0.5 leave two.
    if (!keepAll) {
        int earliest = 1;
        while (earliest < scratchCount && !(scratch[earliest].time > scratch[0].time)) {
            ++earliest;
        }
        scratchCount = earliest;
    }
    // Drops the latest contact if there is one too many. This comes before the covering test, so a
    // dropped contact cannot cover another.
    scratchCount = std::min(scratchCount, int(kMaxContacts));

    count = 0;
    for (int i = 0; i < scratchCount; ++i) {
        // Tested against the whole scratch list and not just the contacts kept so far, so a face
        // can remove a vertex contact that sorts before it.
        if (!IsCovered(scratch, scratchCount, i)) {
            list[count++] = scratch[i];
        }
    }
}

void eContactCollector::AddDistinctNormal(const eContact& record)
{
    eContact* const list = m_lists[eList_Normals];
    int32_t& count = m_counts[eList_Normals];
    for (int i = 0; i < count; ++i) {
        // For unit normals the dot product is 1 when they agree. Opposite ones give -1 and stay
        // distinct. Only direction counts here, so a second surface with the same normal is not
        // added.
        if (std::fabs(record.normal.Dot(list[i].normal) - 1.0f) <= kNormalTolerance) {
            return;
        }
    }
    if (count < kMaxContacts) {
        list[count++] = record;
    }
}

void eContactCollector::AddPerSurface(const eContact& record)
{
    eContact* const list = m_lists[eList_Surfaces];
    int32_t& count = m_counts[eList_Surfaces];
    for (int i = 0; i < count; ++i) {
        // The first contact of a surface and owner stays, even if a later one is deeper or earlier
        // in time.
        if (list[i].surface == record.surface && list[i].owner == record.owner) {
            return;
        }
    }
    if (count < kMaxContacts) {
        list[count++] = record;
    }
}

void eContactCollector::AddPlain(const eContact& record)
{
    int32_t& count = m_counts[eList_Plain];
    if (count < kMaxContacts) {
        m_lists[eList_Plain][count++] = record;
    }
}

// Appends, for each swept contact whose elevation lies between the two limits, a copy with its
// normal tilted to newElevation; all angles are in degrees. The copies go to the end regardless of
// time, while a swept Add expects a sorted list, so call this after the last swept hit.
bool eContactCollector::AddSlopeContacts(float minElevation, float maxElevation, float newElevation, bool faceOnly)
{
    constexpr uint32_t kEdgesAndVertices = 0x7E;
    constexpr float kRadiansPerDegree = 0.017453292f;
    eContact* const list = m_lists[eList_Swept];
    // Taken once before the loop, so the copies appended below are not themselves visited.
    const int count = m_counts[eList_Swept];
    const float sinE = std::sin(newElevation * kRadiansPerDegree);
    const float cosE = std::cos(newElevation * kRadiansPerDegree);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const eContact& contact = list[i];
        if (contact.surface != nullptr && contact.surface->GetSurfaceFlag(int(eSurface::kForceSlide))) {
            continue;
        }
        const mVec3& n = contact.normal;
        const float elevation = GetElevation(n);
        if (elevation < minElevation || elevation > maxElevation ||
            (faceOnly && (contact.location & kEdgesAndVertices) != 0)) {
            continue;
        }
        // Set before the check for room: the result tells that a slope was met, even if a full
        // list took no copy.
        found = true;
        if (m_counts[eList_Swept] < kMaxContacts) {
            // The heading of the normal, kept; only its elevation changes.
            const float heading = std::atan2(-n.x, n.y);
            eContact& copy = list[m_counts[eList_Swept]++];
            copy = contact;
            // A normal of (0.6, 0, 0.8) has a heading of -90 degrees, so a new elevation of 0
            // gives (1, 0, 0), an upright wall facing the same way. The normal (0, 0, 1) has no
            // heading of its own; atan2 gives 0 and the copy leans towards +y.
            copy.normal = mVec3(-std::sin(heading) * cosE, std::cos(heading) * cosE, sinE);
        }
    }
    return found;
}

float eContactCollector::GetElevation(const mVec3& normal)
{
    constexpr float kDegreesPerRadian = 57.29578f;
    // Rounding can leave z just past 1, where asin would return NaN, hence the clamp. A floor
    // gives 90, a wall 0, a ceiling -90, and a z of 0.5 gives 30.
    return std::asin(std::clamp(normal.z, -1.0f, 1.0f)) * kDegreesPerRadian;
}
