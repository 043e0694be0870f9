#include "RTTI/FunctionTypeInfo.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/TypeReferenceOf.h"
#include "Utilities/Hashing.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ox
{
namespace
{
// The void declaration is published once by the registry and read by every
// compatibility test afterwards, on any thread.
std::atomic<uint64_t> g_VoidDeclaration{~uint64_t(0)};
std::atomic<uint32_t> g_FunctionSerial{0};

uint64_t PackDecl(const SFunctionSignature::SDecl& decl)
{
    return (uint64_t(decl.m_Qualifier) << 32) | decl.m_TypeId;
}

bool SameDecl(const SFunctionSignature::SDecl& a, const SFunctionSignature::SDecl& b)
{
    return a.m_Qualifier == b.m_Qualifier && a.m_TypeId == b.m_TypeId;
}

// A count read from a record is never trusted beyond the ten slots it has.
uint32_t ClampedCount(uint32_t count)
{
    return std::min(count, SFunctionSignature::kMaxArgs);
}

bool SameLeadingArgs(const SFunctionSignature& a, const SFunctionSignature& b, uint32_t count)
{
    for (uint32_t i = 0; i < ClampedCount(count); ++i)
    {
        if (!SameDecl(a.m_Args[i], b.m_Args[i]))
            return false;
    }
    return true;
}

void FeedWord(Util::Hash64& hasher, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    hasher.Update(bytes, sizeof(bytes));
}

void FeedByte(Util::Hash64& hasher, uint8_t value)
{
    hasher.Update(&value, 1);
}
} // namespace

bool rtti::IsResolved(const TypeReference& reference)
{
    std::shared_ptr<CTypeInfo> type = reference.m_Type.lock();
    return type && !type->IsExpired();
}

// --- TypeReference --------------------------------------------------------------

std::string TypeReference::ToString() const
{
    std::shared_ptr<CTypeInfo> type = m_Type.lock();
    if (!type)
        return std::string();
    return Util::Format("%d.%s", static_cast<int>(m_Qualifier), type->GetName().c_str());
}

// --- CFunctionType --------------------------------------------------------------

bool CFunctionType::IsEqual(const std::shared_ptr<CFunctionType>& other) const
{
    if (!other)
        return false;
    const SFunctionSignature& right = other->m_Signature;
    if (m_Signature.m_Hash != right.m_Hash || !SameDecl(m_Signature.m_Return, right.m_Return))
        return false;
    OX_ASSERT(right.m_ArgsCount <= 10);
    return SameLeadingArgs(m_Signature, right, right.m_ArgsCount);
}

bool CFunctionType::IsCompatible(const std::shared_ptr<CFunctionType>& other) const
{
    if (!other)
        return false;
    const SFunctionSignature& right = other->m_Signature;
    if (right.m_ArgsCount > m_Signature.m_ArgsCount)
        return false;
    const bool returnsVoid =
        PackDecl(m_Signature.m_Return) == g_VoidDeclaration.load(std::memory_order_relaxed);
    if (!returnsVoid && !SameDecl(m_Signature.m_Return, right.m_Return))
        return false;
    OX_ASSERT(right.m_ArgsCount <= 10);
    return SameLeadingArgs(m_Signature, right, right.m_ArgsCount);
}

void CFunctionType::UpdateHash(Util::Hash64& hasher) const
{
    FeedWord(hasher, m_Signature.m_ArgsCount);
    FeedWord(hasher, m_Signature.m_Return.m_Qualifier);
    for (uint32_t i = 0; i < ClampedCount(m_Signature.m_ArgsCount); ++i)
        FeedWord(hasher, m_Signature.m_Args[i].m_Qualifier);
}

void CFunctionType::SetVoidDeclaration(const SFunctionSignature::SDecl& decl)
{
    g_VoidDeclaration.store(PackDecl(decl), std::memory_order_relaxed);
}

uint32_t CFunctionType::ComputeHash(const SFunctionSignature& signature)
{
    SFunctionSignature image;
    std::memcpy(&image, &signature, sizeof(image));
    image.m_Hash = 0;
    return Util::HashFNV1a(&image, sizeof(image));
}

// --- CFunctionDef ---------------------------------------------------------------

CFunctionDef::CFunctionDef(const char* name, uint32_t functionFlags)
    : m_FunctionFlags(functionFlags), m_Name(name ? name : ""),
      m_SerialNumber(g_FunctionSerial.fetch_add(1) + 1)
{
}

CFunctionDef::~CFunctionDef()
{
    // Member identities carry their hash in the last eight bytes only.
    if ((m_Flags & FSF_SCRIPT) == 0 && !m_GUID.IsEmpty())
        OX_ASSERT(m_GUID.Data1 == 0);
}

bool CFunctionDef::MakeFunction(FunctionBase*, const VELL_GUID&)
{
    return false;
}

bool CFunctionDef::ExecCall(const std::vector<std::string>&, CRttiClass*, std::string*)
{
    return false;
}

VELL_GUID CFunctionDef::GetTarget() const
{
    return VELL_GUID();
}

void CFunctionDef::UpdateHash(Util::Hash64& hasher) const
{
    hasher.Update(m_DecoratedName.data(), m_DecoratedName.size());
    FeedWord(hasher, m_FunctionFlags);
    FeedByte(hasher, m_ArgsCount);
    FeedByte(hasher, (m_Flags & FSF_STATIC) ? 1 : 0);
    FeedByte(hasher, (m_Flags & FSF_CONST) ? 1 : 0);
}

bool CFunctionDef::InitDef(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CFunctionDef::CallNoReturn(int64_t, void**, CRttiClass*) {}

bool CFunctionDef::IsStatic() const
{
    OX_ASSERT(IsInitialized());
    return (m_Flags & FSF_STATIC) != 0;
}

bool CFunctionDef::IsConst() const
{
    OX_ASSERT(IsInitialized());
    return (m_Flags & FSF_CONST) != 0;
}

bool CFunctionDef::IsScript() const
{
    OX_ASSERT(IsInitialized());
    return (m_Flags & FSF_SCRIPT) != 0;
}

uint32_t CFunctionDef::GetArgsCount() const
{
    OX_ASSERT(IsInitialized());
    return m_ArgsCount;
}

const TypeReference* CFunctionDef::GetArgType(uint32_t index) const
{
    return index < m_ArgsCount && m_pArgTypes ? &m_pArgTypes[index] : nullptr;
}

const char* CFunctionDef::GetArgName(uint32_t index) const
{
    return m_ArgNames ? m_ArgNames(index) : nullptr;
}

const TypeReference& CFunctionDef::GetRetType() const
{
    OX_ASSERT(IsInitialized());
    return m_RetType;
}

std::shared_ptr<CFunctionType> CFunctionDef::GetType() const
{
    OX_ASSERT(IsInitialized());
    return m_pType;
}

const std::string& CFunctionDef::GetDecoratedName() const
{
    OX_ASSERT(IsInitialized());
    return m_DecoratedName;
}

std::shared_ptr<CClassTypeInfo> CFunctionDef::GetScopeClass() const
{
    OX_ASSERT(IsInitialized());
    return m_pScopeClass.lock();
}

CClassTypeInfo* CFunctionDef::GetScopeClassUnsafe() const
{
    OX_ASSERT(m_pScopeClassUnsafe == m_pScopeClass.lock().get());
    return m_pScopeClassUnsafe;
}

bool CFunctionDef::CanCallOn(const CRttiClass* object) const
{
    // Checking expiry needs no reference count traffic; the raw pointer is set
    // together with the weak one, so it is the live scope while that lives.
    if (!object || m_pScopeClass.expired() || !m_pScopeClassUnsafe)
        return false;
    const CClassTypeInfo* own = object->GetTypeInfoRaw();
    return own && own->IsType(m_pScopeClassUnsafe);
}

bool CFunctionDef::IsValid() const
{
    OX_ASSERT(IsInitialized());
    if (m_Expired || !rtti::IsResolved(m_RetType))
        return false;
    for (uint32_t i = 0; i < m_ArgsCount; ++i)
    {
        if (!m_pArgTypes || !rtti::IsResolved(m_pArgTypes[i]))
            return false;
    }
    std::shared_ptr<CClassTypeInfo> scope = m_pScopeClass.lock();
    if (scope && scope->IsExpired())
        return false;
    if (scope.get() != m_pScopeClassUnsafe)
        return false;
    return (m_Flags & FSF_STATIC) != 0 || scope != nullptr;
}

bool CFunctionDef::FinishInit(const std::shared_ptr<CClassTypeInfo>& owner)
{
    if (IsInitialized())
        return false;
    if (m_ArgsCount > 0 && !m_pArgTypes)
        return false;
    m_pType = MakeSignature(m_RetType, m_pArgTypes, m_ArgsCount);
    if (!m_pType)
        return false;

    std::string decorated = Util::Format("%s %s(", m_RetType.ToString().c_str(), m_Name.c_str());
    for (uint32_t i = 0; i < m_ArgsCount; ++i)
    {
        if (i > 0)
            decorated += ',';
        decorated += m_pArgTypes[i].ToString();
    }
    decorated += ')';
    m_DecoratedName = std::move(decorated);
    m_Flags |= FSF_INITIALIZED;

    if ((m_Flags & FSF_SCRIPT) == 0)
    {
        const std::string scopeName = owner ? owner->GetName() : std::string();
        m_GUID = GenerateGuid("CFunctionDef", scopeName, m_DecoratedName);
    }
    else
    {
        // A script function's creator gives it its identity beforehand.
        OX_ASSERT(m_GUID.IsEmpty() == false);
    }
    return true;
}

bool CFunctionDef::CompleteInitDef(const std::shared_ptr<CClassTypeInfo>& owner,
                                   const std::shared_ptr<CClassTypeInfo>& scope, uint32_t stateFlags,
                                   const TypeReference* args, uint32_t count)
{
    static const char* const kFunction = "ox::CFunctionDefImpl::InitDef";
    if (!rtti::IsResolved(m_RetType))
    {
        OX_ASSERT(false && "CFunctionDef::InitDef failed !");
        OX_LOG_ERROR(kFunction, 0, "Failed to init function def %s - can't resolve return type",
                     m_Name.c_str());
        return false;
    }
    m_Flags |= stateFlags & (FSF_STATIC | FSF_CONST);
    if (count > SFunctionSignature::kMaxArgs || (count > 0 && !args))
    {
        OX_ASSERT(false && "CFunctionDef::InitDef failed !");
        OX_LOG_ERROR(kFunction, 0, "Failed to init function def %s - can't resolve arg type", m_Name.c_str());
        return false;
    }
    m_ArgsCount = static_cast<uint8_t>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!rtti::IsResolved(args[i]))
        {
            OX_ASSERT(false && "CFunctionDef::InitDef failed !");
            OX_LOG_ERROR(kFunction, 0, "Failed to init function def %s - can't resolve arg type",
                         m_Name.c_str());
            return false;
        }
    }
    if ((stateFlags & FSF_STATIC) == 0)
    {
        const CTypeInfo* pScope = scope.get();
        if (!pScope || pScope->GetKind() != ETypeInfoKind::EK_CLASS)
        {
            OX_ASSERT(pScope && pScope->GetKind() == ETypeInfoKind::EK_CLASS);
            OX_ASSERT(false && "CFunctionDef::InitDef failed !");
            OX_LOG_ERROR(kFunction, 0, "Failed to init function def %s - can't resolve scope class",
                         m_Name.c_str());
            return false;
        }
        m_pScopeClass = scope;
        m_pScopeClassUnsafe = scope.get();
    }
    m_pArgTypes = args;
    return FinishInit(owner);
}

std::shared_ptr<CFunctionType> CFunctionDef::MakeSignature(const TypeReference& ret,
                                                           const TypeReference* args, uint32_t count)
{
    CRTTISystem* registry = CRTTISystem::Get();
    if (!registry || count > SFunctionSignature::kMaxArgs || (count > 0 && !args))
        return nullptr;
    return registry->GetFunctionType(ret, args, count);
}

const std::shared_ptr<CFunctionDef>& ApplyFunctionFlags(const std::shared_ptr<CFunctionDef>& function,
                                                        uint32_t flags)
{
    if (function)
        function->AddFunctionFlags(flags);
    return function;
}
} // namespace ox
