#pragma once

// gcText: the text of a script being built, appended into a caller's buffer of known size.
// Every append is cut at the end of the buffer and leaves the text terminated, so the text
// forms of expressions, references and tables can never write past what the caller gave.
// It appends after any text already in the buffer. One thread at a time.
//
//     char line[gcText::kLineSize] = "";
//     gcText text(line);
//     expression->GetTextRecursive(text);

#include "cFoundation/object/cEnum.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class cHandle;
class gcExpression;

class gcText {
public:
    static constexpr int kLineSize = 1024; // characters of a listing line, terminator included

    // size in characters, at least 1. A buffer not terminated within size is emptied first.
    gcText(char* buffer, int size);
    template <std::size_t N>
    explicit gcText(char (&buffer)[N]) : gcText(buffer, static_cast<int>(N))
    {
    }
    gcText(const gcText&) = delete;
    gcText& operator=(const gcText&) = delete;

    // A null text appends nothing.
    gcText& Append(const char* text);
    gcText& AppendF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A number as scripts show one: "%.3f".
    gcText& AppendNumber(float value);
    // The whole text of an operand (GetTextRecursive); "0" for an empty one.
    gcText& AppendOperand(const gcExpression* operand);
    // An enumerated selection by its entry's name in its type's table (cGetEnum); "???" for
    // a value the table does not name.
    template <class E>
        requires std::is_enum_v<E>
    gcText& AppendEnum(E value)
    {
        return Append(cGetEnum(value)->GetEntryName(static_cast<int32_t>(value)));
    }
    // The name of the object a reference names; "<none>" when it names none.
    gcText& AppendReference(const cHandle& handle);

    const char* Get() const { return m_buffer; }
    int GetLength() const { return m_length; }
    // False once an append was cut.
    bool Fits() const { return !m_cut; }

private:
    char* m_buffer;
    int m_size; // characters, terminator included
    int m_length;
    bool m_cut = false;
};

// gcCallText: the call form of an action's text. After the target's text (a reference's, or
// a fixed prefix as "Console"), it appends ".", the verb, then the arguments in brackets with
// one blank inside each bracket and ", " between them:
//
//     out.Append("Camera1");
//     gcCallText call(out, "LookFromEntityNode");
//     call.Next().AppendReference(node);
//     call.Next().AppendOperand(index);
//     call.End(); // "Camera1.LookFromEntityNode( Head, 2.000 )"
//
// Without arguments the brackets close up, "FireMgr.RegisterSurfaces()", unless the form
// keeps both blanks, as the operation actions' do: "Console.Quit(  )".
class gcCallText {
public:
    enum gcEmptyForm {
        kClosedUp, // "()"
        kBlanks, // "(  )"
    };

    gcCallText(gcText& out, const char* verb, gcEmptyForm empty = kClosedUp);
    gcCallText(const gcCallText&) = delete;
    gcCallText& operator=(const gcCallText&) = delete;

    // The text to append the next argument to, after its separator.
    gcText& Next();
    // Closes the brackets.
    void End();

private:
    gcText& m_out;
    gcEmptyForm m_empty;
    int m_count = 0; // arguments begun
};
