#include "cFoundation/io/cXML.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/text/cParser.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/text/cStringBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The tags the pool's records show for the document's blocks.
constexpr const char* kSourceFile = "code/common/src/cFoundation/cXML";
constexpr const char* kTableSourceFile = "code/common/inc/cFoundation/cXML";
constexpr int kTableLine = 123;
constexpr int kAlignment = 16; // bytes

constexpr const char* kWhiteSpace = " \t\r\n";
constexpr int kNameSize = 80; // characters, terminator included
constexpr int kTextSize = 32768; // characters, terminator included
constexpr int kFirstRepeatRoom = 4; // slots

void* Take(cMemPool* pool, std::size_t size, const char* file, int line)
{
    if (pool != nullptr) {
        return pool->GetAllocator()->Malloc(unsigned(size), kAlignment, file, line);
    }
    return cGlobalNew(size, kAlignment);
}

// One entity after '&' at the parser's position, consumed; '&' itself when none stands
// there. The first name that matches wins: "&quot;amp;" is '"' followed by "amp;".
char ReadEntity(cParser& parser)
{
    static constexpr struct {
        const char* name;
        char character;
    } kEntities[] = {{"quot;", '"'}, {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}};
    for (const auto& entity : kEntities) {
        // The names start with different characters: at most one is worth trying.
        if (parser[0] == entity.name[0] && parser.Next(entity.name, nullptr, true)) {
            return entity.character;
        }
    }
    return '&';
}

// Characters up to the first that isStop takes (not consumed) or the end, into out (size
// characters, terminated); what does not fit is read and dropped. Returns the characters
// kept. cParser::ValueAny's rule, with a stop test the compiler sees.
template <typename IsStop>
int ReadValue(cParser& parser, char* out, int size, IsStop isStop, bool decodeEntities)
{
    int length = 0;
    for (char c = parser[0]; c != 0 && !isStop(c); c = parser[0]) {
        parser++;
        if (decodeEntities && c == '&') {
            c = ReadEntity(parser);
        }
        if (length < size - 1) {
            out[length++] = c;
        }
    }
    out[length] = 0;
    return length;
}

