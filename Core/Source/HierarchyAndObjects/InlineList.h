#pragma once

// A list collected for one use on the caller's stack: the first N entries
// live inline, later ones spill to the heap, so that the ordinary sizes of
// action, condition, component and timer lists allocate nothing and larger
// ones are still taken whole.

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace ox
{
template <class T, size_t N = 64> class TInlineList
{
public:
    void Add(T value)
    {
        if (m_Count < N)
            m_Inline[m_Count] = std::move(value);
        else
            m_Spill.push_back(std::move(value));
        ++m_Count;
    }

    size_t Size() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    T& operator[](size_t index) { return index < N ? m_Inline[index] : m_Spill[index - N]; }
    const T& operator[](size_t index) const { return index < N ? m_Inline[index] : m_Spill[index - N]; }

private:
    std::array<T, N> m_Inline{};
    std::vector<T> m_Spill;
    size_t m_Count = 0;
};
} // namespace ox
