/*
 * Reports the index of an entity's current or previous primary controller as a float, the form in
 * which Evaluate returns its answer. The entity is resolved on each evaluation and asked for
 * whichever index m_Controller selects. kNone stands for no entity and for a selector outside the
 * two choices.
 */
#include "gcKernel/value/gcValEntityPrimaryController.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValEntityPrimaryController, gcValue>;

const cEnum* cGetEnum(gcValEntityPrimaryController::eController)
{
    using T = gcValEntityPrimaryController;
    static const cEnumTable s_table("Controller", {
        {"Current", T::kCurrent},
        {"Previous", T::kPrevious},
    });
    // A controller choice added to the enum needs a row above, or the counts differ and the build
    // stops.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<T::kNumControllers>>,
        "one name for every controller");
    return &s_table;
}

const cFields& gcValEntityPrimaryController::Fields()
{
    using T = gcValEntityPrimaryController;
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Controller>(cPropertyKind_Enum, "Controller", "Controller index to return."),
    });
    return s_fields;
}

float gcValEntityPrimaryController::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return kNone;
    }
    switch (m_Controller) {
    case kCurrent:
        return static_cast<float>(entity->GetPrimaryControllerIndex());
    case kPrevious:
        return static_cast<float>(entity->GetPreviousPrimaryControllerIndex());
    case kNumControllers:
        break;
    }
    return kNone;
}

void gcValEntityPrimaryController::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // The entry name goes in front, giving .CurrentPrimaryController or
    // .PreviousPrimaryController.
    out.AppendF(".%sPrimaryController", cGetEnum(m_Controller)->GetEntryName(m_Controller));
}
