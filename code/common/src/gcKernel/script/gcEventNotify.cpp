#include "gcKernel/script/gcEventNotify.h"

gcEventNotify* gcEventNotify::s_pFirstNotify = nullptr;

gcEventNotify::gcEventNotify()
{
    cNotifyRing::Append(s_pFirstNotify, this);
}

gcEventNotify::gcEventNotify(const gcEventNotify&) : gcEventNotify() {}

gcEventNotify::~gcEventNotify()
{
    cNotifyRing::Remove(s_pFirstNotify, this);
}

void gcEventNotify::Notify(gcEventType type, gcEvent* event, gcExpression* expression)
{
    if (type < kEventType_Created || type > kEventType_DebugBreak) {
        return;
    }
    // The next observer is taken before the hook, which may destroy its own observer; the
    // walk ends once it comes back to the first member, read again after every hook.
    for (gcEventNotify* observer = s_pFirstNotify; observer != nullptr;) {
        gcEventNotify* const next = observer->m_pNext;
        observer->Tell(type, event, expression);
        if (s_pFirstNotify == nullptr || next == s_pFirstNotify) {
            break;
        }
        observer = next;
    }
}

void gcEventNotify::Tell(gcEventType type, gcEvent* event, gcExpression* expression)
{
    switch (type) {
    case kEventType_Created:
        OnEventCreated(event);
        break;
    case kEventType_Destroyed:
        OnEventDestroyed(event);
        break;
    case kEventType_Loaded:
        OnEventLoaded(event);
        break;
    case kEventType_Finished:
        OnEventFinished(event);
        break;
    case kEventType_Expression:
        OnExpression(event, expression);
        break;
    case kEventType_DebugBreak:
        OnDebugBreak();
        break;
    }
}
