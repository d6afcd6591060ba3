#pragma once

// cCommand: the base of a named console command. Constructing one registers it in its
// group (cCommandGroup), where a console finds it by name and runs it with the rest of
// the typed line through Execute. A command stays registered for the life of the
// process, so it must live as long: make commands static objects. Commands are made and
// run on the main thread.

#include "cFoundation/text/cParser.h"

class cCommandGroup;
class cStr;

class cCommand {
public:
    // Registers the command in the group of that name, made when missing. Neither text
    // is copied: both must outlive the command.
    cCommand(const char* group, const char* name);
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;

    // The virtual operations are declared in their slot order: the destructor, Run.

    // Does not unregister the command.
    virtual ~cCommand() = default;

    // Runs the command on the argument text (null: none), which Run reads through the
    // Parse operations.
    void Execute(const char* arguments) const;

    const char* GetName() const { return m_name; }

protected:
    // The command's action.
    virtual void Run() const = 0;

    // Each reads the token at the argument cursor, then moves the cursor past the rest
    // of the token (up to the next blank) and the blanks after it.

    // The token as C's scanf "%i" reads it (decimal, hexadecimal after "0x", octal after
    // a leading 0); value keeps its content when no number can be read.
    void ParseInt(int* value) const;
    // The same with scanf "%f".
    void ParseFloat(float* value) const;
    // The text up to the next blank, or, after a double quote, up to the next double
    // quote (which is passed over) or the end; cut to 255 characters. value is set only
    // when that text is not empty.
    void ParseString(cStr* value) const;

private:
    friend class cCommandGroup; // links the command into its ring

    void SkipToken() const;

    const char* m_name; // not copied
    mutable cParser m_arguments{"", false}; // at the argument text not yet parsed
    cCommand* m_prev = nullptr; // ring of the group's commands, in order of name
    cCommand* m_next = nullptr;
    cCommandGroup* m_group; // null when no group could be made
};
