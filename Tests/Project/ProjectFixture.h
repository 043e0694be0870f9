#pragma once

// A project in its own hierarchy, with a helper that creates project objects
// under it (or under another parent).

#include "HierarchyAndObjects/Hierarchy.h"
#include "ProjectObjects/Project.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

namespace ox::test
{
class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        m_Hierarchy = CHierarchy::Create("project");
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_Hierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(m_Project);
    }

    // An object of class T named name under parent (the project when empty).
    template <class T>
    std::shared_ptr<T> Make(const char* name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::dynamic_pointer_cast<T>(
            m_Hierarchy->CreateObject(name, T::GetStaticTypeInfoRaw(), parent ? parent : m_Project));
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
};
} // namespace ox::test
