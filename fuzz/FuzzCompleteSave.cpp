// Loads arbitrary bytes as a game content's complete save ("CompleteSave.bin"
// of a new game): the LZ4 container, the chunked format's header and member
// dictionary, the root save chunk with its map count, and each map chunk with
// its name and binary hierarchy, matched against the content's maps; and the
// same bytes as a whole save package through the check a save must pass.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/MemoryStream.h"
#include "ProjectObjects/GameSaveFile.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/RttiCommon.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct SFixture
{
    std::string m_Root;
    std::unique_ptr<ox::CFileSystem> m_Files;
    std::shared_ptr<ox::CHierarchy> m_Hierarchy;
    std::shared_ptr<ox::CProject_GameContent> m_Content;
};

SFixture* MakeFixture()
{
    if (!ox::CHierarchyObject::GetStaticTypeInfoRaw() || !ox::CHierarchyRoot::GetStaticTypeInfoRaw() ||
        !ox::CProject::GetStaticTypeInfoRaw() || !ox::CProject_GameContent::GetStaticTypeInfoRaw() ||
        !ox::CProject_Location::GetStaticTypeInfoRaw() || !ox::CRTTISystem::Get()->_RegisterStaticTypes())
        return nullptr;
    auto* fixture = new SFixture;
    char pattern[] = "/tmp/ox-fuzz-save-XXXXXX";
    if (!mkdtemp(pattern))
        return nullptr;
    fixture->m_Root = pattern;
    auto config = std::make_shared<ox::CConfig>("ox-fuzz-complete-save-without-config-file");
    config->SetString("FileSystem.RootPaths", fixture->m_Root);
    ox::SFileSystemServices services;
    services.m_Config = config;
    fixture->m_Files = std::make_unique<ox::CFileSystem>(services);
    if (!fixture->m_Files->Initialize(false, false))
        return nullptr;
    ox::HierarchyServices().m_FileSystem = fixture->m_Files.get();

    fixture->m_Hierarchy = ox::CHierarchy::Create("project");
    auto project =
        fixture->m_Hierarchy->CreateObject("project", ox::CProject::GetStaticTypeInfoRaw(), nullptr);
    auto content = std::dynamic_pointer_cast<ox::CProject_GameContent>(fixture->m_Hierarchy->CreateObject(
        "Content", ox::CProject_GameContent::GetStaticTypeInfoRaw(), project));
    if (!content)
        return nullptr;
    for (const char* name : {"a", "b"})
    {
        auto entry =
            fixture->m_Hierarchy->CreateObject(name, ox::CProject_Location::GetStaticTypeInfoRaw(), content);
        if (!entry || !entry->SetPropertyText("", "Filename", std::string(name) + ".vellmap"))
            return nullptr;
    }
    content->CacheMaps();
    fixture->m_Content = content;
    return fixture;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFixture* fixture = MakeFixture();
    if (!fixture)
        std::abort();
    if (size <= UINT32_MAX)
    {
        auto package =
            ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "save.vlq");
        ox::GameSaveFile::VerifySave(*package);
    }
    const std::string path = fixture->m_Root + "/CompleteSave.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    fixture->m_Files->RefreshMap();
    fixture->m_Content->LoadGame(false);
    fixture->m_Content->UnloadGame(2);
    return 0;
}
