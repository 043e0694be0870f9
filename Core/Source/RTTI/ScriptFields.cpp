#include "RTTI/ScriptFields.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiClass.h"
#include "Utilities/MathTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace ox
{
namespace
{
// A reference field typed to a class known only at run time: the template
// types it to the root class, then it takes the class it was made for.
template <class Base> class TScriptReferenceField final : public Base
{
public:
    template <class... A>
    explicit TScriptReferenceField(std::weak_ptr<CTypeInfo> referenced, A&&... arguments)
        : Base(std::forward<A>(arguments)...), m_Referenced(std::move(referenced))
    {
    }

    bool InitField(const CClassTypeInfo& scope) override
    {
        if (m_Referenced.expired() || !Base::InitField(scope))
            return false;
        this->m_Type.m_Type = m_Referenced;
        return true;
    }

private:
    std::weak_ptr<CTypeInfo> m_Referenced;
};

template <class T>
std::shared_ptr<CClassField> MakeTyped(const SFieldKey& key, bool vector, uint16_t& size, uint16_t& alignment)
{
    if (vector)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return nullptr;
        }
        else
        {
            size = static_cast<uint16_t>(sizeof(std::vector<T>));
            alignment = static_cast<uint16_t>(alignof(std::vector<T>));
            return cClassVectorFieldImpl<T>::CreateNew(key, FS_SCRIPT, 0);
        }
    }
    size = static_cast<uint16_t>(sizeof(T));
    alignment = static_cast<uint16_t>(alignof(T));
    return cClassSimpleFieldImpl<T>::CreateNew(key, FS_SCRIPT, 0);
}
} // namespace

SFieldKey MakeScriptFieldKey(std::string_view name, std::string_view group)
{
    // The name hashes of a native field's key; the identity comes from the
    // declaration's GUID instead.
    SFieldKey key = MakeFieldKey({}, group, name);
    key.m_PathHash = 0;
    return key;
}

std::shared_ptr<CClassField> MakeScriptValueField(uint32_t basicType, std::string_view name,
                                                  std::string_view group, bool vector, uint16_t& size,
                                                  uint16_t& alignment)
{
    const SFieldKey key = MakeScriptFieldKey(name, group);
    switch (basicType)
    {
    case BT_BOOL:
        return MakeTyped<bool>(key, vector, size, alignment);
    case BT_BYTE:
        return MakeTyped<unsigned char>(key, vector, size, alignment);
    case BT_CHAR:
        return MakeTyped<char>(key, vector, size, alignment);
    case BT_INT16:
        return MakeTyped<short>(key, vector, size, alignment);
    case BT_UINT16:
        return MakeTyped<unsigned short>(key, vector, size, alignment);
    case BT_INT32:
        return MakeTyped<int>(key, vector, size, alignment);
    case BT_UINT32:
        return MakeTyped<unsigned int>(key, vector, size, alignment);
    case BT_FLOAT:
        return MakeTyped<float>(key, vector, size, alignment);
    case BT_DOUBLE:
        return MakeTyped<double>(key, vector, size, alignment);
    case BT_STRING:
        return MakeTyped<std::string>(key, vector, size, alignment);
    case BT_GUID:
        return MakeTyped<VELL_GUID>(key, vector, size, alignment);
    case BT_VEC2:
        return MakeTyped<vec2>(key, vector, size, alignment);
    case BT_VEC3:
        return MakeTyped<vec3>(key, vector, size, alignment);
    case BT_COLOR:
        return MakeTyped<color>(key, vector, size, alignment);
    case BT_QUATERNION:
        return MakeTyped<quaternion>(key, vector, size, alignment);
    case BT_INT64:
        return MakeTyped<int64_t>(key, vector, size, alignment);
    case BT_UINT64:
        return MakeTyped<uint64_t>(key, vector, size, alignment);
    case BT_MATRIX3:
        return MakeTyped<matrix3>(key, vector, size, alignment);
    case BT_MATRIX4:
        return MakeTyped<matrix4>(key, vector, size, alignment);
    case BT_VEC2I:
        return MakeTyped<vec2i>(key, vector, size, alignment);
    default:
        return nullptr;
    }
}

std::shared_ptr<CClassField> MakeScriptReferenceField(const std::shared_ptr<CClassTypeInfo>& referencedClass,
                                                      std::string_view name, std::string_view group,
                                                      bool vector, uint16_t& size, uint16_t& alignment)
{
    if (!referencedClass)
    {
        return nullptr;
    }
    const SFieldKey key = MakeScriptFieldKey(name, group);
    const std::weak_ptr<CTypeInfo> referenced = referencedClass;
    const rtti::TypeGetter root = &rtti::ClassTypeGetter<CRttiClass>;
    std::shared_ptr<CClassField> field;
    if (vector)
    {
        field = std::make_shared<TScriptReferenceField<cClassVectorFieldImpl<base_reference_ptr>>>(
            referenced, key, FS_SCRIPT, uint16_t(0), root, uint32_t(TQ_VECTOR | TQ_OBJECT_REFERENCE));
        size = static_cast<uint16_t>(sizeof(std::vector<base_reference_ptr>));
        alignment = static_cast<uint16_t>(alignof(std::vector<base_reference_ptr>));
    }
    else
    {
        field = std::make_shared<TScriptReferenceField<cClassSimpleFieldImpl<base_reference_ptr>>>(
            referenced, key, FS_SCRIPT, uint16_t(0), uint16_t(0), root, uint32_t(TQ_OBJECT_REFERENCE));
        size = static_cast<uint16_t>(sizeof(base_reference_ptr));
        alignment = static_cast<uint16_t>(alignof(base_reference_ptr));
    }
    field->SetSelf(field);
    return field;
}

uint32_t CombineAlignment(uint32_t a, uint32_t b)
{
    if (a == b || b == 0)
    {
        return a;
    }
    if (a == 0)
    {
        return b;
    }
    const uint32_t larger = a > b ? a : b;
    const uint32_t smaller = a > b ? b : a;
    return larger % smaller == 0 ? larger : a * b;
}
} // namespace ox
