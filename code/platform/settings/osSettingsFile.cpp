/*
 * Turns a tree of settings into text and back. Format writes the root's values, then for each key
 * a [path] line and its values, parents before children; Parse reads line by line and gives each
 * value to the key named last. Percent escapes keep characters the format uses out of names and
 * texts. Load and Save add the file access: Save writes a temporary file and renames it over the
 * old one, so a failed write leaves the old settings in place.
 */
#include "settings/osSettingsFile.h"

#include "settings/osSettingsNode.h"
#include "settings/osSettingsReport.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kTextTag = "sz:";
constexpr std::string_view kBinaryTag = "hex:";
constexpr char kPathSeparator = '\\';

// ---- Escapes ----------------------------------------------------------------------

bool NeedsEscape(unsigned char c)
{
    // A line break inside a name or text would end its line, '=' would end a name, and '%' would
    // start an escape. The unsigned type matters: bytes from 0x80 up would be negative as signed
    // char and fall below 0x20. A backslash is not escaped, hence the assertion in AppendKey.
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// For example, 50%=a becomes 50%25%3da.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        if (NeedsEscape(static_cast<unsigned char>(c))) {
            out += '%';
            AppendHexByte(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Two hex digits at the start of text.
std::optional<unsigned char> ReadHexByte(std::string_view text)
{
    if (text.size() < 2 || HexDigit(text[0]) < 0 || HexDigit(text[1]) < 0) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(HexDigit(text[0]) * 16 + HexDigit(text[1]));
}

// Names and texts are C strings on the other side of the store: a zero byte, raw or
// escaped, is refused along with a broken escape.
std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') {
            return std::nullopt;
        }
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::optional<unsigned char> byte = ReadHexByte(text.substr(i + 1));
        if (!byte || *byte == 0) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
        i += 2;
    }
    return out;
}

// ---- Writing ----------------------------------------------------------------------

void AppendValue(std::string& out, const osSettingsValue& value)
{
    AppendEscaped(out, value.name);
    out += '=';
    switch (value.kind) {
    case osSettingsKind::Dword:
        out += kDwordTag;
        assert(value.bytes.size() == 4 && "osSettingsFile: a DWORD holds 4 bytes");
        // The bytes are held lowest first and written highest first: 01 00 00 00 becomes
        // dword:00000001.
        for (int i = 3; i >= 0; --i) {
            AppendHexByte(out, static_cast<unsigned char>(value.bytes[i]));
        }
        break;
    case osSettingsKind::Text:
        out += kTextTag;
        AppendEscaped(out, value.bytes);
        break;
    case osSettingsKind::Binary:
        out += kBinaryTag;
        // Bytes 01 ff become hex:01,ff; no bytes leave the bare tag, which ParseBinary reads back
        // as empty.
        for (size_t i = 0; i < value.bytes.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            AppendHexByte(out, static_cast<unsigned char>(value.bytes[i]));
        }
        break;
    }
    out += '\n';
}

void AppendValues(std::string& out, const osSettingsNode& node)
{
    for (const osSettingsValue& value : node.GetValues()) {
        AppendValue(out, value);
    }
}

void AppendKey(std::string& out, const osSettingsNode& node, const std::string& parentPath)
{
    assert(node.GetName().find(kPathSeparator) == std::string::npos && "osSettingsFile: a key name holds no '\\'");
    // parentPath is escaped already, so only the node's own name is escaped here: B=C under A
    // gives [A\B%3dC]. A key without values still gets its line and so survives a reload.
    std::string path = parentPath;
    if (!path.empty()) {
        path += kPathSeparator;
    }
    AppendEscaped(path, node.GetName());
    out += '[';
    out += path;
    out += "]\n";
    AppendValues(out, node);
    for (const osSettingsNode& child : node.GetChildren()) {
        AppendKey(out, child, path);
    }
}

// ---- Reading ----------------------------------------------------------------------

std::optional<std::string> ParseDword(std::string_view text)
{
    if (text.size() != 8) {
        return std::nullopt;
    }
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Undoes AppendValue's order: digit pair i goes to byte 3 - i, so 00000102 gives 02 01 00
        // 00.
        const std::optional<unsigned char> byte = ReadHexByte(text.substr(2 * i));
        if (!byte) {
            return std::nullopt;
        }
        bytes[3 - i] = static_cast<char>(*byte);
    }
    return bytes;
}

