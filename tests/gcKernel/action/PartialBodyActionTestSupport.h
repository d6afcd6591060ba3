#pragma once

// What the partial body statements' tests share: an entity whose one partial body controller
// sits in the slot "Slots.Upper" and plays from a template with the animation set "Gestures"
// ("Wave" of 300 ticks, "Spin" looping, "Pose" a config without an animation, "Rest" no
// config) and an attack set of the same enumeration ("Wave" and "Spin" attacks, both playing
// the wave); the statement runs in a frame whose initiator is that entity. Main test thread.

#include "../entity/controller/PartialControllerTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/anim/eAnimation.h"

#include <initializer_list>
#include <string>

class tPartialBodyActionTest : public tPartialControllerTest {
protected:
    enum { kWave, kSpin, kPose, kRest }; // entries of "Gestures"
    static constexpr float kOneTick = 1.0f / 600.0f; // seconds

    tPartialBodyActionTest()
    {
        gcEnumeration* const slots = Enumeration("Slots", {"Upper", "Lower"});
        upper = slots->Get(0);
        lower = slots->Get(1);
        gestures = Enumeration("Gestures", {"Wave", "Spin", "Pose", "Rest"});
        bodyTemplate->SetSlot(1);
        bodyTemplate->SetIdentifier(upper);
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_scope.Pool(), bodyTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(gestures));
        set->SetSize(4);
        bodyTemplate->GetAnimationSets().Add(set);
        wave = Config(*set, kWave, Animation("Wave", 300, false));
        spin = Config(*set, kSpin, Animation("Spin", 300, true));
        Config(*set, kPose, nullptr);
        gcEntityAttackSet* const attackSet = gcEntityAttackSet::New(m_scope.Pool(), bodyTemplate);
        attackSet->SetEnumeration(cHandleT<gcEnumeration>(gestures));
        attackSet->SetSize(4);
        bodyTemplate->GetAttackSets().Add(attackSet);
        for (const int i : {kWave, kSpin}) {
            gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), attackSet);
            attack->GetAnimationConfig().SetAnimation(wave->GetAnimation());
            attackSet->SetObject(i, attack);
            attacks[i] = attack;
        }
        body = Spawn<gcPartialBodyController>(bodyTemplate, "Waver01");
        m_params.initiator = body->GetEntity();
    }

    gcEnumeration* Enumeration(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
            entry->SetName(entryName);
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        return enumeration;
    }
    // A partial body animation of length ticks (a multiple of 20).
    eAnimation* Animation(const char* name, int length, bool looping)
    {
        eAnimation* const animation = MakeLive<eAnimation>(name);
        animation->SetFrameLength(cTimeValue(20));
        animation->SetNumFrames(length / 20 + 1);
        SetProperty(*animation, "Looping", looping);
        SetProperty(*animation, "Partial Body", true);
        return animation;
    }
    gcEntityAnimationConfig* Config(gcEntityAnimationConfigSet& set, int slot, eAnimation* animation)
    {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), &set);
        config->SetAnimation(cHandleT<eAnimation>(animation));
        set.SetObject(slot, config);
        return config;
    }
    static void Choose(gcDesiredEnumerationEntry& entry, const gcEnumEntryRef& pair)
    {
        entry.SetHelper(gcDesiredEnumerationEntryHelper(pair));
    }
    // action's answer in a frame whose initiator is the entity (unless a test changed it).
    float Run(const gcAction& action)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }
    static std::string Text(const gcAction& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetText(text);
        return line;
    }

    gcPartialBodyControllerTemplate* bodyTemplate = AddPartialTemplate<gcPartialBodyControllerTemplate>("Waver");
    gcEnumEntryRef upper;
    gcEnumEntryRef lower;
    gcEnumeration* gestures = nullptr;
    gcEntityAnimationConfig* wave = nullptr;
    gcEntityAnimationConfig* spin = nullptr;
    const gcEntityAttack* attacks[2] = {}; // of "Wave" and "Spin"
    gcPartialBodyController* body = nullptr;
};
