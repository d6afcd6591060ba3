/*
 * Writes and reads the two end points and radius shared by capsules and cylinders, in the same
 * order both ways.
 */
#include "mAlgebra/mSegmentVolume.h"

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCylinder.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template <typename Derived>
void mSegmentVolume<Derived>::Write(cWriteBlock& block) const
{
    a.Write(block);
    b.Write(block);
    block.Write(radius);
}

template <typename Derived>
void mSegmentVolume<Derived>::Read(cReadBlock& block)
{
    a.Read(block);
    b.Read(block);
    block.Read(radius);
}

// The template bodies live in this source file, so each derived type needs its own instantiation
// here to link.
template class mSegmentVolume<mCapsule>;
template class mSegmentVolume<mCylinder>;
