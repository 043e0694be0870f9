#pragma once

// Test helper: while in scope, no file of the process may grow past a chosen
// number of bytes; a write beyond it fails (EFBIG) as one to a full disk does,
// after the bytes before the limit went through. SIGXFSZ, which would end the
// process, is ignored meanwhile.

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace ox::test
{
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(uint64_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};
} // namespace ox::test
