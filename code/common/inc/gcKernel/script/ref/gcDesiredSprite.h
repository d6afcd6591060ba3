/*
 * Gives the shared reference template eSprite as its target, with an explicit handle as the
 * starting rule.
 */
#pragma once

// gcDesiredSprite: a reference to a sprite, none until a designer chooses one.

#include "eRuntime/render/eSprite.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredSpriteHelper = gcDesiredObjectHelperT<eSprite, gcDesiredObjectHelper::kExplicit>;

// Choosing a relationship in the editor sets rule 0 and empties the handle, so the earlier sprite
// does not return if the relationship is later removed.
class gcDesiredSprite : public gcDesiredObjectT<gcDesiredSprite, gcDesiredSpriteHelper, eSprite> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredSprite", .friendlyName = "Desired Sprite", .id = 366};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "Sprite";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredSprite;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredSprite, gcDesiredObject>;
