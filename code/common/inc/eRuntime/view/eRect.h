#pragma once

// eRect: the floating-point screen rectangle of sprites, fonts, viewports, the mouse drag
// box and the interface's layout: left edge, top edge and extent (y grows downward). A plain
// value without identity: copied freely, any thread may use distinct values.

#include "mAlgebra/mVec2.h"

class eRect {
public:
    float x;
    float y;
    float width;
    float height;

    // Leaves the four values uninitialised.
    eRect() = default;
    constexpr eRect(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }
    eRect(const mVec2& position, const mVec2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    void Set(float inX, float inY, float inWidth, float inHeight)
    {
        x = inX;
        y = inY;
        width = inWidth;
        height = inHeight;
    }

    // All four members equal: a NaN member makes rectangles unequal.
    bool operator==(const eRect& other) const;
    bool operator!=(const eRect& other) const { return !(*this == other); }

    // The right and bottom edges.
    float GetX2() const { return x + width; }
    float GetY2() const { return y + height; }

    // Edges included.
    bool Contains(const mVec2& point) const;
    // Touching edges overlap.
    bool Overlaps(const eRect& other) const;

    // Keeps the part of the rectangle inside bounds, edge by edge; a rectangle wholly
    // outside becomes one of width or height 0 on the nearest edge of bounds.
    void Clamp(const eRect& bounds);
    // Multiplies position and extent by factor.
    void Scale(float factor);
};
