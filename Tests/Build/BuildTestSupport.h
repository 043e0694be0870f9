#pragma once

// Shared fixture pieces of the build tests: registered classes, the settings
// services reset around every test, a hierarchy to build settings trees in,
// device presets, editor button presses and a data folder with a file system
// over it.

#include "BuildSettings/BuildSettings.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace ox::test
{
inline SDevicePreset Preset(std::string name, int32_t platform,
                            std::vector<std::pair<std::string, std::string>> properties = {})
{
    SDevicePreset preset;
    preset.m_Name = std::move(name);
    preset.m_Platform = platform;
    preset.m_Properties = std::move(properties);
    return preset;
}

// What the editor does when a button of the object is pressed.
inline void Press(CBuildSettings& object, std::string_view group, std::string_view name)
{
    std::shared_ptr<CClassField> field = object.GetTypeInfoRaw()->FindMemberByName(group, name);
    ASSERT_TRUE(field) << name;
    ASSERT_NE(field->GetFlags() & BSF_BUTTON, 0u) << name;
    object.OnPropertyChange(*field);
}

class BuildSettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        BuildSettingsServices() = SBuildSettingsServices();
        m_Hierarchy = CHierarchy::Create("settings");
    }
    void TearDown() override { BuildSettingsServices() = SBuildSettingsServices(); }

    template <class T>
    std::shared_ptr<T> Create(std::string_view name,
                              const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                              CHierarchy* hierarchy = nullptr)
    {
        CHierarchy& target = hierarchy ? *hierarchy : *m_Hierarchy;
        return ostra_dynamic_cast<T>(target.CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
};

// A temporary data folder "Game" with a file system over it, which the
// hierarchy files and the settings use while it lives.
class ScopedDataFolder
{
public:
    ScopedDataFolder()
    {
        char pattern[] = "/tmp/ox-build-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        m_Root = pattern;
        m_Game = m_Root / "Game";
        std::filesystem::create_directories(m_Game);
    }
    ~ScopedDataFolder()
    {
        HierarchyServices().m_FileSystem = nullptr;
        BuildSettingsServices().m_FileSystem = nullptr;
        m_FileSystem.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    // Paths below the folder that holds "Game".
    void Write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(m_Root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // (Re)starts the file system over the folder as it is now; the user
    // prefers English.
    CFileSystem& Start(std::shared_ptr<IFileSystemLoadInfo> loadInfo = nullptr)
    {
        HierarchyServices().m_FileSystem = nullptr;
        BuildSettingsServices().m_FileSystem = nullptr;
        auto config = std::make_shared<CConfig>("ox-build-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Game.string());
        SFileSystemServices services;
        services.m_Config = config;
        services.m_LoadInfo = std::move(loadInfo);
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_unique<CFileSystem>(services);
        EXPECT_TRUE(m_FileSystem->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_FileSystem.get();
        BuildSettingsServices().m_FileSystem = m_FileSystem.get();
        return *m_FileSystem;
    }

    std::filesystem::path m_Root;
    std::filesystem::path m_Game;
    std::unique_ptr<CFileSystem> m_FileSystem;
};
} // namespace ox::test
