/*
 * Keeps the settings of the collision debug view and answers what should be drawn. All functions
 * work on one shared ViewSettings: the setters change it, and the Is queries combine it with the
 * surface or object asked about.
 */
#include "eRuntime/collision/eCollision.h"

#include "eRuntime/collision/eSurface.h"

namespace {

// The defaults restrict nothing: no flags, every mask bit set and no surface hidden.
struct ViewSettings {
    uint32_t flags = 0;
    uint32_t surfaceDrawMask = 0xFFFFFFFFu;
    cSet<cHandleT<eSurface>> hidden;
    // Only ever compared by address here, never followed.
    const cObject* selected = nullptr;
};

ViewSettings& GetSettings()
{
    // Made on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static ViewSettings s_settings;
    return s_settings;
}

} // namespace

uint32_t eCollision::GetViewFlags()
{
    return GetSettings().flags;
}

void eCollision::SetViewFlags(uint32_t flags)
{
    GetSettings().flags = flags;
}

uint32_t eCollision::GetSurfaceDrawMask()
{
    return GetSettings().surfaceDrawMask;
}

void eCollision::SetSurfaceDrawMask(uint32_t mask)
{
    GetSettings().surfaceDrawMask = mask;
}

void eCollision::SetSurfaceHidden(cHandleT<eSurface> surface, bool hidden)
{
    if (hidden) {
        GetSettings().hidden.insert(surface);
    } else {
        GetSettings().hidden.erase(surface);
    }
}

bool eCollision::IsSurfaceHidden(cHandleT<eSurface> surface)
{
    return GetSettings().hidden.contains(surface);
}

void eCollision::SetSelectedObject(const cObject* object)
{
    GetSettings().selected = object;
}

bool eCollision::IsSurfaceDrawEnabled(cHandleT<eSurface> surface)
{
    const eSurface* const resolved = surface.Get();
    const ViewSettings& settings = GetSettings();
    // The null test comes first because the later terms use resolved. The surface must then share
    // a bit with the draw mask: collision mask 4 against draw mask 3 gives 0, so it is not drawn.
    return resolved != nullptr && (resolved->GetCollisionMask() & settings.surfaceDrawMask) != 0 &&
           !((settings.flags & kViewNoSoft) != 0 && resolved->IsSoft()) && !IsSurfaceHidden(surface);
}

bool eCollision::IsFluidDrawEnabled()
{
    return (GetSettings().flags & kViewNoFluid) == 0;
}

bool eCollision::IsObjectSelected(const cObject* object)
{
    // Without the null test a null object would count as selected whenever nothing is.
    return object != nullptr && object == GetSettings().selected;
}
