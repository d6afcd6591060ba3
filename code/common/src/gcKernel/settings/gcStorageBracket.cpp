/*
 * Counts nested load and save brackets in two separate levels, so that the outermost bracket of a
 * kind begins and ends the memory card operation; Load and Save wrap a single card call in such a
 * bracket.
 */
#include "gcKernel/settings/gcStorageBracket.h"

gcStorageBracket::gcStorageBracket(gcKind kind) : m_kind(kind)
{
    if (m_kind == kLoad) {
        if (++eMemCard::s_nLoadLevel == 1) {
            eMemCard::BeginLoad();
        }
    } else if (++eMemCard::s_nSaveLevel == 1) {
        eMemCard::BeginSave();
    }
}

gcStorageBracket::~gcStorageBracket()
{
    if (m_kind == kLoad) {
        if (--eMemCard::s_nLoadLevel == 0) {
            eMemCard::EndLoad();
        }
    } else if (--eMemCard::s_nSaveLevel == 0) {
        eMemCard::EndSave();
    }
}

eMemCard::eStatus gcStorageBracket::Load(const char* directory, const char* file, void* buffer, int32_t size)
{
    const gcStorageBracket bracket(kLoad);
    eMemCard::Load({directory, file, 0, buffer, size});
    // The status is read before the bracket's destructor runs, so it predates a possible EndLoad.
    return eMemCard::GetStatus();
}

eMemCard::eStatus gcStorageBracket::Save(const eMemCard::eSaveParams& params)
{
    const gcStorageBracket bracket(kSave);
    eMemCard::Save(params);
    return eMemCard::GetStatus();
}
