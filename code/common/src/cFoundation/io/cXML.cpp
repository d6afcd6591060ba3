#include "cFoundation/io/cXML.h"

#include "cFoundation/container/cRedBlackTree.h"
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
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The tags the pool's records show for the document's blocks.
constexpr const char* kSourceFile = "code/common/src/cFoundation/cXML";
constexpr const char* kTableSourceFile = "code/common/inc/cFoundation/cXML";
constexpr int kTableLine = 123;
constexpr int kAlignment = 16; // bytes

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

// Character classes of the reader. The terminator ends every run.
enum : uint8_t {
    kSpace = 1,          // white space
    kTagNameEnd = 2,     // white space, '/', '>'
    kAttributeNameEnd = 4, // white space, '='
    kElementTextEnd = 8, // '<'
    kAttributeTextEnd = 16, // the double-quote character
    kEntityStart = 32,   // '&'
};

constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> classes{};
    classes[0] = kTagNameEnd | kAttributeNameEnd | kElementTextEnd | kAttributeTextEnd;
    for (const char c : {' ', '\t', '\r', '\n'}) {
        classes[uint8_t(c)] = kSpace | kTagNameEnd | kAttributeNameEnd;
    }
    classes['/'] = kTagNameEnd;
    classes['>'] = kTagNameEnd;
    classes['='] = kAttributeNameEnd;
    classes['<'] = kElementTextEnd;
    classes['"'] = kAttributeTextEnd;
    classes['&'] = kEntityStart;
    return classes;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

bool IsIn(char c, uint8_t classes)
{
    return (kClasses[uint8_t(c)] & classes) != 0;
}

// The first character from p on of one of the classes (the terminator at the latest).
const char* FindClass(const char* p, uint8_t classes)
{
    while (!IsIn(*p, classes)) {
        ++p;
    }
    return p;
}

const char* SkipWhiteSpace(const char* p)
{
    while (IsIn(*p, kSpace)) {
        ++p;
    }
    return p;
}

// name stands at p, which runs to its terminator.
bool StartsWith(const char* p, std::string_view name)
{
    for (const char c : name) {
        if (*p++ != c) { // the terminator differs from every character of a name
            return false;
        }
    }
    return true;
}

// The entity whose name follows an '&' at p, and past its name; '&' itself (p unmoved)
// when none stands there. The names start with different characters: at most one is
// worth trying, and the first that matches wins ("&quot;amp;" is '"' followed by "amp;").
char ReadEntity(const char*& p)
{
    static constexpr struct {
        std::string_view name;
        char character;
    } kEntities[] = {{"quot;", '"'}, {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}};
    for (const auto& entity : kEntities) {
        if (StartsWith(p, entity.name)) {
            p += entity.name.size();
            return entity.character;
        }
    }
    return '&';
}

// The text of [begin, end) with its entities decoded into out: at most capacity
// characters, the rest read and dropped; returns the characters written. No entity name
// holds a character that ends a text, so the text's end never falls inside one. Texts are
// mostly short: a loop of its own beats a call per run.
int DecodeText(const char* begin, const char* end, char* out, int capacity)
{
    char* o = out;
    char* const last = out + capacity;
    for (const char* p = begin; p < end && o < last;) {
        const char c = *p++;
        *o++ = c == '&' ? ReadEntity(p) : c;
    }
    return int(o - out);
}

// A fill of a text's room with a copy of the length characters at text.
auto CopyOf(const char* text, int length)
{
    return [text, length](char* out) {
        std::memcpy(out, text, size_t(length));
        return length;
    };
}

// The room a text of [begin, end) takes: it decodes to no more characters than it has.
int TextCapacity(const char* begin, const char* end)
{
    return int(std::min<ptrdiff_t>(end - begin, kTextSize - 1));
}

// A fill of a text's room with [begin, end) decoded.
auto Decoder(const char* begin, const char* end)
{
    return [begin, end](char* out) { return DecodeText(begin, end, out, TextCapacity(begin, end)); };
}

// name as the table knows it: at most cXML::kMaxNameLength characters.
std::string_view CutName(std::string_view name)
{
    return name.substr(0, std::min(name.size(), size_t(cXML::kMaxNameLength)));
}

// The key of name, cut.
cXML::cXMLString MakeKey(std::string_view name)
{
    name = CutName(name);
    cXML::cXMLString key;
    std::memcpy(key.text, name.data(), name.size());
    key.text[name.size()] = 0;
    return key;
}

// Byte order of a cut name against a key.
int CompareWithKey(std::string_view name, const char* key)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(name[i]);
        const unsigned char b = static_cast<unsigned char>(key[i]);
        if (a != b) {
            return int(a) - int(b); // a key's terminator orders before any character
        }
    }
    return -int(static_cast<unsigned char>(key[name.size()]));
}

