#include "RTTI/Variant.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueTraits.h"
#include "Utilities/Log.h"

#include <cmath>
#include <limits>

namespace ox
{
namespace
{
template <class T> constexpr bool kIsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// Truncates toward zero. Values beyond the target's range saturate and NaN
// gives 0, where the language would leave the conversion undefined.
template <class I> I SaturatingTruncate(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<I>::min());
    // 2^digits: the first value above the range, exact in a double.
    constexpr double kBeyond = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    const double truncated = std::trunc(value);
    if (truncated < kLowest)
        return std::numeric_limits<I>::min();
    if (truncated >= kBeyond)
        return std::numeric_limits<I>::max();
    return static_cast<I>(truncated);
}

// The language's conversions between numbers: integers keep their low bits or
// extend by their own signedness; floating-point values truncate toward zero,
// to types narrower than int through int.
template <class D, class S> D NumberCast(S value)
{
    if constexpr (std::is_floating_point_v<S> && std::is_integral_v<D>)
    {
        if constexpr (sizeof(D) < sizeof(int))
            return static_cast<D>(SaturatingTruncate<int>(value));
        else
            return SaturatingTruncate<D>(value);
    }
    else
    {
        return static_cast<D>(value);
    }
}

CConstClassTypeInfoPtr FindClass(std::string_view name)
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr ? registry->FindTypeByName(name, false) : nullptr;
}

// Reads source as a D: the conversion table of the variants. False, with
// target untouched, when S offers no conversion to D.
template <class S, class D> bool Convert(const S& source, D& target)
{
    if constexpr (std::is_same_v<S, std::string>)
    {
        if constexpr (std::is_same_v<D, std::string>)
            target = source;
        else if constexpr (std::is_same_v<D, CConstClassTypeInfoPtr>)
            target = FindClass(source);
        else
            rtti::FromText(source, target);
        return true;
    }
    else if constexpr (std::is_same_v<D, std::string>)
    {
        rtti::ToText(source, target);
        return true;
    }
    else if constexpr (kIsNumber<S> && kIsNumber<D>)
    {
        target = NumberCast<D>(source);
        return true;
    }
    else if constexpr (kIsNumber<S> && std::is_same_v<D, bool>)
    {
        target = source != 0;
        return true;
    }
    else if constexpr (std::is_same_v<S, D>)
    {
        // bool, the value types, object and class references and class
        // pointers read as themselves (a reference with its cached target).
        target = source;
        return true;
    }
    else if constexpr (std::is_same_v<S, VELL_GUID> && std::is_same_v<D, base_reference_ptr>)
    {
        target.SetGuid(source);
        return true;
    }
    else if constexpr (std::is_same_v<S, base_reference_ptr> && std::is_same_v<D, VELL_GUID>)
    {
        target = source.GetGuid();
        return true;
    }
    else
    {
        return false;
    }
}

template <class V> bool CopyVariant(const V& variant, void* storage, unsigned size)
{
    if (size < sizeof(V))
        return false;
    if (storage == nullptr)
        return true;
    if (reinterpret_cast<uintptr_t>(storage) % alignof(V) != 0)
    {
        OX_LOG_ERROR("ox::IVariant::CopyTo", 0, "Variant storage %p is not aligned to %zu bytes.", storage,
                     alignof(V));
        return false;
    }
    ::new (storage) V(variant);
    return true;
}
} // namespace

ICastInterface::~ICastInterface() = default;

bool CVariant::IsValid() const
{
    return true;
}

// --- CVariantImpl -------------------------------------------------------------------------

template <class T> CVariantImpl<T>::CVariantImpl(const T* value) : CVariant(value) {}

template <class T> CVariantImpl<T>::CVariantImpl(const CVariantImpl& other) : CVariant(other.m_pValue) {}

template <class T> CVariantImpl<T>::~CVariantImpl() = default;

#define OX_RTTI_DEFINE_CAST(D)                                                                               \
    template <class T> bool CVariantImpl<T>::Cast(D& out) const                                              \
    {                                                                                                        \
        return GetValue() != nullptr && Convert(*GetValue(), out);                                           \
    }
OX_RTTI_CAST_TARGETS(OX_RTTI_DEFINE_CAST)
#undef OX_RTTI_DEFINE_CAST

template <class T> std::shared_ptr<CVariant> CVariantImpl<T>::Clone() const
{
    if (GetValue() == nullptr)
        return nullptr;
    return std::make_shared<CVariantValImpl<T>>(*GetValue());
}

