/*
 * Compares, tests, clamps and scales float rectangles stored as a corner and a size. Edges are
 * inclusive, so rectangles that merely touch overlap.
 */
#include "eRuntime/view/eRect.h"

#include <algorithm>

namespace {

// An edge at or before low becomes low, any other the nearer of itself and high.
float ClampEdge(float edge, float low, float high)
{
    return edge <= low ? low : std::min(edge, high);
}

} // namespace

bool eRect::operator==(const eRect& other) const
{
    return x == other.x && y == other.y && width == other.width && height == other.height;
}

bool eRect::Contains(const mVec2& point) const
{
    return x <= point.x && point.x <= GetX2() && y <= point.y && point.y <= GetY2();
}

bool eRect::Overlaps(const eRect& other) const
{
    return !(other.x > GetX2() || other.y > GetY2() || x > other.GetX2() || y > other.GetY2());
}

void eRect::Clamp(const eRect& bounds)
{
    // All four edges are computed before Set changes the fields they depend on. Within bounds of 0
    // to 100, a span from -20 to 30 becomes 0 to 30, and one from 120 to 150 collapses to zero
    // width at 100.
    const float left = ClampEdge(x, bounds.x, bounds.GetX2());
    const float right = ClampEdge(GetX2(), bounds.x, bounds.GetX2());
    const float top = ClampEdge(y, bounds.y, bounds.GetY2());
    const float bottom = ClampEdge(GetY2(), bounds.y, bounds.GetY2());
    Set(left, top, right - left, bottom - top);
}

void eRect::Scale(float factor)
{
    // The corner scales too, so the rectangle grows about the origin, not its own centre.
    x *= factor;
    y *= factor;
    width *= factor;
    height *= factor;
}
