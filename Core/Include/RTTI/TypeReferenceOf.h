#pragma once

// The type reference of a native parameter or return type: how the type is
// passed (the qualifier bits of ETypeQualifier) and which type description it
// names. Function descriptors, trigger definitions and script events type
// their signatures with it.
//
//   T                         0      T
//   const T& / T&             6 / 4  T
//   const char*               18     char
//   C* / const C*             16/18  C (a reflected class)
//   std::shared_ptr<C>        32     C
//   reference_ptr<C>          128    C
//   std::vector<T>            256 | T's bits
//   an enumeration            0      int32
//   std::shared_ptr<const CClassTypeInfo>   0   CConstClassTypeInfoPtr

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TypeInfo.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace ox::rtti
{
template <class T>
constexpr bool kIsReflectedClass = std::is_class_v<T>&& std::is_base_of_v<CRttiClass, std::remove_cv_t<T>>;

template <class T> struct TSharedElement
{
    using type = void;
};
template <class U> struct TSharedElement<std::shared_ptr<U>>
{
    using type = std::remove_cv_t<U>;
};

// The description of a type named without qualifiers.
template <class T> std::shared_ptr<CTypeInfo> GetDescriptionOf()
{
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<V>)
        return GetTypeInfo<int>();
    else if constexpr (kIsReflectedClass<V>)
        return V::GetStaticTypeInfo();
    else
        return GetTypeInfo<V>();
}

template <class T> struct TValueReference
{
    static TypeReference Make() { return TypeReference{0, GetDescriptionOf<T>()}; }
};
template <> struct TValueReference<std::shared_ptr<const CClassTypeInfo>>
{
    static TypeReference Make()
    {
        return TypeReference{0, GetTypeInfo<std::shared_ptr<const CClassTypeInfo>>()};
    }
};
template <class U> struct TValueReference<std::shared_ptr<U>>
{
    static TypeReference Make() { return TypeReference{TQ_SHARED_PTR, GetDescriptionOf<U>()}; }
};
template <class U> struct TValueReference<reference_ptr<U>>
{
    static TypeReference Make() { return TypeReference{TQ_OBJECT_REFERENCE, GetDescriptionOf<U>()}; }
};
template <class E> struct TValueReference<std::vector<E>>
{
    static TypeReference Make()
    {
        TypeReference element = TValueReference<std::remove_cv_t<E>>::Make();
        element.m_Qualifier |= TQ_VECTOR;
        return element;
    }
};

template <class T> TypeReference MakeTypeReference()
{
    static_assert(!std::is_rvalue_reference_v<T>, "rvalue reference parameters cannot be reflected");
    if constexpr (std::is_lvalue_reference_v<T>)
    {
        using U = std::remove_reference_t<T>;
        TypeReference reference = TValueReference<std::remove_cv_t<U>>::Make();
        reference.m_Qualifier |= TQ_REFERENCE | (std::is_const_v<U> ? TQ_CONST : 0u);
        return reference;
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        using U = std::remove_pointer_t<std::remove_cv_t<T>>;
        return TypeReference{TQ_POINTER | (std::is_const_v<U> ? TQ_CONST : 0u), GetDescriptionOf<U>()};
    }
    else
    {
        return TValueReference<std::remove_cv_t<T>>::Make();
    }
}

// The reference names a live type description that is not marked expired.
bool IsResolved(const TypeReference& reference);
} // namespace ox::rtti
