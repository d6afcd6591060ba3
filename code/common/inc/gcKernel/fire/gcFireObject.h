#pragma once

// gcFireObject: what the overlap finder asks of an object it holds: the fire containers and
// the static scorch objects. The finder never owns one: its owner removes it from the finder
// before deleting it.

class cBase;
class mVec3;

class gcFireObject {
public:
    // The reflected object itself (never null), which the finder's type filter asks
    // (cBase::IsA).
    virtual cBase* GetFireBase() = 0;
    // heat (heat rate × period) from a burning node at centre with radius (metres). A
    // container takes it as heat that was not queried; a scorch object as its own.
    virtual void ApplyEmittedHeat(float heat, const mVec3& centre, float radius) = 0;
    // True only for a surface container of the exact class, not a subclass.
    virtual bool IsSurface() const = 0;
    // Asked of two overlapping surfaces at map start: whether heat passes between them.
    // The surface also records the neighbours that block each other's heat.
    virtual bool IsConnected(gcFireObject* other) = 0;

protected:
    ~gcFireObject() = default;
};
