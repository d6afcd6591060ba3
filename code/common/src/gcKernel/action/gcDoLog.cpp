/*
 * Serves both as a comment line in a script and as a log statement with a message and optional
 * number arguments. The log type decides which: a comment evaluates to 0 at once, while the other
 * types build a line from the message and the arguments. The message is kept as a byte array that
 * is either empty or ends in a terminator, and its setter and reader both keep to that form.
 * GetText and GetExprFlags share the work of closing the parenthesis and must agree on when
 * arguments follow.
 */
#include "gcKernel/action/gcDoLog.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <cstring>

template class cReflected<gcDoLog, gcAction>;

const cEnum* cGetEnum(gcDoLog::gcLogType)
{
    static const cEnumTable s_table("Log Types", {
        {"Comment", gcDoLog::kComment},
        {"LogInfo", gcDoLog::kLogInfo},
        {"LogAlert", gcDoLog::kLogAlert},
    });
    return &s_table;
}

void gcDoLog::gcMessage::Set(const char* text)
{
    // Copied aside first: text may lie in the bytes being replaced.
    char copy[kMaxSize];
    // Longer text is cut to kMaxSize - 1 characters, which leaves room for the terminator.
    const int length = text != nullptr ? std::min(cStrLength(text), kMaxSize - 1) : 0;
    std::memcpy(copy, text != nullptr ? text : "", static_cast<size_t>(length));
    // Empty text is stored as no bytes at all. "abc" takes four bytes, three letters and the
    // terminator.
    m_bytes.SetSize(length > 0 ? length + 1 : 0, '\0');
    if (length > 0 && m_bytes.GetSize() == length + 1) {
        std::memcpy(&m_bytes[0], copy, static_cast<size_t>(length));
        m_bytes[length] = '\0';
    }
}

void gcDoLog::gcMessage::Write(cWriteBlock& block) const
{
    // The count written includes the terminator, which Read relies on.
    const int count = m_bytes.GetSize();
    block.Write(count);
    if (count > 0) {
        block.Write(count, &m_bytes[0]);
    }
}

bool gcDoLog::gcMessage::Read(cReadBlock& block)
{
    m_bytes.Clear();
    int count = 0;
    // The limit equals the largest size Set can produce, so any message it stored can be read
    // back.
    if (!block.ReadCount(1, kMaxSize, "gcDoLog", "message bytes", &count)) {
        return false;
    }
    m_bytes.SetSize(count, '\0');
    if (m_bytes.GetSize() != count) {
        return false;
    }
    if (count > 0) {
        block.Read(count, &m_bytes[0]);
        // The bytes are later used as a C string, so a missing terminator would let a reader run
        // past the array. Such a message is dropped and the load fails.
        if (m_bytes[count - 1] != '\0') {
            cLogError_("gcDoLog: a message of [%i] bytes without its terminator in [%s].", count,
                block.GetFile().GetFilename());
            m_bytes.Clear();
            return false;
        }
    }
    return true;
}

gcDoLog::gcDoLog(cBase* owner) : cReflected(owner)
{
    // A new action starts out commented out.
    CommentOut(true);
}

const cFields& gcDoLog::Fields()
{
    // The message appears twice: as a text property working through the accessors for the editor,
    // and as the raw byte field that is stored.
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&gcDoLog::m_LogType>(cPropertyKind_Enum, "Log Type", "Type of logging")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&gcDoLog::OnLogTypeChanged>(); }),
        cProperty(cPropertyDesc::Accessors<&gcDoLog::SetMessage, &gcDoLog::GetMessage>(cPropertyKind_Text,
            "Message", "")),
        cField<&gcDoLog::m_Message>().StoredAt(0),
        cField<&gcDoLog::m_Args>().StoredAt(2),
    });
    return s_fields;
}

void gcDoLog::SetLogType(gcLogType type)
{
    m_LogType = type;
    OnLogTypeChanged();
}

gcExpression* gcDoLog::GetChild(int index) const
{
    return index >= 0 && index < kNumArgs ? m_Args[index].Get() : nullptr;
}

void gcDoLog::SetChild(int index, gcExpression* child)
{
    // An index outside the argument slots is ignored, and the child is not attached.
    if (index >= 0 && index < kNumArgs) {
        gcReplaceOperand(m_Args[index], child);
    }
}

unsigned int gcDoLog::GetExprFlags() const
{
    const bool alone = m_LogType == kComment || m_Args[0].Get() == nullptr;
    // CloseParen is set only when GetText ends in a comma with arguments to follow; otherwise
    // GetText has closed the text itself or, for a comment, opened no parenthesis.
    return alone ? kExprFlag_Function : kExprFlag_CloseParen | kExprFlag_Function;
}

void gcDoLog::GetText(gcText& out) const
{
    if (m_LogType == kComment) {
        // The slashes are added only while the action is not commented out.
        out.Append(IsCommented() ? "" : "// ").Append(m_Message.Get());
        return;
    }
    out.Append(cGetEnum(gcLogType {})->GetEntryName(m_LogType)).Append("( \"").Append(m_Message.Get()).Append("\"");
    out.Append(m_Args[0].Get() != nullptr ? ", " : " )");
}

float gcDoLog::Evaluate() const
{
    if (m_LogType == kComment) {
        return 0.0f;
    }
    char line[gcText::kLineSize] = "";
    gcText text(line);
    text.Append("Log: ").Append(m_Message.IsEmpty() ? "???" : m_Message.Get());
    // Stops at the first empty slot, so an argument placed after a gap is not evaluated. Message
    // "hp" with 3 and 2.5 gives "Log: hp: 3, 2.5".
    for (int i = 0; i < kNumArgs && m_Args[i].Get() != nullptr; ++i) {
        text.Append(i == 0 ? ": " : ", ").AppendF("%g", static_cast<double>(m_Args[i]->Evaluate()));
    }
    if (m_LogType == kLogInfo) {
        // The line is passed as an argument, not as the format, so a percent sign in the message
        // is printed as it stands.
        cLogInfo_("%s", line);
    }
    return 1.0f;
}
