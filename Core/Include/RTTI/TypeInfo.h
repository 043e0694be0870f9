#pragma once

// Type descriptions: one object per type that reflection can name, the basic
// value types and every reflected class. Descriptions are built during static
// start-up and linked onto the init list; the registry (RttiSystem.h) then
// registers, numbers and post-initialises them.

#include "RTTI/MemberIdentity.h"
#include "Utilities/NonCopyable.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CClassTypeInfo;
class CRTTISystem;
class TypeRefPtrBase;
struct vec2;
struct vec2i;
struct vec3;
struct color;
struct quaternion;
struct matrix3;
struct matrix4;

// Marks an argument position that holds no type.
struct TNone
{
};

enum class ETypeInfoKind : uint32_t
{
    EK_VALUE = 0,
    EK_UNLISTED = 2, // never put on the init list
    EK_CLASS = 3,
};

// Basic type numbers of the value types.
enum EBasicType : uint32_t
{
    BT_NONE = 0,
    BT_VOID = 1,
    BT_BOOL = 2,
    BT_BYTE = 3,
    BT_CHAR = 4,
    BT_INT16 = 5,
    BT_UINT16 = 6,
    BT_INT32 = 7,
    BT_UINT32 = 8,
    BT_FLOAT = 9,
    BT_DOUBLE = 10,
    BT_STRING = 11,
    BT_GUID = 12,
    BT_OBJECT_REFERENCE = 13,
    BT_VEC2 = 14,
    BT_VEC3 = 15,
    BT_COLOR = 16,
    BT_QUATERNION = 17,
    BT_INT64 = 18,
    BT_UINT64 = 19,
    BT_MATRIX3 = 21,
    BT_MATRIX4 = 22,
    BT_VEC2I = 23,
    BT_CLASS_PTR = 24,
    BT_CLASS_WEAK_PTR = 25,
    BT_CLASS_REF = 26,
};

class CTypeInfo : public NonCopyable
{
public:
    CTypeInfo(const STypeKey& key, uint32_t size, uint16_t alignment, ETypeInfoKind kind, uint32_t basicType,
              uint32_t variantKind);
    virtual ~CTypeInfo();

    // The name, without the leading 'C' of class names like "CButton";
    // "Class Type" for the two class-pointer types.
    virtual std::string GetDisplayName() const;
    virtual bool DependsOn(const CTypeInfo& type) const;
    virtual void MarkInitialized();
    virtual bool InitExternLinks();
    virtual bool PrepareToInit();
    virtual bool PostInit();
    virtual void Reset();
    virtual void SetExpired();
    virtual void ClearExpired();

    const std::string& GetName() const { return m_Name; }
    ETypeInfoKind GetKind() const { return m_Kind; }
    bool IsClass() const { return m_Kind == ETypeInfoKind::EK_CLASS; }
    uint32_t GetBasicType() const { return m_BasicType; }
    uint32_t GetVariantKind() const { return m_VariantKind; }
    uint32_t GetSize() const { return m_Size; }
    uint16_t GetAlignment() const { return m_Alignment; }
    uint32_t GetUniqueID() const { return m_UniqueID; }
    const GUID& GetTypeGUID() const { return m_TypeGUID; }
    bool IsRegistered() const { return m_RegisteredInRtti; }
    bool IsInitialized() const { return m_Initialized; }
    bool IsExpired() const { return m_Expired; }
    bool IsScriptClass() const { return m_IsScriptClass; }
    bool IsOnInitList() const { return m_OnInitList; }

    // The class tree, maintained by the registry.
    std::shared_ptr<CClassTypeInfo> GetSuper() const;
    CTypeInfo* GetSuperRaw() const;
    int32_t GetClassNumber() const { return m_ClassNumber; }
    int32_t GetSubTypes() const { return m_SubTypes; }
    int32_t GetTotalSubTypes() const { return m_TotalSubTypes; }
    uint32_t GetDepth() const { return m_Depth; }
    CTypeInfo* GetFirstChild() const { return m_pFirstChild; }
    CTypeInfo* GetNextSibling() const { return m_pNextSibling; }

    // The class test: this type is `type` or derives from it. Class numbers
    // are given in post-order, so this is one range comparison.
    bool IsType(const CTypeInfo* type) const;
    bool IsType(const std::shared_ptr<const CTypeInfo>& type) const { return IsType(type.get()); }
    // Generations from base down to this type (0 for base itself), or -1 when
    // this type is not base or derived from it.
    int GetInheritanceDistance(const CTypeInfo& base) const;

