// XML files through cXML::FromFile: the bytes as a file, read as it stands (8-bit text, or
// UTF-16 little-endian behind its byte-order mark), and merged into what it read. Then the
// text up to its first NUL byte is written as a UTF-16 file with its mark: both forms of
// one text must read to the same tree.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cXML.h"

#include <string>
#include <vector>

namespace {

constexpr size_t kMaxInput = 4096; // the parser is quadratic in same-named siblings
constexpr int kTextRoom = 64 * 1024; // characters; far above what kMaxInput can grow to

// The document written back, or "" when it does not fit or did not read.
std::string Written(const cXML& xml)
{
    std::vector<char> buffer(kTextRoom);
    return !xml.IsValid() || xml.ToString(buffer.data(), kTextRoom) < 0 ? std::string() : std::string(buffer.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder;
    if (size > kMaxInput) {
        return 0;
    }
    const std::string path = (folder.GetRoot() / "input.xml").string();
    folder.WriteFile(path, data, size);
    cXML xml;
    xml.FromFile(path.c_str(), false);
    xml.FromFile(path.c_str(), true);
    Written(xml);

    const std::string text = fuzz::AsText(data, size);
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        return 0; // already the wide form
    }
    const std::string wide = fuzz::AsUtf16File(text);
    folder.WriteFile(path, reinterpret_cast<const uint8_t*>(wide.data()), wide.size());
    cXML fromWide;
    fromWide.FromFile(path.c_str(), false);
    cXML fromText;
    fromText.FromString(text.c_str(), false);
    if (Written(fromWide) != Written(fromText)) {
        __builtin_trap(); // the two forms of one text read differently
    }
    return 0;
}
