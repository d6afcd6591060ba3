// emSampleData: writes the sample data the game starts on into a data folder
// (sample/SampleDataWriter.h).
//
// Usage: emSampleData <data folder>. Exits 1 when a file cannot be written or does not load.

#include "sample/SampleDataWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emSampleData <data folder>\n");
        return 1;
    }
    return sample::WriteSampleData(argv[1]) ? 0 : 1;
}