    std::shared_ptr<CTypeInfo> GetSharedThis() const { return m_pSelf.lock(); }
    void SetSelf(const std::shared_ptr<CTypeInfo>& self) { m_pSelf = self; }

    // The init list of descriptions waiting for registration; newest first.
    static void AddToInitList(CTypeInfo* type);
    static void RemoveFromInitList(CTypeInfo* type);
    static CTypeInfo* GetInitListHead();
    // How many type ids the process gave out: every id is below.
    static uint32_t GetTypeIdCount();
    CTypeInfo* GetNextInInitList() const { return m_pNextInInitList; }

protected:
    friend class CRTTISystem;

    std::weak_ptr<CTypeInfo> m_pSuper;
    std::weak_ptr<CTypeInfo> m_pSelf;
    uint32_t m_VariantKind = 0;
    std::string m_Name;
    ETypeInfoKind m_Kind = ETypeInfoKind::EK_VALUE;
    uint32_t m_BasicType = 0;
    CTypeInfo* m_pNextInInitList = nullptr;
    CTypeInfo* m_pPrevInInitList = nullptr;
    uint32_t m_Size = 0;
    uint16_t m_Alignment = 0;
    CTypeInfo* m_pNextSibling = nullptr;
    CTypeInfo* m_pPrevSibling = nullptr;
    CTypeInfo* m_pFirstChild = nullptr;
    int32_t m_SubTypes = -1;
    int32_t m_TotalSubTypes = -1;
    int32_t m_ClassNumber = -1;
    uint32_t m_Depth = 0;
    uint32_t m_UniqueID = 0;
    GUID m_TypeGUID;
    bool m_Initialized = false;
    bool m_RegisteredInRtti = false;
    bool m_OnInitList = false;
    bool m_Expired = false;
    bool m_IsScriptClass = false;
};

// A kind-0 description of a value type, held by a shared pointer with its
// self pointer set.
std::shared_ptr<CTypeInfo> MakeTypeInfo(const char* name, uint16_t size, uint16_t alignment,
                                        uint32_t basicType, uint32_t variantKind);

// The description of a basic type, built on first use (and during static
// start-up, so that every basic type is listed before registration).
template <class T> std::shared_ptr<CTypeInfo> GetTypeInfo();
template <class T> CTypeInfo* GetTypeInfoRaw();

#define OX_DECLARE_BASIC_TYPE(T)                                                                             \
    template <> std::shared_ptr<CTypeInfo> GetTypeInfo<T>();                                                 \
    template <> CTypeInfo* GetTypeInfoRaw<T>();
OX_DECLARE_BASIC_TYPE(TNone)
OX_DECLARE_BASIC_TYPE(void)
OX_DECLARE_BASIC_TYPE(bool)
OX_DECLARE_BASIC_TYPE(unsigned char)
OX_DECLARE_BASIC_TYPE(char)
OX_DECLARE_BASIC_TYPE(short)
OX_DECLARE_BASIC_TYPE(unsigned short)
OX_DECLARE_BASIC_TYPE(int)
OX_DECLARE_BASIC_TYPE(unsigned int)
OX_DECLARE_BASIC_TYPE(float)
OX_DECLARE_BASIC_TYPE(double)
OX_DECLARE_BASIC_TYPE(std::string)
OX_DECLARE_BASIC_TYPE(VELL_GUID)
OX_DECLARE_BASIC_TYPE(vec2)
OX_DECLARE_BASIC_TYPE(vec3)
OX_DECLARE_BASIC_TYPE(color)
OX_DECLARE_BASIC_TYPE(quaternion)
OX_DECLARE_BASIC_TYPE(int64_t)
OX_DECLARE_BASIC_TYPE(uint64_t)
OX_DECLARE_BASIC_TYPE(matrix3)
OX_DECLARE_BASIC_TYPE(matrix4)
OX_DECLARE_BASIC_TYPE(vec2i)
OX_DECLARE_BASIC_TYPE(std::shared_ptr<const CClassTypeInfo>)
OX_DECLARE_BASIC_TYPE(std::weak_ptr<const CClassTypeInfo>)
OX_DECLARE_BASIC_TYPE(TypeRefPtrBase)
OX_DECLARE_BASIC_TYPE(std::string_view)
#undef OX_DECLARE_BASIC_TYPE
} // namespace ox
