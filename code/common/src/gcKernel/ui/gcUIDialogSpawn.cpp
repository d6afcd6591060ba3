// gcUIDialog's spawned copies: measuring what one copy needs, making one in the game's
// dynamic-instance pool, and giving it back.

#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUI.h"

#include "gcKernel/script/gcRunningGame.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

namespace {

constexpr unsigned int kSpawnSizePool = 0x10000; // bytes of the trial copy's pool

} // namespace

// Looks the handle up in the copy gcUI has active when the dialog is spawnable, since the
// spawnable dialog itself only serves as the source of copies.
gcUIWidget* gcUIDialog::GetOpenControl(cSubHandleT<gcUIWidget> handle) const
{
    const gcUIDialog* const open = IsSpawnable() ? gcUI::GetActiveSpawnedDialog(this) : this;
    return open->GetControl(handle);
}

// Runs a trial spawn in a local pool and takes the bytes its allocator then has in use. The steps
// have to match those of CreateDynamicInstance, or the measured block won't fit a real copy. The
// size stays 0 if the dialog isn't spawnable or the trial can't be made.
void gcUIDialog::CalcInstanceSize()
{
    m_nSpawnSize = 0;
    if (!IsSpawnable()) {
        return;
    }
    cStaticMemPool pool("Spawn Size", kSpawnSizePool, 0);
    gcUIDialog* const trial = New(&pool, this);
    if (trial == nullptr) {
        return;
    }
    trial->SetDynamicFlag(kSpawnedCopy, true);
    *trial = *this;
    trial->Reset(&pool, true);
    m_nSpawnSize = pool.GetAllocator()->GetUsedSize();
    // The trial lives in the local pool, so it must go before the pool leaves scope, and only
    // after the size was read.
    delete trial;
}

gcUIDialog* gcUIDialog::CreateDynamicInstance(const cGUID& guid)
{
    cMemPool* const pool = gcRunningGame::Get().GetDynamicInstancesPool();
    if (!IsSpawnable() || pool == nullptr) {
        return nullptr;
    }
    if (m_nSpawnSize == 0) {
        CalcInstanceSize(); // a dialog made in code, never read
    }
    gcUIDialog* copy = nullptr;
    {
        const cMemBlockAllocation block(pool, m_nSpawnSize, true);
        copy = block ? New(pool, this) : nullptr;
        if (copy == nullptr) {
            cLogWarn_("Unable to spawn Dialog: [%s].  Out of memory.", GetName());
            return nullptr;
        }
        copy->SetDynamicFlag(kSpawnedCopy, true);
        *copy = *this;
        copy->SetGUID(guid.IsValid() ? guid : cGUID(cIRand(), cIRand()));
        copy->OnSpawned(pool, cName(GetName()));
    }
    // A copy the manager refuses is given back at once, so the caller gets either a registered
    // dialog or null.
    if (!cManager::Add(copy)) {
        FreeDynamicInstance(copy);
        return nullptr;
    }
    return copy;
}

void gcUIDialog::OnSpawned(cMemPool* pool, const cName& name)
{
    Reset(pool, true);
    GenerateName(name.Get());
}

void gcUIDialog::FreeDynamicInstance(gcUIDialog* dialog)
{
    if (dialog == nullptr) {
        return;
    }
    // Declared before the delete, so the block outlives the dialog's destructor and ends after it.
    const cMemBlockAllocation block(dialog, true);
    delete dialog;
}
