#pragma once

// tBipedSetShapeOfVersion: an Entity Biped Set Shape that writes its block in the form of
// versions 1 to 3, whose shape is a number (version 2 without the offset, version 1 with a
// bool after the shape), as the reader's tests and the fuzz seeds need it. It reads as
// gcDoEntityBipedSetShape does.

#include "gcKernel/action/gcDoEntityBipedSetShape.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tBipedSetShapeOfVersion : public gcDoEntityBipedSetShape {
public:
    tBipedSetShapeOfVersion(cBase* owner, unsigned int version, int32_t shape)
        : gcDoEntityBipedSetShape(owner), m_version(version), m_shape(shape)
    {
    }

    void Write(cFile& file) const override
    {
        auto& self = const_cast<tBipedSetShapeOfVersion&>(*this);
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        self.GetEntity().Write(file);
        if (m_version != 2) {
            GetPositionOffset().Write(block);
        }
        block.Write(m_shape);
        if (m_version == 1) {
            block.Write(true);
        }
    }

private:
    unsigned int m_version;
    int32_t m_shape;
};
