#pragma once

// The owning pointer of an object the tree links hold by raw pointer; empty
// for a null object. Holding it keeps the object alive across a walk or a
// call that may remove it.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <memory>

namespace ox
{
inline std::shared_ptr<CHierarchyObject> SelfOf(const CHierarchyObject* object)
{
    return object ? std::static_pointer_cast<CHierarchyObject>(object->GetSelf()) : nullptr;
}
} // namespace ox
