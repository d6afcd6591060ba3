/*
 * Shows log lines in a window by installing itself as the log callback. LogSink passes each
 * message on to the callback it replaced, then adds it directly on the primary thread or queues it
 * from other threads. Update, on the primary thread, moves the queue into the line ring. The lock
 * guards only the queue; the ring relies on being touched by one thread.
 */
#include "cFoundation/debug/cOutputView.h"

#include "cFoundation/text/cString.h"
#include "cFoundation/system/cThread.h"

#include <ctime>

namespace {

constexpr cViewRect kOutputViewRect {0, 0, 400, 240}; // pixels, before it is placed

cView* CreateOutputView(cViewRegister* owner)
{
    return new cOutputView(owner);
}

} // namespace

cViewRegister cOutputView::s_register(CreateOutputView, nullptr, "Output", "F1", 112, 1, 0);

cOutputView::cOutputView(cViewRegister* owner) : cView(owner)
{
    // The earlier callback is kept both to forward messages to it and to put it back on
    // destruction.
    m_previousCallback = cLogSetCallback(LogSink, this);
}

cOutputView::~cOutputView()
{
    // Once this returns no sink call on this view is running or can start.
    cLogSetCallback(m_previousCallback, nullptr);
}

cViewWindow* cOutputView::Create(cViewWindow* parent)
{
    m_window.Open(parent, "", kOutputViewRect);
    return &m_window;
}

cViewWindow* cOutputView::GetWindow()
{
    return m_window.Exists() ? &m_window : nullptr;
}

void cOutputView::LogSink(void* user, cLogType kind, const char* text)
{
    // The previous callback, when it is another output view's sink, is called with no view.
    cOutputView* const view = static_cast<cOutputView*>(user);
    if (view == nullptr) {
        return;
    }
    if (const cLogCallback previous = view->m_previousCallback) {
        previous(nullptr, kind, text);
    }
    if (cThread::InPrimary()) {
        view->AddLine(kind, text);
    } else {
        view->Enqueue(kind, text);
    }
}

void cOutputView::Enqueue(cLogType kind, const char* text)
{
    const cAutoLock hold(m_lock);
    // A full queue drops the new message and keeps the older ones until Update empties it.
    if (m_pendingCount >= kMaxPending) {
        return;
    }
    cStrCopy(m_pendingText[m_pendingCount], text, kPendingTextSize);
    m_pendingKind[m_pendingCount] = kind;
    ++m_pendingCount;
}

void cOutputView::Update()
{
    if (!cThread::InPrimary()) {
        return;
    }
    const cAutoLock hold(m_lock);
    for (int i = 0; i < m_pendingCount; ++i) {
        // Lines are stamped in AddLine, so a queued message shows the time of this call, not of
        // its logging.
        AddLine(m_pendingKind[i], m_pendingText[i]);
    }
    // Cleared even when there is no window, in which case AddLine has discarded the lines.
    m_pendingCount = 0;
}

void cOutputView::AddLine(cLogType kind, const char* text)
{
    if (!m_window.Exists()) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);

    // When full, the oldest line gives way: from first 0, first becomes 1 and the count kMaxLines
    // - 1, so the new line lands in slot 0.
    if (m_lineCount == kMaxLines) {
        m_firstLine = (m_firstLine + 1) % kMaxLines;
        --m_lineCount;
    }
    cOutputViewLine& line = m_lines[(m_firstLine + m_lineCount) % kMaxLines];
    ++m_lineCount;
    line.kind = kind;
    FormatTime(local, line.time);
    cStrCopy(line.text, text, cOutputViewLine::kTextSize);
}

const char* cOutputView::GetLabel(cLogType kind)
{
    switch (kind) {
    case cLogType_Info: return "Info    | ";
    case cLogType_Warning: return "Warning | ";
    case cLogType_Error: return "Error   | ";
    case cLogType_Raw: break;
    }
    // Raw lines get a blank label of the same width, which keeps the texts aligned.
    return "        | ";
}

void cOutputView::FormatTime(const std::tm& local, char (&out)[cOutputViewLine::kTimeSize])
{
    const bool afternoon = local.tm_hour >= 12;
    // Twelve-hour clock: hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM.
    const int hour = local.tm_hour % 12;
    cStrFormat(out, "%02i:%02i:%02i %s", hour == 0 ? 12 : hour, local.tm_min, local.tm_sec, afternoon ? "PM" : "AM");
}
