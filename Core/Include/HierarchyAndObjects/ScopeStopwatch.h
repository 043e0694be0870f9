#pragma once

// Times a scope into its creator's variable: the construction stores the
// current high-resolution counter there, and the end of the scope (also when
// an exception leaves it) replaces it by the whole milliseconds elapsed.

#include <cstdint>

namespace ox
{
class CScopeStopwatch
{
public:
    explicit CScopeStopwatch(uint64_t& target);
    ~CScopeStopwatch();
    CScopeStopwatch(const CScopeStopwatch&) = delete;
    CScopeStopwatch& operator=(const CScopeStopwatch&) = delete;

private:
    uint64_t& m_Target;
};
} // namespace ox
