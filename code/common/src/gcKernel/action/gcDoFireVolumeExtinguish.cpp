/*
 * Puts out selected kinds of fire inside one volume. Four check boxes are first packed into a
 * short list of fire kinds, then the global fire manager is called once for each kind on that
 * list.
 */
#include "gcKernel/action/gcDoFireVolumeExtinguish.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireVolumeExtinguish, gcAction>;

const cFields& gcDoFireVolumeExtinguish::Fields()
{
    using T = gcDoFireVolumeExtinguish;
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_FireVolume>(gcPropertyKind_DesiredFireVolume, "Fire Volume", "Specifies the volume to use."),
        cField<&T::m_DynamicObjs>(cPropertyKind_Bool, "Dynamic Objs", ""),
        cField<&T::m_FirePaths>(cPropertyKind_Bool, "Fire paths", ""),
        cField<&T::m_GasJets>(cPropertyKind_Bool, "Gas Jets", ""),
        cField<&T::m_Surfaces>(cPropertyKind_Bool, "Surfaces", ""),
    });
    return s_fields;
}

// Packs the ticked kinds to the front in table order. With only fire paths and surfaces ticked,
// count is 2 and the list holds kFirePath, then kSurface. A further flag needs kMaxKinds to grow
// with it, since that sizes the table.
gcDoFireVolumeExtinguish::sKinds gcDoFireVolumeExtinguish::GetKinds() const
{
    const struct {
        bool on;
        int kind;
    } flags[kMaxKinds] = {
        {m_DynamicObjs, gcFireCont::kDynamicObject},
        {m_FirePaths, gcFireCont::kFirePath},
        {m_GasJets, gcFireCont::kGasJet},
        {m_Surfaces, gcFireCont::kSurface},
    };
    sKinds kinds {};
    for (const auto& flag : flags) {
        if (flag.on) {
            kinds.kinds[kinds.count++] = flag.kind;
        }
    }
    return kinds;
}

float gcDoFireVolumeExtinguish::Evaluate() const
{
    // An unresolved volume extinguishes nothing and still returns 1.
    if (const gcFireVolume* const volume = m_FireVolume.Get(true)) {
        const sKinds kinds = GetKinds();
        for (int i = 0; i < kinds.count; ++i) {
            g_FireMgr.Extinguish(kinds.kinds[i], volume);
        }
    }
    return 1.0f;
}

void gcDoFireVolumeExtinguish::GetText(gcText& out) const
{
    m_FireVolume.GetText(out);
    out.Append(".Extinguish()");
}
