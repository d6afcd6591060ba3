/*
 * Keeps a ring of registers, each describing one kind of debug view: how to create it, its name,
 * hot key, types and update period. Registers join the ring when constructed and leave it when
 * destroyed, and the Find methods return the first match in ring order. Create builds a view,
 * places its window by the main window and then lets saved settings override that, while Update
 * paces the views by frame counters.
 */
#include "cFoundation/debug/cViewRegister.h"

#include "cFoundation/text/cString.h"
#include "cFoundation/debug/cView.h"
#include "cFoundation/debug/cViewMgr.h"

// Constant-initialised, so a register built as a static object elsewhere finds a valid ring head
// whatever the order of construction.
constinit cViewRegister* cViewRegister::s_pFirstRegisteredView = nullptr;

cViewRegister::cViewRegister(cCreateFunc createFunc, cTypesFunc typesFunc, const char* name,
                             const char* keyLabel, unsigned int key, unsigned int updatePeriod,
                             unsigned int flags)
    : m_createFunc(createFunc), m_typesFunc(typesFunc), m_pName(name), m_pKeyName(keyLabel), m_key(key),
      m_updatePeriod(updatePeriod), m_flags(flags)
{
    Ring::Append(s_pFirstRegisteredView, this);
}

cViewRegister::~cViewRegister()
{
    Ring::Remove(s_pFirstRegisteredView, this);
}

cView* cViewRegister::Create()
{
    cView* const view = m_createFunc != nullptr ? m_createFunc(this) : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    cViewWindow* const appWindow = cViewMgr::GetAppWindow();
    cViewWindow* const window = view->Create(appWindow);
    if (window == nullptr) {
        return view;
    }
    // Without a main window the view goes to the top left corner.
    const cViewRect below = appWindow != nullptr ? appWindow->GetRect() : cViewRect();
    if (GetFlag(kFlag_KeepSize)) {
        window->Move(below.left, below.bottom + kCreatedGap);
    } else {
        const int top = below.bottom + kCreatedGap;
        // For a main window at {100, 50, 900, 650} the view spans 100 to 900 and starts
        // kCreatedGap below 650.
        window->SetRect({below.left, top, below.right, top + kCreatedHeight});
    }
    window->SetTitle(m_pName);
    // Read comes after the default placement, so a saved rectangle replaces it.
    view->Read();
    window->SetVisible(true);
    window->SetFocus();
    return view;
}

cViewRegister* cViewRegister::FindByKey(unsigned int key)
{
    for (cViewRegister* reg = GetFirst(); reg != nullptr; reg = reg->GetNext()) {
        if (reg->m_key == key) {
            return reg;
        }
    }
    return nullptr;
}

cViewRegister* cViewRegister::FindByName(const char* name)
{
    for (cViewRegister* reg = GetFirst(); reg != nullptr; reg = reg->GetNext()) {
        if (cStrCompare(reg->m_pName, name, true) == 0) {
            return reg;
        }
    }
    return nullptr;
}

cViewRegister* cViewRegister::FindByType(const cType* type)
{
    if (type == nullptr) {
        return nullptr;
    }
    for (cViewRegister* reg = GetFirst(); reg != nullptr; reg = reg->GetNext()) {
        if (reg->Lists(type)) {
            return reg;
        }
    }
    return nullptr;
}

bool cViewRegister::Lists(const cType* type) const
{
    if (m_typesFunc == nullptr) {
        return false;
    }
    const cType* types[cType::kNumTypes] = {};
    const int count = m_typesFunc(types);
    for (int i = 0; i < count && i < int(cType::kNumTypes); ++i) {
        // An entry also matches types derived from it, so a register listing a base class serves
        // the derived ones.
        if (type->IsDerivedFrom(types[i])) {
            return true;
        }
    }
    return false;
}

void cViewRegister::Update()
{
    for (cViewRegister* reg = GetFirst(); reg != nullptr; reg = reg->GetNext()) {
        // With period 3 the counter runs 1, 2, 0, and cViewMgr::Update updates a view when it is
        // 0, thus on every third call; periods 0 and 1 give 0 each time.
        if (++reg->m_frameCounter >= reg->m_updatePeriod) {
            reg->m_frameCounter = 0;
        }
    }
}
