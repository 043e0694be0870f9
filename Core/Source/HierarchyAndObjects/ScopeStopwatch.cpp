#include "HierarchyAndObjects/ScopeStopwatch.h"

#include "Utilities/Utilities.h"

namespace ox
{
namespace
{
uint64_t Frequency()
{
    static const uint64_t frequency = static_cast<uint64_t>(Util::GetPerformanceFrequency());
    return frequency;
}
} // namespace

CScopeStopwatch::CScopeStopwatch(uint64_t& target) : m_Target(target)
{
    m_Target = static_cast<uint64_t>(Util::GetPerformanceCounter());
}

CScopeStopwatch::~CScopeStopwatch()
{
    const uint64_t now = static_cast<uint64_t>(Util::GetPerformanceCounter());
    const uint64_t frequency = Frequency();
    m_Target = frequency ? (now - m_Target) * 1000u / frequency : 0u;
}
} // namespace ox
