#pragma once

// osGpuRecorder: the list of context calls a device made, one record per call, in the
// form "<call> <argument> ...", where an object argument is its serial number and null
// is 0. Lets tests compare the renderer's call order with a table, with or without GL.
// Touched only by the thread that holds the device's context.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class osGpuRecorder {
public:
    void Append(const char* call, std::initializer_list<int64_t> arguments);
    void Clear() { m_records.clear(); }
    const std::vector<std::string>& GetRecords() const { return m_records; }

private:
    std::vector<std::string> m_records;
};