std::optional<std::string> ParseBinary(std::string_view text)
{
    std::string bytes;
    // Each step covers two digits and a comma, so 01,ff is read at offsets 0 and 3; empty text
    // gives an empty value.
    for (size_t i = 0; i < text.size(); i += 3) {
        const std::optional<unsigned char> byte = ReadHexByte(text.substr(i));
        if (!byte) {
            return std::nullopt;
        }
        // A comma stands between two bytes, never at the end.
        const std::string_view after = text.substr(i + 2);
        if (!after.empty() && (after.front() != ',' || after.size() == 1)) {
            return std::nullopt;
        }
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::optional<osSettingsValue> ParseValue(std::string_view line)
{
    // The first '=' ends the name, since one inside it is written as %3d. Later ones belong to the
    // data, where Unescape takes them as they are.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::string> name = Unescape(line.substr(0, equals));
    const std::string_view data = line.substr(equals + 1);
    if (!name) {
        return std::nullopt;
    }
    osSettingsValue value;
    value.name = *name;
    std::optional<std::string> bytes;
    if (data.starts_with(kDwordTag)) {
        value.kind = osSettingsKind::Dword;
        bytes = ParseDword(data.substr(kDwordTag.size()));
    } else if (data.starts_with(kTextTag)) {
        value.kind = osSettingsKind::Text;
        bytes = Unescape(data.substr(kTextTag.size()));
    } else if (data.starts_with(kBinaryTag)) {
        value.kind = osSettingsKind::Binary;
        bytes = ParseBinary(data.substr(kBinaryTag.size()));
    }
    if (!bytes) {
        return std::nullopt;
    }
    value.bytes = std::move(*bytes);
    return value;
}

// The key named by a "[path]" line, made with its missing parents; null when the line
// is not a well-formed key line. "[]" names the product's own key.
osSettingsNode* ParseKey(std::string_view line, osSettingsNode* root)
{
    if (line.size() < 2 || line.back() != ']') {
        return nullptr;
    }
    const std::string_view path = line.substr(1, line.size() - 2);
    std::vector<std::string> names;
    // Letting start reach the size makes a trailing separator fail: 'A\' yields A, then an empty
    // name, which is refused. For 'A\B' start goes 0, 2, 4 and the loop ends.
    for (size_t start = 0; !path.empty() && start <= path.size();) {
        const size_t end = std::min(path.find(kPathSeparator, start), path.size());
        const std::optional<std::string> name = Unescape(path.substr(start, end - start));
        // An escaped separator (%5c) would decode to a name that AppendKey cannot write.
        if (!name || name->empty() || name->find(kPathSeparator) != std::string::npos) {
            return nullptr;
        }
        names.push_back(*name);
        start = end + 1;
    }
    // Nodes are added only after each name has passed, so a malformed line leaves the tree
    // unchanged.
    osSettingsNode* node = root;
    for (const std::string& name : names) {
        node = &node->FindOrAddChild(name);
    }
    return node;
}

// ---- Files ------------------------------------------------------------------------

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, std::string* outText)
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        outText->append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

osSettingsFile::LoadResult osSettingsFile::Load(const std::string& path, osSettingsNode* outRoot)
{
    *outRoot = osSettingsNode();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a part of the path is no directory, so the file cannot exist either.
        // Missing is returned without a report, with the tree left empty.
        if (errno == ENOENT || errno == ENOTDIR) {
            return LoadResult::Missing;
        }
        osSettingsReport(osSettingsReportKind::Error, "osSettingsFile: [%s] cannot be opened: %s.",
            path.c_str(), strerror(errno));
        return LoadResult::Failed;
    }
    std::string text;
    const bool read = ReadAll(fd, &text);
    // close may change errno, so the reason for a failed read is kept first.
    const int readError = errno;
    close(fd);
    if (!read) {
        osSettingsReport(osSettingsReportKind::Error, "osSettingsFile: [%s] cannot be read: %s.",
            path.c_str(), strerror(readError));
        return LoadResult::Failed;
    }
    Parse(text, path, outRoot);
    return LoadResult::Loaded;
}

bool osSettingsFile::Save(const std::string& path, const osSettingsNode& root)
{
    const std::string text = Format(root);
    // mkostemp makes the file with mode 0600, whatever the umask.
    std::string temporary = path + ".XXXXXX";
    // The name is built from path, so both files share a directory and rename can replace one by
    // the other in a single step. mkostemp writes the chosen name over the X's.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        osSettingsReport(osSettingsReportKind::Error, "osSettingsFile: [%s] cannot be written: %s.",
            path.c_str(), strerror(errno));
        return false;
    }
    // fsync comes before the rename: otherwise a power cut could leave the new name with contents
    // that had not reached the disk.
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    // A failed write left its errno in writeError; otherwise close or rename failed last and errno
    // still holds. unlink may change it, so it is read first.
    const int error = written ? errno : writeError;
    unlink(temporary.c_str());
    osSettingsReport(osSettingsReportKind::Error, "osSettingsFile: [%s] cannot be written: %s.",
            path.c_str(), strerror(error));
    return false;
}

std::string osSettingsFile::Format(const osSettingsNode& root)
{
    std::string text;
    // These have no key line of their own: behind a [path] line Parse would give them to that key.
    AppendValues(text, root);
    for (const osSettingsNode& child : root.GetChildren()) {
        AppendKey(text, child, std::string());
    }
    return text;
}

void osSettingsFile::Parse(const std::string& text, const std::string& source, osSettingsNode* outRoot)
{
    *outRoot = osSettingsNode();
    osSettingsNode* key = outRoot; // null after a key line that is not understood
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        // Without a final line break find returns npos, and the text's size ends the last line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        // Takes files with CRLF line ends; a carriage return that belongs to a text is written as
        // %0d and stays.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        bool understood = true;
        if (line.front() == '[') {
            // A refused key line leaves key null, and the values under it are passed over without
            // a warning of their own rather than landing in the key before.
            key = ParseKey(line, outRoot);
            understood = key != nullptr;
        } else if (key != nullptr) {
            const std::optional<osSettingsValue> value = ParseValue(line);
            understood = value.has_value();
            if (value) {
                key->SetValue(*value);
            }
        }
        if (!understood) {
            osSettingsReport(osSettingsReportKind::Warning, "osSettingsFile: [%s] line %i is not understood; it is left out.",
                source.c_str(), lineNumber);
        }
    }
}
