#pragma once

// cOutputView: the "Output" view (hot key F1, refreshed every frame): the log as a list of
// at most 2000 lines, each with its kind, local time and text. While it exists it is the
// log's callback: it passes every message on to the callback installed before it, then
// lists it at once on the primary thread, or queues it (at most 100 lines) for the next
// refresh when it comes from another thread. Owns its window and lines. Everything but
// the log sink belongs to the primary thread; the sink may run on any thread and touches
// only the queue, under the view's lock.

#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/debug/cView.h"

#include <atomic>
#include <ctime>

struct cOutputViewLine {
    static constexpr int kTimeSize = 12; // "hh:mm:ss AM" and its terminator
    static constexpr int kTextSize = 512; // a whole log message

    cLogType kind = cLogType_Info; // also the index of its icon
    char time[kTimeSize] = {};
    char text[kTextSize] = {};
};

class cOutputView : public cView {
public:
    static constexpr int kMaxLines = 2000;
    static constexpr int kMaxPending = 100;
    static constexpr int kPendingTextSize = 256; // characters of a queued line, the terminator included

    // Installs the view as the log callback; the previous one is kept.
    explicit cOutputView(cViewRegister* owner);
    // Installs the previous callback again, with a null user pointer.
    ~cOutputView() override;

    cViewWindow* Create(cViewWindow* parent) override;
    cViewWindow* GetWindow() override;
    void Show(cBase*, void*, int) override {}
    // Lists the queued lines in order and empties the queue; on the primary thread only.
    void Update() override;
    void Draw(const void*) override {}
    void Redraw() override {}

    int GetLineCount() const { return m_lineCount; }
    // index 0 is the oldest line listed.
    const cOutputViewLine& GetLine(int index) const { return m_lines[(m_firstLine + index) % kMaxLines]; }
    // "Info    | ", "Warning | ", "Error   | " or "        | " (raw).
    static const char* GetLabel(cLogType kind);
    // "%02i:%02i:%02i %s" on a 12-hour clock: hours 0 and 12 show as 12, AM before noon.
    static void FormatTime(const std::tm& local, char (&out)[cOutputViewLine::kTimeSize]);

    static cViewRegister s_register;

private:
    static void LogSink(void* user, cLogType kind, const char* text);
    void Enqueue(cLogType kind, const char* text);
    // Nothing is listed before the window exists.
    void AddLine(cLogType kind, const char* text);

    cViewWindow m_window;
    std::atomic<cLogCallback> m_previousCallback {nullptr};
    int m_pendingCount = 0; // guarded by m_lock
    char m_pendingText[kMaxPending][kPendingTextSize] = {};
    cLogType m_pendingKind[kMaxPending] = {};
    cLock m_lock;
    cOutputViewLine m_lines[kMaxLines]; // a ring: m_lineCount lines from m_firstLine
    int m_firstLine = 0;
    int m_lineCount = 0;
};