// Text up to stop or the end, entities decoded.
int ReadText(cParser& parser, char* out, int size, char stop)
{
    return ReadValue(parser, out, size, [stop](char c) { return c == stop; }, true);
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// parser.NextAny(mark, nullptr) for a mark of one character, without the search when the
// mark stands at the position, as it mostly does.
char MovePast(cParser& parser, const char* mark)
{
    if (parser[0] == mark[0]) {
        return parser++;
    }
    return parser.NextAny(mark, nullptr);
}

// The key of name: at most cXML::kMaxNameLength characters.
cXML::cXMLString MakeKey(const char* name)
{
    cXML::cXMLString key;
    cStrCopy(key.text, name, int(sizeof(key.text)));
    return key;
}

// Byte order of name, cut as its key would be, against a key.
int CompareWithKey(const char* name, const char* key)
{
    for (int i = 0; i < cXML::kMaxNameLength; ++i) {
        const unsigned char a = static_cast<unsigned char>(name[i]);
        const unsigned char b = static_cast<unsigned char>(key[i]);
        if (a != b || a == 0) {
            return int(a) - int(b);
        }
    }
    return 0;
}

// A hash of the first three characters: documents repeat few names many times, and these
// mostly tell them apart.
unsigned int HashStart(const char* name)
{
    unsigned int hash = 0;
    for (int i = 0; i < 3 && name[i] != 0; ++i) {
        hash = hash * 31 + static_cast<unsigned char>(name[i]);
    }
    return hash;
}

bool SameName(const char* a, const char* b)
{
    return cStrCompare(a, b, false) == 0;
}

// The most that reading a text can make, counted from its characters. Each element and
// each CDATA section takes a '<' of its own. Each attribute moves past the next '=' of the
// text wherever it stands; past the last '=' each one moves past a '"' instead, and one
// more may run into the end. Each text copies characters no other text copies.
struct cReadBound {
    uint64_t elements;
    uint64_t attributes;
    uint64_t texts;
    uint64_t characters; // in all texts, terminators not counted
};

// Texts of up to 4 G characters; longer ones are not carved.
cReadBound BoundRead(std::string_view text)
{
    uint32_t opens = 0;
    uint32_t equals = 0;
    for (const char c : text) { // one pass the compiler vectorises
        opens += c == '<' ? 1 : 0;
        equals += c == '=' ? 1 : 0;
    }
    const size_t lastEquals = text.rfind('=');
    const std::string_view tail = text.substr(lastEquals == std::string_view::npos ? 0 : lastEquals + 1);
    cReadBound bound;
    bound.elements = opens;
    bound.attributes = uint64_t(equals) + uint64_t(std::count(tail.begin(), tail.end(), '"')) + 1;
    bound.texts = bound.elements + bound.attributes;
    bound.characters = text.size();
    return bound;
}

// The most a request of `size` bytes takes from a block allocation: the pool's internal
// request size at kAlignment.
uint64_t CarvedSize(uint64_t size)
{
    return ((size + 15) & ~uint64_t(15)) - 4 + kAlignment;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Nodes

void* cXML::cNode::operator new(std::size_t size, cMemPool* pool, int line) noexcept
{
    return Take(pool, size, kSourceFile, line);
}

void cXML::cNode::operator delete(cNode* node, std::destroying_delete_t) noexcept
{
    const bool carved = node->m_bCarved;
    node->~cNode();
    if (!carved) {
        cGlobalDelete(node);
    }
}

cXML::cNode::~cNode()
{
    if (!m_bTextCarved) {
        cGlobalDelete(m_pText);
    }
}

bool cXML::cNode::SetText(const char* text)
{
    return StoreText(cMemPool::GetPoolFromPtr(this), text, cStrLength(text));
}

bool cXML::cNode::StoreText(cMemPool* pool, const char* text, int length)
{
    if (!m_bTextCarved) {
        cGlobalDelete(m_pText);
    }
    m_pText = nullptr;
    m_bTextCarved = false;
    if (length <= 0) {
        return true;
    }
    m_pText = static_cast<char*>(Take(pool, std::size_t(length) + 1, kSourceFile, __LINE__));
    if (m_pText == nullptr) {
        cLogError_("cXML: no room for a text of [%i] characters.", length);
        return false;
    }
    std::memcpy(m_pText, text, std::size_t(length));
    m_pText[length] = 0;
    return true;
}

void cXML::cNode::TranslateText(cStringBuffer& out) const
{
    if (m_pText == nullptr) {
        return;
    }
    const bool escapeQuote = m_type == cNodeType_Attribute;
    for (const char* p = m_pText; *p != 0; ++p) {
        switch (*p) {
        case '&': out << "&amp;"; break;
        case '<': out << "&lt;"; break;
        case '>': out << "&gt;"; break;
        case '"': escapeQuote ? out << "&quot;" : out << '"'; break;
        default: out << *p; break;
        }
    }
}

void cXML::cAttribute::ToString(cStringBuffer& out) const
{
    out << ' ' << GetName() << "=\"";
    TranslateText(out);
    out << '"';
}

cXML::cElement::~cElement()
{
    DeleteRing(m_pFirstChild);
    DeleteRing(m_pFirstAttribute);
}

void cXML::cElement::ToString(cStringBuffer& out) const
{
    out << '<' << GetName();
    if (const cAttribute* attribute = m_pFirstAttribute) {
        do {
            attribute->ToString(out);
            attribute = static_cast<const cAttribute*>(attribute->GetNext());
        } while (attribute != m_pFirstAttribute);
    }
    if (m_pFirstChild == nullptr && GetText() == nullptr) {
        out << "/>";
        return;
    }
    out << '>';
    TranslateText(out);
    if (const cElement* child = m_pFirstChild) {
        do {
            child->ToString(out);
            child = static_cast<const cElement*>(child->GetNext());
        } while (child != m_pFirstChild);
    }
    out << "</" << GetName() << '>';
}

// ---------------------------------------------------------------------------------------
// Name table: a red-black tree of keys that only grows until the document goes.

struct cXML::cTableNode {
    cXMLString key;
    cTableNode* parent;
    bool red;
    cTableNode* child[2]; // 0: smaller keys, 1: larger keys
};

const char* cXML::Intern(const char* name)
{
    const char*& recent = m_recentNames[HashStart(name) % kRecentNames];
    if (recent != nullptr && CompareWithKey(name, recent) == 0) {
        return recent;
    }
    recent = FindOrAddName(name);
    return recent;
}

const char* cXML::FindOrAddName(const char* name)
{
    cTableNode* parent = nullptr;
    int dir = 0;
    for (cTableNode* node = m_pTableRoot; node != nullptr; node = node->child[dir]) {
        const int order = CompareWithKey(name, node->key.text);
        if (order == 0) {
            return node->key.text;
        }
        parent = node;
        dir = order > 0 ? 1 : 0;
    }
    const cXMLString key = MakeKey(name);
    // The table outlives the chunk of a read under way.
    std::optional<cMemBlockSuspend> outsideChunk;
    if (m_carveBegin != 0) {
        outsideChunk.emplace(m_pPool);
    }
    void* const memory = Take(m_pPool, sizeof(cTableNode), kTableSourceFile, kTableLine);
    if (memory == nullptr) {
        cLogError_("cXML: no room to add the name [%s].", key.text);
        return nullptr;
    }
    cTableNode* const node = new (memory) cTableNode{key, parent, true, {nullptr, nullptr}};
    if (parent == nullptr) {
        m_pTableRoot = node;
    } else {
        parent->child[dir] = node;
    }
    ++m_nTableCount;
    BalanceAfterInsert(node);
    return node->key.text;
}

// Turns the subtree at node towards dir: its child on the other side takes its place.
void cXML::RotateTable(cTableNode* node, int dir)
{
    cTableNode* const pivot = node->child[1 - dir];
    node->child[1 - dir] = pivot->child[dir];
    if (pivot->child[dir] != nullptr) {
        pivot->child[dir]->parent = node;
    }
    pivot->parent = node->parent;
    if (node->parent == nullptr) {
        m_pTableRoot = pivot;
    } else {
        node->parent->child[node == node->parent->child[0] ? 0 : 1] = pivot;
    }
    pivot->child[dir] = node;
    node->parent = pivot;
}

void cXML::BalanceAfterInsert(cTableNode* node)
{
    while (node->parent != nullptr && node->parent->red) {
        cTableNode* parent = node->parent;
        cTableNode* const grand = parent->parent; // a red node is never the root
        const int side = parent == grand->child[0] ? 0 : 1;
        cTableNode* const uncle = grand->child[1 - side];
        if (uncle != nullptr && uncle->red) {
            parent->red = false;
            uncle->red = false;
            grand->red = true;
            node = grand;
            continue;
        }
        if (node == parent->child[1 - side]) {
            RotateTable(parent, side);
            node = parent;
            parent = node->parent;
        }
        parent->red = false;
        grand->red = true;
        RotateTable(grand, 1 - side);
    }
    m_pTableRoot->red = false;
}

void cXML::DeleteTable(cTableNode* node)
{
    if (node == nullptr) {
        return;
    }
    DeleteTable(node->child[0]);
    DeleteTable(node->child[1]);
    cGlobalDelete(node);
}

// ---------------------------------------------------------------------------------------
// Tree edits

// The head of a chunk that a read carved its nodes and texts from (see ReadCarved).
struct cXML::cChunk {
    cChunk* pPrevious;
};

cXML::cXML() : m_pPool(cMemPool::GetPoolFromPtr(this)) {}

cXML::~cXML()
{
    DeleteTopLevel();
    DeleteTable(m_pTableRoot);
}

void cXML::DeleteTopLevel()
{
    DeleteRing(m_pRoot);
    while (m_pChunks != nullptr) {
        cChunk* const chunk = m_pChunks;
        m_pChunks = chunk->pPrevious;
        cGlobalDelete(chunk); // the chunk's first carving: its start
    }
}

template <class T>
T* cXML::PopHead(T*& head)
{
    T* const node = head;
    head = node->m_pNext != node ? static_cast<T*>(node->m_pNext) : nullptr;
    node->m_pPrev->m_pNext = node->m_pNext;
    node->m_pNext->m_pPrev = node->m_pPrev;
    node->m_pNext = node;
    node->m_pPrev = node;
    return node;
}

// The ring is cut open first, so that no node is unlinked from neighbours about to go.
template <class T>
void cXML::DeleteRing(T*& head)
{
    T* node = head;
    head = nullptr;
    if (node == nullptr) {
        return;
    }
    node->m_pPrev->m_pNext = nullptr;
    while (node != nullptr) {
        T* const next = static_cast<T*>(node->m_pNext);
        delete node;
        node = next;
    }
}

template <class T>
void cXML::AppendToRing(T*& head, T* node)
{
    if (head == nullptr) {
        head = node;
        return;
    }
    node->m_pNext = head;
    node->m_pPrev = head->m_pPrev;
    head->m_pPrev->m_pNext = node;
    head->m_pPrev = node;
}

cXML::cElement* cXML::NewElement(const char* name, int line)
{
    const char* const interned = Intern(name);
    cElement* const element = interned != nullptr ? new (m_pPool, line) cElement(interned) : nullptr;
    if (element == nullptr) {
        m_bValid = false;
        return nullptr;
    }
    element->m_bCarved = IsCarved(element);
    return element;
}

cXML::cAttribute* cXML::NewAttribute(cElement* element, const char* name, const char* text, int length)
{
    const char* const interned = Intern(name);
    cAttribute* const attribute = interned != nullptr ? new (m_pPool, __LINE__) cAttribute(interned) : nullptr;
    if (attribute == nullptr) {
        m_bValid = false;
        return nullptr;
    }
    attribute->m_bCarved = IsCarved(attribute);
    if (!StoreText(attribute, text, length)) {
        delete attribute;
        return nullptr;
    }
    AppendToRing(element->m_pFirstAttribute, attribute);
    return attribute;
}

void cXML::LinkAtEnd(cElement* parent, cElement* child)
{
    AppendToRing(parent != nullptr ? parent->m_pFirstChild : m_pRoot, child);
}

// The room doubles when it is full, so that n repeats cost O(n) copies in all.
bool cXML::AddRepeat(cElement* element, cElement* repeat)
{
    cArray<cElement*>& slots = element->m_repeats;
    const int count = element->m_nRepeats;
    if (count == slots.GetSize()) {
        const int room = int(std::clamp<int64_t>(int64_t(count) * 2, kFirstRepeatRoom, cArray<cElement*>::kMaxSize));
        // The room is released on its own, so it never lies in the chunk of a read.
        std::optional<cMemBlockSuspend> outsideChunk;
        if (m_carveBegin != 0) {
            outsideChunk.emplace(m_pPool);
        }
        if (room > count) {
            slots.SetSize(room, nullptr);
        }
        if (slots.GetSize() == count) { // no more room to be had
            m_bValid = false;
            return false;
        }
    }
    slots[count] = repeat;
    element->m_nRepeats = count + 1;
    return true;
}

bool cXML::StoreText(cNode* node, const char* text, int length)
{
    if (!node->StoreText(m_pPool, text, length)) {
        m_bValid = false;
        return false;
    }
    node->m_bTextCarved = IsCarved(node->m_pText);
    return true;
}

void cXML::AddChild(cElement* parent, cElement* child)
{
    LinkAtEnd(parent, child);
    cElement* const first = parent->m_pFirstChild;
    if (first != child && first->GetName() == child->GetName()) {
        AddRepeat(first, child); // names are interned: equal names are one key
    }
}

// ---------------------------------------------------------------------------------------
// Reading

// Parses one document text into elements of its cXML. The buffers serve every level.
class cXML::cReader {
public:
    cReader(cXML& xml, const char* text) : m_xml(xml), m_parser(text, false) {}

    cElement* ReadDocument()
    {
        m_parser.Skip(kWhiteSpace);
        if (m_parser[0] == '<' && m_parser[1] == '?') {
            m_parser.Next("?>", nullptr, false);
        }
        return ReadElement(nullptr);
    }

private:
    cElement* ReadElement(cElement* parent)
    {
        m_parser.Skip(kWhiteSpace);
        if (MovePast(m_parser, "<") == 0) {
            SkipToEnd(); // nothing more to read
            return nullptr;
        }
        if (m_parser[0] == '/') {
            return nullptr; // the parent's closing tag
        }
        const bool markup = m_parser[0] == '!' || m_parser[0] == '?'; // what markup starts with
        if (markup && ReadMarkup(parent)) {
            return nullptr;
        }
        return ReadTag();
    }

    // A comment, CDATA section or processing instruction at the position, read; none
    // makes an element. False when none stands there.
    bool ReadMarkup(cElement* parent)
    {
        if (m_parser.Next("!--", nullptr, true)) {
            m_parser.Next("-->", nullptr, false);
            return true;
        }
        if (m_parser.Next("![CDATA[", nullptr, true)) {
            m_parser.Value(m_text, kTextSize, "]]>", nullptr);
            if (parent != nullptr) {
                m_xml.StoreText(parent, m_text, cStrLength(m_text));
            }
            return true;
        }
        if (m_parser.Next("?", nullptr, true)) {
            m_parser.Next("?>", nullptr, false);
            return true;
        }
        return false;
    }

    // An element's start tag, its attributes and its contents.
    cElement* ReadTag()
    {
        ReadValue(m_parser, m_name, kNameSize, [](char n) { return IsWhiteSpace(n) || n == '/' || n == '>'; }, false);
        m_parser.Skip(kWhiteSpace);
        cElement* const element = m_xml.NewElement(m_name, __LINE__);
        if (element == nullptr) {
            return nullptr;
        }
        ReadAttributes(element);
        const char tagEnd = m_parser[0];
        if (tagEnd == 0) {
            cLogError_("cXML: the start tag <%s> is not closed before the end of the text.", element->GetName());
            return element;
        }
        m_parser.Skip(kWhiteSpace);
        MovePast(m_parser, ">");
        if (tagEnd != '/') {
            ReadContents(element);
        }
        return element;
    }

    void ReadAttributes(cElement* element)
    {
        for (char c = m_parser[0]; c != '/' && c != '>' && c != 0; c = m_parser[0]) {
            ReadValue(m_parser, m_name, kNameSize, [](char n) { return IsWhiteSpace(n) || n == '='; }, false);
            m_parser.Skip(kWhiteSpace);
            MovePast(m_parser, "=");
            m_parser.Skip(kWhiteSpace);
            MovePast(m_parser, "\"");
            const int length = ReadText(m_parser, m_text, kTextSize, '"');
            m_xml.NewAttribute(element, m_name, m_text, length);
            m_parser.Skip(kWhiteSpace);
            MovePast(m_parser, "\"");
            m_parser.Skip(kWhiteSpace);
        }
    }

    void ReadContents(cElement* element)
    {
        m_parser.Skip(kWhiteSpace);
        const int length = ReadText(m_parser, m_text, kTextSize, '<');
        m_xml.StoreText(element, m_text, length);
        for (char c = m_parser[0]; c != 0 && c != '/'; c = m_parser[0]) {
            if (cElement* const child = ReadElement(element)) {
                m_xml.AddChild(element, child);
            }
        }
        m_parser.Skip(kWhiteSpace);
        MovePast(m_parser, ">");
    }

    void SkipToEnd() { m_parser.ValueAny(m_name, 1, "", nullptr); }

    cXML& m_xml;
    cParser m_parser;
    char m_name[kNameSize];
    char m_text[kTextSize];
};

// The chunk of the read is the start of one block allocation, sized by BoundRead: every
// node and text the read makes is carved from it, so a read of n nodes costs one
// allocation and freeing the tree one free. Name table entries and the room for repeats
// outlive single nodes and bypass the chunk.
cXML::cElement* cXML::ReadCarved(const char* text)
{
    const std::string_view view(text != nullptr ? text : "");
    if (m_pPool == nullptr || view.size() > cDynamicMemAllocator::kMaxBlockSize) {
        return cReader(*this, text).ReadDocument();
    }
    const cReadBound bound = BoundRead(view);
    // Text of n characters takes at most n + CarvedSize(1) bytes; the last term is the
    // carvings' own alignment.
    const uint64_t size = CarvedSize(sizeof(cChunk)) + bound.elements * CarvedSize(sizeof(cElement)) +
                          bound.attributes * CarvedSize(sizeof(cAttribute)) + bound.characters +
                          bound.texts * CarvedSize(1) + kAlignment;
    if (bound.elements == 0 || size > cDynamicMemAllocator::kMaxBlockSize) {
        return cReader(*this, text).ReadDocument();
    }
    cChunk* chunk = nullptr;
    cElement* parsed = nullptr;
    {
        cMemBlockAllocation block(m_pPool, unsigned(size), true);
        void* const start = block ? Take(m_pPool, sizeof(cChunk), kSourceFile, __LINE__) : nullptr;
        if (start != nullptr) {
            assert(start == block.GeData() && "a block's first carving is its start");
            chunk = new (start) cChunk{m_pChunks};
            m_carveBegin = reinterpret_cast<uintptr_t>(start);
            m_carveEnd = m_carveBegin + uintptr_t(size);
            parsed = cReader(*this, text).ReadDocument();
            m_carveBegin = 0;
            m_carveEnd = 0;
        }
    }
    if (chunk == nullptr) {
        return cReader(*this, text).ReadDocument(); // no chunk to be had: node by node
    }
    if (parsed == nullptr) {
        cGlobalDelete(chunk); // nothing of the read is left
        return nullptr;
    }
    m_pChunks = chunk;
    return parsed;
}

void cXML::FromFile(const char* path, bool merge)
{
    cFileHandle* const file = cFileSystem::Open(path);
    if (file == nullptr) {
        cLogWarn_("cXML: [%s] not found.", path != nullptr ? path : "(null)");
        m_bValid = false;
        return;
    }
    const unsigned int size = cFileSystem::GetSize(file);
    char* const text = static_cast<char*>(Take(m_pPool, std::size_t(size) + 1, kSourceFile, __LINE__));
    if (text == nullptr) {
        cLogError_("cXML: no room to read [%s] of [%u] bytes.", path, size);
        cFileSystem::Close(file);
        m_bValid = false;
        return;
    }
    const unsigned int length = cFileSystem::Read(file, text, size);
    cFileSystem::Close(file);
    text[length] = 0;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
    if (length > 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // UTF-16 little-endian: keep the low byte of each unit after the mark.
        const unsigned int units = (length - 2) / 2;
        for (unsigned int i = 0; i < units; ++i) {
            text[i] = text[2 + 2 * i];
        }
        text[units] = 0;
    }
    FromString(text, merge);
    cGlobalDelete(text);
}

void cXML::FromString(const char* text, bool merge)
{
    if (!merge) {
        DeleteTopLevel();
    }
    cElement* const parsed = ReadCarved(text);
    if (parsed == nullptr) {
        return;
    }
    if (m_pRoot == nullptr) {
        LinkAtEnd(nullptr, parsed);
        return;
    }
    while (parsed->m_pFirstChild != nullptr) {
        AddChild(m_pRoot, PopHead(parsed->m_pFirstChild));
    }
    delete parsed;
}

// ---------------------------------------------------------------------------------------
// Queries

namespace {

// The attribute filter of a step: [@name="value"]; false when it is not well formed.
bool ReadAttributeFilter(cParser& path, char* name, char* value)
{
    path.ValueAny(name, kNameSize, "=]", nullptr);
    if (!path.Next("=", nullptr, true) || !path.Next("\"", nullptr, true)) {
        return false;
    }
    ReadText(path, value, kTextSize, '"');
    return path.Next("\"", nullptr, true);
}

} // namespace

cXML::cNode* cXML::Find(const char* path, bool create)
{
    cParser parser(path, false);
    char name[kNameSize];
    char index[kNameSize];
    char attrName[kNameSize];
    char value[kTextSize];
    cElement* element = nullptr;
    do {
        parser.ValueAny(name, kNameSize, ".@[", nullptr);
        int stepIndex = 0;
        bool filtered = false;
        if (parser.Next("[", nullptr, true)) {
            if (parser.Next("@", nullptr, true)) {
                if (!ReadAttributeFilter(parser, attrName, value)) {
                    return nullptr;
                }
                filtered = true;
            } else {
                parser.ValueAny(index, kNameSize, "]", nullptr);
                stepIndex = cAtoI(index);
            }
            if (!parser.Next("]", nullptr, true)) {
                return nullptr;
            }
        }
        element = FindElement(element, name, stepIndex, filtered ? attrName : nullptr, value, create);
        if (element == nullptr) {
            return nullptr;
        }
    } while (parser.Next(".", nullptr, true));
    if (!parser.Next("@", nullptr, true)) {
        return element;
    }
    parser.ValueAny(name, kNameSize, "", nullptr);
    return FindAttribute(element, name, create);
}

const char* cXML::GetText(const char* path)
{
    const cNode* const node = Find(path, false);
    if (node == nullptr) {
        return nullptr;
    }
    return node->GetText() != nullptr ? node->GetText() : "";
}

bool cXML::SetText(const char* path, const char* text, bool create)
{
    cNode* const node = Find(path, create);
    if (node == nullptr) {
        return false;
    }
    return StoreText(node, text, cStrLength(text));
}

bool cXML::HasAttribute(const char* path)
{
    const cNode* const node = Find(path, false);
    return node != nullptr && node->GetType() == cNodeType_Attribute;
}

int cXML::NumElements(const char* path)
{
    const cNode* const node = Find(path, false);
    if (node == nullptr || node->GetType() != cNodeType_Element) {
        return 0;
    }
    return 1 + static_cast<const cElement*>(node)->m_nRepeats;
}

cXML::cElement* cXML::FindElement(cElement* parent, const char* name, int index, const char* attrName,
                                  const char* attrValue, bool create)
{
    if (index < 0) {
        return nullptr;
    }
    const cXMLString key = MakeKey(name);
    cElement*& head = parent != nullptr ? parent->m_pFirstChild : m_pRoot;
    cElement* found = nullptr;
    if (cElement* element = head) {
        do {
            if (SameName(element->GetName(), key.text)) {
                if (attrName == nullptr) {
                    found = element;
                    break;
                }
                const cAttribute* const attribute = FindAttribute(element, attrName, false);
                if (attribute != nullptr && SameName(attribute->GetText(), attrValue)) {
                    return element;
                }
            }
            element = static_cast<cElement*>(element->m_pNext);
        } while (element != head);
    }
    if (found != nullptr) {
        if (index == 0) {
            return found;
        }
        // Any element's repeats serve, not only the ring head's: elements made for an
        // index are listed in the repeats of the first one, wherever it stands.
        if (found->m_nRepeats >= index) {
            return found->m_repeats[index - 1];
        }
    }
    if (!create) {
        return nullptr;
    }
    // New elements at the end of the ring until the index exists.
    int missing = found == nullptr ? index + 1 : index - found->m_nRepeats;
    cElement* created = nullptr;
    for (; missing > 0; --missing) {
        created = NewElement(key.text, __LINE__);
        if (created == nullptr) {
            return nullptr;
        }
        if (found != nullptr && !AddRepeat(found, created)) {
            delete created;
            return nullptr;
        }
        LinkAtEnd(parent, created);
        if (found == nullptr) {
            found = created;
        }
    }
    if (created == nullptr) {
        return found;
    }
    if (attrName != nullptr && NewAttribute(created, attrName, attrValue, cStrLength(attrValue)) == nullptr) {
        return nullptr;
    }
    return created;
}

cXML::cAttribute* cXML::FindAttribute(cElement* element, const char* name, bool create)
{
    const cXMLString key = MakeKey(name);
    if (cAttribute* attribute = element->m_pFirstAttribute) {
        do {
            if (SameName(attribute->GetName(), key.text)) {
                return attribute;
            }
            attribute = static_cast<cAttribute*>(attribute->m_pNext);
        } while (attribute != element->m_pFirstAttribute);
    }
    return create ? NewAttribute(element, key.text, nullptr, 0) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Writing

int cXML::ToString(char* buffer, int size) const
{
    if (buffer == nullptr || size < 1) {
        return -1;
    }
    buffer[0] = 0;
    if (m_pRoot != nullptr) {
        cStringBuffer out(buffer, size);
        m_pRoot->ToString(out);
    }
    const int length = cStrLength(buffer);
    if (length >= size - 1) {
        buffer[0] = 0;
        return -1;
    }
    return length;
}
