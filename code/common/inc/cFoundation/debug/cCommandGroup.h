#pragma once

// cCommandGroup: a named group of console commands, found by name and completed from a
// prefix in both directions. The groups live in a static array of 32 and form a ring in
// order of name, as do the commands of each group; names are compared without regard to
// ASCII case. Groups are made and searched on the main thread; making one during static
// initialisation is safe, since the array needs no constructor to run.

class cCommand;

class cCommandGroup {
public:
    static constexpr int kMaxGroups = 32;

    // The group of that name, or a new group linked in at its place in the ring; null
    // (and logged) when all 32 are in use. The name is not copied.
    static cCommandGroup* FindOrCreate(const char* name);

    // Links the command into the ring at its place by name, after any of the same name.
    void AddCommand(cCommand* command);

    const char* GetName() const { return m_name; }

    // Completion: the first name that begins with prefix (compared over the prefix's
    // length without regard to ASCII case; a null or empty prefix matches only an empty
    // name), searched around the ring from the one after `after` (or before `before`),
    // that one itself excluded, wrapping at the end. Without `after` the search begins
    // at the first group; without `before` it begins at the first and goes on with the
    // last. Null when nothing matches.
    static const cCommandGroup* FindNext(const char* prefix, const cCommandGroup* after);
    static const cCommandGroup* FindPrev(const char* prefix, const cCommandGroup* before);
    // The same over the group's commands.
    const cCommand* FindNextCommand(const char* prefix, const cCommand* after) const;
    const cCommand* FindPrevCommand(const char* prefix, const cCommand* before) const;

private:
    constexpr cCommandGroup() = default;

    // The rings of groups and of commands share these: Node is cCommandGroup or cCommand.
    template <typename Node>
    static void LinkSorted(Node*& ioFirst, Node* node);
    template <typename Node>
    static const Node* FindInRing(const Node* first, const Node* anchor, const char* prefix, bool forward);

    const char* m_name = nullptr; // not copied
    cCommandGroup* m_prev = nullptr; // ring of groups, in order of name
    cCommandGroup* m_next = nullptr;
    cCommand* m_firstCommand = nullptr; // the first of the ring of commands, or null

    static cCommandGroup s_groups[kMaxGroups];
    static int s_nGroups; // groups of s_groups in use
    static cCommandGroup* s_pFirstGroup; // the group whose name sorts first, or null
};
