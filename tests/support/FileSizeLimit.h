#pragma once

// FileSizeLimit: for its scope, no file of the process may grow past a size, so that a save
// fails midway through its writing. By default the kernel ends the process at the first
// write past the limit (a save killed half-way, for a death test); with failWrites the
// signal is ignored and the write fails instead.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, bool failWrites = false)
    {
        if (failWrites) {
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            m_bRestoreHandler = true;
        }
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit {bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        if (m_bRestoreHandler) {
            std::signal(SIGXFSZ, m_previousHandler);
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_bRestoreHandler = false;
};
