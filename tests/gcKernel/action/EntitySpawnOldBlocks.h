#pragma once

// tEntitySpawnOfVersion: an Entity Spawn that writes its block field by field in the form a
// given version stores (15 without Initial Roll, the source overrides and Offset Collider
// Height; 16 with Offset Collider Height; 17 with all), as the reader's tests and the fuzz
// seeds need them. It reads as gcDoEntitySpawn does.

#include "gcKernel/action/gcDoEntitySpawn.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tEntitySpawnOfVersion : public gcDoEntitySpawn {
public:
    tEntitySpawnOfVersion(cBase* owner, unsigned int version) : gcDoEntitySpawn(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        auto& self = const_cast<tEntitySpawnOfVersion&>(*this);
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        self.GetTemplate().Write(file);
        block.Write(static_cast<int32_t>(GetLocation()));
        self.GetPoint().Write(file);
        self.GetOnFromEntity().Write(file);
        GetOnFromNode().Write(block);
        self.GetNodeIndex().Write(block);
        self.GetInitialSpeed().Write(block);
        self.GetTargetEntity().Write(file);
        GetTargetNode().Write(block);
        self.GetTargetNodeIndex().Write(block);
        self.GetHeadingTolerance().Write(block);
        self.GetPitchTolerance().Write(block);
        block.Write(IsOnlyWithinTolerance());
        block.Write(IsActivate());
        block.Write(IsAssignToTemp());
        block.Write(static_cast<int32_t>(GetTemp()));
        self.GetRandomHeadingVariance().Write(block);
        self.GetRandomPitchVariance().Write(block);
        block.Write(static_cast<int32_t>(GetAdjustment()));
        self.GetShotGravityScale().Write(block);
        self.GetHeadingOffset().Write(block);
        self.GetPitchOffset().Write(block);
        self.GetRollOffset().Write(block);
        block.Write(static_cast<int32_t>(GetTargetType()));
        self.GetTargetPoint().Write(file);
        block.Write(IsHighTrajectory());
        block.Write(IsForceSameTime());
        self.GetInitialControllerSlot().Write(block);
        self.GetInitialHeading().Write(block);
        self.GetInitialPitch().Write(block);
        if (m_version >= 17) {
            self.GetInitialRoll().Write(block);
            self.GetOverrideSrcHeading().Write(block);
            self.GetOverrideSrcPitch().Write(block);
        }
        self.GetFadeTime().Write(block);
        self.GetYOffset().Write(block);
        if (m_version >= 16) {
            block.Write(IsOffsetColliderHeight());
        }
    }

private:
    unsigned int m_version;
};