template <class T> bool CVariantImpl<T>::CopyTo(void* storage, unsigned size) const
{
    return CopyVariant(*this, storage, size);
}

// --- CVariantValImpl ------------------------------------------------------------------------

template <class T> CVariantValImpl<T>::CVariantValImpl(const T& value) : CVariantImpl<T>(&m_Own), m_Own(value)
{
}

template <class T>
CVariantValImpl<T>::CVariantValImpl(const CVariantValImpl& other)
    : CVariantImpl<T>(&m_Own), m_Own(other.m_Own)
{
}

template <class T> CVariantValImpl<T>::~CVariantValImpl() = default;

template <class T> bool CVariantValImpl<T>::CopyTo(void* storage, unsigned size) const
{
    return CopyVariant(*this, storage, size);
}

// --- CFlagVariantImpl ---------------------------------------------------------------------------

template <class T> CFlagVariantImpl<T>::CFlagVariantImpl(const T* word, T mask) : CVariant(word), m_Mask(mask)
{
}

template <class T>
CFlagVariantImpl<T>::CFlagVariantImpl(const CFlagVariantImpl& other)
    : CVariant(other.m_pValue), m_Mask(other.m_Mask)
{
}

template <class T> CFlagVariantImpl<T>::~CFlagVariantImpl() = default;

template <class T> bool CFlagVariantImpl<T>::IsSet() const
{
    return (*static_cast<const T*>(m_pValue) & m_Mask) != 0;
}

// The bit reads as the number 1 or 0: numbers, bool and the text "1" or "0".
#define OX_RTTI_DEFINE_CAST(D)                                                                               \
    template <class T> bool CFlagVariantImpl<T>::Cast(D& out) const                                          \
    {                                                                                                        \
        return m_pValue != nullptr && Convert(IsSet() ? 1 : 0, out);                                         \
    }
OX_RTTI_CAST_TARGETS(OX_RTTI_DEFINE_CAST)
#undef OX_RTTI_DEFINE_CAST

template <class T> std::shared_ptr<CVariant> CFlagVariantImpl<T>::Clone() const
{
    if (m_pValue == nullptr)
        return nullptr;
    return std::make_shared<CVariantValImpl<bool>>(IsSet());
}

template <class T> bool CFlagVariantImpl<T>::CopyTo(void* storage, unsigned size) const
{
    return CopyVariant(*this, storage, size);
}

// --- CInvalidVariantImpl ---------------------------------------------------------------------------

CInvalidVariantImpl::~CInvalidVariantImpl() = default;

#define OX_RTTI_DEFINE_CAST(D)                                                                               \
    bool CInvalidVariantImpl::Cast(D&) const                                                                 \
    {                                                                                                        \
        return false;                                                                                        \
    }
OX_RTTI_CAST_TARGETS(OX_RTTI_DEFINE_CAST)
#undef OX_RTTI_DEFINE_CAST

std::shared_ptr<CVariant> CInvalidVariantImpl::Clone() const
{
    return nullptr;
}

bool CInvalidVariantImpl::CopyTo(void*, unsigned) const
{
    return false;
}

bool CInvalidVariantImpl::IsValid() const
{
    return false;
}

// --- VariantStorage -------------------------------------------------------------------------------

VariantStorage::VariantStorage()
{
    m_pVariant = ::new (static_cast<void*>(m_Bytes)) CInvalidVariantImpl();
}

VariantStorage::~VariantStorage()
{
    Destroy();
}

void VariantStorage::Destroy()
{
    if (m_pVariant != nullptr)
    {
        m_pVariant->~IVariant();
        m_pVariant = nullptr;
    }
}

#define OX_RTTI_INSTANTIATE_VARIANT(T)                                                                       \
    template class CVariantImpl<T>;                                                                          \
    template class CVariantValImpl<T>;                                                                       \
    static_assert(sizeof(CVariantValImpl<T>) <= VariantStorage::kSize &&                                     \
                  alignof(CVariantValImpl<T>) <= VariantStorage::kAlignment);
OX_RTTI_VALUE_TYPES(OX_RTTI_INSTANTIATE_VARIANT)
#undef OX_RTTI_INSTANTIATE_VARIANT
template class CFlagVariantImpl<unsigned int>;
template class CFlagVariantImpl<unsigned short>;
static_assert(sizeof(CFlagVariantImpl<unsigned int>) <= VariantStorage::kSize);
static_assert(sizeof(CInvalidVariantImpl) <= VariantStorage::kSize);
} // namespace ox
