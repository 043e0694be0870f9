#include "LowLevelManagers/FreeRanges.h"

#include <algorithm>

namespace ox
{
void CFreeRanges::Sort()
{
    std::sort(m_Ranges.begin(), m_Ranges.end(),
              [](const SFreeRange& a, const SFreeRange& b)
              { return a.m_Length != b.m_Length ? a.m_Length < b.m_Length : a.m_First < b.m_First; });
}

bool CFreeRanges::Take(int32_t count, int32_t& first)
{
    for (auto it = m_Ranges.begin(); it != m_Ranges.end(); ++it)
    {
        if (it->m_Length < count)
            continue;
        first = it->m_First;
        it->m_First += count;
        it->m_Length -= count;
        if (it->m_Length == 0)
            m_Ranges.erase(it);
        Sort();
        return true;
    }
    return false;
}

void CFreeRanges::Give(int32_t first, int32_t count)
{
    auto before = m_Ranges.end();
    auto after = m_Ranges.end();
    for (auto it = m_Ranges.begin(); it != m_Ranges.end(); ++it)
    {
        if (it->m_First == first + count)
            after = it;
        else if (it->m_First + it->m_Length == first)
            before = it;
        if (before != m_Ranges.end() && after != m_Ranges.end())
            break;
    }
    if (before != m_Ranges.end())
    {
        before->m_Length += count;
        if (after != m_Ranges.end())
        {
            before->m_Length += after->m_Length;
            m_Ranges.erase(after);
        }
    }
    else if (after != m_Ranges.end())
    {
        after->m_First -= count;
        after->m_Length += count;
    }
    else
    {
        m_Ranges.push_back({first, count});
    }
    Sort();
}

uint16_t NextPoolMagic(uint16_t& counter)
{
    const uint16_t magic = counter;
    counter = counter >= 0x7FFF ? 1 : static_cast<uint16_t>(counter + 1);
    return magic;
}
} // namespace ox

#include "Utilities/Log.h"

namespace ox
{
bool CheckBindingRange(int32_t buffer, int32_t bindingCount, uint32_t first, uint32_t count)
{
    const int64_t start = first;
    const int64_t length = count;
    bool ok = true;
    const auto check = [&](bool condition, const char* text)
    {
        if (!condition)
        {
            OX_ASSERT_HANDLER(__FILE__, __LINE__, "LoadToBuffer", text);
            ok = false;
        }
    };
    check(buffer >= 0, "m_Buffer >= 0");
    check(bindingCount != 0, "m_Count != 0");
    check(length <= bindingCount, "(int)Count <= m_Count");
    check(start < bindingCount, "(int)Start < m_Count");
    check(start + length <= bindingCount, "(int)Start + (int)Count <= m_Count");
    return ok;
}
} // namespace ox
