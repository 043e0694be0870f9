#include "RTTI/Value.h"

#include "RTTI/ValueTraits.h"
#include "Utilities/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace ox
{
namespace
{
using GuidMap = std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>;

template <class T> void Remap(T&, const GuidMap&) {}

// The mapped record replaces the reference's (counter word included); either
// way the cached target goes, so that the next lock looks the target up again.
void Remap(base_reference_ptr& reference, const GuidMap& map)
{
    const auto found = map.find(reference.GetGuid());
    if (found != map.end())
        reference.SetGuid(found->second);
    else
        reference.ClearCache();
}

template <class T> T Parse(std::string_view text)
{
    T value{};
    rtti::FromText(text, value);
    return value;
}

template <class T> bool InRange(const std::vector<T>& values, unsigned index)
{
    return index < values.size();
}
} // namespace

// --- IValue: what a value without elements answers ------------------------------------

IValue::~IValue() = default;

bool IValue::FromString(const std::string&)
{
    return false;
}

bool IValue::ToString(std::string&) const
{
    return false;
}

bool IValue::GetElementString(unsigned, std::string&) const
{
    return false;
}

bool IValue::PushBackString(const std::string&)
{
    return false;
}

bool IValue::PopBack()
{
    return false;
}

bool IValue::InsertEmpty(unsigned)
{
    return false;
}

bool IValue::InsertString(unsigned, const std::string&)
{
    return false;
}

bool IValue::SetElementString(unsigned, const std::string&)
{
    return false;
}

bool IValue::Resize(unsigned)
{
    return false;
}

bool IValue::Erase(unsigned)
{
    return false;
}

bool IValue::MoveForward(unsigned)
{
    return false;
}

bool IValue::MoveBack(unsigned)
{
    return false;
}

unsigned IValue::GetSize() const
{
    return 0;
}

bool IValue::GetElement(unsigned, void*) const
{
    return false;
}

bool IValue::PushBack(const void*)
{
    return false;
}

bool IValue::Insert(unsigned, const void*)
{
    return false;
}

bool IValue::SetElement(unsigned, const void*)
{
    return false;
}

// --- CSimpleValue -----------------------------------------------------------------------

template <class T> CSimpleValue<T>::CSimpleValue() : m_Value() {}

template <class T> CSimpleValue<T>::CSimpleValue(const T& value) : m_Value(value) {}

template <class T> CSimpleValue<T>::~CSimpleValue() = default;

template <class T> bool CSimpleValue<T>::SetValue(const void* source)
{
    if (source == nullptr)
        return false;
    m_Value = *static_cast<const T*>(source);
    return true;
}

template <class T> void* CSimpleValue<T>::GetValuePtr()
{
    return &m_Value;
}

template <class T> std::shared_ptr<IValue> CSimpleValue<T>::Clone() const
{
    return std::make_shared<CSimpleValue<T>>(m_Value);
}

template <class T> void CSimpleValue<T>::RemapReferences(const GuidMap& map)
{
    Remap(m_Value, map);
}

template <class T> bool CSimpleValue<T>::FromString(const std::string& text)
{
    rtti::FromText(text, m_Value);
    return true;
}

template <class T> bool CSimpleValue<T>::ToString(std::string& out) const
{
    rtti::ToText(m_Value, out);
    return true;
}

// --- CVectorValue -----------------------------------------------------------------------

template <class T> CVectorValue<T>::CVectorValue() = default;

template <class T> CVectorValue<T>::CVectorValue(const std::vector<T>& values) : m_Values(values) {}

template <class T> CVectorValue<T>::~CVectorValue() = default;

template <class T> bool CVectorValue<T>::SetValue(const void* source)
{
    if (source == nullptr)
        return false;
    m_Values = *static_cast<const std::vector<T>*>(source);
    return true;
}

template <class T> void* CVectorValue<T>::GetValuePtr()
{
    return &m_Values;
}

template <class T> std::shared_ptr<IValue> CVectorValue<T>::Clone() const
{
    return std::make_shared<CVectorValue<T>>(m_Values);
}

template <class T> void CVectorValue<T>::RemapReferences(const GuidMap& map)
{
    for (T& value : m_Values)
        Remap(value, map);
}

template <class T> bool CVectorValue<T>::FromString(const std::string& text)
{
    m_Values.clear();
    // The text ends at its first zero character.
    std::string_view rest(text.c_str());
    while (!rest.empty())
    {
        const size_t bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        if (!piece.empty())
            m_Values.push_back(Parse<T>(piece));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return true;
}

template <class T> bool CVectorValue<T>::ToString(std::string& out) const
{
    out.clear();
    std::string element;
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        if (i != 0)
            out.push_back('|');
        rtti::ToText(m_Values[i], element);
        out += element;
    }
    return true;
}

template <class T> bool CVectorValue<T>::GetElementString(unsigned index, std::string& out) const
{
    if (!InRange(m_Values, index))
        return false;
    rtti::ToText(m_Values[index], out);
    return true;
}

template <class T> bool CVectorValue<T>::PushBackString(const std::string& text)
{
    m_Values.push_back(Parse<T>(text));
    return true;
}

template <class T> bool CVectorValue<T>::PopBack()
{
    if (m_Values.empty())
        return false;
    m_Values.pop_back();
    return true;
}

template <class T> bool CVectorValue<T>::InsertEmpty(unsigned index)
{
    if (index > m_Values.size())
        return false;
    m_Values.insert(m_Values.begin() + index, T());
    return true;
}

template <class T> bool CVectorValue<T>::InsertString(unsigned index, const std::string& text)
{
    if (index > m_Values.size())
        return false;
    m_Values.insert(m_Values.begin() + index, Parse<T>(text));
    return true;
}

template <class T> bool CVectorValue<T>::SetElementString(unsigned index, const std::string& text)
{
    if (!InRange(m_Values, index))
        return false;
    rtti::FromText(text, m_Values[index]);
    return true;
}

template <class T> bool CVectorValue<T>::Resize(unsigned count)
{
    // The count may come from an editor or a file; a count that cannot be
    // allocated fails the operation instead of ending the process.
    try
    {
        m_Values.resize(count);
    }
    catch (const std::exception& error)
    {
        OX_LOG_ERROR("ox::CVectorValue::Resize", 0, "Cannot resize a vector value to %u elements: %s", count,
                     error.what());
        return false;
    }
    return true;
}

template <class T> bool CVectorValue<T>::Erase(unsigned index)
{
    if (!InRange(m_Values, index))
        return false;
    m_Values.erase(m_Values.begin() + index);
    return true;
}

template <class T> bool CVectorValue<T>::MoveForward(unsigned index)
{
    if (size_t(index) + 1 >= m_Values.size())
        return false;
    std::swap(m_Values[index], m_Values[index + 1]);
    return true;
}

template <class T> bool CVectorValue<T>::MoveBack(unsigned index)
{
    if (index == 0 || !InRange(m_Values, index))
        return false;
    std::swap(m_Values[index - 1], m_Values[index]);
    return true;
}

template <class T> unsigned CVectorValue<T>::GetSize() const
{
    return static_cast<unsigned>(m_Values.size());
}

template <class T> bool CVectorValue<T>::GetElement(unsigned index, void* out) const
{
    if (out == nullptr || !InRange(m_Values, index))
        return false;
    *static_cast<T*>(out) = m_Values[index];
    return true;
}

template <class T> bool CVectorValue<T>::PushBack(const void* element)
{
    if (element == nullptr)
        return false;
    m_Values.push_back(*static_cast<const T*>(element));
    return true;
}

template <class T> bool CVectorValue<T>::Insert(unsigned index, const void* element)
{
    if (element == nullptr || index > m_Values.size())
        return false;
    m_Values.insert(m_Values.begin() + index, *static_cast<const T*>(element));
    return true;
}

template <class T> bool CVectorValue<T>::SetElement(unsigned index, const void* element)
{
    if (element == nullptr || !InRange(m_Values, index))
        return false;
    m_Values[index] = *static_cast<const T*>(element);
    return true;
}

#define OX_INSTANTIATE_SIMPLE_VALUE(T) template class CSimpleValue<T>;
#define OX_INSTANTIATE_VECTOR_VALUE(T) template class CVectorValue<T>;
OX_RTTI_ELEMENT_TYPES(OX_INSTANTIATE_SIMPLE_VALUE)
OX_RTTI_ELEMENT_TYPES(OX_INSTANTIATE_VECTOR_VALUE)
template class CSimpleValue<bool>;
template class CSimpleValue<CConstClassTypeInfoWeakPtr>;
} // namespace ox