// Documents repeat few names many times: their length and first, second and last
// characters mostly tell them apart, and take no loop. The multiplication spreads them
// over the high bits, which are kept.
unsigned int HashName(std::string_view name)
{
    if (name.empty()) {
        return 0;
    }
    const auto at = [name](size_t i) { return uint32_t(static_cast<unsigned char>(name[i])); };
    const uint32_t word = uint32_t(name.size()) | at(0) << 8 | at(name.size() > 1 ? 1 : 0) << 16 |
                          at(name.size() - 1) << 24;
    return (word * 0x9E3779B1u) >> 24;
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
    // One pass the compiler vectorises: byte-wide counts over runs short enough that they
    // cannot wrap.
    constexpr size_t kRun = 255; // characters
    uint32_t opens = 0;
    uint32_t equals = 0;
    for (size_t start = 0; start < text.size(); start += kRun) {
        const std::string_view run = text.substr(start, kRun);
        uint8_t runOpens = 0;
        uint8_t runEquals = 0;
        for (const char c : run) {
            runOpens += c == '<' ? 1 : 0;
            runEquals += c == '=' ? 1 : 0;
        }
        opens += runOpens;
        equals += runEquals;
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
//
// The member functions a read calls per node are inline, and used in this file only: a
// call between exported functions of the shared library would go through its procedure
// table and could not be inlined.

inline void* cXML::cNode::operator new(std::size_t size, cMemPool* pool, int line, std::size_t tail) noexcept
{
    return Take(pool, size + tail, kSourceFile, line);
}

inline void* cXML::cNode::operator new(std::size_t size, cXML& document, int line, std::size_t tail) noexcept
{
    return document.TakeRoom(size + tail, line);
}

void cXML::cNode::operator delete(cNode* node, std::destroying_delete_t) noexcept
{
    const bool carved = node->m_pChunkOwner != nullptr;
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
    const int length = cStrLength(text);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    const bool stored = StoreText(
        length, [pool](std::size_t bytes) { return Take(pool, bytes, kSourceFile, __LINE__); }, CopyOf(text, length));
    if (m_pText != nullptr && m_pChunkOwner != nullptr) {
        m_pChunkOwner->m_bTreeHoldsBlocks = true; // a text of its own in a carved node
    }
    return stored;
}

template <typename Room, typename Fill>
bool cXML::cNode::StoreText(int capacity, Room takeRoom, Fill fill)
{
    if (!m_bTextCarved) {
        cGlobalDelete(m_pText);
    }
    m_pText = nullptr;
    m_bTextCarved = false;
    if (capacity <= 0) {
        return true;
    }
    m_pText = static_cast<char*>(takeRoom(std::size_t(capacity) + 1));
    if (m_pText == nullptr) {
        cLogError_("cXML: no room for a text of [%i] characters.", capacity);
        return false;
    }
    m_pText[fill(m_pText)] = 0;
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

inline const char* cXML::Intern(std::string_view name)
{
    name = CutName(name);
    const char*& recent = m_recentNames[HashName(name) % kRecentNames];
    if (recent != nullptr && CompareWithKey(name, recent) == 0) {
        return recent;
    }
    recent = FindOrAddName(name);
    return recent;
}

const char* cXML::FindOrAddName(std::string_view name)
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
    // The table outlives the chunk of a read under way: it never takes room there (the read
    // keeps the chunk's block suspended).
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
    cRedBlackTree<cTableNode>::BalanceAfterInsert(&m_pTableRoot, node);
    return node->key.text;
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
    if (m_bTreeHoldsBlocks) {
        DeleteRing(m_pRoot);
    } else {
        // Every node and text lies in a chunk; the destructors would only release the
        // rooms for repeats.
        for (cElement* owner = m_pRoomOwners; owner != nullptr; owner = owner->m_pNextRoomOwner) {
            owner->m_repeats.Clear();
        }
        m_pRoot = nullptr;
    }
    m_pRoomOwners = nullptr;
    m_bTreeHoldsBlocks = false;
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

inline void cXML::Adopt(cNode* node)
{
    if (IsCarved(node)) {
        node->m_pChunkOwner = this;
    } else {
        m_bTreeHoldsBlocks = true;
    }
}

inline cXML::cElement* cXML::NewElement(std::string_view name, int line)
{
    const char* const interned = Intern(name);
    cElement* const element = interned != nullptr ? new (*this, line, 0) cElement(interned) : nullptr;
    if (element == nullptr) {
        m_bValid = false;
        return nullptr;
    }
    Adopt(element);
    return element;
}

template <typename Fill>
cXML::cAttribute* cXML::NewAttribute(cElement* element, std::string_view name, int capacity, Fill fill)
{
    const char* const interned = Intern(name);
    const std::size_t room = capacity > 0 ? std::size_t(capacity) + 1 : 0;
    cAttribute* const attribute = interned != nullptr ? new (*this, __LINE__, room) cAttribute(interned) : nullptr;
    if (attribute == nullptr) {
        if (interned != nullptr) {
            cLogError_("cXML: no room for an attribute with a text of [%i] characters.", capacity);
        }
        m_bValid = false;
        return nullptr;
    }
    Adopt(attribute);
    if (capacity > 0) {
        char* const text = reinterpret_cast<char*>(attribute + 1);
        text[fill(text)] = 0;
        attribute->m_pText = text;
        attribute->m_bTextCarved = true; // goes with the attribute's block
    }
    AppendToRing(element->m_pFirstAttribute, attribute);
    return attribute;
}

cXML::cAttribute* cXML::NewAttribute(cElement* element, std::string_view name, const char* text, int length)
{
    return NewAttribute(element, name, length, CopyOf(text, length));
}

inline void cXML::LinkAtEnd(cElement* parent, cElement* child)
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
        // The room is released on its own: it never lies in the chunk of a read, whose block
        // the read keeps suspended.
        if (room > count) {
            slots.SetSize(room, nullptr);
        }
        if (slots.GetSize() == count) { // no more room to be had
            m_bValid = false;
            return false;
        }
        if (count == 0) { // the first room: listed, as the rooms outlive a tree without blocks
            element->m_pNextRoomOwner = m_pRoomOwners;
            m_pRoomOwners = element;
        }
    }
    slots[count] = repeat;
    element->m_nRepeats = count + 1;
    return true;
}

bool cXML::StoreText(cNode* node, const char* text, int length)
{
    return FillText(node, length, CopyOf(text, length));
}

template <typename Fill>
bool cXML::FillText(cNode* node, int capacity, Fill fill)
{
    if (!node->StoreText(capacity, [this](std::size_t bytes) { return TakeRoom(bytes, __LINE__); }, fill)) {
        m_bValid = false;
        return false;
    }
    node->m_bTextCarved = IsCarved(node->m_pText);
    if (node->m_pText != nullptr && !node->m_bTextCarved) {
        m_bTreeHoldsBlocks = true;
    }
    return true;
}

inline void cXML::AddChild(cElement* parent, cElement* child)
{
    LinkAtEnd(parent, child);
    cElement* const first = parent->m_pFirstChild;
    if (first != child && first->GetName() == child->GetName()) {
        AddRepeat(first, child); // names are interned: equal names are one key
    }
}

// ---------------------------------------------------------------------------------------
// Reading

// Parses one document text into elements of its cXML. Runs of characters are scanned
// with a pointer; markup, which comes seldom, goes through cParser.
class cXML::cReader {
public:
    cReader(cXML& xml, const char* text) : m_xml(xml), m_p(text != nullptr ? text : "") {}

    cElement* ReadDocument()
    {
        m_p = SkipWhiteSpace(m_p);
        if (m_p[0] == '<' && m_p[1] == '?') {
            Parse([](cParser& parser) { return parser.Next("?>", nullptr, false); });
        }
        return ReadElement(nullptr);
    }

private:
    // Runs a step of a parser that stands at the position, and moves to where it stops.
    template <typename Step>
    bool Parse(Step step)
    {
        cParser parser(m_p, false);
        const bool result = step(parser);
        m_p = parser.GetCurrent();
        return result;
    }

    // Past the next mark from the position on (cParser::NextAny for one character);
    // false, unmoved, when none follows.
    bool MovePast(char mark)
    {
        if (*m_p == mark) {
            ++m_p;
            return true;
        }
        const char* found = m_p;
        while (*found != mark && *found != 0) { // mostly a few characters on
            ++found;
        }
        if (*found == 0) {
            return false;
        }
        m_p = found + 1;
        return true;
    }

    // The characters up to the first of the classes (or the end), moved past.
    std::string_view ReadRun(uint8_t endClasses)
    {
        const char* const begin = m_p;
        m_p = FindClass(m_p, endClasses);
        return {begin, size_t(m_p - begin)};
    }

    // Where the text from the position ends: at the first character of endClasses.
    const char* FindTextEnd(uint8_t endClasses) const
    {
        const char* const p = FindClass(m_p, endClasses | kEntityStart);
        return *p == '&' ? FindClass(p, endClasses) : p;
    }

    cElement* ReadElement(cElement* parent)
    {
        m_p = SkipWhiteSpace(m_p);
        if (!MovePast('<')) {
            m_p += std::strlen(m_p); // nothing more to read
            return nullptr;
        }
        if (*m_p == '/') {
            return nullptr; // the parent's closing tag
        }
        const bool markup = *m_p == '!' || *m_p == '?'; // what markup starts with
        if (markup && ReadMarkup(parent)) {
            return nullptr;
        }
        return ReadTag();
    }

    // A comment, CDATA section or processing instruction at the position, read; none
    // makes an element. False when none stands there.
    bool ReadMarkup(cElement* parent)
    {
        if (Parse([](cParser& parser) { return parser.Next("!--", nullptr, true); })) {
            Parse([](cParser& parser) { return parser.Next("-->", nullptr, false); });
            return true;
        }
        if (Parse([](cParser& parser) { return parser.Next("![CDATA[", nullptr, true); })) {
            const char* const begin = m_p;
            const char* const end = std::strstr(m_p, "]]>");
            m_p = end != nullptr ? end + 3 : m_p + std::strlen(m_p);
            if (parent != nullptr) {
                const char* const textEnd = end != nullptr ? end : m_p;
                const int length = TextCapacity(begin, textEnd);
                m_xml.FillText(parent, length, CopyOf(begin, length));
            }
            return true;
        }
        if (Parse([](cParser& parser) { return parser.Next("?", nullptr, true); })) {
            Parse([](cParser& parser) { return parser.Next("?>", nullptr, false); });
            return true;
        }
        return false;
    }

    // An element's start tag, its attributes and its contents.
    cElement* ReadTag()
    {
        const std::string_view name = ReadRun(kTagNameEnd);
        if (name.empty()) {
            // No element: one without a name would be written back as "</>", a closing tag.
            cLogWarn_("cXML: a tag without a name is skipped.");
            if (!MovePast('>')) {
                m_p += std::strlen(m_p);
            }
            return nullptr;
        }
        m_p = SkipWhiteSpace(m_p);
        cElement* const element = m_xml.NewElement(name, __LINE__);
        if (element == nullptr) {
            return nullptr;
        }
        ReadAttributes(element);
        const char tagEnd = *m_p;
        if (tagEnd == 0) {
            cLogError_("cXML: the start tag <%s> is not closed before the end of the text.", element->GetName());
            return element;
        }
        MovePast('>');
        if (tagEnd != '/') {
            ReadContents(element);
        }
        return element;
    }

    void ReadAttributes(cElement* element)
    {
        for (char c = *m_p; c != '/' && c != '>' && c != 0; c = *m_p) {
            const std::string_view name = ReadRun(kAttributeNameEnd);
            m_p = SkipWhiteSpace(m_p);
            MovePast('=');
            m_p = SkipWhiteSpace(m_p);
            MovePast('"');
            const char* const begin = m_p;
            m_p = FindTextEnd(kAttributeTextEnd);
            m_xml.NewAttribute(element, name, TextCapacity(begin, m_p), Decoder(begin, m_p));
            m_p = SkipWhiteSpace(m_p);
            MovePast('"');
            m_p = SkipWhiteSpace(m_p);
        }
    }

    void ReadContents(cElement* element)
    {
        m_p = SkipWhiteSpace(m_p);
        const char* const begin = m_p;
        m_p = FindTextEnd(kElementTextEnd);
        m_xml.FillText(element, TextCapacity(begin, m_p), Decoder(begin, m_p));
        for (char c = *m_p; c != 0 && c != '/'; c = *m_p) {
            if (cElement* const child = ReadElement(element)) {
                m_xml.AddChild(element, child);
            }
        }
        m_p = SkipWhiteSpace(m_p);
        MovePast('>');
    }

    cXML& m_xml;
    const char* m_p; // the position; never past the terminator
};

inline void* cXML::TakeRoom(std::size_t size, int line)
{
    if (m_carveNext != 0) {
        const uintptr_t place = (m_carveNext + (kAlignment - 1)) & ~uintptr_t(kAlignment - 1);
        if (place + size <= m_carveEnd) {
            m_carveNext = place + size;
            return reinterpret_cast<void*>(place);
        }
        cLogWarn_("cXML: the block allocation of a read is full; [%u] bytes taken outside it.", unsigned(size));
    }
    return Take(m_pPool, size, kSourceFile, line);
}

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
            // The chunk is the read's own from here: it carves it itself (TakeRoom), and
            // whatever else takes memory meanwhile gets it from the pool's free lists.
            const cMemBlockSuspend carvedHere(m_pPool);
            m_carveBegin = reinterpret_cast<uintptr_t>(start);
            m_carveEnd = m_carveBegin + uintptr_t(size);
            m_carveNext = m_carveBegin + sizeof(cChunk);
            parsed = cReader(*this, text).ReadDocument();
            m_carveBegin = 0;
            m_carveEnd = 0;
            m_carveNext = 0;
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
    const char* const begin = path.GetCurrent();
    const char* const end = begin + std::strcspn(begin, "\"");
    value[DecodeText(begin, end, value, kTextSize - 1)] = 0;
    path = cParser(end, false);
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
    const cXMLString key = MakeKey(name != nullptr ? name : "");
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
    const cXMLString key = MakeKey(name != nullptr ? name : "");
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
