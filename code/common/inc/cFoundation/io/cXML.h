#pragma once

// cXML: a small XML document. Parses a file or a text into a tree of elements and
// attributes, answers dotted-path queries ("a.b[1].c[@id=\"x\"]@name"), creates missing
// elements and attributes on request and writes the tree back as compact text. Element
// and attribute names are interned in the document's name table, so every node points at
// one shared copy of its name.
//
// Every node, text and table entry lives in the pool that holds the cXML object; a cXML
// outside every pool takes them from the system heap. A read carves its nodes and texts
// from one block allocation of that pool, a chunk the document frees when its tree goes;
// edits allocate one by one. One thread at a time; not copied.

#include "cFoundation/container/cArray.h"

#include <cstdint>
#include <new>
#include <string_view>

class cMemPool;
class cParser;
template <typename Char>
class cStringBufferT;
using cStringBuffer = cStringBufferT<char>;

class cXML {
public:
    enum cNodeType : int {
        cNodeType_Element = 0,
        cNodeType_Attribute = 1,
    };

    // Names are known by at most their first kMaxNameLength characters: longer names are
    // cut, in documents and in queries alike.
    static constexpr int kMaxNameLength = 31; // characters

    class cNode {
    public:
        virtual ~cNode();
        cNode(const cNode&) = delete;
        cNode& operator=(const cNode&) = delete;

        // Memory from `pool`, or from the system heap for null, with `tail` bytes after the
        // node; null when refused.
        static void* operator new(std::size_t size, cMemPool* pool, int line, std::size_t tail) noexcept;
        // The same from document's read under way: its chunk while room lasts, else its pool.
        static void* operator new(std::size_t size, cXML& document, int line, std::size_t tail) noexcept;
        // Destroys the node; its memory goes back unless it was carved from a chunk, which
        // its document frees whole.
        static void operator delete(cNode* node, std::destroying_delete_t) noexcept;
        static void operator delete(void*, cMemPool*, int, std::size_t) noexcept {}
        static void operator delete(void*, cXML&, int, std::size_t) noexcept {}

        cNodeType GetType() const { return m_type; }
        const char* GetName() const { return m_pName; }
        // Null for no text.
        const char* GetText() const { return m_pText; }
        cNode* GetNext() const { return m_pNext; }

        // Releases the old text; null or "" leaves none (true); otherwise stores a copy in
        // the pool that holds the node (false when that fails).
        bool SetText(const char* text);
        // Appends the text with the writer's escapes ('"' only in attribute texts).
        void TranslateText(cStringBuffer& out) const;

    protected:
        cNode(cNodeType type, const char* name) : m_type(type), m_pName(name) {}

    private:
        friend class cXML;

        // Releases the old text; with capacity > 0 takes room for that many characters from
        // takeRoom(bytes) and lets fill write them (it returns how many it wrote).
        template <typename Room, typename Fill>
        bool StoreText(int capacity, Room takeRoom, Fill fill);

        cNodeType m_type;
        // The text is no block of its own: it lies in a chunk or in the node's own block.
        bool m_bTextCarved = false;
        cXML* m_pChunkOwner = nullptr; // the document whose chunk holds the node; null: a block of its own
        const char* m_pName; // the name table's key
        char* m_pText = nullptr; // owned; in the node's pool
        cNode* m_pNext = this; // ring of siblings
        cNode* m_pPrev = this;
    };

    class cAttribute : public cNode {
    public:
        explicit cAttribute(const char* name) : cNode(cNodeType_Attribute, name) {}
        // ' name="text"'.
        void ToString(cStringBuffer& out) const;
    };

    class cElement : public cNode {
    public:
        explicit cElement(const char* name) : cNode(cNodeType_Element, name) {}
        // Deletes every child and attribute of its rings.
        ~cElement() override;

        cAttribute* GetFirstAttribute() const { return m_pFirstAttribute; }
        cElement* GetFirstChild() const { return m_pFirstChild; }
        // The later children of the same parent that carry this element's name, in
        // document order: 0 <= index < GetNumRepeats().
        int GetNumRepeats() const { return m_nRepeats; }
        cElement* GetRepeat(int index) const { return m_repeats[index]; }

        void ToString(cStringBuffer& out) const;

    private:
        friend class cXML;

        cAttribute* m_pFirstAttribute = nullptr; // ring head, in document order
        cElement* m_pFirstChild = nullptr; // ring head, in document order
        // Room for the repeats grows by doubling: the first m_nRepeats slots are used,
        // the rest are null.
        cArray<cElement*> m_repeats;
        int m_nRepeats = 0;
        cElement* m_pNextRoomOwner = nullptr; // the document's list of elements with room for repeats
    };

    // A key of the name table, ordered by exact byte comparison.
    struct cXMLString {
        char text[kMaxNameLength + 1];
    };

