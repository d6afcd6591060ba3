#pragma once

// tCameraActionOfVersion<T>: a camera action that writes its block in the form an older
// version of T stores, as the readers' tests and the fuzz seeds need them; a version of T's
// current one or newer writes the current form. It reads as T does. The forms:
// - Camera Follow Entity 1: the mode block and the entity, without the Mode;
// - Camera Look From Entity Node 1: the mode block, the entity and the node; 2 adds Position
//   At Near;
// - Camera Op 1: every field but the Entity;
// - Camera Force Motion Update 1: the camera, as version 2.

#include "gcKernel/action/gcDoCameraFollowEntity.h"
#include "gcKernel/action/gcDoCameraForceUpdate.h"
#include "gcKernel/action/gcDoCameraLookFromEntityNode.h"
#include "gcKernel/action/gcDoCameraOp.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

// The fields of T's block of an older version, after its base's block.
template <class T>
struct tOldCameraForm;

template <>
struct tOldCameraForm<gcDoCameraFollowEntity> {
    static void Write(const gcDoCameraFollowEntity& action, cFile& file, cWriteBlock& /*block*/, unsigned int /*version*/)
    {
        action.gcDoCameraMode::Write(file);
        action.GetEntity().Write(file);
    }
};

template <>
struct tOldCameraForm<gcDoCameraLookFromEntityNode> {
    static void Write(const gcDoCameraLookFromEntityNode& action, cFile& file, cWriteBlock& block, unsigned int version)
    {
        action.gcDoCameraMode::Write(file);
        action.GetEntity().Write(file);
        action.GetNode().Write(block);
        if (version >= 2) {
            block.Write(action.IsPositionAtNear());
        }
    }
};

template <>
struct tOldCameraForm<gcDoCameraOp> {
    static void Write(const gcDoCameraOp& action, cFile& file, cWriteBlock& block, unsigned int /*version*/)
    {
        action.gcAction::Write(file);
        action.GetCamera().Write(file);
        block.Write(static_cast<int32_t>(action.GetOp()));
        block.Write(action.IsCinematicChannel());
        action.GetValue().Write(block);
        action.GetBlendTime().Write(block);
        action.GetMask().Write(block);
        action.GetColor().Write(block);
        action.GetEffect().Write(block);
    }
};

template <>
struct tOldCameraForm<gcDoCameraForceUpdate> {
    static void Write(const gcDoCameraForceUpdate& action, cFile& file, cWriteBlock& /*block*/, unsigned int /*version*/)
    {
        action.gcAction::Write(file);
        action.GetCamera().Write(file);
    }
};

template <class T>
class tCameraActionOfVersion : public T {
public:
    tCameraActionOfVersion(cBase* owner, unsigned int version) : T(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        if (m_version >= T::kVersion) {
            T::Write(file);
            return;
        }
        cWriteBlock block(file, m_version);
        tOldCameraForm<T>::Write(*this, file, block, m_version);
    }

private:
    unsigned int m_version;
};
