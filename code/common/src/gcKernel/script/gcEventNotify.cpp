#include "gcKernel/script/gcEventNotify.h"

gcEventNotify* gcEventNotify::s_pFirstNotify = nullptr;

gcEventNotify::gcEventNotify()
{
    cNotifyRing::Append(s_pFirstNotify, this);
}

gcEventNotify::~gcEventNotify()
{
    cNotifyRing::Remove(s_pFirstNotify, this);
}

void gcEventNotify::Notify(gcEventType type, gcEvent* event, gcExpression* expression)
{
    if (type < Created || type > DebugBreak) {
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
    case Created:
        OnEventCreated(event);
        break;
    case Deleted:
        OnEventDeleted(event);
        break;
    case Changed:
        OnEventChanged(event);
        break;
    case Finished:
        OnEventFinished(event);
        break;
    case Expression:
        OnExpression(event, expression);
        break;
    case DebugBreak:
        OnDebugBreak();
        break;
    }
}