    cXML();
    ~cXML();
    cXML(const cXML&) = delete;
    cXML& operator=(const cXML&) = delete;

    // Reads the file (UTF-16 little-endian with its byte-order mark is reduced to its low
    // bytes) and parses it as FromString does.
    void FromFile(const char* path, bool merge);
    // Without merge the old tree goes first; with merge into an existing root, the children
    // of the text's root element are added to the root.
    void FromString(const char* text, bool merge);

    // Dotted path of element steps, each with an optional "[index]" or "[@name=\"value\"]",
    // optionally ending in "@attribute". Null when nothing matches (and create is false or
    // fails).
    cNode* Find(const char* path, bool create);
    // "" for a node without text, null for no node.
    const char* GetText(const char* path);
    bool SetText(const char* path, const char* text, bool create);
    bool HasAttribute(const char* path);
    // 0 when the path names no element, else 1 plus the found element's repeats.
    int NumElements(const char* path);

    // parent null: the top-level elements. attrName null: no attribute filter.
    cElement* FindElement(cElement* parent, const char* name, int index, const char* attrName,
                          const char* attrValue, bool create);
    cAttribute* FindAttribute(cElement* element, const char* name, bool create);

    // Writes the root element into buffer (size characters); returns the length, or -1 with
    // an empty buffer when the text needs size - 1 characters or more.
    int ToString(char* buffer, int size) const;

    // False once a read, parse or edit failed for lack of memory or file.
    bool IsValid() const { return m_bValid; }
    cElement* GetRoot() const { return m_pRoot; }

private:
    static constexpr int kRecentNames = 64; // keys the name table remembers for quick lookup

    struct cTableNode;
    struct cChunk;
    class cReader;

    // The table's key for name (cut to kMaxNameLength); null when out of memory.
    const char* Intern(std::string_view name);
    // Intern without the recent keys: the table's walk, and a new entry when it fails.
    const char* FindOrAddName(std::string_view name);
    void DeleteTable(cTableNode* node);

    cElement* NewElement(std::string_view name, int line);
    // The attribute's text lies in the attribute's own block: fill writes at most capacity
    // characters there and returns how many it wrote.
    template <typename Fill>
    cAttribute* NewAttribute(cElement* element, std::string_view name, int capacity, Fill fill);
    cAttribute* NewAttribute(cElement* element, std::string_view name, const char* text, int length);
    // Tells the node apart as carved or as a block of its own.
    void Adopt(cNode* node);
    void AddChild(cElement* parent, cElement* child);
    // Appends to the ring of the parent's children (or the top-level elements).
    void LinkAtEnd(cElement* parent, cElement* child);
    bool AddRepeat(cElement* element, cElement* repeat);
    // Stores a copy of text as the node's text; false (and not valid) when out of memory.
    bool StoreText(cNode* node, const char* text, int length);
    // StoreText with the characters written by fill, as cNode::StoreText.
    template <typename Fill>
    bool FillText(cNode* node, int capacity, Fill fill);
    // Deletes every top-level element, then the chunks they were carved from. A tree that
    // holds no block of its own but the rooms for repeats goes without visiting its nodes.
    void DeleteTopLevel();

    // Reads text into a tree whose nodes and texts are carved from one chunk sized for
    // the text, kept in the chunk list; without a chunk the nodes are allocated one by one.
    cElement* ReadCarved(const char* text);
    // Room for a node or text of the read under way: carved from its chunk while room lasts
    // (the read keeps the chunk's block suspended and carves it itself), else from the pool.
    void* TakeRoom(std::size_t size, int line);
    // p lies in the chunk of the read under way.
    bool IsCarved(const void* p) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(p);
        return address >= m_carveBegin && address < m_carveEnd;
    }
    // Rings of siblings: head is the first node, head's previous the last.
    template <class T>
    static T* PopHead(T*& head);
    template <class T>
    static void AppendToRing(T*& head, T* node);
    // Deletes every node of the ring and leaves head null.
    template <class T>
    static void DeleteRing(T*& head);

    cElement* m_pRoot = nullptr;
    bool m_bValid = true;
    cTableNode* m_pTableRoot = nullptr;
    int m_nTableCount = 0;
    const char* m_recentNames[kRecentNames] = {}; // keys of the table, by a hash of their names
    cMemPool* m_pPool; // the pool that holds this object; null for the system heap
    cChunk* m_pChunks = nullptr; // the newest chunk of the tree; each links to the one before
    cElement* m_pRoomOwners = nullptr; // the elements of the tree with room for repeats
    // Some node of the tree, or its text, is a block of its own: deleting the tree visits
    // every node. Cleared when the tree goes.
    bool m_bTreeHoldsBlocks = false;
    uintptr_t m_carveBegin = 0; // the chunk of the read under way; 0 otherwise
    uintptr_t m_carveEnd = 0;
    uintptr_t m_carveNext = 0; // where the read's next node or text goes in its chunk
};
