// The editing properties of the effect classes: groups, names, kinds and ranges in order,
// and the records that apply only while a switch is on.

#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/effect/eWeatherSystem.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/material/eMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One property flattened into plain values, so that a whole class can be compared with a table in
// a single step.
struct PropertyRow {
    std::string group;
    std::string name;
    cPropertyKind kind;
    double minimum, maximum; // both 0: no range

    // Compares the members one by one, the limits exactly. That works because the limits in the
    // table are whole numbers, which floating point holds without rounding.
    bool operator==(const PropertyRow&) const = default;
};

// Lets the test framework print rows in readable form when a comparison fails. It has to stay in
// the namespace of PropertyRow to be found by argument lookup.
std::ostream& operator<<(std::ostream& out, const PropertyRow& row)
{
    return out << row.group << "/" << row.name << " kind " << row.kind << " [" << row.minimum << ", " << row.maximum
               << "]";
}

// The records of the groups from last up to (not including) base, first group first.
std::vector<PropertyRow> RowsOf(const cPropertyGroup* last, const cPropertyGroup* base)
{
    std::vector<const cPropertyGroup*> groups;
    // The chain runs from the last group back through its parents. It stops at base, so inherited
    // groups stay out, or at the root when base is null.
    for (const cPropertyGroup* group = last; group != nullptr && group != base; group = group->GetParent()) {
        // Inserting at the front turns the backward walk around: for eCameraEffect, Opacity
        // Modifiers is met first but General ends up ahead of it.
        groups.insert(groups.begin(), group);
    }
    std::vector<PropertyRow> rows;
    for (const cPropertyGroup* group : groups) {
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            // A record may have no parameters; it then gets the limits 0 and 0, which the table
            // uses for "no range".
            const cPropertyParams* const params = desc->GetParams();
            rows.push_back({group->GetName(), desc->GetName(), desc->GetKind(), params ? params->minimum : 0.0,
                params ? params->maximum : 0.0});
        }
    }
    return rows;
}

// Short names that keep the rows of the table below narrow.
constexpr cPropertyKind kFloat = cPropertyKind_Float;
constexpr cPropertyKind kBool = cPropertyKind_Bool;

} // namespace

TEST(eEffectPropertiesTest, EachClassListsItsPropertiesInOrder)
{
    // Here last is the group that Properties() returns, the end of the class's chain, and base is
    // the parent class's last group, which is left out. A null base lists the chain down to its
    // root.
    struct Case {
        const char* name;
        const cPropertyGroup* last;
        const cPropertyGroup* base;
        std::vector<PropertyRow> rows;
    };
    // Order is part of what is checked, both of the groups and of the records within them: moving
    // a property in a class means moving its row here. A row's group is the name of the group that
    // holds the record, so a property put into another group fails too, even if its name and range
    // are unchanged.
    const Case cases[] = {
        {"eCameraEffect", eCameraEffect::Properties(), cNamed::Properties(),
            {{"General", "No Draw", kBool, 0, 0}, {"General", "No Draw If Layer Empty", kBool, 0, 0},
                {"General", "Layers", cPropertyKind_SubObject, 0, 0},
                {"Opacity Modifiers", "Scale with velocity", kBool, 0, 0},
                {"Opacity Modifiers", "Min Opacity", kFloat, 0, 1}, {"Opacity Modifiers", "Max Opacity", kFloat, 0, 1},
                {"Opacity Modifiers", "Max Velocity", kFloat, 0, 1000},
                {"Opacity Modifiers", "Max HPR Velocity", kFloat, 0, 1000}}},
        {"eCameraEffectLayer", eCameraEffectLayer::Properties(), nullptr,
            {{"General", "Draw Layer", cPropertyKind_Enum, 0, 0}, {"General", "Material", cPropertyKind_Material, 0, 0},
                {"General", "Adjust texcoords for fullscreen", kBool, 0, 0}}},
        {"eLensFlare", eLensFlare::Properties(), cNamed::Properties(),
            {{"General", "Lens Flares", cPropertyKind_SubObject, 0, 0},
                {"Collision", "Surface Mask To Hit", cPropertyKind_Bitmask, 0, 0}}},
        {"eLensFlareSprite", eLensFlareSprite::Properties(), nullptr,
            {{"General", "Flags", kBool, 0, 0}, {"General", "Sprite", cPropertyKind_FirstReference, 0, 0},
                {"General", "Offset", kFloat, -1, 1}, {"General", "Scale", kFloat, 0, 2},
                {"General", "Opacity", kFloat, 0, 1}, {"General", "Degrees", kFloat, -180, 180}}},
        {"eWeatherEffectTemplate", eWeatherEffectTemplate::Properties(), eGeomTemplate::Properties(),
            {{"Emitter", "Material", cPropertyKind_Material, 0, 0}, {"Emitter", "Max particles", cPropertyKind_Int, 0, 2000},
                {"Emitter", "Particle Size", kFloat, 0, 100}, {"Fading", "Near Fade Start", kFloat, 0, 1000},
                {"Fading", "Near Fade Distance", kFloat, 0, 100}, {"Fading", "Far Fade", kFloat, 0, 1000},
                {"Fading", "Far Fade Distance", kFloat, 0, 100}, {"Movement", "Emission Heading", kFloat, -180, 180},
                {"Movement", "Emission Pitch", kFloat, -90, 90}, {"Movement", "Particle Velocity", kFloat, 0, 100},
                {"Movement", "Wind Influence", kFloat, 0, 10}, {"Movement", "Wind Influence Tolerance %", kFloat, 0, 100},
                {"Motion Blur", "Enable Motion Blur", kBool, 0, 0},
                {"Motion Blur", "Camera Velocity Scale", kFloat, 0, 1000},
                {"Motion Blur", "Start Blur Velocity", kFloat, 0, 1000},
                {"Motion Blur", "Transition Velocity", kFloat, 0, 1000},
                {"Motion Blur", "Max Velocity", kFloat, 0, 1000}}},
        {"eWeatherSystem", eWeatherSystem::Properties(), nullptr,
            {{"General", "Geom Templates", cPropertyKind_FirstReference, 0, 0},
                {"Wind", "Wind Heading", kFloat, -180, 180}, {"Wind", "Wind Heading Tolerance", kFloat, 0, 180},
                {"Wind", "Wind Pitch", kFloat, -90, 90}, {"Wind", "Wind Pitch Tolerance", kFloat, 0, 90},
                {"Wind", "Wind Velocity", kFloat, 0, 100}, {"Wind", "Wind Velocity Tolerance %", kFloat, 0, 100},
                {"Wind", "Wind Change Rate", cPropertyKind_Time, 0, 60},
                {"Wind", "Wind Change Rate Tolerance %", kFloat, 0, 100}}},
    };
    for (const Case& c : cases) {
        // Names the class in the failure message, as all cases share one comparison.
        SCOPED_TRACE(c.name);
        // Vectors are equal only with the same length and the same rows in the same places, so an
        // added, missing or swapped property fails the case.
        EXPECT_EQ(RowsOf(c.last, c.base), c.rows);
    }
}

