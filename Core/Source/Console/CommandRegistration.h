#pragma once

// Registration of console commands: every command is a static function with
// the console flag; overloads are told apart by their signature.

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"

#include <memory>

namespace ox::console
{
// Adds the command under its word (and its alias) to the class.
template <class Sig>
void AddCommand(const std::shared_ptr<CClassTypeInfo>& type, const char* word, Sig* handler,
                const char* alias = nullptr)
{
    std::shared_ptr<CFunctionDef> function = type->AddFunction(MakeFunctionDef(word, handler, FF_CONSOLE));
    if (function && alias)
        function->SetAlias(alias);
}

// The class flags of every command class: not creatable (0x1), abstract
// (0x4) and 0x8.
inline constexpr uint32_t kCommandClassFlags = 13;
} // namespace ox::console
