#pragma once

// The text form of a function signature that older saved data names
// functions by:
//
//     <return> [<Scope>::]<name>(<type>,<type>,)[ const]
//
// A type is a registered type name, optionally preceded by "const " and
// followed by "*"; every argument is followed by a comma, the last one too, and
// there are at most 10 of them. The types are resolved against the registry
// and combined into the interned function type.

#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CFunctionType;

struct SSignatureText
{
    std::string m_Scope; // empty without "Scope::"
    std::string m_Name;
    std::shared_ptr<CFunctionType> m_Type;
};

// False when the text does not follow the form or names a type that is not
// registered; out is unspecified then.
bool ParseSignatureText(std::string_view text, SSignatureText& out);
} // namespace ox
