#pragma once

// A project in its own hierarchy, with a helper that creates project objects
// under it (or under another parent).

#include "HierarchyAndObjects/Hierarchy.h"
#include "ProjectObjects/FastForwardController.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace ox::test
{
class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        // As the engine's start-up configuration: game progress is saved.
        ProjectServices().m_ConfigText = [](std::string_view key)
        { return key == "USE_SAVE" ? std::string("1") : std::string(); };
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

    // The automatic play-through runs: the project loads synchronously.
    std::shared_ptr<CFastForwardController> RunPlayThrough()
    {
        std::shared_ptr<CFastForwardController> controller = m_Project->GetFastForwardController();
        controller->m_Running = true;
        return controller;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
};

// A profile manager whose current profile (slot 3) saves into a fresh
// temporary folder; both go when the helper does.
class ScopedSaveFolder
{
public:
    ScopedSaveFolder()
    {
        char pattern[] = "/tmp/ox-saves-XXXXXX";
        if (mkdtemp(pattern))
            m_Folder = pattern;
        CProfileManager::CreateInstance();
        m_Manager = CProfileManager::GetInstance();
        m_Manager->SetProfilesFolder(m_Folder.string() + "/");
        m_Manager->SetCurrentProfile(std::make_shared<CProfile>("player", 3));
    }
    ~ScopedSaveFolder()
    {
        CProfileManager::DestroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    ScopedSaveFolder(const ScopedSaveFolder&) = delete;
    ScopedSaveFolder& operator=(const ScopedSaveFolder&) = delete;

    const std::filesystem::path& Folder() const { return m_Folder; }
    CProfileManager& Manager() { return *m_Manager; }

private:
    std::filesystem::path m_Folder;
    std::shared_ptr<CProfileManager> m_Manager;
};

// Runs the work; ends the process when it has not returned within 5 s (a
// wait that never ends would otherwise hang the whole test run).
inline void RunUnderWatchdog(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread watchdog(
        [&done]
        {
            for (int i = 0; i < 500 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done)
                std::abort();
        });
    work();
    done = true;
    watchdog.join();
}
} // namespace ox::test
