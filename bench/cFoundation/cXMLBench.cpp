// cXML::FromString against pugixml: one 1 MiB document of the subset cXML reads (nested
// elements with quoted attributes, text with entities, comments), and one of 16,000
// siblings of one name under the root (every one a repeat of the first). The document
// lives in a pool, as the game's documents do; each read replaces the tree of the one
// before. Both parsers are timed in turns within one benchmark so that they see the same
// machine load. Counter: pugixml time / cXML time (above 1 means cXML is faster).

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/io/cXML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <ctime>
#include <string>

namespace {

constexpr size_t kDocumentSize = size_t(1) << 20; // bytes, at least
constexpr int kItemsPerGroup = 24;
constexpr int kSiblings = 16000;

struct Document : cMemPoolAllocated {
    cXML xml;
};

// CPU time of this thread: on a machine shared with busy neighbours, time spent waiting
// for a core would otherwise count against whichever parser was running.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Function>
double TimeSeconds(Function&& function)
{
    const double start = ThreadSeconds();
    function();
    return ThreadSeconds() - start;
}

std::string MakeDocument()
{
    std::string text = "<?xml version=\"1.0\"?>\n<level name=\"harbour\" version=\"3\">\n";
    for (int group = 0; text.size() < kDocumentSize; ++group) {
        const std::string id = std::to_string(group);
        text += "  <group id=\"g" + id + "\" kind=\"fire\" spread=\"0.75\">\n";
        text += "    <!-- group " + id + " -->\n";
        for (int item = 0; item < kItemsPerGroup; ++item) {
            const std::string n = std::to_string(item);
            text += "    <item id=\"i" + n + "\" x=\"" + n + ".5\" y=\"-" + n + ".25\" label=\"a &amp; b\">";
            text += "hose &lt;" + n + "&gt; pressure";
            text += "<shape type=\"box\" w=\"2\" h=\"3\"/><state burning=\"1\" fuel=\"wood\"/></item>\n";
        }
        text += "  </group>\n";
    }
    return text + "</level>\n";
}

// 64 KB: "<e/>" per sibling.
std::string MakeSiblings()
{
    std::string text = "<list>\n";
    for (int i = 0; i < kSiblings; ++i) {
        text += "<e/>";
    }
    return text + "</list>\n";
}

// repeatsPath names an element the text repeats at least twice.
void ParseVersusPugixml(benchmark::State& state, const std::string& text, const char* repeatsPath)
{
    cStaticMemPool pool("XMLBench", 64u << 20, 0);
    Document* const document = new (&pool, __FILE__, __LINE__) Document;
    double xmlSeconds = 0.0;
    double pugiSeconds = 0.0;
    for (auto _ : state) {
        xmlSeconds += TimeSeconds([&] {
            document->xml.FromString(text.c_str(), false);
            benchmark::DoNotOptimize(document->xml.GetRoot());
        });
        pugiSeconds += TimeSeconds([&] {
            pugi::xml_document peer;
            benchmark::DoNotOptimize(peer.load_buffer(text.data(), text.size()));
        });
    }
    if (!document->xml.IsValid() || document->xml.NumElements(repeatsPath) < 2) {
        state.SkipWithError("cXML did not read the document");
    }
    delete document;
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(text.size()));
    state.counters["pugixml/cXML"] = pugiSeconds / xmlSeconds;
}

void BM_XMLParseVersusPugixml(benchmark::State& state)
{
    ParseVersusPugixml(state, MakeDocument(), "level.group");
}

void BM_XMLManySiblingsVersusPugixml(benchmark::State& state)
{
    ParseVersusPugixml(state, MakeSiblings(), "list.e");
}

} // namespace

BENCHMARK(BM_XMLParseVersusPugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLManySiblingsVersusPugixml)->Unit(benchmark::kMillisecond);