// Records that apply only while their switch is on: the opacity limits with velocity
// scaling, the blur settings with motion blur, Degrees with Rotate X.
TEST(eEffectPropertiesTest, DependentRecordsApplyOnlyWhileTheirSwitchIsOn)
{
    // A new effect has velocity scaling off, which is the state that the first check relies on.
    eCameraEffect effect(nullptr);
    const cPropertyGroup* const opacity = eCameraEffect::Properties();
    // The lookup result is used without a null check, so the names in this test must match the
    // property names exactly.
    EXPECT_FALSE(opacity->FindProperty("Min Opacity")->IsApplicable(effect));
    // The switch itself applies even while it is off; otherwise there would be no way to turn it
    // on through the properties.
    EXPECT_TRUE(opacity->FindProperty("Scale with velocity")->IsApplicable(effect));
    // The first argument is the switch. The property looked up next is a different one from
    // before, which shows that the switch governs more than one record.
    effect.SetScaleWithVelocity(true, 0.0f, 1.0f, 10.0f, 30.0f);
    EXPECT_TRUE(opacity->FindProperty("Max HPR Velocity")->IsApplicable(effect));

    eWeatherEffectTemplate weather;
    // Motion Blur is the last group of this class, so the lookup starts in the group that holds
    // the record.
    const cPropertyGroup* const blur = eWeatherEffectTemplate::Properties();
    EXPECT_FALSE(blur->FindProperty("Transition Velocity")->IsApplicable(weather));
    // Again the first argument turns the feature on, and the same record that was refused above
    // must now apply.
    weather.SetMotionBlur(true, 10.0f, 2.5f, 10.0f, 100.0f);
    EXPECT_TRUE(blur->FindProperty("Transition Velocity")->IsApplicable(weather));

    eLensFlareSprite sprite;
    // The records belong to the class and not to one sprite, so a single pointer can be asked
    // about the sprite before and after the change.
    const cPropertyDesc* const degrees = eLensFlareSprite::Properties()->FindProperty("Degrees");
    EXPECT_FALSE(degrees->IsApplicable(sprite));
    const cPropertyDesc* const flags = eLensFlareSprite::Properties()->FindProperty("Flags");
    // The third argument picks the bit that the value is written to, so setting true with kRotateX
    // turns on that one flag. Going through the property rather than a setter also tests that the
    // record writes to the object.
    ASSERT_TRUE(flags->SetValue(sprite, true, eLensFlareSprite::kRotateX));
    EXPECT_TRUE(sprite.GetFlag(eLensFlareSprite::kRotateX));
    // Degrees looks at the sprite's current flags each time it is asked, so the change made
    // through Flags shows at once.
    EXPECT_TRUE(degrees->IsApplicable(sprite));
}
