#pragma once

// An editor edit for fixture tests: the text form written, then the change
// reported, so the class's property reaction runs.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <gtest/gtest.h>

#include <string>

namespace ox::test
{
inline void EditProperty(CHierarchyObject& object, const std::string& name, const std::string& text)
{
    EXPECT_TRUE(object.SetPropertyText("", name, text)) << name;
    object.NotifyFieldChanged(object.FindPropertyField("", name));
}
} // namespace ox::test
