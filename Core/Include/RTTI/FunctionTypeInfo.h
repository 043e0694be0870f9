#pragma once

// Function descriptors: one per function that a reflected class makes visible
// to scripts, triggers and the developer console. The concrete descriptor of
// each native signature is FunctionTypeInfoImpl.h's CFunctionDefImpl<Sig>.

#include "Utilities/VellGuid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CTypeInfo;
class CClassTypeInfo;
class CRttiClass;
class FunctionBase;
namespace Util
{
class Hash64;
}

// Passing qualifiers of a type reference.
enum ETypeQualifier : uint32_t
{
    TQ_CONST = 0x02,
    TQ_REFERENCE = 0x04,
    TQ_POINTER = 0x10,
    TQ_SHARED_PTR = 0x20,
    TQ_OBJECT_REFERENCE = 0x80,
    TQ_VECTOR = 0x100,
};

// One argument, return or field type: how it is passed and which type it is.
struct TypeReference
{
    uint32_t m_Qualifier = 0;
    std::weak_ptr<CTypeInfo> m_Type;

    // "%d.%s": the qualifier in decimal, a point and the type's name; empty
    // when the type is gone.
    std::string ToString() const;
};

// The signature record of a function type: a fixed image that is hashed and
// compared byte for byte.
struct SFunctionSignature
{
    struct SDecl
    {
        uint32_t m_Qualifier = 0;
        uint32_t m_TypeId = 0;
    };
    static constexpr uint32_t kMaxArgs = 10;

    uint32_t m_ArgsCount = 0;
    SDecl m_Return;
    SDecl m_Args[kMaxArgs];
    uint32_t m_Hash = 0;
};
static_assert(sizeof(SFunctionSignature) == 96, "the signature image is 96 bytes");

// A signature, interned by the registry: two descriptors with equal
// signatures share one function type.
class CFunctionType
{
public:
    explicit CFunctionType(const SFunctionSignature& signature) : m_Signature(signature) {}

    // Equal hashes, return declarations and the other's argument declarations.
    bool IsEqual(const std::shared_ptr<CFunctionType>& other) const;
    // The other takes a leading part of this type's arguments, and returns the
    // same unless this type returns void.
    bool IsCompatible(const std::shared_ptr<CFunctionType>& other) const;
    // Feeds the argument count and the qualifiers (never the process-local
    // type numbers).
    void UpdateHash(Util::Hash64& hasher) const;

    const SFunctionSignature& GetSignature() const { return m_Signature; }
    uint32_t GetArgsCount() const { return m_Signature.m_ArgsCount; }

    // The return declaration of void, published after start-up registration.
    static void SetVoidDeclaration(const SFunctionSignature::SDecl& decl);
    static uint32_t ComputeHash(const SFunctionSignature& signature);

private:
    SFunctionSignature m_Signature;
};

// The record handed as entry 0 of every argument list: who the call is made for.
struct SEventCallInfo
{
    std::weak_ptr<CRttiClass> m_Sender;

    std::shared_ptr<CRttiClass> GetSender() const { return m_Sender.lock(); }
};

// Function flags of m_Flags.
enum EFunctionStateFlags : uint32_t
{
    FSF_INITIALIZED = 0x1,
    FSF_STATIC = 0x2,
    FSF_CONST = 0x4,
    FSF_SCRIPT = 0x10,
};

// Declaration flags with a meaning in the reflection.
enum EFunctionFlags : uint32_t
{
    FF_CONSOLE = 0x2,
    FF_SCRIPT_CALLABLE = 0x10000,
};

class CFunctionDef
{
public:
    CFunctionDef(const char* name, uint32_t functionFlags);
    virtual ~CFunctionDef();
    CFunctionDef(const CFunctionDef&) = delete;
    CFunctionDef& operator=(const CFunctionDef&) = delete;

    // Binds a function reference to this function on the target object.
    virtual bool MakeFunction(FunctionBase* function, const VELL_GUID& target);
    // The console form of a call: arguments as texts, the result as text.
    virtual bool ExecCall(const std::vector<std::string>& arguments, CRttiClass* object, std::string* result);
    virtual VELL_GUID GetTarget() const;
    virtual void UpdateHash(Util::Hash64& hasher) const;
    // Types the descriptor for its class; the concrete descriptors do the work.
    virtual bool InitDef(const std::shared_ptr<CClassTypeInfo>& owner);
    // Calls with an argument list (entry 0: SEventCallInfo) and ignores the result.
    virtual void CallNoReturn(int64_t argsCount, void** arguments, CRttiClass* object);

