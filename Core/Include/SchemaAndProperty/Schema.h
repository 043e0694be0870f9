#pragma once

// The schema of a reflected object: its properties, and what the editor and
// the console learn of its class (the class, its functions and trigger
// definitions, its property groups) and call on it.

#include "SchemaAndProperty/Properties.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassTypeInfo;
class CFunctionDef;
class CTriggerDef;

class ISchema : public IProperties
{
public:
    virtual const std::string& GetName() const = 0;
    virtual const char* GetClassName() const = 0;
    virtual std::shared_ptr<CClassTypeInfo> GetTypeInfo() const = 0;
    virtual size_t GetFunctionsCount() const = 0;
    // Empty past the end.
    virtual std::shared_ptr<CFunctionDef> GetFunctionAt(size_t index) const = 0;
    virtual size_t GetTriggerDefsCount() const = 0;
    // Empty past the end.
    virtual std::shared_ptr<CTriggerDef> GetTriggerDefAt(size_t index) const = 0;
    // Some property has exactly this group.
    virtual bool HasPropertyGroup(std::string_view group) const = 0;
    // Calls a console-admitted function by name with text arguments.
    virtual bool CallFunction(std::string_view name, const std::vector<std::string>& arguments,
                              std::string* result) = 0;
};
} // namespace ox
