/*
 * Flattens each call into one line of text: "Draw" with {3, 0} becomes "Draw 3 0".
 */
#include "osGpu/osGpuRecorder.h"

void osGpuRecorder::Append(const char* call, std::initializer_list<int64_t> arguments)
{
    std::string record = call;
    for (const int64_t argument : arguments) {
        record += ' ';
        record += std::to_string(argument);
    }
    m_records.push_back(std::move(record));
}
