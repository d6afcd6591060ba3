#pragma once

// gcDoLog: a comment line of a script, which never runs (a new Log action is a comment and
// commented out), or a log statement: "LogInfo" writes its message and up to three numbers to
// the information log; "LogAlert" evaluates its numbers and writes nothing. The message is
// logged as text, never read as a format.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cBasePtr.h"

class gcDoLog : public cReflected<gcDoLog, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoLog", .friendlyName = "Log", .id = 113};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kNumArgs = 3;

    enum gcLogType : int32_t {
        kComment = 0,
        kLogInfo = 1,
        kLogAlert = 2,
    };

    // The message: its bytes with their terminator, none for the empty text. Stored as the
    // byte count (the terminator counted), then the bytes; a count beyond kMaxSize or what
    // its block holds, or bytes without their terminator, fail the read.
    class gcMessage {
    public:
        static constexpr int kMaxSize = 1024; // bytes, the terminator included

        // "" when empty.
        const char* Get() const { return m_bytes.GetSize() > 0 ? &m_bytes[0] : ""; }
        // Cut at kMaxSize - 1 characters; null or "" empties it.
        void Set(const char* text);
        bool IsEmpty() const { return m_bytes.GetSize() == 0; }

        void Write(cWriteBlock& block) const;
        bool Read(cReadBlock& block);

    private:
        cArray<char> m_bytes;
    };

    // A comment, commented out.
    explicit gcDoLog(cBase* owner);

    // 0 for a comment; else 1 after logging ("LogInfo") or evaluating ("LogAlert").
    float Evaluate() const override;
    int GetMaxChildren() const override { return kNumArgs; }
    gcExpression* GetChild(int index) const override;
    void SetChild(int index, gcExpression* child) override;
    // The message alone for a comment or without a first number, else its numbers follow.
    unsigned int GetExprFlags() const override;
    // A comment: "// " (when not commented out, which adds its own) and the message. Else
    // the type's name, "( \"", the message, "\"" and ", " before a first number or " )".
    void GetText(gcText& out) const override;
    eColor GetTextColor() const override { return eColor(0xFF008000u); }

    // Comments the action out for a comment, in for a log statement.
    void SetLogType(gcLogType type);
    gcLogType GetLogType() const { return m_LogType; }
    const char* GetMessage() const { return m_Message.Get(); }
    void SetMessage(const char* text) { m_Message.Set(text); }

    static const cFields& Fields();

private:
    void OnLogTypeChanged() { CommentOut(m_LogType == kComment); }

    gcLogType m_LogType = kComment;
    gcMessage m_Message;
    cBasePtrT<gcValue> m_Args[kNumArgs] {cBasePtrT<gcValue> {this}, cBasePtrT<gcValue> {this},
                                         cBasePtrT<gcValue> {this}};
};

const cEnum* cGetEnum(gcDoLog::gcLogType);

extern template class cReflected<gcDoLog, gcAction>;
