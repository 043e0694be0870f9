#pragma once

// The plain declaration of a class defined by a visual script: its name, its
// super class (native or script), its fields, its functions, the script events
// it implements (its own class's or those of its default components) and the
// script events it declares. The visual-script system builds one per class and
// hands it to the registry (CRTTISystem::_RegisterScriptClasses), which makes
// a CScriptClassTypeInfo of it; the description owns its declaration.

#include "Utilities/VellGuid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ox
{
class CRttiClass;

// Declaration flags of a script field.
enum EScriptFieldDeclFlags : uint32_t
{
    SFD_NO_FIELD = 0x80, // passes the flags check, but no field is made with it
    SFD_VECTOR = 0x100,
};

struct SScriptFieldDecl
{
    GUID m_GUID;
    std::string m_Name;
    std::string m_Group;
    std::string m_Description;
    // The name of a value type ("int32", "vec2", ...) or of a class; a class
    // type makes an object reference field.
    std::string m_TypeName;
    // Value types only; vector fields take none.
    std::string m_DefaultValue;
    uint32_t m_Precision = 6;
    float m_Step = 0.01f;
    uint32_t m_FieldFlags = 0; // EClassFieldFlags
    uint32_t m_DeclFlags = 0;  // EScriptFieldDeclFlags
};

// The body of a script function: called with the object (null for a static
// function) and the arguments in their text forms; writes the result's text
// form when one is asked for and answers whether it ran and succeeded.
using ScriptFunctionBody =
    std::function<bool(CRttiClass* object, const std::vector<std::string>& arguments, std::string* result)>;

struct SScriptArgDecl
{
    std::string m_Name;
    std::string m_TypeName;
    uint32_t m_Qualifier = 0; // ETypeQualifier bits (TQ_VECTOR); classes add TQ_OBJECT_REFERENCE
};

struct SScriptFunctionDecl
{
    GUID m_GUID;
    std::string m_Name;
    std::string m_DisplayName;
    std::string m_Description;
    uint32_t m_FunctionFlags = 0; // EFunctionFlags
    // Empty for "void".
    std::string m_ReturnType;
    uint32_t m_ReturnQualifier = 0;
    std::vector<SScriptArgDecl> m_Args;
    bool m_Static = false;
    bool m_Const = false;
    ScriptFunctionBody m_Body;
};

// An implementation of a script event of the class, or, with a component
// name, of an event of the default component of that name.
struct SScriptEventImplDecl
{
    GUID m_GUID;
    std::string m_EventName;
    std::string m_ComponentName;
    std::string m_DisplayName;
    std::string m_Description;
    uint32_t m_FunctionFlags = 0;
    ScriptFunctionBody m_Body;
};

// A script event the class declares: an event list field in the group "Events".
struct SScriptEventDecl
{
    GUID m_GUID;
    std::string m_Name;
};

struct SScriptClassDesc
{
    // Computed by the registry (ComputeChangeStamp); two declarations with
    // equal stamps are taken as unchanged.
    uint64_t m_ChangeStamp = 0;
    GUID m_GUID;
    std::string m_Name;
    std::string m_SuperName;
    // An older name of the class that saved data may still carry.
    std::string m_AliasName;
    uint32_t m_ClassFlags = 0;
    std::vector<SScriptFieldDecl> m_Fields;
    std::vector<SScriptFunctionDecl> m_Functions;
    std::vector<SScriptEventImplDecl> m_EventImpls;
    std::vector<SScriptEventDecl> m_Events;
};

// The 64-bit change stamp of a declaration: per piece (the class itself, each
// field, function, event implementation and declared event) a SHA-1 digest
// folded to 64 bits, the pieces combined by XOR. Function bodies are not part
// of it.
uint64_t ComputeChangeStamp(const SScriptClassDesc& declaration);
} // namespace ox
