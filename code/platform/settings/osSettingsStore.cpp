/*
 * Serves registry-like keys from an in-memory copy of each product's settings file. OpenKey turns
 * a path into a key of names and a file, reloads that file and saves it if anything was made;
 * later calls lead the key back to its node through FindNode, using the copy last loaded. Writes
 * and deletions pass through Change, which edits the node and commits the whole document. The
 * private helpers that touch documents expect m_lock to be held already, as the mutex is not
 * recursive, and the node pointers they return last only until the next reload or edit.
 */
#include "settings/osSettingsStore.h"

#include "settings/osSettingsFile.h"
#include "settings/osSettingsReport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

// Not constinit: libstdc++ 12's std::string is not a constant initialiser for clang. The
// store reads the root only through its calls, which no static initialiser makes.
const osSettingsKey osSettingsUserRoot {};

namespace {

constexpr char kStorePathSeparator = '\\';
constexpr size_t kProductDepth = 3; // "Software", the company, the title
constexpr const char* kSoftware = "Software";
constexpr const char* kFileName = "settings.reg";

std::string NameOf(const char* name)
{
    // A std::string cannot be built from a null pointer, so null becomes the empty name.
    return name != nullptr ? name : "";
}

// Splits a key path into its names; false when one of them is empty.
bool SplitPath(const char* path, std::vector<std::string>* outNames)
{
    if (path == nullptr || *path == '\0') {
        return true;
    }
    // The ++start steps over the separator that ended the last name. "A\B" gives A and B; a
    // leading, trailing or doubled separator leaves an empty name and fails, with the names found
    // so far still in outNames.
    for (const char* start = path;; ++start) {
        const char* end = start;
        while (*end != '\0' && *end != kStorePathSeparator) {
            ++end;
        }
        if (end == start) {
            return false;
        }
        outNames->emplace_back(start, end);
        if (*end == '\0') {
            return true;
        }
        start = end;
    }
}

std::string JoinPath(const std::vector<std::string>& names)
{
    std::string path;
    for (const std::string& name : names) {
        if (!path.empty()) {
            path += kStorePathSeparator;
        }
        path += name;
    }
    return path;
}

bool IsProductPath(const std::vector<std::string>& path)
{
    // "Software\C\T" passes, "Software\C" does not. Whether company and title can name folders is
    // left to GetProductFile.
    return path.size() >= kProductDepth && osSettingsNode::SameName(path[0], kSoftware);
}

// A company or title becomes one folder of its own below the settings root: no '/' in it,
// not ".", and no ".." between backslashes nor a leading one, which a path would climb by.
bool IsFolderName(const std::string& name)
{
    if (name == "." || name.find('/') != std::string::npos || name.starts_with('\\')) {
        return false;
    }
    // Tests each piece between backslashes: "a\..\b" is refused for its middle piece, while
    // "a\..b" passes.
    for (size_t start = 0;;) {
        const size_t end = name.find('\\', start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Key names match without regard to case, folder names do not: an existing folder whose
// name differs only in case stands for the name.
std::string FindFolderName(const std::string& parent, const std::string& name)
{
    // The exact spelling wins, so the parent is scanned only without it. When nothing matches or
    // the parent cannot be listed, name comes back as given, for MakeFolders to create later.
    if (IsFolder(parent + '/' + name)) {
        return name;
    }
    std::string found = name;
    if (DIR* folder = opendir(parent.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            if (osSettingsNode::SameName(entry->d_name, name) && IsFolder(parent + '/' + entry->d_name)) {
                found = entry->d_name;
                break;
            }
        }
        closedir(folder);
    }
    return found;
}

// Makes the folder and its missing parents, readable by the user only.
bool MakeFolders(const std::string& folder)
{
    // Searching from 1 skips a leading '/': "/a/b" makes "/a", then "/a/b", where find returns
    // npos and substr takes the whole path.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            osSettingsReport(osSettingsReportKind::Error, "osSettingsStore: folder [%s] cannot be made: %s.", part.c_str(),
                strerror(errno));
            return false;
        }
        if (end == std::string::npos) {
            // mkdir also gives EEXIST for a plain file of that name, so the last part must still
            // prove to be a folder.
            return IsFolder(folder);
        }
    }
}

// Lowest byte first, whatever the machine's byte order: 0x400 becomes 00 04 00 00.
std::string DwordBytes(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Needs at least four bytes. The cast to unsigned char keeps a byte such as 0x80 from being
// sign-extended over the higher ones.
uint32_t DwordValue(const std::string& bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

} // namespace

osSettingsStore::osSettingsStore(const char* rootFolder) : m_rootFolder(NameOf(rootFolder)) { }

osSettingsStore& osSettingsStore::GetDefault()
{
    static osSettingsStore store;
    return store;
}

const osSettingsKey* osSettingsStore::OpenKey(const osSettingsKey* root, const char* path, bool create)
{
    std::vector<std::string> names;
    if (root == nullptr || !SplitPath(path, &names)) {
        return nullptr;
    }
    osSettingsKey key {root->path, std::string()};
    key.path.insert(key.path.end(), names.begin(), names.end());
    if (key.path.empty()) {
        // Only the user's root itself gets here. The copy has no file, so FindNode returns null
        // for it and value calls on it fail.
        return new osSettingsKey(key);
    }
    if (!IsProductPath(key.path)) {
        if (create) {
            osSettingsReport(osSettingsReportKind::Warning,
                "osSettingsStore: [%s] lies outside a product's key \"Software\\<company>\\<title>\"; it is not kept.",
                JoinPath(key.path).c_str());
        }
        return nullptr;
    }

    const std::lock_guard lock(m_lock);
    key.file = GetProductFile(key.path);
    // Reads the file even when a copy is held, which brings in the changes of other processes. It
    // comes before the check of root, so that a root in the same file is looked up in the fresh
    // copy.
    Document* document = key.file.empty() ? nullptr : Reload(key.file);
    // Below a deleted key nothing opens, nor is made again.
    const bool rootGone = !root->file.empty() && FindNode(root) == nullptr;
    if (document == nullptr || rootGone || (!document->exists && !create)) {
        return nullptr;
    }
    // For a missing file made starts true, so creating just the product's key, which leaves the
    // loop no names to walk, is still saved. If that save fails, the reload in Commit takes back
    // exists as well.
    bool made = !document->exists;
    document->exists = true;
    osSettingsNode* node = &document->root;
    for (size_t i = kProductDepth; i < key.path.size(); ++i) {
        osSettingsNode* child = node->FindChild(key.path[i]);
        if (child == nullptr) {
            if (!create) {
                return nullptr;
            }
            child = &node->FindOrAddChild(key.path[i]);
            made = true;
        }
        node = child;
    }
    // One save covers all the keys made above; opening a key that was already there writes
    // nothing.
    if (made && !Commit(key.file)) {
        return nullptr;
    }
    return new osSettingsKey(std::move(key));
}

void osSettingsStore::CloseKey(const osSettingsKey* key)
{
    // The user's root is a static object, which delete must not reach; deleting null does nothing.
    if (key != &osSettingsUserRoot) {
        delete key;
    }
}

bool osSettingsStore::ReadDword(const osSettingsKey* key, const char* name, uint32_t* outValue)
{
    const std::lock_guard lock(m_lock);
    const osSettingsValue* value = FindValue(key, name, osSettingsKind::Dword);
    if (value == nullptr || outValue == nullptr) {
        return false;
    }
    *outValue = DwordValue(value->bytes);
    return true;
}

bool osSettingsStore::ReadText(const osSettingsKey* key, const char* name, char* outText, int size)
{
    const std::lock_guard lock(m_lock);
    const osSettingsValue* value = FindValue(key, name, osSettingsKind::Text);
    // A text of 5 characters needs a size of 6, for the terminator. Testing size < 1 first keeps a
    // negative size from turning into a huge one in the cast.
    if (value == nullptr || outText == nullptr || size < 1 || value->bytes.size() >= static_cast<size_t>(size)) {
        return false;
    }
    memcpy(outText, value->bytes.c_str(), value->bytes.size() + 1);
    return true;
}

bool osSettingsStore::ReadBinary(const osSettingsKey* key, const char* name, void* outData, int size)
{
    const std::lock_guard lock(m_lock);
    const osSettingsValue* value = FindValue(key, name, osSettingsKind::Binary);
    if (value == nullptr || size < 0 || value->bytes.size() != static_cast<size_t>(size)) {
        return false;
    }
    // An empty block matches size 0, and outData may then be null.
    if (size > 0) {
        if (outData == nullptr) {
            return false;
        }
        memcpy(outData, value->bytes.data(), value->bytes.size());
    }
    return true;
}

bool osSettingsStore::WriteDword(const osSettingsKey* key, const char* name, uint32_t value)
{
    return Change(key, [&](osSettingsNode& node) {
        node.SetValue({NameOf(name), osSettingsKind::Dword, DwordBytes(value)});
        return true;
    });
}

bool osSettingsStore::WriteText(const osSettingsKey* key, const char* name, const char* text)
{
    return text != nullptr && Change(key, [&](osSettingsNode& node) {
        node.SetValue({NameOf(name), osSettingsKind::Text, text});
        return true;
    });
}

bool osSettingsStore::WriteBinary(const osSettingsKey* key, const char* name, const void* data, int size)
{
    if (size < 0 || (data == nullptr && size > 0)) {
        return false;
    }
    return Change(key, [&](osSettingsNode& node) {
        // Built with an explicit length, so zero bytes inside the block are kept.
        const std::string bytes = size > 0 ? std::string(static_cast<const char*>(data), size) : std::string();
        node.SetValue({NameOf(name), osSettingsKind::Binary, bytes});
        return true;
    });
}

bool osSettingsStore::DeleteValue(const osSettingsKey* key, const char* name)
{
    return Change(key, [&](osSettingsNode& node) { return node.RemoveValue(NameOf(name)); });
}

bool osSettingsStore::DeleteKey(const osSettingsKey* key, const char* path)
{
    std::vector<std::string> names;
    // An empty path would mean key itself, but a node can only be removed through its parent.
    if (!SplitPath(path, &names) || names.empty()) {
        return false;
    }
    return Change(key, [&](osSettingsNode& node) {
        osSettingsNode* parent = &node;
        // Walks all names but the last: for "A\B" parent becomes A, and RemoveChild then takes B
        // away with its values. A single name is removed from key's own node.
        for (size_t i = 0; parent != nullptr && i + 1 < names.size(); ++i) {
            parent = parent->FindChild(names[i]);
        }
        return parent != nullptr && parent->RemoveChild(names.back());
    });
}

osSettingsStore::EnumResult osSettingsStore::EnumKey(const osSettingsKey* key, int index, char* outName, int size)
{
    const std::lock_guard lock(m_lock);
    const osSettingsNode* node = FindNode(key);
    // Indexes follow the present list: once sub key 0 is deleted, the former 1 answers to 0.
    if (node == nullptr || index < 0 || static_cast<size_t>(index) >= node->GetChildren().size()) {
        return EnumResult::End;
    }
    const std::string& name = node->GetChildren()[index].GetName();
    if (outName == nullptr || size < 1 || name.size() >= static_cast<size_t>(size)) {
        return EnumResult::NameTooLong;
    }
    memcpy(outName, name.c_str(), name.size() + 1);
    return EnumResult::Found;
}

std::string osSettingsStore::GetRootFolder() const
{
    if (!m_rootFolder.empty()) {
        return m_rootFolder;
    }
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative path is passed over as if the variable were not set.
    if (config != nullptr && config[0] == '/') {
        return config;
    }
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        osSettingsReport(osSettingsReportKind::Error,
            "osSettingsStore: neither XDG_CONFIG_HOME nor HOME names a folder for the settings.");
        return std::string();
    }
    return std::string(home) + "/.config";
}

// The settings file of the product named by path[1] (company) and path[2] (title);
// empty when they cannot name folders.
std::string osSettingsStore::GetProductFile(const std::vector<std::string>& path) const
{
    const std::string root = GetRootFolder();
    // Indexing path needs three names, which OpenKey ensures through IsProductPath.
    if (root.empty() || !IsFolderName(path[1]) || !IsFolderName(path[2])) {
        return std::string();
    }
    // The company's folder is settled first, because the title is looked up inside it.
    const std::string company = root + '/' + FindFolderName(root, path[1]);
    const std::string title = company + '/' + FindFolderName(company, path[2]);
    return title + '/' + kFileName;
}

// Reads the file again; null (and the document forgotten) when it cannot be read.
osSettingsStore::Document* osSettingsStore::Reload(const std::string& file)
{
    // Adds an empty document for a file not seen before. Map entries keep their address, so a
    // returned pointer survives the adding of other files.
    Document& document = m_documents[file];
    switch (osSettingsFile::Load(file, &document.root)) {
    case osSettingsFile::LoadResult::Loaded:
        document.exists = true;
        return &document;
    case osSettingsFile::LoadResult::Missing:
        // The entry stays, so FindDocument answers from it without reading again until an opening
        // reloads the file.
        document.exists = false;
        return &document;
    case osSettingsFile::LoadResult::Failed:
        break;
    }
    // With the entry gone, the next FindDocument tries the file again instead of using an empty
    // document.
    m_documents.erase(file);
    return nullptr;
}

// The document as last read, or read now when this store has not read it yet.
osSettingsStore::Document* osSettingsStore::FindDocument(const std::string& file)
{
    const auto found = m_documents.find(file);
    return found != m_documents.end() ? &found->second : Reload(file);
}

osSettingsNode* osSettingsStore::FindNode(const osSettingsKey* key)
{
    if (key == nullptr || key->file.empty()) {
        return nullptr;
    }
    Document* document = FindDocument(key->file);
    if (document == nullptr || !document->exists) {
        return nullptr;
    }
    // The document's root stands for the first three names, so of "Software\C\T\Views" just
    // "Views" is walked. Walking anew at each use is what makes a deleted key fail and a remade
    // one work.
    osSettingsNode* node = &document->root;
    for (size_t i = kProductDepth; node != nullptr && i < key->path.size(); ++i) {
        node = node->FindChild(key->path[i]);
    }
    return node;
}

const osSettingsValue* osSettingsStore::FindValue(const osSettingsKey* key, const char* name, osSettingsKind kind)
{
    const osSettingsNode* node = FindNode(key);
    const osSettingsValue* value = node != nullptr ? node->FindValue(NameOf(name)) : nullptr;
    // A value of another kind counts as absent, so the readers need not check how its bytes are
    // meant.
    return value != nullptr && value->kind == kind ? value : nullptr;
}

// Writes the document of file; when that fails, reads the file again so that memory
// holds what the file holds.
bool osSettingsStore::Commit(const std::string& file)
{
    const Document& document = m_documents.at(file);
    // The folder must exist before Save, which puts its temporary file there.
    if (MakeFolders(file.substr(0, file.rfind('/'))) && osSettingsFile::Save(file, document.root)) {
        return true;
    }
    // Drops the edit from memory; if the file cannot be read either, the document is forgotten.
    Reload(file);
    return false;
}

// Applies edit to the key's node under the lock and writes the change.
template <typename Edit>
bool osSettingsStore::Change(const osSettingsKey* key, Edit edit)
{
    const std::lock_guard lock(m_lock);
    osSettingsNode* node = FindNode(key);
    // An edit that returns false, such as removing a value that is not there, has changed nothing,
    // so the file is not rewritten.
    return node != nullptr && edit(*node) && Commit(key->file);
}
