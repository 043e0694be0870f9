#pragma once

// Class tests on project entries and hierarchy objects: by class (a subclass
// passes) and by exact class name.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <memory>
#include <string_view>

namespace ox::project
{
template <class T> bool Is(const std::shared_ptr<CHierarchyObject>& object)
{
    return object && dynamic_cast<T*>(object.get()) != nullptr;
}

inline bool HasClassName(const std::shared_ptr<CHierarchyObject>& object, std::string_view name)
{
    return object && name == object->GetClassName();
}
} // namespace ox::project
