#pragma once

// Declaring a reflected class.
//
// In the class body (it must derive from CRttiClass, directly or not):
//
//     class CFoo : public CBar
//     {
//         OX_RTTI_CLASS(CFoo, CBar)
//     public:
//         ...
//     };
//
// and in exactly one source file:
//
//     OX_RTTI_IMPLEMENT(CFoo, "CFoo", flags)
//     bool CFoo::DeclareTypeInfo(const std::shared_ptr<ox::CClassTypeInfo>& type) { ... }
//
// The class description is built during static start-up (or on the first call
// of GetStaticTypeInfo) and put on the init list; the registry registers it
// at engine start-up. The default object lives in the description's holder.

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"

#include <cstddef>
#include <memory>
#include <new>

#define OX_RTTI_CLASS(Class, SuperClass)                                                                     \
public:                                                                                                      \
    using Super = SuperClass;                                                                                \
    static std::shared_ptr<::ox::CClassTypeInfo> GetStaticTypeInfo();                                        \
    static ::ox::CClassTypeInfo* GetStaticTypeInfoRaw();                                                     \
    std::shared_ptr<::ox::CClassTypeInfo> GetStaticTypeInfoShared() const override                           \
    {                                                                                                        \
        return GetStaticTypeInfo();                                                                          \
    }                                                                                                        \
    ::ox::CClassTypeInfo* GetStaticTypeInfoVirtual() const override                                          \
    {                                                                                                        \
        return GetStaticTypeInfoRaw();                                                                       \
    }                                                                                                        \
    static ::ox::CRttiClass* ConstructOnMem(void* memory, size_t bytes);                                     \
    static bool DeclareTypeInfo(const std::shared_ptr<::ox::CClassTypeInfo>& type);                          \
                                                                                                             \
private:

namespace ox::rtti
{
bool IsAddressAligned(const void* memory, size_t alignment);
void BeginDefaultObject();
void EndDefaultObject();

// The static holder of one class's description and default object.
template <class C> class TTypeInfoHolder
{
public:
    static TTypeInfoHolder& Get(const char* name, uint32_t flags, CScriptEventDefSpawner** events)
    {
        static TTypeInfoHolder holder(name, flags, events);
        return holder;
    }

    ~TTypeInfoHolder()
    {
        if (m_DefaultBuilt)
        {
            reinterpret_cast<C*>(m_DefaultStorage)->~C();
            m_DefaultBuilt = false;
        }
        if (m_Type && m_Type->IsRegistered())
        {
            if (CRTTISystem* registry = CRTTISystem::Get())
                registry->UnregisterType(m_Type, true);
        }
        s_Instance = nullptr;
        m_Raw = nullptr;
        m_Type.reset();
    }

    std::shared_ptr<CClassTypeInfo> m_Type;
    CClassTypeInfo* m_Raw = nullptr;

private:
    TTypeInfoHolder(const char* name, uint32_t flags, CScriptEventDefSpawner** events)
    {
        SClassTypeInfoDesc desc;
        desc.m_Size = static_cast<uint32_t>(sizeof(C));
        desc.m_Alignment = static_cast<uint16_t>(alignof(C));
        desc.m_pConstructFunction = &C::ConstructOnMem;
        desc.m_pDeclareFunction = &C::DeclareTypeInfo;
        desc.m_pGetSuperFun = &GetSuper;
        desc.m_pCreateDefaultFunction = &CreateDefault;
        desc.m_ppScriptEventsList = events;
        desc.m_ClassFlags = flags;
        s_Instance = this;
        m_Type = MakeClassTypeInfo(MakeTypeKey(name), desc);
        m_Raw = m_Type.get();
    }

    static std::shared_ptr<CClassTypeInfo> GetSuper()
    {
        if constexpr (std::is_same_v<typename C::Super, void>)
            return nullptr;
        else
            return C::Super::GetStaticTypeInfo();
    }

    static CRttiClass* CreateDefault()
    {
        TTypeInfoHolder* holder = s_Instance;
        if (!holder)
            return nullptr;
        if (!holder->m_DefaultBuilt)
        {
            BeginDefaultObject();
            new (holder->m_DefaultStorage) C();
            EndDefaultObject();
            holder->m_DefaultBuilt = true;
        }
        return reinterpret_cast<C*>(holder->m_DefaultStorage);
    }

    static inline TTypeInfoHolder* s_Instance = nullptr;
    alignas(C) unsigned char m_DefaultStorage[sizeof(C)];
    bool m_DefaultBuilt = false;
};
} // namespace ox::rtti

// ClassName is the registered name (a string literal), usually the class's
// own name without namespaces.
#define OX_RTTI_IMPLEMENT_EX(Class, ClassName, Flags, EventsHead)                                            \
    std::shared_ptr<::ox::CClassTypeInfo> Class::GetStaticTypeInfo()                                         \
    {                                                                                                        \
        return ::ox::rtti::TTypeInfoHolder<Class>::Get(ClassName, Flags, EventsHead).m_Type;                 \
    }                                                                                                        \
    ::ox::CClassTypeInfo* Class::GetStaticTypeInfoRaw()                                                      \
    {                                                                                                        \
        return ::ox::rtti::TTypeInfoHolder<Class>::Get(ClassName, Flags, EventsHead).m_Raw;                  \
    }                                                                                                        \
    ::ox::CRttiClass* Class::ConstructOnMem(void* memory, size_t bytes)                                      \
    {                                                                                                        \
        if (!memory)                                                                                         \
            return nullptr;                                                                                  \
        OX_ASSERT(::ox::rtti::IsAddressAligned(memory, alignof(Class)) &&                                    \
                  "Address is not aligned for type T!");                                                     \
        OX_ASSERT(bytes >= sizeof(Class) && "insufficient amount of memory for type T!");                    \
        if (bytes < sizeof(Class) || !::ox::rtti::IsAddressAligned(memory, alignof(Class)))                  \
            return nullptr;                                                                                  \
        return new (memory) Class();                                                                         \
    }                                                                                                        \
    static const bool OX_RTTI_CONCAT(s_oxRttiListed_, __COUNTER__) = (Class::GetStaticTypeInfoRaw(), true);

#define OX_RTTI_IMPLEMENT(Class, ClassName, Flags) OX_RTTI_IMPLEMENT_EX(Class, ClassName, Flags, nullptr)

#define OX_RTTI_CONCAT_INNER(a, b) a##b
#define OX_RTTI_CONCAT(a, b) OX_RTTI_CONCAT_INNER(a, b)
