#include "XMLParser/XMLAttributes.h"

#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
bool NameEquals(const char* name, std::string_view key)
{
    return name && std::strlen(name) == key.size() && std::memcmp(name, key.data(), key.size()) == 0;
}
} // namespace

CXMLAttributes::CXMLAttributes() : m_pElements(m_Inline) {}

CXMLAttributes::~CXMLAttributes() = default;

bool CXMLAttributes::Add(const char* name, const char* value)
{
    if (SXMLAttribute* existing = Find(name); existing != end())
    {
        existing->Value = value;
        return false;
    }
    Append(name, value);
    return true;
}

void CXMLAttributes::Append(const char* name, const char* value)
{
    if (m_ElementsCount == m_Capacity)
        Reserve(m_Capacity * 2);
    m_pElements[m_ElementsCount++] = SXMLAttribute{name, value, 0};
}

SXMLAttribute* CXMLAttributes::Find(std::string_view key)
{
    return std::find_if(begin(), end(),
                        [key](const SXMLAttribute& pair) { return NameEquals(pair.Name, key); });
}

const SXMLAttribute* CXMLAttributes::Find(std::string_view key) const
{
    return std::find_if(begin(), end(),
                        [key](const SXMLAttribute& pair) { return NameEquals(pair.Name, key); });
}

void CXMLAttributes::Erase(const SXMLAttribute* position)
{
    const bool inside = position >= m_pElements && position < m_pElements + m_ElementsCount;
    OX_ASSERT(inside);
    if (!inside)
        return;
    const size_t index = static_cast<size_t>(position - m_pElements);
    m_pElements[index] = m_pElements[m_ElementsCount - 1];
    --m_ElementsCount;
}

void CXMLAttributes::Clear()
{
    m_ElementsCount = 0;
    m_Capacity = InlineCapacity;
    m_pElements = m_Inline;
    m_Heap.reset();
}

void CXMLAttributes::Reserve(size_t count)
{
    if (count <= m_Capacity)
        return;
    auto heap = std::make_unique<SXMLAttribute[]>(count);
    std::copy(begin(), end(), heap.get());
    m_Heap = std::move(heap);
    m_pElements = m_Heap.get();
    m_Capacity = count;
}

void CXMLAttributes::Assign(const CXMLAttributes& other)
{
    if (&other == this)
        return;
    Clear();
    Reserve(other.m_ElementsCount);
    for (const SXMLAttribute& pair : other)
        m_pElements[m_ElementsCount++] = SXMLAttribute{pair.Name, pair.Value, 0};
}
} // namespace ox
