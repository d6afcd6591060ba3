// XML text through cXML::FromString: the tree it builds must write back as text that
// parses to the same text again, and queries on it must hold. The first line is a query
// path, the rest the document.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cXML.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxInput = 4096; // the parser is quadratic in same-named siblings
constexpr int kTextRoom = 64 * 1024; // characters; far above what kMaxInput can grow to

// The document written back, or "" when it does not fit.
std::string Written(const cXML& xml)
{
    std::vector<char> buffer(kTextRoom);
    return xml.ToString(buffer.data(), kTextRoom) < 0 ? std::string() : std::string(buffer.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    std::string path;
    std::string document;
    fuzz::SplitFirstLine(data, size, &path, &document);

    cXML xml;
    xml.FromString(document.c_str(), false);
    if (!xml.IsValid()) {
        return 0;
    }
    xml.GetText(path.c_str());
    xml.HasAttribute(path.c_str());
    xml.NumElements(path.c_str());

    const std::string first = Written(xml);
    cXML again;
    again.FromString(first.c_str(), false);
    if (Written(again) != first) {
        __builtin_trap(); // the writer and the reader disagree on the form
    }

    // Creating and merging the document into itself must stay sound too. The path that
    // creates is the program's own: a path from data only queries.
    xml.SetText("fuzz.created[1]@at", "x", true);
    xml.FromString(document.c_str(), true);
    Written(xml);
    return 0;
}