    bool IsInitialized() const { return (m_Flags & FSF_INITIALIZED) != 0; }
    bool IsStatic() const;
    bool IsConst() const;
    bool IsScript() const;
    uint32_t GetArgsCount() const;
    const TypeReference* GetArgType(uint32_t index) const;
    const char* GetArgName(uint32_t index) const;
    const TypeReference& GetRetType() const;
    std::shared_ptr<CFunctionType> GetType() const;
    const std::string& GetDecoratedName() const;
    const std::string& GetName() const { return m_Name; }
    const std::string& GetDisplayName() const { return m_DisplayName.empty() ? m_Name : m_DisplayName; }
    const std::string& GetAlias() const { return m_Alias; }
    const std::string& GetDescription() const { return m_Description; }
    uint32_t GetFunctionFlags() const { return m_FunctionFlags; }
    uint16_t GetUniqueID() const { return m_UniqueID; }
    uint32_t GetSerialNumber() const { return m_SerialNumber; }
    const GUID& GetGUID() const { return m_GUID; }
    std::shared_ptr<CClassTypeInfo> GetScopeClass() const;
    CClassTypeInfo* GetScopeClassUnsafe() const;
    std::shared_ptr<CFunctionDef> GetNextOverload() const { return m_pNextOverload.lock(); }
    std::shared_ptr<CFunctionDef> GetSelf() const { return m_pSelf.lock(); }

    // The object is of the declaring class or derived from it.
    bool CanCallOn(const CRttiClass* object) const;
    // Still usable after hot reloads: not expired, every type alive.
    bool IsValid() const;
    bool FinishInit(const std::shared_ptr<CClassTypeInfo>& owner);
    static std::shared_ptr<CFunctionType> MakeSignature(const TypeReference& ret, const TypeReference* args,
                                                        uint32_t count);

    // Declaration attributes.
    void AddFunctionFlags(uint32_t flags) { m_FunctionFlags |= flags; }
    void SetDisplayName(const std::string& text) { m_DisplayName = text; }
    void SetAlias(const std::string& text) { m_Alias = text; }
    void SetDescription(const std::string& text) { m_Description = text; }
    void SetArgNameProvider(std::function<const char*(uint32_t)> provider)
    {
        m_ArgNames = std::move(provider);
    }
    void SetExpiredFlag(bool expired) { m_Expired = expired; }
    void SetSelf(const std::shared_ptr<CFunctionDef>& self) { m_pSelf = self; }
    bool IsExpired() const { return m_Expired; }

protected:
    friend class CClassTypeInfo;

    // The typed descriptors' InitDef once m_RetType and the argument
    // references are resolved: checks them, takes the static and const bits
    // of stateFlags and, for a member function, the scope class, then
    // finishes. Failures are asserted and logged; the descriptor stays
    // uninitialised.
    bool CompleteInitDef(const std::shared_ptr<CClassTypeInfo>& owner,
                         const std::shared_ptr<CClassTypeInfo>& scope, uint32_t stateFlags,
                         const TypeReference* args, uint32_t count);

    uint32_t m_FunctionFlags = 0;
    uint32_t m_Flags = 0;
    const TypeReference* m_pArgTypes = nullptr;
    TypeReference m_RetType;
    std::weak_ptr<CClassTypeInfo> m_pScopeClass;
    CClassTypeInfo* m_pScopeClassUnsafe = nullptr;
    std::shared_ptr<CFunctionType> m_pType;
    std::weak_ptr<CFunctionDef> m_pNextOverload;
    std::function<const char*(uint32_t)> m_ArgNames;
    std::string m_DecoratedName;
    std::string m_Name;
    std::string m_DisplayName;
    std::string m_Alias;
    std::string m_Description;
    uint16_t m_UniqueID = 0xFFFF;
    uint8_t m_ArgsCount = 0;
    bool m_Expired = false;
    std::weak_ptr<CFunctionDef> m_pSelf;
    uint32_t m_SerialNumber = 0;
    GUID m_GUID;
};

// Declaration attribute: ORs flags into a just-added function (nothing for empty).
const std::shared_ptr<CFunctionDef>& ApplyFunctionFlags(const std::shared_ptr<CFunctionDef>& function,
                                                        uint32_t flags);
} // namespace ox
