#pragma once

// Variants: read-only typed views of one value that any caller can read as
// any of the engine's basic types. Field descriptors bind a variant over a
// field so that it can be read, compared or used to set another field without
// its type being known at compile time.
//
// CVariantImpl<T> views a T that lives elsewhere and must not outlive it;
// CVariantValImpl<T> owns its T. CFlagVariantImpl<T> views one bit of a flags
// word, CInvalidVariantImpl stands for a missing value. A Cast answers false
// and leaves the target unchanged when the viewed type has no conversion to
// it; a conversion from text never fails (text that does not parse gives the
// target's fallback).

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/ValueTypeLists.h"
#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace ox
{
class CVariant;

// The targets of Cast, in interface order.
#define OX_RTTI_CAST_TARGETS(X)                                                                              \
    X(TypeRefPtrBase)                                                                                        \
    X(CConstClassTypeInfoWeakPtr)                                                                            \
    X(CConstClassTypeInfoPtr)                                                                                \
    X(base_reference_ptr)                                                                                    \
    X(VELL_GUID)                                                                                             \
    X(color)                                                                                                 \
    X(quaternion)                                                                                            \
    X(matrix4)                                                                                               \
    X(matrix3)                                                                                               \
    X(vec3)                                                                                                  \
    X(vec2i)                                                                                                 \
    X(vec2)                                                                                                  \
    X(char)                                                                                                  \
    X(std::string)                                                                                           \
    X(bool)                                                                                                  \
    X(double)                                                                                                \
    X(float)                                                                                                 \
    X(uint64_t)                                                                                              \
    X(int64_t)                                                                                               \
    X(unsigned int)                                                                                          \
    X(int)                                                                                                   \
    X(unsigned short)                                                                                        \
    X(short)                                                                                                 \
    X(unsigned char)

// The value types of CVariantImpl and CVariantValImpl. Every reference_ptr<C>
// is viewed as base_reference_ptr and every ClassRefPtr<C> as TypeRefPtrBase.

#define OX_RTTI_DECLARE_PURE_CAST(T) virtual bool Cast(T& out) const = 0;
#define OX_RTTI_DECLARE_CAST(T) bool Cast(T& out) const override;

class ICastInterface
{
public:
    virtual ~ICastInterface();
    // Reads the viewed value converted to the target's type into out.
    OX_RTTI_CAST_TARGETS(OX_RTTI_DECLARE_PURE_CAST)
};

class IVariant : public ICastInterface
{
public:
    // A new owning variant holding a copy of the current value; empty for the
    // invalid variant.
    virtual std::shared_ptr<CVariant> Clone() const = 0;
    // Constructs a copy of this variant in the caller's storage of size bytes
    // (nothing is destroyed there first). False when the size is too small or
    // the storage misaligned; true without constructing when storage is null.
    // A copy of a bound variant views the same value; a copy of an owning one
    // owns its own copy.
    virtual bool CopyTo(void* storage, unsigned size) const = 0;
    virtual bool IsValid() const = 0;
};

class CVariant : public IVariant
{
public:
    bool IsValid() const override;

protected:
    explicit CVariant(const void* value) : m_pValue(value) {}

    // The viewed value; null only for a variant bound to nothing, which then
    // refuses every conversion.
    const void* m_pValue;
};

template <class T> class CVariantImpl : public CVariant
{
public:
    explicit CVariantImpl(const T* value);
    CVariantImpl(const CVariantImpl& other);
    CVariantImpl& operator=(const CVariantImpl&) = delete;
    ~CVariantImpl() override;

    OX_RTTI_CAST_TARGETS(OX_RTTI_DECLARE_CAST)
    std::shared_ptr<CVariant> Clone() const override;
    bool CopyTo(void* storage, unsigned size) const override;

    const T* GetValue() const { return static_cast<const T*>(m_pValue); }
};

template <class T> class CVariantValImpl final : public CVariantImpl<T>
{
public:
    explicit CVariantValImpl(const T& value);
    // The copy owns its own value and views it.
    CVariantValImpl(const CVariantValImpl& other);
    CVariantValImpl& operator=(const CVariantValImpl&) = delete;
    ~CVariantValImpl() override;

    bool CopyTo(void* storage, unsigned size) const override;

private:
    T m_Own;
};

// One bit of a flags word: reads as 1 or 0 (and true or false) depending on
// whether the word has any bit of the mask set.
template <class T> class CFlagVariantImpl final : public CVariant
{
public:
    CFlagVariantImpl(const T* word, T mask);
    CFlagVariantImpl(const CFlagVariantImpl& other);
    CFlagVariantImpl& operator=(const CFlagVariantImpl&) = delete;
    ~CFlagVariantImpl() override;

    OX_RTTI_CAST_TARGETS(OX_RTTI_DECLARE_CAST)
    std::shared_ptr<CVariant> Clone() const override;
    bool CopyTo(void* storage, unsigned size) const override;

private:
    bool IsSet() const;

    T m_Mask;
};

// A missing value: every operation answers false (Clone an empty pointer).
class CInvalidVariantImpl final : public IVariant
{
public:
    CInvalidVariantImpl() = default;
    ~CInvalidVariantImpl() override;

    OX_RTTI_CAST_TARGETS(OX_RTTI_DECLARE_CAST)
    std::shared_ptr<CVariant> Clone() const override;
    bool CopyTo(void* storage, unsigned size) const override;
    bool IsValid() const override;
};

#undef OX_RTTI_DECLARE_PURE_CAST
#undef OX_RTTI_DECLARE_CAST

#define OX_RTTI_EXTERN_VARIANT(T)                                                                            \
    extern template class CVariantImpl<T>;                                                                   \
    extern template class CVariantValImpl<T>;
OX_RTTI_VALUE_TYPES(OX_RTTI_EXTERN_VARIANT)
#undef OX_RTTI_EXTERN_VARIANT
extern template class CFlagVariantImpl<unsigned int>;
extern template class CFlagVariantImpl<unsigned short>;

namespace detail
{
#define OX_RTTI_VARIANT_SIZE(T) sizeof(CVariantValImpl<T>),
constexpr size_t kVariantClassSizes[] = {
    OX_RTTI_VALUE_TYPES(OX_RTTI_VARIANT_SIZE) sizeof(CFlagVariantImpl<unsigned int>),
    sizeof(CFlagVariantImpl<unsigned short>), sizeof(CInvalidVariantImpl)};
#undef OX_RTTI_VARIANT_SIZE

constexpr size_t MaxVariantClassSize()
{
    size_t largest = 0;
    for (size_t size : kVariantClassSizes)
        largest = size > largest ? size : largest;
    return largest;
}
} // namespace detail

// Storage in which a variant is built in place, typically by a field
// descriptor binding a variant over its field. It holds an invalid variant
// until the first Emplace, and destroys whatever it holds when it is replaced
// or destroyed itself.
class VariantStorage
{
public:
    static constexpr size_t kSize = detail::MaxVariantClassSize();
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    VariantStorage();
    ~VariantStorage();
    VariantStorage(const VariantStorage&) = delete;
    VariantStorage& operator=(const VariantStorage&) = delete;

    IVariant& Get() { return *m_pVariant; }
    const IVariant& Get() const { return *m_pVariant; }

    // Destroys the held variant and builds a V from args in its place; the
    // arguments must not refer to the variant being replaced.
    template <class V, class... Args> V& Emplace(Args&&... args)
    {
        static_assert(std::is_base_of_v<IVariant, V>, "only variants live in variant storage");
        static_assert(sizeof(V) <= kSize && alignof(V) <= kAlignment,
                      "variant class too large for its storage");
        Destroy();
        // Should the construction throw, the storage still holds a variant.
        struct SFallback
        {
            VariantStorage& storage;
            ~SFallback()
            {
                if (storage.m_pVariant == nullptr)
                    storage.m_pVariant = ::new (static_cast<void*>(storage.m_Bytes)) CInvalidVariantImpl();
            }
        } fallback{*this};
        V* variant = ::new (static_cast<void*>(m_Bytes)) V(std::forward<Args>(args)...);
        m_pVariant = variant;
        return *variant;
    }

private:
    void Destroy();

    alignas(kAlignment) unsigned char m_Bytes[kSize];
    IVariant* m_pVariant = nullptr;
};
} // namespace ox
