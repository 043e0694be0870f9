#include "RTTI/TypeInfo.h"

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ClassTypeInfo.h"
#include "Utilities/Log.h"
#include "Utilities/MathTypes.h"

#include <atomic>

namespace ox
{
namespace
{
// Constant-initialised, so that descriptions built by static initialisers of
// any translation unit can link themselves in before anything else runs.
CTypeInfo* g_InitListHead = nullptr;
std::atomic<uint32_t> g_NextTypeId{1};
} // namespace

CTypeInfo::CTypeInfo(const STypeKey& key, uint32_t size, uint16_t alignment, ETypeInfoKind kind,
                     uint32_t basicType, uint32_t variantKind)
    : m_VariantKind(variantKind), m_Name(key.m_Name, key.m_Length), m_Kind(kind), m_BasicType(basicType),
      m_Size(size), m_Alignment(alignment), m_UniqueID(g_NextTypeId.fetch_add(1))
{
    // A class of size 0 is declared by scripts; its GUID comes from its
    // declaration instead of its name.
    m_IsScriptClass = kind == ETypeInfoKind::EK_CLASS && size == 0;
    if (!m_IsScriptClass)
    {
        m_TypeGUID = GenerateGuid("CTypeInfo", "", m_Name, key.m_PathHash);
    }
    if (kind != ETypeInfoKind::EK_UNLISTED)
    {
        AddToInitList(this);
    }
}

CTypeInfo::~CTypeInfo()
{
    OX_ASSERT(m_IsScriptClass || m_TypeGUID.IsEmpty() || m_TypeGUID.Data1 == 0);
    if (m_OnInitList)
    {
        RemoveFromInitList(this);
    }
    OX_ASSERT(m_RegisteredInRtti == false);
}

std::string CTypeInfo::GetDisplayName() const
{
    if (m_BasicType == BT_CLASS_PTR || m_BasicType == BT_CLASS_WEAK_PTR)
    {
        return "Class Type";
    }
    if (IsClass() && m_Name.size() > 2 && m_Name[0] == 'C' && m_Name[1] >= 'A' && m_Name[1] <= 'Z')
    {
        return m_Name.substr(1);
    }
    return m_Name;
}

bool CTypeInfo::DependsOn(const CTypeInfo&) const
{
    return false;
}

void CTypeInfo::MarkInitialized()
{
    m_Initialized = true;
}

bool CTypeInfo::InitExternLinks()
{
    return true;
}

bool CTypeInfo::PrepareToInit()
{
    return true;
}

bool CTypeInfo::PostInit()
{
    MarkInitialized();
    return true;
}

void CTypeInfo::Reset()
{
    m_Initialized = false;
}

void CTypeInfo::SetExpired()
{
    m_Expired = true;
}

void CTypeInfo::ClearExpired()
{
    m_Expired = false;
}

std::shared_ptr<CClassTypeInfo> CTypeInfo::GetSuper() const
{
    std::shared_ptr<CTypeInfo> super = m_pSuper.lock();
    if (!super || !super->IsClass())
    {
        return nullptr;
    }
    return std::static_pointer_cast<CClassTypeInfo>(super);
}

CTypeInfo* CTypeInfo::GetSuperRaw() const
{
    return m_pSuper.lock().get();
}

bool CTypeInfo::IsType(const CTypeInfo* type) const
{
    OX_ASSERT(!!type);
    if (!type)
    {
        return false;
    }
    return type->m_ClassNumber - type->m_TotalSubTypes <= m_ClassNumber &&
           m_ClassNumber <= type->m_ClassNumber;
}

int CTypeInfo::GetInheritanceDistance(const CTypeInfo& base) const
{
    const int32_t distance = base.m_ClassNumber - m_ClassNumber;
    if (distance < 0 || distance > base.m_TotalSubTypes)
    {
        return -1;
    }
    return static_cast<int>(m_Depth) - static_cast<int>(base.m_Depth);
}

void CTypeInfo::AddToInitList(CTypeInfo* type)
{
    OX_ASSERT(type->m_pNextInInitList == nullptr);
    OX_ASSERT(type->m_OnInitList == false);
    if (type->m_RegisteredInRtti || type->m_OnInitList)
    {
        return;
    }
    type->m_pNextInInitList = g_InitListHead;
    type->m_pPrevInInitList = nullptr;
    if (g_InitListHead)
    {
        g_InitListHead->m_pPrevInInitList = type;
    }
    g_InitListHead = type;
    type->m_OnInitList = true;
}

void CTypeInfo::RemoveFromInitList(CTypeInfo* type)
{
    OX_ASSERT(type->m_OnInitList == true);
    if (!type->m_OnInitList)
    {
        return;
    }
    if (type->m_pPrevInInitList)
    {
        type->m_pPrevInInitList->m_pNextInInitList = type->m_pNextInInitList;
    }
    else
    {
        g_InitListHead = type->m_pNextInInitList;
    }
    if (type->m_pNextInInitList)
    {
        type->m_pNextInInitList->m_pPrevInInitList = type->m_pPrevInInitList;
    }
    type->m_pNextInInitList = nullptr;
    type->m_pPrevInInitList = nullptr;
    type->m_OnInitList = false;
}

CTypeInfo* CTypeInfo::GetInitListHead()
{
    return g_InitListHead;
}

uint32_t CTypeInfo::GetTypeIdCount()
{
    return g_NextTypeId.load();
}

std::shared_ptr<CTypeInfo> MakeTypeInfo(const char* name, uint16_t size, uint16_t alignment,
                                        uint32_t basicType, uint32_t variantKind)
{
    std::shared_ptr<CTypeInfo> type(
        new CTypeInfo(MakeTypeKey(name), size, alignment, ETypeInfoKind::EK_VALUE, basicType, variantKind));
    type->SetSelf(type);
    return type;
}

namespace
{
template <class T> constexpr uint16_t SizeOf()
{
    if constexpr (std::is_void_v<T> || std::is_empty_v<T>)
        return 0;
    else
        return static_cast<uint16_t>(sizeof(T));
}

template <class T> constexpr uint16_t AlignOf()
{
    if constexpr (std::is_void_v<T> || std::is_empty_v<T>)
        return 0;
    else
        return static_cast<uint16_t>(alignof(T));
}
} // namespace

// The basic value types: name, basic type number and the variant kind under
// which fields and variants hold them. Sizes are the real ones of this build.
#define OX_BASIC_TYPE(T, Name, BasicType, VariantKind)                                                       \
    template <> std::shared_ptr<CTypeInfo> GetTypeInfo<T>()                                                  \
    {                                                                                                        \
        static const std::shared_ptr<CTypeInfo> type =                                                       \
            MakeTypeInfo(Name, SizeOf<T>(), AlignOf<T>(), BasicType, VariantKind);                           \
        return type;                                                                                         \
    }                                                                                                        \
    template <> CTypeInfo* GetTypeInfoRaw<T>()                                                               \
    {                                                                                                        \
        static CTypeInfo* const raw = GetTypeInfo<T>().get();                                                \
        return raw;                                                                                          \
    }

OX_BASIC_TYPE(void, "void", BT_VOID, 0)
OX_BASIC_TYPE(bool, "bool", BT_BOOL, 5)
OX_BASIC_TYPE(unsigned char, "byte", BT_BYTE, 0)
OX_BASIC_TYPE(char, "char", BT_CHAR, 0)
OX_BASIC_TYPE(short, "int16", BT_INT16, 0)
OX_BASIC_TYPE(unsigned short, "uint16", BT_UINT16, 0)
OX_BASIC_TYPE(int, "int32", BT_INT32, 2)
OX_BASIC_TYPE(unsigned int, "uint32", BT_UINT32, 2)
OX_BASIC_TYPE(float, "float", BT_FLOAT, 3)
OX_BASIC_TYPE(double, "double", BT_DOUBLE, 4)
OX_BASIC_TYPE(std::string, "string", BT_STRING, 6)
OX_BASIC_TYPE(VELL_GUID, "VELL_GUID", BT_GUID, 1)
OX_BASIC_TYPE(vec2, "vec2", BT_VEC2, 8)
OX_BASIC_TYPE(vec3, "vec3", BT_VEC3, 9)
OX_BASIC_TYPE(color, "color", BT_COLOR, 11)
OX_BASIC_TYPE(quaternion, "quaternion", BT_QUATERNION, 10)
OX_BASIC_TYPE(int64_t, "int64", BT_INT64, 0)
OX_BASIC_TYPE(uint64_t, "uint64", BT_UINT64, 0)
OX_BASIC_TYPE(matrix3, "matrix3", BT_MATRIX3, 0)
OX_BASIC_TYPE(matrix4, "matrix4", BT_MATRIX4, 0)
OX_BASIC_TYPE(vec2i, "vec2i", BT_VEC2I, 0)
OX_BASIC_TYPE(std::shared_ptr<const CClassTypeInfo>, "CConstClassTypeInfoPtr", BT_CLASS_PTR, 1)
OX_BASIC_TYPE(std::weak_ptr<const CClassTypeInfo>, "CConstClassTypeInfoWeakPtr", BT_CLASS_WEAK_PTR, 1)
OX_BASIC_TYPE(TypeRefPtrBase, "TypeRefPtrBase", BT_CLASS_REF, 1)
OX_BASIC_TYPE(TNone, "TNone", BT_NONE, 0)
OX_BASIC_TYPE(std::string_view, "string_view", BT_NONE, 1)

#undef OX_BASIC_TYPE

namespace
{
// Lists every basic type during static start-up, before registration.
const bool g_BasicTypesListed = []
{
    GetTypeInfoRaw<void>();
    GetTypeInfoRaw<bool>();
    GetTypeInfoRaw<unsigned char>();
    GetTypeInfoRaw<char>();
    GetTypeInfoRaw<short>();
    GetTypeInfoRaw<unsigned short>();
    GetTypeInfoRaw<int>();
    GetTypeInfoRaw<unsigned int>();
    GetTypeInfoRaw<float>();
    GetTypeInfoRaw<double>();
    GetTypeInfoRaw<std::string>();
    GetTypeInfoRaw<VELL_GUID>();
    GetTypeInfoRaw<vec2>();
    GetTypeInfoRaw<vec3>();
    GetTypeInfoRaw<color>();
    GetTypeInfoRaw<quaternion>();
    GetTypeInfoRaw<int64_t>();
    GetTypeInfoRaw<uint64_t>();
    GetTypeInfoRaw<matrix3>();
    GetTypeInfoRaw<matrix4>();
    GetTypeInfoRaw<vec2i>();
    GetTypeInfoRaw<std::shared_ptr<const CClassTypeInfo>>();
    GetTypeInfoRaw<std::weak_ptr<const CClassTypeInfo>>();
    GetTypeInfoRaw<TypeRefPtrBase>();
    GetTypeInfoRaw<TNone>();
    GetTypeInfoRaw<std::string_view>();
    return true;
}();
} // namespace
} // namespace ox
